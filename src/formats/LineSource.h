#pragma once

#include <cstdint>

#include "model/Netlist.h"
#include "platform/ReplaceFile.h"
#include "platform/TextIn.h"
#include "support/LineScanner.h"
#include "support/TString.h"

namespace vardelk {

// Takes the next line of the scanner, its comment cut and its letters
// upper-cased in place: *length is cut at the comment. False at the end of
// the input, when the host failed to read, when a line was too long, and once
// `list` has met a limit (list.fault).
bool NextLine(LineScanner& lines, netlist& list, unsigned char** line, std::uint16_t* length);
// The same with every space then left out (see RemoveBlanks).
bool NextLineWithoutBlanks(LineScanner& lines, netlist& list, unsigned char** line,
                           std::uint16_t* length);

// Leaves every space out of line[0, length), in place; returns the length left.
std::uint16_t RemoveBlanks(unsigned char* line, std::uint16_t length);
// Turns every run of spaces in line[0, length) into one space, in place;
// returns the length left.
std::uint16_t CollapseBlanks(unsigned char* line, std::uint16_t length);

// Opens the file `filename` for reading and returns read(in) on it, or
// kCannotOpen when it cannot be opened.
template <typename Read>
std::int16_t ReadFile(const TString& filename, Read read) {
  TextIn in;
  if (!in.Open(filename.GetBuffer())) return kCannotOpen;
  return read(in);
}

// Opens the file `filename` for replacing, lets write(os) write its text and
// puts it in place: kFileOk, kCannotOpen when it cannot be opened, or
// kWriteFailed.
template <typename Write>
std::int16_t WriteFile(const TString& filename, Write write) {
  ReplaceFile file;
  if (!file.Open(filename.GetBuffer())) return kCannotOpen;
  write(file.Out());
  return file.Commit() ? kFileOk : kWriteFailed;
}

// What a reader returns after its loop: 0 when the whole file was read, else
// kReadFailed with list.fault telling why.
std::int16_t ReadResult(const TextIn& in, netlist& list);

// True when `line` with its spaces left out is exactly `keyword`.
bool IsKeywordLine(const TString& line, const char* keyword);
bool IsKeywordLine(const unsigned char* line, std::uint16_t length, const char* keyword);

}  // namespace vardelk
