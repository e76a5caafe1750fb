// The effect animation writer.
#include "datakit/str_writer.h"

#include "datakit/byte_sink.h"

namespace datakit {

// Flattens an effect animation into bytes: the header, then for each layer its texture names
// followed by its keys. The three optional counts change just the number written, while the loops
// still walk the real vectors.
std::vector<uint8_t> StrWriter::Str(const StrDesc& d) {
  ByteSink out;
  out.Bytes(d.magic, 4);
  out.I32(d.version);
  out.I32(d.headerValues[0]);
  out.I32(d.headerValues[1]);
  out.I32(d.layerCount ? *d.layerCount : int32_t(d.layers.size()));
  out.Field("", 16);
  for (const StrLayerDesc& l : d.layers) {
    out.I32(l.textureCount ? *l.textureCount : int32_t(l.textures.size()));
    for (const std::string& t : l.textures) out.Field(t, 128);
    out.I32(l.keyCount ? *l.keyCount : int32_t(l.keys.size()));
    for (const StrKeyDesc& k : l.keys) {
      // A key is 31 four-byte values, 124 bytes in all; the order of these calls is the file
      // layout.
      out.I32(k.frame);
      out.I32(k.type);
      for (float f : k.pos) out.F32(f);
      for (float f : k.uv) out.F32(f);
      for (float f : k.uv2) out.F32(f);
      for (float f : k.x) out.F32(f);
      for (float f : k.y) out.F32(f);
      out.F32(k.aniFrame);
      out.I32(k.aniType);
      out.F32(k.aniDelta);
      out.F32(k.angle);
      for (float f : k.color) out.F32(f);
      out.I32(k.srcBlend);
      out.I32(k.destBlend);
      out.I32(k.mtPreset);
    }
  }
  return std::move(out.bytes());
}

}  // namespace datakit
