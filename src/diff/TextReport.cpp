#include "diff/TextReport.h"

#include "formats/TextBatch.h"

namespace vardelk {

namespace {

// The lines of a part of the report go through a TextRoom; the summary and
// the headings, few, straight to the stream.

TextOut& operator<<(TextOut& os, std::size_t n) { return os << static_cast<int>(n); }

template <std::size_t N>
void Name(TextRoom& room, const TString& text, const char (&none)[N]) {
  if (text.leng == 0 || text.string[0] == 0) {
    room.Add(none);
  } else {
    room.Add(text);
  }
}

void NetName(TextRoom& room, const TString& name) { Name(room, name, "(no name)"); }
void Value(TextRoom& room, const TString& value) { Name(room, value, "(no value)"); }

void PinText(TextRoom& room, const TString& device, const TString& namepin) {
  room.Add(device);
  room.Add("/");
  room.Add(namepin);
}

// A list of pins after a head already put: " " before each pin, a line end
// and kContinuation blanks after every kPinsPerLine of them.
template <typename PinAt>
void Pins(TextRoom& room, std::size_t count, PinAt pinAt) {
  static_assert(kContinuation == 6, "the continuation below is six blanks with the pin's own");
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0 && i % kPinsPerLine == 0) {
      room.AddLineEnd();
      room.Add("     ");
    }
    room.Add(" ");
    pinAt(room, i);
  }
  room.AddLineEnd();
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

void MovedPins(TextRoom& room, const NetDifferences& nets, const char (&head)[6], std::size_t first,
               std::size_t count) {
  if (count == 0) return;
  room.Add(head);
  Pins(room, count, [&nets, first](TextRoom& r, std::size_t i) {
    const std::uint32_t key = nets.moved[first + i];
    PinText(r, nets.Device(key), nets.Namepin(key));
  });
}

void ChangedNets(TextOut& os, const Differences& d) {
  const NetDifferences& nets = d.nets;
  Heading(os, "changed nets", nets.changed.size());
  TextBatch batch(os);
  TextRoom room(batch);
  for (const ChangedNet& pair : nets.changed) {
    const TString& name1 = d.files[0].pins->Net(pair.net1).name;
    const TString& name2 = d.files[1].pins->Net(pair.net2).name;
    room.Add("  ");
    NetName(room, name1);
    if (!SameText(name1, name2)) {
      room.Add(" -> ");
      NetName(room, name2);
    }
    room.AddLineEnd();
    MovedPins(room, nets, "    -", pair.first, pair.only1);
    MovedPins(room, nets, "    +", pair.first + pair.only1, pair.only2);
  }
}

void NetsOnlyIn(TextOut& os, const InputFile& file, const std::vector<std::int16_t>& nets,
                const char* heading) {
  Heading(os, heading, nets.size());
  TextBatch batch(os);
  TextRoom room(batch);
  for (const std::int16_t net : nets) {
    room.Add("  ");
    NetName(room, file.pins->Net(net).name);
    room.Add(":");
    const PinKey* pins = file.pins->Pins(net);
    Pins(room, file.pins->Count(net),
         [pins](TextRoom& r, std::size_t i) { PinText(r, pins[i].p->device, pins[i].p->namepin); });
  }
}

void RenamedNets(TextOut& os, const Differences& d) {
  Heading(os, "renamed nets", d.nets.renamed.size());
  TextBatch batch(os);
  TextRoom room(batch);
  for (const RenamedNet& pair : d.nets.renamed) {
    room.Add("  ");
    NetName(room, d.files[0].pins->Net(pair.net1).name);
    room.Add(" -> ");
    NetName(room, d.files[1].pins->Net(pair.net2).name);
    room.AddLineEnd();
  }
}

void PartsOnlyIn(TextOut& os, const netlist& list, const std::vector<std::int16_t>& entries,
                 const char* heading) {
  Heading(os, heading, entries.size());
  TextBatch batch(os);
  TextRoom room(batch);
  for (const std::int16_t i : entries) {
    room.Add("  ");
    room.Add(list.Entry(i)->Name);
    room.Add(": ");
    Value(room, list.Entry(i)->Comp);
    room.AddLineEnd();
  }
}

void ChangedValues(TextOut& os, const Differences& d) {
  Heading(os, "parts with another value", d.parts.changed.size());
  TextBatch batch(os);
  TextRoom room(batch);
  for (const ChangedValue& pair : d.parts.changed) {
    const CompName& one = *d.files[0].list->Entry(pair.entry1);
    room.Add("  ");
    room.Add(one.Name);
    room.Add(": ");
    Value(room, one.Comp);
    room.Add(" -> ");
    Value(room, d.files[1].list->Entry(pair.entry2)->Comp);
    room.AddLineEnd();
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
