// window_gallery: opens every window id of the window manager's table headless, one at a time, in
// the game mode on the demo game folder with a filled session (an inventory, skills, a party,
// friends, a guild, a mail...), and writes each window's part of the frame, averaged down to a
// third of its size, as <out>/window_<id>.ppm. Without --data the demo folder is written first by
// the quillfen-demo-data program beside this one. With --compare each image is held against
// DIR/window_<id>.ppm within the tolerance in DIR/tolerance.txt ("<percent of pixels> <channel
// difference>", default "1 6"); every window that differs is named. The ids that cannot be opened
// here are listed with their reasons by --list and are neither drawn nor compared (--list also
// names the ids drawn without what only a server exchange would give them).
//   window_gallery --out DIR [--data FOLDER] [--compare DIR] [--only id,id,...] [--list]
// Exit status: 0 done, 1 no drawing device, no demo folder or a window that did not open, 2 usage,
// 3 an image differs from its committed one (or has none).
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/app_globals.h"
#include "core/client_info.h"
#include "core/device_settings.h"
#include "core/file.h"
#include "core/math/trig_tables.h"
#include "core/mode_manager.h"
#include "core/resource_manager.h"
#include "datakit/frame_writer.h"
#include "engine/3d_device.h"
#include "engine/embedded_fonts.h"
#include "engine/renderer.h"
#include "engine/texture_cache.h"
#include "gallery_session.h"
#include "game/game_mode.h"
#include "login/login_window_util.h"
#include "platform/fs.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "platform/testing/fake_clock.h"
#include "platform/window.h"
#include "session/session.h"
#include "ui/ui_frame_wnd.h"
#include "ui/ui_mouse_input.h"
#include "ui/ui_window_mgr.h"

namespace {

namespace fs = std::filesystem;

constexpr int kScreenW = 640, kScreenH = 480;

// The ids of the table that are not opened, each with the reason.
struct NotOpened {
  int id;
  const char* reason;
};
const NotOpened kNotOpened[] = {
    {59, "a table row without a window class"},
    {69, "a table row without a window class"},
};
// The ids that open and are drawn without what only a server exchange gives them.
const NotOpened kWithoutTheirData[] = {
    {5, "drawn without characters: the character server's list is held by the login mode"},
    {134, "drawn without characters: the character server's list is held by the login mode"},
};

const char* NotOpenedReason(int id) {
  for (const NotOpened& n : kNotOpened)
    if (n.id == id) return n.reason;
  return nullptr;
}

int Usage() {
  std::fprintf(stderr,
               "usage: window_gallery --out DIR [--data FOLDER] [--compare DIR] "
               "[--only id,id,...] [--list]\n");
  return 2;
}

// Each 3 x 3 block of the image averaged into one pixel (a last partial row or column dropped):
// a ninth of the bytes, and a pixel that changes by more than 54 in a channel (a changed colour,
// line or letter) still moves its block beyond the tolerance.
constexpr int kShrink = 3;
std::vector<uint8_t> Shrunk(const std::vector<uint8_t>& rgb, int w, int h, int* sw, int* sh) {
  *sw = w / kShrink;
  *sh = h / kShrink;
  std::vector<uint8_t> out(size_t(*sw) * size_t(*sh) * 3);
  for (int y = 0; y < *sh; ++y)
    for (int x = 0; x < *sw; ++x)
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int dy = 0; dy < kShrink; ++dy)
          for (int dx = 0; dx < kShrink; ++dx)
            sum += rgb[(size_t(kShrink * y + dy) * size_t(w) + size_t(kShrink * x + dx)) * 3 +
                       size_t(c)];
        out[(size_t(y) * size_t(*sw) + size_t(x)) * 3 + size_t(c)] =
            uint8_t((sum + kShrink * kShrink / 2) / (kShrink * kShrink));
      }
  return out;
}

bool ParseIds(const char* text, std::set<int>* out) {
  const char* p = text;
  while (*p) {
    char* end = nullptr;
    const long v = std::strtol(p, &end, 10);
    if (end == p || v < 0 || v >= WID_COUNT) return false;
    out->insert(int(v));
    p = end;
    if (*p == ',')
      ++p;
    else if (*p)
      return false;
  }
  return !out->empty();
}

// The demo game folder written by the program beside this one into `root`.
bool WriteDemoFolder(const fs::path& root) {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return false;
  const fs::path tool = self.parent_path() / "quillfen-demo-data";
  if (!fs::exists(tool)) {
    std::fprintf(stderr, "window_gallery: %s not found\n", tool.c_str());
    return false;
  }
  const std::string command =
      "'" + tool.string() + "' --no-movie --still-water '" + root.string() + "' >/dev/null";
  return std::system(command.c_str()) == 0;
}

