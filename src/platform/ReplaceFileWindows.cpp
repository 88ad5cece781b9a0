#include <windows.h>
// windows.h names a function of its own ReplaceFile (a macro), which would
// rename the class.
#undef ReplaceFile

#include <string>

#include "platform/GuardedFile.h"
#include "platform/ProcessSetup.h"
#include "platform/ReplaceFile.h"
#include "platform/WideName.h"

namespace vardelk {

namespace {

// A name is at most this many UTF-16 units; the temporary name must fit too.
constexpr std::size_t kMaxNameLength = 255;
constexpr std::size_t kTempTail = 7;  // "." and six characters
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE Handle(HostHandle file) { return reinterpret_cast<HANDLE>(file); }

std::size_t BaseStart(const std::wstring& path) {
  const std::size_t cut = path.find_last_of(L"\\/:");
  return cut == std::wstring::npos ? 0 : cut + 1;
}

// Six characters that differ from one attempt to the next; lower case and
// digits, since names differing in case are one name here.
std::wstring TempTail(unsigned attempt) {
  static const wchar_t kChars[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
  unsigned long long seed = GetTickCount64() ^ (GetCurrentProcessId() * 2654435761ull) ^
                            (attempt * 0x9E3779B97F4A7C15ull);
  std::wstring tail = L".";
  for (int i = 0; i < 6; ++i) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    tail += kChars[(seed >> 33) % 36];
  }
  return tail;
}

// Creates ".<name>.xxxxxx" beside the target, for writing and shared with
// nobody; INVALID_HANDLE_VALUE when it cannot be made.
HANDLE CreateTemp(const std::wstring& target, std::wstring* temp) {
  const std::size_t start = BaseStart(target);
  std::wstring base = target.substr(start);
  const std::size_t room = kMaxNameLength - 1 - kTempTail;
  if (base.size() > room) {
    base.resize(room);
    if (IS_HIGH_SURROGATE(base.back())) base.pop_back();
  }
  const std::wstring stem = target.substr(0, start) + L"." + base;
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    *temp = stem + TempTail(attempt);
    // Shared for deleting only: a fatal exit or the console's control handler
    // removes the file by its name while this handle still holds it.
    const HANDLE h = CreateFileW(temp->c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                                 CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) return h;
    const DWORD why = GetLastError();
    if (why != ERROR_FILE_EXISTS && why != ERROR_ALREADY_EXISTS) break;
  }
  temp->clear();
  return INVALID_HANDLE_VALUE;
}

enum class Target { kMissing, kFile, kDevice, kRefused };

// What the name is now: no file, a file that may be replaced, a device or a
// pipe (NUL, COM1, \\.\pipe\x), or something that must not be written (a
// directory, a read-only file, a name that cannot be looked at).
Target Classify(const std::wstring& name) {
  const HANDLE h = CreateFileW(name.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    return GetLastError() == ERROR_FILE_NOT_FOUND ? Target::kMissing : Target::kRefused;
  }
  const DWORD type = GetFileType(h);
  BY_HANDLE_FILE_INFORMATION info;
  const bool known = GetFileInformationByHandle(h, &info) != 0;
  CloseHandle(h);
  if (type != FILE_TYPE_DISK) return Target::kDevice;
  if (!known) return Target::kRefused;
  const DWORD refused = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY;
  return (info.dwFileAttributes & refused) != 0 ? Target::kRefused : Target::kFile;
}

HANDLE OpenInPlace(const std::wstring& name) {
  return CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                     OPEN_EXISTING, 0, nullptr);
}

void RemoveTemp(std::string* temp) {
  std::wstring name;
  if (temp->empty()) return;
  if (Utf8ToWide(temp->c_str(), &name)) DeleteFileW(name.c_str());
  UnguardFile();
  temp->clear();
}

}  // namespace

ReplaceFile::ReplaceFile() : file_(kNoHandle), inPlace_(false) {}

ReplaceFile::~ReplaceFile() { Abandon(); }

bool ReplaceFile::Open(const char* path) {
  Abandon();
  std::wstring target;
  if (!WideFileName(path, &target)) return false;
  const Target kind = Classify(target);
  if (kind == Target::kRefused) return false;
  inPlace_ = kind == Target::kDevice;
  std::wstring temp;
  // The temporary file is guarded from the moment it exists.
  HoldEndingSignals();
  HANDLE h = inPlace_ ? OpenInPlace(target) : CreateTemp(target, &temp);
  temp_ = WideToUtf8(temp.data(), temp.size());
  if (h != INVALID_HANDLE_VALUE && !temp_.empty() && !GuardFile(temp_.c_str())) {
    CloseHandle(h);
    DeleteFileW(temp.c_str());
    h = INVALID_HANDLE_VALUE;
  }
  ReleaseEndingSignals();
  if (h == INVALID_HANDLE_VALUE) {
    temp_.clear();
    inPlace_ = false;
    return false;
  }
  target_ = WideToUtf8(target.data(), target.size());
  file_ = reinterpret_cast<HostHandle>(h);
  out_.AttachFile(file_, true);
  if (!inPlace_) out_.StartWritebackEvery(kReplaceWritebackBytes);
  return true;
}

// The temporary file is flushed to the disk, then moved over the target in
// one step that is itself written through.
bool ReplaceFile::Commit() {
  if (file_ == kNoHandle) return false;
  const HANDLE h = Handle(file_);
  bool ok = out_.Flush();
  if (!inPlace_) ok = FlushFileBuffers(h) != 0 && ok;
  // Nothing more may reach the handle once it is closed.
  out_.AttachMemory(true);
  file_ = kNoHandle;
  ok = CloseHandle(h) != 0 && ok;
  if (inPlace_) return ok;
  std::wstring temp;
  std::wstring target;
  if (ok && Utf8ToWide(temp_.c_str(), &temp) && Utf8ToWide(target_.c_str(), &target) &&
      MoveFileExW(temp.c_str(), target.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) {
    UnguardFile();
    temp_.clear();
    return true;
  }
  RemoveTemp(&temp_);
  return false;
}

void ReplaceFile::Abandon() {
  if (file_ != kNoHandle) {
    out_.AttachMemory(true);
    CloseHandle(Handle(file_));
    file_ = kNoHandle;
  }
  RemoveTemp(&temp_);
  inPlace_ = false;
}

}  // namespace vardelk
