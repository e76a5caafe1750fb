/*
 * Draws the client's basic interface pictures in code and writes lists of named files to a folder
 * or a zip archive. The small helpers fill a row-by-row array of 0xRRGGBB pixels and hand it to
 * BitmapWriter for the file bytes. StandardFiles collects the results under the interface folder
 * and lets AddIndicatorPictures and AddSocialPictures append to the same list, while
 * SampleSkinFiles uses names relative to the skin's own root. Either list can go to WriteFolder or
 * to WriteZip, which builds its archive through ZipBytes.
 */
#include "datakit/skin_writer.h"

#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "datakit/bitmap_writer.h"

namespace datakit {

namespace {

// These are points inside the cells, not their corners. ColorChip clears the low two bits to find
// the 4 x 4 block, so (30, 2) gives (28, 0) and (20, 6) gives (20, 4). The order must match
// DefaultChipColors, entry for entry.
constexpr int kChipCells[13][2] = {{2, 2},  {6, 2},  {10, 2}, {14, 2}, {18, 2}, {22, 2}, {26, 2},
                                   {30, 2}, {2, 6},  {6, 6},  {10, 6}, {14, 6}, {20, 6}};
// Version made by: Unix (3) in the high byte, zip 2.0.
constexpr unsigned long kMadeByUnix = 3u << 8 | 20u;

std::vector<uint8_t> Flat(int w, int h, uint32_t rgb) {
  return BitmapWriter::Bmp24(w, h, std::vector<uint32_t>(size_t(w) * h, rgb));
}

// A w x h picture with a one-pixel border in `edge` around `fill`.
std::vector<uint8_t> Framed(int w, int h, uint32_t fill, uint32_t edge) {
  std::vector<uint32_t> px(size_t(w) * h, fill);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (x == 0 || y == 0 || x == w - 1 || y == h - 1) px[size_t(y) * w + x] = edge;
    }
  }
  return BitmapWriter::Bmp24(w, h, px);
}

// An arrow picture: a triangle of `ink` on `fill`, pointing up (0), down (1), left (2), right (3).
std::vector<uint8_t> Arrow(int w, int h, int dir, uint32_t fill, uint32_t ink) {
  std::vector<uint32_t> px(size_t(w) * h, fill);
  const int c = w / 2;
  // i counts away from the tip and j runs across, so the rows are 1, 3, 5 and 7 pixels wide. In a
  // 13 x 13 picture pointing up, the tip is at (6, 4) and the base lies on row 7 from x = 3 to 9;
  // pointing down puts the tip on row 7 and the base on row 4.
  for (int i = 0; i < 4; ++i) {
    for (int j = -i; j <= i; ++j) {
      int x = c + j, y = h / 2 - 2 + i;
      if (dir == 1) y = h / 2 + 1 - i;
      // Sideways arrows swap the axes: i now moves along x and j along y. Pointing left at 13 x
      // 13, the tip is at (4, 6) and the base is column 7.
      if (dir >= 2) {
        y = h / 2 + j;
        x = dir == 2 ? w / 2 - 2 + i : w / 2 + 1 - i;
      }
      // Clipping x matters as much as y: in a picture narrower than the triangle, an x past the
      // edge would land in a neighbouring row.
      if (x >= 0 && x < w && y >= 0 && y < h) px[size_t(y) * w + x] = ink;
    }
  }
  return BitmapWriter::Bmp24(w, h, px);
}

// A check box picture (10 x 10), ticked or not.
std::vector<uint8_t> Check(bool ticked) {
  std::vector<uint32_t> px(100, 0xFFFFFF);
  for (int i = 0; i < 10; ++i) {
    px[i] = px[90 + i] = px[i * 10] = px[i * 10 + 9] = 0x404040;
  }
  if (ticked) {
    // The tick is two crossing diagonals over rows 2 to 7, which leaves a white pixel between the
    // mark and the border.
    for (int i = 2; i < 8; ++i) px[size_t(i) * 10 + i] = px[size_t(i) * 10 + 9 - i] = 0x2050C0;
  }
  return BitmapWriter::Bmp24(10, 10, px);
}

const std::string kUi = "texture/유저인터페이스/";

}  // namespace

const std::vector<uint32_t>& SkinWriter::DefaultChipColors() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid.
  static const std::vector<uint32_t> colors = {
      0xF2F2F7, 0xB4C8E6, 0xDCE6F0, 0xC8D2DC, 0x4A5A78, 0x283C5A, 0x505050,
      0x202020, 0x4080F0, 0xFFFFFF, 0xE6EBF5, 0xF0F0F0, 0xEBEFF7};
  return colors;
}

