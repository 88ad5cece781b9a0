#pragma once

#include "formats/TextBatch.h"
#include "model/Circuit.h"
#include "model/CompName.h"
#include "model/Pin.h"
#include "platform/TextOut.h"

namespace vardelk {

// The ALT text forms, used by the ALT writer and by the console report.
// A pin: device "/" namepin.
TextOut& operator<<(TextOut& os, const pin& pp);
// An entry: Comp " = " Name ";" and a line feed.
TextOut& operator<<(TextOut& os, const CompName& cname);
// A net: its name, " = ", the pins separated by " , " with a line break and
// eight spaces after every sixth pin that is not the last, ";" after the last
// pin, and a line feed; a net without pins has its name, " = " and the line
// feed.
TextOut& operator<<(TextOut& os, const circuit& circ);

// What a writer knows of the texts that it puts.
enum class TextBytes {
  // Any bytes: a text is written up to its first zero byte, and each line
  // feed in it as the stream's line end.
  kAny,
  // No zero byte and no line feed, as in the texts that a reader made from a
  // file's lines: a text is written as it is, without a look at its bytes.
  kClean,
};

// The same forms, added to a batch (the writers put a whole file through one).
void AddForm(TextBatch& out, const pin& pp);
void AddForm(TextBatch& out, const CompName& cname);
void AddForm(TextBatch& out, const circuit& circ);
// The forms of a list of entries (CompName*) or of nets (circuit*), in order,
// whose texts hold `bytes`.
void AddEntryForms(TextBatch& out, const AList& entries, TextBytes bytes);
void AddNetForms(TextBatch& out, const AList& nets, TextBytes bytes);

}  // namespace vardelk