// One input pass of the window manager with the mouse at the screen's corner: the windows
// deleted meanwhile go.
void IdlePass() {
  SetUIMouseInput({kScreenW - 1, kScreenH - 1, 0, BTN_UP, BTN_UP});
  windowMgr.ProcessInput();
}

enum class Drawn { kNone, kFrame, kWindow };

// Draws window ids one at a time, writes and compares their images.
struct Gallery {
  std::string out, compare;
  double percent;
  int channel;
  int drawn = 0;
  int status = 0;

  // Opens window `id` alone, draws it and writes (and compares) its image; a plain frame (the
  // id's window is not built here) is left unwritten when `skipFrame`.
  Drawn Draw(int id, bool skipFrame) {
    const WindowTableRow* row = FindWindowTableRow(id);
    UIWindow* w = windowMgr.MakeWindow(id);
    if (!w) {
      std::fprintf(stderr, "window_gallery: window %d %s did not open\n", id, row->className);
      status = status ? status : 1;
      return Drawn::kNone;
    }
    const bool frame = dynamic_cast<UIPlaceholderWnd*>(w) != nullptr;
    if (!frame || !skipFrame) Picture(id, row, w);
    // The loading window leaves its picture as the screen's background.
    windowMgr.RemoveAllWindows();
    windowMgr.ReleaseBackBitmap();
    IdlePass();
    return frame ? Drawn::kFrame : Drawn::kWindow;
  }

