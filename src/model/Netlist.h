#pragma once

#include <cstddef>
#include <cstdint>

#include "model/Circuit.h"
#include "model/CompName.h"
#include "model/NetKeys.h"
#include "support/AList.h"
#include "support/Store.h"
#include "support/TString.h"

namespace vardelk {

// Why a reader stopped before the end of its file (netlist::fault).
enum ReadFault : std::int16_t {
  kNoFault = 0,
  kLineTooLong,       // a line longer than a string holds
  kStatementTooLong,  // the gathered text of one statement, likewise
  kTooManyNets,
  kTooManyEntries,
  kTooManyPins,  // in one net
  kReadError,    // the host failed to read the file
  // A KiCad netlist that is not one well-formed (export ...) list.
  kKicadUnbalanced,     // a list never closed, or a ")" with no list open
  kKicadUnterminated,   // a quoted atom without its closing quote
  kKicadAtomTooLong,    // an atom longer than a string holds
  kKicadPinTooLong,     // a node's REF/PIN, likewise
  kKicadNotExportList,  // no (export ...) list, or text after it
};

// The line that names the fault, for the console, or null for kNoFault.
const char* ReadFaultText(std::int16_t fault);

// Results of the readers and writers.
constexpr std::int16_t kFileOk = 0;
constexpr std::int16_t kCannotOpen = -1;
constexpr std::int16_t kReadFailed = -2;   // see fault
constexpr std::int16_t kWriteFailed = -2;  // a write or the replacement failed

class TextIn;
class TextOut;

// The bytes that part the items of a statement's item list: space, comma and
// semicolon.
constexpr unsigned char kItemSeparators[] = {' ', ',', ';'};
constexpr bool IsItemSeparator(unsigned char c) {
  for (const unsigned char separator : kItemSeparators) {
    if (c == separator) return true;
  }
  return false;
}

// A pin given by its key: the device, a separator and the namepin in
// text[0, length), the separator at separatorAt (the device's length), so
// that a "/" or "-" in the device or the namepin stays where it is. The text
// has a pad (kTextPad readable bytes past it), as the items of AddNetOf.
struct KeyedPin {
  const unsigned char* text;
  std::uint16_t length;
  std::uint16_t separatorAt;
};

// One netlist in memory: its nets and component entries in file order, and the
// state its line handlers share while a reader fills it. The records, their
// list nodes and their texts are carved from the netlist's own store, which
// goes back to the heap as a whole after they have been destroyed.
class netlist {
 public:
  Store store;
  std::int16_t mode;
  TString onenet;
  TString namenet;
  AList Items;  // circuit*
  AList TComp;  // CompName*
  // Set when a statement broke a limit of the model; the reader then stops.
  std::int16_t fault;
  // True when every record was made by a reader from the lines of a file,
  // which hold no zero byte and no line feed, so that their texts hold
  // neither: the ALT writer then puts them without looking at their bytes.
  // A reader sets it when it starts on an empty netlist; a line handler given
  // a string clears it.
  bool textsFromLines;
  // The keys of the nets for the comparison (see NetKeys).
  NetKeys matchingKeys;

  netlist();
  ~netlist();
  netlist(const netlist&) = delete;
  netlist& operator=(const netlist&) = delete;

  circuit* Net(std::int16_t index) const { return static_cast<circuit*>(Items[index]); }
  CompName* Entry(std::int16_t index) const { return static_cast<CompName*>(TComp[index]); }

  // Line handlers; each takes one prepared line (comment cut, upper case).
  void stringALT(TString& x);
  void StringTabComp(TString& x);
  void stringWRL(TString& x);
  void stringNET(TString& x);
  void StrTabCompNET(TString& x);

  // Turn the statement in namenet and onenet into records.
  std::int16_t AddNet();
  std::int16_t AddComp();
  // The same for a statement whose item list is items[0, count), which has
  // a pad (see kTextPad), while onenet is empty: the records of gathering that piece and calling
  // AddNet or AddComp, without the copy.
  std::int16_t AddNetOf(const unsigned char* items, std::uint16_t count);
  std::int16_t AddCompOf(const unsigned char* items, std::uint16_t count);
  // The same two for the name name[0, nameLength), which has no blanks, in
  // place of namenet (which is left as it is).
  std::int16_t AddNetOf(const unsigned char* name, std::uint16_t nameLength,
                        const unsigned char* items, std::uint16_t count);
  std::int16_t AddCompOf(const unsigned char* name, std::uint16_t nameLength,
                         const unsigned char* items, std::uint16_t count);
  // The net named name[0, nameLength), which has no blanks, of the pins
  // keys[0, count), with AddNet's limits.
  std::int16_t AddNetOfKeys(const unsigned char* name, std::uint16_t nameLength,
                            const KeyedPin* keys, std::size_t count);

  std::int16_t ReadFromFileALT(const TString& filename);
  std::int16_t WriteToFileALT(const TString& filename);
  std::int16_t ReadFromFileWRL(const TString& filename);
  std::int16_t ReadFromFileNET(const TString& filename);
  std::int16_t WriteToFileNET(const TString& filename);
  std::int16_t ReadFromFileKICAD(const TString& filename);

  // The writers' text, to any stream (the file writers use a text-mode one).
  void WriteALT(TextOut& os) const;

  // The readers' loops over an open stream, for files and for memory.
  std::int16_t ReadALT(TextIn& in);
  std::int16_t ReadWRL(TextIn& in);
  std::int16_t ReadNET(TextIn& in);
  std::int16_t ReadKICAD(TextIn& in);

  // -1 when the two netlists pair off net by net, else 0; sets the tags.
  std::int16_t operator==(netlist& obj2);

  // Whether the netlist holds no record and no statement being read.
  bool Empty() const;

  // Appends text[0, count) and one space to onenet; false (and fault set) when
  // onenet would grow past the string limit.
  bool Gather(const unsigned char* text, std::uint16_t count);
};

// Cuts a line at its first "%" and turns a to z into upper case.
void PrepareLine(TString& line);

}  // namespace vardelk
