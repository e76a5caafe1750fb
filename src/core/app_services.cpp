// The default (least) services and the process's current set.
#include "core/app_services.h"

#include "core/app_globals.h"
#include "core/device_settings.h"
#include "platform/clock.h"
#include "platform/settings.h"
#include "platform/window.h"

namespace {
DefaultAppServices g_default;
AppServices* g_services = nullptr;
}  // namespace

AppServices& GetAppServices() { return g_services ? *g_services : g_default; }
void SetAppServices(AppServices* services) { g_services = services; }

std::string DefaultAppServices::LauncherName() {
  switch (ServerType()) {
    case 1:
      return "ombrel.exe";
    case 2:
      return "QfnIndoor.exe";
    case 3:
      return "QfnGuild.exe";
    default:
      return "Quillfen.exe";
  }
}

std::string DefaultAppServices::UpdateName() {
  switch (ServerType()) {
    case 1:
      return "Duzor.exe";
    case 2:
      return "Zidodade.exe";
    case 3:
      return "Zaredir.exe";
    default:
      return "Zedazav.exe";
  }
}

void DefaultAppServices::ClearSoundEnabled() { GetDeviceSettings().soundEnabled = false; }

int DefaultAppServices::RendererWidth() {
  plat::win::Window* w = GetMainWindow();
  return w ? w->ClientRect().right : GetDeviceSettings().windowedWidth;
}

int DefaultAppServices::RendererHeight() {
  plat::win::Window* w = GetMainWindow();
  return w ? w->ClientRect().bottom : GetDeviceSettings().windowedHeight;
}

void DefaultAppServices::SaveOptions() {
  plat::win::Window* w = GetMainWindow();
  if (!w) return;
  auto key = plat::SettingsKey::Create(kRegistryOptionKey);
  if (!key) return;
  plat::win::Rect r = w->WindowRect();
  key->SetDword("window_left", static_cast<uint32_t>(r.left));
  key->SetDword("window_top", static_cast<uint32_t>(r.top));
}

bool DefaultAppServices::DeviceIsFullScreen() { return GetDeviceSettings().fullScreen != 0; }

void DefaultAppServices::PresentFrame() { plat::SleepMs(16); }
