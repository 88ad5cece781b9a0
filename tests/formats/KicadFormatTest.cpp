#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "formats/KicadByPaths.h"
#include "helpers/FileText.h"
#include "helpers/ModelText.h"
#include "helpers/ScratchFile.h"
#include "model/MatchingKey.h"
#include "model/NetKeys.h"
#include "model/Netlist.h"
#include "model/PinKey.h"
#include "support/Limits.h"
#include "support/TextIn.h"

namespace vardelk {
namespace {

using testing::Entries;
using testing::Nets;
using testing::ReaderState;
using testing::Str;
using Strings = std::vector<std::string>;

int ReadKicadText(netlist& list, const std::string& text) {
  TextIn in;
  in.OpenMemory(text);
  return list.ReadKICAD(in);
}

// Reads `text` with the reader and with the literal reading, which must
// leave the same netlist; the reader's result.
int ReadBothWays(netlist& list, const std::string& text) {
  const int result = ReadKicadText(list, text);
  netlist byPaths;
  TextIn in;
  in.OpenMemory(text);
  EXPECT_EQ(ReadKicadByPaths(byPaths, in), result) << text.substr(0, 300);
  EXPECT_EQ(ReaderState(byPaths), ReaderState(list)) << text.substr(0, 300);
  return result;
}

// The pins of every net as "device|namepin", so that a "/" in either shows.
Strings Pins(const netlist& list) {
  Strings out;
  for (std::int16_t i = 0; i < list.Items.GetCount(); ++i) {
    const circuit& net = *list.Net(i);
    for (std::int16_t k = 0; k < net.Items.GetCount(); ++k) {
      out.push_back(Str(net.Pin(k)->device) + "|" + Str(net.Pin(k)->namepin));
    }
  }
  return out;
}

// An export as KiCad's schematic editor writes it (version E): the design
// header with a title block, the components with their fields and
// properties, the library parts and libraries, and the nets with the pin
// functions and types of their nodes.
const char kExportE[] = R"KICAD((export (version "E")
  (design
    (source "/home/ana/boards/sensor/sensor.kicad_sch")
    (date "2024-05-14T10:22:31+0200")
    (tool "Eeschema 8.0.2")
    (sheet (number "1") (name "/") (tstamps "/")
      (title_block
        (title "Sensor \"mini\" board")
        (company "")
        (rev "B")
        (date "2024-05-14")
        (source "sensor.kicad_sch")
        (comment (number "1") (value "(draft) not for production")))))
  (components
    (comp (ref "C1")
      (value "100n 50V")
      (footprint "Capacitor_SMD:C_0603_1608Metric")
      (datasheet "~")
      (description "Unpolarized capacitor")
      (fields
        (field (name "Footprint") "Capacitor_SMD:C_0603_1608Metric")
        (field (name "Datasheet") "~")
        (field (name "Description") "Unpolarized capacitor"))
      (libsource (lib "Device") (part "C") (description "Unpolarized capacitor"))
      (property (name "Sheetname") (value "Root"))
      (property (name "Sheetfile") (value "sensor.kicad_sch"))
      (sheetpath (names "/") (tstamps "/"))
      (tstamps "3b0b56f2-8a7e-4c1f-9d8e-2f4a5c6b7d80"))
    (comp (ref "R1")
      (value "10k")
      (footprint "Resistor_SMD:R_0603_1608Metric")
      (libsource (lib "Device") (part "R") (description "Resistor"))
      (property (name "Sheetname") (value "Root"))
      (sheetpath (names "/") (tstamps "/"))
      (tstamps "5d1c7e90-11aa-4b2c-8f3e-6a7b8c9d0e1f"))
    (comp (ref "U1")
      (value "ATtiny85-20S")
      (footprint "Package_SO:SOIC-8W_5.3x5.3mm_P1.27mm")
      (datasheet "http://ww1.microchip.com/downloads/en/DeviceDoc/atmel-2586.pdf")
      (libsource (lib "MCU_Microchip_ATtiny") (part "ATtiny85-20S"))
      (sheetpath (names "/") (tstamps "/"))
      (tstamps "77e3a1b2-0c4d-4e5f-a617-28394a5b6c7d"))
    (comp (ref "J1")
      (value "Conn_01x04")
      (footprint "Connector_PinHeader_2.54mm:PinHeader_1x04_P2.54mm_Vertical")
      (libsource (lib "Connector_Generic") (part "Conn_01x04"))
      (sheetpath (names "/") (tstamps "/"))
      (tstamps "90ab12cd-34ef-4567-89ab-cdef01234567")))
  (libparts
    (libpart (lib "Device") (part "R")
      (description "Resistor")
      (docs "~")
      (footprints (fp "R_*"))
      (fields
        (field (name "Reference") "R")
        (field (name "Value") "R"))
      (pins
        (pin (num "1") (name "~") (type "passive"))
        (pin (num "2") (name "~") (type "passive")))))
  (libraries
    (library (logical "Device")
      (uri "/usr/share/kicad/symbols//Device.kicad_sym")))
  (nets
    (net (code "1") (name "GND") (class "Default")
      (node (ref "C1") (pin "2") (pintype "passive"))
      (node (ref "J1") (pin "4") (pinfunction "Pin_4") (pintype "passive"))
      (node (ref "U1") (pin "4") (pinfunction "GND") (pintype "power_in")))
    (net (code "2") (name "+5V") (class "Default")
      (node (ref "C1") (pin "1") (pintype "passive"))
      (node (ref "J1") (pin "1") (pinfunction "Pin_1") (pintype "passive"))
      (node (ref "R1") (pin "1") (pintype "passive"))
      (node (ref "U1") (pin "8") (pinfunction "VCC") (pintype "power_in")))
    (net (code "3") (name "/SDA") (class "Default")
      (node (ref "J1") (pin "2") (pinfunction "Pin_2") (pintype "passive"))
      (node (ref "U1") (pin "5") (pinfunction "PB0") (pintype "bidirectional")))
    (net (code "4") (name "Net-(U1-PB3)") (class "Default")
      (node (ref "R1") (pin "2") (pintype "passive"))
      (node (ref "U1") (pin "2") (pinfunction "PB3") (pintype "bidirectional")))
    (net (code "5") (name "unconnected-(U1-PB4-Pad3)") (class "Default")
      (node (ref "U1") (pin "3") (pinfunction "PB4") (pintype "bidirectional+no_connect")))))
)KICAD";

