#pragma once

#include <cstddef>

#include "platform/TextOut.h"
#include "support/TString.h"

namespace vardelk {

// Writes a text as a JSON string, in quotes. Netlist texts are bytes of no
// known encoding, so every byte is kept as one character: a quote and a
// backslash are escaped as \" and \\, and every byte below 0x20, 0x7F and
// every byte from 0x80 as \u00XX (lower-case hex). The output is printable
// ASCII, so valid UTF-8 whatever the bytes; a reader gets the bytes back by
// taking each character's code as a byte (in Python s.encode("latin-1")).
void WriteJsonString(TextOut& os, const unsigned char* text, std::size_t length);
// The same for a TString, up to its first zero byte, as the comparison takes
// texts.
void WriteJsonString(TextOut& os, const TString& text);

}  // namespace vardelk