std::vector<uint8_t> SkinWriter::ColorChip(const std::vector<uint32_t>& cellColors) {
  std::vector<uint32_t> px(32 * 8, 0x808080);
  // Colours past the thirteenth are ignored, and a shorter list leaves its remaining cells grey,
  // like the blocks no cell names, such as (16, 4).
  for (size_t i = 0; i < 13 && i < cellColors.size(); ++i) {
    const int cx = kChipCells[i][0] & ~3, cy = kChipCells[i][1] & ~3;
    for (int y = cy; y < cy + 4; ++y) {
      for (int x = cx; x < cx + 4 && x < 32; ++x) px[size_t(y) * 32 + x] = cellColors[i];
    }
  }
  return BitmapWriter::Bmp24(32, 8, px);
}

std::vector<SampleFile> SkinWriter::StandardFiles() {
  std::vector<SampleFile> f;
  auto add = [&](const std::string& name, std::vector<uint8_t> bytes) {
    f.push_back({kUi + name, std::move(bytes)});
  };
  add("colorchip.bmp", ColorChip(DefaultChipColors()));
  add("sml_button_up.bmp", Framed(42, 20, 0xE0E4EC, 0x70788C));
  add("sml_button_act.bmp", Framed(42, 20, 0xF0F4FC, 0x4A5A78));
  add("sml_button_down.bmp", Framed(42, 20, 0xC0C8D8, 0x283C5A));
  // System box: 14 x 14 corners and edge pieces.
  for (const char* piece : {"lu", "mu", "ru", "lm", "rm", "ld", "md", "rd"})
    add(std::string("sysbox_") + piece + ".bmp", Flat(14, 14, 0xD0D8E8));
  // The signs over characters: the pointer under the box and the room and shop marks.
  add("sysbox_arr_l.bmp", Arrow(12, 6, 1, 0xFF00FF, 0xD0D8E8));
  add("chat_open.bmp", Framed(24, 24, 0x70C070, 0x305030));
  add("chat_close.bmp", Framed(24, 24, 0xC07070, 0x503030));
  add("shop.bmp", Framed(24, 24, 0xE0C060, 0x605020));
  // Vertical scroll bar (13 wide) and horizontal (13 high).
  add("scroll0up.bmp", Arrow(13, 13, 0, 0xD8DCE4, 0x303848));
  add("scroll0down.bmp", Arrow(13, 13, 1, 0xD8DCE4, 0x303848));
  add("scroll0mid.bmp", Flat(13, 13, 0xECEEF2));
  add("scroll0bar_up.bmp", Framed(13, 4, 0x8898B8, 0x4A5A78));
  add("scroll0bar_mid.bmp", Flat(13, 4, 0x8898B8));
  add("scroll0bar_down.bmp", Framed(13, 4, 0x8898B8, 0x4A5A78));
  add("scroll1left.bmp", Arrow(13, 13, 2, 0xD8DCE4, 0x303848));
  add("scroll1right.bmp", Arrow(13, 13, 3, 0xD8DCE4, 0x303848));
  add("scroll1mid.bmp", Flat(13, 13, 0xECEEF2));
  add("scroll1bar_left.bmp", Framed(4, 13, 0x8898B8, 0x4A5A78));
  add("scroll1bar_mid.bmp", Flat(4, 13, 0x8898B8));
  add("scroll1bar_right.bmp", Framed(4, 13, 0x8898B8, 0x4A5A78));
  add("basic_interface/dialscr_up.bmp", Arrow(10, 10, 0, 0xA0A8B0, 0x202020));
  add("basic_interface/dialscr_down.bmp", Arrow(10, 10, 1, 0xA0A8B0, 0x202020));
  add("basic_interface/dialscr_up1.bmp", Arrow(9, 9, 0, 0xE0E0E0, 0x606060));
  add("basic_interface/dialscr_down1.bmp", Arrow(9, 9, 1, 0xE0E0E0, 0x606060));
  // Drop-down list corners (4 x 4, the outer pixel see-through) and the tree's 11 x 11
  // expand (plus) and collapse (minus) buttons.
  for (const char* corner : {"lu", "ld", "ru", "rd"}) {
    std::vector<uint32_t> px(16, 0x4A5A78);
    const int cx = corner[0] == 'l' ? 0 : 3, cy = corner[1] == 'u' ? 0 : 3;
    // Only the pixel at the box's outer corner takes the see-through colour; for "rd" that is (3,
    // 3), index 15.
    px[size_t(cy) * 4 + cx] = 0xFF00FF;
    add(std::string("basic_interface/sysboxs_") + corner + ".bmp", BitmapWriter::Bmp24(4, 4, px));
  }
  for (const bool plus : {true, false}) {
    std::vector<uint32_t> px(121, 0xFFFFFF);
    for (int i = 0; i < 11; ++i) px[size_t(i)] = px[110 + size_t(i)] = px[size_t(i) * 11] =
        px[size_t(i) * 11 + 10] = 0x606060;
    for (int i = 3; i < 8; ++i) {
      px[5 * 11 + size_t(i)] = 0x202020;
      if (plus) px[size_t(i) * 11 + 5] = 0x202020;
    }
    // These two are the "_b" pictures that AddSocialPictures skips for the same base names, so
    // each name enters the list once.
    add(plus ? "basic_interface/battle_option_b.bmp" : "basic_interface/wnd_mini_b.bmp",
        BitmapWriter::Bmp24(11, 11, px));
  }
  add("checkbox_0.bmp", Check(false));
  add("checkbox_1.bmp", Check(true));
  for (const char* base : {"btn_ok", "btn_cancel"}) {
    add(std::string(base) + ".bmp", Framed(42, 20, 0xDCE4F4, 0x4A5A78));
    add(std::string(base) + "_a.bmp", Framed(42, 20, 0xF4F8FF, 0x2050C0));
    add(std::string(base) + "_b.bmp", Framed(42, 20, 0xA8B8D8, 0x203050));
  }
  AddIndicatorPictures(&f);
  AddSocialPictures(&f);
  return f;
}

