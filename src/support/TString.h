#pragma once

#include <cstdint>

#include "support/Limits.h"

namespace vardelk {

class Store;
class TextIn;
class TextOut;

// The system's dynamic text string: 8-bit characters, a 16-bit length, always
// zero-terminated. An empty string owns no heap block: `string` then points at
// the string's own `leng`, whose value 0 is the terminating zero. A non-empty
// string owns a block of exactly leng + 1 bytes: from the C heap, or, for the
// texts of a netlist's records, from the netlist's store (`stored`), where
// releasing it costs nothing. A stored text that changes its length moves to
// the heap. Copies are deep and come from the heap. Positions are zero-based;
// searches return kNotFound (65535).
//
// Growing past kMaxStringLength characters, or a heap that gives no block,
// ends the run (see Fatal.h): the readers check their limits before they get
// there, so this never silently truncates or empties a string.
class TString {
 public:
  unsigned char* string;
  std::uint16_t leng;
  bool stored;  // the block is carved from a Store, not taken from the heap

  TString();
  TString(const TString& string1);
  TString(TString&& string1) noexcept;
  TString(const char* schar);
  TString(unsigned char chr, std::uint16_t rep);
  // The count bytes at text, zero bytes included.
  TString(const unsigned char* text, std::uint16_t count);
  ~TString();

  std::uint16_t Length() const { return leng; }
  const char* GetBuffer() const { return reinterpret_cast<const char*>(string); }
  // No bound check: the caller keeps count below leng.
  unsigned char& operator[](std::uint16_t count) { return string[count]; }
  unsigned char operator[](std::uint16_t count) const { return string[count]; }

  // Internal operations of the members.
  void NullStr();
  void ClrStr();
  unsigned char* Resize(std::uint16_t rsize);
  void InsertBuff(std::uint16_t index, std::uint16_t count);

  TString& operator=(const TString& string1);
  TString& operator=(TString&& string1) noexcept;
  TString& operator=(const char* schar);
  TString& operator=(unsigned char schar);
  // Replaces the contents by the count bytes at text.
  TString& Assign(const unsigned char* text, std::uint16_t count);
  // The same, with a block carved from `store`, which must outlive the string.
  TString& AssignIn(Store& store, const unsigned char* text, std::uint16_t count);
  // For a string that owns no block yet: count characters, carved from
  // `store` and zero-terminated, for the caller to fill in; null for 0.
  unsigned char* FillIn(Store& store, std::uint16_t count);
  // For a string that owns no block yet: the block of count + 1 bytes at
  // `block`, carved from a store, whose first count bytes are the text;
  // writes its zero byte.
  void HoldStored(unsigned char* block, std::uint16_t count) {
    block[count] = 0;
    HoldStoredText(block, count);
  }
  // The same for a block whose zero byte is written already.
  void HoldStoredText(unsigned char* block, std::uint16_t count) {
    string = block;
    leng = count;
    stored = true;
  }

  void insert(unsigned char chr, std::uint16_t index);
  void insert(unsigned char chr, std::uint16_t index, std::uint16_t count);
  void insert(const char* chr, std::uint16_t index);
  void insert(const TString& string1, std::uint16_t index);
  TString& operator+=(const TString& string1);
  TString& operator+=(const char* string1);
  TString& operator+=(unsigned char chr);
  // Appends the count bytes at text (zero bytes included).
  TString& Append(const unsigned char* text, std::uint16_t count);

  TString Copy(std::uint16_t index, std::uint16_t count) const;
  void Delete(std::uint16_t index, std::uint16_t count);

  std::uint16_t Pos(unsigned char chr) const;
  std::uint16_t Pos(const char* chr) const;
  std::uint16_t Pos(const TString& string1) const;

  // 1 when equal, 0 when not (zero-terminated texts).
  std::int16_t operator==(const char* string1) const;
  std::int16_t operator==(const TString& string1) const;
  // 0 when equal, else -1 or +1 as an unsigned byte order; a prefix sorts first.
  std::int16_t operator!=(const TString& string1) const;
  std::int16_t operator!=(const char* string1) const;
  // 0 when equal ignoring the case of a to z, else the sign of the order.
  std::int16_t CompareNoCase(const char* string1) const;

  void MakeUpper();
  void MakeLower();
  void MakeUpChar(unsigned char chrnew, unsigned char chrold);
  std::uint16_t Remove(unsigned char chr);
  void RemoveSeriesChar(unsigned char chr);
  void MakeReverse();
  void StringSet(std::uint16_t index, unsigned char chr, std::uint16_t count);
  void Change(TString& string1);

 private:
  bool IsEmptyForm() const;
};

// Turns the letters a to z of text[0, count) into upper case (MakeUpper).
void UpperCase(unsigned char* text, std::uint16_t count);

TString operator+(const TString& string1, unsigned char chr);
TString operator+(const TString& string1, const char* schar);
TString operator+(unsigned char chr, const TString& string1);

// Writes the zero-terminated text of string1.
TextOut& operator<<(TextOut& os, const TString& string1);

// Reads one line without its line feed into string1, in chunks of at most 255
// characters (a zero byte ends the text of its chunk). A stream delivers exactly
// its lines: after the last line feed, or at the end of an empty stream, no
// further line is read and the stream's fail state is set. A line longer than
// kMaxStringLength characters is not delivered: the stream is marked overlong
// and failed.
TextIn& operator>>(TextIn& is, TString& string1);

// Reads one chunk of a line into buff, at most count - 1 bytes up to a line end
// (consumed, replaced by a zero byte); always zero-terminates when count > 0.
// Returns the number of bytes taken from the stream, the line end included.
std::uint16_t istream_get(TextIn& is, unsigned char* buff, std::uint16_t count,
                          unsigned char lineEnd);

}  // namespace vardelk
