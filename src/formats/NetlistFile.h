#pragma once

#include <cstdint>

#include "model/Netlist.h"
#include "platform/ReplaceFile.h"
#include "support/TString.h"
#include "support/TextIn.h"

namespace vardelk {

// How the readers and writers open their files and tell how it went.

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

// What a reader returns after its loop: kFileOk when the whole stream was
// read, else kReadFailed with list.fault telling why. What the store holds
// beyond the records goes back.
std::int16_t ReadResult(const TextIn& in, netlist& list);

}  // namespace vardelk
