// The host file system as the client sees it: game paths (code-page bytes, backslashes, any letter
// case) become '/' paths under the game root, resolved case-insensitively (A-Z) and converted to
// UTF-8; plain files with Windows-style seeks; read-only memory mapping with positioned-read
// fallback.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat::fs {

// 'A'-'Z' folded to 'a'-'z', every other byte kept: the case rule of game paths.
inline char FoldAz(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The folder that game paths are relative to (the working folder of the original client).
// Default: the process's current directory at first use. Tests point it at a temporary folder.
void SetRoot(std::string_view hostFolder);
const std::string& Root();

// The host path of a game path, or nullopt when it is refused: a drive prefix ("D:"), a leading
// separator, a path that climbs above the root with "..", or a name with no form in UTF-8. Each
// existing component is matched exactly first, then by folding 'A'-'Z' only; components that do not
// exist yet keep their (converted) spelling. Names are converted from the default code page.
std::optional<std::string> HostPath(std::string_view gamePath);

// True when the game path names an existing file or folder.
bool Exists(std::string_view gamePath);

// An operating-system file opened through a game path.
class OsFile {
 public:
  OsFile() = default;
  ~OsFile();
  OsFile(const OsFile&) = delete;
  OsFile& operator=(const OsFile&) = delete;

  // Opens an existing file for reading.
  bool OpenRead(std::string_view gamePath);
  // Opens an existing file for reading only when it lies inside the game folder `folder` once
  // every symbolic link is resolved: a link inside the folder may name another file of it, never
  // one outside. Checked on the opened file, so a link changed meanwhile cannot slip past.
  bool OpenReadInside(std::string_view gamePath, std::string_view folder);
  // Creates (or truncates) a file for reading and writing.
  bool CreateReadWrite(std::string_view gamePath);
  // Creates a file that does not exist yet; false when it exists (never truncated) or cannot be
  // made.
  bool CreateNew(std::string_view gamePath);
  // Opens a file for appending, creating it when missing: every write goes to its end.
  bool OpenAppend(std::string_view gamePath);
  bool IsOpen() const { return fd_ >= 0; }
  // Reads up to `count` bytes at the file pointer; `got` receives the bytes read. False on error.
  bool Read(void* dest, uint32_t count, uint32_t* got);
  // Writes all `count` bytes at the file pointer.
  bool Write(const void* src, uint32_t count);
  // Moves the file pointer: origin 0 from the start, 1 from the current position, 2 from the end.
  bool Seek(int64_t offset, int origin);
  // Reads exactly `count` bytes at `offset` without moving the file pointer.
  bool ReadAt(uint64_t offset, void* dest, size_t count);
  uint64_t Size() const;
  void Close();

 private:
  int fd_ = -1;
};

// A read-only mapping of a whole file, viewed through windows.
class FileMapping {
 public:
  FileMapping() = default;
  ~FileMapping();
  FileMapping(const FileMapping&) = delete;
  FileMapping& operator=(const FileMapping&) = delete;

  // Opens the file for reading (a host path, or a game path when `isGamePath`). False when it
  // cannot be opened.
  bool Open(std::string_view path, bool isGamePath = true);
  bool IsOpen() const { return fd_ >= 0; }
  uint64_t Size() const { return size_; }
  // Maps `length` bytes at `offset` (a multiple of Granularity()), replacing the current view.
  // Null when the system (or the test limit) refuses.
  const uint8_t* Map(uint64_t offset, size_t length);
  void Unmap();
  // Positioned read without any mapping.
  bool ReadAt(uint64_t offset, void* dest, size_t count);
  void Close();

  // The alignment views start at.
  static uint64_t Granularity();
  // Test seam: views longer than `bytes` are refused as if the address space were short (0: no
  // limit). Lets tests reach the window halving and the positioned-read fallback.
  static void SetMapLimitForTest(size_t bytes);

 private:
  int fd_ = -1;
  uint64_t size_ = 0;
  void* view_ = nullptr;
  size_t viewLength_ = 0;
};

}  // namespace plat::fs
