// The services that start-up, the tear-down, the main window procedure and the mode loops call in
// other subsystems. Each subsystem fills its part of DefaultAppServices when it is built; until
// then the default is the least body that lets the client run (each marked "not yet built").
// Tests replace the whole set with a recording fake.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DeviceSettings;
namespace plat::win {
class Window;
}

class AppServices {
 public:
  virtual ~AppServices() = default;

  // ---- start-up, in the order WinMain calls them ----
  virtual void InstallCrashFilter() = 0;                  // ErrorHandlerFilter
  virtual void OpenMainArchive(const char* name) = 0;     // ArchiveSet::Open
  virtual void LoadClientInfo(const char* fileName) = 0;  // LoadClientInfo
  virtual int ServiceType() = 0;                          // g_serviceType
  virtual int ServerType() = 0;                           // g_serverType
  virtual std::string LauncherName() = 0;                 // by server type
  virtual std::string UpdateName() = 0;                   // by server type
  virtual void SessionInitState() = 0;                    // Session::InitState
  virtual void SessionInit() = 0;                         // Session::Init
  virtual void LoadNameTable() = 0;                       // ResourceManager::LoadNameTable
  virtual bool InitSoundSystem() = 0;                     // InitSoundSystem
  virtual void ClearSoundEnabled() = 0;                   // g_soundEnabled = 0
  // C3dDevice::Init with the main window, the GUIDs, the display mode and flags 6 or 7.
  virtual int DeviceInit(plat::win::Window* window, const DeviceSettings& settings,
                         uint32_t flags) = 0;
  virtual void CreateRenderer() = 0;  // C3dDevice::CreateRenderer -> g_renderer
  virtual bool InitNetwork() = 0;     // InitNetwork
  virtual void MouseInit() = 0;       // CMouse::Init
  virtual int RendererWidth() = 0;
  virtual int RendererHeight() = 0;
  virtual void SetScreenSize(int width, int height) = 0;  // UIWindowMgr::SetScreenSize
  virtual void LoadUIRectInfo() = 0;                      // UIWindowMgr::LoadUIRectInfo
  virtual void PreloadAnimation() = 0;  // C3dGrannyAnimCache::Init + LoadAnimation
  virtual void LoadSkinList() = 0;      // UISkinMgr::LoadSkinList
  virtual void InitTrigTables() = 0;    // InitTrigTables
  virtual void PlayIntro() = 0;         // CVideoPlayer::PlayIntro (1)

  // ---- tear-down, in order ----
  virtual void ShutdownSoundSystem() = 0;
  virtual void ReleaseBackBitmap() = 0;  // UIWindowMgr::ReleaseBackBitmap
  virtual void CloseConnection() = 0;    // ServerConnection::Close
  virtual void ShutdownNetwork() = 0;
  virtual void RemoveAllWindows() = 0;    // UIWindowMgr::RemoveAllWindows
  virtual void SaveUIRectInfo() = 0;      // UIWindowMgr::SaveUIRectInfo
  virtual void SaveOptions() = 0;         // Session::SaveOptions
  virtual void SaveChatBanLog() = 0;      // Session::SaveChatBanLog
  virtual void UnloadAllResources() = 0;  // ResourceManager::UnloadAll
  virtual void DestroyTextures() = 0;     // CTextureCache::DestroyAll
  virtual void DestroyRenderer() = 0;     // C3dDevice::DestroyRenderer
  virtual void ReleaseDevice() = 0;       // C3dDevice::Release
  virtual void MouseRelease() = 0;        // CMouse::Release

  // ---- device, mouse and movie, for the window procedure ----
  virtual bool DeviceIsFullScreen() = 0;
  virtual void DeviceShowFrame() = 0;  // C3dDevice::ShowFrame (1)
  virtual void SetMouseAcquire(bool acquire) = 0;
  virtual void SetMousePosition(int x, int y) = 0;
  virtual bool VideoIsPlaying() = 0;
  virtual void VideoPause(int pause) = 0;
  virtual int VideoOnKey(uint32_t key) = 0;  // 0: the movie took the key

  // ---- the active language object ----
  virtual intptr_t LanguageProcessMessage(plat::win::Window* window, uint32_t msg, uintptr_t wParam,
                                          intptr_t lParam, bool* handled) = 0;
  virtual int ImeCandidateCount() = 0;
  virtual int ImeSelectedCandidate() = 0;
  virtual std::string ImeCandidateNarrow(int index) = 0;          // CLanguage::ToNarrow
  virtual int ImeCompLength() = 0;                                // CLanguage::GetCompLength
  virtual uint32_t ImeVirtualKey(plat::win::Window* window) = 0;  // ImmGetVirtualKey
  virtual void LanguageOnImeKey(uint32_t key) = 0;
  virtual void LanguageOnKeyDown(uint32_t key, intptr_t lParam) = 0;
  virtual void LanguageOnChar(uint32_t c, intptr_t lParam) = 0;

