#pragma once

#include "diff/Differences.h"
#include "platform/TextOut.h"

namespace vardelk {

// The report as one JSON object (doc/vardelk-diff.schema.json), its members
// in this order, one a line, and each element of a list on a line of its own:
//
//   {
//     "same": false,
//     "files": [
//       {"format": "ALT", "nets": 3, "parts": 2},
//       {"format": "ALT", "nets": 3, "parts": 2}
//     ],
//     "matching_nets": 1,
//     "parts_compared": true,
//     "matching_parts": 1,
//     "changed_nets": [
//       {"net_1": NET, "net_2": NET, "only_in_1": PINS, "only_in_2": PINS}
//     ],
//     "nets_only_in_1": [NET, ...],
//     "nets_only_in_2": [NET, ...],
//     "renamed_nets": [{"name_1": "VCC", "name_2": "P5V", "pins": PINS}, ...],
//     "parts_only_in_1": [{"ref": "R3", "value": "10K"}, ...],
//     "parts_only_in_2": [...],
//     "parts_with_another_value": [{"ref": "R1", "value_1": "10K", "value_2": "22K"}, ...]
//   }
//
// where a NET is {"name": "OUT", "pins": PINS}, and PINS a list of pins
// {"ref": "U1", "pin": "2"} in pin order (by ref, then pin, as bytes). "renamed_nets" is there only
// when renamed nets were looked for; "matching_parts" is null when the parts were not compared. An
// empty list is [] on its member's line. Texts are written by WriteJsonString.
void WriteJsonReport(TextOut& os, const Differences& d);

}  // namespace vardelk
