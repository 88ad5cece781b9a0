/*
 * Judges a name by its first byte alone, so an empty name is relative and rootless.
 */
#include "platform/HostPath.h"

namespace vardelk {

NameKind HostNameKind(const char* name) {
  return name[0] == '/' ? NameKind::kAbsolute : NameKind::kRelative;
}

char HostSeparator() { return '/'; }

std::size_t HostRootLength(const char* dir) { return dir[0] == '/' ? 1 : 0; }

}  // namespace vardelk
