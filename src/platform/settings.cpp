// The settings store: the in-memory tree, its text file format and the atomic file rewrite.
#include "platform/settings.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/message_box.h"

namespace plat {
namespace {

// Keeps a registry-like tree of keys and typed values in memory and mirrors it in one text file.
// SettingsStore loads the file on first use, answers queries and changes under its mutex, and
// marks itself dirty until Flush writes the whole tree to a temporary file and renames it into
// place. SettingsKey is the handle callers use: it remembers its store and path, and flushes on
// Close if it wrote something. Lookups ignore ASCII case through folded map keys, while the
// spelling first used is kept for the file. A file that cannot be used is moved aside, so that
// saving defaults does not destroy it.
constexpr const char* kFileName = "settings.reg";
// The settings file is a few kilobytes; anything this large is not one (and is not read into
// memory).
constexpr uint64_t kMaxFileSize = 16u << 20;
// What an editor may put at the start of a text file.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// ASCII letters only and independent of the locale, so the same name folds alike on every
// computer; other bytes stay as they are.
char FoldChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Fold(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = FoldChar(c);
  return out;
}

const char* HiveName(Hive hive) {
  return hive == Hive::kLocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

// Splits a key path into components; false for an empty path, an empty component or a control
// byte (which the file could not hold in a section line).
bool SplitPath(std::string_view path, std::vector<std::string_view>& parts) {
  // The parts are views into path and last only as long as its text. "Software\Quillfen" gives
  // two; a leading, trailing or doubled backslash gives an empty part and fails.
  parts.clear();
  if (path.empty()) return false;
  size_t start = 0;
  while (true) {
    size_t end = path.find('\\', start);
    std::string_view part = path.substr(start, end == std::string_view::npos ? end : end - start);
    if (part.empty()) return false;
    for (char c : part)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    parts.push_back(part);
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

std::string FullPath(Hive hive, std::string_view path) {
  std::string full = HiveName(hive);
  full += '\\';
  full += path;
  return full;
}

// Writes printable ASCII only, whatever the input: a newline becomes \x0a, so a value cannot break
// its line, and ReadQuoted turns each escape back into the same byte.
void AppendQuoted(std::string& out, const uint8_t* data, size_t size) {
  static const char kHex[] = "0123456789abcdef";
  out += '"';
  for (size_t i = 0; i < size; ++i) {
    uint8_t b = data[i];
    if (b == '"' || b == '\\') {
      out += '\\';
      out += static_cast<char>(b);
    } else if (b < 0x20 || b >= 0x7F) {
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += static_cast<char>(b);
    }
  }
  out += '"';
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a quoted, escaped text at the start of `s`; advances `s` past the closing quote.
bool ReadQuoted(std::string_view& s, std::string& out) {
  out.clear();
  if (s.empty() || s[0] != '"') return false;
  // On failure s is not advanced, and out may hold the part read so far; callers must drop it.
  size_t i = 1;
  while (i < s.size()) {
    char c = s[i];
    if (c == '"') {
      s.remove_prefix(i + 1);
      return true;
    }
    if (c == '\\') {
      if (i + 1 >= s.size()) return false;
      char e = s[i + 1];
      if (e == '\\' || e == '"') {
        out += e;
        i += 2;
      } else if (e == 'x' && i + 3 < s.size() && HexDigit(s[i + 2]) >= 0 &&
                 HexDigit(s[i + 3]) >= 0) {
        // Two hex digits make one byte: \x41 is 4 * 16 + 1 = 65, the letter A.
        out += static_cast<char>(HexDigit(s[i + 2]) * 16 + HexDigit(s[i + 3]));
        i += 4;
      } else {
        return false;
      }
      continue;
    }
    // Unescaped bytes from 0x80 up are accepted too, so text typed in an editor is read even
    // though AppendQuoted would escape it.
    out += c;
    ++i;
  }
  return false;
}

std::string_view TrimRight(std::string_view s) {
  // The carriage return is included so that files with Windows line ends parse.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// Reads a regular file of at most kMaxFileSize bytes. Anything else (a FIFO, a device, a folder,
// a larger file) fails with EINVAL or EFBIG without reading; opening never blocks.
bool ReadWholeFile(const std::string& path, std::string& out, int& err) {
  out.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    err = errno;
    return false;
  }
  struct stat st;
  // Asks about the opened descriptor, not the path, so the file checked is the one that gets read
  // even if the name is replaced meanwhile.
  if (::fstat(fd, &st) != 0) {
    err = errno;
    ::close(fd);
    return false;
  }
  if (!S_ISREG(st.st_mode) || uint64_t(st.st_size) > kMaxFileSize) {
    err = S_ISREG(st.st_mode) ? EFBIG : EINVAL;
    ::close(fd);
    return false;
  }
  char buf[8192];
  while (true) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
    if (out.size() > kMaxFileSize) {  // grew while being read
      err = EFBIG;
      ::close(fd);
      return false;
    }
  }
  ::close(fd);
  return true;
}

// Removes the temporary files that saves of `path` interrupted by a kill left behind: regular
// files named "<file>.tmp<pid>" in its folder whose process no longer runs. Links and every
// other name are left alone; a live process's file is its save in progress.
void RemoveStaleTemporaries(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  // For a file directly under the root, slash is 0 and one character is kept, giving "/".
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash ? slash : 1);
  const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp";
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  const int dfd = ::dirfd(d);
  while (const dirent* e = ::readdir(d)) {
    std::string_view name = e->d_name;
    if (name.substr(0, prefix.size()) != prefix) continue;
    std::string_view digits = name.substr(prefix.size());
    // At most nine digits, so the number fits a 32-bit pid; a leading zero is refused because a
    // saved pid is not written with one.
    if (digits.empty() || digits.size() > 9 || digits[0] == '0' ||
        digits.find_first_not_of("0123456789") != std::string_view::npos)
      continue;
    const pid_t pid = static_cast<pid_t>(std::strtol(std::string(digits).c_str(), nullptr, 10));
    // Signal 0 delivers nothing and only tests for the process. EPERM means it exists but belongs
    // to another user, so its file stays; errno is looked at only after kill has failed.
    if (pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM) continue;
    struct stat st;
    if (::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    ::unlinkat(dfd, e->d_name, 0);
  }
  ::closedir(d);
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // write may take only part of the text, so the loop goes on from where it stopped.
    done += static_cast<size_t>(n);
  }
  return true;
}

bool MakeDirs(const std::string& dir) {
  if (dir.empty()) return true;
  struct stat st;
  // Something that exists but is not a folder fails here.
  if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  size_t slash = dir.find_last_of('/');
  // Parents come first: for /a/b/c with only /a present, the call for /a/b makes that folder, then
  // c is made. The recursion ends at an existing folder or at a path without a further slash.
  if (slash != std::string::npos && slash > 0 && !MakeDirs(dir.substr(0, slash))) return false;
  // EEXIST counts as success because another process may have made the folder since the check.
  // Mode 0700 applies to newly made folders; existing ones keep theirs.
  return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

std::string DirOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Moves a bad file aside under a name that no file has yet (never replacing one). Returns the
// new name, or empty when it could not be moved.
std::string KeepAside(const std::string& path) {
  for (int n = 0; n < 1000; ++n) {
    char suffix[32];
    // Tries settings.reg.bad first, then .bad1, .bad2 and so on up to .bad999.
    std::snprintf(suffix, sizeof suffix, n == 0 ? ".bad" : ".bad%d", n);
    std::string target = path + suffix;
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
      return target;
    if (errno == EEXIST) continue;
    // EINVAL and ENOSYS say that the no-replace flag is not supported; other errors, such as a
    // missing permission, would recur for each name, so the search ends.
    if (errno != EINVAL && errno != ENOSYS) return {};
    // File system without no-replace renames: check, then rename.
    if (::access(target.c_str(), F_OK) == 0) continue;
    if (::rename(path.c_str(), target.c_str()) == 0) return target;
    return {};
  }
  return {};
}

// The player is told about a bad settings file once per process.
std::mutex g_noticeMutex;
bool g_noticeShown = false;

// Why a settings file was refused, for the notice: `err` from ReadWholeFile (0 when it was read
// but is malformed, with the parser's `parseError`).
std::string BadFileReason(int err, const std::string& parseError) {
  switch (err) {
    case 0:
      return "It is no settings file (" + parseError + "). ";
    case EFBIG:
      return "It is larger than the " + std::to_string(kMaxFileSize >> 20) +
             " MiB a settings file may have. ";
    case EINVAL:
      return "It is no regular file. ";
    default:
      return std::string(std::strerror(err)) + ". ";
  }
}

void TellBadFile(const std::string& path, const std::string& keptAs, const std::string& reason) {
  {
    std::lock_guard<std::mutex> lock(g_noticeMutex);
    if (g_noticeShown) return;
    // Set before the box appears, and the lock is released first, so a second bad file found while
    // the box is open neither waits nor shows another.
    g_noticeShown = true;
  }
  std::string text = "The settings file " + path + " could not be read. " + reason;
  if (keptAs.empty())
    text += "It is left as it is and will not be changed; default settings are used.";
  else
    text += "It was kept as " + keptAs + " and default settings are used.";
  MessageBox(text, "Quillfen", kMbOk | kMbIconWarning);
}

// Guards g_override and the making of the default store. The contents of each store are guarded by
// its own mutex_.
std::mutex g_storeMutex;
SettingsStore* g_override = nullptr;

}  // namespace

// A store without a path lives in memory only: it counts as loaded at once, and Flush succeeds
// without writing.
SettingsStore::SettingsStore() : loaded_(true) {}

// Nothing is read yet; the first operation that needs the tree loads the file.
SettingsStore::SettingsStore(std::string filePath) : path_(std::move(filePath)) {}

SettingsStore::~SettingsStore() { Flush(); }

SettingsStore::FileStamp SettingsStore::StampOf(const std::string& path) {
  FileStamp stamp;
  struct stat st;
  // A missing file, or one that stat cannot reach, gives the default stamp with exists false.
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return stamp;
  stamp.exists = true;
  stamp.device = st.st_dev;
  stamp.inode = st.st_ino;
  stamp.size = static_cast<uint64_t>(st.st_size);
  // Whole nanoseconds: 2 s and 5 ns give 2000000005. Together with inode and size this notices a
  // replacement within the same second.
  stamp.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return stamp;
}

// Reads the file on first use (after clearing what interrupted saves left), and again when another
// program replaced it while nothing here waits to be saved (start-up reads the settings again
// after the settings program ran). A file that cannot be read, is no regular file, is over
// kMaxFileSize or is malformed is kept aside and the defaults are used.
void SettingsStore::EnsureLoadedLocked() {
  if (path_.empty()) return;
  // Taken before the file is read: if it is replaced during the read, the next call sees a
  // different stamp and loads again.
  FileStamp now = StampOf(path_);
  // Unsaved changes win over a newer file, since reading it now would discard them.
  if (loaded_ && (dirty_ || now == stamp_)) return;
  if (!loaded_) RemoveStaleTemporaries(path_);
  // Set before any outcome is known, so that calls made while the lock is released below do not
  // start the load again.
  loaded_ = true;
  stamp_ = now;
  keys_.clear();
  std::string text, parseError;
  int err = 0;
  if (!ReadWholeFile(path_, text, err)) {
    // No file yet is the normal first start: the tree stays empty and no notice appears.
    if (err == ENOENT) return;
  } else {
    KeyMap parsed;
    if (ParseInto(text, parsed, &parseError)) {
      keys_ = std::move(parsed);
      return;
    }
  }
  const std::string reason = BadFileReason(err, parseError);
  // Unreadable or malformed: keep the file aside and start from defaults.
  std::string keptAs = KeepAside(path_);
  // The bad file is still in its place, so saving is switched off; otherwise the next save would
  // overwrite it.
  if (keptAs.empty()) readOnly_ = true;
  // Moving the file changed what lies at the path. Without a new stamp the next call would take
  // that for an outside change and load again.
  stamp_ = StampOf(path_);
  // Copied while the lock is still held, for use after it is released.
  std::string path = path_;
  // The notice must not run under the store's lock (a box handler may read settings).
  mutex_.unlock();
  TellBadFile(path, keptAs, reason);
  // Callers hold a lock_guard that will unlock the mutex, so it has to be locked again before
  // returning. Other threads may have changed the tree meanwhile; callers must look up keys only
  // after this method, as they do.
  mutex_.lock();
}

SettingsStore::Key* SettingsStore::FindLocked(Hive hive, std::string_view keyPath) {
  std::vector<std::string_view> parts;
  if (!SplitPath(keyPath, parts)) return nullptr;
  // The result points into keys_, so it is to be used only under the same lock and before the tree
  // is changed or reloaded.
  auto it = keys_.find(Fold(FullPath(hive, keyPath)));
  return it == keys_.end() ? nullptr : &it->second;
}

bool SettingsStore::KeyExists(Hive hive, std::string_view keyPath) {
  std::lock_guard<std::mutex> lock(mutex_);
  EnsureLoadedLocked();
  return FindLocked(hive, keyPath) != nullptr;
}

bool SettingsStore::DeleteKey(Hive hive, std::string_view keyPath) {
  std::lock_guard<std::mutex> lock(mutex_);
  EnsureLoadedLocked();
  if (!FindLocked(hive, keyPath)) return false;
  const std::string folded = Fold(FullPath(hive, keyPath));
  // The added backslash limits the match to real subkeys: deleting A\B also removes A\B\C but
  // leaves A\BC.
  const std::string below = folded + '\\';
  for (auto it = keys_.begin(); it != keys_.end();) {
    if (it->first == folded || it->first.compare(0, below.size(), below) == 0)
      it = keys_.erase(it);
    else
      ++it;
  }
  // Only marks the change; the file follows with the next Flush, which SettingsKey::Delete calls
  // itself.
  dirty_ = true;
  return true;
}

bool SettingsStore::CreateKey(Hive hive, std::string_view keyPath) {
  std::lock_guard<std::mutex> lock(mutex_);
  EnsureLoadedLocked();
  std::vector<std::string_view> parts;
  if (!SplitPath(keyPath, parts)) return false;
  std::string full = HiveName(hive);
  // Makes each missing level from the top: Software\Quillfen adds Software first, then Quillfen.
  // Levels already there keep their values and spelling, and if none was missing the store does
  // not become dirty.
  for (std::string_view part : parts) {
    full += '\\';
    full += part;
    std::string folded = Fold(full);
    if (keys_.find(folded) == keys_.end()) {
      keys_[folded].path = full;
      dirty_ = true;
    }
  }
  return true;
}

bool SettingsStore::Query(Hive hive, std::string_view keyPath, std::string_view name,
                          ValueType* type, void* data, uint32_t* size) {
  std::lock_guard<std::mutex> lock(mutex_);
  EnsureLoadedLocked();
  Key* key = FindLocked(hive, keyPath);
  if (!key) return false;
  auto it = key->values.find(Fold(name));
  if (it == key->values.end()) return false;
  const Value& v = it->second;
  // Strings are stored without a terminating zero, but the size reported includes it: "abc" needs
  // 4 bytes.
  uint32_t needed = static_cast<uint32_t>(v.data.size()) + (v.type == ValueType::kString ? 1 : 0);
  if (type) *type = v.type;
  // Without size only existence and type can be asked for; with a buffer of unknown length the
  // call fails.
  if (!size) return data == nullptr;
  if (!data) {
    *size = needed;
    return true;
  }
  // Too small a buffer is left untouched, and the caller learns the size to retry with.
  if (*size < needed) {
    *size = needed;
    return false;
  }
  // An empty vector may have a null data pointer, which memcpy must not get even for zero bytes.
  if (!v.data.empty()) std::memcpy(data, v.data.data(), v.data.size());
  if (v.type == ValueType::kString) static_cast<char*>(data)[v.data.size()] = '\0';
  *size = needed;
  return true;
}

bool SettingsStore::Set(Hive hive, std::string_view keyPath, std::string_view name, ValueType type,
                        const void* data, uint32_t size) {
  std::lock_guard<std::mutex> lock(mutex_);
  EnsureLoadedLocked();
  Key* key = FindLocked(hive, keyPath);
  // Values are not stored under a missing key; CreateKey has to come first.
  if (!key) return false;
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  // A null pointer stores an empty value whatever size says.
  if (!bytes) size = 0;
  if (type == ValueType::kString) {
    const void* zero = size ? std::memchr(bytes, 0, size) : nullptr;
    // A string ends at its first zero byte, so passing the size with or without the terminator
    // stores the same: "ab" with size 3 keeps 2 bytes. The file format relies on this, as
    // ParseInto refuses a zero inside a string.
    if (zero) size = static_cast<uint32_t>(static_cast<const uint8_t*>(zero) - bytes);
  }
  Value& v = key->values[Fold(name)];
  // Overwriting a value under a different capitalisation keeps the name's first spelling.
  if (v.name.empty()) v.name = std::string(name);
  v.type = type;
  v.data.assign(bytes, bytes + size);
  dirty_ = true;
  return true;
}

bool SettingsStore::Flush() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Does not load the file: a store that has not been loaded has no changes to save.
  if (!dirty_ || path_.empty()) return true;
  return SaveLocked();
}

bool SettingsStore::SaveLocked() {
  if (readOnly_) return false;
  std::string dir = DirOf(path_);
  if (!MakeDirs(dir)) return false;
  std::string text = SerializeKeys(keys_);
  // In the same folder as the settings file, because rename cannot cross file systems. The pid
  // keeps two processes apart and lets RemoveStaleTemporaries recognise leftovers.
  std::string tmp = path_ + ".tmp" + std::to_string(::getpid());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // The data must reach the disk before the rename; otherwise a crash could leave the settings
  // name on an incomplete file.
  bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
  // close comes first in the expression so that it runs even after a failed write; its own error
  // also counts as a failed save.
  ok = (::close(fd) == 0) && ok;
  if (!ok || ::rename(tmp.c_str(), path_.c_str()) != 0) {
    ::unlink(tmp.c_str());
    // dirty_ stays set, so a later Flush tries again, and the old settings file is unchanged.
    return false;
  }
  // Make the rename itself durable.
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  dirty_ = false;
  // Without the new stamp the store would take its own save for another program's and read the
  // file again.
  stamp_ = StampOf(path_);
  return true;
}

std::string SettingsStore::Serialize() {
  std::lock_guard<std::mutex> lock(mutex_);
  EnsureLoadedLocked();
  return SerializeKeys(keys_);
}

std::string SettingsStore::SerializeKeys(const KeyMap& keys) {
  std::string text = "; Quillfen settings. Values: dword:<hex>, sz:\"<text>\", hex:<bytes>.\n";
  for (const auto& [folded, key] : keys) {
    // Writes the original spelling; the folded form is computed again when the file is read. Keys
    // without values get a section too, so they survive a restart.
    text += "\n[" + key.path + "]\n";
    for (const auto& [vf, v] : key.values) {
      AppendQuoted(text, reinterpret_cast<const uint8_t*>(v.name.data()), v.name.size());
      text += '=';
      if (v.type == ValueType::kDword) {
        uint32_t d = 0;
        // Bytes are stored lowest first: 10 27 00 00 (hex) gives 0x2710 and is written as
        // dword:00002710. Missing bytes count as zero, and bytes past the fourth are left out.
        for (size_t i = 0; i < v.data.size() && i < 4; ++i) d |= uint32_t(v.data[i]) << (8 * i);
        char buf[20];
        std::snprintf(buf, sizeof buf, "dword:%08x", d);
        text += buf;
      } else if (v.type == ValueType::kString) {
        text += "sz:";
        AppendQuoted(text, v.data.data(), v.data.size());
      } else {
        text += "hex:";
        for (size_t i = 0; i < v.data.size(); ++i) {
          char buf[4];
          // The comma goes before each byte except the first: bytes 1 and 255 become hex:01,ff.
          std::snprintf(buf, sizeof buf, i ? ",%02x" : "%02x", v.data[i]);
          text += buf;
        }
      }
      text += '\n';
    }
  }
  return text;
}

bool SettingsStore::Parse(std::string_view text, std::string* error) {
  KeyMap parsed;
  // Parsed into a separate map and outside the lock, so malformed text leaves the current tree as
  // it was.
  if (!ParseInto(text, parsed, error)) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  keys_ = std::move(parsed);
  // Counts as loaded from here on, so that the file is not read over the new tree. The text
  // replaces the whole tree, and being dirty it goes to the file with the next Flush.
  loaded_ = true;
  stamp_ = StampOf(path_);
  dirty_ = true;
  return true;
}

bool SettingsStore::ParseInto(std::string_view text, KeyMap& out, std::string* error) {
  out.clear();
  if (StartsWith(text, kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
  Key* current = nullptr;
  int lineNo = 0;
  auto fail = [&](const char* why) {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
    out.clear();
    return false;
  };
  size_t pos = 0;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    std::string_view line = text.substr(pos, nl == std::string_view::npos ? nl : nl - pos);
    pos = nl == std::string_view::npos ? text.size() : nl + 1;
    ++lineNo;
    line = TrimRight(line);
    while (!line.empty() && (line[0] == ' ' || line[0] == '\t')) line.remove_prefix(1);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      // Also catches a line of just "[", whose last character is not "]"; the length minus 2 below
      // therefore cannot go under zero.
      if (line.back() != ']') return fail("unterminated key");
      std::string_view full = line.substr(1, line.size() - 2);
      Hive hive;
      std::string_view rest;
      // Hive names must match exactly, capitals included, unlike the key names after them. The
      // prefix is 19 characters long with its backslash, the other one 18.
      if (StartsWith(full, "HKEY_LOCAL_MACHINE\\")) {
        hive = Hive::kLocalMachine;
        rest = full.substr(19);
      } else if (StartsWith(full, "HKEY_CURRENT_USER\\")) {
        hive = Hive::kCurrentUser;
        rest = full.substr(18);
      } else {
        return fail("unknown hive");
      }
      std::vector<std::string_view> parts;
      if (!SplitPath(rest, parts)) return fail("bad key path");
      // Parents exist whenever a child does.
      std::string path = HiveName(hive);
      for (std::string_view part : parts) {
        path += '\\';
        path += part;
        // A section that appears twice, or differs only in case, continues the same key. current
        // ends up at the last component and is used for the value lines after it, so map entries
        // must not move when others are added.
        Key& k = out[Fold(path)];
        if (k.path.empty()) k.path = path;
        current = &k;
      }
      continue;
    }
    if (line[0] != '"') return fail("expected a key or a value");
    if (!current) return fail("value outside a key");
    std::string name;
    if (!ReadQuoted(line, name)) return fail("bad value name");
    // ReadQuoted has advanced line past the closing quote, so "=" must follow directly; a space
    // before it is an error.
    if (line.empty() || line[0] != '=') return fail("expected '='");
    line.remove_prefix(1);
    Value v;
    v.name = name;
    if (StartsWith(line, "dword:")) {
      line.remove_prefix(6);
      // One to eight digits are accepted, which is as much as 32 bits hold, so the sum below
      // cannot overflow: "1f" gives 1 * 16 + 15 = 31.
      if (line.empty() || line.size() > 8) return fail("bad dword");
      uint32_t d = 0;
      for (char c : line) {
        int h = HexDigit(c);
        if (h < 0) return fail("bad dword");
        d = d * 16 + static_cast<uint32_t>(h);
      }
      v.type = ValueType::kDword;
      // Lowest byte first, the order that SetDword stores and QueryDword expects.
      v.data = {uint8_t(d), uint8_t(d >> 8), uint8_t(d >> 16), uint8_t(d >> 24)};
    } else if (StartsWith(line, "sz:")) {
      line.remove_prefix(3);
      std::string s;
      // Text after the closing quote makes the line malformed, a comment included.
      if (!ReadQuoted(line, s) || !line.empty()) return fail("bad string");
      if (s.find('\0') != std::string::npos) return fail("zero byte in a string");
      v.type = ValueType::kString;
      v.data.assign(s.begin(), s.end());
    } else if (StartsWith(line, "hex:")) {
      line.remove_prefix(4);
      v.type = ValueType::kBinary;
      // An empty list is valid and gives an empty binary value.
      while (!line.empty()) {
        if (line.size() < 2 || HexDigit(line[0]) < 0 || HexDigit(line[1]) < 0)
          return fail("bad hex byte");
        v.data.push_back(static_cast<uint8_t>(HexDigit(line[0]) * 16 + HexDigit(line[1])));
        line.remove_prefix(2);
        if (!line.empty()) {
          // A comma must be followed by another byte, so "01," is refused rather than read as one
          // byte.
          if (line[0] != ',' || line.size() == 1) return fail("bad hex list");
          line.remove_prefix(1);
        }
      }
    } else {
      return fail("unknown value type");
    }
    // When a name occurs twice in a key, also in different case, the later line replaces the
    // earlier one.
    current->values[Fold(name)] = std::move(v);
  }
  return true;
}

void ResetBadSettingsNoticeForTest() {
  std::lock_guard<std::mutex> lock(g_noticeMutex);
  g_noticeShown = false;
}

std::string SettingsDirectory() {
  // The first usable variable decides, in this order. The program's own variable may be a relative
  // path, while XDG_CONFIG_HOME counts only when absolute.
  if (const char* d = std::getenv("QUILLFEN_CONFIG_DIR"); d && *d) return d;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x && x[0] == '/')
    return std::string(x) + "/quillfen";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.config/quillfen";
  return ".";
}

SettingsStore& Settings() {
  std::lock_guard<std::mutex> lock(g_storeMutex);
  if (g_override) return *g_override;
  // Made on first use, so later changes to the environment do not move the file. It is not
  // deleted, so handles closed during program exit still find it, but its destructor does not save
  // either: changes reach the file through Flush.
  static SettingsStore* store = new SettingsStore(SettingsDirectory() + "/" + kFileName);
  return *store;
}

void UseSettingsStore(SettingsStore* store) {
  std::lock_guard<std::mutex> lock(g_storeMutex);
  // Affects later calls of Settings only; a SettingsKey already open stays with the store it was
  // opened on, which must outlive it.
  g_override = store;
}

// ---- SettingsKey ----

std::optional<SettingsKey> SettingsKey::Open(std::string_view keyPath, Hive hive) {
  SettingsStore& store = Settings();
  // Opening does not create anything; a missing key or a malformed path gives nullopt.
  if (!store.KeyExists(hive, keyPath)) return std::nullopt;
  return SettingsKey(&store, hive, std::string(keyPath));
}

std::optional<SettingsKey> SettingsKey::Create(std::string_view keyPath, Hive hive) {
  SettingsStore& store = Settings();
  if (!store.CreateKey(hive, keyPath)) return std::nullopt;
  SettingsKey key(&store, hive, std::string(keyPath));
  // Set even when the key existed already; Flush then writes nothing unless something is dirty.
  key.wrote_ = true;  // a new key is saved too
  return key;
}

bool SettingsKey::Delete(std::string_view keyPath, Hive hive) {
  SettingsStore& store = Settings();
  if (!store.DeleteKey(hive, keyPath)) return false;
  store.Flush();
  return true;
}

SettingsKey::SettingsKey(SettingsKey&& other) noexcept
    : store_(other.store_),
      hive_(other.hive_),
      path_(std::move(other.path_)),
      wrote_(other.wrote_) {
  // The moved-from handle loses its store, so closing it does not flush and its queries fail.
  other.store_ = nullptr;
  other.wrote_ = false;
}

SettingsKey& SettingsKey::operator=(SettingsKey&& other) noexcept {
  if (this != &other) {
    // Saves what this handle wrote before it takes over another key.
    Close();
    store_ = other.store_;
    hive_ = other.hive_;
    path_ = std::move(other.path_);
    wrote_ = other.wrote_;
    other.store_ = nullptr;
    other.wrote_ = false;
  }
  return *this;
}

SettingsKey::~SettingsKey() { Close(); }

void SettingsKey::Close() {
  // Writes are collected until here, so several Set calls on one handle cost one file write.
  // Calling Close again does nothing, since store_ is null by then.
  if (store_ && wrote_) store_->Flush();
  store_ = nullptr;
  wrote_ = false;
}

bool SettingsKey::QueryDword(std::string_view name, uint32_t& value) const {
  if (!store_) return false;
  ValueType type;
  uint32_t size = 0;
  // The first query fetches only type and size. The size must be exactly 4, as Set does not check
  // it for this type and b has no room for more.
  if (!store_->Query(hive_, path_, name, &type, nullptr, &size) || type != ValueType::kDword ||
      size != 4)
    return false;
  uint8_t b[4];
  if (!store_->Query(hive_, path_, name, &type, b, &size)) return false;
  // Puts the bytes together lowest first, regardless of the computer's own byte order.
  value = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  return true;
}

bool SettingsKey::QueryString(std::string_view name, char* buffer, uint32_t& size) const {
  if (!store_) return false;
  ValueType type;
  uint32_t needed = 0;
  if (!store_->Query(hive_, path_, name, &type, nullptr, &needed) || type != ValueType::kString)
    return false;
  // Sizes include the terminating zero. A null buffer takes this path too, so it returns false yet
  // still delivers the size, which the std::string overload uses.
  if (!buffer || size < needed) {
    size = needed;
    return false;
  }
  return store_->Query(hive_, path_, name, &type, buffer, &size);
}

bool SettingsKey::QueryString(std::string_view name, std::string& value) const {
  uint32_t size = 0;
  QueryString(name, nullptr, size);
  // A stored string needs at least 1 byte for its terminator, so 0 means that the value is
  // missing, has another type or the handle is closed.
  if (size == 0) return false;
  std::string buf(size, '\0');
  if (!QueryString(name, buf.data(), size)) return false;
  // Drops the terminator that Query wrote: "abc" arrives as 4 bytes and becomes a string of 3.
  // value is changed only on success.
  buf.resize(size - 1);
  value = std::move(buf);
  return true;
}

bool SettingsKey::QueryBinary(std::string_view name, void* buffer, uint32_t& size) const {
  if (!store_) return false;
  ValueType type;
  uint32_t needed = 0;
  if (!store_->Query(hive_, path_, name, &type, nullptr, &needed) || type != ValueType::kBinary)
    return false;
  if (size < needed) {
    size = needed;
    return false;
  }
  // An empty value succeeds without touching the buffer, which may then be null.
  if (needed == 0) {
    size = 0;
    return true;
  }
  return store_->Query(hive_, path_, name, &type, buffer, &size);
}

bool SettingsKey::SetDword(std::string_view name, uint32_t value) {
  uint8_t b[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
  if (!store_ || !store_->Set(hive_, path_, name, ValueType::kDword, b, 4)) return false;
  // Marked only after the store took the value, so a failed set does not cause a flush on Close.
  wrote_ = true;
  return true;
}

bool SettingsKey::SetString(std::string_view name, std::string_view value) {
  // The length is passed explicitly, as the view need not end in zero; Set cuts the text at a zero
  // byte inside it.
  if (!store_ || !store_->Set(hive_, path_, name, ValueType::kString, value.data(),
                              static_cast<uint32_t>(value.size())))
    return false;
  wrote_ = true;
  return true;
}

bool SettingsKey::SetBinary(std::string_view name, const void* data, uint32_t size) {
  // The bytes are kept as given, zeros included; unlike strings, nothing is cut or added.
  if (!store_ || !store_->Set(hive_, path_, name, ValueType::kBinary, data, size)) return false;
  wrote_ = true;
  return true;
}

}  // namespace plat
