#include <windows.h>

#include "platform/HostArguments.h"
// After windows.h, which it needs.
#include <shellapi.h>

#include <string>
#include <vector>

#include "platform/WideName.h"

namespace vardelk {

// The wide command line, split as CommandLineToArgvW splits it (the C
// runtime's rules but for a doubled quote inside quotes),
// each argument turned into UTF-8. The ANSI argv that the runtime built would
// have turned every character outside the code page into "?".
char** HostArguments(int* argc, char** argv) {
  static std::vector<std::string> texts;
  static std::vector<char*> pointers;
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return argv;
  for (int i = 0; i < count; ++i) {
    const std::wstring arg = wide[i];
    texts.push_back(WideToUtf8(arg.data(), arg.size()));
  }
  LocalFree(wide);
  for (std::string& text : texts) pointers.push_back(&text[0]);
  pointers.push_back(nullptr);
  *argc = count;
  return pointers.data();
}

}  // namespace vardelk
