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
  if (room.Fits(compSize + 3 + nameSize + 4)) {
    unsigned char* at = room.Mark();
    std::uint64_t marks = TextRoom::CopyMarks(at, comp, compSize);
    at += compSize;
    std::memcpy(at, " = ", 3);
    at += 3;
    marks |= TextRoom::CopyMarks(at, name, nameSize);
    at += nameSize;
    if (TextRoom::Common(marks)) {
      room.Seek(at);
      room.PutStatementEnd();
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

// The pins of a net from its pin `from` on, one by one, each piece checked as
// it is put; `comma` after the pin before it. The net's lines: each pin but
// the first after " , ", and after every sixth pin that is not the last a
// line break and eight spaces; ";" after the last pin, and the line end.
[[gnu::noinline]] void AddSlowPins(TextBatch& out, const circuit& circ, int from,
                                   std::size_t comma) {
  TextRoom room(out);
  int index = 0;
  circ.Items.ForEach([&](const void* item) {
    if (index >= from) {
      // A quick net that stopped at a line's first pin has put its line break.
      if (index > 0 && index % kPinsPerLine == 0 && (index > from || comma > 0)) {
        room.MakeRoom(13);
        room.Put(" , ");
        room.PutLineEnd();
        room.Put("        ");
        comma = 0;
      }
      const std::size_t after = comma;
      room.Aside([&](TextBatch& batch) { AddPin(batch, *static_cast<const pin*>(item), after); });
      comma = 3;
    }
    ++index;
  });
  room.MakeRoom(4);
  if (comma > 0) {
    room.PutStatementEnd();
  } else {
    room.PutLineEnd();
  }
}

[[gnu::noinline]] void AddSlowNet(TextBatch& out, const circuit& circ) {
  {
    TextRoom room(out);
    PutNetHead(room, circ.name);
  }
  AddSlowPins(out, circ, 0, 0);
}

// The places that a run keeps: its nets, and its line feeds left for later.
// Apart from the run, so that only they, not the run's counts, are seen by
// the out-of-line check.
struct RunPlaces {
  static constexpr int kFeeds = 64;
  const circuit* nets[kFeeds];
  unsigned char* feeds[kFeeds];
};

// A run of nets put quickly one after another: their bytes unchecked, with
// their line feeds left for later as spaces, until the run's bytes are
// checked at once and its line feeds put. A run ends before the room is left
// or made, so that only checked bytes leave it, and when it holds as many
// line feeds as it keeps. The room is only lent to it, never held, so that
// the compiler keeps the room's ends in registers.
class QuickRun {
 public:
  QuickRun(const TextRoom& room, RunPlaces& places) : places_(places), checked_(room.Mark()) {}

  // Whether a net may join the run: `size` bytes of room for its first line,
  // and a place for its last line feed (and so for the net: each net leaves
  // a line feed for later).
  bool Takes(const TextRoom& room, std::size_t size) const {
    return (feedCount_ < kFeeds) & room.Fits(size);
  }
  // Whether a line break may join it: `size` bytes of room for the next
  // line, and places for its line feed and for the net's last one.
  bool TakesBreak(const TextRoom& room, std::size_t size) const {
    return (feedCount_ < kFeeds - 1) & room.Fits(size);
  }
  void Join(const circuit& circ) { places_.nets[count_++] = &circ; }
  // After the room was made or left while the run held no bytes.
  void Rebase(const TextRoom& room) { checked_ = room.Mark(); }
  // A line feed to be put at `at` once the run is checked.
  void LeaveFeed(unsigned char* at) { places_.feeds[feedCount_++] = at; }

  // Checks the run, or puts it again piece by piece when some text needs
  // care; then begins the next run at the room's mark. False when the run
  // was put again.
  bool Settle(TextRoom& room) {
    const bool checked = Check(checked_, room.Mark(), places_.feeds, feedCount_);
    if (!checked) {
      room.Seek(checked_);
      room.Aside([&](TextBatch& batch) { Redo(batch, places_.nets, count_, settled_); });
    }
    checked_ = room.Mark();
    count_ = 0;
    feedCount_ = 0;
    settled_ = 0;
    return checked;
  }
  // The same for a run whose last net goes on: the next run holds it from
  // its pin `settled` on, which is to come after a line break.
  bool SettleBefore(TextRoom& room, const circuit& circ, int settled) {
    if (!Settle(room)) return false;
    Join(circ);
    settled_ = settled;
    return true;
  }

 private:
  static constexpr int kFeeds = RunPlaces::kFeeds;

  // Whether the bytes of [from, to) are all common; if so, the line feeds
  // are put.
  [[gnu::noinline]] static bool Check(const unsigned char* from, const unsigned char* to,
                                      unsigned char** feeds, int count) {
    if (!TextRoom::AllCommon(from, to)) return false;
    int i = 0;
    for (; i + 2 <= count; i += 2) {
      TextRoom::PutLineFeed(feeds[i]);
      TextRoom::PutLineFeed(feeds[i + 1]);
    }
    if (i < count) TextRoom::PutLineFeed(feeds[i]);
    return true;
  }
  // The nets one piece at a time, the first from its pin `settled` on.
  [[gnu::noinline]] static void Redo(TextBatch& batch, const circuit** nets, int count,
                                     int settled) {
    for (int i = 0; i < count; ++i) {
      const int from = i == 0 ? settled : 0;
      if (from > 0) {
        AddSlowPins(batch, *nets[i], from, 3);
      } else {
        AddSlowNet(batch, *nets[i]);
      }
    }
  }

  RunPlaces& places_;
  unsigned char* checked_;  // the run's first byte
  int count_ = 0;
  int feedCount_ = 0;
  int settled_ = 0;  // the pins of the run's first net that went before it
};

// The lines of a net's pins in a run, put quickly while the texts are short
// and the room holds a whole line of them, until the first pin that does not
// go quickly, at which the net stops.
class QuickLines {
 public:
  // The most that a quick pin may put: two quick texts with their zero
  // bytes, "/", and the four bytes of " , " with its zero.
  static constexpr std::size_t kQuickPin = 4 + 2 * (TextRoom::kQuickText + 1) + 1;
  // The room that a quick line keeps: its pins, and then a line break or
  // ";" and the line end.
  static constexpr std::size_t kQuickLine = kPinsPerLine * kQuickPin + 13;

  QuickLines(QuickRun& run, const circuit& circ) : run_(run), circ_(circ) {}

  [[gnu::always_inline]] void Add(TextRoom& room, const pin& pp) {
    if (--onLine_ < 0) {
      Break(room);
      if (onLine_ < 0) return;
    }
    unsigned char* const end = PutQuickPin(room.Mark(), pp);
    if (end != nullptr) {
      room.Seek(end);
      return;
    }
    Stop();
  }
  // After the last pin: the net's end, or the pins still to be put.
  void End(TextRoom& room) {
    if (put_ == kAll) {
      if (onLine_ == kPinsPerLine) {  // no pins
        run_.LeaveFeed(room.PutLineEndLater());
        return;
      }
      room.Seek(room.Mark() - 3);  // in place of the last " , "
      run_.LeaveFeed(room.PutStatementEndLater());
      return;
    }
    if (put_ == kPutAgain) return;
    // The pins before the one that stopped the net go with the run, and so
    // does the " , " or the line break after them.
    if (!run_.Settle(room)) return;
    const int put = put_;
    room.Aside([&](TextBatch& batch) { AddSlowPins(batch, circ_, put, 0); });
    run_.Rebase(room);
  }

 private:
  // put_ while the net goes on quickly, and once it was put again.
  static constexpr int kAll = -1;
  static constexpr int kPutAgain = -2;
  // onLine_ once stopped: below 0 for every pin that may come.
  static constexpr int kStopped = -(1 << 30);

  // The pin and " , " after it, quickly; the end of what was put, or null.
  static unsigned char* PutQuickPin(unsigned char* at, const pin& pp) {
    const std::size_t deviceSize = pp.device.leng;
    const std::size_t nameSize = pp.namepin.leng;
    if (!TextRoom::CopyQuick(at, pp.device.string, deviceSize)) return nullptr;
    at += deviceSize;
    *at++ = '/';
    if (!TextRoom::CopyQuickShort(at, pp.namepin.string, nameSize)) return nullptr;
    at += nameSize;
    std::memcpy(at, " , ", 4);
    return at + 3;
  }
  // After a line's sixth pin, before the next: a line break with its line
  // feed left for later, and the room of a quick line after it.
  void Break(TextRoom& room) {
    if (put_ != kAll) return;  // stopped, or put again
    if (!run_.TakesBreak(room, 13 + kQuickLine)) {
      // The run ends here, before the room is made, without the " , " that
      // the line break begins with.
      room.Seek(room.Mark() - 3);
      if (!run_.SettleBefore(room, circ_, (lines_ + 1) * kPinsPerLine)) {
        put_ = kPutAgain;
        onLine_ = kStopped;
        return;
      }
      room.MakeRoom(13 + kQuickLine);
      run_.Rebase(room);
      room.Put(" , ");
    }
    run_.LeaveFeed(room.PutLineEndLater());
    room.Put("        ");
    ++lines_;
    onLine_ = kPinsPerLine - 1;
  }
  // At the pin that did not go: onLine_ pins could have come after it on its
  // line, or -1 at a line break.
  void Stop() {
    put_ = lines_ * kPinsPerLine + kPinsPerLine - 1 - onLine_;
    onLine_ = kStopped;
  }

  QuickRun& run_;
  const circuit& circ_;
  int onLine_ = kPinsPerLine;  // quick pins that may still come on the line
  int lines_ = 0;              // line breaks put
  int put_ = kAll;             // once stopped, the pins put
};

// The room of a quick net's name, " = " and its first line.
constexpr std::size_t kQuickHead = TextRoom::kQuickText + 4 + QuickLines::kQuickLine;

// The net's name and " = ", quickly, in a room of kQuickHead bytes; false,
// with nothing put, when the name is long.
bool PutQuickHead(TextRoom& room, const TString& name) {
  unsigned char* const at = room.Mark();
  const std::size_t size = name.leng;
  if (!TextRoom::CopyQuickLong(at, name.string, size)) return false;
  std::memcpy(at + size, " = ", 4);
  room.Seek(at + size + 3);
  return true;
}

// Inlined in both its callers: its room must stay in registers.
[[gnu::always_inline]] inline void PutNet(TextRoom& room, QuickRun& run, const circuit& circ) {
  if (!run.Takes(room, kQuickHead)) {
    run.Settle(room);
    room.MakeRoom(kQuickHead);
    run.Rebase(room);
  }
  if (!PutQuickHead(room, circ.name)) {
    run.Settle(room);
    room.Aside([&](TextBatch& batch) { AddSlowNet(batch, circ); });
    run.Rebase(room);
    return;
  }
  run.Join(circ);
  QuickLines lines(run, circ);
  circ.Items.ForEach([&](const void* item) { lines.Add(room, *static_cast<const pin*>(item)); });
  lines.End(room);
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
  RunPlaces places;
  QuickRun run(room, places);
  PutNet(room, run, circ);
  run.Settle(room);
}

void AddEntryForms(TextBatch& out, const AList& entries) {
  TextRoom room(out);
  entries.ForEach([&](const void* entry) { PutEntry(room, *static_cast<const CompName*>(entry)); });
}

void AddNetForms(TextBatch& out, const AList& nets) {
  TextRoom room(out);
  RunPlaces places;
  QuickRun run(room, places);
  nets.ForEach([&](const void* net) { PutNet(room, run, *static_cast<const circuit*>(net)); });
  run.Settle(room);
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
