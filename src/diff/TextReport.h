#pragma once

#include "diff/Differences.h"
#include "platform/TextOut.h"

namespace vardelk {

// The report for a person, in this order, each part left out when empty:
//
//   different: nets 3 in 1, 3 in 2, 1 match; parts 2 in 1, 2 in 2, 1 match
//   changed nets: 1
//     OUT -> N4
//       - U1/2
//       + U1/13
//   nets only in 1: 1
//     X: A/1 B/2
//   nets only in 2: 1
//     Y: C/1 D/2
//   renamed nets: 1
//     VCC -> P5V
//   parts only in 1: 1
//     R3: 10K
//   parts only in 2: 1
//     R4: 22K
//   parts with another value: 1
//     R1: 10K -> 22K
//
// The summary line begins with "same" or "different"; parts that were not
// compared are "parts 2 in 1, 0 in 2, not compared". A changed net shows its
// name in file 1, " -> " and its name in file 2 when they differ, then the
// pins only in file 1 ("-") and only in file 2 ("+"), each line left out when
// it has none; nets only in one file show all their pins. Pins come in pin
// order (by device, then namepin, as bytes). A list of pins holds at most
// kPinsPerLine pins a line, each further line indented by
// kContinuation blanks. An empty name is shown as "(no name)", an empty value
// as "(no value)". Texts are written as they are, bytes and all.
void WriteTextReport(TextOut& os, const Differences& d);

constexpr int kPinsPerLine = 8;
constexpr int kContinuation = 6;

}  // namespace vardelk
