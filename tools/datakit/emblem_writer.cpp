// The guild emblem writer.
#include "datakit/emblem_writer.h"

#include <zlib.h>

namespace datakit {

std::vector<uint8_t> EmblemWriter::Ebm(const std::vector<uint8_t>& bitmap) {
  // compressBound gives the worst-case length, so the buffer always has room; compress then sets
  // size to the bytes really written.
  uLongf size = compressBound(uLong(bitmap.size()));
  std::vector<uint8_t> out(size);
  if (compress(out.data(), &size, bitmap.data(), uLong(bitmap.size())) != Z_OK) return {};
  out.resize(size);
  return out;
}

}  // namespace datakit
