#include "fuzz/Properties.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/TextIn.h"
#include "support/Limits.h"

namespace vardelk::fuzz {

namespace {

std::string Text(const TString& s) { return std::string(s.GetBuffer(), s.Length()); }

// Bytes that no reader lets into a name or pin: a line ends at LF, CR is
// dropped, 0x1A ends the input, a zero byte ends the text of a line, "%"
// starts a comment, and every line is upper-cased.
bool IsReadableByte(unsigned char c) {
  return c != 0x00 && c != '\n' && c != '\r' && c != 0x1A && c != '%' && !(c >= 'a' && c <= 'z');
}

bool HasAny(const std::string& text, const char* bytes) {
  return text.find_first_of(bytes) != std::string::npos;
}

void CheckText(const std::string& text, const char* forbidden, const std::string& what) {
  for (unsigned char c : text) {
    Require(IsReadableByte(c), "no name or pin holds a byte that the line reading removes", what);
  }
  Require(!HasAny(text, forbidden), "no separator in names and pins", what);
}

std::int16_t Dispatch(netlist& list, Format format, TextIn& in) {
  switch (format) {
    case Format::kAlt:
      return list.ReadALT(in);
    case Format::kWrl:
      return list.ReadWRL(in);
    case Format::kNet:
      return list.ReadNET(in);
  }
  return kFileOk;
}

bool IsLimitFault(std::int16_t fault) {
  return fault == kLineTooLong || fault == kStatementTooLong || fault == kTooManyNets ||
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

std::int16_t ReadText(netlist& list, Format format, const std::string& bytes) {
  TextIn in;
  in.OpenMemory(bytes);
  const std::int16_t result = Dispatch(list, format, in);
  Require(result == kFileOk || result == kReadFailed, "a reading from memory reads or fails",
          "result " + std::to_string(result));
  Require((result == kFileOk) == (list.fault == kNoFault), "the result agrees with the fault",
          "fault " + std::to_string(list.fault));
  Require(result == kFileOk || IsLimitFault(list.fault),
          "a reading from memory fails only at a limit", "fault " + std::to_string(list.fault));
  return result;
}

Snapshot TakeSnapshot(const netlist& list) {
  Snapshot s;
  for (std::int16_t i = 0; i < list.TComp.GetCount(); ++i) {
    const CompName* entry = list.Entry(i);
    s.entries.push_back({Text(entry->Comp), Text(entry->Name)});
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
  for (const EntryText& e : snapshot.entries) out += "  entry [" + e.comp + "] [" + e.name + "]\n";
  for (const NetText& n : snapshot.nets) {
    out += "  net [" + n.name + "] tag " + std::to_string(n.tag) + ":";
    for (const PinText& p : n.pins) out += " [" + p.device + "/" + p.namepin + "]";
    out += "\n";
  }
  return out;
}

void CheckInvariants(const netlist& list) {
  for (std::int16_t i = 0; i < list.TComp.GetCount(); ++i) {
    const CompName* entry = list.Entry(i);
    Require(entry != nullptr, "every entry is there");
    const std::string comp = Text(entry->Comp);
    const std::string name = Text(entry->Name);
    CheckText(comp, " ", "Comp [" + comp + "]");
    CheckText(name, " ,;", "Name [" + name + "]");
    Require(!name.empty(), "no entry has an empty Name", "Comp [" + comp + "]");
  }
  for (std::int16_t i = 0; i < list.Items.GetCount(); ++i) {
    const circuit* net = list.Net(i);
    Require(net != nullptr, "every net is there");
    const std::string name = Text(net->name);
    CheckText(name, " ", "net [" + name + "]");
    Require(net->Items.GetCount() >= 2, "every net has at least two pins", "net [" + name + "]");
    Require(net->tag == 0, "a net read is not yet tagged", "net [" + name + "]");
    for (std::int16_t k = 0; k < net->Items.GetCount(); ++k) {
      const pin* p = net->Pin(k);
      Require(p != nullptr, "every pin is there", "net [" + name + "]");
      const std::string pinText = Text(p->device) + "/" + Text(p->namepin);
      CheckText(Text(p->device), " ,;", "pin [" + pinText + "]");
      CheckText(Text(p->namepin), " ,;", "pin [" + pinText + "]");
    }
  }
}

void CheckFaultAgainstLines(const netlist& list, const std::string& bytes) {
  // The lines as the text-mode stream delivers them: CR dropped, the input
  // ended at 0x1A. A zero byte cuts a line into shorter ones, so only lines
  // without one are bound to the limit.
  std::size_t longest = 0;   // of the lines without a zero byte
  std::size_t any = 0;       // of all lines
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

void CheckLineLimit(Format format) {
  const std::string head = format == Format::kAlt ? "NETS\n" : "";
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

void CheckReader(Format format, const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  netlist list;
  ReadText(list, format, bytes);
  CheckInvariants(list);
  CheckFaultAgainstLines(list, bytes);
  CheckAltRoundTrip(list);
  CheckSecondReading(format, bytes);
}

}  // namespace vardelk::fuzz