// An older export (version D) on one line, with bare atoms, a backslash path
// and nets without names.
const char kExportD[] =
    "(export (version D) (design (source C:\\kicad\\led\\led.sch) (date \"Tue 09 Feb 2016 "
    "08:55:51 PM\") (tool \"eeschema (2014-06-22 BZR 4027)-stable\")) (components (comp (ref "
    "K1) (value CONN_3) (libsource (lib conn) (part CONN_3)) (sheetpath (names /) (tstamps /)) "
    "(tstamp 56B9CC0C)) (comp (ref R1) (value 330) (libsource (lib device) (part R)) (sheetpath "
    "(names /) (tstamps /)) (tstamp 56B9CDE0)) (comp (ref D1) (value LED) (libsource (lib "
    "device) (part LED)) (sheetpath (names /) (tstamps /)) (tstamp 56B9CEE4))) (libparts "
    "(libpart (lib device) (part LED) (footprints (fp LED-3MM) (fp LED-5MM)) (fields (field "
    "(name Reference) D) (field (name Value) LED)) (pins (pin (num 1) (name A) (type passive)) "
    "(pin (num 2) (name K) (type passive))))) (libraries (library (logical device) (uri "
    "/usr/share/kicad/library/device.lib))) (nets (net (code 1) (name \"\") (node (ref K1) (pin "
    "2))) (net (code 2) (name \"\") (node (ref K1) (pin 1)) (node (ref R1) (pin 1))) (net (code "
    "3) (name \"\") (node (ref R1) (pin 2)) (node (ref D1) (pin 1))) (net (code 4) (name GND) "
    "(node (ref K1) (pin 3)) (node (ref D1) (pin 2)))))\n";

TEST(KicadReaderTest, AnExportOfVersionE) {
  for (const std::string& text : {std::string(kExportE), testing::Crlf(kExportE)}) {
    netlist list;
    ASSERT_EQ(ReadBothWays(list, text), kFileOk);
    EXPECT_EQ(Entries(list), (Strings{"100N50V=C1", "10K=R1", "ATTINY85-20S=U1", "CONN_01X04=J1"}));
    EXPECT_EQ(Nets(list), (Strings{"GND: C1/2 J1/4 U1/4", "+5V: C1/1 J1/1 R1/1 U1/8",
                                   "/SDA: J1/2 U1/5", "NET-(U1-PB3): R1/2 U1/2"}));
    EXPECT_TRUE(list.textsFromLines);
  }
}

