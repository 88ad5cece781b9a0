#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "support/TextIn.h"

namespace vardelk {

// The tokens of an S-expression text, taken from a stream block by block, so
// that nothing but the block being read and the atom being taken is held:
// "(", ")", atoms and the end. Any number of the bytes 0x00 to 0x20 (blanks,
// tabs, line feeds, control characters) may stand between tokens; a token
// needs none around it but between two bare atoms. An atom is
// - bare: a run of bytes other than those, "(", ")" and '"', taken as it
//   stands (a backslash is an ordinary byte there);
// - quoted: the bytes from a '"' to the next '"' that no backslash escapes,
//   over any number of lines. Escapes: \" \\ \a \b \f \n \r \t \v stand for
//   their characters; \x with one or two hex digits and \ with one to three
//   octal digits for the byte of that value (modulo 256); a backslash before
//   a line feed joins the two lines (both are left out); any other backslash
//   is kept, with the byte after it, as written.
// Each atom is handed out with its letters a to z upper-cased, as every
// reader hands its text to the model.
class SexprScanner {
 public:
  enum Token : std::int8_t { kOpen, kClose, kAtom, kEnd, kBroken };

  explicit SexprScanner(TextIn& in);
  SexprScanner(const SexprScanner&) = delete;
  SexprScanner& operator=(const SexprScanner&) = delete;

  // The next token. kBroken: an atom that is never closed, or that grows
  // past a string's limit, as Fault() tells. After kEnd or kBroken every
  // call gives the same again.
  Token Next();
  // The text of the last kAtom, valid until the next call.
  const unsigned char* Atom() const { return atom_.get(); }
  std::uint16_t AtomLength() const { return length_; }
  // kKicadUnterminated or kKicadAtomTooLong after kBroken, else kNoFault.
  std::int16_t Fault() const { return fault_; }

 private:
  // The next byte of the stream at at_, reading a block when the one held
  // is used up; false at the end of the stream.
  bool Ahead() { return at_ < end_ || Fill(); }
  bool Fill();
  Token Broken(std::int16_t fault);
  Token BareAtom();
  Token QuotedAtom();
  // Takes the bytes from at_ on, up to the block's end or the first that
  // `stops` holds, into the atom; false when it would grow too long.
  bool TakeRun(const bool (&stops)[256]);
  // Puts one byte into the atom; false when it would grow too long.
  bool Put(unsigned char c);
  // The escape after a backslash; false with fault_ set when it breaks.
  bool TakeEscape();
  // The value of up to `most` more digits of base `base` after `value`.
  unsigned DigitsValue(unsigned value, unsigned base, int most);

  TextIn& in_;
  std::unique_ptr<unsigned char[]> block_;
  std::unique_ptr<unsigned char[]> atom_;
  const unsigned char* at_ = nullptr;
  const unsigned char* end_ = nullptr;
  std::uint16_t length_ = 0;
  std::int16_t fault_;
  bool ended_ = false;
};

}  // namespace vardelk
