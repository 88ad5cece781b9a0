#include "formats/Statement.h"

#include <cstring>

#include "formats/Blanks.h"
#include "support/Limits.h"
#include "support/LineScanner.h"

namespace vardelk {

// The buffers are not cleared: only the texts and their pads are written.
Statement::Statement(netlist& list)
    : list_(list),
      text_(new unsigned char[kMaxStringLength + kTextPad]),
      name_(new unsigned char[kMaxStringLength + kTextPad]),
      length_(list.onenet.leng),
      nameLength_(list.namenet.leng) {
  if (length_ > 0) std::memcpy(text_.get(), list.onenet.string, length_);
  if (nameLength_ > 0) std::memcpy(name_.get(), list.namenet.string, nameLength_);
  PadText();
  PadName();
}

bool Statement::TooLong() {
  list_.fault = kStatementTooLong;
  return false;
}

void Statement::Assign(const unsigned char* text, std::uint16_t count) {
  if (count > 0) std::memcpy(text_.get(), text, count);
  length_ = count;
  PadText();
}

void Statement::AssignName(const unsigned char* text, std::uint16_t count) {
  if (count > 0) std::memcpy(name_.get(), text, count);
  nameLength_ = count;
  PadName();
}

void Statement::AssignTypeName(const unsigned char* text, std::uint16_t count) {
  name_[0] = ' ';
  if (count > 0) std::memcpy(name_.get() + 1, text, count);
  name_[count + 1] = ' ';
  nameLength_ = static_cast<std::uint16_t>(count + 2);
  PadName();
}

void Statement::LeadingDotToBlank() {
  if (nameLength_ > 0 && name_[0] == '.') name_[0] = ' ';
}

void Statement::DropNameBlanks() { nameLength_ = RemoveBlanks(name_.get(), nameLength_); }

void Statement::AddNet() {
  AddNetOf(text_.get(), length_);
  length_ = 0;
}

void Statement::AddComp() {
  AddCompOf(text_.get(), length_);
  length_ = 0;
}

void Statement::AddNetOf(const unsigned char* piece, std::uint16_t count) {
  DropNameBlanks();
  list_.AddNetOf(name_.get(), nameLength_, piece, count);
}

void Statement::AddCompOf(const unsigned char* piece, std::uint16_t count) {
  DropNameBlanks();
  list_.AddCompOf(name_.get(), nameLength_, piece, count);
}

void Statement::HandOver() {
  list_.onenet.Assign(text_.get(), length_);
  list_.namenet.Assign(name_.get(), nameLength_);
}

}  // namespace vardelk
