// Folder searches and tree removal on POSIX directories, descending by directory handle so that a
// symbolic link is never followed.
#include "platform/folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/codepage.h"
#include "platform/fs.h"

namespace plat::fs {
namespace {

// Deeper trees are left in place rather than risk running out of handles or stack.
constexpr int kMaxDepth = 256;

// Compares byte by byte, so in a double-byte code page such as 949 a '?' covers half of a two-byte
// character.
bool Matches(std::string_view pattern, std::string_view name) {
  // "*.*" needs this shortcut because the loop below would demand a real dot and turn away a name
  // such as "README".
  if (pattern == "*.*" || pattern == "*") return true;
  // Iterative wildcard match with one back-tracking point per '*'.
  size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || FoldAz(pattern[p]) == FoldAz(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      // Mismatch after a '*': the star takes one more byte and matching restarts just behind it.
      // For "a*b" against "aXbYb", the first 'b' matches but leaves "Yb" over, so the star grows
      // from "X" to "XbY" and the last 'b' ends the match. Only the latest star is ever retried.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Pattern left over after the name ends may only be stars, so "a*" matches "a" but "a?" does
  // not.
  return p == pattern.size();
}

// Empties the directory open as `dirFd`. True when everything in it was removed.
bool RemoveContents(int dirFd, int depth) {
  if (depth > kMaxDepth) return false;
  // closedir also closes the descriptor given to fdopendir, so the listing runs on a duplicate and
  // dirFd stays open for the calls below. The caller still closes dirFd.
  int listFd = dup(dirFd);
  if (listFd < 0) return false;
  DIR* d = fdopendir(listFd);
  if (!d) {
    close(listFd);
    return false;
  }
  // Names are gathered before anything is deleted, so that removals do not disturb the readdir in
  // progress.
  std::vector<std::string> files, folders;
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    if (fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    (S_ISDIR(st.st_mode) ? folders : files).push_back(name);
  }
  closedir(d);
  bool ok = true;
  for (const std::string& name : files) {
    struct stat st;
    // Only regular files get the write bit: fchmodat with flags 0 follows links, so doing this for
    // a link would change the mode of its target.
    if (fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
        !(st.st_mode & S_IWUSR)) {
      fchmodat(dirFd, name.c_str(), st.st_mode | S_IWUSR, 0);
    }
    // A failure is remembered but does not stop the loop; the rest of the folder is still emptied.
    ok &= unlinkat(dirFd, name.c_str(), 0) == 0;
  }
  for (const std::string& name : folders) {
    // O_NOFOLLOW makes the open fail if the folder was replaced by a link after it was listed.
    const int sub = openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub < 0) {
      ok = false;
      continue;
    }
    ok &= RemoveContents(sub, depth + 1);
    close(sub);
    // AT_REMOVEDIR succeeds only on an empty folder, so this has to come after the recursive call.
    ok &= unlinkat(dirFd, name.c_str(), AT_REMOVEDIR) == 0;
  }
  return ok;
}

}  // namespace

std::vector<std::string> FindEntries(std::string_view folder, std::string_view pattern) {
  std::vector<std::string> names;
  const auto host = HostPath(folder);
  if (!host) return names;
  DIR* d = opendir(host->c_str());
  if (!d) return names;
  const uint32_t codePage = codepage::DefaultCodePage();
  std::string converted;
  while (dirent* e = readdir(d)) {
    const std::string_view raw(e->d_name);
    if (raw == "." || raw == "..") continue;
    // A name with no form in the code page keeps its bytes as they are on disk, so it is still
    // matched and listed rather than dropped.
    const std::string name =
        codepage::FromUtf8(codePage, raw, &converted) ? converted : std::string(raw);
    if (Matches(pattern, name)) names.push_back(name);
  }
  closedir(d);
  return names;
}

std::vector<PlainFileInfo> FindPlainFiles(std::string_view folder, std::string_view pattern) {
  std::vector<PlainFileInfo> files;
  const auto host = HostPath(folder);
  if (!host) return files;
  DIR* d = opendir(host->c_str());
  if (!d) return files;
  // This descriptor belongs to d and is valid only until closedir; it must not be closed
  // separately.
  const int dirFd = dirfd(d);
  const uint32_t codePage = codepage::DefaultCodePage();
  std::string converted;
  while (dirent* e = readdir(d)) {
    const std::string_view raw(e->d_name);
    struct stat st;
    // The type test also drops "." and "..", which are folders, so no separate check for them is
    // needed.
    if (fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    std::string name = codepage::FromUtf8(codePage, raw, &converted) ? converted : std::string(raw);
    if (!Matches(pattern, name)) continue;
    files.push_back({std::move(name), uint64_t(st.st_size),
                     int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec});
  }
  closedir(d);
  return files;
}

bool IsPlainFile(std::string_view path) {
  const auto host = HostPath(path);
  struct stat st;
  return host && lstat(host->c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool ReadPlainFile(std::string_view path, size_t maxBytes, std::vector<uint8_t>* out) {
  if (!out) return false;
  out->clear();
  const auto host = HostPath(path);
  if (!host) return false;
  // O_NOFOLLOW refuses a link as the last component; O_NONBLOCK keeps a FIFO from blocking the
  // open before fstat turns it away.
  const int fd = open(host->c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  // An empty file is refused along with oversized ones.
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
            uint64_t(st.st_size) <= maxBytes;
  if (ok) {
    // The size from fstat fixes how much is read; bytes appended to the file afterwards are left
    // out.
    out->resize(size_t(st.st_size));
    size_t got = 0;
    while (ok && got < out->size()) {
      const ssize_t n = read(fd, out->data() + got, out->size() - got);
      if (n <= 0) ok = false;  // shrunk while read, or an error
      else got += size_t(n);
    }
  }
  close(fd);
  // After a failed read the caller gets an empty vector, never a partial file.
  if (!ok) out->clear();
  return ok;
}

bool RemoveTree(std::string_view path) {
  const auto host = HostPath(path);
  if (!host || *host == Root()) return false;  // never the game folder itself
  // A path that is itself a link or a plain file fails to open here, and nothing is removed.
  const int fd = open(host->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = RemoveContents(fd, 0);
  close(fd);
  // rmdir stands first so that it is tried even when the contents were not fully removed.
  return rmdir(host->c_str()) == 0 && ok;
}

bool MakeFolder(std::string_view path) {
  const auto host = HostPath(path);
  if (!host) return false;
  struct stat st;
  // stat follows links, so a link to a folder counts as an existing folder, while a file of that
  // name gives false.
  if (stat(host->c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  return mkdir(host->c_str(), 0777) == 0;
}

bool RemoveFile(std::string_view path) {
  const auto host = HostPath(path);
  if (!host) return false;
  struct stat st;
  if (lstat(host->c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  // chmod follows links, hence the test for a regular file first.
  if (S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR)) chmod(host->c_str(), st.st_mode | S_IWUSR);
  return unlink(host->c_str()) == 0;
}

}  // namespace plat::fs
