#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace vardelk::testing {

// Makes a fresh directory in the host's temporary directory and gives its
// name with "/" between directories; empty when none could be made.
inline std::string MakeScratchDir(const std::string& tag) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path base = fs::temp_directory_path(ec);
  if (ec) return std::string();
  std::mt19937_64 random(
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path dir = base / ("vardelk-" + tag + "-" + std::to_string(random() % 1000000000));
    if (fs::create_directory(dir, ec)) return dir.generic_string();
  }
  return std::string();
}

// Removes a directory with everything in it.
inline void RemoveScratchDir(const std::string& dir) {
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace vardelk::testing
