// Movies: open a file (any container FFmpeg recognises by content, Bink among them), step through
// its frames on the injectable clock, convert a frame into locked surface memory, and play its
// sound through the audio layer.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace plat::audio {
class Driver;
}

namespace plat::video {

// Target pixel layouts of CopyTo (little-endian words, as the surfaces hold them).
enum class PixelLayout { kRgb565, kRgb555, kArgb8888 };

// The containers a movie may be in (FFmpeg demuxer names, comma-separated): Bink only, so a file
// reaches no other demuxer; tests name others for their clips.
inline constexpr const char* kMovieFormats = "bink";

class Movie {
 public:
  // Opens the movie at a host path, recognised by content among `formats`; its sound plays on
  // `audio` when both exist (null: silent). Null when the file cannot be read as a movie with a
  // video stream.
  static std::unique_ptr<Movie> Open(const std::string& hostPath, audio::Driver* audio,
                                     const char* formats = kMovieFormats);
  // The same from bytes in memory (kept by the movie).
  static std::unique_ptr<Movie> OpenMemory(std::span<const uint8_t> bytes, audio::Driver* audio,
                                           const char* formats = kMovieFormats);
  ~Movie();

  int Width() const;
  int Height() const;
  uint32_t FrameCount() const;
  // 1-based number of the frame DoFrame decodes next (and CopyTo then shows).
  uint32_t FrameNumber() const;
  double FramesPerSecond() const;

  // True while it is too early for the current frame (the movie clock excludes paused time).
  bool Wait();
  // Decodes the current frame (its sound is queued as it is read). False when the data ends
  // before it (the last decoded frame stays for CopyTo).
  bool DoFrame();
  // Converts the last decoded frame into `bits` (top row first, `pitch` bytes per row), clipped
  // to width x height.
  void CopyTo(void* bits, int pitch, int width, int height, PixelLayout layout);
  // Moves on to the next frame.
  void Next();
  // Goes to frame n (1-based); beyond the last frame means the last frame.
  void Goto(uint32_t frame);
  void Pause(bool pause);
  bool Paused() const;

  // Sound statistics: frames handed to the audio layer, and whether the sound was cut off
  // (a packet decoded to more than it may: see the cap in the implementation).
  uint64_t AudioFramesQueued() const;
  bool AudioCut() const;

  struct Impl;

 private:
  explicit Movie(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// True when this FFmpeg can read Bink files (the demuxer and the video decoder are present).
bool BinkSupported();

}  // namespace plat::video
