#pragma once

#include <cstddef>
#include <cstdint>

namespace vardelk {

// An open file of the host: a descriptor on POSIX, a handle on Windows.
using HostHandle = std::intptr_t;
constexpr HostHandle kNoHandle = -1;

// Opens an existing file for reading its bytes as they are (no text-mode
// translation by the host); the name is UTF-8. kNoHandle when it cannot be
// opened.
HostHandle HostOpenForReading(const char* path);
// Reads up to `size` bytes: how many were read, 0 at the end, -1 on failure.
long HostRead(HostHandle file, void* buf, std::size_t size);
// Writes all of data, going on after partial writes; false on failure.
bool HostWriteAll(HostHandle file, const void* data, std::size_t size);
// False when the host reported a failure on closing.
bool HostClose(HostHandle file);
// Asks the host to start writing [offset, offset + size) of a file to its
// device and returns at once, so that a later sync of the file has less left
// to wait for. Nothing where the host has no such request; never a failure.
void HostStartWriteback(HostHandle file, std::uint64_t offset, std::uint64_t size);

// Standard output. A console shows the text, taken as UTF-8; anything else
// gets the bytes as they are.
HostHandle HostStandardOutput();
// Standard error, the same way.
HostHandle HostStandardError();
// Whether console messages end their lines with CR LF on this host (a bare
// line feed otherwise).
bool HostConsoleCrLf();

}  // namespace vardelk
