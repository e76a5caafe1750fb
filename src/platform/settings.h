// The settings store that stands in for the registry: keys named by backslash paths, holding
// 32-bit, string and binary values, kept in one human-readable text file.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Both hives live in the one file (a per-user file is the Linux meaning of the machine-wide key).
enum class Hive { kLocalMachine, kCurrentUser };

// Value types, numbered as the registry numbers them.
enum class ValueType : uint32_t { kString = 1, kBinary = 3, kDword = 4 };

// A tree of keys and their values. Key paths and value names compare case-insensitively,
// folding A-Z only; other bytes (code-page text) must match exactly. Thread-safe.
//
// File format (one file, rewritten whole and atomically):
//   [HKEY_LOCAL_MACHINE\Software\Brannox Soft\Quillfen\Option]
//   "streamVolume"=dword:00000064
//   "SKINNAME"=sz:"<Basic Skin>"
//   "GUIDDEVICE"=hex:00,01,ff
// Inside quotes, \\ \" and \xNN escape bytes; every byte outside printable ASCII is written as
// \xNN, so string bytes come back exactly. Lines starting with ';' are comments; a UTF-8
// byte-order mark at the start is skipped.
class SettingsStore {
 public:
  // An in-memory store (unit tests): nothing is read or written.
  SettingsStore();
  // A store backed by `filePath`; the file is read on first use (a missing file is an empty store).
  // First use also removes "<file>.tmp<pid>" files of saves whose process was killed.
  explicit SettingsStore(std::string filePath);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  const std::string& FilePath() const { return path_; }

  bool KeyExists(Hive hive, std::string_view keyPath);
  // Creates the key and every missing parent. False for an invalid path (empty component or a
  // control byte).
  bool CreateKey(Hive hive, std::string_view keyPath);
  // Removes the key with its values and every key below it; false when it does not exist.
  bool DeleteKey(Hive hive, std::string_view keyPath);

  // Reads a value: `type` receives its type; `data`/`size` follow the registry's rule: on entry
  // *size is the buffer's capacity, on return the value's size (strings count their terminating
  // zero). A buffer that is too small fails and leaves *size at the size needed. `data` may be
  // null to ask for the size only (succeeds).
  bool Query(Hive hive, std::string_view keyPath, std::string_view name, ValueType* type,
             void* data, uint32_t* size);
  // Sets a value on an existing key (false when the key does not exist). A string is stored
  // without its terminator; a zero byte inside it ends it.
  bool Set(Hive hive, std::string_view keyPath, std::string_view name, ValueType type,
           const void* data, uint32_t size);

  // Writes the file when something changed since the last save (temporary file, fsync, rename).
  // True when nothing needed saving or the save succeeded.
  bool Flush();

  // The text the file would hold now.
  std::string Serialize();
  // Replaces the content with parsed text; false (content unchanged) when the text is malformed.
  bool Parse(std::string_view text, std::string* error = nullptr);

 private:
  struct Value {
    std::string name;  // as first written
    ValueType type = ValueType::kDword;
    std::vector<uint8_t> data;
  };
  struct Key {
    std::string path;                     // "HKEY_LOCAL_MACHINE\Software\..." as first written
    std::map<std::string, Value> values;  // by folded name
  };
  using KeyMap = std::map<std::string, Key>;  // by folded full path

  static bool ParseInto(std::string_view text, KeyMap& out, std::string* error);
  static std::string SerializeKeys(const KeyMap& keys);
  void EnsureLoadedLocked();
  bool SaveLocked();
  Key* FindLocked(Hive hive, std::string_view keyPath);

  std::mutex mutex_;
  std::string path_;
  KeyMap keys_;
  bool loaded_ = false;
  bool dirty_ = false;
  bool readOnly_ = false;  // the file could not be read nor kept aside: never overwrite it
  // Identity of the file last read or written, to pick up another program's rewrite.
  struct FileStamp {
    uint64_t device = 0, inode = 0, size = 0;
    int64_t mtimeNs = 0;
    bool exists = false;
    bool operator==(const FileStamp&) const = default;
  };
  static FileStamp StampOf(const std::string& path);
  FileStamp stamp_;
};

// The process's store: by default backed by "settings.reg" in $QUILLFEN_CONFIG_DIR, else
// $XDG_CONFIG_HOME/quillfen, else ~/.config/quillfen.
SettingsStore& Settings();
// Replaces the process's store (null restores the default). Not owned.
void UseSettingsStore(SettingsStore* store);
// The folder of the default settings file.
std::string SettingsDirectory();
// Test seam: the notice about a bad settings file (shown once per process) may show again.
void ResetBadSettingsNoticeForTest();

// An open key of the process's store, as a registry key handle is used: open (read) fails when
// the key is missing; create opens it, making it when needed. Values written through a key are
// saved to the file when the key is closed (or destroyed).
class SettingsKey {
 public:
  static std::optional<SettingsKey> Open(std::string_view keyPath, Hive hive = Hive::kLocalMachine);
  static std::optional<SettingsKey> Create(std::string_view keyPath,
                                           Hive hive = Hive::kLocalMachine);
  // Deletes the key and the keys below it, and saves; false when it did not exist.
  static bool Delete(std::string_view keyPath, Hive hive = Hive::kLocalMachine);
  SettingsKey(SettingsKey&& other) noexcept;
  SettingsKey& operator=(SettingsKey&& other) noexcept;
  SettingsKey(const SettingsKey&) = delete;
  SettingsKey& operator=(const SettingsKey&) = delete;
  ~SettingsKey();

  // Each fails when the value is missing or has another type; outputs are untouched then.
  bool QueryDword(std::string_view name, uint32_t& value) const;
  // `size`: capacity on entry, bytes including the terminator on return.
  bool QueryString(std::string_view name, char* buffer, uint32_t& size) const;
  bool QueryString(std::string_view name, std::string& value) const;
  // `size`: capacity on entry, bytes stored on return.
  bool QueryBinary(std::string_view name, void* buffer, uint32_t& size) const;

  bool SetDword(std::string_view name, uint32_t value);
  bool SetString(std::string_view name, std::string_view value);
  bool SetBinary(std::string_view name, const void* data, uint32_t size);

  // Saves what was written; the key is unusable afterwards.
  void Close();

 private:
  SettingsKey(SettingsStore* store, Hive hive, std::string path)
      : store_(store), hive_(hive), path_(std::move(path)) {}
  SettingsStore* store_;
  Hive hive_;
  std::string path_;
  bool wrote_ = false;
};

}  // namespace plat