TEST(KicadReaderTest, AnOlderExportOfVersionDWithBareAtoms) {
  netlist list;
  ASSERT_EQ(ReadBothWays(list, kExportD), kFileOk);
  EXPECT_EQ(Entries(list), (Strings{"CONN_3=K1", "330=R1", "LED=D1"}));
  EXPECT_EQ(Nets(list), (Strings{": K1/1 R1/1", ": R1/2 D1/1", "GND: K1/3 D1/2"}));
}

// A net named by `name` as written, with two pins.
std::string NetNamed(const std::string& name) {
  return "(export (nets (net (name " + name +
         ") (node (ref U1) (pin 1)) (node (ref U2) (pin 2)))))";
}

struct AtomCase {
  const char* what;
  std::string written;
  std::string name;
};

TEST(KicadReaderTest, AtomsAndEscapes) {
  const AtomCase cases[] = {
      {"a bare atom, upper-cased", "vcc_3v3", "VCC_3V3"},
      {"a quoted atom", "\"GND\"", "GND"},
      {"an empty quoted atom", "\"\"", ""},
      {"parentheses and blanks in quotes", "\"Net-(R1 - Pad2)\"", "NET-(R1-PAD2)"},
      {"a quoted atom over lines", "\"GND\n  A\r\nB\"", "GNDAB"},
      {"\\\" and \\\\", "\"A\\\"B\\\\C\"", "A\"B\\C"},
      {"the control escapes are left out with the blanks", "\"A\\tB\\nC\\r\\a\\b\\f\\vD\"", "ABCD"},
      {"hex escapes of one or two digits", "\"\\x41\\x7e\\x7E\\x4g\\xabc\"",
       "A~~G\xab"
       "C"},
      {"octal escapes of one to three digits", "\"\\101\\1234\\7\\377\\777\"", "AS4\xff\xff"},
      {"\\x without a digit is kept", "\"\\x\\xg\"", "\\X\\XG"},
      {"an unknown escape is kept as written", "\"\\q\\8\\(\\%\"", "\\Q\\8\\(\\%"},
      {"a backslash before a line feed joins the lines", "\"AB\\\nCD\\\r\nEF\"", "ABCDEF"},
      {"a backslash is ordinary in a bare atom", "C:\\x41\\n", "C:\\X41\\N"},
      {"bytes past ASCII and % are kept",
       "\"\xc2\xb5"
       "50%\"",
       "\xc2\xb5"
       "50%"},
      {"a zero byte and other control bytes are left out", std::string("\"A\0B\x01\x7f\"", 7),
       "AB\x7f"},
      {"commas and semicolons stay in a name", "\"A,B;C\"", "A,B;C"},
      {"tokens need no blank between them", "\"GND\")(node(ref\"U3\")(pin\"3\")", "GND"},
      {"only the first atom counts", "A B \"C\"", "A"},
      {"a list in the name is passed over", "(x (y Z)) A", "A"},
      {"no atom: an empty name", "", ""},
      {"a bare atom ends at a quote", "AB\"CD\"", "AB"},
  };
  for (const AtomCase& c : cases) {
    netlist list;
    ASSERT_EQ(ReadBothWays(list, NetNamed(c.written)), kFileOk) << c.what;
    ASSERT_EQ(list.Items.GetCount(), 1) << c.what;
    EXPECT_EQ(Str(list.Net(0)->name), c.name) << c.what;
  }
}

struct NodeCase {
  const char* what;
  std::string node;
  std::string pin;  // device|namepin
};

