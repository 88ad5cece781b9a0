/*
 * Holds a text of up to 65534 bytes with a 16-bit length, in one of three forms: empty, a block
 * from the heap, or a block carved from a Store. `string` and `stored` together tell the form, and
 * ClrStr and Resize rely on them to give a block back where it came from. Edits in place go
 * through InsertBuff or Delete to Resize, which keeps a zero byte after the text. Lengths count
 * zero bytes inside the text, while searches, comparisons and output stop at the first one. A
 * Store must outlive the strings whose text lies in it.
 */
#include "support/TString.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "platform/TextOut.h"
#include "support/Fatal.h"
#include "support/Store.h"
#include "support/TextIn.h"

namespace vardelk {

namespace {

// A length a string is about to get; ends the run when it is too long.
std::uint16_t CheckedLength(std::size_t length) {
  // Tested before the narrowing below, which would otherwise wrap: 65530 + 10 = 65540 would become
  // 4.
  if (length > kMaxStringLength) StringTooLong();
  return static_cast<std::uint16_t>(length);
}

const unsigned char* Bytes(const char* text) {
  return reinterpret_cast<const unsigned char*>(text);
}

std::int16_t Sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

// True when the count bytes at text touch the text or the terminating zero
// of s (for the empty form: its leng field).
bool Overlaps(const TString& s, const unsigned char* text, std::size_t count) {
  // std::less orders pointers into unrelated blocks too, where a plain < promises no result.
  const std::less<const unsigned char*> before;
  const unsigned char* first = s.string;
  const unsigned char* last = s.string + s.leng + 1;
  return before(text, last) && before(first, text + count);
}

// Puts the count bytes at text at index (clamped to the end) of s.
void InsertRange(TString& s, std::uint16_t index, const unsigned char* text, std::size_t count) {
  if (count == 0) return;
  // The sum is checked before the overlap test, so `count` is known to fit 16 bits when the copy
  // narrows it. The copy has a block of its own, so the call below recurses only once.
  CheckedLength(std::size_t{s.leng} + count);
  if (Overlaps(s, text, count)) {
    // The bytes would move or vanish while the block changes.
    const TString copy(text, static_cast<std::uint16_t>(count));
    InsertRange(s, index, copy.string, copy.leng);
    return;
  }
  index = std::min(index, s.leng);
  s.InsertBuff(index, static_cast<std::uint16_t>(count));
  std::memcpy(s.string + index, text, count);
}

unsigned char UpperAscii(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

unsigned char LowerAscii(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

}  // namespace

TString::TString() { NullStr(); }

TString::TString(const TString& string1) {
  NullStr();
  Assign(string1.string, string1.leng);
}

// Change swaps with the empty form, so the source is left empty and no memory is taken.
TString::TString(TString&& string1) noexcept {
  NullStr();
  Change(string1);
}

TString::TString(const char* schar) {
  NullStr();
  *this = schar;
}

TString::TString(unsigned char chr, std::uint16_t rep) {
  NullStr();
  if (rep == 0) return;
  Resize(rep);
  std::memset(string, chr, rep);
}

TString::TString(const unsigned char* text, std::uint16_t count) {
  NullStr();
  Assign(text, count);
}

TString::~TString() { ClrStr(); }

bool TString::IsEmptyForm() const {
  return string == reinterpret_cast<const unsigned char*>(&leng);
}

// The empty form needs no block: `string` points at the string's own `leng`, whose zero bytes
// serve as the closing zero. Such a pointer is only right for the object it lies in, so it must
// never be copied to another string. Any block held must be given up before this call, which just
// forgets it.
void TString::NullStr() {
  leng = 0;
  stored = false;
  string = reinterpret_cast<unsigned char*>(&leng);
}

void TString::ClrStr() {
  if (stored) {
    Store::Give(string, std::size_t{leng} + 1);
  } else if (!IsEmptyForm()) {
    std::free(string);
  }
  NullStr();
}

// Keeps the text up to the shorter of the two lengths; bytes gained are not set, and the caller
// must fill them. Size 0 gives the block up, so a length of zero goes with the empty form, on
// which Assign relies. Pointers into the old text may dangle afterwards.
unsigned char* TString::Resize(std::uint16_t rsize) {
  if (rsize == leng) return string;
  if (rsize == 0) {
    ClrStr();
    return string;
  }
  // The one 16-bit value this catches is 65535, which is also kNotFound.
  if (rsize > kMaxStringLength) StringTooLong();
  const std::size_t bytes = std::size_t{rsize} + 1;
  void* block = IsEmptyForm() || stored ? std::malloc(bytes) : std::realloc(string, bytes);
  if (block == nullptr) OutOfMemory();
  if (stored) {
    // The store's block cannot grow: the text moves to the heap.
    std::memcpy(block, string, std::min(leng, rsize));
    // `leng` must still be the old length here, since it gives the size of the block handed back.
    Store::Give(string, std::size_t{leng} + 1);
    stored = false;
  }
  string = static_cast<unsigned char*>(block);
  leng = rsize;
  string[leng] = 0;
  return string;
}

// Opens a gap whose bytes the caller fills. With "abcd", index 1 and count 2, the length becomes 6
// and "bcd" moves to index 3. The block has to grow first, as the moved tail ends beyond the old
// one.
void TString::InsertBuff(std::uint16_t index, std::uint16_t count) {
  if (count == 0) return;
  const std::uint16_t old = leng;
  if (index > old) index = old;
  Resize(CheckedLength(std::size_t{old} + count));
  if (old != 0 && index != old) {
    std::memmove(string + index + count, string + index, old - index);
  }
  string[leng] = 0;
}

TString& TString::operator=(const TString& string1) {
  if (this != &string1) Assign(string1.string, string1.leng);
  return *this;
}

TString& TString::operator=(TString&& string1) noexcept {
  if (this != &string1) {
    // Clearing first means the swap leaves the source empty rather than holding this string's old
    // text.
    ClrStr();
    Change(string1);
  }
  return *this;
}

TString& TString::operator=(const char* schar) {
  return Assign(Bytes(schar), CheckedLength(std::strlen(schar)));
}

TString& TString::operator=(unsigned char schar) {
  Resize(1);
  string[0] = schar;
  return *this;
}

// `text` may lie within this string: the new text is then built in a separate block and swapped
// in, and the old block goes with `copy`.
TString& TString::Assign(const unsigned char* text, std::uint16_t count) {
  if (count == 0) {
    ClrStr();
    return *this;
  }
  if (Overlaps(*this, text, count)) {
    TString copy(text, count);
    Change(copy);
    return *this;
  }
  if (leng == 0) {
    // The common case of a new string: one block, straight from the heap.
    void* block = std::malloc(std::size_t{count} + 1);
    if (block == nullptr) OutOfMemory();
    string = static_cast<unsigned char*>(block);
    std::memcpy(string, text, count);
    string[count] = 0;
    leng = count;
    return *this;
  }
  Resize(count);
  std::memcpy(string, text, count);
  return *this;
}

// Unlike Assign, this drops the old text before it copies, so `text` must lie outside it.
TString& TString::AssignIn(Store& store, const unsigned char* text, std::uint16_t count) {
  ClrStr();
  if (count > 0) std::memcpy(FillIn(store, count), text, count);
  return *this;
}

unsigned char* TString::FillIn(Store& store, std::uint16_t count) {
  if (count == 0) return nullptr;
  // The extra byte is for the closing zero; ClrStr and Resize give back the same leng + 1 bytes.
  HoldStored(store.TakeText(std::size_t{count} + 1), count);
  return string;
}

void TString::insert(unsigned char chr, std::uint16_t index) { insert(chr, index, 1); }

void TString::insert(unsigned char chr, std::uint16_t index, std::uint16_t count) {
  if (count == 0) return;
  // InsertBuff clamps only its own copy of the index, and the fill below needs the clamped one
  // too: index 9 in a text of 3 becomes 3.
  index = std::min(index, leng);
  InsertBuff(index, count);
  std::memset(string + index, chr, count);
}

void TString::insert(const char* chr, std::uint16_t index) {
  InsertRange(*this, index, Bytes(chr), std::strlen(chr));
}

void TString::insert(const TString& string1, std::uint16_t index) {
  InsertRange(*this, index, string1.string, string1.leng);
}

TString& TString::operator+=(const TString& string1) {
  InsertRange(*this, leng, string1.string, string1.leng);
  return *this;
}

TString& TString::operator+=(const char* string1) {
  InsertRange(*this, leng, Bytes(string1), std::strlen(string1));
  return *this;
}

TString& TString::operator+=(unsigned char chr) {
  insert(chr, leng, 1);
  return *this;
}

TString& TString::Append(const unsigned char* text, std::uint16_t count) {
  InsertRange(*this, leng, text, count);
  return *this;
}

// Takes what there is: index 3 and count 9 in a text of 5 give the last 2 characters, and an index
// at or past the end gives an empty string.
TString TString::Copy(std::uint16_t index, std::uint16_t count) const {
  if (index >= leng || count == 0) return TString();
  const std::uint16_t size = std::min<std::uint16_t>(count, leng - index);
  return TString(string + index, size);
}

void TString::Delete(std::uint16_t index, std::uint16_t count) {
  if (index >= leng || count == 0) return;
  const std::uint16_t size = std::min<std::uint16_t>(count, leng - index);
  if (size == leng) {
    ClrStr();
    return;
  }
  // The tail moves down while the length is still the old one. Resize then shortens the text,
  // which moves one held in a store to the heap.
  std::memmove(string + index, string + index + size, leng - index - size);
  Resize(leng - size);
}

// Looking for a zero byte finds the first one, at `leng` if the text holds none. No place found
// can equal kNotFound, as even the closing zero stands at 65534 at most.
std::uint16_t TString::Pos(unsigned char chr) const {
  const char* found = std::strchr(GetBuffer(), chr);
  return found == nullptr ? kNotFound : static_cast<std::uint16_t>(found - GetBuffer());
}

std::uint16_t TString::Pos(const char* chr) const {
  const char* found = std::strstr(GetBuffer(), chr);
  return found == nullptr ? kNotFound : static_cast<std::uint16_t>(found - GetBuffer());
}

std::uint16_t TString::Pos(const TString& string1) const { return Pos(string1.GetBuffer()); }

std::int16_t TString::operator==(const char* string1) const {
  return std::strcmp(GetBuffer(), string1) == 0 ? 1 : 0;
}

std::int16_t TString::operator==(const TString& string1) const {
  return *this == string1.GetBuffer();
}

// Gives an order, not just a truth value: -1, 0 or 1, so that nonzero still means different.
std::int16_t TString::operator!=(const TString& string1) const {
  return *this != string1.GetBuffer();
}

// strcmp orders the bytes as unsigned values, a prefix first.
std::int16_t TString::operator!=(const char* string1) const {
  return Sign(std::strcmp(GetBuffer(), string1));
}

std::int16_t TString::CompareNoCase(const char* string1) const {
  const unsigned char* left = string;
  const unsigned char* right = Bytes(string1);
  for (;; ++left, ++right) {
    const unsigned char a = UpperAscii(*left);
    const unsigned char b = UpperAscii(*right);
    // Tested before the end, so a shorter text ends here with its zero as the lower byte: "AB"
    // against "abc" gives -1.
    if (a != b) return a < b ? -1 : 1;
    if (a == 0) return 0;
  }
}

// The loops work on local copies of the pointer and the length: the text may
// alias leng as far as the compiler knows, which would keep it from
// vectorising them.
void UpperCase(unsigned char* text, std::uint16_t count) {
  for (std::uint16_t i = 0; i < count; ++i) text[i] = UpperAscii(text[i]);
}

void TString::MakeUpper() { UpperCase(string, leng); }

void TString::MakeLower() {
  unsigned char* const s = string;
  const std::uint16_t n = leng;
  for (std::uint16_t i = 0; i < n; ++i) s[i] = LowerAscii(s[i]);
}

// The new character comes first, the one it replaces second.
void TString::MakeUpChar(unsigned char chrnew, unsigned char chrold) {
  unsigned char* const s = string;
  const std::uint16_t n = leng;
  for (std::uint16_t i = 0; i < n; ++i) {
    if (s[i] == chrold) s[i] = chrnew;
  }
}

// The first occurrence is looked for in the zero-terminated text; from there
// on every character up to leng counts.
std::uint16_t TString::Remove(unsigned char chr) {
  const std::uint16_t first = Pos(chr);
  // The second test is for a `chr` of zero, where Pos may find the closing zero, which is not part
  // of the text.
  if (first == kNotFound || first >= leng) return 0;
  std::uint16_t write = first;
  // Packs the kept characters downwards in one pass. Removing '-' from "a-b-c" starts at 1, puts b
  // at 1 and c at 2, and leaves `write` at 3, so the last 2 are deleted.
  for (std::uint16_t read = first + 1; read < leng; ++read) {
    const unsigned char c = string[read];
    if (c != chr) string[write++] = c;
  }
  const std::uint16_t removed = leng - write;
  Delete(write, removed);
  return removed;
}

// Shortens each run of `chr` to one; runs of other characters stay. Each character is put at
// `write`, which stands still on a repeat so that the next one overwrites it: "a  b" with a space
// becomes "a b".
void TString::RemoveSeriesChar(unsigned char chr) {
  if (leng < 2) return;
  std::uint16_t write = 1;
  unsigned char last = string[0];
  for (std::uint16_t read = 1; read < leng; ++read) {
    const unsigned char c = string[read];
    string[write] = c;
    if (last != chr || c != chr) {
      ++write;
      last = c;
    }
  }
  Delete(write, leng - write);
}

void TString::MakeReverse() { std::reverse(string, string + leng); }

void TString::StringSet(std::uint16_t index, unsigned char chr, std::uint16_t count) {
  if (index >= leng) return;
  std::memset(string + index, chr, std::min<std::uint16_t>(count, leng - index));
}

// Swaps the two texts without copying them. A side that receives the empty form gets it from
// NullStr, because the other's pointer leads into the other object. `stored` travels with its
// block, so each is later given back the right way.
void TString::Change(TString& string1) {
  if (this == &string1) return;
  const bool mineEmpty = IsEmptyForm();
  const bool theirsEmpty = string1.IsEmptyForm();
  if (mineEmpty && theirsEmpty) return;
  unsigned char* block = string;
  const std::uint16_t size = leng;
  const bool inStore = stored;
  if (theirsEmpty) {
    NullStr();
  } else {
    string = string1.string;
    leng = string1.leng;
    stored = string1.stored;
  }
  if (mineEmpty) {
    string1.NullStr();
  } else {
    string1.string = block;
    string1.leng = size;
    string1.stored = inStore;
  }
}

TString operator+(const TString& string1, unsigned char chr) {
  TString result(string1);
  result += chr;
  return result;
}

TString operator+(const TString& string1, const char* schar) {
  TString result(string1);
  result += schar;
  return result;
}

TString operator+(unsigned char chr, const TString& string1) {
  TString result(chr, 1);
  result += string1;
  return result;
}

TextOut& operator<<(TextOut& os, const TString& string1) {
  os.Write(string1.string, std::strlen(string1.GetBuffer()));
  return os;
}

// The chunks are gathered in place and the string is assigned once; the
// result is that of assigning the first chunk's text and appending the rest.
TextIn& operator>>(TextIn& is, TString& string1) {
  constexpr std::uint16_t kChunk = 256;
  // A chunk starts at 65534 at most, so its 256 bytes always fit.
  unsigned char line[kMaxStringLength + kChunk];
  std::size_t length = 0;
  for (bool first = true;; first = false) {
    unsigned char* chunk = line + length;
    const std::uint16_t taken = istream_get(is, chunk, kChunk, '\n');
    // Nothing taken at all is the end of the input. An empty line takes its line feed, counts 1
    // and gives an empty string without failing.
    if (first && taken == 0) {
      string1.ClrStr();
      is.SetFail();
      return is;
    }
    // A zero byte ends the text of its chunk.
    const void* zero = std::memchr(chunk, 0, taken);
    const std::size_t grown =
        zero == nullptr ? taken
                        : static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - chunk);
    length += grown;
    if (length > kMaxStringLength) {
      string1.ClrStr();
      is.SetOverlong();
      return is;
    }
    // Only a chunk of 255 text characters lets the line go on. A line of exactly 255 needs a
    // second chunk, which takes just the line feed and adds nothing.
    if (grown != kChunk - 1) break;
  }
  string1.Assign(line, static_cast<std::uint16_t>(length));
  return is;
}

// Reads at most count - 1 characters and ends them with a zero, which replaces the line end if one
// was met. The result counts that line end: "ab" and its line feed give 3, with "ab" in `buff`.
// With a count of 0, `buff` is left untouched.
std::uint16_t istream_get(TextIn& is, unsigned char* buff, std::uint16_t count,
                          unsigned char lineEnd) {
  if (count == 0) return 0;
  bool stopped = false;
  const std::size_t taken = is.ReadUntil(buff, count - 1u, lineEnd, &stopped);
  buff[stopped ? taken - 1 : taken] = 0;
  return static_cast<std::uint16_t>(taken);
}

}  // namespace vardelk
