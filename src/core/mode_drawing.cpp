// The mode drawing services: sprite frames and textured quads queued as overlay faces, the game's
// cursor, the tooltip window, the fades of the screen with the music, and the screenshot.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/app_globals.h"
#include "core/app_services.h"
#include "core/client_info.h"
#include "core/math/trig_tables.h"
#include "core/mode.h"
#include "core/mode_hooks.h"
#include "core/option_services.h"
#include "core/resource_manager.h"
#include "core/text_util.h"
#include "engine/draw_surface.h"
#include "engine/formats/act_res.h"
#include "engine/formats/bitmap_res.h"
#include "engine/formats/spr_res.h"
#include "engine/mouse.h"
#include "engine/renderer.h"
#include "engine/sound.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/folder.h"
#include "platform/fs.h"
#include "platform/window.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "ui/ui_window.h"
#include "ui/ui_window_mgr.h"

// Queues sprites and textured quads as overlay faces and builds the cursor, the tooltip, the
// screen fades and the screenshot around them. Calls to the window manager and the music stream
// pass through small helpers that prefer a hook when one is set. Music fades run on threads of
// their own, steered by an atomic thread count and a stop flag, while the darkness of the screen
// is worked out from g_fadeStartTime on the calling thread.
uint32_t g_fadeStartTime = 0;
std::atomic<int32_t> g_fadeThreadCount{0};
int32_t g_screenshotCounter = 0;
const char kCharIdCodeLetters[11] = "KHPMWRTZXN";

// The hooks are built at the first call, and the returned reference is the shared instance: a
// member set through it takes effect for later calls of every service here.
ModeDrawingHooks& GetModeDrawingHooks() {
  static ModeDrawingHooks hooks;
  return hooks;
}

namespace {

constexpr uint32_t kOverlayFlags = RF_TRANSPARENT | RF_OVERLAY;
constexpr float kSpriteZ = 0.000001f;
constexpr float kSpriteRhw = 0.999999f;
constexpr uint32_t kVkControl = 0x11;
constexpr int kServiceVietnam = 15;

ModeDrawingHooks& Hooks() { return GetModeDrawingHooks(); }

// The built subsystems serve where no hook is set: the window manager and the sound module.
void SendUiMsg(int32_t message, intptr_t a, intptr_t b) {
  if (Hooks().sendMsg)
    Hooks().sendMsg(message, a, b);
  else
    windowMgr.SendMsg(message, a, b, 0, 0);
}
void PutOnTop(UIWindow* w) {
  if (Hooks().putWindowOnTop)
    Hooks().putWindowOnTop(w);
  else
    windowMgr.PutWindowOnTop(w);
}
void PostDelete(UIWindow* w) {
  if (Hooks().postDeleteWindow)
    Hooks().postDeleteWindow(w);
  else
    windowMgr.PostDeleteWindow(w);
}
void WindowSize(UIWindow* w, int* width, int* height) {
  if (Hooks().getWindowSize) {
    Hooks().getWindowSize(w, width, height);
  } else {
    *width = w->m_w;
    *height = w->m_h;
  }
}
void MoveWindow(UIWindow* w, int x, int y) {
  if (Hooks().moveWindow)
    Hooks().moveWindow(w, x, y);
  else
    w->Move(x, y);
}
int32_t StreamVolume() {
  return Hooks().getStreamVolume ? Hooks().getStreamVolume() : GetStreamVolume();
}
void SetVolume(int32_t v) {
  if (Hooks().setStreamVolume)
    Hooks().setStreamVolume(v);
  else
    SetStreamVolume(v);
}
void Pause(int32_t p) {
  if (Hooks().pauseStream)
    Hooks().pauseStream(p);
  else
    PauseStream(p);
}

int ScreenWidth() { return g_renderer ? g_renderer->m_width : 0; }
int ScreenHeight() { return g_renderer ? g_renderer->m_height : 0; }

// ---- music fades ----
// The fade threads are kept so that shut-down can stop them before the sound system goes.
std::mutex g_fadeMutex;
// Guarded by g_fadeMutex. A std::thread must be joined before it is destroyed, which
// StopMusicFades does after taking the list over.
std::vector<std::thread> g_fadeThreads;
// True just while StopMusicFades waits: it refuses new fades and makes running ones leave their
// loops.
std::atomic<bool> g_fadeStop{false};

}  // namespace

// ---- sprites and quads ----

