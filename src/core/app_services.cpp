// The default (least) services and the process's current set.
#include "core/app_services.h"

#include "core/app_globals.h"
#include "core/client_info.h"
#include "core/device_settings.h"
#include "platform/clock.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "session/session.h"

namespace {
DefaultAppServices g_default;
AppServices* g_services = nullptr;
}  // namespace

AppServices& GetAppServices() { return g_services ? *g_services : g_default; }
void SetAppServices(AppServices* services) { g_services = services; }

void DefaultAppServices::LoadClientInfo(const char* fileName) { ::LoadClientInfo(fileName); }
int DefaultAppServices::ServiceType() { return GetServiceType(); }
int DefaultAppServices::ServerType() { return GetServerType(); }
std::string DefaultAppServices::LauncherName() { return LauncherNameOf(ServerType()); }
std::string DefaultAppServices::UpdateName() { return UpdateNameOf(ServerType()); }
void DefaultAppServices::SessionInitState() { g_session.InitState(); }
void DefaultAppServices::SessionInit() { g_session.Init(); }

void DefaultAppServices::ClearSoundEnabled() { GetDeviceSettings().soundEnabled = false; }

int DefaultAppServices::RendererWidth() {
  plat::win::Window* w = GetMainWindow();
  return w ? w->ClientRect().right : GetDeviceSettings().windowedWidth;
}

int DefaultAppServices::RendererHeight() {
  plat::win::Window* w = GetMainWindow();
  return w ? w->ClientRect().bottom : GetDeviceSettings().windowedHeight;
}

// The tear-down also writes the chat-ban log: at static destruction the file layer's code-page
// converters are already gone, so the session's destructor cannot write it safely.
void DefaultAppServices::SaveOptions() {
  g_session.SaveOptions();
  g_session.SaveChatBanLog();
}

bool DefaultAppServices::DeviceIsFullScreen() { return GetDeviceSettings().fullScreen != 0; }

void DefaultAppServices::PresentFrame() { plat::SleepMs(16); }
