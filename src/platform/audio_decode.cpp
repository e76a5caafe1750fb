// Sound file detection and decoding: wave files (our own reader for the header and 8/16-bit PCM,
// libsndfile for ADPCM and the other formats), MPEG audio through libmpg123; and the file
// decoders that feed the music streams.
//
// Wave layout (little-endian): "RIFF", u32 size, "WAVE", then chunks of a 4-byte id, a u32 size
// and the body padded to an even length. "fmt ": u16 format, u16 channels, u32 rate,
// u32 bytes per second, u16 block align, u16 bits; ADPCM formats add u16 extra size and, for IMA
// (0x11), u16 samples per block. "fact": u32 sample frames (compressed formats). "data": samples.
#include <mpg123.h>
#include <sndfile.h>

#include <algorithm>
#include <cstring>

#include "platform/audio.h"
#include "platform/audio_internal.h"

namespace plat::audio {

namespace {

// Turns sound bytes into interleaved 16-bit PCM in two ways: Decode produces a complete image from
// memory, and OpenFileDecoder returns an object that reads a disk file piece by piece. Both begin
// with Detect, which looks at leading bytes only. Decode then validates a wave through ParseWave
// and picks a path by the format found there: its own loop for 8/16-bit PCM, libsndfile for other
// formats, libmpg123 for MPEG data. Whole-image decoding checks kMaxDecodedBytes before storing
// samples. Failures come back as null or false, with a reason where the caller passed an error
// string.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// Each byte is widened to uint32_t before its shift; as a plain int, a top byte of 0x80 or more
// shifted by 24 would reach the sign bit.
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Returns false so that a bool function can write `return Fail(...)` and a decode loop can write
// `ok = Fail(...)`. A null error pointer is allowed and drops the reason.
bool Fail(std::string* error, const char* reason) {
  if (error) *error = reason;
  return false;
}

bool IsRiffWave(std::span<const uint8_t> b) {
  return b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 &&
         std::memcmp(b.data() + 8, "WAVE", 4) == 0;
}

// An MPEG audio frame header at p (sync, a version, a layer and a bit-rate index that exist).
bool IsMpegFrame(const uint8_t* p, size_t n) {
  // The sync is 11 set bits: all of the first byte and the top three of the second. FF FB 90
  // passes: version bits 3, layer bits 1, bit-rate index 9, sample-rate index 0. The length test
  // comes first, so an empty span is never read.
  if (n < 4 || p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
  if (((p[1] >> 3) & 3) == 1 || ((p[1] >> 1) & 3) == 0) return false;  // reserved version, layer
  if ((p[2] >> 4) == 15 || ((p[2] >> 2) & 3) == 3) return false;       // bad bit rate, rate
  return true;
}

// Walks the chunks of a wave file; every size is checked against the bytes that are there.
bool ParseWave(std::span<const uint8_t> b, WaveInfo& w, std::string* error) {
  if (!IsRiffWave(b)) return Fail(error, "not a RIFF WAVE file");
  const uint32_t riffSize = U32(b.data() + 4);
  // The subtraction cannot wrap, because IsRiffWave required at least 12 bytes. A size of at least
  // 4 covers the "WAVE" tag, so `end` is never before the first chunk; bytes after `end` are
  // ignored.
  if (riffSize < 4 || riffSize > b.size() - 8) return Fail(error, "RIFF size exceeds the file");
  const size_t end = 8 + static_cast<size_t>(riffSize);
  size_t pos = 12;
  bool haveFmt = false, haveData = false;
  while (pos + 8 <= end) {
    const uint8_t* c = b.data() + pos;
    const uint32_t size = U32(c + 4);
    // Compared by subtraction so that a huge size cannot overflow a sum; the loop condition keeps
    // `end - pos - 8` from going below zero.
    if (size > end - pos - 8) return Fail(error, "chunk size exceeds the file");
    const uint8_t* body = c + 8;
    if (std::memcmp(c, "fmt ", 4) == 0) {
      if (size < 16) return Fail(error, "format chunk too short");
      w.format = U16(body);
      w.channels = U16(body + 2);
      w.rate = U32(body + 4);
      w.blockAlign = U16(body + 12);
      w.bits = U16(body + 14);
      // The samples-per-block field ends at byte 20 of the chunk, hence the size test. Left at 0
      // it means "not stated", and the IMA case below fills it in.
      if (w.format == 0x11 && size >= 20 && U16(body + 16) >= 2) w.samplesPerBlock = U16(body + 18);
      haveFmt = true;
    } else if (std::memcmp(c, "fact", 4) == 0 && size >= 4) {
      w.factFrames = U32(body);
      w.haveFact = true;
    } else if (std::memcmp(c, "data", 4) == 0 && !haveData) {
      w.dataOffset = pos + 8;
      w.dataSize = size;
      haveData = true;
    }
    // An odd body has a pad byte that its size does not count: size 5 advances by 8 + 5 + 1 = 14.
    pos += 8 + static_cast<size_t>(size) + (size & 1);
  }
  if (!haveFmt) return Fail(error, "no format chunk");
  if (!haveData) return Fail(error, "no data chunk");
  if (w.channels < 1 || w.channels > 2) return Fail(error, "channel count not 1 or 2");
  if (w.rate < 1000 || w.rate > 192000) return Fail(error, "sample rate out of range");
  if (w.blockAlign == 0) return Fail(error, "block align 0");
  switch (w.format) {
    case 1:  // PCM
      if (w.bits != 8 && w.bits != 16 && w.bits != 24 && w.bits != 32)
        return Fail(error, "PCM bits not 8, 16, 24 or 32");
      // 16-bit stereo must give 2 * 2 = 4. DecodePcm relies on this equality when it turns the
      // data size into frames and indexes the samples.
      if (w.blockAlign != w.channels * (w.bits / 8)) return Fail(error, "block align disagrees");
      break;
    case 0x11: {  // IMA ADPCM: a 4-byte header per channel, then 4-bit codes
      if (w.bits != 4) return Fail(error, "IMA ADPCM bits not 4");
      if (w.blockAlign <= 4u * w.channels || w.blockAlign % (4u * w.channels) != 0)
        return Fail(error, "block align disagrees");
      // Each channel's block header holds one sample itself, hence the + 1; every further byte
      // holds two codes. Mono with a block align of 1024 gives 1020 * 8 / 4 + 1 = 2041 samples per
      // channel.
      uint32_t perBlock = (w.blockAlign - 4u * w.channels) * 8 / (4u * w.channels) + 1;
      if (w.samplesPerBlock != 0 && w.samplesPerBlock != perBlock)
        return Fail(error, "samples per block disagree with the block align");
      w.samplesPerBlock = perBlock;
      break;
    }
    case 2:  // MS ADPCM: a 7-byte header per channel
      if (w.bits != 4) return Fail(error, "MS ADPCM bits not 4");
      if (w.blockAlign <= 7u * w.channels) return Fail(error, "block align disagrees");
      break;
    // Other formats pass with the common checks alone; their details are left to the decoding
    // library.
    default:
      break;
  }
  if (w.format == 0x11 && w.haveFact) {
    // Rounds up, so a cut-off last block counts as a full one: 3000 bytes at block align 1024 make
    // 3 blocks, and with 2041 samples each "fact" may claim up to 6123 frames.
    uint64_t blocks = (w.dataSize + w.blockAlign - 1) / w.blockAlign;
    if (w.factFrames > blocks * w.samplesPerBlock)
      return Fail(error, "sample count exceeds the data");
  }
  return true;
}

// libsndfile reading from memory.
struct MemoryFile {
  // A view, not a copy: the caller's bytes must outlive the libsndfile handle.
  std::span<const uint8_t> bytes;
  sf_count_t pos = 0;
};
sf_count_t VLength(void* u) {
  return static_cast<sf_count_t>(static_cast<MemoryFile*>(u)->bytes.size());
}
sf_count_t VSeek(sf_count_t off, int whence, void* u) {
  MemoryFile* m = static_cast<MemoryFile*>(u);
  sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->pos : VLength(u);
  sf_count_t p = base + off;
  // A refused seek leaves the position alone, so `pos` stays within 0 and the length. Seeking
  // exactly to the end is allowed, and the next read then returns 0.
  if (p < 0 || p > VLength(u)) return -1;
  m->pos = p;
  return p;
}
sf_count_t VRead(void* dst, sf_count_t n, void* u) {
  MemoryFile* m = static_cast<MemoryFile*>(u);
  sf_count_t left = VLength(u) - m->pos;
  if (n > left) n = left;
  if (n <= 0) return 0;
  std::memcpy(dst, m->bytes.data() + m->pos, static_cast<size_t>(n));
  m->pos += n;
  return n;
}
sf_count_t VWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t VTell(void* u) { return static_cast<MemoryFile*>(u)->pos; }

// Takes the whole file, not just the data chunk, because libsndfile parses the header itself.
std::shared_ptr<const WaveImage> DecodeWithSndfile(std::span<const uint8_t> b, std::string* error) {
  MemoryFile mem{b, 0};
  SF_VIRTUAL_IO io{VLength, VSeek, VRead, VWrite, VTell};
  SF_INFO info{};
  SNDFILE* f = sf_open_virtual(&io, SFM_READ, &info, &mem);
  if (!f) {
    Fail(error, "the decoder refused the file");
    return nullptr;
  }
  auto image = std::make_shared<WaveImage>();
  image->rate = info.samplerate;
  image->channels = info.channels;
  bool ok = info.channels >= 1 && info.channels <= 2 && info.samplerate > 0;
  if (!ok) Fail(error, "channel count not 1 or 2");
  int16_t buf[4096];
  // sf_readf_short counts frames, not samples, so the buffer holds 4096 mono or 2048 stereo
  // frames. The max avoids a division by zero, since a bad channel count has only cleared `ok` so
  // far.
  const sf_count_t chunk = static_cast<sf_count_t>(4096 / std::max(info.channels, 1));
  while (ok) {
    sf_count_t got = sf_readf_short(f, buf, chunk);
    if (got <= 0) break;
    size_t n = static_cast<size_t>(got) * static_cast<size_t>(info.channels);
    if ((image->pcm.size() + n) * sizeof(int16_t) > kMaxDecodedBytes) {
      ok = Fail(error, "decoded sound too long");
      break;
    }
    image->pcm.insert(image->pcm.end(), buf, buf + n);
  }
  sf_close(f);
  if (!ok) return nullptr;
  return image;
}

std::shared_ptr<const WaveImage> DecodePcm(std::span<const uint8_t> b, const WaveInfo& w,
                                           std::string* error) {
  // Wider PCM goes to libsndfile, which delivers it as 16-bit samples.
  if (w.bits != 8 && w.bits != 16) return DecodeWithSndfile(b, error);
  const size_t frames = w.dataSize / w.blockAlign;  // a partial last frame is dropped
  if (frames * w.channels * sizeof(int16_t) > kMaxDecodedBytes) {
    Fail(error, "decoded sound too long");
    return nullptr;
  }
  auto image = std::make_shared<WaveImage>();
  image->rate = static_cast<int>(w.rate);
  image->channels = w.channels;
  image->pcm.resize(frames * w.channels);
  const uint8_t* p = b.data() + w.dataOffset;
  // 8-bit wave samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and 255
  // becomes 32512. 16-bit samples are assembled from bytes, so neither the alignment of the data
  // nor the host's byte order matters.
  for (size_t i = 0; i < image->pcm.size(); ++i)
    image->pcm[i] = w.bits == 8 ? static_cast<int16_t>((p[i] - 128) << 8)
                                : static_cast<int16_t>(U16(p + 2 * i));
  return image;
}

// Sets the decoder up for 16-bit output at any rate and channel count it meets.
void ForceSigned16(mpg123_handle* h) {
  // Clears the list of accepted formats first, since mpg123_format only adds to it. The readers
  // treat the output bytes as int16_t, so no other encoding may remain.
  mpg123_format_none(h);
  const long* rates = nullptr;
  size_t count = 0;
  mpg123_rates(&rates, &count);
  for (size_t i = 0; i < count; ++i)
    mpg123_format(h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
}

struct Mpg123Init {
  Mpg123Init() { mpg123_init(); }
};
// The function-local static runs mpg123_init once, even when several threads arrive together.
void EnsureMpg123() { static Mpg123Init once; }

std::shared_ptr<const WaveImage> DecodeMpeg(std::span<const uint8_t> b, std::string* error) {
  EnsureMpg123();
  int err = 0;
  mpg123_handle* h = mpg123_new(nullptr, &err);
  if (!h) {
    Fail(error, "no MPEG decoder");
    return nullptr;
  }
  mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  ForceSigned16(h);
  auto image = std::make_shared<WaveImage>();
  bool ok = mpg123_open_feed(h) == MPG123_OK;
  if (ok) ok = mpg123_feed(h, b.data(), b.size()) == MPG123_OK;
  unsigned char out[16384];
  while (ok) {
    size_t done = 0;
    int r = mpg123_read(h, out, sizeof out, &done);
    if (r == MPG123_NEW_FORMAT) {
      long rate = 0;
      int channels = 0, enc = 0;
      mpg123_getformat(h, &rate, &channels, &enc);
      // An image has one rate and one channel count, so a change in mid-stream ends decoding and
      // keeps what came before; `ok` stays true.
      if (image->channels != 0 && (channels != image->channels || rate != image->rate)) break;
      image->rate = static_cast<int>(rate);
      image->channels = channels;
      continue;
    }
    // Samples are stored before the status is examined, because the last read may deliver data
    // along with a status that ends the loop.
    if (done > 0) {
      if ((image->pcm.size() * sizeof(int16_t) + done) > kMaxDecodedBytes) {
        ok = Fail(error, "decoded sound too long");
        break;
      }
      const int16_t* s = reinterpret_cast<const int16_t*>(out);
      image->pcm.insert(image->pcm.end(), s, s + done / sizeof(int16_t));
    }
    if (r != MPG123_OK) break;  // MPG123_NEED_MORE: everything fed was decoded
  }
  mpg123_delete(h);
  if (!ok) return nullptr;
  // Still 0 when the decoder never announced a format, which means no usable frame was found.
  if (image->channels == 0) {
    Fail(error, "no MPEG frame");
    return nullptr;
  }
  return image;
}

}  // namespace

bool ReadWaveInfo(std::span<const uint8_t> bytes, WaveInfo& info, std::string* error) {
  // ParseWave sets optional fields only when it finds them, so values left from an earlier file
  // would pass for this one's.
  info = WaveInfo{};
  return ParseWave(bytes, info, error);
}

FileType Detect(std::span<const uint8_t> b) {
  if (IsRiffWave(b)) {
    // 22 bytes are the RIFF header (12), a chunk header (8) and the format tag (2). The span may
    // be just the start of a file, as from OpenFileDecoder, so the RIFF size is not compared with
    // it.
    if (b.size() < 22) return FileType::kUnknown;
    // The format of the first "fmt " chunk found by a quick walk.
    size_t pos = 12;
    while (pos + 8 <= b.size()) {
      uint32_t size = U32(b.data() + pos + 4);
      if (std::memcmp(b.data() + pos, "fmt ", 4) == 0) {
        if (pos + 10 > b.size()) return FileType::kUnknown;
        switch (U16(b.data() + pos + 8)) {
          case 1:
            return FileType::kPcmWav;
          case 0x11:
            return FileType::kAdpcmWav;
          case 0x55:
            return FileType::kMpeg;
          default:
            return FileType::kOtherWav;
        }
      }
      if (size > b.size() - pos - 8) break;
      pos += 8 + static_cast<size_t>(size) + (size & 1);
    }
    return FileType::kUnknown;
  }
  if (b.size() >= 10 && std::memcmp(b.data(), "ID3", 3) == 0) return FileType::kMpeg;
  if (IsMpegFrame(b.data(), b.size())) return FileType::kMpeg;
  return FileType::kUnknown;
}

std::shared_ptr<const WaveImage> Decode(std::span<const uint8_t> b, std::string* error) {
  const FileType type = Detect(b);
  if (type == FileType::kUnknown) {
    Fail(error, "not a sound file");
    return nullptr;
  }
  if (!IsRiffWave(b)) return DecodeMpeg(b, error);
  WaveInfo w;
  if (!ParseWave(b, w, error)) return nullptr;
  // Only the data chunk's body goes to the MPEG decoder, without the wave header around it.
  if (w.format == 0x55) return DecodeMpeg(b.subspan(w.dataOffset, w.dataSize), error);
  if (w.format == 1) return DecodePcm(b, w, error);
  std::shared_ptr<const WaveImage> image = DecodeWithSndfile(b, error);
  // The last block of a compressed wave is padded; "fact" tells the true length.
  if (image && w.haveFact && w.factFrames < image->Frames()) {
    // The image is const, so the cut is made on a copy. With 6123 stereo frames decoded and "fact"
    // saying 6000, 12000 samples remain. A "fact" larger than the decoded length changes nothing.
    auto trimmed = std::make_shared<WaveImage>(*image);
    trimmed->pcm.resize(static_cast<size_t>(w.factFrames) * static_cast<size_t>(image->channels));
    return trimmed;
  }
  return image;
}

// ---- file decoders of the music streams ----

namespace {

class MpegFileDecoder final : public FileDecoder {
 public:
  // Takes ownership of an opened handle. `channels` must be set before the first Read, which
  // multiplies and divides by it to convert between frames and bytes.
  explicit MpegFileDecoder(mpg123_handle* h) : h_(h) {}
  ~MpegFileDecoder() override {
    mpg123_close(h_);
    mpg123_delete(h_);
  }
  size_t Read(int16_t* out, size_t frames) override {
    size_t done = 0;
    int r = mpg123_read(h_, reinterpret_cast<unsigned char*>(out),
                        frames * static_cast<size_t>(channels) * sizeof(int16_t), &done);
    // A format notice is not the end of the stream; returning 0 here would look like it, so the
    // read is repeated.
    if (r == MPG123_NEW_FORMAT) return Read(out, frames);
    // An error that still delivered samples falls through, so those are returned first.
    if (r != MPG123_OK && r != MPG123_DONE && done == 0) return 0;
    return done / (static_cast<size_t>(channels) * sizeof(int16_t));
  }
  bool Rewind() override { return mpg123_seek(h_, 0, SEEK_SET) >= 0; }

 private:
  mpg123_handle* h_;
};

class SndFileDecoder final : public FileDecoder {
 public:
  explicit SndFileDecoder(SNDFILE* f) : f_(f) {}
  ~SndFileDecoder() override { sf_close(f_); }
  size_t Read(int16_t* out, size_t frames) override {
    sf_count_t got = sf_readf_short(f_, out, static_cast<sf_count_t>(frames));
    // Negative and zero counts both become 0, the end signal of FileDecoder.
    return got > 0 ? static_cast<size_t>(got) : 0;
  }
  bool Rewind() override { return sf_seek(f_, 0, SEEK_SET) == 0; }

 private:
  SNDFILE* f_;
};

std::unique_ptr<FileDecoder> OpenMpegFile(const std::string& path) {
  EnsureMpg123();
  int err = 0;
  mpg123_handle* h = mpg123_new(nullptr, &err);
  if (!h) return nullptr;
  mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  ForceSigned16(h);
  long rate = 0;
  int channels = 0, enc = 0;
  // mpg123_getformat runs only after a successful open. Until the decoder object takes the handle
  // over, a failure must delete it here.
  if (mpg123_open(h, path.c_str()) != MPG123_OK ||
      mpg123_getformat(h, &rate, &channels, &enc) != MPG123_OK || channels < 1 || channels > 2) {
    mpg123_delete(h);
    return nullptr;
  }
  auto d = std::make_unique<MpegFileDecoder>(h);
  d->rate = static_cast<int>(rate);
  d->channels = channels;
  return d;
}

}  // namespace

std::unique_ptr<FileDecoder> OpenFileDecoder(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return nullptr;
  // The head serves detection alone; the file is closed again and the chosen library reopens it by
  // path. Only the `n` bytes really read are examined, so a short file is not judged by the zero
  // fill.
  uint8_t head[64] = {};
  size_t n = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  FileType type = Detect(std::span<const uint8_t>(head, n));
  if (type == FileType::kMpeg) return OpenMpegFile(path);
  if (type == FileType::kUnknown) return nullptr;
  // libsndfile expects the format field to be zero when a file is opened for reading, hence the
  // empty initialiser.
  SF_INFO info{};
  SNDFILE* sf = sf_open(path.c_str(), SFM_READ, &info);
  if (!sf) return nullptr;
  if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0) {
    sf_close(sf);
    return nullptr;
  }
  auto d = std::make_unique<SndFileDecoder>(sf);
  d->rate = info.samplerate;
  d->channels = info.channels;
  return d;
}

}  // namespace plat::audio