  void Picture(int id, const WindowTableRow* row, UIWindow* w) {
    gallery::FillWindow(id, w);
    IdlePass();
    const auto& listed = windowMgr.GetWindows();
    if (std::find(listed.begin(), listed.end(), w) == listed.end()) {
      std::fprintf(stderr, "window_gallery: window %d %s closed itself\n", id, row->className);
      status = status ? status : 1;
      return;
    }
    // A window placed partly off the screen is moved inside it, so that all of it is drawn.
    const int fitX = std::max(0, std::min(w->m_x, kScreenW - w->m_w));
    const int fitY = std::max(0, std::min(w->m_y, kScreenH - w->m_h));
    if (fitX != w->m_x || fitY != w->m_y) w->Move(fitX, fitY);
    // The window alone: every other one (those it opened beside it among them) hidden.
    for (UIWindow* other : windowMgr.GetWindows())
      if (other != w) other->SetShow(0);
    w->SetShow(1);
    windowMgr.BeginFrame();
    g_renderer->m_frameCount++;
    g_renderer->ClearBackground();
    windowMgr.Render();
    g_renderer->DrawScene();
    const int x0 = std::max(0, w->m_x), y0 = std::max(0, w->m_y);
    const int x1 = std::min(kScreenW, w->m_x + w->m_w), y1 = std::min(kScreenH, w->m_y + w->m_h);
    std::vector<uint8_t> rgb;
    if (x1 - x0 >= kShrink && y1 - y0 >= kShrink)
      rgb = datakit::ReadRenderTargetRgb(x0, y0, x1 - x0, y1 - y0);
    g_renderer->ShowFrame(false);
    const std::string name = "window_" + std::to_string(id) + ".ppm";
    if (rgb.empty()) {
      std::fprintf(stderr, "window_gallery: window %d %s has no picture (%d x %d at %d, %d)\n", id,
                   row->className, w->m_w, w->m_h, w->m_x, w->m_y);
      status = status ? status : 1;
    } else {
      int hw = 0, hh = 0;
      const std::vector<uint8_t> small = Shrunk(rgb, x1 - x0, y1 - y0, &hw, &hh);
      datakit::WritePpm((fs::path(out) / name).string(), hw, hh, small);
      ++drawn;
      if (!compare.empty()) {
        int gw = 0, gh = 0;
        std::vector<uint8_t> golden;
        const fs::path committed = fs::path(compare) / name;
        const long off =
            datakit::ReadPpm(committed.string(), &gw, &gh, &golden) && gw == hw && gh == hh
                ? datakit::PixelsOff(small, golden, channel)
                : -1;
        if (off < 0 || double(off) * 100.0 > percent * double(hw) * double(hh)) {
          if (off < 0)
            std::fprintf(stderr, "window_gallery: window %d %s: %s is missing or not %d x %d\n", id,
                         row->className, committed.c_str(), hw, hh);
          else
            std::fprintf(stderr,
                         "window_gallery: window %d %s differs from %s (%ld of %d pixels)\n", id,
                         row->className, committed.c_str(), off, hw * hh);
          status = 3;
        }
      }
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::string out, data, compare;
  std::set<int> only;
  bool list = false;
  for (int i = 1; i < argc; ++i) {
    auto arg = [&](int k) { return i + k < argc ? argv[i + k] : nullptr; };
    if (!std::strcmp(argv[i], "--out") && arg(1)) {
      out = argv[++i];
    } else if (!std::strcmp(argv[i], "--data") && arg(1)) {
      data = argv[++i];
    } else if (!std::strcmp(argv[i], "--compare") && arg(1)) {
      compare = argv[++i];
    } else if (!std::strcmp(argv[i], "--only") && arg(1)) {
      if (!ParseIds(argv[++i], &only)) return Usage();
    } else if (!std::strcmp(argv[i], "--list")) {
      list = true;
    } else {
      return Usage();
    }
  }
  if (list) {
    for (const NotOpened& n : kNotOpened) std::printf("%d not opened: %s\n", n.id, n.reason);
    for (const NotOpened& n : kWithoutTheirData) std::printf("%d %s\n", n.id, n.reason);
    return 0;
  }
  if (out.empty()) return Usage();
  fs::create_directories(out);

  fs::path root;
  bool ownRoot = false;
  if (data.empty()) {
    root = fs::temp_directory_path() / ("qf-window-gallery-" + std::to_string(getpid()));
    ownRoot = true;
    if (!WriteDemoFolder(root) ||
        !datakit::SkinWriter::WriteFolder((root / "data").string(), gallery::ExtraFiles()) ||
        !datakit::SkinWriter::WriteFolder(root.string(), gallery::ExtraRootFiles())) {
      std::fprintf(stderr, "window_gallery: the demo folder could not be written\n");
      fs::remove_all(root);
      return 1;
    }
  } else {
    root = data;
  }
  plat::fs::SetRoot(root.string());
  g_readFolder = true;
  // Missing files are told on stderr; the run goes on.
  plat::SetMessageBoxHandler([](const plat::MessageBoxCall& call) {
    std::fprintf(stderr, "window_gallery: %s\n", call.text.c_str());
    return plat::kIdOk;
  });
  InitTrigTables();
  plat::SettingsStore settings;
  plat::UseSettingsStore(&settings);
  plat::testing::FakeClock clock(100000);
  // As the client starts: the demo's client information, then the tables, options and fonts.
  LoadClientInfo("sclientinfo.xml");
  RegisterEmbeddedFontService();
  g_session.Init();

  plat::win::WindowDesc desc;
  desc.className = "QuillfenWindowGallery";
  desc.title = "window gallery";
  desc.clientWidth = kScreenW;
  desc.clientHeight = kScreenH;
  plat::win::Window* window = plat::win::Window::Create(desc);
  DeviceSettings device;
  device.width = kScreenW;
  device.height = kScreenH;
  device.bitsPerPixel = 32;
  device.textureDivisor = 1;
  if (!window || InitDeviceFromSettings(window, device, 6) != 0) {
    std::fprintf(stderr, "window_gallery: no drawing device\n");
    if (ownRoot) fs::remove_all(root);
    return 1;
  }
  g_renderer = g_3dDevice.CreateRenderer();
  g_renderer->m_backgroundColor = 0xFF202830u;
  windowMgr.SetScreenSize(kScreenW, kScreenH);

  double percent = 1;
  int channel = 6;
  if (!compare.empty()) std::ifstream(fs::path(compare) / "tolerance.txt") >> percent >> channel;

  int status = 0;
  {
    GameMode mode;
    g_modeMgr.m_curMode = &mode;
    g_modeMgr.m_curModeType = MT_GAME;
    gallery::PrepareSession(g_session);
    mode.OnInit("demo.rsw");
    gallery::FillSession(g_session);
    windowMgr.RemoveAllWindows();
    IdlePass();
    int drawn = 0;
    std::set<int> pending;
    for (int id = 0; id < WID_COUNT; ++id)
      if (FindWindowTableRow(id) && !NotOpenedReason(id) && (only.empty() || only.count(id)))
        pending.insert(id);
    // The game mode's windows first; the ids it leaves as plain frames (the login mode's own
    // windows) again under the login mode's factories; what is still a plain frame then is a
    // window not built yet, drawn as it stands.
    Gallery gallery{out, compare, percent, channel};
    std::set<int> frames;
    for (int id : pending)
      if (gallery.Draw(id, true) == Drawn::kFrame) frames.insert(id);
    RegisterLoginWindows();
    std::string placeholders;
    for (int id : frames)
      if (gallery.Draw(id, false) == Drawn::kFrame) placeholders += " " + std::to_string(id);
    std::printf("window_gallery: %d windows drawn, %zu ids not opened\n", gallery.drawn,
                sizeof kNotOpened / sizeof kNotOpened[0]);
    if (!placeholders.empty())
      std::printf("window_gallery: placeholder frames for ids%s\n", placeholders.c_str());
    status = gallery.status;
    windowMgr.RemoveAllWindows();
    mode.OnExit();
    g_modeMgr.m_curMode = nullptr;
  }
  g_textureCache.DestroyAll();
  GetResourceManager()->UnloadAll();
  g_3dDevice.DestroyRenderer(g_renderer);
  g_renderer = nullptr;
  g_3dDevice.Release();
  window->Destroy();
  if (ownRoot) fs::remove_all(root);
  return status;
}