void Mode::DrawSprite(float x, float y, CActRes* act, CSprRes* spr, int action, int frame,
                      float scale, float angle, uint32_t color) {
  if (!g_renderer || !act || !spr) return;
  const CActFrame& f = act->GetFrame(action, frame);
  for (const CActLayer& layer : f.m_layers) {
    if (layer.imageIndex < 0) continue;
    const SprImg* image = spr->GetImage(layer.kind, layer.imageIndex);
    if (!image) continue;
    const float w = image->width, h = image->height;
    // A half-size flag doubles the drawn extent of its axis through the factor (hx + 1) or (hy +
    // 1).
    const float hx = image->isHalfWidth ? 1.f : 0.f, hy = image->isHalfHeight ? 1.f : 0.f;
    const float ox = float(layer.x), oy = float(layer.y);
    const float x0 = ox * scale * layer.xScale, y0 = oy * scale * layer.yScale;
    // The far edge is the last pixel, hence the - 1: with w 20, ox -10, no half flag and scales of
    // 1, x0 is -10 and x1 is 9.
    const float x1 = ((hx + 1) * w + ox - 1) * scale * layer.xScale;
    const float y1 = ((hy + 1) * h + oy - 1) * scale * layer.yScale;

    CTexture* texture = nullptr;
    SpriteTexRect rect;
    if (layer.kind == CSprRes::kPalImage) {
      const SpriteImage view = image->View();
      // The lookup comes first and GetSpriteTexture is asked only on a miss; rect then tells which
      // part of the texture holds the image.
      texture = g_renderer->FindSpriteTexture(view, spr->m_pal, &rect);
      if (!texture) texture = g_renderer->GetSpriteTexture(view, spr->m_pal, &rect);
    } else {
      // An RGBA image's texture holds it from the top-left corner at its used size.
      texture = image->texture;
      // The size test avoids a division by zero. An image using 24 of 32 texels across gets u1 =
      // 0.75.
      if (texture && texture->m_width > 0 && texture->m_height > 0) {
        rect.u1 = float(texture->m_usedWidth) / float(texture->m_width);
        rect.v1 = float(texture->m_usedHeight) / float(texture->m_height);
      }
    }

    CRenderFace* face = g_renderer->NewQuadFace(texture);
    TLVertex* v = face->m_inlineVerts;
    if (angle == 0.f) {
      const float X = x + 0.5f, Y = y + 0.5f;
      const bool mirror = (layer.mirror & 1) != 0;
      // Mirroring swaps the x positions while the texture coordinates stay as they are, so the
      // picture flips but the layer covers the same pixels.
      const float left = mirror ? x1 : x0, right = mirror ? x0 : x1;
      v[0].x = X + left, v[0].y = Y + y0;
      v[1].x = X + right, v[1].y = Y + y0;
      v[2].x = X + left, v[2].y = Y + y1;
      v[3].x = X + right, v[3].y = Y + y1;
    } else {
      // Rotated about the anchor; the mirror flag is not applied.
      const int a = static_cast<int>(angle);
      // The angle was cut to an integer, so 0.5 also takes this branch and turns by 0 degrees.
      const float c = GetCos(a), s = GetSin(a);
      const float cx[4] = {x0, x1, x0, x1}, cy[4] = {y0, y0, y1, y1};
      // Screen y grows downwards, so a positive angle turns clockwise: at 90 degrees the offset
      // (10, 0) becomes (0, 10).
      for (int k = 0; k < 4; ++k) {
        v[k].x = x + c * cx[k] - s * cy[k] + 0.5f;
        v[k].y = y + s * cx[k] + c * cy[k] + 0.5f;
      }
    }
    // The corner order is top left, top right, bottom left, bottom right, and must match the
    // positions set above.
    const float us[4] = {rect.u0, rect.u1, rect.u0, rect.u1};
    const float vs[4] = {rect.v0, rect.v0, rect.v1, rect.v1};
    for (int k = 0; k < 4; ++k) {
      v[k].z = kSpriteZ;
      v[k].rhw = kSpriteRhw;
      v[k].diffuse = color;
      v[k].specular = 0;
      v[k].u = us[k];
      v[k].v = vs[k];
    }
    g_renderer->AddFace(face, kOverlayFlags);
  }
}

