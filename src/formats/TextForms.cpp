#include "formats/TextForms.h"

namespace vardelk {

namespace {

// The literal pieces of the forms.
constexpr char kNameEnd[] = " = ";       // after an entry's Comp and a net's name
constexpr char kPinSeparator[] = " , ";  // between the pins of a net
constexpr char kPinSlash[] = "/";        // between a pin's device and its name
constexpr char kIndent[] = "        ";   // after a line break in a net
constexpr int kPinsPerLine = 6;
// The most room that a net's pin takes besides its texts: a line end and the
// indent before it, "/", and " , " after it, put by PutThree.
constexpr std::size_t kPinRoom = TextRoom::kLongestLineEnd + (sizeof kIndent - 1) +
                                 (sizeof kPinSlash - 1) + TextRoom::kPutThreeRoom;
static_assert(TextRoom::kPutThreeRoom >= TextRoom::kStatementEndRoom,
              "a net's last \" , \" leaves room for the statement end");

// How the pieces of a form are put. Unchecked: after one room check for all
// of them, each text as it is, without a look at its bytes.
struct Unchecked {
  static void Text(TextRoom& room, TextSpan text) { room.PutClean(text); }
  static void ShortText(TextRoom& room, TextSpan text) { room.PutCleanShort(text); }
  template <std::size_t N>
  static void Literal(TextRoom& room, const char (&literal)[N]) {
    room.Put(literal);
  }
  static void Three(TextRoom& room, const char (&literal)[4]) { room.PutThree(literal); }
  static void LineBreak(TextRoom& room) {
    room.PutLineEnd();
    room.Put(kIndent);
  }
  static void StatementEnd(TextRoom& room) { room.PutStatementEnd(); }
};

// Checked: each piece with a room check of its own, each text up to its
// first zero byte and with its line feeds through the stream (TextRoom::Add).
struct Checked {
  static void Text(TextRoom& room, TextSpan text) { room.Add(text); }
  static void ShortText(TextRoom& room, TextSpan text) { room.Add(text); }
  template <std::size_t N>
  static void Literal(TextRoom& room, const char (&literal)[N]) {
    room.Add(literal);
  }
  static void Three(TextRoom& room, const char (&literal)[4]) {
    room.MakeRoom(TextRoom::kPutThreeRoom);
    room.PutThree(literal);
  }
  static void LineBreak(TextRoom& room) {
    room.AddLineEnd();
    room.Add(kIndent);
  }
  static void StatementEnd(TextRoom& room) {
    room.MakeRoom(TextRoom::kStatementEndRoom);
    room.PutStatementEnd();
  }
};

// The pieces of a form whose texts are clean, when the room does not hold
// them: in a room made for them, or checked when no room holds them. Out of
// line, so that nothing in the loops of the forms has to outlive a call.
template <typename Pieces, typename Record>
[[gnu::noinline]] void PutInNewRoom(TextBatch& batch, Pieces pieces, const Record& record) {
  TextRoom room(batch);
  if (room.Takes(Pieces::Room(record))) {
    pieces(room, Unchecked{}, record);
  } else {
    pieces(room, Checked{}, record);
  }
}

// Calls pieces(room, put, record), with put Unchecked when the texts are
// clean and a room holds the Pieces::Room(record) bytes that the pieces put
// at most, else Checked: both put the same bytes for clean texts.
template <TextBytes kBytes, typename Pieces, typename Record>
void PutPieces(TextRoom& room, Pieces pieces, const Record& record) {
  if constexpr (kBytes == TextBytes::kAny) {
    pieces(room, Checked{}, record);
  } else if (room.Fits(Pieces::Room(record))) {
    pieces(room, Unchecked{}, record);
  } else {
    room.Aside([&](TextBatch& batch) { PutInNewRoom(batch, pieces, record); });
  }
}

// A pin: device "/" namepin.
template <typename Put>
void PutPinTexts(TextRoom& room, Put put, TextSpan device, TextSpan name) {
  put.Text(room, device);
  put.Literal(room, kPinSlash);
  put.ShortText(room, name);
}

// The pieces of the forms, put by pieces(room, put, record) with put
// Unchecked or Checked. Each reads its texts before it puts a byte.

// Comp " = " Name ";" and the line end.
struct EntryPieces {
  static std::size_t Room(const CompName& cname) {
    return cname.Comp.leng + (sizeof kNameEnd - 1) + cname.Name.leng + TextRoom::kStatementEndRoom;
  }
  template <typename Put>
  void operator()(TextRoom& room, Put put, const CompName& cname) const {
    const TextSpan comp(cname.Comp);
    const TextSpan name(cname.Name);
    put.Text(room, comp);
    put.Three(room, kNameEnd);
    put.Text(room, name);
    put.StatementEnd(room);
  }
};

// A net's name and " = ".
struct NetHeadPieces {
  static std::size_t Room(const circuit& circ) { return circ.name.leng + TextRoom::kPutThreeRoom; }
  template <typename Put>
  void operator()(TextRoom& room, Put put, const circuit& circ) const {
    put.Text(room, TextSpan(circ.name));
    put.Three(room, kNameEnd);
  }
};

// A pin of a net and " , " after it, with a line end and the indent before it
// when it starts a line.
struct NetPinPieces {
  static std::size_t Room(const pin& pp) { return kPinRoom + pp.device.leng + pp.namepin.leng; }
  template <typename Put>
  void operator()(TextRoom& room, Put put, const pin& pp) const {
    const TextSpan device(pp.device);
    const TextSpan name(pp.namepin);
    if (startsLine) put.LineBreak(room);
    PutPinTexts(room, put, device, name);
    put.Three(room, kPinSeparator);
  }
  bool startsLine;
};

// The lines of a net's pins, after its name and " = ": each pin and " , "
// after it, with a line end and the indent before every pin after a sixth;
// the last pin's " , " replaced by ";" and the line end, or for a net without
// pins the line end after " = ".
class PinLines {
 public:
  // Whether the next pin starts a line of its own.
  bool StartsLine() {
    if (--left_ >= 0) return false;
    left_ = kPinsPerLine - 1;
    return true;
  }
  void End(TextRoom& room) const {
    if (left_ == kBeforeFirstPin) {
      room.AddLineEnd();
      return;
    }
    // Nothing came after the last " , ", whose store left room for this.
    room.TakeBack(sizeof kPinSeparator - 1);
    room.PutStatementEnd();
  }

