// The renderer's work on the finished frame: text straight onto the render target, screenshots
// (BMP and JPEG, with the watermark) and the game mode's overlays (rating mark, rank display,
// wave and noise effects on the locked target).
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/client_info.h"
#include "core/math/trig_tables.h"
#include "core/mode.h"
#include "core/mode_hooks.h"
#include "core/resource_manager.h"
#include "engine/3d_device.h"
#include "engine/formats/act_res.h"
#include "engine/formats/bitmap_res.h"
#include "engine/formats/spr_res.h"
#include "engine/renderer.h"
#include "engine/text_drawer.h"
#include "engine/texture_cache.h"
#include "engine/texture_draw_surface.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/image.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"

// Reads and alters the finished frame on the CPU, and draws the last overlays over it. Screenshots
// and the screen effects go through LockedTarget, which locks the render target, publishes the
// lock in the renderer's fields and unlocks on scope exit. Both screenshot writers build their
// rows with StampedRow, so BMP and JPEG get the same watermark. DrawOverlays runs once per frame,
// and the rating fade and the effect phase advance by one step per call, so their speed follows
// the frame rate.
int32_t g_rankScores[2] = {-1, -1};
int32_t g_screenEffectFrames = 0;
int32_t g_screenEffectKind = 0;
int16_t g_screenEffectPhase = 0;

namespace {

int (*g_random)() = std::rand;

// The render target locked for reading (and writing back on unlock), with the lock information
// kept in the renderer.
class LockedTarget {
 public:
  explicit LockedTarget(CRenderer* r) : renderer_(r), surface_(g_3dDevice.GetRenderTarget()) {
    plat::gpu::LockedRect lr;
    if (!surface_ || surface_->Lock(nullptr, plat::gpu::kLockWait, &lr) < 0) {
      surface_ = nullptr;
      return;
    }
    r->m_lockBits = lr.bits;
    r->m_lockPitch = lr.pitch;
    // Kept in bits, while bytesPerPixel() divides by 8 again to get back to bytes.
    r->m_lockBitCount = surface_->BytesPerPixel() * 8;
  }
  ~LockedTarget() {
    if (surface_) surface_->Unlock();
  }
  explicit operator bool() const { return surface_ != nullptr; }
  int width() const { return surface_->Width(); }
  int height() const { return surface_->Height(); }
  // The product is taken as ptrdiff_t, so row offsets are computed in pointer width.
  uint8_t* row(int y) const { return renderer_->m_lockBits + ptrdiff_t(y) * renderer_->m_lockPitch; }
  int bytesPerPixel() const { return renderer_->m_lockBitCount / 8; }

