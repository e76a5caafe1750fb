// The audio layer's file-type detector and decoders: PCM, IMA and MS ADPCM, MPEG, and the wave
// headers that lie about the file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "datakit/wave_writer.h"
#include "platform/audio.h"
#include "platform/testing/audio_encode.h"

namespace {

using plat::audio::Decode;
using plat::audio::Detect;
using plat::audio::FileType;

// Overwrites four bytes in place, low byte first as RIFF stores its numbers. The vector never
// grows, so at + 4 must not exceed its size.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// Root-mean-square difference between two signals over their common length.
double Rms(const std::vector<int16_t>& a, const std::vector<int16_t>& b, size_t skip = 0) {
  // Decoded audio may be longer than the source because blocks are padded, so only the shared part
  // counts. The skip is in interleaved samples, not frames, and must be smaller than that shared
  // length, since n - skip is unsigned and is the divisor.
  size_t n = std::min(a.size(), b.size());
  double sum = 0;
  for (size_t i = skip; i < n; ++i) sum += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
  return std::sqrt(sum / double(n - skip));
}

TEST(AudioDecode, PcmWavesDecodeExactly) {
  struct Case {
    int channels, bits;
  } const kCases[] = {{1, 16}, {2, 16}, {1, 8}, {2, 8}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.bits << " bits");
    // An odd frame count gives 8-bit mono an odd data size of 1001 bytes, the case where RIFF
    // chunks call for a pad byte.
    auto pcm = datakit::MakeTone(11025, c.channels, 1001, 300, 20000);
    auto file = datakit::WritePcmWave(11025, c.channels, c.bits, pcm);
    EXPECT_EQ(FileType::kPcmWav, Detect(file));
    auto image = Decode(file);
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(11025, image->rate);
    EXPECT_EQ(c.channels, image->channels);
    ASSERT_EQ(1001u, image->Frames());
    for (size_t i = 0; i < pcm.size(); ++i) {
      // Eight-bit storage keeps just the top byte of each sample, rounding down: 1000 becomes 3 *
      // 256 = 768, and -1 becomes -256. Sixteen-bit samples must come back unchanged.
      int expected = c.bits == 8 ? (pcm[i] >> 8) * 256 : pcm[i];
      ASSERT_EQ(expected, image->pcm[i]) << i;
    }
  }
}

TEST(AudioDecode, AdpcmWavesDecodeCloseToTheSignal) {
  for (int channels : {1, 2}) {
    SCOPED_TRACE(channels);
    auto pcm = datakit::MakeTone(22050, channels, 3000, 440, 12000);
    auto ima = datakit::WriteImaAdpcmWave(22050, channels, pcm);
    EXPECT_EQ(FileType::kAdpcmWav, Detect(ima));
    auto image = Decode(ima);
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(channels, image->channels);
    EXPECT_EQ(3000u, image->Frames());  // the "fact" count, not the padded blocks
    // ADPCM is lossy and its step size needs time to adapt, so the first 200 values are left out
    // and the rest need only be close. In stereo those 200 values are 100 frames.
    EXPECT_LT(Rms(pcm, image->pcm, 200), 600.0);

    auto ms = plat::testing::EncodeMsAdpcmWave(22050, channels, pcm);
    ASSERT_FALSE(ms.empty());
    // MS ADPCM gets the general wave type rather than kAdpcmWav, yet Decode must still handle it.
    // The type alone therefore doesn't say that a file is undecodable.
    EXPECT_EQ(FileType::kOtherWav, Detect(ms));
    image = Decode(ms);
    ASSERT_NE(nullptr, image);
    EXPECT_LT(Rms(pcm, image->pcm, 200), 600.0);
  }
}

TEST(AudioDecode, MpegClipsDecode) {
  auto pcm = datakit::MakeTone(22050, 2, 22050, 440, 12000);
  auto mp3 = plat::testing::EncodeMp3(22050, 2, pcm);
  ASSERT_FALSE(mp3.empty()) << "libsndfile has no MPEG encoder";
  EXPECT_EQ(FileType::kMpeg, Detect(mp3));
  auto image = Decode(mp3);
  ASSERT_NE(nullptr, image);
  EXPECT_EQ(22050, image->rate);
  EXPECT_EQ(2, image->channels);
  EXPECT_GT(image->Frames(), 20000u);  // encoder delay and padding aside
  // Encoder delay shifts the signal, so a sample-by-sample comparison like Rms would fail on good
  // output. The mean absolute level is checked instead: a sine peaking at 12000 averages about
  // 7600, well above the limit of 3000, while silence gives 0.
  double energy = 0;
  for (int16_t s : image->pcm) energy += std::abs(s);
  EXPECT_GT(energy / double(image->pcm.size()), 3000.0);
}

