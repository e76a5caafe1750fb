// Whole-file saves under the game root that either replace the file completely or leave the old
// one as it was: a temporary file in the target folder, flushed to disk, renamed over the name.
#pragma once

#include <string_view>

namespace plat::fs {

// Writes `bytes` as the file of the game path `gamePath`. The folder of the file is made when it
// is missing (its parent must exist). Refused, with nothing written: a path HostPath refuses and
// a folder that, once symbolic links are followed, lies outside the game root. False when the
// save was refused or failed; the old file is then untouched and no temporary file is left.
bool SaveFileAtomic(std::string_view gamePath, std::string_view bytes);

}  // namespace plat::fs
