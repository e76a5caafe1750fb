// The emblem the guild master uploads: the "*.bmp" files of the "emblem" folder under the game
// folder, read with a size cap, accepted only as a 24 x 24 bitmap, and compressed whole (headers
// included) in zlib's format for the upload request.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace guild {

// The folder, a game path; the files a player picks are outside bytes.
constexpr char kEmblemFolder[] = "emblem\\";
// Bigger files are refused before anything is allocated (a 24 x 24 bitmap takes under 2 KiB).
constexpr size_t kMaxEmblemFileBytes = 64 * 1024;
constexpr int kEmblemSide = 24;

// The names of the plain "*.bmp" files of the folder (no folders, no symbolic links, no names
// that hold a path separator), sorted by their bytes. Empty without the folder.
std::vector<std::string> ListEmblemFiles();

// The bytes compressed when they decode as a 24 x 24 bitmap; false (and `out` empty) for
// anything else or a failed compression.
bool CompressEmblem(const uint8_t* bytes, size_t size, std::vector<uint8_t>* out);

// The file `name` of the folder read (within the cap) and compressed as above.
bool LoadEmblemUpload(const std::string& name, std::vector<uint8_t>* out);

}  // namespace guild
