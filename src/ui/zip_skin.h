// In-process unpacking of a .zip interface skin. The archive is outside input that decides paths:
// entries with an absolute name, a drive or ':' in the name, a ".." part or a symbolic-link mode are
// skipped, so nothing lands outside the destination; entry and total sizes are capped so that a
// zip bomb cannot fill the disk. The files are unpacked into a temporary sibling folder that is
// renamed into place only when complete, so an interrupted run leaves no half skin behind.
#pragma once

#include <cstdint>
#include <string>

struct ZipSkinLimits {
  uint64_t maxEntryBytes = uint64_t(64) << 20;   // one picture
  uint64_t maxTotalBytes = uint64_t(256) << 20;  // the whole skin
  uint32_t maxEntries = 20000;
};

enum class ZipSkinResult {
  kOk,
  kCannotOpen,  // not a readable zip archive
  kBroken,      // a damaged entry, or a file that could not be written
  kTooLarge,    // above a limit: the skin is refused as a whole
  kCannotMake,  // the destination's folders could not be made, or it exists already
};

struct ZipSkinReport {
  ZipSkinResult result = ZipSkinResult::kCannotOpen;
  uint32_t written = 0;  // files written
  uint32_t skipped = 0;  // entries refused by name or kind
};

// Unpacks the zip file `zipGamePath` into the new folder `destGamePath` (game paths under the game
// root; the destination's parent must exist). Nothing is left at the destination unless the whole
// archive unpacked.
ZipSkinReport UnpackZipSkinFile(const std::string& zipGamePath, const std::string& destGamePath,
                                const ZipSkinLimits& limits = {});

// Whether a stored entry name may be unpacked ('/' or '\' separators): not empty, not absolute, no
// ':' and no "." or ".." part.
bool IsSafeZipEntryName(const std::string& name);
