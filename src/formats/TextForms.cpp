#include "formats/TextForms.h"

#include <cstring>

namespace vardelk {

namespace {

void PutPin(TextRoom& room, const pin& pp) {
  room.Add(pp.device);
  room.Add("/");
  room.Add(pp.namepin);
}

// A pin after `comma` bytes of " , ", put piece by piece. Kept out of the
// loop of the nets, so that the loop keeps its variables in registers.
[[gnu::noinline]] void AddPin(TextBatch& out, const pin& pp, std::size_t comma) {
  TextRoom room(out);
  if (comma > 0) room.Add(" , ");
  PutPin(room, pp);
}

// The same for the pins of two common texts with room to spare: they are put
// after one check. False, with nothing put, for the others.
bool PutCommonPin(TextRoom& room, const pin& pp, std::size_t comma) {
  const unsigned char* const device = pp.device.string;
  const std::size_t deviceSize = pp.device.leng;
  const unsigned char* const name = pp.namepin.string;
  const std::size_t nameSize = pp.namepin.leng;
  if (!room.Fits(3 + deviceSize + 1 + nameSize)) return false;
  unsigned char* at = room.Mark();
  std::memcpy(at, " , ", 3);
  at += comma;
  std::uint64_t marks = TextRoom::CopyMarks(at, device, deviceSize);
  at += deviceSize;
  *at++ = '/';
  marks |= TextRoom::CopyShortMarks(at, name, nameSize);
  if (!TextRoom::Common(marks)) return false;
  room.Seek(at + nameSize);
  return true;
}

// Comp " = " Name ";" and the line end. Most entries are two common texts
// with room to spare, put after one check.
void PutEntry(TextRoom& room, const CompName& cname) {
  const unsigned char* const comp = cname.Comp.string;
  const std::size_t compSize = cname.Comp.leng;
  const unsigned char* const name = cname.Name.string;
  const std::size_t nameSize = cname.Name.leng;
  if (room.Fits(compSize + 3 + nameSize + 3)) {
    unsigned char* at = room.Mark();
    std::uint64_t marks = TextRoom::CopyMarks(at, comp, compSize);
    at += compSize;
    std::memcpy(at, " = ", 3);
    at += 3;
    marks |= TextRoom::CopyMarks(at, name, nameSize);
    at += nameSize;
    if (TextRoom::Common(marks)) {
      *at++ = ';';
      room.Seek(at);
      room.PutLineEnd();
      return;
    }
  }
  room.Add(cname.Comp);
  room.Add(" = ");
  room.Add(cname.Name);
  room.Add(";");
  room.AddLineEnd();
}

// The net's name and " = ", in one piece when the name is common.
void PutNetHead(TextRoom& room, const TString& name) {
  const std::size_t size = name.leng;
  if (room.Fits(size + 3)) {
    unsigned char* const at = room.Mark();
    if (TextRoom::Common(TextRoom::CopyMarks(at, name.string, size))) {
      std::memcpy(at + size, " = ", 3);
      room.Seek(at + size + 3);
      return;
    }
  }
  room.Add(name);
  room.Add(" = ");
}

// Inlined in both its callers: its room must stay in registers.
[[gnu::always_inline]] inline void PutNet(TextRoom& room, const circuit& circ) {
  constexpr int kPinsPerLine = 6;
  PutNetHead(room, circ.name);
  // Each pin but the first comes after " , ", and the first pin of each
  // further line after the line break too.
  int onLine = kPinsPerLine;
  std::size_t comma = 0;
  circ.Items.ForEach([&](const void* item) {
    if (onLine == 0) {
      room.MakeRoom(13);
      room.Put(" , ");
      room.PutLineEnd();
      room.Put("        ");
      onLine = kPinsPerLine;
      comma = 0;
    }
    const pin& pp = *static_cast<const pin*>(item);
    if (!PutCommonPin(room, pp, comma))
      room.Aside([&](TextBatch& batch) { AddPin(batch, pp, comma); });
    comma = 3;
    --onLine;
  });
  room.MakeRoom(3);
  if (comma > 0) room.Put(";");
  room.PutLineEnd();
}

}  // namespace

void AddForm(TextBatch& out, const pin& pp) {
  TextRoom room(out);
  PutPin(room, pp);
}

void AddForm(TextBatch& out, const CompName& cname) {
  TextRoom room(out);
  PutEntry(room, cname);
}

void AddForm(TextBatch& out, const circuit& circ) {
  TextRoom room(out);
  PutNet(room, circ);
}

void AddEntryForms(TextBatch& out, const AList& entries) {
  TextRoom room(out);
  entries.ForEach([&](const void* entry) { PutEntry(room, *static_cast<const CompName*>(entry)); });
}

void AddNetForms(TextBatch& out, const AList& nets) {
  TextRoom room(out);
  nets.ForEach([&](const void* net) { PutNet(room, *static_cast<const circuit*>(net)); });
}

TextOut& operator<<(TextOut& os, const pin& pp) {
  TextBatch out(os);
  AddForm(out, pp);
  return os;
}

TextOut& operator<<(TextOut& os, const CompName& cname) {
  TextBatch out(os);
  AddForm(out, cname);
  return os;
}

TextOut& operator<<(TextOut& os, const circuit& circ) {
  TextBatch out(os);
  AddForm(out, circ);
  return os;
}

}  // namespace vardelk