void Mode::DrawTexture(int left, int top, int right, int bottom, int angle, float rhw,
                       uint32_t color, CTexture* texture, float ua, float va, float ub,
                       float vb) {
  if (!g_renderer) return;
  CRenderFace* face = g_renderer->NewQuadFace(texture);
  TLVertex* v = face->m_inlineVerts;
  if (angle == 0) {
    v[0].x = float(left), v[0].y = float(top);
    v[1].x = float(right), v[1].y = float(top);
    v[2].x = float(left), v[2].y = float(bottom);
    v[3].x = float(right), v[3].y = float(bottom);
  } else {
    const float c = GetCos(angle), s = GetSin(angle);
    // Halved as floats so that odd sizes keep their centre: 113 to 136 gives a half width of 11.5
    // and a centre of 124.5.
    const float hw = float(right - left) / 2, hh = float(bottom - top) / 2;
    const float cx = left + hw, cy = top + hh;
    const float dx[4] = {-hw, hw, -hw, hw}, dy[4] = {-hh, -hh, hh, hh};
    for (int k = 0; k < 4; ++k) {
      v[k].x = cx + c * dx[k] - s * dy[k];
      v[k].y = cy + s * dx[k] + c * dy[k];
    }
  }
  // The caller's coordinates are relative to the used part of the texture: ub = 1 with 48 of 64
  // texels used becomes 0.75. Without a texture the factors stay 1.
  float su = 1, sv = 1;
  if (texture && texture->m_width > 0 && texture->m_height > 0) {
    su = float(texture->m_usedWidth) / float(texture->m_width);
    sv = float(texture->m_usedHeight) / float(texture->m_height);
  }
  const float us[4] = {ua, ub, ua, ub}, vs[4] = {va, va, vb, vb};
  // Derived from rhw so that the two depth values of a vertex agree.
  const float z = DepthFromRhw(rhw);
  for (int k = 0; k < 4; ++k) {
    v[k].z = z;
    v[k].rhw = rhw;
    v[k].diffuse = color;
    v[k].specular = 0;
    v[k].u = us[k] * su;
    v[k].v = vs[k] * sv;
  }
  g_renderer->AddFace(face, kOverlayFlags);
}

void Mode::DrawBattleModeIcon() {
  AppServices& services = GetAppServices();
  if (services.BattleMode() != 1 || services.BattleChatOpen() == 1) return;
  CTexture* t = g_textureCache.GetTexture(
      Korean("유저인터페이스\\item\\발뭉.bmp"), true);
  // Placed from the bottom edge: at a height of 600 the icon spans y 576 to 599.
  const int h = ScreenHeight();
  DrawTexture(113, h - 24, 136, h - 1, 0, 1.0f / 10.0f - 0.0001f, 0xEEFFFFFF, t, 0, 0, 1, 1);
}

// ---- cursor ----

void Mode::SetCursorAction(int32_t action) {
  // Repeating the current action must not restart its animation, so callers may set it every
  // frame.
  if (action == m_cursorAction) return;
  m_cursorAction = action;
  m_cursorFrame = 0;
  m_cursorAnimStart = plat::TimeMs();
  SendUiMsg(15, action, 0);
}

void Mode::DrawCursor() {
  ResourceManager* rm = GetResourceManager();
  // A missing manager or a resource of another class gives null. DrawSprite then draws nothing,
  // but the frame is still computed and sent.
  auto* act = rm ? dynamic_cast<CActRes*>(rm->GetRes("cursors.act")) : nullptr;
  auto* spr = rm ? dynamic_cast<CSprRes*>(rm->GetRes("cursors.spr")) : nullptr;
  const uint32_t now = plat::TimeMs();
  // The unsigned difference stays right when the millisecond clock wraps past its maximum.
  const uint32_t t = (now - m_cursorAnimStart) / 24;  // 24 ms units
  // How many 24 ms units one frame lasts: 4 means 96 ms, the 20 of action 5 means 480 ms.
  uint32_t d = 4;
  switch (m_cursorAction) {
    case 2: d = 4; break;
    case 5: d = 20; break;
    case 7: d = 10; break;
    case 9: d = 1; break;
    case 10: d = 6; break;
    case 11: d = 3; break;
    default: break;
  }
  const uint32_t k = t / d;
  // Without the action resource this is 1, which keeps the modulo below defined and the frame at
  // 0.
  const uint32_t n = act ? uint32_t(act->GetFrameCount(m_cursorAction)) : 1;
  // Holds the last frame instead of looping: with 5 frames, k = 7 gives frame 4.
  auto playOnce = [&](uint32_t count) { return k >= count ? count - 1 : k % count; };
  if (m_cursorAction == 1) {
    m_cursorFrame = int32_t(playOnce(act ? uint32_t(act->GetFrameCount(1)) : 1));
  } else if (m_cursorAction == 2 || m_cursorAction == 9) {
    // With swapped buttons the right one is the primary button.
    const int button = g_mouse.IsSwapped() ? g_mouse.GetRBtn() : g_mouse.GetLBtn();
    if (button != BTN_UP) {
      m_cursorFrame = int32_t(playOnce(n));
    } else {
      // The start time follows the clock while the button is up, so a press begins the animation
      // at its first frame.
      m_cursorAnimStart = now;
      m_cursorFrame = 0;
    }
  } else {
    m_cursorFrame = int32_t(k % n);
  }
  SendUiMsg(16, m_cursorFrame, 0);
  // The cast to int puts the cursor on whole pixels even with fractional offsets.
  DrawSprite(float(int(float(g_mouse.GetXPos()) + m_cursorOffsetX)),
             float(int(float(g_mouse.GetYPos()) + m_cursorOffsetY)), act, spr, m_cursorAction,
             m_cursorFrame, 1.0f, 0.0f, 0xFAFFFFFF);
}