// The pin of each node is REF/PIN split at the end of REF.
TEST(KicadReaderTest, NodesBecomePinsKeyedRefSlashPin) {
  const NodeCase cases[] = {
      {"ref and pin", "(ref \"U1\") (pin \"7\") (pinfunction \"GND\") (pintype \"power_in\")",
       "U1|7"},
      {"a / in the ref stays there", "(ref \"U1/A\") (pin \"3\")", "U1/A|3"},
      {"a - in either stays there", "(ref U-1) (pin A-3)", "U-1|A-3"},
      {"a / in the pin stays there", "(ref J2) (pin \"A/1\")", "J2|A/1"},
      {"blanks, commas and semicolons are left out", "(ref \"R 1,\") (pin \"1;2 3\")", "R1|123"},
      {"in any order", "(pin 7) (ref u1)", "U1|7"},
      {"without a pin", "(ref U1)", "U1|"},
      {"without a ref", "(pin 7)", "|7"},
      {"neither", "(pinfunction X)", "|"},
      {"a later list replaces an earlier one", "(ref U1) (pin 7) (ref U2) (pin)", "U2|"},
      {"lists below a ref are passed over", "(ref (a (b U9)) U1 U2) (pin 1)", "U1|1"},
      {"heads in any letter case", "(REF U1) (Pin 7)", "U1|7"},
      {"quoted heads", "(\"ref\" U1) (\"pin\" 7)", "U1|7"},
  };
  for (const NodeCase& c : cases) {
    netlist list;
    const std::string text =
        "(export (nets (net (name N) (node " + c.node + ") (node (ref X) (pin 1)))))";
    ASSERT_EQ(ReadBothWays(list, text), kFileOk) << c.what;
    EXPECT_EQ(Pins(list), (Strings{c.pin, "X|1"})) << c.what;
  }
}

struct ListCase {
  const char* what;
  std::string text;
  Strings entries;
  Strings nets;
};

TEST(KicadReaderTest, WhichListsMakeRecords) {
  const ListCase cases[] = {
      {"the smallest export", "(export)", {}, {}},
      {"blanks around it", " \n\t(export (version \"E\"))\n\n", {}, {}},
      {"a net of one node or none is dropped",
       "(export (nets (net (name A) (node (ref U1) (pin 1))) (net (name B))))",
       {},
       {}},
      {"a net may hold the same pin twice",
       "(export (nets (net (name A) (node (ref U1) (pin 1)) (node (ref U1) (pin 1)))))",
       {},
       {"A: U1/1 U1/1"}},
      {"a net without a name",
       "(export (nets (net (code 9) (node (ref U1) (pin 1)) (node (ref U2) (pin 1)))))",
       {},
       {": U1/1 U2/1"}},
      {"nodes and nets outside their lists are skipped",
       "(export (node (ref A) (pin 1)) (nets (node (ref B) (pin 1)) (net (name N) (net (name M))"
       " (nets (net (name X))) (node (ref C) (pin 1)) (node (ref D) (pin 1)))) (net (name Q)))",
       {},
       {"N: C/1 D/1"}},
      {"components: ref as Name, value as Comp",
       "(export (components (comp (ref R1) (value \"4k7 1%\") (fields (field (name Value) X)))"
       " (comp (value \"1u\") (ref C2) (property (name P) (value Y))) (comp (ref J1))"
       " (comp (value LOST)) (comp (ref \"R2,R3\") (value 1k))))",
       {"4K71%=R1", "1U=C2", "=J1", "1K=R2R3"},
       {}},
      {"components and nets in any order, more than one of each list",
       "(export (nets (net (name A) (node (ref U1) (pin 1)) (node (ref U2) (pin 1))))"
       " (components (comp (ref U1) (value X))) (nets (net (name B) (node (ref U1) (pin 2))"
       " (node (ref U2) (pin 2)))) (components (comp (ref U2) (value Y))))",
       {"X=U1", "Y=U2"},
       {"A: U1/1 U2/1", "B: U1/2 U2/2"}},
      {"lists inside the export list but in another are skipped",
       "(export (design (nets (net (name A) (node (ref U1) (pin 1)) (node (ref U2) (pin 1)))))"
       " (libparts (libpart (pins (pin (num 1) (name A))))) (x (components (comp (ref Q1)))))",
       {},
       {}},
      {"lists without a head and atoms between lists are passed over",
       "(export stray () ((a) (nets)) (nets 7 (net (name A) 8 (node (ref U1) (pin 1)) ()"
       " (node (ref U2) (pin 1)))))",
       {},
       {"A: U1/1 U2/1"}},
      {"0x1A ends the input", "(export (nets))\x1a)) rest", {}, {}},
  };
  for (const ListCase& c : cases) {
    netlist list;
    EXPECT_EQ(ReadBothWays(list, c.text), kFileOk) << c.what;
    EXPECT_EQ(Entries(list), c.entries) << c.what;
    EXPECT_EQ(Nets(list), c.nets) << c.what;
  }
}

