// The KiCad netlist, read only: the S-expression that KiCad's schematic
// editor exports,
//
//   (export (version "E") (design ...)
//     (components (comp (ref "R1") (value "10k") ...) ...)
//     (libparts ...) (libraries ...)
//     (nets (net (code "1") (name "GND")
//             (node (ref "U1") (pin "7") (pinfunction "GND") (pintype ...)) ...) ...))
//
// or with bare atoms, as older versions write it. The file is one list whose
// head is "export"; in it the lists (components (comp ...)) give component
// entries (the reference as Name, the value as Comp) and (nets (net ...))
// give nets, named by their (name ...), with a pin REF/PIN for each
// (node (ref REF) (pin PIN)). Heads are matched in any letter case. Every
// other list, and every list below those, is skipped however deeply it
// nests; atoms where no text is taken are passed over. A node without a
// (ref ...) or (pin ...) gets an empty text there.
//
// Faults, each a read failure with what was read before it kept: a list
// left open at the end or a ")" with no list open; a quoted atom without its
// closing quote; an atom or a REF/PIN longer than a string holds; a text that
// is not one (export ...) list (an empty one, another head, anything but
// blanks after it); and the limits of the model. A failed read of the host
// is told as such, whatever the text before it.

#include <cstdint>
#include <cstring>

#include "formats/KicadRecords.h"
#include "formats/NetlistFile.h"
#include "formats/SexprScanner.h"
#include "model/Netlist.h"
#include "support/TextIn.h"

namespace vardelk {

namespace {

// What a list is to the reader, by its head and the list around it.
enum Place : std::int8_t {
  kSkipped,
  kExport,
  kComponents,
  kComp,
  kCompRef,
  kCompValue,
  kNets,
  kNet,
  kNetName,
  kNode,
  kNodeRef,
  kNodePin,
};

struct PlaceRule {
  Place parent;
  const char* head;
  Place place;
};

constexpr PlaceRule kPlaceRules[] = {
    {kExport, "COMPONENTS", kComponents},
    {kComponents, "COMP", kComp},
    {kComp, "REF", kCompRef},
    {kComp, "VALUE", kCompValue},
    {kExport, "NETS", kNets},
    {kNets, "NET", kNet},
    {kNet, "NAME", kNetName},
    {kNet, "NODE", kNode},
    {kNode, "REF", kNodeRef},
    {kNode, "PIN", kNodePin},
};

// The deepest list that is not skipped: export, nets, net, node, ref.
constexpr int kDeepestPlace = 5;

bool IsHead(const SexprScanner& tokens, const char* head) {
  const std::size_t length = std::strlen(head);
  return tokens.AtomLength() == length && std::memcmp(tokens.Atom(), head, length) == 0;
}

Place PlaceOf(Place parent, const SexprScanner& tokens) {
  for (const PlaceRule& rule : kPlaceRules) {
    if (rule.parent == parent && IsHead(tokens, rule.head)) return rule.place;
  }
  return kSkipped;
}

// The lists of a KiCad netlist, token by token: the places of the lists open
// down to the deepest one read, and a count of those open below it, which
// are skipped, so that no depth costs more than a counter.
class KicadLists {
 public:
  explicit KicadLists(KicadRecords& records) : records_(records) {}

  // Takes one token; false when the reading ends, at the end of the text
  // or at a fault of its lists (Fault()).
  bool Take(SexprScanner::Token token, const SexprScanner& tokens);
  std::int16_t Fault() const { return fault_; }

 private:
  bool Stop(std::int16_t fault) {
    fault_ = fault;
    return false;
  }
  bool Skip(SexprScanner::Token token);
  bool Head(SexprScanner::Token token, const SexprScanner& tokens);
  bool Outside(SexprScanner::Token token);
  bool Inside(SexprScanner::Token token, const SexprScanner& tokens);
  void TakeAtom(const SexprScanner& tokens);
  void Start(Place place);
  void End(Place place);
  KicadText* FieldText(Place place);

