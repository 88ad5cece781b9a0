#include "diff/TextReport.h"

#include "formats/TextForms.h"

namespace vardelk {

namespace {

TextOut& operator<<(TextOut& os, std::size_t n) { return os << static_cast<int>(n); }

void Name(TextOut& os, const TString& name, const char* none) {
  if (name.leng == 0 || name.string[0] == 0) {
    os << none;
  } else {
    os << name;
  }
}

void NetName(TextOut& os, const TString& name) { Name(os, name, "(no name)"); }
void Value(TextOut& os, const TString& value) { Name(os, value, "(no value)"); }

// A list of pins after a head already written: " " before each pin, a line
// break and kContinuation blanks after every kPinsPerLine of them.
template <typename PinAt>
void Pins(TextOut& os, std::size_t count, PinAt pinAt) {
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0 && i % kPinsPerLine == 0) {
      os << "\n";
      for (int b = 1; b < kContinuation; ++b) os << " ";
    }
    os << " ";
    pinAt(os, i);
  }
  os << "\n";
}

void Heading(TextOut& os, const char* what, std::size_t count) {
  if (count > 0) os << what << ": " << count << "\n";
}

void Summary(TextOut& os, const Differences& d) {
  os << (d.Same() ? "same" : "different") << ": nets " << d.files[0].list->Items.GetCount()
     << " in 1, " << d.files[1].list->Items.GetCount() << " in 2, " << d.nets.matching
     << " match; parts " << d.files[0].list->TComp.GetCount() << " in 1, "
     << d.files[1].list->TComp.GetCount() << " in 2, ";
  if (d.parts.compared) {
    os << d.parts.matching << " match\n";
  } else {
    os << "not compared\n";
  }
}

void MovedPins(TextOut& os, const NetDifferences& nets, const char* mark, std::size_t first,
               std::size_t count) {
  if (count == 0) return;
  os << "    " << mark;
  Pins(os, count, [&nets, first](TextOut& out, std::size_t i) {
    const std::uint32_t key = nets.moved[first + i];
    out << nets.Device(key) << "/" << nets.Namepin(key);
  });
}

void ChangedNets(TextOut& os, const Differences& d) {
  const NetDifferences& nets = d.nets;
  Heading(os, "changed nets", nets.changed.size());
  for (const ChangedNet& pair : nets.changed) {
    const TString& name1 = d.files[0].list->Net(pair.net1)->name;
    const TString& name2 = d.files[1].list->Net(pair.net2)->name;
    os << "  ";
    NetName(os, name1);
    if (!SameText(name1, name2)) {
      os << " -> ";
      NetName(os, name2);
    }
    os << "\n";
    MovedPins(os, nets, "-", pair.first, pair.only1);
    MovedPins(os, nets, "+", pair.first + pair.only1, pair.only2);
  }
}

void NetsOnlyIn(TextOut& os, const InputFile& file, const std::vector<std::int16_t>& nets,
                const char* heading) {
  Heading(os, heading, nets.size());
  for (const std::int16_t net : nets) {
    os << "  ";
    NetName(os, file.list->Net(net)->name);
    os << ":";
    const pin* const* pins = file.pins->Pins(net);
    Pins(os, file.pins->Count(net), [pins](TextOut& out, std::size_t i) { out << *pins[i]; });
  }
}

void RenamedNets(TextOut& os, const Differences& d) {
  Heading(os, "renamed nets", d.nets.renamed.size());
  for (const RenamedNet& pair : d.nets.renamed) {
    os << "  ";
    NetName(os, d.files[0].list->Net(pair.net1)->name);
    os << " -> ";
    NetName(os, d.files[1].list->Net(pair.net2)->name);
    os << "\n";
  }
}

void PartsOnlyIn(TextOut& os, const netlist& list, const std::vector<std::int16_t>& entries,
                 const char* heading) {
  Heading(os, heading, entries.size());
  for (const std::int16_t i : entries) {
    os << "  " << list.Entry(i)->Name << ": ";
    Value(os, list.Entry(i)->Comp);
    os << "\n";
  }
}

void ChangedValues(TextOut& os, const Differences& d) {
  Heading(os, "parts with another value", d.parts.changed.size());
  for (const ChangedValue& pair : d.parts.changed) {
    const CompName& one = *d.files[0].list->Entry(pair.entry1);
    os << "  " << one.Name << ": ";
    Value(os, one.Comp);
    os << " -> ";
    Value(os, d.files[1].list->Entry(pair.entry2)->Comp);
    os << "\n";
  }
}

}  // namespace

void WriteTextReport(TextOut& os, const Differences& d) {
  Summary(os, d);
  ChangedNets(os, d);
  NetsOnlyIn(os, d.files[0], d.nets.only1, "nets only in 1");
  NetsOnlyIn(os, d.files[1], d.nets.only2, "nets only in 2");
  RenamedNets(os, d);
  PartsOnlyIn(os, *d.files[0].list, d.parts.only1, "parts only in 1");
  PartsOnlyIn(os, *d.files[1].list, d.parts.only2, "parts only in 2");
  ChangedValues(os, d);
}

}  // namespace vardelk