struct BadCase {
  const char* what;
  std::string text;
  std::int16_t fault;
  Strings nets;  // read before the fault
};

const char kTwoNets[] =
    "(export (nets (net (name A) (node (ref U1) (pin 1)) (node (ref U2) (pin 1)))"
    " (net (name B) (node (ref U1) (pin 2)) (node (ref U2) (pin 2)))";

TEST(KicadReaderTest, BadInputIsAReadFailureWithItsReason) {
  const std::string two = kTwoNets;
  const BadCase cases[] = {
      {"an empty file", "", kKicadNotExportList, {}},
      {"only blanks", " \r\n\t\n", kKicadNotExportList, {}},
      {"another head", "(kicad_sch (version 20231120))", kKicadNotExportList, {}},
      {"a head that is a list", "((export))", kKicadNotExportList, {}},
      {"an empty list", "()", kKicadNotExportList, {}},
      {"an atom first", "export (nets)", kKicadNotExportList, {}},
      {"the XML form", "<?xml version=\"1.0\"?>\n<export version=\"D\">", kKicadNotExportList, {}},
      {"an ALT file",
       "\nBOARD = ORCAD.PCB;\n\nNETS\n\nGND = U1/7 , C1/2;\n",
       kKicadNotExportList,
       {}},
      {"a second list after it",
       two + "))(export)",
       kKicadNotExportList,
       {"A: U1/1 U2/1", "B: U1/2 U2/2"}},
      {"an atom after it", "(export) x", kKicadNotExportList, {}},
      {"a stray ) after it", two + ")))", kKicadUnbalanced, {"A: U1/1 U2/1", "B: U1/2 U2/2"}},
      {"a stray ) first", ")(export)", kKicadUnbalanced, {}},
      {"the export list never closed",
       two + ")",
       kKicadUnbalanced,
       {"A: U1/1 U2/1", "B: U1/2 U2/2"}},
      {"a net never closed", two.substr(0, two.size() - 1), kKicadUnbalanced, {"A: U1/1 U2/1"}},
      {"a list opened at the end", "(", kKicadUnbalanced, {}},
      {"a skipped list never closed", "(export (design (a (b (c", kKicadUnbalanced, {}},
      {"a quoted atom never closed",
       two + " (net (name \"C)))",
       kKicadUnterminated,
       {"A: U1/1 U2/1", "B: U1/2 U2/2"}},
      {"a file that ends in an escape", "(export (nets (net (name \"C\\", kKicadUnterminated, {}},
      {"in a skipped list too", "(export (design (source \"x))", kKicadUnterminated, {}},
      {"a quote as the head", "(\"export", kKicadUnterminated, {}},
      {"0x1A inside a quoted atom", "(export (design \"x\x1a\"))", kKicadUnterminated, {}},
  };
  for (const BadCase& c : cases) {
    netlist list;
    EXPECT_EQ(ReadBothWays(list, c.text), kReadFailed) << c.what;
    EXPECT_EQ(list.fault, c.fault) << c.what;
    EXPECT_EQ(Nets(list), c.nets) << c.what;
  }
}

TEST(KicadReaderTest, TheFaultsTellTheirReason) {
  EXPECT_STREQ(ReadFaultText(kKicadUnbalanced), " unbalanced parentheses in KiCad netlist\n");
  EXPECT_STREQ(ReadFaultText(kKicadUnterminated), " unterminated quoted atom in KiCad netlist\n");
  EXPECT_STREQ(ReadFaultText(kKicadAtomTooLong),
               " atom longer than 65534 characters in KiCad netlist\n");
  EXPECT_STREQ(ReadFaultText(kKicadPinTooLong),
               " pin longer than 65534 characters in KiCad netlist\n");
  EXPECT_STREQ(ReadFaultText(kKicadNotExportList),
               " not a KiCad netlist: not one (export ...) list\n");
}