// ---- tooltip ----

void Mode::ShowBalloonText(const char* text, int x, int y, uint32_t color) {
  if (!text || !*text) return;
  // The underscores are replaced in place, which the caller's const text does not allow.
  std::string copy = text;
  UnderscoresToBlanksInPlace(copy.data());
  m_balloonTextTime = plat::TimeMs();
  ModeDrawingHooks& h = Hooks();
  if (m_balloonTextWnd) {
    PutOnTop(m_balloonTextWnd);
  } else if (h.createBalloon) {
    m_balloonTextWnd = h.createBalloon();
  }
  if (!m_balloonTextWnd) return;
  // Swaps red and blue for the window's 0x00BBGGRR order: 0x112233 becomes 0x332211.
  const uint32_t colorRef = (color & 0xFF00) | (color & 0xFF) << 16 | (color >> 16 & 0xFF);
  if (h.setBalloonText) h.setBalloonText(m_balloonTextWnd, copy.c_str(), colorRef);
  int w = 0, wh = 0;
  // Measured after the text is set, since the limits below need the size that goes with the new
  // text.
  WindowSize(m_balloonTextWnd, &w, &wh);
  x = std::max(x, -3);
  y = std::max(y, -3);
  // The window may stick out by 3 pixels: at a screen width of 800 a 100 wide window stops at x =
  // 703. This limit comes after the lower one, so it wins when the window is wider than the
  // screen.
  x = std::min(x, ScreenWidth() - w + 3);
  y = std::min(y, ScreenHeight() - wh + 3);
  MoveWindow(m_balloonTextWnd, x, y);
}

void Mode::UpdateBalloonText() {
  if (!m_balloonTextWnd) return;
  if (plat::TimeMs() - m_balloonTextTime < 100) return;
  PostDelete(m_balloonTextWnd);
  // Forgotten at once, so that the next ShowBalloonText asks for a new window instead of using one
  // handed over for deletion.
  m_balloonTextWnd = nullptr;
}

void Mode::HideBalloonText() {
  if (m_balloonTextWnd) {
    PostDelete(m_balloonTextWnd);
    m_balloonTextWnd = nullptr;
  }
  m_balloonTextTime = plat::TimeMs();
}

// ---- fades ----

int Mode::FadeBgmThread(int32_t target) {
  // Counting itself first is what tells a running fade to give way, because its loop goes on just
  // while the count is 1. Each way out must subtract again.
  g_fadeThreadCount.fetch_add(1);
  // With music volume 0 there is nothing to fade, and the stream is neither paused nor resumed.
  if (g_streamVolume == 0) {
    g_fadeThreadCount.fetch_sub(1);
    return -1;
  }
  // A newer fade waits for the older ones; shut-down ends every fade.
  while (g_fadeThreadCount.load() != 1 && !g_fadeStop) plat::SleepMs(5);
  if (target == 0) {
    // Goes down from the volume in effect, one step per 10 ms, so a fade from 100 takes about a
    // second.
    int32_t v = StreamVolume();
    bool ended = true;
    for (; v > 0; --v) {
      if (g_fadeThreadCount.load() != 1 || g_fadeStop) {
        ended = false;
        break;
      }
      SetVolume(v);
      plat::SleepMs(10);
    }
    // Pauses only after a complete fade, whose last volume set was 1. An interrupted one leaves
    // the stream running for the fade that replaces it.
    if (ended && !g_fadeStop) Pause(1);
  } else {
    // Resumed before the first step, or the rising volume would not be heard.
    if (!g_fadeStop) Pause(0);
    for (int32_t i = 0; i < target && g_fadeThreadCount.load() == 1 && !g_fadeStop; ++i) {
      SetVolume(i);
      plat::SleepMs(10);
    }
  }
  g_fadeThreadCount.fetch_sub(1);
  return 0;
}

