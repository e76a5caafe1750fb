// Frame read-back, the committed images' PNG form and the comparison with them.
#include "support/golden_image.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "datakit/frame_writer.h"

namespace qftest {

std::vector<uint8_t> ReadBackRgb(int w, int h) { return datakit::ReadRenderTargetRgb(0, 0, w, h); }

bool ReadPpm(const std::filesystem::path& p, int* w, int* h, std::vector<uint8_t>* rgb) {
  return datakit::ReadPpm(p.string(), w, h, rgb);
}

void WritePpm(const std::filesystem::path& p, int w, int h, const std::vector<uint8_t>& rgb) {
  datakit::WritePpm(p.string(), w, h, rgb);
}

namespace {

// The CR LF, 0x1a and LF bytes reveal a file whose line ends were converted in transfer, so
// ReadPng compares all eight before reading any chunk.
constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Both WritePng and ReadPng keep to this side limit. In the reader it bounds the buffer sized from
// the header: at most (4096 * 3 + 1) * 4096 bytes, about 50 MB.
constexpr int kMaxSide = 4096;

// PNG integers are big-endian, so the top byte goes first: 13 becomes 00 00 00 0d.
void PutU32(std::string* out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(char((v >> shift) & 0xff));
}

uint32_t GetU32(const uint8_t* p) {
  // Each byte is widened to uint32_t before its shift; as a plain int, a first byte of 0x80 or
  // more would be shifted into the sign bit.
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

void PutChunk(std::string* out, const char type[4], const std::string& data) {
  PutU32(out, uint32_t(data.size()));
  // Taken after the length is written, because a chunk's CRC covers its type and data but not its
  // length.
  const size_t start = out->size();
  out->append(type, 4);
  out->append(data);
  PutU32(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(out->data() + start),
                             uInt(out->size() - start))));
}

// Returns whichever neighbour lies closest to a + b - c, with ties going to a, then b. For a = 50,
// b = 60, c = 50 the estimate is 60, the distances are 10, 0 and 10, and b is returned. Writer and
// reader must break ties alike, or rows decode wrongly.
int Paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// The predictor of filter `type` for a byte, from the byte to the left, above and above-left.
int Predict(int type, int left, int up, int upLeft) {
  switch (type) {
    case 1: return left;
    case 2: return up;
    // The sum is taken in int, so two bytes of 255 do not wrap before the halving, which rounds
    // down.
    case 3: return (left + up) / 2;
    case 4: return Paeth(left, up, upLeft);
    default: return 0;
  }
}

}  // namespace

bool WritePng(const std::filesystem::path& p, int w, int h, const std::vector<uint8_t>& rgb) {
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || rgb.size() != size_t(w) * h * 3)
    return false;
  // Each row with the filter whose output has the smallest sum of magnitudes: the usual choice,
  // and a third of the unfiltered size for frames of the game.
  const size_t stride = size_t(w) * 3;
  std::string raw;
  raw.reserve((stride + 1) * size_t(h));
  std::string row(stride, '\0'), best;
  for (int y = 0; y < h; ++y) {
    const uint8_t* cur = rgb.data() + size_t(y) * stride;
    // The row above the first one counts as zeros; a null prev stands for it here and in ReadPng.
    const uint8_t* prev = y ? cur - stride : nullptr;
    long bestSum = -1;
    int bestType = 0;
    for (int type = 0; type < 5; ++type) {
      long sum = 0;
      for (size_t i = 0; i < stride; ++i) {
        // Three bytes back is the same channel of the pixel to the left. Neighbours come from the
        // unfiltered image, which is what the reader has rebuilt by the time it needs them.
        const int left = i >= 3 ? cur[i - 3] : 0, up = prev ? prev[i] : 0,
                  upLeft = prev && i >= 3 ? prev[i - 3] : 0;
        // The difference wraps modulo 256 and the reader's addition wraps back: 5 predicted as 10
        // is stored as 251, and 251 + 10 gives 5 again.
        const uint8_t v = uint8_t(cur[i] - Predict(type, left, up, upLeft));
        row[i] = char(v);
        // The byte is weighed as a signed difference, so 251 counts as 5 and not as a large value.
        sum += v < 128 ? v : 256 - v;
      }
      // The negative start lets type 0 in unconditionally; after that only a strictly smaller sum
      // wins, so ties keep the lower filter type.
      if (bestSum < 0 || sum < bestSum) bestSum = sum, bestType = type, best = row;
    }
    raw.push_back(char(bestType));
    raw.append(best);
  }
  // The buffer is given zlib's worst-case size, so compress2 cannot run out of room; it then sets
  // packedSize to the length really used, and the string is cut to that.
  uLongf packedSize = compressBound(uLong(raw.size()));
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()), 9) != Z_OK)
    return false;
  packed.resize(packedSize);

  std::string out(kPngSignature.begin(), kPngSignature.end());
  std::string header;
  PutU32(&header, uint32_t(w));
  PutU32(&header, uint32_t(h));
  // The explicit length 5 matters, since the string would otherwise end at its first zero byte.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, deflate, filtered, no interlace
  PutChunk(&out, "IHDR", header);
  PutChunk(&out, "IDAT", packed);
  PutChunk(&out, "IEND", "");
  return datakit::WriteFileWhole(p.string(), out);
}

