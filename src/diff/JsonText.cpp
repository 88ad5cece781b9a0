#include "diff/JsonText.h"

#include <cstring>

namespace vardelk {

namespace {

bool Plain(unsigned char c) { return c >= 0x20 && c < 0x7f && c != '"' && c != '\\'; }

void Escape(TextOut& os, unsigned char c) {
  static const char kHex[] = "0123456789abcdef";
  if (c == '"' || c == '\\') {
    const char escaped[2] = {'\\', static_cast<char>(c)};
    os.Write(escaped, sizeof escaped);
    return;
  }
  const char escaped[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xf]};
  os.Write(escaped, sizeof escaped);
}

}  // namespace

// Each run of plain bytes goes out in one piece.
void WriteJsonString(TextOut& os, const unsigned char* text, std::size_t length) {
  os.Put('"');
  std::size_t run = 0;
  for (std::size_t i = 0; i < length; ++i) {
    if (Plain(text[i])) continue;
    os.Write(text + run, i - run);
    Escape(os, text[i]);
    run = i + 1;
  }
  os.Write(text + run, length - run);
  os.Put('"');
}

void WriteJsonString(TextOut& os, const TString& text) {
  WriteJsonString(os, text.string, std::strlen(text.GetBuffer()));
}

}  // namespace vardelk
