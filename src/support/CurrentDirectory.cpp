/*
 * Turns the host's working directory into a path prefix ending in one separator, and cuts the root
 * out of that prefix for the current drive.
 */
#include "support/CurrentDirectory.h"

#include <utility>

#include "platform/HostDirectory.h"
#include "platform/HostPath.h"
#include "support/Limits.h"

namespace vardelk {

TString DirectoryPrefix(std::string dir, char separator) {
  if (dir.empty()) dir = ".";
  while (dir.size() > 1 && dir.back() == separator) dir.pop_back();
  if (dir.back() != separator) dir += separator;
  if (dir.size() > kMaxStringLength) dir = std::string(".") + separator;
  return TString(dir.c_str());
}

TString RootOf(const TString& prefix, std::size_t rootLength) {
  if (rootLength == 0 || rootLength > prefix.Length()) return prefix;
  return prefix.Copy(0, static_cast<std::uint16_t>(rootLength));
}

TString GetCurDir() {
  std::string dir;
  if (!HostWorkingDirectory(&dir)) dir = ".";
  return DirectoryPrefix(std::move(dir), HostSeparator());
}

TString GetCurDisk() {
  const TString dir = GetCurDir();
  return RootOf(dir, HostRootLength(dir.GetBuffer()));
}

}  // namespace vardelk
