#pragma once

#include <cstddef>
#include <string>

#include "formats/NetlistFormat.h"

namespace vardelk {

// The format an option value names, in any letter case: "alt", "wrl", "net"
// or "kicad"; false for any other text.
bool FormatNamed(const char* value, NetlistFormat* format);
// The format's name in messages and reports: ALT, WRL, NET, KiCad.
const char* FormatName(NetlistFormat format);
// The option values of the formats, for messages: "alt, wrl, net or kicad".
std::string FormatList();

// How much of the head of a file the choice by content looks at.
constexpr std::size_t kHeadBytes = 64 * 1024;

// The format of a file given without a format option, from its name and the
// first kHeadBytes characters of its text (carriage returns dropped, cut at
// a byte 0x1A, as the readers take it):
// 1. a name ending in ".alt" or ".wrl", in any letter case: ALT or WRL;
// 2. else a text whose first byte other than a blank, tab or line feed is
//    "(" followed, after such bytes, by the word "export": KiCad;
// 3. else a text with a line that is the word PARTS or NETS (the keyword
//    lines of ALT, blanks and letter case aside, a comment cut at "%")
//    before any line that is "(" or "[" alone (the block lines of NET): ALT;
// 4. else NET.
// A wire list (WRL) has no mark of its own, so only its name tells it.
NetlistFormat FormatOf(const std::string& path, const std::string& head);

// The first kHeadBytes characters of the file at `path` as the readers see
// them; empty when it cannot be read.
std::string HeadOf(const std::string& path);

}  // namespace vardelk
