#include "formats/KicadByPaths.h"

#include <string>
#include <vector>

#include "formats/NetlistFile.h"
#include "support/Limits.h"
#include "support/SixteenBytes.h"

namespace vardelk {

namespace {

struct Token {
  enum Kind { kOpen, kClose, kAtom } kind;
  std::string text;
};

// The tokens of a whole text up to the first broken atom, and what broke it.
struct Tokens {
  std::vector<Token> list;
  std::int16_t fault = kNoFault;
};

bool IsBlankOrControl(unsigned char c) { return c <= 0x20; }

bool EndsBareAtom(unsigned char c) {
  return IsBlankOrControl(c) || c == '(' || c == ')' || c == '"';
}

bool IsOctal(char c) { return c >= '0' && c <= '7'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// The text of the escape whose letter is text[*at - 1], the characters it
// takes moved past; false when the text ends inside it.
std::string Escape(const std::string& text, std::size_t* at) {
  const char e = text[*at - 1];
  const std::string known = "\"\\abfnrtv";
  const std::string meant = "\"\\\a\b\f\n\r\t\v";
  if (known.find(e) != std::string::npos) return std::string(1, meant[known.find(e)]);
  if (e == '\n') return "";
  unsigned value = 0;
  if (IsOctal(e)) {
    value = static_cast<unsigned>(e - '0');
    for (int k = 0; k < 2 && *at < text.size() && IsOctal(text[*at]); ++k) {
      value = value * 8 + static_cast<unsigned>(text[(*at)++] - '0');
    }
    return std::string(1, static_cast<char>(value & 0xFF));
  }
  if (e == 'x' && *at < text.size() && HexValue(text[*at]) >= 0) {
    for (int k = 0; k < 2 && *at < text.size() && HexValue(text[*at]) >= 0; ++k) {
      value = value * 16 + static_cast<unsigned>(HexValue(text[(*at)++]));
    }
    return std::string(1, static_cast<char>(value));
  }
  return std::string("\\") + e;
}

// The quoted atom whose text starts at text[*at]; sets *fault when it breaks.
std::string QuotedAtom(const std::string& text, std::size_t* at, std::int16_t* fault) {
  std::string atom;
  for (;;) {
    if (atom.size() > kMaxStringLength) {
      *fault = kKicadAtomTooLong;
      return atom;
    }
    if (*at >= text.size()) break;
    const char c = text[(*at)++];
    if (c == '"') return atom;
    if (c != '\\') {
      atom += c;
      continue;
    }
    if (*at >= text.size()) break;
    ++*at;
    atom += Escape(text, at);
  }
  *fault = kKicadUnterminated;
  return atom;
}

Tokens Cut(const std::string& text) {
  Tokens tokens;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (IsBlankOrControl(c)) {
      ++at;
    } else if (c == '(' || c == ')') {
      tokens.list.push_back({c == '(' ? Token::kOpen : Token::kClose, ""});
      ++at;
    } else {
      std::string atom;
      if (c == '"') {
        ++at;
        atom = QuotedAtom(text, &at, &tokens.fault);
      } else {
        const std::size_t from = at;
        while (at < text.size() && !EndsBareAtom(static_cast<unsigned char>(text[at]))) ++at;
        atom = text.substr(from, at - from);
        if (atom.size() > kMaxStringLength) tokens.fault = kKicadAtomTooLong;
      }
      if (tokens.fault != kNoFault) return tokens;
      tokens.list.push_back({Token::kAtom, Upper(atom)});
    }
  }
  return tokens;
}

// An open list: its head, when its first token is an atom.
struct Frame {
  bool headed;
  std::string head;
};

// What the path of open lists names, by the heads from the outermost down.
enum class Place {
  kNone,
  kExport,
  kComp,
  kCompRef,
  kCompValue,
  kNet,
  kNetName,
  kNode,
  kNodeRef,
  kNodePin
};

Place PlaceOfPath(const std::vector<Frame>& path) {
  static const struct {
    std::vector<std::string> heads;
    Place place;
  } kPaths[] = {
      {{"EXPORT"}, Place::kExport},
      {{"EXPORT", "COMPONENTS", "COMP"}, Place::kComp},
      {{"EXPORT", "COMPONENTS", "COMP", "REF"}, Place::kCompRef},
      {{"EXPORT", "COMPONENTS", "COMP", "VALUE"}, Place::kCompValue},
      {{"EXPORT", "NETS", "NET"}, Place::kNet},
      {{"EXPORT", "NETS", "NET", "NAME"}, Place::kNetName},
      {{"EXPORT", "NETS", "NET", "NODE"}, Place::kNode},
      {{"EXPORT", "NETS", "NET", "NODE", "REF"}, Place::kNodeRef},
      {{"EXPORT", "NETS", "NET", "NODE", "PIN"}, Place::kNodePin},
  };
  for (const auto& known : kPaths) {
    if (known.heads.size() != path.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < path.size(); ++i) {
      same = same && path[i].headed && path[i].head == known.heads[i];
    }
    if (same) return known.place;
  }
  return Place::kNone;
}

// The texts of the records being read, kept as the model takes them; each
// key with its pad.
struct Texts {
  std::string compRef, compValue, netName, nodeRef, nodePin;
  std::vector<std::string> keys;
  std::vector<std::uint16_t> separators;
};

std::string Kept(const std::string& atom, bool item) {
  std::string kept;
  for (char c : atom) {
    const bool separator = c == ' ' || c == ',' || c == ';';
    if (!IsBlankOrControl(static_cast<unsigned char>(c)) && !(item && separator)) kept += c;
  }
  return kept;
}

std::string* FieldOf(Texts& texts, Place place) {
  switch (place) {
    case Place::kCompRef:
      return &texts.compRef;
    case Place::kCompValue:
      return &texts.compValue;
    case Place::kNetName:
      return &texts.netName;
    case Place::kNodeRef:
      return &texts.nodeRef;
    case Place::kNodePin:
      return &texts.nodePin;
    default:
      return nullptr;
  }
}

const unsigned char* Bytes(const std::string& text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

// The walk over the tokens, by the path of the lists open.
class PathWalk {
 public:
  explicit PathWalk(netlist& list) : list_(list) {}
  // The fault of the walk up to the end of the tokens, else kNoFault.
  std::int16_t Walk(const std::vector<Token>& tokens);
  // The fault of the end of the tokens: lists left open, no export list.
  std::int16_t EndFault() const;

 private:
  std::int16_t Open(const Token* next);
  void Headed(const Token& token);
  void Take(const Token& atom);
  std::int16_t Close();
  void Ended(Place place);
  void EndNode();
  void EndNet();

  netlist& list_;
  std::vector<Frame> path_;
  Texts texts_;
  bool exportRead_ = false;
  bool fieldTaken_ = false;
};

// Each list's head is known when the token after its "(" is seen.
std::int16_t PathWalk::Walk(const std::vector<Token>& tokens) {
  for (std::size_t i = 0; i < tokens.size() && list_.fault == kNoFault; ++i) {
    const Token& token = tokens[i];
    const Token* next = i + 1 < tokens.size() ? &tokens[i + 1] : nullptr;
    std::int16_t fault = kNoFault;
    if (token.kind == Token::kOpen) {
      fault = Open(next);
      if (fault == kNoFault && next != nullptr && next->kind == Token::kAtom) Headed(tokens[++i]);
    } else if (token.kind == Token::kClose) {
      fault = Close();
    } else if (path_.empty()) {
      fault = kKicadNotExportList;
    } else {
      Take(token);
    }
    if (fault != kNoFault) return fault;
  }
  return kNoFault;
}

std::int16_t PathWalk::EndFault() const {
  if (!path_.empty()) return kKicadUnbalanced;
  return exportRead_ ? kNoFault : kKicadNotExportList;
}

// An atom in a (ref ...), (value ...), (name ...) or (pin ...) list: the
// first gives the list's text.
void PathWalk::Take(const Token& atom) {
  const Place place = PlaceOfPath(path_);
  std::string* field = FieldOf(texts_, place);
  if (field == nullptr || fieldTaken_) return;
  const bool item =
      place == Place::kCompRef || place == Place::kNodeRef || place == Place::kNodePin;
  *field = Kept(atom.text, item);
  fieldTaken_ = true;
}

// A list opened where `next` follows (null at the end of the tokens).
std::int16_t PathWalk::Open(const Token* next) {
  if (path_.empty() && exportRead_) return kKicadNotExportList;
  const bool headed = next != nullptr && next->kind == Token::kAtom;
  if (path_.empty() && next != nullptr && (!headed || next->text != "EXPORT")) {
    return kKicadNotExportList;
  }
  path_.push_back({false, ""});
  return kNoFault;
}

void PathWalk::Headed(const Token& token) {
  path_.back() = {true, token.text};
  const Place place = PlaceOfPath(path_);
  if (place == Place::kComp) texts_.compRef = texts_.compValue = "";
  if (place == Place::kNet) {
    texts_.netName = "";
    texts_.keys.clear();
    texts_.separators.clear();
  }
  if (place == Place::kNode) texts_.nodeRef = texts_.nodePin = "";
  std::string* field = FieldOf(texts_, place);
  if (field == nullptr) return;
  *field = "";
  fieldTaken_ = false;
}

std::int16_t PathWalk::Close() {
  if (path_.empty()) return kKicadUnbalanced;
  const Place place = PlaceOfPath(path_);
  path_.pop_back();
  Ended(place);
  if (path_.empty()) exportRead_ = true;
  return kNoFault;
}

void PathWalk::Ended(Place place) {
  if (place == Place::kComp && !texts_.compRef.empty()) {
    std::string ref = texts_.compRef + std::string(kTextPad, '\0');
    list_.AddCompOf(Bytes(texts_.compValue), static_cast<std::uint16_t>(texts_.compValue.size()),
                    Bytes(ref), static_cast<std::uint16_t>(texts_.compRef.size()));
  }
  if (place == Place::kNode) EndNode();
  if (place == Place::kNet) EndNet();
}

void PathWalk::EndNode() {
  if (texts_.keys.size() == static_cast<std::size_t>(kMaxListCount)) {
    list_.fault = kTooManyPins;
    return;
  }
  const std::string key = texts_.nodeRef + "/" + texts_.nodePin;
  if (key.size() > kMaxStringLength) {
    list_.fault = kKicadPinTooLong;
    return;
  }
  texts_.keys.push_back(key + std::string(kTextPad, '\0'));
  texts_.separators.push_back(static_cast<std::uint16_t>(texts_.nodeRef.size()));
}

void PathWalk::EndNet() {
  std::vector<KeyedPin> keys;
  for (std::size_t i = 0; i < texts_.keys.size(); ++i) {
    const std::size_t length = texts_.keys[i].size() - kTextPad;
    keys.push_back(
        {Bytes(texts_.keys[i]), static_cast<std::uint16_t>(length), texts_.separators[i]});
  }
  list_.AddNetOfKeys(Bytes(texts_.netName), static_cast<std::uint16_t>(texts_.netName.size()),
                     keys.data(), keys.size());
}

}  // namespace

// A fault of the text counts only where the tokens before it hold none; the
// end of the text must leave the export list read and closed.
std::int16_t ReadKicadByPaths(netlist& list, TextIn& in) {
  list.textsFromLines = list.Empty();
  std::string text;
  for (int c = in.get(); c >= 0; c = in.get()) text += static_cast<char>(c);
  const Tokens tokens = Cut(text);
  PathWalk walk(list);
  std::int16_t fault = walk.Walk(tokens.list);
  if (fault == kNoFault) fault = tokens.fault;
  if (fault == kNoFault && list.fault == kNoFault) fault = walk.EndFault();
  if (list.fault == kNoFault && !in.bad()) list.fault = fault;
  return ReadResult(in, list);
}

}  // namespace vardelk
