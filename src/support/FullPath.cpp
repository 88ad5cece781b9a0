#include "support/FullPath.h"

#include <cstring>

#include "platform/HostPath.h"
#include "support/Limits.h"

namespace vardelk {

namespace {

// What goes in front of the name: hdir, the drive part of its root, or nothing.
TString PlaceOf(const TString& hdir, const char* name) {
  switch (HostNameKind(name)) {
    case NameKind::kAbsolute:
      return TString();
    case NameKind::kDriveRooted: {
      // The root without its closing separator: the name brings its own.
      const std::size_t root = HostRootLength(hdir.GetBuffer());
      return root == 0 ? TString() : hdir.Copy(0, static_cast<std::uint16_t>(root - 1));
    }
    case NameKind::kRelative:
      break;
  }
  return hdir;
}

}  // namespace

bool FullPath(const TString& hdir, const char* name, TString* path) {
  const TString place = PlaceOf(hdir, name);
  if (place.Length() + std::strlen(name) > kMaxStringLength) return false;
  *path = place + name;
  return true;
}

}  // namespace vardelk