std::vector<SampleFile> SkinWriter::SampleSkinFiles() {
  std::vector<uint32_t> chip = DefaultChipColors();
  // chip is a copy, so this leaves the shared default table unchanged.
  chip[0] = 0x00FF00;
  return {{"colorchip.bmp", ColorChip(chip)}, {"btn_ok.bmp", Framed(42, 20, 0xE04040, 0x801010)}};
}

bool SkinWriter::WriteFolder(const std::string& hostFolder, const std::vector<SampleFile>& files) {
  for (const SampleFile& file : files) {
    const std::filesystem::path path = std::filesystem::path(hostFolder) / file.name;
    std::error_code ec;
    // The names may contain subfolders, which an output stream does not create. The error code is
    // not read because a missing folder makes the open below fail.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.bytes.data()), std::streamsize(file.bytes.size()));
    // A failed open also leaves the stream in a failed state, so this one test covers both opening
    // and writing. Files written before the failure stay in place.
    if (!out) return false;
  }
  return true;
}

std::vector<uint8_t> SkinWriter::ZipBytes(const std::vector<ZipEntry>& entries) {
  // A writable array, because mkstemp replaces the X's with the name it chose.
  char tmpl[] = "/tmp/qf-skinzip-XXXXXX";
  const int fd = mkstemp(tmpl);
  if (fd < 0) return {};
  // Only the unique name is needed; minizip opens the file itself by path.
  close(fd);
  std::vector<uint8_t> result;
  if (zipFile zf = zipOpen(tmpl, APPEND_STATUS_CREATE)) {
    bool ok = true;
    for (const ZipEntry& e : entries) {
      zip_fileinfo info{};
      // Unix mode in the high half of the external attributes (made by Unix, below).
      info.external_fa = (e.symlink ? 0120777u : 0100644u) << 16;
      // Once ok is false, the remaining calls are skipped for this and later entries. The negative
      // window bits select raw deflate data without a zlib header, as zip entries require.
      ok = ok && zipOpenNewFileInZip4(zf, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                      Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS,
                                      DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, kMadeByUnix,
                                      0) == ZIP_OK;
      ok = ok && zipWriteInFileInZip(zf, e.bytes.data(), unsigned(e.bytes.size())) == ZIP_OK;
      ok = ok && zipCloseFileInZip(zf) == ZIP_OK;
    }
    // zipClose stands first so that it runs even after a failed entry and releases the handle. It
    // also writes the central directory, so the file can be read back only after it.
    ok = zipClose(zf, nullptr) == ZIP_OK && ok;
    if (ok) {
      std::ifstream in(tmpl, std::ios::binary);
      result.assign(std::istreambuf_iterator<char>(in), {});
    }
  }
  std::remove(tmpl);
  return result;
}

bool SkinWriter::WriteZip(const std::string& hostPath, const std::vector<SampleFile>& files) {
  std::vector<ZipEntry> entries;
  for (const SampleFile& f : files) entries.push_back({f.name, f.bytes});
  const std::vector<uint8_t> bytes = ZipBytes(entries);
  // Even an archive without entries has an end record, so empty bytes mean that building failed.
  // Testing before the open keeps an existing file at hostPath from being truncated in that case.
  if (bytes.empty()) return false;
  std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}

}  // namespace datakit
