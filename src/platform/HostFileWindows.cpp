#include <windows.h>

#include <cstring>
#include <string>

#include "platform/HostFile.h"
#include "platform/WideName.h"

namespace vardelk {

namespace {

// The largest piece handed to one WriteFile or WriteConsoleW call.
constexpr std::size_t kPiece = 1 << 20;
// Console text goes through a buffer on the stack, so that a fatal exit can
// print without the heap.
constexpr std::size_t kConsoleChunk = 1024;

HANDLE Handle(HostHandle file) { return reinterpret_cast<HANDLE>(file); }

bool IsConsole(HANDLE h) {
  DWORD mode;
  return GetFileType(h) == FILE_TYPE_CHAR && GetConsoleMode(h, &mode) != 0;
}

bool WriteBytes(HANDLE h, const unsigned char* data, std::size_t size) {
  while (size > 0) {
    const DWORD piece = static_cast<DWORD>(size < kPiece ? size : kPiece);
    DWORD written = 0;
    if (WriteFile(h, data, piece, &written, nullptr) == 0 || written == 0) return false;
    data += written;
    size -= written;
  }
  return true;
}

bool WriteWide(HANDLE h, const wchar_t* text, std::size_t size) {
  while (size > 0) {
    DWORD written = 0;
    if (WriteConsoleW(h, text, static_cast<DWORD>(size), &written, nullptr) == 0 || written == 0)
      return false;
    text += written;
    size -= written;
  }
  return true;
}

// How many bytes of text[0, size) end on a whole UTF-8 sequence: a sequence
// cut by the end of the piece waits for the next piece.
std::size_t WholeSequences(const unsigned char* text, std::size_t size) {
  for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
    const unsigned char c = text[size - back];
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte
    const std::size_t need = c >= 0xF8 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return need > back ? size - back : size;
  }
  return size;
}

// The bytes of a sequence that the last console write cut short.
unsigned char gCarry[4];
std::size_t gCarried = 0;

// Shows UTF-8 text in the console as the characters it stands for; a byte
// that is not UTF-8 shows as U+FFFD.
bool WriteConsoleText(HANDLE h, const unsigned char* data, std::size_t size) {
  unsigned char bytes[kConsoleChunk + sizeof gCarry];
  wchar_t wide[kConsoleChunk + sizeof gCarry];
  while (size > 0) {
    std::memcpy(bytes, gCarry, gCarried);
    const std::size_t take = size < kConsoleChunk ? size : kConsoleChunk;
    std::memcpy(bytes + gCarried, data, take);
    const std::size_t have = gCarried + take;
    data += take;
    size -= take;
    const std::size_t whole = WholeSequences(bytes, have);
    gCarried = have - whole;
    std::memcpy(gCarry, bytes + whole, gCarried);
    const int chars = MultiByteToWideChar(CP_UTF8, 0, reinterpret_cast<const char*>(bytes),
                                          static_cast<int>(whole), wide,
                                          static_cast<int>(sizeof wide / sizeof wide[0]));
    if (whole > 0 && chars <= 0) return false;
    if (!WriteWide(h, wide, static_cast<std::size_t>(chars))) return false;
  }
  return true;
}

}  // namespace

HostHandle HostOpenForReading(const char* path) {
  std::wstring name;
  if (!WideFileName(path, &name)) return kNoHandle;
  const HANDLE h = CreateFileW(name.c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  return h == INVALID_HANDLE_VALUE ? kNoHandle : reinterpret_cast<HostHandle>(h);
}

long HostRead(HostHandle file, void* buf, std::size_t size) {
  DWORD got = 0;
  const DWORD want = static_cast<DWORD>(size < kPiece ? size : kPiece);
  if (ReadFile(Handle(file), buf, want, &got, nullptr) != 0) return static_cast<long>(got);
  // A pipe whose writer has gone is at its end.
  return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
}

bool HostWriteAll(HostHandle file, const void* data, std::size_t size) {
  const HANDLE h = Handle(file);
  const auto* bytes = static_cast<const unsigned char*>(data);
  return IsConsole(h) ? WriteConsoleText(h, bytes, size) : WriteBytes(h, bytes, size);
}

bool HostClose(HostHandle file) { return CloseHandle(Handle(file)) != 0; }

// Windows writes a file's cached pages out on its own schedule and has no
// request to start it early; the sync at the end does it all.
void HostStartWriteback(HostHandle, std::uint64_t, std::uint64_t) {}

HostHandle HostStandardOutput() {
  const HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
  return h == nullptr || h == INVALID_HANDLE_VALUE ? kNoHandle : reinterpret_cast<HostHandle>(h);
}

HostHandle HostStandardError() {
  const HANDLE h = GetStdHandle(STD_ERROR_HANDLE);
  return h == nullptr || h == INVALID_HANDLE_VALUE ? kNoHandle : reinterpret_cast<HostHandle>(h);
}

bool HostConsoleCrLf() { return true; }

}  // namespace vardelk
