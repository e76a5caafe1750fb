// Encodes through libsndfile into memory.
#include "platform/testing/audio_encode.h"

#include <sndfile.h>

#include <cstring>

namespace plat::testing {

namespace {

// Gives libsndfile a growable byte vector in place of a file. Encode passes five callbacks and a
// Sink to sf_open_virtual, the encoder writes through them, and the vector becomes the result. The
// callbacks share the Sink's position, so the encoder can seek back and rewrite a header it wrote
// earlier.
struct Sink {
  std::vector<uint8_t> bytes;
  sf_count_t pos = 0;
};
sf_count_t Length(void* u) { return static_cast<sf_count_t>(static_cast<Sink*>(u)->bytes.size()); }
sf_count_t Seek(sf_count_t off, int whence, void* u) {
  Sink* s = static_cast<Sink*>(u);
  sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? s->pos : Length(u);
  // A target before the start returns -1 and leaves pos as it was; one past the end is accepted
  // without growing the bytes.
  if (base + off < 0) return -1;
  s->pos = base + off;
  return s->pos;
}
sf_count_t Read(void* dst, sf_count_t n, void* u) {
  Sink* s = static_cast<Sink*>(u);
  sf_count_t left = Length(u) - s->pos;
  if (n > left) n = left;
  if (n <= 0) return 0;
  std::memcpy(dst, s->bytes.data() + s->pos, static_cast<size_t>(n));
  s->pos += n;
  return n;
}
sf_count_t Write(const void* src, sf_count_t n, void* u) {
  Sink* s = static_cast<Sink*>(u);
  size_t end = static_cast<size_t>(s->pos + n);
  // Grows only past the current end: rewriting bytes 4 to 7 of a 100-byte sink keeps it at 100.
  if (end > s->bytes.size()) s->bytes.resize(end);
  std::memcpy(s->bytes.data() + s->pos, src, static_cast<size_t>(n));
  s->pos += n;
  return n;
}
sf_count_t Tell(void* u) { return static_cast<Sink*>(u)->pos; }

std::vector<uint8_t> Encode(int format, int rate, int channels, const std::vector<int16_t>& pcm) {
  Sink sink;
  SF_VIRTUAL_IO io{Length, Seek, Read, Write, Tell};
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* f = sf_open_virtual(&io, SFM_WRITE, &info, &sink);
  if (!f) return {};
  sf_count_t frames = static_cast<sf_count_t>(pcm.size() / channels);
  bool ok = sf_writef_short(f, pcm.data(), frames) == frames;
  // Closing flushes the encoder's last data through the callbacks, so it comes before sink.bytes
  // is read.
  sf_close(f);
  if (!ok) return {};
  return sink.bytes;
}

}  // namespace

std::vector<uint8_t> EncodeMp3(int rate, int channels, const std::vector<int16_t>& pcm) {
  return Encode(SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, rate, channels, pcm);
}

std::vector<uint8_t> EncodeMsAdpcmWave(int rate, int channels, const std::vector<int16_t>& pcm) {
  return Encode(SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM, rate, channels, pcm);
}

}  // namespace plat::testing