 private:
  CRenderer* renderer_;
  plat::gpu::Surface* surface_;
};

// Blue, green, red of screen pixel x of a row.
void ReadBgr(const uint8_t* row, int x, int bpp, const ScreenFormat& f, uint8_t* out) {
  if (bpp == 4) {
    std::memcpy(out, row + x * 4, 3);
    return;
  }
  const uint32_t v = uint32_t(row[x * 2]) | uint32_t(row[x * 2 + 1]) << 8;
  out[0] = uint8_t(f.Channel(v, 2));
  out[1] = uint8_t(f.Channel(v, 1));
  out[2] = uint8_t(f.Channel(v, 0));
}

// One screen row as blue, green, red bytes with the watermark stamped into its part of the
// bottom-right corner; magenta watermark pixels leave the screen visible.
void StampedRow(const LockedTarget& t, int y, const CBitmapRes* mark, const ScreenFormat& f,
                uint8_t* out) {
  const int w = t.width(), h = t.height(), bpp = t.bytesPerPixel();
  const uint8_t* row = t.row(y);
  for (int x = 0; x < w; ++x) ReadBgr(row, x, bpp, f, out + x * 3);
  const uint32_t* px = mark ? mark->GetPixels() : nullptr;
  if (!px) return;
  const int bw = mark->m_width, bh = mark->m_height;
  // Row of the watermark that falls on screen row y. With a 600-row screen and a 40-row mark, y =
  // 560 gives 0 and y = 599 gives 39, while y = 559 gives -1 and is left unstamped.
  const int my = y - (h - bh);
  if (my < 0 || my >= bh) return;
  const uint32_t magenta16 = f.FromRgb(255, 0, 255);
  // A mark wider than the screen loses its left columns: with w = 800 and bw = 1000, x = 0 reads
  // mark column 200.
  for (int x = std::max(0, w - bw); x < w; ++x) {
    const uint32_t p = px[size_t(my) * bw + (x - (w - bw))];
    const uint32_t r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
    uint8_t* o = out + x * 3;
    if (bpp == 4) {
      if ((p & 0xFFFFFF) == 0xFF00FF) continue;
      o[0] = uint8_t(b), o[1] = uint8_t(g), o[2] = uint8_t(r);
    } else {
      // The mark's colour goes through the 16-bit screen format and back, so it gets the same
      // precision as the pixels around it. The comparison is made after that rounding, so colours
      // that round to the same value as magenta are transparent too.
      const uint32_t v = f.FromRgb(r, g, b);
      if (v == magenta16) continue;
      o[0] = uint8_t(f.Channel(v, 2)), o[1] = uint8_t(f.Channel(v, 1)), o[2] = uint8_t(f.Channel(v, 0));
    }
  }
}

bool WriteAll(const char* path, const std::vector<uint8_t>& bytes) {
  plat::fs::OsFile file;
  if (!file.CreateReadWrite(path)) return false;
  return file.Write(bytes.data(), uint32_t(bytes.size()));
}

// Low byte first, the order BMP headers use, whatever the byte order of the machine.
void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

CTexture* Texture(const char* utf8Name) { return g_textureCache.GetTexture(Korean(utf8Name), false); }

// Shows the mark at the start of each hour. Phase 0 is idle, phase 1 fades in and holds, phase 2
// fades out. It starts only if a frame is drawn during second 0 of minute 0, and turns to fading
// out from second 10 of that minute.
void DrawRatingMark(CRenderer* r) {
  const plat::LocalTime t = plat::GetLocalTime();
  if (t.minute == 0) {
    if (t.second == 0 && r->m_ratingPhase == 0) {
      r->m_ratingPhase = 1;
      r->m_ratingAlpha = 0;
    }
    if (t.second >= 10 && r->m_ratingPhase == 1) r->m_ratingPhase = 2;
  }
  if (r->m_ratingPhase == 0) return;
  if (r->m_ratingPhase == 1) {
    // One step per frame up to 220, so at 60 frames per second the full level is reached after
    // about 3.7 seconds.
    r->m_ratingAlpha = std::min(r->m_ratingAlpha + 1, 220);
  } else if (r->m_ratingAlpha == 0) {
    r->m_ratingPhase = 0;  // this frame still draws, with alpha 0
  } else {
    --r->m_ratingAlpha;
  }
  const int w = r->m_width, h = r->m_height;
  // The corners scale with the screen but the right margin stays 140 pixels: at 1024x768 the mark
  // spans x 649 to 884 and y 0 to 230. The alpha goes into the top byte over white, so the texture
  // keeps its own colours.
  Mode::DrawTexture(w - int(w * 0.23) - 140, 0, w - 140, int(h * 0.3), 0, 0.0999f,
                    uint32_t(r->m_ratingAlpha) << 24 | 0xFFFFFF,
                    Texture("유저인터페이스\\t_12세.tga"), 0, 0, 1, 1);
}

void DrawRankDisplay(CRenderer* r) {
  // A negative score, the starting value of both, hides the whole display.
  if (g_rankScores[0] < 0 || g_rankScores[1] < 0) return;
  const int w = r->m_width;
  Mode::DrawTexture(w - 280, 26, w - 232, 74, 0, 0.0999f, 0xCDFFFFFF,
                    Texture("effect\\사자(A).bmp"), 0, 0, 1, 1);
  Mode::DrawTexture(w - 280, 84, w - 232, 132, 0, 0.0999f, 0xCDFFFFFF,
                    Texture("effect\\독수리(B).bmp"), 0, 0, 1, 1);
  ResourceManager* rm = GetResourceManager();
  auto* act = rm ? dynamic_cast<CActRes*>(rm->GetRes(Korean("이팩트\\RankFont.act"))) : nullptr;
  auto* spr = rm ? dynamic_cast<CSprRes*>(rm->GetRes(Korean("이팩트\\RankFont.spr"))) : nullptr;
  const int a = std::max(0, g_rankScores[0]), b = std::max(0, g_rankScores[1]);
  // One score of two digits moves both rows, so that the units stay in one column. Scores 12 and 5
  // put both units at w - 175 and the tens digit at w - 207; scores 7 and 5 both stand at w - 207.
  const int shift = a > 9 || b > 9 ? 32 : 0;
  const int ys[2] = {50, 108};
  const int scores[2] = {a, b};
  for (int i = 0; i < 2; ++i) {
    const int x = w - 207 + shift;
    Mode::DrawSprite(float(x), float(ys[i]), act, spr, scores[i] % 10, 0, 1.0f, 0.0f, 0xFFFFFFFF);
    if (scores[i] > 9)
      Mode::DrawSprite(float(x - 32), float(ys[i]), act, spr, scores[i] / 10 % 10, 0, 1.0f, 0.0f,
                       0xFFFFFFFF);
  }
}

// Moves a row's first `rowBytes` bytes by `shift` bytes (right when positive) through `scratch`;
// the uncovered part keeps its pixels. Shifts are clipped to the row.
void ShiftRow(uint8_t* row, int rowBytes, int shift, uint8_t* scratch) {
  if (shift == 0 || shift >= rowBytes || -shift >= rowBytes) return;
  std::memcpy(scratch, row, size_t(rowBytes));
  if (shift > 0)
    std::memcpy(row + shift, scratch, size_t(rowBytes - shift));
  else
    std::memcpy(row, scratch - shift, size_t(rowBytes + shift));
}

// Kind 2 is a horizontal wave, kind 0 repeats sampled rows over their neighbours, and other kinds
// repeat them with a random shift to the right. The pixels are changed in place and reach the
// target when the lock ends.
void RunScreenEffect(CRenderer* r) {
  LockedTarget t(r);
  if (!t) return;
  const int w = t.width(), h = t.height(), bpp = t.bytesPerPixel();
  const int rowBytes = w * bpp;
  std::vector<uint8_t> scratch(size_t(std::max(r->m_lockPitch, rowBytes)));
  if (g_screenEffectKind == 2) {
    g_screenEffectPhase = int16_t((g_screenEffectPhase + 7) % 360);
    // The remainder keeps the sign of a negative phase, so -10 becomes -3 and then 357, which
    // keeps the angle within 0 to 359.
    if (g_screenEffectPhase < 0) g_screenEffectPhase = int16_t(g_screenEffectPhase + 360);
    int angle = g_screenEffectPhase;
    for (int y = h - 1; y >= 0; --y) {
      // Truncated to whole pixels before the multiplication by bpp, so a shift never splits a
      // pixel. The peak is one hundredth of the width: 8 pixels, or 32 bytes at 4 bytes per pixel,
      // on an 800-pixel screen. At 2 degrees a row, one wave covers 180 rows.
      const int shift = int(w * double(GetSin(angle)) * 0.01) * bpp;
      if (y > 0 || shift > 0) ShiftRow(t.row(y), rowBytes, shift, scratch.data());
      angle += 2;
      if (angle > 359) angle -= 360;
    }
    // The wave leaves g_screenEffectFrames as it is; only the other kinds count it down.
    return;
  }
  if (g_screenEffectPhase < 2) g_screenEffectPhase = 2;
  // Starting from phase 2, the period runs 2, 4, 6, 8, 10, 8, 6, 4 over eight frames, so the bands
  // grow and shrink again.
  const int period = g_screenEffectPhase <= 10 ? g_screenEffectPhase : 20 - g_screenEffectPhase;
  // The walk goes upwards from the bottom, and the rows below the first multiple of the period
  // need a source before any row has been sampled.
  std::memcpy(scratch.data(), t.row(h - 1), size_t(rowBytes));
  for (int y = h - 1; y >= 0; --y) {
    uint8_t* row = t.row(y);
    // With period 4, row 20 is sampled and then copied over rows 19, 18 and 17, until row 16 is
    // sampled in turn.
    if (y % period == 0) {
      std::memcpy(scratch.data(), row, size_t(rowBytes));
    } else if (g_screenEffectKind == 0) {
      std::memcpy(row, scratch.data(), size_t(rowBytes));
    } else {
      // Shifted right by up to 112 bytes, never past the row.
      const int shift = std::min((g_random() % 8) * 16, rowBytes);
      std::memcpy(row + shift, scratch.data(), size_t(rowBytes - shift));
    }
  }
  g_screenEffectPhase = int16_t(g_screenEffectPhase + 2);
  // g_screenEffectFrames drops once per full run of the phase, not per frame: from phase 2, a
  // count of 3 lasts 24 frames.
  if (g_screenEffectPhase > 16) {
    g_screenEffectPhase = 2;
    g_screenEffectFrames = std::max(0, g_screenEffectFrames - 1);
  }
}

}  // namespace