TEST(AudioDecode, DetectorTypes) {
  std::vector<uint8_t> frameSync = {0xFF, 0xFB, 0x90, 0x64, 0, 0, 0, 0};
  std::vector<uint8_t> id3 = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 0};
  std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
  auto mp3InWav = datakit::WritePcmWave(22050, 1, 16, {0, 0});
  // Offset 20 holds the wave format tag, and 0x55 is the one for MPEG layer 3. The data is still
  // two PCM samples, so the answer has to come from the tag and not from finding MPEG frames.
  Put16(mp3InWav, 20, 0x55);
  EXPECT_EQ(FileType::kMpeg, Detect(frameSync));
  EXPECT_EQ(FileType::kMpeg, Detect(id3));
  EXPECT_EQ(FileType::kMpeg, Detect(mp3InWav));
  EXPECT_EQ(FileType::kUnknown, Detect(text));
  EXPECT_EQ(FileType::kUnknown, Detect({}));
  EXPECT_EQ(nullptr, Decode(text));
}

// Each case damages one thing in an otherwise valid file, so a refusal can be traced to that
// change. The RIFF size leaves out its own first 8 bytes, which makes the full file size 8 too
// large. The PCM file holds 100 mono 16-bit samples, 200 bytes with a block align of 2, so 100000
// bytes or an align of 4 contradicts it.
TEST(AudioDecode, LyingHeadersAreRefused) {
  const auto pcmFile =
      datakit::WritePcmWave(22050, 1, 16, datakit::MakeTone(22050, 1, 100, 440, 1000));
  const auto imaFile =
      datakit::WriteImaAdpcmWave(22050, 1, datakit::MakeTone(22050, 1, 2000, 440, 1000));
  // Offsets in the writers' layout: RIFF size 4, fmt body 20.. (channels 22, block align 32,
  // bits 34); PCM data size 40; IMA: samples per block 38, fact count 48.
  struct Case {
    const char* name;
    const std::vector<uint8_t>* base;
    // A plain function pointer is enough because the lambdas capture nothing; one that captured a
    // local would not convert.
    void (*mutate)(std::vector<uint8_t>&);
  } const kCases[] = {
      {"RIFF size past the end", &pcmFile, [](auto& b) { Put32(b, 4, uint32_t(b.size())); }},
      {"data size past the end", &pcmFile, [](auto& b) { Put32(b, 40, 100000); }},
      {"no channels", &pcmFile, [](auto& b) { Put16(b, 22, 0); }},
      {"three channels", &pcmFile, [](auto& b) { Put16(b, 22, 3); }},
      {"block align disagrees", &pcmFile, [](auto& b) { Put16(b, 32, 4); }},
      {"odd bits", &pcmFile, [](auto& b) { Put16(b, 34, 12); }},
      {"IMA samples per block disagree", &imaFile, [](auto& b) { Put16(b, 38, 100); }},
      {"IMA sample count past the data", &imaFile, [](auto& b) { Put32(b, 48, 1000000); }},
      {"IMA block align not whole", &imaFile, [](auto& b) { Put16(b, 32, 510); }},
      {"truncated in the data", &pcmFile, [](auto& b) { b.resize(b.size() - 10); }},
      {"truncated in the header", &pcmFile, [](auto& b) { b.resize(30); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Works on a copy, since the cases share the two base files and damage must not carry over to
    // the next case.
    std::vector<uint8_t> b = *c.base;
    c.mutate(b);
    std::string error;
    EXPECT_EQ(nullptr, Decode(b, &error));
    EXPECT_FALSE(error.empty());
  }
  // Every prefix of a valid file either decodes or is refused; none reads past the end.
  for (size_t n = 0; n < imaFile.size(); n += 7)
    Decode(std::span<const uint8_t>(imaFile.data(), n));
}

TEST(AudioDecode, OutputIsCapped) {
  // A header claiming more PCM than the cap, over a file that has it: refused, not allocated.
  std::vector<uint8_t> file = datakit::WritePcmWave(22050, 1, 16, {});
  // One 16-bit mono sample above the cap, the smallest whole step that exceeds it.
  size_t dataBytes = plat::audio::kMaxDecodedBytes + 2;
  file.resize(file.size() + dataBytes);
  // Both size fields are brought in line with the enlarged file. Otherwise the header would
  // contradict the data, and the file could be refused for that instead of its length.
  Put32(file, 4, uint32_t(file.size() - 8));
  Put32(file, 40, uint32_t(dataBytes));
  std::string error;
  EXPECT_EQ(nullptr, Decode(file, &error));
  // Checks the reason as well as the refusal, because a null result alone would also come from a
  // malformed header.
  EXPECT_NE(std::string::npos, error.find("too long"));
}

}  // namespace
