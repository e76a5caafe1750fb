// The map file writers.
#include "datakit/map_writer.h"

#include "datakit/byte_sink.h"

namespace datakit {

namespace {

// The major decides first and the minor counts only when the majors are equal, so 2.0 passes a
// test for 1.9 although its minor is smaller.
bool AtLeast(const RswDesc& d, int major, int minor) {
  return d.major > major || (d.major == major && d.minor >= minor);
}

void Floats(ByteSink& out, const float* v, int n) {
  for (int i = 0; i < n; ++i) out.F32(v[i]);
}

}  // namespace

// The file stores the two sizes but no cell count, so desc.cells must hold exactly width x height
// cells; they go out in list order and the number is not checked here.
std::vector<uint8_t> MapWriter::Gat(const GatDesc& desc) {
  ByteSink out;
  out.Text("BXAT");
  out.U8(desc.major);
  out.U8(desc.minor);
  out.I32(desc.width);
  out.I32(desc.height);
  for (const GatCellDesc& c : desc.cells) {
    Floats(out, c.h, 4);
    out.I32(c.attr);
  }
  return std::move(out.bytes());
}

// Value i takes bits 5 * i to 5 * i + 4, so 64 values fill the 40 bytes exactly. Value 1 straddles
// two bytes: 31 there sets 0x07 in byte 0 and 0xC0 in byte 1. Bits above the low five are ignored,
// and the block must start at zero because bits are only ever set.
PackedBlock MapWriter::PackBlock(const uint8_t values[64]) {
  PackedBlock block{};
  for (int i = 0; i < 64; ++i) {
    for (int b = 0; b < 5; ++b) {
      if (values[i] & (0x10 >> b)) {
        const int bit = 5 * i + b;
        block[bit / 8] |= uint8_t(0x80 >> (bit % 8));
      }
    }
  }
  return block;
}

void MapWriter::AddPackedLightmap(GndDesc& desc, const Lightmap& lightmap) {
  std::array<int32_t, 4> record;
  for (int channel = 0; channel < 4; ++channel) {
    uint8_t values[64];
    for (int i = 0; i < 64; ++i) {
      // Swaps row and column: i = 1 reads cell 8 and i = 8 reads cell 1.
      const int t = i / 8 + 8 * (i % 8);
      const uint8_t byte = channel == 0 ? lightmap[t] : lightmap[64 + 3 * t + (channel - 1)];
      values[i] = byte >> 3;
    }
    // Taken before the push, so it is the number of the block about to be added.
    record[channel] = int32_t(desc.blocks.size());
    desc.blocks.push_back(PackBlock(values));
  }
  desc.lightmapIndex.push_back(record);
}

std::vector<uint8_t> MapWriter::Gnd(const GndDesc& desc) {
  ByteSink out;
  out.Text("BXGN");
  out.U8(desc.major);
  out.U8(desc.minor);
  out.I32(desc.width);
  out.I32(desc.height);
  out.F32(desc.tileSize);
  out.I32(int32_t(desc.textures.size()));
  out.I32(desc.nameLength);
  for (const std::string& name : desc.textures) out.Field(name, size_t(desc.nameLength));
  // The minor alone chooses the form: 7 writes the raw list, any other value the packed records
  // and blocks, and the list not chosen is ignored.
  const bool raw = desc.minor == 7;
  out.I32(int32_t(raw ? desc.lightmaps.size() : desc.lightmapIndex.size()));
  for (int i = 0; i < 3; ++i) out.I32(0);
  if (raw) {
    for (const Lightmap& l : desc.lightmaps) out.Bytes(l.data(), l.size());
  } else {
    for (const auto& record : desc.lightmapIndex)
      for (int32_t b : record) out.I32(b);
    out.I32(int32_t(desc.blocks.size()));
    for (const PackedBlock& b : desc.blocks) out.Bytes(b.data(), b.size());
  }
  out.I32(int32_t(desc.surfaces.size()));
  for (const GndSurfaceDesc& s : desc.surfaces) {
    Floats(out, s.u, 4);
    Floats(out, s.v, 4);
    out.U16(uint16_t(s.texture));
    out.U16(s.lightmap);
    out.U32(s.color);
  }
  // As with the altitude cells, no count is written: the list must hold width x height tiles. The
  // three numbers index the surfaces written just above.
  for (const GndTileDesc& t : desc.tiles) {
    Floats(out, t.h, 4);
    out.I32(t.top);
    out.I32(t.front);
    out.I32(t.right);
  }
  return std::move(out.bytes());
}

std::vector<uint8_t> MapWriter::Rsw(const RswDesc& d) {
  ByteSink out;
  out.Text("BXSW");
  out.U8(d.major);
  out.U8(d.minor);
  out.Field(d.iniFile, 40);
  out.Field(d.gndFile, 40);
  if (AtLeast(d, 1, 4)) out.Field(d.gatFile, 40);
  out.Field(d.srcFile, 40);
  if (AtLeast(d, 1, 3)) out.F32(d.waterLevel);
  if (AtLeast(d, 1, 8)) {
    out.I32(d.waterType);
    out.F32(d.waveHeight);
    out.F32(d.waveSpeed);
    out.F32(d.wavePitch);
  }
  if (AtLeast(d, 1, 9)) out.I32(d.waterAnimSpeed);
  if (AtLeast(d, 1, 5)) {
    out.I32(d.lightLongitude);
    out.I32(d.lightLatitude);
    Floats(out, d.diffuse, 3);
    Floats(out, d.ambient, 3);
  }
  if (AtLeast(d, 1, 7)) out.I32(0);
  if (AtLeast(d, 1, 6))
    for (int32_t b : d.bounds) out.I32(b);
  out.I32(int32_t(d.objects.size()));
  for (const RswObjectDesc& o : d.objects) {
    out.I32(o.type);
    switch (o.type) {
      case 1:
        if (AtLeast(d, 1, 3)) {
          out.Field(o.name, 40);
          out.I32(o.animType);
          out.F32(o.animSpeed);
          out.I32(o.blockType);
        }
        out.Field(o.fileName, 80);
        out.Field(o.nodeName, 80);
        Floats(out, o.pos, 3);
        Floats(out, o.rot, 3);
        Floats(out, o.scale, 3);
        break;
      case 2:
        out.Field(o.name, 80);  // then position, colour and range: 108 bytes in all
        // These are the fixed values 0 to 6; the object's own pos is not used for this type.
        for (int i = 0; i < 7; ++i) out.F32(float(i));
        break;
      case 3:
        out.Field(o.name, 80);
        out.Field(o.fileName, 80);
        Floats(out, o.pos, 3);
        out.F32(o.volume);
        out.I32(o.areaWidth);
        out.I32(o.areaHeight);
        out.F32(o.range);
        if (d.major >= 2) out.F32(o.cycle);
        break;
      case 4:
        out.Field(o.name, 80);
        Floats(out, o.pos, 3);
        out.I32(o.effectId);
        out.F32(o.period);
        Floats(out, o.params, 4);
        break;
      default:
        break;
    }
  }
  // Written for exactly 2.1, not for later versions. A short treeNodes list is topped up: with 3
  // nodes given, node 3 becomes 3 to 14. Nodes past the 1365th are dropped.
  if (d.major == 2 && d.minor == 1) {
    for (int i = 0; i < 1365; ++i) {
      if (size_t(i) < d.treeNodes.size()) {
        Floats(out, d.treeNodes[size_t(i)].data(), 12);
      } else {
        for (int k = 0; k < 12; ++k) out.F32(float(i + k));
      }
    }
  }
  return std::move(out.bytes());
}

}  // namespace datakit
