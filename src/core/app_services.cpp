// The process's services: the subsystems that are built, reached from start-up, the window
// procedure and the modes.
#include "core/app_services.h"

#include "core/app_globals.h"
#include "core/archive_set.h"
#include "core/client_info.h"
#include "core/device_settings.h"
#include "core/error_msg.h"
#include "core/frame_clock.h"
#include "core/math/trig_tables.h"
#include "core/mode.h"
#include "core/resource_manager.h"
#include "engine/3d_device.h"
#include "engine/embedded_fonts.h"
#include "engine/mouse.h"
#include "engine/renderer.h"
#include "engine/sound.h"
#include "engine/texture_cache.h"
#include "engine/video_player.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "session/session.h"

namespace {
DefaultAppServices g_default;
AppServices* g_services = nullptr;

void ShowGdiSurfaceBeforeBox() { ShowGdiSurface(); }
}  // namespace

AppServices& GetAppServices() { return g_services ? *g_services : g_default; }
void SetAppServices(AppServices* services) { g_services = services; }

void DefaultAppServices::OpenMainArchive(const char* name) { GetArchiveSet().Open(name); }
void DefaultAppServices::LoadClientInfo(const char* fileName) { ::LoadClientInfo(fileName); }
int DefaultAppServices::ServiceType() { return GetServiceType(); }
int DefaultAppServices::ServerType() { return GetServerType(); }
std::string DefaultAppServices::LauncherName() { return LauncherNameOf(ServerType()); }
std::string DefaultAppServices::UpdateName() { return UpdateNameOf(ServerType()); }

void DefaultAppServices::SessionInitState() { g_session.InitState(); }
void DefaultAppServices::SessionInit() {
  RegisterEmbeddedFontService();
  g_session.Init();
}

void DefaultAppServices::LoadNameTable() { GetResourceManager()->LoadNameTable(); }

bool DefaultAppServices::InitSoundSystem() { return ::InitSoundSystem(); }
void DefaultAppServices::ShutdownSoundSystem() { ::ShutdownSoundSystem(); }

void DefaultAppServices::ClearSoundEnabled() {
  GetDeviceSettings().soundEnabled = false;
  g_soundEnabled = 0;
}

int DefaultAppServices::DeviceInit(plat::win::Window* window, const DeviceSettings& settings,
                                   uint32_t flags) {
  int result = InitDeviceFromSettings(window, settings, flags);
  if (result < 0) return result;
  SetBeforeErrorBoxHook(ShowGdiSurfaceBeforeBox);
  // A full-screen device covers the desktop with the window.
  if ((flags & DEVF_FULLSCREEN) && window) window->SetFullscreen(true);
  return result;
}

void DefaultAppServices::CreateRenderer() { g_renderer = g_3dDevice.CreateRenderer(); }

int DefaultAppServices::RendererWidth() {
  if (g_renderer) return g_renderer->m_width;
  plat::win::Window* w = GetMainWindow();
  return w ? w->ClientRect().right : GetDeviceSettings().windowedWidth;
}

int DefaultAppServices::RendererHeight() {
  if (g_renderer) return g_renderer->m_height;
  plat::win::Window* w = GetMainWindow();
  return w ? w->ClientRect().bottom : GetDeviceSettings().windowedHeight;
}

void DefaultAppServices::MouseInit() { g_mouse.Init(); }
void DefaultAppServices::MouseRelease() { g_mouse.Release(); }
void DefaultAppServices::SetMouseAcquire(bool acquire) { ::SetMouseAcquire(acquire); }
void DefaultAppServices::SetMousePosition(int x, int y) { g_mouse.SetPosition(x, y); }

void DefaultAppServices::PlayIntro() { g_videoPlayer.PlayIntro(1); }
bool DefaultAppServices::VideoIsPlaying() { return g_videoPlayer.IsPlaying(); }
void DefaultAppServices::VideoPause(int pause) { g_videoPlayer.Pause(pause); }
int DefaultAppServices::VideoOnKey(uint32_t key) { return g_videoPlayer.OnKey(key); }

void DefaultAppServices::InitTrigTables() { ::InitTrigTables(); }

void DefaultAppServices::SaveOptions() { g_session.SaveOptions(); }
void DefaultAppServices::SaveChatBanLog() { g_session.SaveChatBanLog(); }
void DefaultAppServices::UnloadAllResources() { GetResourceManager()->UnloadAll(); }
void DefaultAppServices::DestroyTextures() { g_textureCache.DestroyAll(); }

void DefaultAppServices::DestroyRenderer() {
  if (g_renderer) g_3dDevice.DestroyRenderer(g_renderer);
  g_renderer = nullptr;
}

void DefaultAppServices::ReleaseDevice() {
  SetBeforeErrorBoxHook(nullptr);
  g_3dDevice.Release();
}

bool DefaultAppServices::DeviceIsFullScreen() { return g_3dDevice.IsFullscreen(); }
void DefaultAppServices::DeviceShowFrame() { g_3dDevice.ShowFrame(true); }

void DefaultAppServices::PresentFrame() {
  // The mode cleared the frame before it queued its faces (the game mode with the map's
  // background colour). The renderer's present counts the frame: drawing code stamps what it
  // queued with that count, so a present that skipped it would draw the ground only once.
  // Nothing is drawn while inactive in full screen or out of sight (minimised or hidden), and
  // every frame then waits out its frame time, so the loop neither spins nor redraws what cannot
  // be seen. An inactive window still draws: it may stand beside the active one.
  plat::win::Window* window = GetMainWindow();
  const bool seen = !window || !window->IsOutOfSight();
  if (g_renderer && (g_appActive || !g_3dDevice.IsFullscreen()) && seen) {
    if (g_renderer->DrawScene()) g_renderer->ShowFrame(false);
  } else if (g_renderer) {
    g_renderer->ResetLists();  // nothing is shown: what was queued is dropped
  }
  WaitForFrameTime();
}

void DefaultAppServices::IdleFrame() { WaitForFrameTime(); }

void DefaultAppServices::FadeOut(bool logo) { RunFadeOutFrames(logo); }
