#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

#include "formats/LineSource.h"
#include "model/Netlist.h"
#include "support/Limits.h"

namespace vardelk {

// Where the line handlers gather the item text of the statement
// being read. NetlistItems is the netlist's own onenet, for a handler that
// is given one line; ReaderItems is a reader's buffer, which holds the
// longest statement from the start, so that gathering a line costs a copy and
// no new block: the reader hands its text to onenet when it is done, so the
// netlist is left as the line handlers leave it. A reader that finds the items
// of its lines as it reads them hands them over with the text.
//
// The name of the statement (namenet), given with AssignName (one without
// blanks), AssignNameAsRead or AssignTypeName, is held by a reader the same
// way: taken from namenet when it starts, handed back when the reading ends.
struct NetlistItems {
  netlist& list;

  std::uint16_t Length() const { return list.onenet.leng; }
  bool Gather(const unsigned char* text, std::uint16_t count) { return list.Gather(text, count); }
  void Assign(const unsigned char* text, std::uint16_t count) { list.onenet.Assign(text, count); }
  void Clear() { list.onenet.ClrStr(); }
  void AssignName(const unsigned char* text, std::uint16_t count) {
    list.namenet.Assign(text, count);
  }
  void AssignNameAsRead(const unsigned char* text, std::uint16_t count) {
    list.namenet.Assign(text, count);
  }
  // The name becomes the type text x[0, n) with a space on either side.
  void AssignTypeName(const unsigned char* x, std::uint16_t n) {
    TString& namenet = list.namenet;
    namenet.ClrStr();
    namenet.InsertBuff(0, static_cast<std::uint16_t>(n + 2));
    namenet[0] = ' ';
    std::memcpy(namenet.string + 1, x, n);
    namenet[static_cast<std::uint16_t>(n + 1)] = ' ';
  }
  void LeadingDotToBlank() {
    if (list.namenet[0] == '.') list.namenet[0] = ' ';
  }
  void AddNet() { list.AddNet(); }
  void AddComp() { list.AddComp(); }
  // A statement whose items are piece[0, count), with nothing gathered.
  void AddNetOf(const unsigned char* piece, std::uint16_t count) { list.AddNetOf(piece, count); }
  void AddCompOf(const unsigned char* piece, std::uint16_t count) { list.AddCompOf(piece, count); }
};

class ReaderItems {
 public:
  explicit ReaderItems(netlist& list)
      : list_(list),
        text_(new unsigned char[kMaxStringLength + 1 + kTailRoom]),
        name_(new unsigned char[kMaxStringLength]),
        length_(list.onenet.leng),
        nameLength_(list.namenet.leng),
        allFound_(length_ == 0) {
    if (length_ > 0) std::memcpy(text_.get(), list.onenet.string, length_);
    if (nameLength_ > 0) std::memcpy(name_.get(), list.namenet.string, nameLength_);
  }
  ReaderItems(const ReaderItems&) = delete;
  ReaderItems& operator=(const ReaderItems&) = delete;

  // The room past the gathered text where a line may be put to be gathered.
  static constexpr std::size_t kTailRoom = 256;
  // The longest text that GatherWords takes marked.
  static constexpr std::size_t kWideLine = LineMarks::kWideLine;

