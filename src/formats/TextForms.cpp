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

// The lines of a net's pins, put quickly while the texts are short and the
// room holds a whole line of them: unchecked, with their line feeds left for
// later, until the first pin that does not go quickly, at which the net
// stops. The bytes are then checked at once (Settle).
class QuickLines {
 public:
  // The most that a quick pin may put: the four bytes of " , " with its
  // zero, two quick texts with their zero bytes, and "/".
  static constexpr std::size_t kQuickPin = 4 + 2 * (TextRoom::kQuickText + 1) + 1;
  // The room that a quick line keeps: its pins, and then a line break or
  // ";" and the line end.
  static constexpr std::size_t kQuickLine = kPinsPerLine * kQuickPin + 13;

  // From the net's first byte, at `from`, with the room of a quick line.
  explicit QuickLines(unsigned char* from) : checked_(from) {}

  [[gnu::always_inline]] void Add(TextRoom& room, const pin& pp) {
    if (--onLine_ < 0) {
      Break(room);
      if (onLine_ < 0) return;
    }
    unsigned char* const end = PutQuickPin(room.Mark(), pp, comma_);
    if (end != nullptr) {
      room.Seek(end);
      comma_ = 3;
      return;
    }
    Stop();
  }
  // Checks what was put and puts its line feeds; false when some text needs
  // care: the net is then to be put again.
  bool Settle(const TextRoom& room) {
    if (put_ == kFailed || !TextRoom::AllCommon(checked_, room.Mark())) return false;
    PutLineFeeds(checked_, feeds_);
    return true;
  }
  // When the check fails, the bytes from Checked() on are to be put again,
  // from the pin Settled() on, after " , " unless it is the first.
  unsigned char* Checked() const { return checked_; }
  int Settled() const { return settled_; }
  // Whether the net stopped: the pins from Put() on are still to be put,
  // after Comma() bytes of " , ".
  bool Stopped() const { return put_ >= 0; }
  int Put() const { return put_; }
  std::size_t Comma() const { return comma_; }
  // After the last pin of a net that did not stop: the room holds them.
  void End(TextRoom& room) {
    if (comma_ > 0) {
      room.PutStatementEnd();
    } else {
      room.PutLineEnd();
    }
  }

 private:
  static constexpr int kFeedBits = 16;  // a buffer's offsets
  static constexpr int kLaterFeeds = 64 / kFeedBits;
  static_assert(kTextOutRoomSize <= std::size_t{1} << kFeedBits, "a feed's place fits");
  // onLine_ once stopped: below 0 for every pin that may come.
  static constexpr int kStopped = -(1 << 30);
  // put_ when a check before the end failed.
  static constexpr int kFailed = -2;

  static void PutLineFeeds(unsigned char* from, std::uint64_t feeds) {
    for (; feeds != 0; feeds >>= kFeedBits) {
      TextRoom::PutLineFeed(from + (feeds & ((1u << kFeedBits) - 1)));
    }
  }
  // The same as Settle for a net with more lines to come, out of the loop.
  [[gnu::noinline]] static bool SettleSome(unsigned char* from, const unsigned char* to,
                                           std::uint64_t feeds) {
    if (!TextRoom::AllCommon(from, to)) return false;
    PutLineFeeds(from, feeds);
    return true;
  }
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
  // After a line's sixth pin, before the next: a line break with its line
  // feed left for later, and the room of a quick line after it.
  void Break(TextRoom& room) {
    if (put_ != -1) return;  // stopped, or failed
    if ((feeds_ >> kFeedBits * (kLaterFeeds - 1)) != 0 || !room.Fits(13 + kQuickLine)) {
      // What was put is checked before more line feeds are left for later,
      // or before it leaves the room to make room.
      if (!SettleSome(checked_, room.Mark(), feeds_)) {
        put_ = kFailed;
        onLine_ = kStopped;
        return;
      }
      feeds_ = 0;
      settled_ = (lines_ + 1) * kPinsPerLine;
      room.MakeRoom(13 + kQuickLine);
      checked_ = room.Mark();
    }
    room.Put(" , ");
    const auto feed = static_cast<std::uint64_t>(room.PutLineEndLater() - checked_);
    feeds_ = feeds_ << kFeedBits | feed;
    room.Put("        ");
    ++lines_;
    onLine_ = kPinsPerLine - 1;
    comma_ = 0;
  }
  // At the pin that did not go: onLine_ pins could have come after it on its
  // line, or -1 at a line break.
  void Stop() {
    put_ = lines_ * kPinsPerLine + kPinsPerLine - 1 - onLine_;
    onLine_ = kStopped;
  }

  unsigned char* checked_;     // the first byte not yet checked
  int onLine_ = kPinsPerLine;  // quick pins that may still come on the line
  std::size_t comma_ = 0;
  int lines_ = 0;    // line breaks put
  int put_ = -1;     // once stopped, the pins put; or kFailed
  int settled_ = 0;  // the pins before checked_
  // The places of the line feeds left for later, after checked_ (never at
  // it), kFeedBits each, the latest lowest; 0 ends them.
  std::uint64_t feeds_ = 0;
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
[[gnu::always_inline]] inline void PutNet(TextRoom& room, const circuit& circ) {
  room.MakeRoom(kQuickHead);
  unsigned char* const start = room.Mark();
  if (PutQuickHead(room, circ.name)) {
    QuickLines lines(start);
    circ.Items.ForEach([&](const void* item) { lines.Add(room, *static_cast<const pin*>(item)); });
    if (lines.Settle(room)) {
      if (!lines.Stopped()) {
        lines.End(room);
        return;
      }
      room.Aside([&](TextBatch& batch) { AddSlowPins(batch, circ, lines.Put(), lines.Comma()); });
      return;
    }
    // Part of a long net may have left the room already, checked.
    room.Seek(lines.Checked());
    const int from = lines.Settled();
    if (from > 0) {
      room.Aside([&](TextBatch& batch) { AddSlowPins(batch, circ, from, 3); });
      return;
    }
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