void StartMusicFade(int32_t target) {
  // The lock joins the flag test and the insertion into one step, so no thread can enter the list
  // after StopMusicFades has taken it over.
  std::lock_guard lock(g_fadeMutex);
  if (g_fadeStop) return;
  g_fadeThreads.emplace_back([target] { Mode::FadeBgmThread(target); });
}

void StopMusicFades() {
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(g_fadeMutex);
    g_fadeStop = true;
    threads.swap(g_fadeThreads);
  }
  // Joined without the lock, so a StartMusicFade during the wait returns at once instead of
  // blocking.
  for (std::thread& t : threads) t.join();
  std::lock_guard lock(g_fadeMutex);
  // Lowered after the joins, since a fade still running could otherwise miss the signal. Fades can
  // be started again from here on.
  g_fadeStop = false;
}

void Mode::DrawFade() {
  if (m_fadeInRequest) {
    g_fadeStartTime = plat::TimeMs();
    // The thread gets the configured volume as its target.
    StartMusicFade(g_streamVolume);
    m_fadeInRequest = 0;
  }
  const uint32_t e = plat::TimeMs() - g_fadeStartTime;
  // The alpha falls with time: 255 at the start, 155 after 100 ms. The test also keeps 255 - e
  // from wrapping below zero.
  if (e < 255) DrawSolidRect(0, 0, ScreenWidth(), ScreenHeight(), (255 - e) << 24);
}

void RunFadeOutFrames(bool logo) {
  // Started before the renderer test, so the music fades out even when nothing can be drawn.
  StartMusicFade(0);
  g_fadeStartTime = plat::TimeMs();
  if (!g_renderer) return;
  // Saved once and restored after each step, so that the black is laid over the original picture
  // and does not add up from step to step.
  g_renderer->SaveScreen();
  // Blocks the caller until 255 ms have passed. The elapsed time is the alpha, so a slow machine
  // shows fewer steps but not a longer fade: at 51 ms the screen is 20 percent black.
  for (uint32_t e; (e = plat::TimeMs() - g_fadeStartTime) < 255;) {
    DrawSolidRect(0, 0, ScreenWidth(), ScreenHeight(), e << 24);
    if (logo && Hooks().drawBitmapAt) {
      ResourceManager* rm = GetResourceManager();
      if (auto* bmp = rm ? dynamic_cast<CBitmapRes*>(rm->GetRes("qfn_logo.bmp")) : nullptr)
        Hooks().drawBitmapAt(bmp, ScreenWidth() - 192, ScreenHeight() - 122);
    }
    if (g_renderer->DrawScene()) g_renderer->ShowFrame(true);
    g_renderer->RestoreScreen();
  }
}

// ---- screenshot ----

std::string CharIdCode(int32_t charId) {
  char digits[16];
  // Printed as unsigned, so a negative id has ten digits and gives "" as well: -1 prints as
  // 4294967295.
  const int n = std::snprintf(digits, sizeof digits, "%u", static_cast<uint32_t>(charId));
  if (n >= 10) return {};
  std::string code;
  // The id 120 takes the letters at positions 1, 2 and 0.
  for (int i = 0; i < n; ++i) code += kCharIdCodeLetters[digits[i] - '0'];
  return code;
}

