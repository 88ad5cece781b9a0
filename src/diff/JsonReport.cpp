#include "diff/JsonReport.h"

#include "diff/JsonText.h"

namespace vardelk {

namespace {

// Writes a member whose value is a list: "[]" when empty, else each element
// (element(os, i) for i from 0) on a line of its own, indented.
template <typename Element>
void ListMember(TextOut& os, const char* name, std::size_t count, Element element,
                bool last = false) {
  os << "  \"" << name << "\": [";
  for (std::size_t i = 0; i < count; ++i) {
    os << (i == 0 ? "\n    " : ",\n    ");
    element(os, i);
  }
  os << (count == 0 ? "]" : "\n  ]") << (last ? "\n" : ",\n");
}

void Pin(TextOut& os, const TString& device, const TString& namepin) {
  os << "{\"ref\": ";
  WriteJsonString(os, device);
  os << ", \"pin\": ";
  WriteJsonString(os, namepin);
  os << "}";
}

template <typename PinAt>
void Pins(TextOut& os, std::size_t count, PinAt pinAt) {
  os << "[";
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) os << ", ";
    pinAt(os, i);
  }
  os << "]";
}

void PinsOf(TextOut& os, const InputFile& file, std::int16_t net) {
  const PinKey* pins = file.pins->Pins(net);
  Pins(os, file.pins->Count(net),
       [pins](TextOut& out, std::size_t i) { Pin(out, pins[i].p->device, pins[i].p->namepin); });
}

void Net(TextOut& os, const InputFile& file, std::int16_t net) {
  os << "{\"name\": ";
  WriteJsonString(os, file.list->Net(net)->name);
  os << ", \"pins\": ";
  PinsOf(os, file, net);
  os << "}";
}

void MovedPins(TextOut& os, const NetDifferences& nets, std::size_t first, std::size_t count) {
  Pins(os, count, [&nets, first](TextOut& out, std::size_t i) {
    const std::uint32_t key = nets.moved[first + i];
    Pin(out, nets.Device(key), nets.Namepin(key));
  });
}

void Head(TextOut& os, const Differences& d) {
  os << "{\n  \"same\": " << (d.Same() ? "true" : "false") << ",\n";
  ListMember(os, "files", 2, [&d](TextOut& out, std::size_t i) {
    const netlist& list = *d.files[i].list;
    out << "{\"format\": \"" << FormatName(d.files[i].format)
        << "\", \"nets\": " << list.Items.GetCount() << ", \"parts\": " << list.TComp.GetCount()
        << "}";
  });
  os << "  \"matching_nets\": " << d.nets.matching << ",\n";
  os << "  \"parts_compared\": " << (d.parts.compared ? "true" : "false") << ",\n";
  os << "  \"matching_parts\": ";
  if (d.parts.compared) {
    os << d.parts.matching << ",\n";
  } else {
    os << "null,\n";
  }
}

void Nets(TextOut& os, const Differences& d) {
  const NetDifferences& nets = d.nets;
  ListMember(os, "changed_nets", nets.changed.size(), [&](TextOut& out, std::size_t i) {
    const ChangedNet& pair = nets.changed[i];
    out << "{\"net_1\": ";
    Net(out, d.files[0], pair.net1);
    out << ", \"net_2\": ";
    Net(out, d.files[1], pair.net2);
    out << ", \"only_in_1\": ";
    MovedPins(out, nets, pair.first, pair.only1);
    out << ", \"only_in_2\": ";
    MovedPins(out, nets, pair.first + pair.only1, pair.only2);
    out << "}";
  });
  for (int side = 0; side < 2; ++side) {
    const std::vector<std::int16_t>& only = side == 0 ? nets.only1 : nets.only2;
    ListMember(os, side == 0 ? "nets_only_in_1" : "nets_only_in_2", only.size(),
               [&](TextOut& out, std::size_t i) { Net(out, d.files[side], only[i]); });
  }
}

void Renamed(TextOut& os, const Differences& d) {
  ListMember(os, "renamed_nets", d.nets.renamed.size(), [&d](TextOut& out, std::size_t i) {
    const RenamedNet& pair = d.nets.renamed[i];
    out << "{\"name_1\": ";
    WriteJsonString(out, d.files[0].list->Net(pair.net1)->name);
    out << ", \"name_2\": ";
    WriteJsonString(out, d.files[1].list->Net(pair.net2)->name);
    out << ", \"pins\": ";
    PinsOf(out, d.files[0], pair.net1);
    out << "}";
  });
}

void Entry(TextOut& os, const CompName& entry) {
  os << "{\"ref\": ";
  WriteJsonString(os, entry.Name);
  os << ", \"value\": ";
  WriteJsonString(os, entry.Comp);
  os << "}";
}

void Parts(TextOut& os, const Differences& d) {
  for (int side = 0; side < 2; ++side) {
    const std::vector<std::int16_t>& only = side == 0 ? d.parts.only1 : d.parts.only2;
    const netlist& list = *d.files[side].list;
    ListMember(os, side == 0 ? "parts_only_in_1" : "parts_only_in_2", only.size(),
               [&](TextOut& out, std::size_t i) { Entry(out, *list.Entry(only[i])); });
  }
  const auto& changed = d.parts.changed;
  ListMember(
      os, "parts_with_another_value", changed.size(),
      [&](TextOut& out, std::size_t i) {
        const CompName& one = *d.files[0].list->Entry(changed[i].entry1);
        out << "{\"ref\": ";
        WriteJsonString(out, one.Name);
        out << ", \"value_1\": ";
        WriteJsonString(out, one.Comp);
        out << ", \"value_2\": ";
        WriteJsonString(out, d.files[1].list->Entry(changed[i].entry2)->Comp);
        out << "}";
      },
      true);
}

}  // namespace

void WriteJsonReport(TextOut& os, const Differences& d) {
  Head(os, d);
  Nets(os, d);
  if (d.names) Renamed(os, d);
  Parts(os, d);
  os << "}\n";
}

}  // namespace vardelk