// Null restores std::rand. The function must not return negative numbers, since its remainder by 8
// becomes a byte offset into the row.
void SetScreenEffectRandom(int (*random)()) { g_random = random ? random : std::rand; }

void CRenderer::DrawScreenText(int x, int y, const char* text, uint32_t colorRef) {
  plat::gpu::Surface* target = g_3dDevice.GetRenderTarget();
  if (!target || !text) return;
  target->AddRef();  // the wrapper releases it
  CTextureDrawSurface surface(target->Width(), target->Height(), target);
  CTextDrawer drawer(&surface);
  drawer.SetFont(0, 12, 0);
  drawer.SetTextColor(colorRef);
  drawer.DrawText(x, y, text, int(std::strlen(text)));
}

// The target stays locked until the file has been written, because t lives to the end of the
// function.
bool CRenderer::SaveScreenShot(const char* path, const CBitmapRes* watermark) {
  LockedTarget t(this);
  if (!t) return false;
  const int w = t.width(), h = t.height();
  // Rows padded to 4 bytes, so that the file is a well-formed 24-bit BMP.
  const int stride = (w * 3 + 3) & ~3;
  std::vector<uint8_t> b;
  b.reserve(54 + size_t(stride) * h);
  b.push_back('B');
  b.push_back('M');
  // 54 is the 14-byte file header plus the 40-byte info header, and it is also the offset of the
  // pixels written below.
  Put32(b, uint32_t(54 + size_t(stride) * h));
  Put16(b, 0);
  Put16(b, 0);
  Put32(b, 54);
  Put32(b, 40);
  Put32(b, uint32_t(w));
  Put32(b, uint32_t(h));
  Put16(b, 1);
  Put16(b, 24);
  for (int i = 0; i < 6; ++i) Put32(b, 0);  // compression, image size, resolutions, colours
  const ScreenFormat& f = g_3dDevice.GetScreenFormat();
  std::vector<uint8_t> row(size_t(stride), 0);
  // A positive height in the header means that rows are stored bottom-up, so the last screen row
  // goes first.
  for (int y = h - 1; y >= 0; --y) {
    StampedRow(t, y, watermark, f, row.data());
    b.insert(b.end(), row.begin(), row.end());
  }
  return WriteAll(path, b);
}