TEST(KicadReaderTest, AnAtomPastTheStringLimit) {
  for (const std::size_t length : {std::size_t{65534}, std::size_t{65535}}) {
    const std::string bare(length, 'n');
    const std::string escaped = "\"" + std::string(length - 1, 'n') + "\\x41\"";
    for (const std::string& atom : {bare, escaped}) {
      netlist list;
      const int result = ReadBothWays(list, NetNamed(atom));
      if (length <= kMaxStringLength) {
        ASSERT_EQ(result, kFileOk);
        ASSERT_EQ(list.Items.GetCount(), 1);
        EXPECT_EQ(list.Net(0)->name.Length(), length);
      } else {
        EXPECT_EQ(result, kReadFailed);
        EXPECT_EQ(list.fault, kKicadAtomTooLong);
        EXPECT_EQ(list.Items.GetCount(), 0);
      }
    }
    // Skipped atoms are held to the limit too; the limit is on the atom as
    // its escapes give it.
    netlist skipped;
    ReadBothWays(skipped, "(export (design " + bare + "))");
    EXPECT_EQ(skipped.fault, length <= kMaxStringLength ? kNoFault : kKicadAtomTooLong);
    netlist backslashes;
    std::string twice;
    for (std::size_t i = 0; i < length; ++i) twice += "\\\\";
    ReadBothWays(backslashes, NetNamed("\"" + twice + "\""));
    EXPECT_EQ(backslashes.fault, length <= kMaxStringLength ? kNoFault : kKicadAtomTooLong);
  }
}

TEST(KicadReaderTest, APinPastTheStringLimit) {
  for (const std::size_t pin : {std::size_t{25533}, std::size_t{25534}}) {
    netlist list;
    const std::string text = "(export (nets (net (name N) (node (ref " + std::string(40000, 'R') +
                             ") (pin " + std::string(pin, 'P') + ")) (node (ref X) (pin 1)))))";
    const int result = ReadBothWays(list, text);
    if (pin == 25533) {
      ASSERT_EQ(result, kFileOk);
      ASSERT_EQ(list.Items.GetCount(), 1);
      EXPECT_EQ(list.Net(0)->Pin(0)->device.Length(), 40000);
      EXPECT_EQ(list.Net(0)->Pin(0)->namepin.Length(), 25533);
    } else {
      EXPECT_EQ(result, kReadFailed);
      EXPECT_EQ(list.fault, kKicadPinTooLong);
      EXPECT_EQ(list.Items.GetCount(), 0);
    }
  }
}

std::string Repeated(const std::string& piece, std::size_t count) {
  std::string out;
  out.reserve(piece.size() * count);
  for (std::size_t i = 0; i < count; ++i) out += piece;
  return out;
}

TEST(KicadReaderTest, TheLimitsOfTheModel) {
  const std::size_t kMost = static_cast<std::size_t>(kMaxListCount);
  const std::string net = "(net (name N) (node (ref A) (pin 1)) (node (ref B) (pin 1)))";
  const std::string node = "(node (ref U1) (pin 1))";
  const std::string comp = "(comp (ref R1) (value 1k))";
  for (const std::size_t count : {kMost, kMost + 1}) {
    const bool over = count > kMost;
    netlist nets;
    EXPECT_EQ(ReadKicadText(nets, "(export (nets " + Repeated(net, count) + "))"),
              over ? kReadFailed : kFileOk);
    EXPECT_EQ(nets.fault, over ? kTooManyNets : kNoFault);
    EXPECT_EQ(nets.Items.GetCount(), kMaxListCount);

    netlist pins;
    EXPECT_EQ(ReadKicadText(pins, "(export (nets (net (name N) " + Repeated(node, count) + ")))"),
              over ? kReadFailed : kFileOk);
    EXPECT_EQ(pins.fault, over ? kTooManyPins : kNoFault);
    EXPECT_EQ(pins.Items.GetCount(), over ? 0 : 1);

    netlist entries;
    EXPECT_EQ(ReadKicadText(entries, "(export (components " + Repeated(comp, count) + "))"),
              over ? kReadFailed : kFileOk);
    EXPECT_EQ(entries.fault, over ? kTooManyEntries : kNoFault);
    EXPECT_EQ(entries.TComp.GetCount(), kMaxListCount);
  }
}

