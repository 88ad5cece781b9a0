#include <cstring>

#include "platform/HostPath.h"

namespace vardelk {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// "C:\" or "C:/" at name.
bool IsDriveRoot(const char* name) {
  return IsDriveLetter(name[0]) && name[1] == ':' && IsSeparator(name[2]);
}

// The length of "server\share\" at name (the closing separator included, or
// the end of the text when there is none); 0 when the share is missing.
std::size_t ShareLength(const char* name) {
  std::size_t at = 0;
  for (int part = 0; part < 2; ++part) {
    const std::size_t start = at;
    while (name[at] != 0 && !IsSeparator(name[at])) ++at;
    if (at == start) return 0;
    if (name[at] != 0) ++at;
  }
  return at;
}

}  // namespace

// Full names: "C:\x", "C:/x", "\\server\share\x", "//server/share/x" and the
// "\\?\" and "\\.\" forms. "\x" starts at the root of the current drive.
// "C:x" (relative to drive C's own directory) is a plain name: it is
// appended like any other.
NameKind HostNameKind(const char* name) {
  if (IsDriveRoot(name)) return NameKind::kAbsolute;
  if (IsSeparator(name[0]) && IsSeparator(name[1])) return NameKind::kAbsolute;
  if (IsSeparator(name[0])) return NameKind::kDriveRooted;
  return NameKind::kRelative;
}

char HostSeparator() { return '\\'; }

std::size_t HostRootLength(const char* dir) {
  if (IsDriveRoot(dir)) return 3;
  if (!IsSeparator(dir[0]) || !IsSeparator(dir[1])) return 0;
  const char* rest = dir + 2;
  if ((rest[0] == '?' || rest[0] == '.') && IsSeparator(rest[1])) {
    rest += 2;
    if (IsDriveRoot(rest)) return static_cast<std::size_t>(rest - dir) + 3;
    if (std::strncmp(rest, "UNC", 3) != 0 || !IsSeparator(rest[3])) return 0;
    rest += 4;
  }
  const std::size_t share = ShareLength(rest);
  return share == 0 ? 0 : static_cast<std::size_t>(rest - dir) + share;
}

}  // namespace vardelk
