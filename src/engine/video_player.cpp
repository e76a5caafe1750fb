// The intro movie player: its loop, frame display, keys, focus pause and pacing.
#include "engine/video_player.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/device_settings.h"
#include "engine/3d_device.h"
#include "engine/sound.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/gpu.h"
#include "platform/settings.h"
#include "platform/video.h"
#include "platform/window.h"

CVideoPlayer g_videoPlayer;

namespace {

constexpr uint32_t kVkNumpad7 = 0x67;
constexpr uint32_t kVkR = 0x52;

// Pacing state, process-wide as the player's loop is.
struct Pacing {
  int64_t accumulatedUs = 0;
  int64_t overshootUs = 0;
};
Pacing g_pacing;

std::optional<plat::video::PixelLayout> LayoutOf(const plat::gpu::PixelFormat& f) {
  if (f.bits == 32) return plat::video::PixelLayout::kArgb8888;
  if (f.bits == 16 && f.g == 0x07E0) return plat::video::PixelLayout::kRgb565;
  if (f.bits == 16 && f.g == 0x03E0) return plat::video::PixelLayout::kRgb555;
  return std::nullopt;
}

}  // namespace

CVideoPlayer::CVideoPlayer() = default;
CVideoPlayer::~CVideoPlayer() = default;

void CVideoPlayer::ReadSeenFlag() {
  if (auto key = plat::SettingsKey::Open(kRegistryBaseKey)) key->QueryDword("BINKMODE", m_seen);
}

void CVideoPlayer::WriteSeenFlag() {
  if (auto key = plat::SettingsKey::Create(kRegistryBaseKey)) {
    key->SetDword("BINKMODE", m_seen);
    key->Close();
  }
}

bool CVideoPlayer::Open() {
  Close();
  std::optional<std::string> path = plat::fs::HostPath(kMovieName);
  if (!path) return false;
  // The sound plays on the sound system's driver; without one the movie is silent.
  m_movie = plat::video::Movie::Open(*path, GetSoundDriver());
  return m_movie != nullptr;
}

void CVideoPlayer::Close() { m_movie.reset(); }

void CVideoPlayer::PlayIntro(int atStartup) {
  ReadSeenFlag();
  if (m_seen == 1 && atStartup == 1) return;
  if (!Open()) return;
  m_playing = true;
  for (;;) {
    plat::win::Message m;
    if (plat::win::PeekMessage(m)) {
      if (m.msg == plat::win::kWmQuit) {
        // Left for the main loop, which then shuts down as usual.
        plat::win::PostQuitMessage(static_cast<int>(m.wParam));
        break;
      }
      plat::win::TranslateMessage(m);
      plat::win::DispatchMessage(m);
    } else if (m_movie->Wait()) {
      Pace();
    } else if (!ShowFrame() || !m_playing) {
      break;
    }
  }
  m_playing = false;
  Close();
  WriteSeenFlag();
}

bool CVideoPlayer::ShowFrame() {
  if (!m_movie) return false;
  // A movie whose data ends before its frame count ends there (its header may claim up to a
  // million frames: the last picture would otherwise stand for hours).
  const bool decoded = m_movie->DoFrame();
  plat::gpu::Surface* back = g_3dDevice.GetBackBuffer();
  if (back) {
    // The movie's own size, clipped to the back buffer (the original copied a fixed 512 x 347
    // and a larger movie wrote past the locked surface).
    const int w = std::min(m_movie->Width(), back->Width());
    const int h = std::min(m_movie->Height(), back->Height());
    std::optional<plat::video::PixelLayout> layout = LayoutOf(back->Format());
    plat::gpu::LockedRect locked;
    if (layout && back->Lock(nullptr, plat::gpu::kLockWait, &locked) >= 0) {
      m_movie->CopyTo(locked.bits, locked.pitch, w, h, *layout);
      back->Unlock();
    }
    if (plat::gpu::DeviceCore* device = g_3dDevice.GetDevice()) {
      plat::gpu::Rect source{0, 0, w, h};
      device->Present(&source, true);
    }
  }
  if (!decoded || m_movie->FrameNumber() == m_movie->FrameCount()) return false;
  m_movie->Next();
  return true;
}

int CVideoPlayer::OnKey(uint32_t virtualKey) {
  if (!m_playing) return 1;
  if (virtualKey == kVkNumpad7) {
    if (m_movie) m_movie->Goto(1500);
    m_seen = 1;
  } else if (virtualKey == kVkR) {
    m_playing = false;
    m_seen = 0;
  } else {
    m_playing = false;
    m_seen = 1;
  }
  return 0;
}

void CVideoPlayer::Pause(int pause) {
  if (m_movie) m_movie->Pause(pause != 0);
}

void CVideoPlayer::Pace() {
  Pacing& p = g_pacing;
  p.accumulatedUs += 500;
  if (p.accumulatedUs - p.overshootUs <= 1000) return;
  p.accumulatedUs -= p.overshootUs;
  const uint64_t before = plat::PerfCounterNs();
  plat::SleepMs(static_cast<uint32_t>(std::max<int64_t>(p.accumulatedUs / 1000, 0)));
  const int64_t sleptUs = static_cast<int64_t>((plat::PerfCounterNs() - before) / 1000);
  p.overshootUs = sleptUs - p.accumulatedUs;
  p.accumulatedUs %= 1000;
}
