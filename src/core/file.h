// File: a game file read whole from the data archives or the loose data folder under a data path,
// or a file opened for writing under an explicit path; MakeDataPath, FileExists and the read-folder
// flag.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/content_buffer.h"

namespace plat::fs {
class OsFile;
}

// Set while the client information is read when it asks for the loose data folder first.
extern bool g_readFolder;

// Writes "data\" + `name` into `out` (drive prefix kept, "//" collapsed). False, with `out`
// empty, when the result does not fit `outSize` bytes with its terminating zero.
bool MakeDataPath(char* out, size_t outSize, const char* name);

// True when an archive holds the data path of `name`, else when the disk has a file or folder
// there.
bool FileExists(const char* name);

// The check for names that come from servers or data files before they reach the file layer:
// refuses empty names, drive letters, leading separators and ".." parts.
bool IsSafeDataName(std::string_view name);

class File {
 public:
  static constexpr size_t kNameSize = 128;
  static constexpr int kModeRead = 0;

  File();
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Mode 0 reads `name` whole (data path; archives and the data folder); an odd mode creates
  // `name` for writing (showing the name in the "Error" box on failure); other modes fail.
  bool Open(const char* name, int mode);
  bool Read(void* dest, uint32_t count);
  bool Write(const void* src, uint32_t count);
  bool Seek(int32_t offset, int origin);
  void Close();

  // Read mode: the content (followed by 8 zero bytes when it came from an archive) and its size.
  const uint8_t* GetBuf() const { return m_buf.get(); }
  uint8_t* GetBuf() { return m_buf.get(); }
  uint32_t GetSize() const { return m_size; }
  uint32_t GetPos() const { return m_cursor; }
  const char* GetName() const { return m_fileName; }
  bool IsOpen() const { return m_handle != nullptr || m_buf != nullptr; }

 private:
  std::unique_ptr<plat::fs::OsFile> m_handle;  // write mode only
  ContentBuffer m_buf;                         // read mode only
  uint32_t m_cursor = 0;
  uint32_t m_size = 0;
  char m_fileName[kNameSize] = {};
};