  KicadRecords& records_;
  Place places_[kDeepestPlace] = {};
  int depth_ = 0;
  std::uint64_t skipped_ = 0;  // lists open in the skipped list, itself included
  bool headNext_ = false;      // a list has opened: its head comes next
  bool exportRead_ = false;
  bool fieldTaken_ = false;  // the field list open has given its text
  std::int16_t fault_ = kNoFault;
};

bool KicadLists::Take(SexprScanner::Token token, const SexprScanner& tokens) {
  if (skipped_ > 0) return Skip(token);
  if (headNext_) return Head(token, tokens);
  if (depth_ == 0) return Outside(token);
  return Inside(token, tokens);
}

bool KicadLists::Skip(SexprScanner::Token token) {
  if (token == SexprScanner::kOpen) ++skipped_;
  if (token == SexprScanner::kClose) --skipped_;
  return token == SexprScanner::kEnd ? Stop(kKicadUnbalanced) : true;
}

// The token after a "(": an atom is the list's head; a list without one is
// skipped.
bool KicadLists::Head(SexprScanner::Token token, const SexprScanner& tokens) {
  headNext_ = false;
  if (token == SexprScanner::kEnd) return Stop(kKicadUnbalanced);
  if (depth_ == 0 && (token != SexprScanner::kAtom || !IsHead(tokens, "EXPORT"))) {
    return Stop(kKicadNotExportList);
  }
  if (token == SexprScanner::kOpen) skipped_ = 2;
  if (token != SexprScanner::kAtom) return true;
  const Place place = depth_ == 0 ? kExport : PlaceOf(places_[depth_ - 1], tokens);
  if (place == kSkipped) {
    skipped_ = 1;
    return true;
  }
  places_[depth_++] = place;
  Start(place);
  return true;
}

// Before the export list only its "(" may come, after it only the end.
bool KicadLists::Outside(SexprScanner::Token token) {
  if (token == SexprScanner::kClose) return Stop(kKicadUnbalanced);
  if (token == SexprScanner::kEnd && exportRead_) return false;
  if (token == SexprScanner::kOpen && !exportRead_) {
    headNext_ = true;
    return true;
  }
  return Stop(kKicadNotExportList);
}

bool KicadLists::Inside(SexprScanner::Token token, const SexprScanner& tokens) {
  switch (token) {
    case SexprScanner::kOpen:
      headNext_ = true;
      return true;
    case SexprScanner::kClose:
      End(places_[--depth_]);
      exportRead_ = depth_ == 0;
      return true;
    case SexprScanner::kAtom:
      TakeAtom(tokens);
      return true;
    default:
      return Stop(kKicadUnbalanced);
  }
}

// The first atom of a field list gives the field's text: a reference or a
// pin is an item, a name or a value is not.
void KicadLists::TakeAtom(const SexprScanner& tokens) {
  const Place place = places_[depth_ - 1];
  KicadText* text = FieldText(place);
  if (text == nullptr || fieldTaken_) return;
  const bool item = place == kCompRef || place == kNodeRef || place == kNodePin;
  text->Take(tokens.Atom(), tokens.AtomLength(), item);
  fieldTaken_ = true;
}

KicadText* KicadLists::FieldText(Place place) {
  switch (place) {
    case kCompRef:
      return &records_.compRef;
    case kCompValue:
      return &records_.compValue;
    case kNetName:
      return &records_.netName;
    case kNodeRef:
      return &records_.nodeRef;
    case kNodePin:
      return &records_.nodePin;
    default:
      return nullptr;
  }
}

void KicadLists::Start(Place place) {
  if (place == kComp) records_.StartComp();
  if (place == kNet) records_.StartNet();
  if (place == kNode) records_.StartNode();
  KicadText* text = FieldText(place);
  if (text != nullptr) {
    text->Clear();
    fieldTaken_ = false;
  }
}

void KicadLists::End(Place place) {
  if (place == kComp) records_.EndComp();
  if (place == kNet) records_.EndNet();
  if (place == kNode) records_.EndNode();
}

}  // namespace

std::int16_t netlist::ReadFromFileKICAD(const TString& filename) {
  return ReadFile(filename, [this](TextIn& in) { return ReadKICAD(in); });
}

// The texts that reach the model hold no zero byte and no line feed, as
// those of the line readers.
std::int16_t netlist::ReadKICAD(TextIn& in) {
  textsFromLines = Empty();
  SexprScanner tokens(in);
  KicadRecords records(*this);
  KicadLists lists(records);
  std::int16_t broken = kNoFault;
  while (fault == kNoFault) {
    const SexprScanner::Token token = tokens.Next();
    if (token == SexprScanner::kBroken) {
      broken = tokens.Fault();
      break;
    }
    if (!lists.Take(token, tokens)) {
      broken = lists.Fault();
      break;
    }
  }
  if (fault == kNoFault && !in.bad()) fault = broken;
  return ReadResult(in, *this);
}

}  // namespace vardelk
