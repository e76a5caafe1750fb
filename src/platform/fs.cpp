// Host file system for the client: game paths to host paths (case-insensitive A-Z lookup,
// code-page names to UTF-8), POSIX files and read-only mappings.
#include "platform/fs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/codepage.h"

namespace plat::fs {
namespace {

std::mutex g_rootLock;
std::string g_root;
bool g_rootSet = false;
std::atomic<size_t> g_mapLimit{0};

bool EqualFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldAz(a[i]) != FoldAz(b[i])) return false;
  }
  return true;
}

bool PathExists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// A folder's entries with their names in a code page, kept while the folder is unchanged: the
// same pictures are looked for on every frame, and most of them in the same few folders.
struct Listing {
  dev_t dev = 0;
  ino_t ino = 0;
  timespec changed{};  // the folder's status change time (entries, times, owner: any change)
  uint32_t codePage = 0;
  std::vector<std::pair<std::string, std::string>> entries;  // (host name, in the code page)
};
std::mutex g_listingLock;
std::map<std::string, std::shared_ptr<const Listing>> g_listings;
constexpr size_t kMaxListings = 256;

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The entries of `dir`, read again when its identity or its status change time changed (which no
// program can set back). A folder changed less than two seconds before it is read is not kept:
// an entry the coarse clock stamps with the same time could be added after the read without
// changing the folder's time.
std::shared_ptr<const Listing> ReadListing(const std::string& dir, uint32_t codePage) {
  struct stat st;
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
  {
    std::lock_guard<std::mutex> guard(g_listingLock);
    auto it = g_listings.find(dir);
    if (it != g_listings.end()) {
      const Listing& l = *it->second;
      if (l.dev == st.st_dev && l.ino == st.st_ino && SameTime(l.changed, st.st_ctim) &&
          l.codePage == codePage)
        return it->second;
    }
  }
  DIR* d = opendir(dir.c_str());
  if (!d) return nullptr;
  auto made = std::make_shared<Listing>();
  Listing& listing = *made;
  listing.dev = st.st_dev;
  listing.ino = st.st_ino;
  listing.changed = st.st_ctim;
  listing.codePage = codePage;
  std::string converted;
  while (dirent* e = readdir(d)) {
    std::string_view name(e->d_name);
    if (name == "." || name == "..") continue;
    if (!codepage::FromUtf8(codePage, name, &converted)) converted.clear();
    listing.entries.emplace_back(std::string(name), converted);
  }
  closedir(d);
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  if (now.tv_sec - st.st_ctim.tv_sec >= 2) {
    std::lock_guard<std::mutex> guard(g_listingLock);
    if (g_listings.size() >= kMaxListings) g_listings.clear();
    g_listings[dir] = made;
  }
  return made;
}

// Finds the entry of `dir` whose name, in the game's code page or as raw bytes, equals
// `component` with 'A'-'Z' folded. Empty when there is none.
std::string FindFolded(const std::string& dir, std::string_view component) {
  const std::shared_ptr<const Listing> listing = ReadListing(dir, codepage::DefaultCodePage());
  if (!listing) return std::string();
  for (const auto& [name, converted] : listing->entries) {
    if (EqualFolded(name, component) || (!converted.empty() && EqualFolded(converted, component)))
      return name;
  }
  return std::string();
}

// Reads exactly `count` bytes at `offset`.
bool PreadAll(int fd, uint64_t offset, void* dest, size_t count) {
  uint8_t* p = static_cast<uint8_t*>(dest);
  size_t done = 0;
  while (done < count) {
    ssize_t n = pread(fd, p + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

void SetRoot(std::string_view hostFolder) {
  std::lock_guard<std::mutex> guard(g_rootLock);
  g_root.assign(hostFolder);
  while (g_root.size() > 1 && g_root.back() == '/') g_root.pop_back();
  g_rootSet = true;
}

const std::string& Root() {
  std::lock_guard<std::mutex> guard(g_rootLock);
  if (!g_rootSet) {
    char buf[4096];
    g_root = getcwd(buf, sizeof buf) ? buf : ".";
    g_rootSet = true;
  }
  return g_root;
}

std::optional<std::string> HostPath(std::string_view gamePath) {
  if (gamePath.empty() || gamePath[0] == '\\' || gamePath[0] == '/') return std::nullopt;
  // Split on both separators; "." and empty parts vanish, ".." climbs but never above the root.
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t i = 0; i <= gamePath.size(); ++i) {
    if (i < gamePath.size() && gamePath[i] != '\\' && gamePath[i] != '/') continue;
    std::string_view part = gamePath.substr(start, i - start);
    start = i + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (parts.empty()) return std::nullopt;
      parts.pop_back();
      continue;
    }
    if (part.find(':') != std::string_view::npos && parts.empty()) return std::nullopt;  // drive
    if (part.find('\0') != std::string_view::npos) return std::nullopt;
    parts.push_back(part);
  }
  std::string path = Root();
  bool resolving = true;
  uint32_t codePage = codepage::DefaultCodePage();
  for (std::string_view part : parts) {
    std::string utf8;
    if (!codepage::ToUtf8(codePage, part, &utf8)) utf8.assign(part);  // raw bytes as a fallback
    std::string candidate = path + "/" + utf8;
    if (resolving && !PathExists(candidate)) {
      std::string match = FindFolded(path, part);
      if (match.empty() && utf8 != part) match = FindFolded(path, utf8);
      if (match.empty()) {
        resolving = false;  // the rest does not exist yet: keep its spelling
      } else {
        candidate = path + "/" + match;
      }
    }
    path = std::move(candidate);
  }
  return path;
}

bool Exists(std::string_view gamePath) {
  auto host = HostPath(gamePath);
  struct stat st;
  return host && stat(host->c_str(), &st) == 0;
}

namespace {

// Opens a regular file for reading; -1 for anything else. Gives its size when asked.
int OpenRegularFile(const char* host, uint64_t* size) {
  int fd = open(host, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -1;
  }
  if (size) *size = static_cast<uint64_t>(st.st_size);
  return fd;
}

}  // namespace

// OsFile

OsFile::~OsFile() { Close(); }

bool OsFile::OpenRead(std::string_view gamePath) {
  Close();
  auto host = HostPath(gamePath);
  if (!host) return false;
  fd_ = OpenRegularFile(host->c_str(), nullptr);
  return fd_ >= 0;
}

bool OsFile::OpenReadInside(std::string_view gamePath, std::string_view folder) {
  Close();
  auto host = HostPath(gamePath);
  auto folderHost = HostPath(folder);
  if (!host || !folderHost) return false;
  char* realFolder = ::realpath(folderHost->c_str(), nullptr);
  if (!realFolder) return false;
  std::string inside = realFolder;
  std::free(realFolder);
  if (inside.empty() || inside.back() != '/') inside += '/';
  // O_NONBLOCK: a FIFO in the folder must not block the open (it is refused as no regular file).
  const int fd = open(host->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return false;
  }
  // The opened file's own path, every link resolved.
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  std::vector<char> real(4096);
  const ssize_t n = ::readlink(link, real.data(), real.size());
  if (n <= 0 || size_t(n) >= real.size() ||
      std::string_view(real.data(), size_t(n)).substr(0, inside.size()) != inside) {
    close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

bool OsFile::CreateReadWrite(std::string_view gamePath) {
  Close();
  auto host = HostPath(gamePath);
  if (!host) return false;
  fd_ = open(host->c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  return fd_ >= 0;
}

bool OsFile::CreateNew(std::string_view gamePath) {
  Close();
  auto host = HostPath(gamePath);
  if (!host) return false;
  fd_ = open(host->c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  return fd_ >= 0;
}

bool OsFile::OpenAppend(std::string_view gamePath) {
  Close();
  auto host = HostPath(gamePath);
  if (!host) return false;
  fd_ = open(host->c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  return fd_ >= 0;
}

bool OsFile::Read(void* dest, uint32_t count, uint32_t* got) {
  if (got) *got = 0;
  if (fd_ < 0) return false;
  uint8_t* p = static_cast<uint8_t*>(dest);
  uint32_t done = 0;
  while (done < count) {
    ssize_t n = read(fd_, p + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (got) *got = done;
      return false;
    }
    if (n == 0) break;
    done += static_cast<uint32_t>(n);
  }
  if (got) *got = done;
  return true;
}

bool OsFile::Write(const void* src, uint32_t count) {
  if (fd_ < 0) return false;
  const uint8_t* p = static_cast<const uint8_t*>(src);
  uint32_t done = 0;
  while (done < count) {
    ssize_t n = write(fd_, p + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<uint32_t>(n);
  }
  return true;
}

bool OsFile::Seek(int64_t offset, int origin) {
  if (fd_ < 0) return false;
  int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : -1;
  if (whence < 0) return false;
  return lseek(fd_, static_cast<off_t>(offset), whence) >= 0;
}

bool OsFile::ReadAt(uint64_t offset, void* dest, size_t count) {
  if (fd_ < 0) return false;
  return PreadAll(fd_, offset, dest, count);
}

uint64_t OsFile::Size() const {
  struct stat st;
  if (fd_ < 0 || fstat(fd_, &st) != 0) return 0;
  return static_cast<uint64_t>(st.st_size);
}

void OsFile::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

// FileMapping

FileMapping::~FileMapping() { Close(); }

bool FileMapping::Open(std::string_view path, bool isGamePath) {
  Close();
  std::string host;
  if (isGamePath) {
    auto resolved = HostPath(path);
    if (!resolved) return false;
    host = std::move(*resolved);
  } else {
    host.assign(path);
  }
  uint64_t size = 0;
  fd_ = OpenRegularFile(host.c_str(), &size);
  if (fd_ < 0) return false;
  size_ = size;
  return true;
}

const uint8_t* FileMapping::Map(uint64_t offset, size_t length) {
  Unmap();
  if (fd_ < 0 || length == 0) return nullptr;
  size_t limit = g_mapLimit.load();
  if (limit != 0 && length > limit) return nullptr;
  void* view = mmap(nullptr, length, PROT_READ, MAP_SHARED, fd_, static_cast<off_t>(offset));
  if (view == MAP_FAILED) return nullptr;
  view_ = view;
  viewLength_ = length;
  return static_cast<const uint8_t*>(view);
}

void FileMapping::Unmap() {
  if (view_) munmap(view_, viewLength_);
  view_ = nullptr;
  viewLength_ = 0;
}

bool FileMapping::ReadAt(uint64_t offset, void* dest, size_t count) {
  if (fd_ < 0) return false;
  return PreadAll(fd_, offset, dest, count);
}

void FileMapping::Close() {
  Unmap();
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  size_ = 0;
}

uint64_t FileMapping::Granularity() {
  static const uint64_t page = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
  return page;
}

void FileMapping::SetMapLimitForTest(size_t bytes) { g_mapLimit = bytes; }

}  // namespace plat::fs