// Walks the chunks up to IEND, gathers the IDAT data, inflates it in one go and undoes the row
// filters. The outputs w and h are set only on success.
bool ReadPng(const std::filesystem::path& p, int* w, int* h, std::vector<uint8_t>* rgb) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string file = ss.str();
  const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
  if (file.size() < kPngSignature.size() ||
      std::memcmp(bytes, kPngSignature.data(), kPngSignature.size()) != 0)
    return false;
  std::string packed;
  int width = 0, height = 0;
  bool ended = false;
  for (size_t at = kPngSignature.size(); !ended;) {
    // A chunk takes at least 12 bytes: length, type and CRC. With the length check below, `at`
    // never passes the end of the file, so the unsigned subtraction cannot wrap.
    if (file.size() - at < 12) return false;
    const uint32_t length = GetU32(bytes + at);
    if (length > file.size() - at - 12) return false;
    const std::string type = file.substr(at + 4, 4);
    const uint8_t* data = bytes + at + 8;
    if (GetU32(data + length) != uint32_t(crc32(0, bytes + at + 4, length + 4))) return false;
    if (type == "IHDR") {
      if (length != 13 || data[8] != 8 || data[9] != 2 || data[10] || data[11] || data[12])
        return false;
      // Clamping before the conversion to int keeps a huge size from turning negative: 0x80000000
      // becomes 4097, which the range check refuses.
      width = int(std::min<uint32_t>(GetU32(data), kMaxSide + 1));
      height = int(std::min<uint32_t>(GetU32(data + 4), kMaxSide + 1));
      if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
    } else if (type == "IDAT") {
      // The compressed stream may be split over several IDAT chunks at any byte, so the pieces are
      // joined before inflating.
      packed.append(reinterpret_cast<const char*>(data), length);
    } else if (type == "IEND") {
      ended = true;
    }
    at += 12 + size_t(length);
  }
  // Width stays 0 until an IHDR has been accepted, so a file without one stops here.
  if (!width) return false;
  const size_t stride = size_t(width) * 3;
  std::vector<uint8_t> raw((stride + 1) * size_t(height));
  uLongf rawSize = uLongf(raw.size());
  // The inflated data must fill the buffer exactly: longer data makes uncompress fail, and shorter
  // data is caught by the size comparison.
  if (uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(packed.data()),
                 uLong(packed.size())) != Z_OK ||
      rawSize != raw.size())
    return false;
  rgb->assign(stride * size_t(height), 0);
  for (int y = 0; y < height; ++y) {
    const uint8_t type = raw[size_t(y) * (stride + 1)];
    if (type > 4) return false;
    const uint8_t* src = raw.data() + size_t(y) * (stride + 1) + 1;
    uint8_t* cur = rgb->data() + size_t(y) * stride;
    const uint8_t* prev = y ? cur - stride : nullptr;
    for (size_t i = 0; i < stride; ++i) {
      const int left = i >= 3 ? cur[i - 3] : 0, up = prev ? prev[i] : 0,
                upLeft = prev && i >= 3 ? prev[i - 3] : 0;
      // Works in place from left to right and top to bottom, because left, up and upLeft must
      // already be rebuilt pixels.
      cur[i] = uint8_t(src[i] + Predict(type, left, up, upLeft));
    }
  }
  *w = width, *h = height;
  return true;
}

// 640 x 480 allows 307200 / 500 = 614 pixels; below 8000 pixels in total the floor of 16 applies.
int AllowedPixelsOff(int w, int h) { return std::max(16, w * h / 500); }

bool ReadImage(const std::filesystem::path& p, int* w, int* h, std::vector<uint8_t>* rgb) {
  // Any extension other than exactly ".png", upper-case ones included, is treated as PPM.
  return p.extension() == ".png" ? ReadPng(p, w, h, rgb) : ReadPpm(p, w, h, rgb);
}

bool WriteImage(const std::filesystem::path& p, int w, int h, const std::vector<uint8_t>& rgb) {
  if (p.extension() == ".png") return WritePng(p, w, h, rgb);
  return datakit::WritePpm(p.string(), w, h, rgb);
}

void ExpectMatchesGolden(const std::filesystem::path& golden, int w, int h,
                         const std::vector<uint8_t>& rgb) {
  if (std::getenv("QUILLFEN_UPDATE_GOLDEN")) {
    EXPECT_TRUE(WriteImage(golden, w, h, rgb)) << golden;
    return;
  }
  int gw = 0, gh = 0;
  std::vector<uint8_t> want;
  ASSERT_TRUE(ReadImage(golden, &gw, &gh, &want)) << golden;
  ASSERT_EQ(gw, w);
  ASSERT_EQ(gh, h);
  // The loop below indexes both buffers by rgb's size, so a mismatch has to end the comparison
  // here.
  ASSERT_EQ(rgb.size(), want.size());
  int off = 0, worst = 0;
  for (size_t i = 0; i < rgb.size(); i += 3) {
    int d = 0;
    // A pixel is judged by its worst channel and counted once: differences of 3, 7 and 0 give 7,
    // which is off, while 6 still passes.
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(rgb[i + c]) - int(want[i + c])));
    worst = std::max(worst, d);
    off += d > 6;
  }
  const int allowed = AllowedPixelsOff(w, h);
  EXPECT_LE(off, allowed) << "worst channel difference " << worst;
  if (off > allowed) {
    // The frame that failed goes beside the temporary files, so a failure seen only under load
    // can be looked at afterwards.
    std::error_code error;
    // The error_code overloads report failure without throwing, so an unusable temporary folder
    // only skips the saved frame; the mismatch has already been reported.
    const auto dir = std::filesystem::temp_directory_path(error) / "quillfen-failed-frames";
    std::filesystem::create_directories(dir, error);
    if (!error) {
      WriteImage(dir / golden.filename(), w, h, rgb);
      ADD_FAILURE() << "frame written to " << (dir / golden.filename()).string();
    }
  }
}

}  // namespace qftest
