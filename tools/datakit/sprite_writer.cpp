// The sprite, palette, action and image-frame writers.
#include "datakit/sprite_writer.h"

#include "datakit/byte_sink.h"

namespace datakit {

namespace {

// Turns sprite, palette, action and image-frame descriptions into file bytes: each writer appends
// its fields in file order to a local ByteSink and hands back that buffer. The descriptor's
// version decides which optional fields appear in sprites and actions, so a version test is as
// much part of the layout as the order of the calls. Palette writes 256 entries of three colour
// bytes and a zero, both for a palette file and for the tail of a sprite.
void Palette(ByteSink& out, const PaletteDesc& palette) {
  for (const auto& c : palette) {
    out.Bytes(c.data(), 3);
    out.U8(0);
  }
}

}  // namespace

// Nonzero indices pass through unchanged and a run of zeros becomes a pair, so 5 0 0 0 7 is coded
// as 5 0 3 7. A lone zero grows to two bytes.
std::vector<uint8_t> SpriteWriter::ZeroRuns(const std::vector<uint8_t>& indices) {
  std::vector<uint8_t> out;
  size_t i = 0;
  while (i < indices.size()) {
    if (indices[i]) {
      out.push_back(indices[i++]);
      continue;
    }
    // The count has to fit one byte, so a longer run is split: 300 zeros give 0 255 0 45.
    size_t n = 0;
    while (i < indices.size() && indices[i] == 0 && n < 255) ++n, ++i;
    out.push_back(0);
    out.push_back(uint8_t(n));
  }
  return out;
}

std::vector<uint8_t> SpriteWriter::Spr(const SprDesc& desc) {
  ByteSink out;
  out.U16(0x5053);
  out.U16(desc.version);
  out.U16(uint16_t(desc.palImages.size()));
  if (desc.version >= 0x200) out.U16(uint16_t(desc.rgbaImages.size()));
  for (const SprPalImageDesc& img : desc.palImages) {
    out.U16(uint16_t(img.width));
    out.U16(uint16_t(img.height));
    if (desc.version >= 0x201) {
      // The coded length depends on the content and is written ahead of it; the raw form needs no
      // length, as width x height gives it.
      std::vector<uint8_t> coded = ZeroRuns(img.indices);
      out.U16(uint16_t(coded.size()));
      out.Bytes(coded.data(), coded.size());
    } else {
      out.Bytes(img.indices.data(), img.indices.size());
    }
  }
  // Must use the same threshold as the image count in the header.
  if (desc.version >= 0x200) {
    for (const SprRgbaImageDesc& img : desc.rgbaImages) {
      out.U16(uint16_t(img.width));
      out.U16(uint16_t(img.height));
      // Rows are stored bottom first, the reverse of the descriptor's order.
      for (int row = img.height - 1; row >= 0; --row) {
        for (int col = 0; col < img.width; ++col) {
          const uint32_t c = img.pixels[size_t(row) * size_t(img.width) + size_t(col)];
          // Byte order is alpha, blue, green, red: 0x80112233 is written as 80 33 22 11.
          out.U8(uint8_t(c >> 24));
          out.U8(uint8_t(c));
          out.U8(uint8_t(c >> 8));
          out.U8(uint8_t(c >> 16));
        }
      }
    }
  }
  if (desc.version >= 0x101) Palette(out, desc.palette);
  return std::move(out.bytes());
}

std::vector<uint8_t> SpriteWriter::Pal(const PaletteDesc& palette) {
  ByteSink out;
  Palette(out, palette);
  return std::move(out.bytes());
}

std::vector<uint8_t> SpriteWriter::Act(const ActDesc& desc) {
  const uint16_t v = desc.version;
  ByteSink out;
  out.U16(0x4341);
  out.U16(v);
  out.U16(uint16_t(desc.actions.size()));
  for (int i = 0; i < 10; ++i) out.U8(0);
  for (const auto& frames : desc.actions) {
    out.I32(int32_t(frames.size()));
    for (const ActFrameDesc& f : frames) {
      for (int32_t a : f.blockA) out.I32(a);
      for (int32_t b : f.blockB) out.I32(b);
      out.I32(int32_t(f.layers.size()));
      for (const ActLayerDesc& l : f.layers) {
        out.I32(l.x);
        out.I32(l.y);
        out.I32(l.imageIndex);
        out.I32(l.mirror);
        // A layer ends here after 16 bytes below 0x200; it takes 32 bytes up to 0x203, 36 at 0x204
        // and 44 from 0x205.
        if (v < 0x200) continue;
        out.U8(l.red);
        out.U8(l.green);
        out.U8(l.blue);
        out.U8(l.alpha);
        out.F32(l.xScale);
        if (v >= 0x204) out.F32(l.yScale);
        out.I32(l.angle);
        out.I32(l.kind);
        if (v >= 0x205) {
          out.I32(l.drawnWidth);
          out.I32(l.drawnHeight);
        }
      }
      if (v >= 0x200) out.I32(f.eventIndex);
      if (v >= 0x203) {
        out.I32(int32_t(f.attach.size()));
        for (const ActAttachDesc& a : f.attach) {
          out.I32(0);
          out.I32(a.x);
          out.I32(a.y);
          out.I32(a.attr);
        }
      }
    }
  }
  if (v >= 0x201) {
    out.I32(int32_t(desc.events.size()));
    for (const std::string& e : desc.events) out.Field(e, 40);
  }
  // No count goes ahead of the delays: there is one per action, and surplus ones are dropped.
  if (v >= 0x202)
    for (size_t i = 0; i < desc.actions.size(); ++i)
      out.F32(i < desc.delays.size() ? desc.delays[i] : 4.0f);
  return std::move(out.bytes());
}

std::vector<uint8_t> SpriteWriter::Imf(const ImfDesc& desc) {
  ByteSink out;
  out.F32(desc.version);
  out.I32(desc.unused);
  // Holds the last slot's index, not the count: three slots give 2, none gives -1.
  out.I32(int32_t(desc.slots.size()) - 1);
  for (const auto& actions : desc.slots) {
    out.I32(int32_t(actions.size()));
    for (const auto& frames : actions) {
      out.I32(int32_t(frames.size()));
      for (const ImfFrameDesc& f : frames) {
        out.I32(f.layer);
        out.I32(f.x);
        out.I32(f.y);
      }
    }
  }
  return std::move(out.bytes());
}

}  // namespace datakit
