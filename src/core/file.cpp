// File: whole-file reads from the archives or the data folder (order chosen by g_readFolder),
// bounded reads and seeks over the content, and explicit-path writes.
#include "core/file.h"

#include <cstring>
#include <string>

#include "core/archive_set.h"
#include "core/error_msg.h"
#include "platform/fs.h"

// Serves reads from a memory copy and writes through an open handle; Open's mode decides which of
// the two a File holds, and Read and Seek check the handle first. Reading names pass through
// MakeDataPath and then try archives and disk in the order this flag sets, the second only when
// the first yields nothing. Names for writing are used as given.
bool g_readFolder = false;

bool MakeDataPath(char* out, size_t outSize, const char* name) {
  if (!out || outSize == 0) return false;
  out[0] = '\0';
  if (!name) return false;
  std::string path = std::string("data\\") + name;
  size_t colon = path.find(':');
  // "data\C:\x" has its colon at 6, so five characters go and "C:\x" remains. The prefix
  // guarantees that colon - 1 is not negative.
  if (colon != std::string::npos) path.erase(0, colon - 1);  // a drive letter drops the prefix
  for (size_t pair; (pair = path.find("//")) != std::string::npos;) path.erase(pair + 1, 1);
  if (path.size() >= outSize) return false;
  std::memcpy(out, path.c_str(), path.size() + 1);
  return true;
}

bool FileExists(const char* name) {
  char path[256];
  if (!MakeDataPath(path, sizeof path, name)) return false;
  if (GetArchiveSet().Contains(path)) return true;
  return plat::fs::Exists(path);
}

bool IsSafeDataName(std::string_view name) {
  if (name.empty() || name[0] == '\\' || name[0] == '/') return false;
  if (name.find(':') != std::string_view::npos) return false;
  if (name.find('\0') != std::string_view::npos) return false;
  size_t start = 0;
  // Runs one step past the end so that the last part is checked too: "a\.." is refused, while
  // "a..b" passes because only a whole part counts.
  for (size_t i = 0; i <= name.size(); ++i) {
    if (i < name.size() && name[i] != '\\' && name[i] != '/') continue;
    if (name.substr(start, i - start) == "..") return false;
    start = i + 1;
  }
  return true;
}

File::File() = default;
File::~File() { Close(); }

namespace {

// Reads a loose file whole; an empty file yields nothing.
ContentBuffer ReadFromDisk(const char* path, uint32_t* size) {
  plat::fs::OsFile file;
  if (!file.OpenRead(path)) return nullptr;
  uint64_t length = file.Size();
  if (length == 0 || length > UINT32_MAX) return nullptr;
  ContentBuffer buffer = AllocContentBuffer(length);
  if (!buffer) return nullptr;
  uint32_t got = 0;
  // A short read is treated as a failure, so a caller never gets a partly filled buffer.
  if (!file.Read(buffer.get(), static_cast<uint32_t>(length), &got) || got != length) {
    return nullptr;
  }
  *size = static_cast<uint32_t>(length);
  return buffer;
}

}  // namespace

bool File::Open(const char* name, int mode) {
  // Releases the previous file first, so even a failed Open leaves the object closed.
  Close();
  if (!name) return false;
  if (mode == kModeRead) {
    if (!MakeDataPath(m_fileName, sizeof m_fileName, name)) return false;
    m_cursor = 0;
    uint32_t size = 0;
    ContentBuffer content;
    if (g_readFolder) {
      content = ReadFromDisk(m_fileName, &size);
      if (!content) content = GetArchiveSet().ReadFile(m_fileName, &size);
    } else {
      content = GetArchiveSet().ReadFile(m_fileName, &size);
      if (!content) content = ReadFromDisk(m_fileName, &size);
    }
    if (!content) return false;
    m_buf = std::move(content);
    m_size = size;
    return true;
  }
  if ((mode & 1) == 0) return false;

  size_t length = std::strlen(name);
  bool fits = length < sizeof m_fileName;
  if (fits) std::memcpy(m_fileName, name, length + 1);
  auto handle = std::make_unique<plat::fs::OsFile>();
  if (!fits || !handle->CreateReadWrite(name)) {
    m_fileName[0] = '\0';
    ShowErrorMsg(name);
    return false;
  }
  m_size = static_cast<uint32_t>(handle->Size());
  m_handle = std::move(handle);
  return true;
}

bool File::Read(void* dest, uint32_t count) {
  if (m_handle) {
    uint32_t got = 0;
    return m_handle->Read(dest, count, &got);
  }
  if (!m_buf) return false;
  // The 64-bit sum cannot wrap: a cursor of 10 with a count of 0xFFFFFFFF is refused. A refused
  // read copies nothing and leaves the cursor in place.
  if (uint64_t{m_cursor} + count > m_size) return false;
  if (count) std::memcpy(dest, m_buf.get() + m_cursor, count);
  m_cursor += count;
  return true;
}

bool File::Write(const void* src, uint32_t count) {
  if (!m_handle) return false;
  return m_handle->Write(src, count);
}

bool File::Seek(int32_t offset, int origin) {
  if (m_handle) return m_handle->Seek(offset, origin);
  if (!m_buf) return false;
  uint32_t position;
  switch (origin) {
    case 0:
      position = static_cast<uint32_t>(offset);
      break;
    case 1:
      // Negative offsets work through unsigned wraparound: cursor 10 with offset -4 gives 6.
      // Offset -20 gives 4294967286, which normally exceeds the size, so the check below moves the
      // cursor to the end and fails.
      position = m_cursor + static_cast<uint32_t>(offset);
      break;
    case 2:
      position = m_size + static_cast<uint32_t>(offset);
      break;
    default:
      return false;
  }
  if (position > m_size) {
    m_cursor = m_size;
    return false;
  }
  m_cursor = position;
  return true;
}

// Can be called repeatedly. m_fileName is kept, so GetName still answers afterwards.
void File::Close() {
  if (m_handle) m_handle->Close();
  m_handle.reset();
  m_buf.reset();
  m_cursor = 0;
  m_size = 0;
}
