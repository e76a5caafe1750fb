// The movie layer over data-kit Bink files: the probe, frame stepping, pixels in both layouts,
// Goto, the clock and pause; and the sound path with a clip encoded in process.
#include "platform/video.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "datakit/bink_writer.h"
#include "platform/audio.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/video_encode.h"

namespace {

using plat::video::Movie;
using plat::video::PixelLayout;

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

std::vector<uint8_t> SolidMovie(int width, int height, std::vector<uint32_t> colors,
                                uint32_t fps = 10) {
  datakit::BinkMovieDesc d;
  d.width = width;
  d.height = height;
  d.frames = static_cast<int>(colors.size());
  d.fpsNum = fps;
  d.color = [colors](int f, int, int) { return colors[static_cast<size_t>(f)]; };
  return datakit::WriteBinkMovie(d);
}

// Channels of an 8888 pixel (0xAARRGGBB in memory order B, G, R, A) compared with a tolerance.
void ExpectColor(uint32_t rgb, const uint8_t* p, int tolerance = 12) {
  EXPECT_NEAR(int((rgb >> 16) & 0xFF), p[2], tolerance);
  EXPECT_NEAR(int((rgb >> 8) & 0xFF), p[1], tolerance);
  EXPECT_NEAR(int(rgb & 0xFF), p[0], tolerance);
}

TEST(VideoProbe, FfmpegReadsBink) {
  ASSERT_TRUE(plat::video::BinkSupported())
      << "this FFmpeg lacks the bink demuxer or the binkvideo decoder: the intro movie cannot play";
}

TEST(Movie, SolidFramesInOrderAndTheLastFrame) {
  auto bytes = SolidMovie(32, 24, {kRed, kGreen, kBlue});
  auto movie = Movie::OpenMemory(bytes, nullptr);
  ASSERT_NE(nullptr, movie);
  EXPECT_EQ(32, movie->Width());
  EXPECT_EQ(24, movie->Height());
  EXPECT_EQ(3u, movie->FrameCount());
  EXPECT_DOUBLE_EQ(10.0, movie->FramesPerSecond());
  const int pitch = 32 * 4 + 24;  // padded rows
  std::vector<uint8_t> surface(size_t(pitch) * 24, 0xEE);
  const uint32_t expected[] = {kRed, kGreen, kBlue};
  for (int f = 0; f < 3; ++f) {
    SCOPED_TRACE(f);
    EXPECT_EQ(uint32_t(f + 1), movie->FrameNumber());
    ASSERT_TRUE(movie->DoFrame());
    movie->CopyTo(surface.data(), pitch, 32, 24, PixelLayout::kArgb8888);
    for (int y : {0, 23})
      for (int x : {0, 31}) ExpectColor(expected[f], &surface[size_t(y) * pitch + x * 4]);
    EXPECT_EQ(0xEE, surface[32 * 4]);  // the padding is not written
    movie->Next();
  }
  EXPECT_EQ(3u, movie->FrameNumber());  // stays on the last frame
}

TEST(Movie, BlocksLandInPlaceIn565) {
  datakit::BinkMovieDesc d;
  d.width = 32;
  d.height = 16;
  d.frames = 1;
  // Left half red, right half blue (whole 16x16 chroma blocks).
  d.color = [](int, int bx, int) { return bx < 2 ? kRed : kBlue; };
  auto movie = Movie::OpenMemory(datakit::WriteBinkMovie(d), nullptr);
  ASSERT_NE(nullptr, movie);
  ASSERT_TRUE(movie->DoFrame());
  const int pitch = 32 * 2 + 8;
  std::vector<uint8_t> surface(size_t(pitch) * 16);
  movie->CopyTo(surface.data(), pitch, 32, 16, PixelLayout::kRgb565);
  auto at = [&](int x, int y) {
    return uint16_t(surface[size_t(y) * pitch + x * 2] | surface[size_t(y) * pitch + x * 2 + 1]
                                                             << 8);
  };
  auto r5 = [](uint16_t v) { return v >> 11; };
  auto b5 = [](uint16_t v) { return v & 31; };
  EXPECT_GE(r5(at(3, 3)), 28);
  EXPECT_LE(b5(at(3, 3)), 3);
  EXPECT_GE(b5(at(28, 12)), 28);
  EXPECT_LE(r5(at(28, 12)), 3);
}

TEST(Movie, CopyIsClippedToTheSurface) {
  auto movie = Movie::OpenMemory(SolidMovie(64, 48, {kGreen}), nullptr);
  ASSERT_NE(nullptr, movie);
  ASSERT_TRUE(movie->DoFrame());
  // A surface smaller than the movie, with a guard area after it.
  const int pitch = 16 * 4;
  std::vector<uint8_t> surface(size_t(pitch) * 8 + 64, 0xAB);
  movie->CopyTo(surface.data(), pitch, 16, 8, PixelLayout::kArgb8888);
  ExpectColor(kGreen, &surface[size_t(7) * pitch + 15 * 4]);
  for (size_t i = size_t(pitch) * 8; i < surface.size(); ++i) ASSERT_EQ(0xAB, surface[i]) << i;
}

TEST(Movie, GotoBeyondTheEndShowsTheLastFrame) {
  plat::testing::FakeClock clock(1000);
  auto movie = Movie::OpenMemory(SolidMovie(32, 24, {kRed, kGreen, kGreen, kBlue}), nullptr);
  ASSERT_NE(nullptr, movie);
  ASSERT_TRUE(movie->DoFrame());
  movie->Goto(1500);
  EXPECT_EQ(4u, movie->FrameNumber());
  EXPECT_FALSE(movie->Wait());  // the clock jumped with it
  ASSERT_TRUE(movie->DoFrame());
  std::vector<uint8_t> px(32 * 24 * 4);
  movie->CopyTo(px.data(), 32 * 4, 32, 24, PixelLayout::kArgb8888);
  ExpectColor(kBlue, px.data());
  movie->Goto(2);  // backwards: a seek
  ASSERT_TRUE(movie->DoFrame());
  movie->CopyTo(px.data(), 32 * 4, 32, 24, PixelLayout::kArgb8888);
  ExpectColor(kGreen, px.data());
}

TEST(Movie, WaitFollowsTheClockAndPauses) {
  plat::testing::FakeClock clock(5000);
  auto movie = Movie::OpenMemory(SolidMovie(32, 24, {kRed, kGreen, kBlue}, 10), nullptr);
  ASSERT_NE(nullptr, movie);
  EXPECT_FALSE(movie->Wait());  // frame 1 is due at once
  movie->DoFrame();
  movie->Next();
  EXPECT_TRUE(movie->Wait());  // frame 2 at 100 ms
  clock.Advance(99);
  EXPECT_TRUE(movie->Wait());
  movie->Pause(true);
  clock.Advance(500);
  EXPECT_TRUE(movie->Wait());  // paused time does not count
  movie->Pause(false);
  EXPECT_TRUE(movie->Wait());
  clock.Advance(1);
  EXPECT_FALSE(movie->Wait());
}

TEST(Movie, RefusesWhatIsNotAMovie) {
  std::vector<uint8_t> junk(200, 0x42);
  EXPECT_EQ(nullptr, Movie::OpenMemory(junk, nullptr));
  EXPECT_EQ(nullptr, Movie::OpenMemory({}, nullptr));
  auto bytes = SolidMovie(32, 24, {kRed, kGreen});
  bytes.resize(60);                                      // the frame index cut off
  if (auto movie = Movie::OpenMemory(bytes, nullptr)) {  // refused, or stepped without harm
    movie->DoFrame();
    movie->Next();
    movie->DoFrame();
  }
  EXPECT_EQ(nullptr, Movie::Open("/nonexistent/openning.bik", nullptr));
}

// A fuzzer's 695-byte NUT file whose header makes that demuxer ask for 256 MB: movies are Bink
// only, so it never reaches the NUT demuxer.
TEST(Movie, OtherContainersAreNotOffered) {
  const auto path =
      std::filesystem::path(__FILE__).parent_path() / "data" / "movie_nut_huge_alloc.bin";
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_EQ(695u, bytes.size());
  EXPECT_EQ(nullptr, Movie::OpenMemory(bytes, nullptr));
  EXPECT_EQ(nullptr, Movie::Open(path.string(), nullptr));
}

// A fuzzer's 67-byte Bink header claiming 5162 x 4096 pictures: refused before the decoder
// allocates for that size.
TEST(Movie, AbsurdPictureSizesAreRefused) {
  const auto path =
      std::filesystem::path(__FILE__).parent_path() / "data" / "movie_bink_huge_size.bin";
  EXPECT_EQ(nullptr, Movie::Open(path.string(), nullptr));
  EXPECT_NE(nullptr, Movie::OpenMemory(SolidMovie(2048, 16, {kRed}), nullptr));
  EXPECT_EQ(nullptr, Movie::OpenMemory(SolidMovie(2056, 16, {kRed}), nullptr));
}

// Zero-filled Bink sound packets drive FFmpeg's decoder to emit sound without end: each packet's
// sound is capped at what it declares and two frame durations, and past that the movie goes on
// silent, its pictures intact.
TEST(Movie, RunawayBinkSoundIsCutOff) {
  setenv("QUILLFEN_AUDIO", "recording", 1);
  auto driver = plat::audio::Driver::Open(22050, 16, 2);
  unsetenv("QUILLFEN_AUDIO");
  ASSERT_NE(nullptr, driver);
  for (bool dct : {false, true}) {
    SCOPED_TRACE(dct ? "DCT" : "RDFT");
    datakit::BinkMovieDesc d;
    d.frames = 4;
    d.color = [](int f, int, int) { return f < 3 ? kRed : kBlue; };
    d.audioRate = 22050;
    d.audioDct = dct;
    d.audioPacketBytes = 256;
    d.audioDeclaredBytes = 2 * 2205;  // one frame's worth of 16-bit mono
    auto movie = Movie::OpenMemory(datakit::WriteBinkMovie(d), driver.get());
    ASSERT_NE(nullptr, movie);
    while (movie->FrameNumber() < movie->FrameCount()) {
      ASSERT_TRUE(movie->DoFrame());
      movie->Next();
    }
    ASSERT_TRUE(movie->DoFrame());
    std::vector<uint8_t> px(32 * 24 * 4);
    movie->CopyTo(px.data(), 32 * 4, 32, 24, PixelLayout::kArgb8888);
    ExpectColor(kBlue, px.data());
    EXPECT_LE(movie->AudioFramesQueued(), 4u * 4410);  // never more than the cap allows
    // FFmpeg 5.1's DCT decoder gives more than these packets declare: the cap cuts it off.
    if (dct) {
      EXPECT_TRUE(movie->AudioCut());
    }
  }
}

TEST(Movie, EncodedClipSoundReachesTheAudioLayer) {
  setenv("QUILLFEN_AUDIO", "recording", 1);
  auto driver = plat::audio::Driver::Open(22050, 16, 2);
  unsetenv("QUILLFEN_AUDIO");
  ASSERT_NE(nullptr, driver);
  // 5 frames at 10 fps with 0.5 s of 22050 Hz stereo sound.
  auto clip = plat::testing::EncodeClip(32, 24, 5, 10, 22050, 2);
  ASSERT_FALSE(clip.empty());
  EXPECT_EQ(nullptr, Movie::OpenMemory(clip, driver.get()));  // the game's movies are Bink only
  auto movie = Movie::OpenMemory(clip, driver.get(), "nut");
  ASSERT_NE(nullptr, movie);
  EXPECT_EQ(5u, movie->FrameCount());
  while (movie->FrameNumber() < movie->FrameCount()) {
    ASSERT_TRUE(movie->DoFrame());
    movie->Next();
  }
  ASSERT_TRUE(movie->DoFrame());
  EXPECT_FALSE(movie->AudioCut());
  EXPECT_GE(movie->AudioFramesQueued(), 22050u * 4 / 10);  // all but the last frame's share
  size_t pushed = 0;
  for (const auto& r : driver->Records())
    if (r.kind == plat::audio::PlayRecord::kPcm) pushed += r.frames;
  EXPECT_EQ(movie->AudioFramesQueued(), pushed);
  // Without a driver the same clip plays silent.
  auto silent = Movie::OpenMemory(clip, nullptr, "nut");
  ASSERT_NE(nullptr, silent);
  ASSERT_TRUE(silent->DoFrame());
  EXPECT_EQ(0u, silent->AudioFramesQueued());
}

}  // namespace
