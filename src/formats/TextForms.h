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
// pin, and a line feed.
TextOut& operator<<(TextOut& os, const circuit& circ);

// The same forms, added to a batch (the writers put a whole file through one).
void AddForm(TextBatch& out, const pin& pp);
void AddForm(TextBatch& out, const CompName& cname);
void AddForm(TextBatch& out, const circuit& circ);
// The forms of a list of entries (CompName*) or of nets (circuit*), in order.
void AddEntryForms(TextBatch& out, const AList& entries);
void AddNetForms(TextBatch& out, const AList& nets);

}  // namespace vardelk
