#include "diff/FileFormat.h"

#include <cstring>

#include "formats/Blanks.h"
#include "model/Netlist.h"
#include "support/TextIn.h"

namespace vardelk {

namespace {

struct NamedFormat {
  const char* option;  // as the option value spells it
  const char* shown;   // in messages and reports
  NetlistFormat format;
};

constexpr NamedFormat kFormats[] = {
    {"alt", "ALT", NetlistFormat::kAlt},
    {"wrl", "WRL", NetlistFormat::kWrl},
    {"net", "NET", NetlistFormat::kNet},
    {"kicad", "KiCad", NetlistFormat::kKicad},
};

unsigned char Lower(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

bool SameIgnoringCase(const char* a, const char* b) {
  for (; *a != 0 && *b != 0; ++a, ++b) {
    if (Lower(static_cast<unsigned char>(*a)) != Lower(static_cast<unsigned char>(*b))) {
      return false;
    }
  }
  return *a == *b;
}

bool EndsWithIgnoringCase(const std::string& text, const char* end) {
  const std::size_t n = std::strlen(end);
  return text.size() >= n && SameIgnoringCase(text.c_str() + text.size() - n, end);
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Step 2 of FormatOf: "(" and then "export" as a word.
bool IsKicadExport(const std::string& head) {
  std::size_t at = 0;
  while (at < head.size() && IsSpace(head[at])) ++at;
  if (at == head.size() || head[at] != '(') return false;
  ++at;
  while (at < head.size() && IsSpace(head[at])) ++at;
  constexpr char kWord[] = "export";
  constexpr std::size_t kWordLength = sizeof kWord - 1;
  if (head.compare(at, kWordLength, kWord) != 0) return false;
  at += kWordLength;
  return at == head.size() || IsSpace(head[at]) || head[at] == '(' || head[at] == ')';
}

// A line longer than this is neither a keyword line nor a block line.
constexpr std::size_t kMarkLineBytes = 256;

// Step 3 of FormatOf, on each complete line of the head.
bool HasAltKeywordFirst(const std::string& head) {
  for (std::size_t at = 0;; at = head.find('\n', at) + 1) {
    const std::size_t lf = head.find('\n', at);
    if (lf == std::string::npos) return false;
    if (lf - at > kMarkLineBytes) continue;
    TString line(reinterpret_cast<const unsigned char*>(head.data() + at),
                 static_cast<std::uint16_t>(lf - at));
    PrepareLine(line);
    if (line == "(" || line == "[") return false;
    if (IsKeywordLine(line, "PARTS") || IsKeywordLine(line, "NETS")) return true;
  }
}

}  // namespace

bool FormatNamed(const char* value, NetlistFormat* format) {
  for (const NamedFormat& named : kFormats) {
    if (!SameIgnoringCase(value, named.option)) continue;
    *format = named.format;
    return true;
  }
  return false;
}

const char* FormatName(NetlistFormat format) {
  for (const NamedFormat& named : kFormats) {
    if (named.format == format) return named.shown;
  }
  return "";
}

std::string FormatList() {
  constexpr std::size_t kCount = sizeof kFormats / sizeof kFormats[0];
  std::string list;
  for (std::size_t i = 0; i < kCount; ++i) {
    if (i > 0) list += i + 1 == kCount ? " or " : ", ";
    list += kFormats[i].option;
  }
  return list;
}

NetlistFormat FormatOf(const std::string& path, const std::string& head) {
  if (EndsWithIgnoringCase(path, ".alt")) return NetlistFormat::kAlt;
  if (EndsWithIgnoringCase(path, ".wrl")) return NetlistFormat::kWrl;
  if (IsKicadExport(head)) return NetlistFormat::kKicad;
  if (HasAltKeywordFirst(head)) return NetlistFormat::kAlt;
  return NetlistFormat::kNet;
}

std::string HeadOf(const std::string& path) {
  std::string head;
  TextIn in;
  if (!in.Open(path.c_str())) return head;
  for (int c = in.get(); c >= 0 && head.size() < kHeadBytes; c = in.get()) {
    head.push_back(static_cast<char>(c));
  }
  return head;
}

}  // namespace vardelk
