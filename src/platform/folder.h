// Folder searches and removal of folder trees under game paths (the directory-search and
// delete-tree services of the client's text helpers).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat::fs {

// The names (in the default code page) of the entries of the game folder `folder` that match the
// wildcard `pattern` ('*' any run, '?' one byte; 'A'-'Z' compare folded, "*.*" matches every
// name), files and folders alike, without "." and "..", in the system's order. Empty when the
// folder does not exist or the path is refused.
std::vector<std::string> FindEntries(std::string_view folder, std::string_view pattern);

// A plain file found by FindPlainFiles.
struct PlainFileInfo {
  std::string name;     // in the default code page, as FindEntries gives it
  uint64_t size = 0;    // bytes
  int64_t modifiedNs = 0;  // last modification, nanoseconds since the epoch
};
// The plain files (no links, folders or devices) of the game folder `folder` that match
// `pattern` as in FindEntries, with their sizes and modification times, in the system's order.
std::vector<PlainFileInfo> FindPlainFiles(std::string_view folder, std::string_view pattern);

// True when the game path names a plain file itself (a symbolic link is not one).
bool IsPlainFile(std::string_view path);
// Reads the plain file `path` whole into `out` when it holds 1 to `maxBytes` bytes. The size is
// checked before anything is allocated; a symbolic link, a folder or a device is refused.
bool ReadPlainFile(std::string_view path, size_t maxBytes, std::vector<uint8_t>* out);
// Deletes the game folder `path` with everything in it: files first (made writable), then the
// sub-folders, then the folder itself. A symbolic link is removed as a link and never followed,
// so nothing outside the tree is touched. False when something could not be removed.
bool RemoveTree(std::string_view path);

// Creates the game folder `path` (its parent must exist). True when it exists afterwards.
bool MakeFolder(std::string_view path);
// Deletes the plain file `path`, first making it writable. A symbolic link is removed as a link.
bool RemoveFile(std::string_view path);

}  // namespace plat::fs