namespace {

// The server-name part of a screenshot name, cut at a character boundary so that the file name
// on disk (UTF-8) stays within 255 bytes.
std::string ScreenshotNamePart() {
  std::string part = FileNamePart(g_session.m_serverName);
  constexpr size_t kMaxPartBytes = 255 - 6 - 10 - 4;  // "screen", the counter, ".jpg"
  // Measured in UTF-8 because the text can grow there: a Korean character of two bytes takes
  // three. Each pass drops one character and measures again.
  while (plat::codepage::CpToUtf8(part).size() > kMaxPartBytes) {
    size_t last = 0;
    // Walks from the front, because a byte seen from the end does not show whether it is the
    // second half of a character. For one ASCII letter and a two-byte character, last ends at 1
    // and the cut leaves the letter.
    for (size_t i = 0; i < part.size();) {
      last = i;
      i += IsLeadByteInCodePage(uint8_t(part[i]), 949) && i + 1 < part.size() ? 2 : 1;
    }
    part.resize(last);
  }
  return part;
}

}  // namespace

void Mode::TakeScreenShot() {
  if (!m_screenshotRequest) return;
  static const char* const kDays[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                       "Thursday", "Friday", "Saturday"};
  const plat::LocalTime t = plat::GetLocalTime();
  const int service = GetServiceType();
  // Stays empty for the Korean service while no character id is set.
  char line[256] = "";
  // The double modulo keeps the index within 0 to 6 even for a negative day: -1 gives 6.
  const char* day = kDays[(t.dayOfWeek % 7 + 7) % 7];
  if (service != SERVICE_KOREA) {
    std::snprintf(line, sizeof line, "%d/%02d/%02d/%s  %02d: %02d: %02d", t.year, t.month, t.day,
                  day, t.hour, t.minute, t.second);
  } else if (g_session.m_charId != 0) {
    std::snprintf(line, sizeof line, "%d/%02d/%02d/%s  %02d: %02d: %02d     %s", t.year, t.month,
                  t.day, day, t.hour, t.minute, t.second, CharIdCode(g_session.m_charId).c_str());
  }
  const int h = ScreenHeight();
  if (g_renderer) {
    // Four black copies, each one pixel off, form an outline; the white text must follow them to
    // lie on top.
    for (auto [x, y] : {std::pair{5, h - 16}, {3, h - 16}, {4, h - 15}, {4, h - 17}})
      g_renderer->DrawScreenText(x, y, line, 0x000000);
    g_renderer->DrawScreenText(4, h - 16, line, 0xFFFFFF);
  }
  // Cleared before the steps that can fail, so a failed screenshot is not tried again on every
  // frame.
  m_screenshotRequest = 0;

  if (!plat::fs::Exists("ScreenShot") && !plat::fs::MakeFolder("ScreenShot")) return;
  const bool bmp = plat::win::IsKeyDown(kVkControl);
  const std::string part = service == kServiceVietnam ? std::string() : ScreenshotNamePart();
  const char* ext = bmp ? "bmp" : "jpg";
  // The counter moves on past every name taken; the file is created here, never overwritten.
  std::string name;
  // The counter starts at 0 in each run, so files of earlier runs have to be skipped. Counter 7
  // with the part "Abc" gives screenAbc007.jpg.
  for (int tries = 0; tries < 100000; ++tries) {
    char buf[320];
    std::snprintf(buf, sizeof buf, "screen%s%03d.%s", part.c_str(), g_screenshotCounter++, ext);
    plat::fs::OsFile f;
    if (f.CreateNew(std::string("ScreenShot\\") + buf)) {
      name = buf;
      break;
    }
    // When creation fails though the name is free, other numbers would hardly help, so the search
    // ends.
    if (!plat::fs::Exists(std::string("ScreenShot\\") + buf)) return;  // cannot be created
  }
  if (name.empty()) return;
  const std::string gamePath = "ScreenShot\\" + name;
  ResourceManager* rm = GetResourceManager();
  auto* mark = rm ? dynamic_cast<CBitmapRes*>(rm->GetRes("scr_logo.bmp")) : nullptr;
  bool saved = g_renderer && (bmp ? g_renderer->SaveScreenShot(gamePath.c_str(), mark)
                                  : g_renderer->SaveScreenShotJpeg(gamePath.c_str(), mark));
  // Creating the name left a file on disk, which must go when the picture could not be written.
  if (!saved) {
    plat::fs::RemoveFile(gamePath);
    return;
  }
  const std::string shown =
      plat::codepage::Utf8ToCp(g_workingDir + "/ScreenShot/") + name + " is Saved.";
  // The message carries a bare pointer into shown, which ends with this method, so the text is
  // valid during the call only.
  SendUiMsg(1, reinterpret_cast<intptr_t>(shown.c_str()), 0x00FF00);
}
