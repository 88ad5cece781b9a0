#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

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
struct NetlistItems {
  netlist& list;

  std::uint16_t Length() const { return list.onenet.leng; }
  bool Gather(const unsigned char* text, std::uint16_t count) { return list.Gather(text, count); }
  void Assign(const unsigned char* text, std::uint16_t count) { list.onenet.Assign(text, count); }
  void Clear() { list.onenet.ClrStr(); }
  void AddNet() { list.AddNet(); }
  void AddComp() { list.AddComp(); }
};

class ReaderItems {
 public:
  explicit ReaderItems(netlist& list)
      : list_(list),
        text_(new unsigned char[kMaxStringLength + 1 + kTailRoom]),
        length_(list.onenet.leng),
        allFound_(length_ == 0) {
    if (length_ > 0) std::memcpy(text_.get(), list.onenet.string, length_);
  }
  ReaderItems(const ReaderItems&) = delete;
  ReaderItems& operator=(const ReaderItems&) = delete;

  // The room past the gathered text where a line may be put to be gathered.
  static constexpr std::size_t kTailRoom = 256;

  std::uint16_t Length() const { return length_; }
  // The same rule as netlist::Gather: text and one space, or the fault. The
  // text may already stand at Tail().
  bool Gather(const unsigned char* text, std::uint16_t count) {
    if (!Fits(count)) return false;
    allFound_ = false;
    Append(text, count);
    return true;
  }
  // The same for a text that is one item with its PinSeparator at
  // `separator` (kNotFound for none): AddNet then takes the items as found.
  bool GatherItem(const unsigned char* text, std::uint16_t count, std::uint16_t separator) {
    if (!Fits(count)) return false;
    if (allFound_) found_.push_back(PinItem{length_, count, separator});
    Append(text, count);
    return true;
  }
  // Where the next text gathered goes: kTailRoom bytes are free there.
  unsigned char* Tail() { return text_.get() + length_; }
  void Assign(const unsigned char* text, std::uint16_t count) {
    if (count > 0) std::memcpy(text_.get(), text, count);
    length_ = count;
    found_.clear();
    allFound_ = count == 0;
  }
  void Clear() { Assign(nullptr, 0); }
  void AddNet() {
    if (allFound_) {
      list_.AddNetOfFound(text_.get(), found_.data(), found_.size());
    } else {
      list_.AddNetOf(text_.get(), length_);
    }
    Clear();
  }
  void AddComp() {
    list_.AddCompOf(text_.get(), length_);
    Clear();
  }
  // Leaves the gathered text in onenet, where the line handlers keep it.
  void HandOver() { list_.onenet.Assign(text_.get(), length_); }

 private:
  bool Fits(std::uint16_t count) {
    if (static_cast<unsigned>(length_) + count + 1 <= kMaxStringLength) return true;
    list_.fault = kStatementTooLong;
    return false;
  }

  void Append(const unsigned char* text, std::uint16_t count) {
    if (count > 0 && text != Tail()) std::memcpy(Tail(), text, count);
    text_[length_ + count] = ' ';
    length_ = static_cast<std::uint16_t>(length_ + count + 1);
  }

  netlist& list_;
  std::unique_ptr<unsigned char[]> text_;
  std::uint16_t length_;
  // The items of the gathered text as found while gathering, when allFound_.
  std::vector<PinItem> found_;
  bool allFound_;
};

}  // namespace vardelk
