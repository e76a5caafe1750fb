// CVideoPlayer: the intro movie ("openning.bik" in the game folder), shown into the back buffer
// with its own message loop until it ends or a key stops it; whether a key skipped it is kept in
// the settings ("BINKMODE") so that the next start does not show it again.
#pragma once

#include <cstdint>
#include <memory>

namespace plat::video {
class Movie;
}

class CVideoPlayer {
 public:
  static constexpr const char* kMovieName = "openning.bik";

  CVideoPlayer();
  ~CVideoPlayer();
  CVideoPlayer(const CVideoPlayer&) = delete;
  CVideoPlayer& operator=(const CVideoPlayer&) = delete;

  // Start-up calls it with 1 (skipped when the movie was skipped before), the replay with 0.
  void PlayIntro(int atStartup);
  // Decodes and shows the current frame; false after the last frame.
  bool ShowFrame();
  // Every key-down while the movie plays: 1 when no movie plays, else 0 after acting on it.
  int OnKey(uint32_t virtualKey);
  void Pause(int pause);

  bool Open();
  void Close();
  void ReadSeenFlag();
  void WriteSeenFlag();

  bool IsPlaying() const { return m_playing; }
  uint32_t GetSeenFlag() const { return m_seen; }
  plat::video::Movie* GetMovie() const { return m_movie.get(); }

 private:
  // Sleeps off the time until the next frame in whole milliseconds, carrying the remainder and
  // the last sleep's overshoot.
  void Pace();

  std::unique_ptr<plat::video::Movie> m_movie;
  bool m_playing = false;
  uint32_t m_seen = 0;
};

extern CVideoPlayer g_videoPlayer;
