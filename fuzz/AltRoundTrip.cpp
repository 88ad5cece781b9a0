// A netlist written as ALT text and read back. The text form has no quoting,
// so the reading gives back what was written only when the texts cannot be
// taken for syntax, and only when every line and every statement fits a
// string.

#include <cstddef>

#include "formats/TextForms.h"
#include "fuzz/Properties.h"
#include "platform/TextOut.h"
#include "support/Limits.h"

namespace vardelk::fuzz {

namespace {

bool Holds(const TString& text, unsigned char c) { return text.Pos(c) != kNotFound; }

// The reader takes the name of a statement up to its first "=", and a pin up
// to its first "/"; a "%" (which only a KiCad netlist lets into a text)
// starts a comment. Everything else the container lets into a name or pin
// reads back as written: ";" and "," in a name stand before the "=", "=" in
// an item stands after it, and the items hold no space, comma or semicolon.
bool TextsReadBack(const netlist& list) {
  for (std::int16_t i = 0; i < list.TComp.GetCount(); ++i) {
    const CompName* entry = list.Entry(i);
    if (Holds(entry->Comp, '=') || Holds(entry->Comp, '%') || Holds(entry->Name, '%')) return false;
  }
  for (std::int16_t i = 0; i < list.Items.GetCount(); ++i) {
    const circuit* net = list.Net(i);
    if (Holds(net->name, '=') || Holds(net->name, '%')) return false;
    for (std::int16_t k = 0; k < net->Items.GetCount(); ++k) {
      const pin* p = net->Pin(k);
      if (Holds(p->device, '/') || Holds(p->device, '%') || Holds(p->namepin, '%')) return false;
    }
  }
  return true;
}

// Whether one statement as written stays within the limits of the reader:
// every line (without its line end) fits a string, and so does the text that
// the reader gathers from behind the "=" to the ";", where each line end
// becomes one space and one more space follows the last piece.
bool StatementFits(const std::string& text) {
  std::size_t line = 0;
  for (char c : text) {
    if (c == '\n') {
      if (line > kMaxStringLength) return false;
      line = 0;
    } else {
      ++line;
    }
  }
  if (line > kMaxStringLength) return false;
  const std::size_t equals = text.find('=');
  const std::size_t semicolon = text.find(';', equals);
  return semicolon - equals <= kMaxStringLength;
}

template <typename Record>
std::string Written(const Record& record) {
  TextOut os;
  os.AttachMemory(false);
  os << record;
  os.Flush();
  return os.Memory();
}

bool WrittenFits(const netlist& list) {
  for (std::int16_t i = 0; i < list.TComp.GetCount(); ++i) {
    if (!StatementFits(Written(*list.Entry(i)))) return false;
  }
  for (std::int16_t i = 0; i < list.Items.GetCount(); ++i) {
    if (!StatementFits(Written(*list.Net(i)))) return false;
  }
  return true;
}

bool SameNet(const NetText& a, const NetText& b) { return a.name == b.name && a.pins == b.pins; }

bool SameEntry(const EntryText& a, const EntryText& b) {
  return a.comp == b.comp && a.name == b.name;
}

// Whether `part` holds the first entries and nets of `whole`, in order.
bool IsPrefix(const Snapshot& part, const Snapshot& whole) {
  if (part.entries.size() > whole.entries.size() || part.nets.size() > whole.nets.size()) {
    return false;
  }
  for (std::size_t i = 0; i < part.entries.size(); ++i) {
    if (!SameEntry(part.entries[i], whole.entries[i])) return false;
  }
  for (std::size_t i = 0; i < part.nets.size(); ++i) {
    if (!SameNet(part.nets[i], whole.nets[i])) return false;
  }
  return true;
}

void CheckCrLf(const std::string& text) {
  std::size_t lf = 0;
  std::size_t crlf = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n') continue;
    ++lf;
    if (i > 0 && text[i - 1] == '\r') ++crlf;
  }
  Require(lf == crlf, "the ALT writer ends every line in CR LF");
}

}  // namespace

// The ALT text repeats each entry's value, which the entries of a statement
// share in the netlist: past this many bytes of it the text is not written.
constexpr std::size_t kLongestRoundTrip = std::size_t{64} << 20;

void CheckAltRoundTrip(const netlist& list) {
  std::size_t entryBytes = 0;
  for (std::int16_t i = 0; i < list.TComp.GetCount(); ++i) {
    entryBytes += list.Entry(i)->Comp.leng + std::size_t{list.Entry(i)->Name.leng} + 5;
  }
  if (entryBytes > kLongestRoundTrip) return;
  TextOut os;
  os.AttachMemory(true);
  list.WriteALT(os);
  Require(os.Flush(), "writing to memory does not fail");
  const std::string text = os.Memory();
  CheckCrLf(text);

  netlist back;
  ReadText(back, NetlistFormat::kAlt, text);
  CheckInvariants(back);
  if (!TextsReadBack(list)) return;

  const Snapshot written = TakeSnapshot(list);
  const Snapshot read = TakeSnapshot(back);
  const auto details = [&] {
    return "written:\n" + Describe(written) + "read back:\n" + Describe(read);
  };
  if (WrittenFits(list)) {
    Require(back.fault == kNoFault, "an ALT text within the limits reads back without fault",
            "fault " + std::to_string(back.fault));
    if (!IsPrefix(read, written) || read.entries.size() != written.entries.size() ||
        read.nets.size() != written.nets.size()) {
      Fail("a netlist written as ALT reads back with the same entries and nets", details());
    }
    return;
  }
  Require(back.fault == kLineTooLong || back.fault == kStatementTooLong,
          "an ALT text past the limits stops at a too long line or statement",
          "fault " + std::to_string(back.fault));
  if (!IsPrefix(read, written)) {
    Fail("what is read back before the fault was written first", details());
  }
}

}  // namespace vardelk::fuzz