  std::uint16_t Length() const { return length_; }
  // The same rule as netlist::Gather: text and one space, or the fault. The
  // text may already stand at Tail().
  bool Gather(const unsigned char* text, std::uint16_t count) {
    if (!Fits(count)) return false;
    allFound_ = false;
    Append(text, count);
    return true;
  }
  // The same for a text that is one item (count at least 1) with its
  // PinSeparator at `separator` (kNotFound for none): AddNet then takes the
  // items as found.
  bool GatherItem(const unsigned char* text, std::uint16_t count, std::uint16_t separator) {
    if (!Fits(count)) return false;
    *foundEnd_++ = PinItem{length_, count, separator};
    Append(text, count);
    return true;
  }
  // Gather for the text x[0, n), which starts with a blank, with each of its
  // runs of blanks made one blank, as CollapseBlanks leaves it: each word
  // goes behind the text gathered so far as one item, found in the same pass,
  // so that AddNet takes it as found. The bytes x[0, readable) may be read,
  // and when readable is more than n, x[n] is no blank (a line's line feed,
  // or the "%" of its comment); when marks.wide, they are the marks of the
  // text. Gathers nothing and returns false when it cannot be sure that the
  // text fits, or when a word holds a comma or a semicolon, is 16 bytes or
  // more in a text not marked and does not end it, or is too close to
  // x + readable to be looked at sixteen bytes at once: the caller then
  // gathers the collapsed text.
  bool GatherWords(const unsigned char* x, std::uint16_t n, std::size_t readable,
                   const LineMarks& marks);
  // Where the next text gathered goes: kTailRoom bytes are free there.
  unsigned char* Tail() { return text_.get() + length_; }
  void Assign(const unsigned char* text, std::uint16_t count) {
    if (count > 0) std::memcpy(text_.get(), text, count);
    length_ = count;
    foundEnd_ = found_.get();
    allFound_ = count == 0;
  }
  void Clear() { Assign(nullptr, 0); }
  void AssignName(const unsigned char* text, std::uint16_t count) {
    if (count > 0) std::memcpy(name_.get(), text, count);
    nameLength_ = count;
    nameBlanks_ = false;
  }
  void AssignNameAsRead(const unsigned char* text, std::uint16_t count) {
    AssignName(text, count);
    nameBlanks_ = true;
  }
  // The type text x[0, n) with a space on either side (n + 2 at most
  // kMaxStringLength).
  void AssignTypeName(const unsigned char* x, std::uint16_t n) {
    name_[0] = ' ';
    std::memcpy(name_.get() + 1, x, n);
    name_[n + 1] = ' ';
    nameLength_ = static_cast<std::uint16_t>(n + 2);
    nameBlanks_ = true;
  }
  // The name's first character, when it is ".", becomes a blank.
  void LeadingDotToBlank() {
    if (nameLength_ > 0 && name_[0] == '.') {
      name_[0] = ' ';
      nameBlanks_ = true;
    }
  }
  void AddNet() {
    AddNetOfNameHeld(text_.get(), length_, allFound_);
    Clear();
  }
  void AddComp() {
    AddCompOf(text_.get(), length_);
    Clear();
  }
  void AddNetOf(const unsigned char* piece, std::uint16_t count) {
    AddNetOfNameHeld(piece, count, false);
  }
  void AddCompOf(const unsigned char* piece, std::uint16_t count) {
    DropNameBlanks();
    list_.AddCompOf(name_.get(), nameLength_, piece, count);
  }
  // Leaves the gathered text in onenet and the name held in namenet, where
  // the line handlers keep them.
  void HandOver() {
    list_.onenet.Assign(text_.get(), length_);
    list_.namenet.Assign(name_.get(), nameLength_);
  }

 private:
  bool Fits(std::uint16_t count) {
    if (static_cast<unsigned>(length_) + count + 1 <= kMaxStringLength) return true;
    list_.fault = kStatementTooLong;
    return false;
  }

  // A record takes the name without its blanks, as AddNet and AddComp take
  // namenet, which keeps it so.
  void DropNameBlanks() {
    if (nameBlanks_) nameLength_ = RemoveBlanks(name_.get(), nameLength_);
    nameBlanks_ = false;
  }
  // The net of the items items[0, count), or of those found when `found`,
  // named by the name held.
  [[gnu::noinline]] void AddNetOfNameHeld(const unsigned char* items, std::uint16_t count,
                                          bool found) {
    DropNameBlanks();
    if (found) {
      list_.AddNetOfFound(name_.get(), nameLength_, text_.get(), found_.get(),
                          static_cast<std::size_t>(foundEnd_ - found_.get()));
    } else {
      list_.AddNetOf(name_.get(), nameLength_, items, count);
    }
  }

  // GatherWords for a marked text without "/", comma or semicolon, whose
  // only runs of more than one blank lead it: the text is gathered whole,
  // its items found from its marks. Gathers nothing and returns false for
  // any other text.
  bool GatherMarked(const unsigned char* x, std::size_t n, std::size_t readable,
                    const LineMarks& marks);
  // GatherWords a word at a time.
  bool GatherWordByWord(const unsigned char* x, std::size_t n, std::size_t readable);

  // GatherWords is done: the gathered text ends at text_[at], where its
  // space goes, and the items found so far end at `found`.
  bool Gathered(std::size_t at, PinItem* found) {
    text_[at] = ' ';
    length_ = static_cast<std::uint16_t>(at + 1);
    foundEnd_ = found;
    return true;
  }

  void Append(const unsigned char* text, std::uint16_t count) {
    if (count > 0 && text != Tail()) std::memcpy(Tail(), text, count);
    text_[length_ + count] = ' ';
    length_ = static_cast<std::uint16_t>(length_ + count + 1);
  }

  netlist& list_;
  std::unique_ptr<unsigned char[]> text_;
  std::unique_ptr<unsigned char[]> name_;
  std::uint16_t length_;
  std::uint16_t nameLength_;
  bool nameBlanks_ = true;  // the name held may have blanks
  // The items gathered by GatherItem, which are all the items of the gathered
  // text when allFound_. Each item takes two characters of the text at least,
  // its space included, so the array holds as many as the text can.
  std::unique_ptr<PinItem[]> found_{new PinItem[kMaxStringLength / 2 + 1]};
  PinItem* foundEnd_ = found_.get();  // past the last item found
  bool allFound_;
};

}  // namespace vardelk
