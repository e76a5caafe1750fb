// EmblemWriter: guild emblem files (".ebm"): a bitmap file compressed into one zlib stream.
#pragma once

#include <cstdint>
#include <vector>

namespace datakit {

class EmblemWriter {
 public:
  // The zlib stream of `bitmap` (for example a BitmapWriter::Bmp24 image).
  static std::vector<uint8_t> Ebm(const std::vector<uint8_t>& bitmap);
};

}  // namespace datakit