 private:
  // left_ before the first pin, and never after it: a line's first pin
  // leaves fewer.
  static constexpr int kBeforeFirstPin = kPinsPerLine;
  int left_ = kBeforeFirstPin;  // the pins that may still go on the line
};

template <TextBytes kBytes>
void PutNet(TextRoom& room, const circuit& circ) {
  PutPieces<kBytes>(room, NetHeadPieces{}, circ);
  PinLines lines;
  circ.Items.ForEach([&](const void* item) {
    const pin& pp = *static_cast<const pin*>(item);
    PutPieces<kBytes>(room, NetPinPieces{lines.StartsLine()}, pp);
  });
  lines.End(room);
}

// Out of line, so that the loops keep their variables in registers.
template <TextBytes kBytes>
[[gnu::noinline]] void PutEntries(TextBatch& out, const AList& entries) {
  TextRoom room(out);
  entries.ForEach([&](const void* entry) {
    const CompName& cname = *static_cast<const CompName*>(entry);
    PutPieces<kBytes>(room, EntryPieces{}, cname);
  });
}

template <TextBytes kBytes>
[[gnu::noinline]] void PutNets(TextBatch& out, const AList& nets) {
  TextRoom room(out);
  nets.ForEach([&](const void* net) { PutNet<kBytes>(room, *static_cast<const circuit*>(net)); });
}

}  // namespace

void AddForm(TextBatch& out, const pin& pp) {
  TextRoom room(out);
  PutPinTexts(room, Checked{}, TextSpan(pp.device), TextSpan(pp.namepin));
}

void AddForm(TextBatch& out, const CompName& cname) {
  TextRoom room(out);
  EntryPieces{}(room, Checked{}, cname);
}

void AddForm(TextBatch& out, const circuit& circ) {
  TextRoom room(out);
  PutNet<TextBytes::kAny>(room, circ);
}

void AddEntryForms(TextBatch& out, const AList& entries, TextBytes bytes) {
  if (bytes == TextBytes::kClean) {
    PutEntries<TextBytes::kClean>(out, entries);
  } else {
    PutEntries<TextBytes::kAny>(out, entries);
  }
}

void AddNetForms(TextBatch& out, const AList& nets, TextBytes bytes) {
  if (bytes == TextBytes::kClean) {
    PutNets<TextBytes::kClean>(out, nets);
  } else {
    PutNets<TextBytes::kAny>(out, nets);
  }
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