  // ---- the window manager ----
  // WID_NUMBEREDLISTWND made (or found) and sent UM_SETCANDIDATELIST with the nine strings and
  // the five page numbers.
  virtual void ShowCandidateList(const std::vector<std::string>& nine, const int info[5]) = 0;
  virtual void DeleteUiWindow(int windowId) = 0;      // UIWindowMgr::DeleteWindow
  virtual void InvalidateUiWindow(int windowId) = 0;  // MakeWindow + UIWindow::Invalidate
  virtual bool ProcessHotKey(uint32_t key, int firstPress) = 0;
  virtual bool IsChatInputFocused() = 0;
  virtual bool ProcessShortcutKey(uint32_t key, intptr_t lParam) = 0;
  // UIWindow::SendMsg (null, 0x100, key, lParam, 0, 0) to the focused window; false when no
  // window has the focus.
  virtual bool SendKeyToFocus(uint32_t key, intptr_t lParam, int* result) = 0;
  virtual void ResetChatInput() = 0;
  virtual bool HasModalWindow() = 0;  // UIWindowMgr::GetModalWindow != null
  // BattleMode, BattleChatOpen and BattleChatJustOpened of the window manager.
  virtual int BattleMode() = 0;
  virtual int BattleChatOpen() = 0;
  virtual int BattleChatJustOpened() = 0;
  virtual void ClearBattleChatJustOpened() = 0;

  // ---- the modes ----
  virtual void OpenServicePage() = 0;   // the web page service type 11 opens on quitting
  virtual void PresentFrame() = 0;      // a mode frame's draw and present
  virtual void IdleFrame() = 0;         // a mode frame that presents nothing: its frame time
  virtual void FadeOut(bool logo) = 0;  // Mode::FadeOut
};

// The process's services (DefaultAppServices unless replaced).
AppServices& GetAppServices();
// Replaces them (null restores the default). Not owned.
void SetAppServices(AppServices* services);

// The services as far as they are built; the rest have their least body (marked "not yet
// built") until their subsystem fills it.
class DefaultAppServices : public AppServices {
 public:
  void InstallCrashFilter() override;
  void OpenMainArchive(const char* name) override;
  void LoadClientInfo(const char* fileName) override;
  int ServiceType() override;
  int ServerType() override;
  std::string LauncherName() override;
  std::string UpdateName() override;
  void SessionInitState() override;
  void SessionInit() override;
  void LoadNameTable() override;
  bool InitSoundSystem() override;
  void ClearSoundEnabled() override;
  int DeviceInit(plat::win::Window* window, const DeviceSettings& settings,
                 uint32_t flags) override;
  void CreateRenderer() override;
  bool InitNetwork() override;
  void MouseInit() override;
  int RendererWidth() override;
  int RendererHeight() override;
  void SetScreenSize(int width, int height) override;
  void LoadUIRectInfo() override;
  void PreloadAnimation() override;  // in the skeletal model resource's file
  void LoadSkinList() override;
  void InitTrigTables() override;
  void PlayIntro() override;

  void ShutdownSoundSystem() override;
  void ReleaseBackBitmap() override;
  void CloseConnection() override;
  void ShutdownNetwork() override;
  void RemoveAllWindows() override;
  void SaveUIRectInfo() override;
  void SaveOptions() override;
  void SaveChatBanLog() override;
  void UnloadAllResources() override;
  void DestroyTextures() override;
  void DestroyRenderer() override;
  void ReleaseDevice() override;
  void MouseRelease() override;

  bool DeviceIsFullScreen() override;
  void DeviceShowFrame() override;
  void SetMouseAcquire(bool acquire) override;
  void SetMousePosition(int x, int y) override;
  bool VideoIsPlaying() override;
  void VideoPause(int pause) override;
  int VideoOnKey(uint32_t key) override;

  // The language object (its bodies are in src/ui/language).
  intptr_t LanguageProcessMessage(plat::win::Window* window, uint32_t msg, uintptr_t wParam,
                                  intptr_t lParam, bool* handled) override;
  int ImeCandidateCount() override;
  int ImeSelectedCandidate() override;
  std::string ImeCandidateNarrow(int index) override;
  int ImeCompLength() override;
  uint32_t ImeVirtualKey(plat::win::Window* window) override;
  void LanguageOnImeKey(uint32_t key) override;
  void LanguageOnKeyDown(uint32_t key, intptr_t lParam) override;
  void LanguageOnChar(uint32_t c, intptr_t lParam) override;

  // The window manager (its bodies are in src/ui).
  void ShowCandidateList(const std::vector<std::string>& nine, const int info[5]) override;
  void DeleteUiWindow(int windowId) override;
  void InvalidateUiWindow(int windowId) override;
  bool ProcessHotKey(uint32_t key, int firstPress) override;
  bool IsChatInputFocused() override;
  bool ProcessShortcutKey(uint32_t key, intptr_t lParam) override;
  bool SendKeyToFocus(uint32_t key, intptr_t lParam, int* result) override;
  void ResetChatInput() override;
  bool HasModalWindow() override;
  int BattleMode() override;
  int BattleChatOpen() override;
  int BattleChatJustOpened() override;
  void ClearBattleChatJustOpened() override;

  void OpenServicePage() override {}  // service settings: not yet built
  // A frame clears the screen, draws what the mode queued (the scene, the windows), presents it
  // and is paced at about 60 Hz.
  void PresentFrame() override;
  void IdleFrame() override;
  void FadeOut(bool logo) override;
};