// Lists nested a million deep cost a counter, not the stack.
TEST(KicadReaderTest, DeepNestingIsSkippedWithoutRecursion) {
  const std::size_t kDepth = 1000000;
  const std::string deep = std::string(kDepth, '(') + std::string(kDepth, ')');
  const std::string net =
      "(nets (net (name N) (node (ref U1 " + deep + ") (pin 1)) (node (ref U2) (pin 1))))";
  netlist list;
  ASSERT_EQ(ReadKicadText(list, "(export (design " + deep + ") " + net + ")"), kFileOk);
  EXPECT_EQ(Nets(list), (Strings{"N: U1/1 U2/1"}));

  netlist open;
  EXPECT_EQ(ReadKicadText(open, "(export (design " + std::string(kDepth, '(')), kReadFailed);
  EXPECT_EQ(open.fault, kKicadUnbalanced);
}

// The stream comes in blocks: every token, an escape of each kind and a
// blank run astride the end of the first, at every place.
TEST(KicadReaderTest, TokensAstrideTheBlocksOfTheStream) {
  const std::string tail =
      "(nets (net (name \"A\\\"\\x42\\103\\q\\\nD\") (node (ref u1) (pin 1))  \t"
      "(node (ref \"U2\") (pin \"2\"))) (net (name B) (node (ref U3) (pin 3)) (node (ref U4) (pin "
      "4)))))";
  const std::string head = "(export (design)";
  for (std::size_t shift = 0; shift <= tail.size(); ++shift) {
    const std::string text =
        head + std::string(TextIn::kBlockSize - head.size() - shift, ' ') + tail;
    netlist list;
    ASSERT_EQ(ReadBothWays(list, text), kFileOk) << shift;
    EXPECT_EQ(Nets(list), (Strings{"A\"BC\\QD: U1/1 U2/2", "B: U3/3 U4/4"})) << shift;
  }
}

// A file on one line is no longer than a string, and a file of any size is
// read as it comes.
TEST(KicadReaderTest, AFileOfOneLongLine) {
  std::string nets;
  for (int i = 0; i < 5000; ++i) {
    const std::string n = std::to_string(i);
    nets += "(net (code " + n + ") (name N" + n + ") (node (ref U" + n + ") (pin 1)) (node (ref R" +
            n + ") (pin 2)))";
  }
  netlist list;
  ASSERT_EQ(ReadKicadText(list, "(export (nets " + nets + "))"), kFileOk);
  ASSERT_EQ(list.Items.GetCount(), 5000);
  EXPECT_EQ(testing::NetText(*list.Net(4999)), "N4999: U4999/1 R4999/2");
}

// Random texts of the pieces that matter to the reader: the reader and the
// literal reading agree on every one.
TEST(KicadReaderTest, RandomTextsReadAsTheLiteralReadingReadsThem) {
  const char* const kPieces[] = {
      "(",       ")",     "(export",     "(nets",  "(net", "(node", "(ref", "(pin",
      "(name",   "(comp", "(components", "(value", " ",    "\n",    "U1",   "\"",
      "\"a b\"", "\\",    "\\x4",        "\\1",    "x",    ",",     ";",    "\t",
      "(design", "()",    "\x1a",        "\r",     "%",    "/",     "-",    "export"};
  std::mt19937 random(7);
  for (int round = 0; round < 4000; ++round) {
    std::string text = round % 2 == 0 ? "(export " : "";
    for (unsigned n = random() % 60; n > 0; --n) text += kPieces[random() % std::size(kPieces)];
    netlist list;
    ReadBothWays(list, text);
  }
}

// Keys short and long, with a "/" or "-" in either text, empty texts, and a
// net of one pin between the others, whose keys go.
const char kKeyedNets[] =
    "(export (nets (net (name A) (node (ref U1) (pin 7)) (node (ref U1/A) (pin 3))"
    " (node (ref R-1) (pin 2)) (node (pin 7)) (node (ref U1)))"
    " (net (name ONE) (node (ref Q1) (pin 1)))"
    " (net (name B) (node (ref RESISTOR_NETWORK_17) (pin A-12)) (node (ref DEVICE0123) (pin A/99))"
    " (node (ref DEVICE0123) (pin A/9)) (node (ref X) (pin \"\")))))";

