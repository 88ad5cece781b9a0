#pragma once

#include <string>

namespace vardelk::testing {

// The bytes of a text with every LF written as CR LF, as the tool writes its
// files.
inline std::string Crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// The text of an ALT file as the writer lays it out, with LF line ends: the
// header, the PARTS section holding `parts` and the NETS section holding
// `nets` (statements with their line feeds).
inline std::string AltText(const std::string& parts, const std::string& nets) {
  return "\nBOARD = ORCAD.PCB;\n\nPARTS\n\n" + parts + "\nNETS\n\n" + nets;
}

// The bytes of such a file as the tool writes it: CR LF line ends.
inline std::string AltFile(const std::string& parts, const std::string& nets) {
  return Crlf(AltText(parts, nets));
}

}  // namespace vardelk::testing
