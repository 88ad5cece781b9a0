#include "e2e/DiffCases.h"

#include <cstdlib>

namespace vardelk::e2e {

namespace {

const std::string kBoard =
    "PARTS\n10K = R1, R2;\nNETS\n"
    "GND = U1/7, R1/2;\n"
    "VCC = U1/14, R2/1, U2/8;\n";
// The same nets and parts in another order, the nets under other names.
const std::string kBoardShuffled =
    "PARTS\n10K = R2, R1;\nNETS\n"
    "P5V = U2/8, U1/14, R2/1;\n"
    "ZERO = R1/2, U1/7;\n";
// The same nets, R2 with another value.
const std::string kBoardOtherValue =
    "PARTS\n10K = R1;\n22K = R2;\nNETS\n"
    "GND = U1/7, R1/2;\n"
    "VCC = U1/14, R2/1, U2/8;\n";
const std::string kBoardWrl = "GND U1-7 R1-2\nVCC U1-14 R2-1 U2-8\n";
// The same as a KiCad export, with the lists that are skipped.
const std::string kBoardKicad =
    "(export (version \"E\")\n"
    "  (design (source \"board.kicad_sch\") (tool \"Eeschema 7.0\"))\n"
    "  (components (comp (ref \"R1\") (value \"10k\")) (comp (ref \"R2\") (value \"10k\")))\n"
    "  (libparts (libpart (lib \"Device\") (part \"R\")))\n"
    "  (nets\n"
    "    (net (code \"1\") (name \"GND\") (node (ref \"U1\") (pin \"7\") (pinfunction \"GND\"))\n"
    "      (node (ref \"R1\") (pin \"2\")))\n"
    "    (net (code \"2\") (name \"VCC\") (node (ref \"U1\") (pin \"14\"))\n"
    "      (node (ref \"R2\") (pin \"1\")) (node (ref \"U2\") (pin \"8\")))))\n";
const char* const kSameBoard =
    "same: nets 2 in 1, 2 in 2, 2 match; parts 2 in 1, 2 in 2, 2 match\n";

// Two files with a difference of every kind: N1 and N2 swap a pin each, SOLO
// and EXTRA have no counterpart, VCC is renamed; R1 is listed twice in file 1,
// R2 has another value, R4 is new.
const std::string kEveryKind1 =
    "PARTS\n10K = R1, R2, R1;\n22K = R3;\nNETS\n"
    "N1 = A/1, B/1, C/1;\nN2 = D/1, E/1;\nSOLO = X/1, Y/1;\nVCC = V/1, W/1;\n";
const std::string kEveryKind2 =
    "PARTS\n10K = R1;\n47K = R2;\n22K = R3, R4;\nNETS\n"
    "M1 = A/1, B/1, E/1;\nM2 = D/1, C/1;\nP5V = W/1, V/1;\nEXTRA = Z/2, Z/1;\n";

// A name with a quote, a backslash, a tab, 0x7F, 0x01 and 0xC9, and a pin with
// 0xE9.
const std::string kOddBytes1 = "NETS\nA\"\\\t\x7f\x01\xc9 = P/\xe9, Q/1;\n";
const std::string kOddBytes2 = "NETS\nB = P/\xe9, R/1;\n";

std::string Version() { return std::string("vardelk-diff ") + VARDELK_VERSION + "\n"; }

DiffTable CommandLine() {
  const std::map<std::string, std::string> ab = {{"a.alt", kBoard}, {"b.alt", kBoardShuffled}};
  return {"command line",
          {
              {"no arguments", {}, {}, "", DiffUsageError("two files needed, 0 given"), 2},
              {"one file", ab, {"a.alt"}, "", DiffUsageError("two files needed, 1 given"), 2},
              {"three files",
               ab,
               {"a.alt", "b.alt", "a.alt"},
               "",
               DiffUsageError("two files needed, 3 given"),
               2},
              {"an unknown option",
               ab,
               {"a.alt", "--foo", "b.alt"},
               "",
               DiffUsageError("unknown option --foo"),
               2},
              {"a short option",
               ab,
               {"-q", "a.alt", "b.alt"},
               "",
               DiffUsageError("unknown option -q"),
               2},
              {"--format-1 as the last argument",
               ab,
               {"a.alt", "b.alt", "--format-1"},
               "",
               DiffUsageError("option --format-1 needs a format: alt, wrl, net or kicad"),
               2},
              {"--format-2= with nothing after it",
               ab,
               {"--format-2=", "a.alt", "b.alt"},
               "",
               DiffUsageError("option --format-2 needs a format: alt, wrl, net or kicad"),
               2},
              {"an unknown format",
               ab,
               {"--format-1", "xml", "a.alt", "b.alt"},
               "",
               DiffUsageError("unknown format xml for --format-1: alt, wrl, net or kicad"),
               2},
              {"a switch with a value",
               ab,
               {"--json=yes", "a.alt", "b.alt"},
               "",
               DiffUsageError("option --json takes no value"),
               2},
              {"an unknown option before --help",
               ab,
               {"--foo", "--help"},
               "",
               DiffUsageError("unknown option --foo"),
               2},
              {"--version, and what follows it is not looked at",
               {},
               {"--version", "--foo"},
               Version(),
               "",
               0},
              {"options between and after the files: --no-parts and --quiet apply",
               {{"a.alt", kBoard}, {"b.alt", kBoardOtherValue}},
               {"a.alt", "--no-parts", "b.alt", "--quiet"},
               "",
               "",
               0},
              {"-- ends the options: a file named --json",
               {{"a.alt", kBoard}, {"--json", kBoardShuffled}},
               {"a.alt", "--", "--json"},
               kSameBoard,
               "",
               0},
              {"a lone - is a file name",
               {{"a.alt", kBoard}, {"-", kBoardShuffled}},
               {"a.alt", "-"},
               kSameBoard,
               "",
               0},
          }};
}

DiffTable Reading() {
  return {"reading",
          {
              {"file 1 missing",
               {{"b.alt", kBoard}},
               {"missing.alt", "b.alt"},
               "",
               " error read file {DIR}missing.alt\n",
               2},
              {"file 2 missing",
               {{"a.alt", kBoard}},
               {"a.alt", "missing.alt"},
               "",
               " error read file {DIR}missing.alt\n",
               2},
              {"an ALT file of parts and no nets",
               {{"a.alt", kBoard}, {"b.alt", "PARTS\n10K = R1, R2;\n"}},
               {"a.alt", "b.alt"},
               "",
               " {DIR}b.alt: no nets found (not a netlist of format ALT?)\n",
               2},
              {"an empty file 1: file 2 is not read",
               {{"a.net", ""}},
               {"a.net", "missing.alt"},
               "",
               " {DIR}a.net: no nets found (not a netlist of format NET?)\n",
               2},
              {"a gEDA netlist named .net",
               {{"a.alt", kBoard}, {"board-geda.net", ExampleFile("board-geda.net")}},
               {"a.alt", "board-geda.net"},
               "",
               " {DIR}board-geda.net: no nets found (not a netlist of format NET?)\n",
               2},
              {"a line past the string limit",
               {{"a.alt", "NETS\n" + std::string(70000, 'X') + "\n"}, {"b.alt", kBoard}},
               {"a.alt", "b.alt"},
               "",
               " error read file {DIR}a.alt\n line longer than 65534 characters\n",
               2},
              {"a KiCad export that is not one list: the reader's reason",
               {{"a.alt", kBoard}, {"k.net", "(export (nets (net (name \"X\")"}},
               {"a.alt", "k.net"},
               "",
               " error read file {DIR}k.net\n unbalanced parentheses in KiCad netlist\n",
               2},
          }};
}

DiffTable Formats() {
  const char* const sameNets = "same: nets 2 in 1, 2 in 2, 2 match; parts 0 in 1, 2 in 2, ";
  return {"formats",
          {
              {".wrl by its name, .net by its blocks",
               {{"a.wrl", kBoardWrl},
                {"b.net", "[\nR1\n10K\n]\n(\nGND\nU1-7\nR1-2\n)\n(\nVCC\nU2-8\nU1-14\nR2-1\n)\n"}},
               {"a.wrl", "b.net"},
               "same: nets 2 in 1, 2 in 2, 2 match; parts 0 in 1, 1 in 2, not compared\n",
               "",
               0},
              {"names in any letter case",
               {{"A.WRL", kBoardWrl}, {"B.ALT", kBoard}},
               {"A.WRL", "B.ALT"},
               std::string(sameNets) + "not compared\n",
               "",
               0},
              {"another name by its content: ALT keywords in any case, after comments",
               {{"a.alt", kBoard},
                {"board.txt",
                 "% a comment\nBOARD = ORCAD.PCB;\n\n parts \n10K = R2, R1;\n"
                 "nets\nZERO = R1/2, U1/7;\nP5V = U2/8, U1/14, R2/1;\n"}},
               {"a.alt", "board.txt"},
               kSameBoard,
               "",
               0},
              {"a NET block line before a keyword line",
               {{"x", "(\nNETS\nU1-7\nR1-2\n)\n"}, {"n.alt", "NETS\nGND = U1/7, R1/2;\n"}},
               {"x", "n.alt"},
               "same: nets 1 in 1, 1 in 2, 1 match; parts 0 in 1, 0 in 2, not compared\n",
               "",
               0},
              {"an ALT file named .net",
               {{"a.alt", kBoard}, {"b.net", kBoardShuffled}},
               {"a.alt", "b.net"},
               kSameBoard,
               "",
               0},
              {"--format-1 wrl: a wire list named .net",
               {{"w.net", kBoardWrl}, {"b.alt", kBoard}},
               {"--format-1", "wrl", "w.net", "b.alt"},
               std::string(sameNets) + "not compared\n",
               "",
               0},
              {"the same wire list without the option is taken for NET",
               {{"w.net", kBoardWrl}, {"b.alt", kBoard}},
               {"w.net", "b.alt"},
               "",
               " {DIR}w.net: no nets found (not a netlist of format NET?)\n",
               2},
              {"--format-2=ALT wins over the name .wrl",
               {{"a.alt", kBoard}, {"b.wrl", kBoardShuffled}},
               {"a.alt", "--format-2=ALT", "b.wrl"},
               kSameBoard,
               "",
               0},
              {"a file read as the format given: the message names it",
               {{"a.wrl", kBoardWrl}, {"b.alt", kBoard}},
               {"--format-1", "alt", "a.wrl", "b.alt"},
               "",
               " {DIR}a.wrl: no nets found (not a netlist of format ALT?)\n",
               2},
              {"a KiCad export by its first bytes, blanks before and inside the \"(export\"",
               {{"k.net", " \n\t( " + kBoardKicad.substr(1)}, {"a.alt", kBoard}},
               {"k.net", "a.alt"},
               kSameBoard,
               "",
               0},
              {"--format-1 kicad for a KiCad export named .alt",
               {{"k.alt", kBoardKicad}, {"a.alt", kBoard}},
               {"--format-1", "KiCad", "k.alt", "a.alt"},
               kSameBoard,
               "",
               0},
              {"(exporter is no KiCad export",
               {{"a.alt", kBoard}, {"k.net", "(exporter x)\n"}},
               {"a.alt", "k.net"},
               "",
               " {DIR}k.net: no nets found (not a netlist of format NET?)\n",
               2},
          }};
}

// `count` nets NAME0, NAME1, ..., each of the pin G/1 and the pin DEVICEi/1.
std::string AllOnGround(int count, const std::string& name, const std::string& device) {
  std::string alt = "NETS\n";
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    alt += name + n + " = G/1, " + device + n + "/1;\n";
  }
  return alt;
}

// A pin that 64 unmatched nets of file 2 hold still pairs each net of file 1
// with the first of them left; one that 65 hold is passed over, so no net
// shares a pin.
DiffCase GroundOfAll(int count) {
  const std::string n = std::to_string(count);
  std::string out = "different: nets " + n + " in 1, " + n +
                    " in 2, 0 match; parts 0 in 1, 0 in 2, not compared\n";
  std::string only1 = "nets only in 1: " + n + "\n";
  std::string only2 = "nets only in 2: " + n + "\n";
  if (count <= 64) out += "changed nets: " + n + "\n";
  for (int i = 0; i < count; ++i) {
    const std::string k = std::to_string(i);
    if (count <= 64) out += "  N" + k + " -> M" + k + "\n    - A" + k + "/1\n    + B" + k + "/1\n";
    only1 += "  N" + k + ": A" + k + "/1 G/1\n";
    only2 += "  M" + k + ": B" + k + "/1 G/1\n";
  }
  if (count > 64) out += only1 + only2;
  return {"a pin held by " + n + " nets of file 2",
          {{"a.alt", AllOnGround(count, "N", "A")}, {"b.alt", AllOnGround(count, "M", "B")}},
          {"a.alt", "b.alt"},
          out,
          "",
          1};
}

DiffTable Nets() {
  const char* const noParts = "parts 0 in 1, 0 in 2, not compared\n";
  return {"nets",
          {
              {"the same nets in another order, under other names",
               {{"a.alt", kBoard}, {"b.alt", kBoardShuffled}},
               {"a.alt", "b.alt"},
               kSameBoard,
               "",
               0},
              {"--names lists the renamed nets; they are no difference",
               {{"a.alt", kBoard}, {"b.alt", kBoardShuffled}},
               {"--names", "a.alt", "b.alt"},
               std::string(kSameBoard) + "renamed nets: 2\n  GND -> ZERO\n  VCC -> P5V\n",
               "",
               0},
              {"a difference of every kind",
               {{"a.alt", kEveryKind1}, {"b.alt", kEveryKind2}},
               {"--names", "a.alt", "b.alt"},
               "different: nets 4 in 1, 4 in 2, 1 match; parts 4 in 1, 4 in 2, 2 match\n"
               "changed nets: 2\n"
               "  N1 -> M1\n    - C/1\n    + E/1\n"
               "  N2 -> M2\n    - E/1\n    + C/1\n"
               "nets only in 1: 1\n  SOLO: X/1 Y/1\n"
               "nets only in 2: 1\n  EXTRA: Z/1 Z/2\n"
               "renamed nets: 1\n  VCC -> P5V\n"
               "parts only in 1: 1\n  R1: 10K\n"
               "parts only in 2: 1\n  R4: 22K\n"
               "parts with another value: 1\n  R2: 10K -> 47K\n",
               "",
               1},
              {"ties go to the earlier net, and a net of file 2 pairs once",
               {{"a.alt", "NETS\nN = A/1, B/1, C/1;\nK = A/1, B/1, D/1;\nL = A/1, G/1;\n"},
                {"b.alt", "NETS\nX = A/1, B/1, E/1;\nY = A/1, B/1, F/1;\n"}},
               {"a.alt", "b.alt"},
               std::string("different: nets 3 in 1, 2 in 2, 0 match; ") + noParts +
                   "changed nets: 2\n"
                   "  N -> X\n    - C/1\n    + E/1\n"
                   "  K -> Y\n    - D/1\n    + F/1\n"
                   "nets only in 1: 1\n  L: A/1 G/1\n",
               "",
               1},
              {"a pin listed twice counts twice",
               {{"a.alt", "NETS\nN = A/1, A/1, B/1;\n"}, {"b.alt", "NETS\nN = B/1, A/1;\n"}},
               {"a.alt", "b.alt"},
               std::string("different: nets 1 in 1, 1 in 2, 0 match; ") + noParts +
                   "changed nets: 1\n  N\n    - A/1\n",
               "",
               1},
              {"pins in byte order, 8 pins a line",
               {{"a.alt",
                 "NETS\nW = H/1, G/1, F/1, E/1, D/1, C/1, B/1, A/1, I/1;\n"
                 "P = Q/1, U10/1, U2/1, U1/10, U1/2;\n"},
                {"b.alt", "NETS\nP = Q/1, R/1;\n"}},
               {"a.alt", "b.alt"},
               std::string("different: nets 2 in 1, 1 in 2, 0 match; ") + noParts +
                   "changed nets: 1\n  P\n    - U1/10 U1/2 U10/1 U2/1\n    + R/1\n"
                   "nets only in 1: 1\n  W: A/1 B/1 C/1 D/1 E/1 F/1 G/1 H/1\n      I/1\n",
               "",
               1},
              {"an empty net name and an empty value",
               {{"a.alt", "PARTS\n = R9;\nNETS\n = A/1, B/1;\n"},
                {"b.alt", "PARTS\n10K = R9;\nNETS\nN = A/1, C/1;\n"}},
               {"a.alt", "b.alt"},
               "different: nets 1 in 1, 1 in 2, 0 match; parts 1 in 1, 1 in 2, 0 match\n"
               "changed nets: 1\n  (no name) -> N\n    - B/1\n    + C/1\n"
               "parts with another value: 1\n  R9: (no value) -> 10K\n",
               "",
               1},
              {"a net twice in file 1: the later copy has no partner",
               {{"a.alt", "NETS\nN1 = A/1, B/1;\nN2 = B/1, A/1;\n"},
                {"b.alt", "NETS\nM = A/1, B/1;\n"}},
               {"--names", "a.alt", "b.alt"},
               std::string("different: nets 2 in 1, 1 in 2, 1 match; ") + noParts +
                   "nets only in 1: 1\n  N2: A/1 B/1\nrenamed nets: 1\n  N1 -> M\n",
               "",
               1},
              {"equal nets pair off in list order, as vardelk -c pairs them",
               {{"a.alt", "NETS\nN1 = A/1, B/1;\nN2 = A/1, B/1;\n"},
                {"b.alt", "NETS\nM1 = B/1, A/1;\nN2 = A/1, B/1;\n"}},
               {"--names", "a.alt", "b.alt"},
               std::string("same: nets 2 in 1, 2 in 2, 2 match; ") + noParts +
                   "renamed nets: 1\n  N1 -> M1\n",
               "",
               0},
              {"bytes as they are",
               {{"a.alt", kOddBytes1}, {"b.alt", kOddBytes2}},
               {"a.alt", "b.alt"},
               std::string("different: nets 1 in 1, 1 in 2, 0 match; ") + noParts +
                   "changed nets: 1\n  A\"\\\t\x7f\x01\xc9 -> B\n    - Q/1\n    + R/1\n",
               "",
               1},
              GroundOfAll(64),
              GroundOfAll(65),
          }};
}

DiffTable Parts() {
  return {"parts",
          {
              {"the same nets, a value changed: different",
               {{"a.alt", kBoard}, {"b.alt", kBoardOtherValue}},
               {"a.alt", "b.alt"},
               "different: nets 2 in 1, 2 in 2, 2 match; parts 2 in 1, 2 in 2, 1 match\n"
               "parts with another value: 1\n  R2: 10K -> 22K\n",
               "",
               1},
              {"--no-parts",
               {{"a.alt", kBoard}, {"b.alt", kBoardOtherValue}},
               {"--no-parts", "a.alt", "b.alt"},
               "same: nets 2 in 1, 2 in 2, 2 match; parts 2 in 1, 2 in 2, not compared\n",
               "",
               0},
              {"equal entries pair first, then a reference listed twice pairs by value",
               {{"a.alt", "PARTS\n10K = R1;\n22K = R1;\nNETS\nN = A/1, B/1;\n"},
                {"b.alt", "PARTS\n22K = R1;\nNETS\nN = A/1, B/1;\n"}},
               {"a.alt", "b.alt"},
               "different: nets 1 in 1, 1 in 2, 1 match; parts 2 in 1, 1 in 2, 1 match\n"
               "parts only in 1: 1\n  R1: 10K\n",
               "",
               1},
              {"--quiet: the status alone",
               {{"a.alt", kBoard}, {"b.alt", kBoardOtherValue}},
               {"--quiet", "a.alt", "b.alt"},
               "",
               "",
               1},
          }};
}

const char* const kPinsQ1R1 =
    "\"only_in_1\": [{\"ref\": \"Q\", \"pin\": \"1\"}], "
    "\"only_in_2\": [{\"ref\": \"R\", \"pin\": \"1\"}]}\n";

std::string JsonHead(bool same, const std::string& files, int matching, const std::string& parts) {
  return std::string("{\n  \"same\": ") + (same ? "true" : "false") + ",\n  \"files\": [\n" +
         files + "  ],\n  \"matching_nets\": " + std::to_string(matching) + ",\n" + parts;
}

const char* const kNoPartsCompared = "  \"parts_compared\": false,\n  \"matching_parts\": null,\n";
const char* const kNoPartLists =
    "  \"parts_only_in_1\": [],\n  \"parts_only_in_2\": [],\n"
    "  \"parts_with_another_value\": []\n}\n";

std::string Pin(const std::string& ref, const std::string& pin) {
  return "{\"ref\": \"" + ref + "\", \"pin\": \"" + pin + "\"}";
}

std::string EveryKindJson() {
  const std::string a = Pin("A", "1"), b = Pin("B", "1"), c = Pin("C", "1"), d = Pin("D", "1"),
                    e = Pin("E", "1");
  return JsonHead(false,
                  "    {\"format\": \"ALT\", \"nets\": 4, \"parts\": 4},\n"
                  "    {\"format\": \"ALT\", \"nets\": 4, \"parts\": 4}\n",
                  1, "  \"parts_compared\": true,\n  \"matching_parts\": 2,\n") +
         "  \"changed_nets\": [\n"
         "    {\"net_1\": {\"name\": \"N1\", \"pins\": [" +
         a + ", " + b + ", " + c + "]}, " + "\"net_2\": {\"name\": \"M1\", \"pins\": [" + a + ", " +
         b + ", " + e + "]}, " + "\"only_in_1\": [" + c + "], \"only_in_2\": [" + e + "]},\n" +
         "    {\"net_1\": {\"name\": \"N2\", \"pins\": [" + d + ", " + e + "]}, " +
         "\"net_2\": {\"name\": \"M2\", \"pins\": [" + c + ", " + d + "]}, " + "\"only_in_1\": [" +
         e + "], \"only_in_2\": [" + c + "]}\n  ],\n" +
         "  \"nets_only_in_1\": [\n    {\"name\": \"SOLO\", \"pins\": [" + Pin("X", "1") + ", " +
         Pin("Y", "1") + "]}\n  ],\n" +
         "  \"nets_only_in_2\": [\n    {\"name\": \"EXTRA\", \"pins\": [" + Pin("Z", "1") + ", " +
         Pin("Z", "2") + "]}\n  ],\n" +
         "  \"renamed_nets\": [\n    {\"name_1\": \"VCC\", \"name_2\": \"P5V\", \"pins\": [" +
         Pin("V", "1") + ", " + Pin("W", "1") + "]}\n  ],\n" +
         "  \"parts_only_in_1\": [\n    {\"ref\": \"R1\", \"value\": \"10K\"}\n  ],\n"
         "  \"parts_only_in_2\": [\n    {\"ref\": \"R4\", \"value\": \"22K\"}\n  ],\n"
         "  \"parts_with_another_value\": [\n"
         "    {\"ref\": \"R2\", \"value_1\": \"10K\", \"value_2\": \"47K\"}\n  ]\n}\n";
}

DiffTable Json() {
  const std::string oneNetEach =
      "    {\"format\": \"ALT\", \"nets\": 1, \"parts\": 0},\n"
      "    {\"format\": \"ALT\", \"nets\": 1, \"parts\": 0}\n";
  return {
      "json",
      {
          {"a difference of every kind",
           {{"a.alt", kEveryKind1}, {"b.alt", kEveryKind2}},
           {"--json", "--names", "a.alt", "b.alt"},
           EveryKindJson(),
           "",
           1},
          {"the same, parts not compared, no renamed net",
           {{"a.alt", kBoard}, {"b.wrl", kBoardWrl}},
           {"a.alt", "b.wrl", "--names", "--json"},
           JsonHead(true,
                    "    {\"format\": \"ALT\", \"nets\": 2, \"parts\": 2},\n"
                    "    {\"format\": \"WRL\", \"nets\": 2, \"parts\": 0}\n",
                    2, kNoPartsCompared) +
               "  \"changed_nets\": [],\n  \"nets_only_in_1\": [],\n  \"nets_only_in_2\": [],\n"
               "  \"renamed_nets\": [],\n" +
               kNoPartLists,
           "",
           0},
          {"escapes: a quote, a backslash, control bytes and bytes from 0x80",
           {{"a.alt", kOddBytes1}, {"b.alt", kOddBytes2}},
           {"--json", "a.alt", "b.alt"},
           JsonHead(false, oneNetEach, 0, kNoPartsCompared) +
               "  \"changed_nets\": [\n"
               "    {\"net_1\": {\"name\": \"A\\\"\\\\\\u0009\\u007f\\u0001\\u00c9\", \"pins\": [" +
               Pin("P", "\\u00e9") + ", " + Pin("Q", "1") +
               "]}, \"net_2\": {\"name\": \"B\", \"pins\": [" + Pin("P", "\\u00e9") + ", " +
               Pin("R", "1") + "]}, " + kPinsQ1R1 + "  ],\n" +
               "  \"nets_only_in_1\": [],\n  \"nets_only_in_2\": [],\n" + kNoPartLists,
           "",
           1},
          {"--quiet wins over --json",
           {{"a.alt", kBoard}, {"b.alt", kBoardOtherValue}},
           {"--json", "--quiet", "a.alt", "b.alt"},
           "",
           "",
           1},
      }};
}

}  // namespace

std::string DiffUsageError(const std::string& problem) {
  return " error " + problem + "\n" + kDiffUsage;
}

const std::vector<DiffTable>& DiffTables() {
  static const std::vector<DiffTable> tables = {CommandLine(), Reading(), Formats(),
                                                Nets(),        Parts(),   Json()};
  return tables;
}

const DiffTable& DiffTableNamed(const std::string& name) {
  for (const DiffTable& table : DiffTables()) {
    if (table.name == name) return table;
  }
  std::abort();
}

}  // namespace vardelk::e2e
