#include "formats/TextForms.h"

#include <cstring>

namespace vardelk {

namespace {

void PutPin(TextRoom& room, const pin& pp) {
  room.Add(pp.device);
  room.Add("/");
  room.Add(pp.namepin);
}

// The pin of two common texts with room to spare after `comma` bytes of
// " , ": they are put after one check. False, with nothing put, for the
// others.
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

// A pin after `comma` bytes of " , ". Kept out of the loop of the nets, so
// that the loop keeps its variables in registers.
[[gnu::noinline]] void AddPin(TextBatch& out, const pin& pp, std::size_t comma) {
  TextRoom room(out);
  if (PutCommonPin(room, pp, comma)) return;
  if (comma > 0) room.Add(" , ");
  PutPin(room, pp);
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

constexpr int kPinsPerLine = 6;

// The pins of a net, line by line: each pin but the first after " , ", and
// after every sixth pin that is not the last a line break and eight spaces.
//
// A net goes quickly while its texts are short and the room is large enough
// for them and a line break: its bytes are put unchecked and checked a line
// at a time, before its line break. When a pin does not go quickly, what was
// put is checked and the rest of the net goes slowly, each piece checked as
// it is put. When a check fails, the net is to be put again slowly from its
// start: nothing of it has left the room, and the pins that come after do
// nothing.
class NetLines {
 public:
  enum Pace { kQuick, kSlow, kAgain };
  // The most that a quick pin and then a line break may put: the four bytes
  // of " , " with its zero, two quick texts with their zero bytes, "/", and
  // " , ", the line end and eight spaces.
  static constexpr std::size_t kQuickRoom = 4 + 2 * (TextRoom::kQuickText + 1) + 1 + 13;

  // From the net's first byte, at `from`.
  NetLines(const TextRoom& room, Pace pace, const unsigned char* from)
      : checked_(from), limit_(pace == kQuick ? QuickLimit(room) : 0), pace_(pace) {}

  [[gnu::always_inline]] void Add(TextRoom& room, const pin& pp) {
    if (--onLine_ < 0) Break(room);
    unsigned char* const at = room.Mark();
    unsigned char* const end = Fast(at) ? PutQuickPin(at, pp, comma_) : nullptr;
    if (end != nullptr) {
      room.Seek(end);
    } else {
      AddSlowly(room, pp);
    }
    comma_ = 3;
  }
  // Ends the net with ";" after its last pin and the line end; false, with
  // nothing put, when the net is to be put again slowly.
  bool End(TextRoom& room) {
    if (!Ready(room, 3)) return false;
    if (comma_ > 0) room.Put(";");
    room.PutLineEnd();
    return true;
  }

 private:
  static std::uintptr_t QuickLimit(const TextRoom& room) {
    return reinterpret_cast<std::uintptr_t>(room.End()) - kQuickRoom + 1;
  }
  bool Fast(const unsigned char* at) const { return reinterpret_cast<std::uintptr_t>(at) < limit_; }

  // " , " and the pin, quickly; the end of what was put, or null.
  static unsigned char* PutQuickPin(unsigned char* at, const pin& pp, std::size_t comma) {
    const std::size_t deviceSize = pp.device.leng;
    const std::size_t nameSize = pp.namepin.leng;
    std::memcpy(at, " , ", 4);
    at += comma;
    if (!TextRoom::CopyQuick(at, pp.device.string, deviceSize)) return nullptr;
    at += deviceSize;
    *at++ = '/';
    if (!TextRoom::CopyQuickShort(at, pp.namepin.string, nameSize)) return nullptr;
    return at + nameSize;
  }
  // While quick, checks the line so far. False when the net is to be put
  // again.
  bool CheckQuick(const TextRoom& room) {
    if (pace_ != kQuick) return pace_ == kSlow;
    if (TextRoom::AllCommon(checked_, room.Mark())) return true;
    pace_ = kAgain;
    limit_ = 0;
    return false;
  }
  // Before a line end: the room has `size` bytes, which a quick net has
  // kept, and what was put was checked. False when the net is to be put
  // again.
  bool Ready(TextRoom& room, std::size_t size) {
    if (pace_ == kSlow) {
      room.MakeRoom(size);
      return true;
    }
    return CheckQuick(room);
  }
  void Break(TextRoom& room) {
    onLine_ = kPinsPerLine - 1;
    if (!Ready(room, 13)) return;
    room.Put(" , ");
    room.PutLineEnd();
    room.Put("        ");
    checked_ = room.Mark();
    comma_ = 0;
  }
  void AddSlowly(TextRoom& room, const pin& pp) {
    if (!CheckQuick(room)) return;
    pace_ = kSlow;
    limit_ = 0;
    const std::size_t comma = comma_;
    room.Aside([&](TextBatch& batch) { AddPin(batch, pp, comma); });
  }

  const unsigned char* checked_;  // the first byte of the line not yet checked
  std::uintptr_t limit_;          // a pin goes quickly only before it
  Pace pace_;
  int onLine_ = kPinsPerLine;
  std::size_t comma_ = 0;
};

// The net's name and " = ", quickly; false, with nothing put, when it does
// not go quickly.
bool PutQuickHead(TextRoom& room, const TString& name) {
  // The name, " = " and the zero byte after them, and at the most a line end
  // for a net without pins.
  if (!room.Fits(TextRoom::kQuickText + 4 + 2)) return false;
  unsigned char* const at = room.Mark();
  const std::size_t size = name.leng;
  if (!TextRoom::CopyQuick(at, name.string, size)) return false;
  std::memcpy(at + size, " = ", 4);
  room.Seek(at + size + 3);
  return true;
}

// Kept out of the loop of the nets, like AddPin.
[[gnu::noinline]] void AddSlowNet(TextBatch& out, const circuit& circ) {
  TextRoom room(out);
  PutNetHead(room, circ.name);
  NetLines lines(room, NetLines::kSlow, room.Mark());
  circ.Items.ForEach([&](const void* item) { lines.Add(room, *static_cast<const pin*>(item)); });
  lines.End(room);
}

// Inlined in both its callers: its room must stay in registers.
[[gnu::always_inline]] inline void PutNet(TextRoom& room, const circuit& circ) {
  unsigned char* const start = room.Mark();
  if (PutQuickHead(room, circ.name)) {
    NetLines lines(room, NetLines::kQuick, start);
    circ.Items.ForEach([&](const void* item) { lines.Add(room, *static_cast<const pin*>(item)); });
    if (lines.End(room)) return;
    room.Seek(start);
  }
  room.Aside([&](TextBatch& batch) { AddSlowNet(batch, circ); });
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