bool CRenderer::SaveScreenShotJpeg(const char* path, const CBitmapRes* watermark) {
  std::vector<uint8_t> bgr;
  int w = 0, h = 0, stride = 0;
  {
    LockedTarget t(this);
    if (!t) return false;
    w = t.width();
    h = t.height();
    stride = (w * 3 + 3) & ~3;
    bgr.assign(size_t(stride) * h, 0);
    const ScreenFormat& f = g_3dDevice.GetScreenFormat();
    // Top-down here, unlike the BMP; the zeros from assign stay in the padding of each row.
    for (int y = 0; y < h; ++y) StampedRow(t, y, watermark, f, bgr.data() + size_t(y) * stride);
  }
  // The encoder is told of the padding the rows really have.
  std::vector<uint8_t> jpeg;
  if (!plat::image::EncodeJpegBgr(bgr.data(), w, h, stride - w * 3, 75, &jpeg)) return false;
  return WriteAll(path, jpeg);
}

void CRenderer::DrawOverlays() {
  if (GetServiceType() == SERVICE_KOREA) DrawRatingMark(this);
  const ModeDrawingHooks& hooks = GetModeDrawingHooks();
  if (hooks.getMapFlagB && hooks.getMapFlagB() == 1) DrawRankDisplay(this);
  // Comes last, after the calls that draw the two marks.
  if (g_session.isEffectOn && g_screenEffectFrames > 0) RunScreenEffect(this);
}
