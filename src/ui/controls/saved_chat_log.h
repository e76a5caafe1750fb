// The saved chat log file: the lines as shown, each ending in CR LF, in a plain form and in a
// keyed form that appends "Key value:" and 28 base-36 digits of the MD5 digest of the line bytes
// (no line end after it), so that a later change to a saved report shows. Also the check of save
// names and the reader that splits a saved file and verifies its key.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace chatlog {

constexpr std::string_view kKeyLabel = "Key value:";
constexpr size_t kKeyDigits = 28;

// A 32-bit value as 7 base-36 digits (0-9, A-Z), least significant first, filled with '0'.
std::string Base36Group(uint32_t value);
// The 28 key digits of a 16-byte digest: its four little-endian 32-bit groups in turn.
std::string KeyOfDigest(const uint8_t digest[16]);
// Every line followed by CR LF.
std::string PlainLogBytes(const std::vector<std::string>& lines);
// The plain bytes, then the key line over exactly those bytes.
std::string KeyedLogBytes(const std::vector<std::string>& lines);

// The save name as given, with every control byte (below 0x20, and 0x7F) replaced by '_'.
std::string CleanSaveName(std::string_view name);
// Writes the bytes as the file of a game-folder name (relative: absolute names, drive prefixes
// and names climbing out of the folder are refused), replacing an old file only when the whole
// write succeeded. The file's folder is made when missing.
bool WriteSavedLog(std::string_view name, std::string_view bytes);

struct SavedLog {
  std::vector<std::string> lines;
  bool hasKey = false;      // the file ends in a well-formed key line
  bool keyMatches = false;  // ... whose key is that of the line bytes before it
};
// Splits a saved file into its lines and checks its key line. False when the bytes are not a saved
// log: a last line without CR LF that is not a key line.
bool ReadSavedLog(std::string_view bytes, SavedLog* out);

}  // namespace chatlog
