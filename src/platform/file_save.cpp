// Atomic whole-file saves below the game root (chat logs and reports).
#include "platform/file_save.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "platform/fs.h"

namespace plat::fs {
namespace {

std::atomic<unsigned> g_saveCounter{0};

std::string ParentOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The path with every link resolved; empty when it does not exist.
std::string Resolved(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return {};
  std::string out(real);
  ::free(real);
  return out;
}

bool InsideRoot(const std::string& resolved, const std::string& root) {
  if (resolved.empty() || root.empty()) return false;
  if (resolved == root) return true;
  const std::string prefix = root == "/" ? root : root + "/";
  return resolved.compare(0, prefix.size(), prefix) == 0;
}

bool WriteAllBytes(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

}  // namespace

bool SaveFileAtomic(std::string_view gamePath, std::string_view bytes) {
  const std::optional<std::string> host = HostPath(gamePath);
  if (!host) return false;
  const std::string root = Resolved(Root());
  const std::string dir = ParentOf(*host);
  const std::string name = host->substr(dir.size() + 1);
  if (name.empty()) return false;
  struct stat st;
  if (::lstat(dir.c_str(), &st) != 0) {
    // A missing folder is made only inside the root; mkdir never follows a link at its own name.
    if (!InsideRoot(Resolved(ParentOf(dir)), root)) return false;
    if (::mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  const std::string realDir = Resolved(dir);
  if (!InsideRoot(realDir, root)) return false;
  const int dfd = ::open(realDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return false;
  const std::string tmp = "." + name + ".tmp" + std::to_string(::getpid()) + "." +
                          std::to_string(g_saveCounter.fetch_add(1));
  const int fd =
      ::openat(dfd, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    ::close(dfd);
    return false;
  }
  bool ok = WriteAllBytes(fd, bytes) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  // The rename replaces a link at the name itself, never the file it points to.
  if (!ok || ::renameat(dfd, tmp.c_str(), dfd, name.c_str()) != 0) {
    ::unlinkat(dfd, tmp.c_str(), 0);
    ::close(dfd);
    return false;
  }
  ::fsync(dfd);
  ::close(dfd);
  return true;
}

}  // namespace plat::fs
