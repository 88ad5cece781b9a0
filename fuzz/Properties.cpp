#include "fuzz/Properties.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/Limits.h"
#include "support/TextIn.h"

namespace vardelk::fuzz {

namespace {

std::string Text(const TString& s) { return std::string(s.GetBuffer(), s.Length()); }

// The text with every byte outside printable ASCII as \xNN, for the messages.
std::string Escaped(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (c >= 0x21 && c <= 0x7E && c != '\\') {
      out += static_cast<char>(c);
    } else {
      out += {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
    }
  }
  return out;
}

// Bytes that no reader lets into a name or pin: a line ends at LF, CR is
// dropped, 0x1A ends the input, a zero byte ends the text of a line, "%"
// starts a comment, and every line is upper-cased.
bool IsReadableByte(unsigned char c) {
  return c != 0x00 && c != '\n' && c != '\r' && c != 0x1A && c != '%' && !(c >= 'a' && c <= 'z');
}

// The KiCad reader leaves the blanks and control characters out of every
// text it hands to the model and upper-cases the rest; "%" is no comment.
bool IsKicadTextByte(unsigned char c) { return c > 0x20 && !(c >= 'a' && c <= 'z'); }

bool HasAny(const std::string& text, const char* bytes) {
  return text.find_first_of(bytes) != std::string::npos;
}

// The property that `text` breaks, or null when it holds.
const char* TextProblem(const std::string& text, const char* forbidden, NetlistFormat format) {
  for (unsigned char c : text) {
    if (format == NetlistFormat::kKicad && !IsKicadTextByte(c)) {
      return "no name or pin from a KiCad netlist holds a blank, a control byte or a lower-case "
             "letter";
    }
    if (format != NetlistFormat::kKicad && !IsReadableByte(c)) {
      return "no name or pin holds a byte that the line reading removes";
    }
  }
  if (HasAny(text, forbidden)) return "no separator in names and pins";
  return nullptr;
}

void CheckText(const std::string& text, const char* forbidden, const char* what,
               const std::string& owner, NetlistFormat format) {
  const char* problem = TextProblem(text, forbidden, format);
  if (problem != nullptr) Fail(problem, std::string(what) + " [" + Escaped(text) + "] of " + owner);
}

bool IsLimitFault(std::int16_t fault) {
  return fault == kLineTooLong || fault == kStatementTooLong || fault == kTooManyNets ||
         fault == kTooManyEntries || fault == kTooManyPins;
}

// The faults of a KiCad text that is no well-formed (export ...) list, or
// that breaks a limit of its own.
bool IsKicadFault(std::int16_t fault) {
  return fault == kKicadUnbalanced || fault == kKicadUnterminated || fault == kKicadAtomTooLong ||
         fault == kKicadPinTooLong || fault == kKicadNotExportList || fault == kTooManyNets ||
         fault == kTooManyEntries || fault == kTooManyPins;
}

std::string Repeat(char c, std::size_t count) { return std::string(count, c); }

}  // namespace

void Fail(const char* property, const std::string& details) {
  std::fprintf(stderr, "\n*** vardelk property failed: %s\n", property);
  if (!details.empty()) std::fprintf(stderr, "%s\n", details.c_str());
  std::fflush(stderr);
  std::abort();
}

std::int16_t ReadText(netlist& list, NetlistFormat format, const std::string& bytes) {
  TextIn in;
  in.OpenMemory(bytes);
  const std::int16_t result = ReadAs(list, format, in);
  const std::string got =
      "result " + std::to_string(result) + ", fault " + std::to_string(list.fault);
  if (result != kFileOk && result != kReadFailed) Fail("a reading from memory reads or fails", got);
  if ((result == kFileOk) != (list.fault == kNoFault))
    Fail("the result agrees with the fault", got);
  if (result != kFileOk && format != NetlistFormat::kKicad && !IsLimitFault(list.fault)) {
    Fail("a reading from memory fails only at a limit", got);
  }
  if (result != kFileOk && format == NetlistFormat::kKicad && !IsKicadFault(list.fault)) {
    Fail("a KiCad reading from memory fails only at its syntax or a limit", got);
  }
  return result;
}

Snapshot TakeSnapshot(const netlist& list) {
  Snapshot s;
  const unsigned char* sharedAt = nullptr;
  std::shared_ptr<const std::string> shared;
  for (std::int16_t i = 0; i < list.TComp.GetCount(); ++i) {
    const CompName* entry = list.Entry(i);
    if (shared == nullptr || entry->Comp.string != sharedAt) {
      shared = std::make_shared<const std::string>(Text(entry->Comp));
      sharedAt = entry->Comp.string;
    }
    s.entries.push_back({SharedText(shared), Text(entry->Name)});
  }
  for (std::int16_t i = 0; i < list.Items.GetCount(); ++i) {
    const circuit* net = list.Net(i);
    NetText n{Text(net->name), {}, net->tag};
    for (std::int16_t k = 0; k < net->Items.GetCount(); ++k) {
      n.pins.push_back({Text(net->Pin(k)->device), Text(net->Pin(k)->namepin)});
    }
    s.nets.push_back(n);
  }
  return s;
}

std::string Describe(const Snapshot& snapshot) {
  std::string out;
  for (const EntryText& e : snapshot.entries) {
    out += "  entry [" + Escaped(e.comp.Str()) + "] [" + Escaped(e.name) + "]\n";
  }
  for (const NetText& n : snapshot.nets) {
    out += "  net [" + Escaped(n.name) + "] tag " + std::to_string(n.tag) + ":";
    for (const PinText& p : n.pins)
      out += " [" + Escaped(p.device) + "/" + Escaped(p.namepin) + "]";
    out += "\n";
  }
  return out;
}

void CheckInvariants(const netlist& list, NetlistFormat format) {
  const unsigned char* checkedValue = nullptr;  // shared by the entries of a statement
  for (std::int16_t i = 0; i < list.TComp.GetCount(); ++i) {
    const CompName* entry = list.Entry(i);
    if (entry == nullptr) Fail("every entry is there", "entry " + std::to_string(i));
    const std::string owner = "entry " + std::to_string(i);
    if (entry->Comp.string != checkedValue)
      CheckText(Text(entry->Comp), " ", "Comp", owner, format);
    checkedValue = entry->Comp.string;
    CheckText(Text(entry->Name), " ,;", "Name", owner, format);
    if (entry->Name.Length() == 0) Fail("no entry has an empty Name", owner);
  }
  for (std::int16_t i = 0; i < list.Items.GetCount(); ++i) {
    const circuit* net = list.Net(i);
    if (net == nullptr) Fail("every net is there", "net " + std::to_string(i));
    const std::string owner = "net " + std::to_string(i);
    CheckText(Text(net->name), " ", "name", owner, format);
    if (net->Items.GetCount() < 2) Fail("every net has at least two pins", owner);
    if (net->tag != 0) Fail("a net read is not yet tagged", owner);
    for (std::int16_t k = 0; k < net->Items.GetCount(); ++k) {
      const pin* p = net->Pin(k);
      if (p == nullptr) Fail("every pin is there", owner);
      CheckText(Text(p->device), " ,;", "device", owner, format);
      CheckText(Text(p->namepin), " ,;", "namepin", owner, format);
    }
  }
}

void CheckFaultAgainstLines(const netlist& list, const std::string& bytes) {
  // The lines as the text-mode stream delivers them: CR dropped, the input
  // ended at 0x1A. A zero byte cuts a line into shorter ones, so only lines
  // without one are bound to the limit.
  std::size_t longest = 0;  // of the lines without a zero byte
  std::size_t any = 0;      // of all lines
  std::size_t length = 0;
  bool zero = false;
  for (unsigned char c : bytes) {
    if (c == 0x1A) break;
    if (c == '\r') continue;
    if (c == '\n') {
      if (!zero && length > longest) longest = length;
      if (length > any) any = length;
      length = 0;
      zero = false;
      continue;
    }
    if (c == 0) zero = true;
    ++length;
  }
  if (!zero && length > longest) longest = length;
  if (length > any) any = length;
  if (list.fault == kNoFault) {
    Require(longest <= kMaxStringLength, "a line longer than a string holds stops the reader",
            "longest line " + std::to_string(longest));
  }
  if (list.fault == kLineTooLong) {
    Require(any > kMaxStringLength, "kLineTooLong only for a line longer than a string holds",
            "longest line " + std::to_string(any));
  }
}

void CheckLineLimit(NetlistFormat format) {
  const std::string head = format == NetlistFormat::kAlt ? "NETS\n" : "";
  for (std::size_t length : {static_cast<std::size_t>(kMaxStringLength),
                             static_cast<std::size_t>(kMaxStringLength) + 1}) {
    for (const char* tail : {"\n", "", "\nX\n"}) {
      netlist list;
      const std::int16_t result = ReadText(list, format, head + Repeat('A', length) + tail);
      const std::string what = "a line of " + std::to_string(length) + " characters";
      if (length > kMaxStringLength) {
        Require(result == kReadFailed && list.fault == kLineTooLong,
                "a line of 65535 characters gives kReadFailed and kLineTooLong", what);
      } else {
        Require(result == kFileOk, "a line of 65534 characters is read", what);
      }
    }
  }
}

void CheckReader(NetlistFormat format, const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  netlist list;
  ReadText(list, format, bytes);
  CheckInvariants(list, format);
  // A KiCad netlist has no limit on its lines.
  if (format != NetlistFormat::kKicad) CheckFaultAgainstLines(list, bytes);
  CheckAltRoundTrip(list);
  CheckSecondReading(format, bytes);
  if (format == NetlistFormat::kKicad) {
    CheckKicadByPaths(bytes);
    CheckKicadKeys(bytes);
  } else {
    CheckLineHandlers(format, bytes);
  }
}

}  // namespace vardelk::fuzz
