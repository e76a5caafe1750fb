// The key track and model action text writers.
#include "datakit/model_writer.h"

#include <cstdio>

#include "datakit/byte_sink.h"

namespace datakit {

std::vector<uint8_t> ModelWriter::PosTrack(const std::vector<PosKeyDesc>& keys, int32_t count) {
  ByteSink out;
  out.I32(count == -1 ? int32_t(keys.size()) : count);
  for (const PosKeyDesc& k : keys) {
    out.I32(k.frame);
    out.F32(k.x);
    out.F32(k.y);
    out.F32(k.z);
  }
  return std::move(out.bytes());
}

std::vector<uint8_t> ModelWriter::RotTrack(const std::vector<RotKeyDesc>& keys, int32_t count) {
  ByteSink out;
  out.I32(count == -1 ? int32_t(keys.size()) : count);
  for (const RotKeyDesc& k : keys) {
    out.I32(k.frame);
    out.F32(k.x);
    out.F32(k.y);
    out.F32(k.z);
    out.F32(k.w);
  }
  return std::move(out.bytes());
}

std::string ModelWriter::Rma(const RmaDesc& d) {
  std::string text = "// model actions\r\n";
  char line[256];
  for (const RmaDesc::Group& g : d.groups) {
    text += "#rsxname \"" + g.rsxName + "\"\r\n";
    for (const RmaActionDesc& a : g.actions) {
      std::snprintf(line, sizeof line, "#action %d %d %d %d", a.number, a.a, a.b, a.c);
      text += line;
      for (int32_t v : a.extra) text += " " + std::to_string(v);
      text += "\r\n";
    }
  }
  std::snprintf(line, sizeof line,
                "#interiorzoom %g\r\n#shadowzoom %g\r\n#interioroffsetx %d\r\n"
                "#interioroffsety %d\r\n#interiorframes %d %d\r\n",
                double(d.interiorZoom), double(d.shadowZoom), d.interiorOffsetX, d.interiorOffsetY,
                d.interiorFrames[0], d.interiorFrames[1]);
  return text + line;
}

}  // namespace datakit