// The keys a reading makes while it adds each net are those the comparison
// makes from the net's pins.
TEST(KicadReaderTest, PinKeysMadeWhileReadingAreThoseOfThePins) {
  netlist list;
  list.matchingKeys.secret = FreshMatchingKey();
  list.matchingKeys.madeWhileAdding = true;
  ASSERT_EQ(ReadKicadText(list, kKeyedNets), kFileOk);
  ASSERT_EQ(list.Items.GetCount(), 2);
  ASSERT_EQ(list.matchingKeys.nets.size(), 2u);
  for (const NetKeys::Net& keyed : list.matchingKeys.nets) {
    std::vector<PinKey> fromPins;
    for (std::int16_t k = 0; k < keyed.net->Items.GetCount(); ++k) {
      fromPins.push_back(MakeKey(keyed.net->Pin(k)));
    }
    SortKeys(fromPins.data(), fromPins.data() + fromPins.size());
    ASSERT_EQ(keyed.size, fromPins.size());
    for (std::size_t i = 0; i < fromPins.size(); ++i) {
      EXPECT_EQ(keyed.keys[i].high, fromPins[i].high) << testing::NetText(*keyed.net) << " " << i;
      EXPECT_EQ(keyed.keys[i].low, fromPins[i].low) << testing::NetText(*keyed.net) << " " << i;
    }
  }
}

// A KiCad netlist compares with an ALT netlist of the same nets as equal,
// each with its keys made while it was read.
TEST(KicadReaderTest, ComparesEqualWithTheSameNetsReadAsAlt) {
  const MatchingKey secret = FreshMatchingKey();
  netlist kicad;
  netlist alt;
  for (netlist* list : {&kicad, &alt}) {
    list->matchingKeys.secret = secret;
    list->matchingKeys.madeWhileAdding = true;
  }
  ASSERT_EQ(ReadKicadText(kicad, kExportE), kFileOk);
  ASSERT_EQ(testing::ReadAltText(alt,
                                 "NETS\n+5V = J1/1 U1/8 R1/1 C1/1;\nNET-(U1-PB3) = U1/2 R1/2;\n"
                                 "GND = U1/4 J1/4 C1/2;\n/SDA = U1/5 J1/2;\n"),
            kFileOk);
  EXPECT_EQ(kicad == alt, -1);
}

TEST(KicadReaderTest, EachReadAppends) {
  netlist list;
  ASSERT_EQ(ReadKicadText(list, NetNamed("A")), kFileOk);
  ASSERT_EQ(ReadKicadText(list, "(export (components (comp (ref R1) (value 1k))))"), kFileOk);
  ASSERT_EQ(ReadKicadText(list, NetNamed("B")), kFileOk);
  EXPECT_EQ(Entries(list), (Strings{"1K=R1"}));
  EXPECT_EQ(Nets(list), (Strings{"A: U1/1 U2/2", "B: U1/1 U2/2"}));
}

class KicadFileTest : public testing::ScratchFileTest {
 protected:
  KicadFileTest() : ScratchFileTest("board.net") {}
  void Write(const std::string& bytes) {
    std::ofstream out(path_, std::ios::binary);
    out << bytes;
  }
};

TEST_F(KicadFileTest, ReadFromAFile) {
  Write(testing::Crlf(kExportE));
  netlist list;
  ASSERT_EQ(list.ReadFromFileKICAD(Path()), kFileOk);
  netlist fromMemory;
  ASSERT_EQ(ReadKicadText(fromMemory, kExportE), kFileOk);
  EXPECT_EQ(ReaderState(list), ReaderState(fromMemory));
}

TEST_F(KicadFileTest, AMissingFileCannotBeOpened) {
  netlist missing;
  EXPECT_EQ(missing.ReadFromFileKICAD(TString((dir_ + "/missing.net").c_str())), kCannotOpen);
  EXPECT_EQ(missing.fault, kNoFault);
}

// A failed read is told as such, not as the text it cut short.
TEST_F(KicadFileTest, AFailedReadIsAReadError) {
#ifdef _WIN32
  GTEST_SKIP() << "a directory is not opened for reading on Windows";
#else
  netlist dir;
  EXPECT_EQ(dir.ReadFromFileKICAD(TString(dir_.c_str())), kReadFailed);
  EXPECT_EQ(dir.fault, kReadError);
#endif
}

}  // namespace
}  // namespace vardelk
