// The mode drawing services on the recording device: sprite layers mirrored, rotated and halved,
// RGBA layers with their own rectangle, textured quads scaled to the used size, the cursor's
// frames on the fake clock, the tooltip's placement and lifetime, the music fade protocol on a
// fake stream (and its end at shut-down), the fade-in overlay and the screenshot's file names,
// date line and chat notice.
#include "core/mode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/client_info.h"
#include "core/math/trig_tables.h"
#include "core/mode_hooks.h"
#include "core/option_services.h"
#include "core/resource_manager.h"
#include "datakit/bitmap_writer.h"
#include "datakit/sprite_writer.h"
#include "engine/formats/act_res.h"
#include "engine/formats/spr_res.h"
#include "engine/sound.h"
#include "engine/text_drawer.h"
#include "engine/texture.h"
#include "platform/clock.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/recording_fonts.h"
#include "session/session.h"
#include "support/recording_device_fixture.h"
#include "support/temp_data_folder.h"

namespace {

using datakit::SpriteWriter;

// Gives the drawing tests an 800 x 600 recording device, a fake clock and a temporary data folder.
// A test calls Mode, then reads the queued overlay quads back through Quads() or watches the calls
// arriving at the mode drawing hooks. Hooks, session, client info and stream volume are globals,
// so they are put back after each test.
class ModeDrawingTest : public qftest::RecordingDeviceTest {
 protected:
  // The expected numbers rest on this size: the tooltip's limits, the right edge of the fade quad
  // and the height of the screenshot's date line.
  plat::gpu::DeviceConfig Config() const override {
    plat::gpu::DeviceConfig c = RecordingDeviceTest::Config();
    c.displayWidth = c.clientWidth = 800;
    c.displayHeight = c.clientHeight = 600;
    return c;
  }
  void SetUp() override {
    RecordingDeviceTest::SetUp();
    InitTrigTables();
    renderer_->SetViewport(800, 600);
    // Starts from empty hooks; a test installs what it needs afterwards, so a derived SetUp must
    // call this one before setting its own.
    GetModeDrawingHooks() = ModeDrawingHooks{};
    g_fontCache.Clear();
  }
  void TearDown() override {
    // Fades are stopped before the hooks are replaced, so that none is still stepping the stream
    // through them. The hooks hold lambdas that capture locals of the test body, which are gone by
    // now.
    StopMusicFades();
    GetModeDrawingHooks() = ModeDrawingHooks{};
    plat::SetLocalTimeSource(nullptr);
    GetResourceManager()->UnloadAll();
    g_fontCache.Clear();
    g_session.m_serverName.clear();
    g_session.m_charId = 0;
    g_clientInfo.m_serviceType = SERVICE_KOREA;
    g_streamVolume = 100;
    RecordingDeviceTest::TearDown();
  }
  // The quads queued as overlays, in order.
  std::vector<CRenderFace*> Quads() const {
    // The pointers are borrowed from the renderer's list, so a test collects them again after
    // ResetLists.
    std::vector<CRenderFace*> out;
    for (auto& [key, f] : renderer_->m_transOverlayList) out.push_back(f);
    return out;
  }

  plat::testing::FakeClock clock_{1000};
  qftest::TempDataFolder data_;
};

// A sprite with one palette image and one RGBA image, and an action frame of given layers.
struct SpriteFixture {
  CActRes act;
  CSprRes spr;
  SpriteFixture(int w, int h, bool halfWidth, std::vector<CActLayer> layers) {
    auto pal = std::make_unique<SprImg>();
    pal->width = int16_t(w);
    pal->height = int16_t(h);
    pal->isHalfWidth = halfWidth;
    // All pixels have index 1, so the image holds no zero run. The temporary vector lives until
    // the end of the statement, long enough for the encoder to read it.
    pal->coded = EncodeZeroRuns(std::vector<uint8_t>(size_t(w) * h, 1).data(), w, h);
    spr.m_images[CSprRes::kPalImage].push_back(std::move(pal));
    auto rgba = std::make_unique<SprImg>();
    rgba->width = 20;
    rgba->height = 10;
    rgba->texture = new CTexture(20, 10, TF_ARGB8888);
    spr.m_images[CSprRes::kRgbaImage].push_back(std::move(rgba));
    CActFrame f;
    f.m_layers = std::move(layers);
    // Counted from the frame's own list, because the parameter has just been moved from. One
    // action with one frame follows, which is why the tests draw action 0, frame 0.
    f.m_numLayers = int32_t(f.m_layers.size());
    act.m_actions = {{f}};
  }
};

// Kind 0 picks the palette image of SpriteFixture and kind 1 the RGBA image.
CActLayer Layer(int x, int y, int mirror = 0, int kind = 0) {
  CActLayer l;
  l.x = x;
  l.y = y;
  l.mirror = mirror;
  l.kind = kind;
  return l;
}

TEST_F(ModeDrawingTest, SpriteLayersMirrorAtAngleZeroRotateUnmirroredAndHalveTheirWidth) {
  struct Case {
    const char* name;
    bool halfWidth;
    int mirror;
    float angle;
    float xs[4], ys[4];  // expected vertex positions
  };
  const float c = std::cos(10 * 3.14159265f / 180), s = std::sin(10 * 3.14159265f / 180);
  // Image 16 x 8 at offset (-8, -4), anchor (100, 50): x0 -8, x1 7, y0 -4, y1 3.
  auto rot = [&](float cx, float cy, bool y) {
    // Turns a corner about the anchor, with y pointing down, then adds the half pixel. For (-8,
    // -4) at 10 degrees: x = 100 - 7.88 + 0.69 + 0.5 = 93.32 and y = 50 - 1.39 - 3.94 + 0.5 =
    // 45.17.
    return y ? 50 + s * cx + c * cy + 0.5f : 100 + c * cx - s * cy + 0.5f;
  };
  // Vertices run top-left, top-right, bottom-left, bottom-right. The right edge is the last pixel,
  // -8 + 16 - 1 = 7, so 100 + 7 + 0.5 = 107.5. Mirroring swaps left and right x; the rotated case
  // also sets mirror, yet expects the unswapped order.
  const Case cases[] = {
      {"plain", false, 0, 0, {92.5f, 107.5f, 92.5f, 107.5f}, {46.5f, 46.5f, 53.5f, 53.5f}},
      {"mirrored", false, 1, 0, {107.5f, 92.5f, 107.5f, 92.5f}, {46.5f, 46.5f, 53.5f, 53.5f}},
      {"rotated", false, 1, 10,
       {rot(-8, -4, false), rot(7, -4, false), rot(-8, 3, false), rot(7, 3, false)},
       {rot(-8, -4, true), rot(7, -4, true), rot(-8, 3, true), rot(7, 3, true)}},
      // Stored width 16, halved: drawn 32 wide (x1 = 2 x 16 - 8 - 1).
      {"halved", true, 0, 0, {92.5f, 123.5f, 92.5f, 123.5f}, {46.5f, 46.5f, 53.5f, 53.5f}},
  };
  for (const Case& k : cases) {
    // Empties the overlay list, so that the single quad found below belongs to this case.
    renderer_->ResetLists();
    SpriteFixture f(16, 8, k.halfWidth, {Layer(-8, -4, k.mirror)});
    Mode::DrawSprite(100, 50, &f.act, &f.spr, 0, 0, 1.0f, k.angle, 0x80FFFFFF);
    auto quads = Quads();
    ASSERT_EQ(quads.size(), 1u) << k.name;
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(quads[0]->m_verts[i].x, k.xs[i], 1e-3) << k.name << " vertex " << i;
      EXPECT_NEAR(quads[0]->m_verts[i].y, k.ys[i], 1e-3) << k.name << " vertex " << i;
      EXPECT_EQ(quads[0]->m_verts[i].diffuse, 0x80FFFFFFu);
      EXPECT_FLOAT_EQ(quads[0]->m_verts[i].rhw, 0.999999f);
    }
    EXPECT_NE(quads[0]->m_tex, nullptr) << k.name;
  }
}

TEST_F(ModeDrawingTest, RgbaLayerTakesItsImagesUsedSizeNotThePaletteRectangle) {
  // The palette image is 16 x 8 and the RGBA image 20 x 10, so a rectangle carried over from the
  // first layer would give the second one wrong texture coordinates.
  SpriteFixture f(16, 8, false, {Layer(0, 0), Layer(0, 0, 0, 1)});
  Mode::DrawSprite(10, 10, &f.act, &f.spr, 0, 0, 1.0f, 0, 0xFFFFFFFF);
  auto quads = Quads();
  ASSERT_EQ(quads.size(), 2u);
  CTexture* t = f.spr.GetImage(CSprRes::kRgbaImage, 0)->texture;
  EXPECT_EQ(quads[1]->m_tex, t);
  const TLVertex* v = quads[1]->m_verts;
  EXPECT_FLOAT_EQ(v[0].u, 0);
  EXPECT_FLOAT_EQ(v[0].v, 0);
  EXPECT_FLOAT_EQ(v[3].u, float(t->m_usedWidth) / float(t->m_width));
  EXPECT_FLOAT_EQ(v[3].v, float(t->m_usedHeight) / float(t->m_height));
  // Rules out a used width of 0, with which the comparison above would hold for an empty
  // rectangle.
  EXPECT_GT(v[3].u, 0);
}

TEST_F(ModeDrawingTest, TextureQuadScalesUvToTheUsedSizeAndRotatesAboutItsCentre) {
  CTexture t(20, 10, TF_ARGB1555);
  ASSERT_GT(t.m_width, 0);
  Mode::DrawTexture(10, 20, 30, 40, 0, 0.5f, 0xFF00FF00, &t, 0, 0, 1, 1);
  Mode::DrawTexture(10, 20, 30, 40, 90, 0.5f, 0xFF00FF00, &t, 0, 0, 1, 1);
  auto quads = Quads();
  ASSERT_EQ(quads.size(), 2u);
  const TLVertex* a = quads[0]->m_verts;
  EXPECT_FLOAT_EQ(a[3].x, 30);
  EXPECT_FLOAT_EQ(a[3].y, 40);
  EXPECT_FLOAT_EQ(a[3].u, 20.f / t.m_width);
  EXPECT_FLOAT_EQ(a[3].v, 10.f / t.m_height);
  EXPECT_FLOAT_EQ(a[0].z, DepthFromRhw(0.5f));
  // 90 degrees: the top-left corner goes to the top-right.
  const TLVertex* b = quads[1]->m_verts;
  // The rectangle is a 20 x 20 square about (20, 30), so a quarter turn maps corners onto corners:
  // the offset (-10, -10) becomes (10, -10), which is (30, 20).
  EXPECT_NEAR(b[0].x, 30, 1e-4);
  EXPECT_NEAR(b[0].y, 20, 1e-4);
}

TEST_F(ModeDrawingTest, CursorFramesFollowTheClockByAction) {
  datakit::ActDesc act;
  datakit::ActFrameDesc frame;
  frame.layers.resize(1);
  // Twelve actions cover the highest index used here, 7, and three frames each let looping and
  // holding end on different frames.
  act.actions.assign(12, std::vector<datakit::ActFrameDesc>(3, frame));
  data_.Write("sprite/cursors.act", SpriteWriter::Act(act));
  datakit::SprDesc spr;
  spr.palImages = {{4, 4, std::vector<uint8_t>(16, 1)}};
  data_.Write("sprite/cursors.spr", SpriteWriter::Spr(spr));
  std::vector<std::pair<int32_t, intptr_t>> sent;
  // Keeps the message number and its first argument: 15 carries a new cursor action, 16 the frame
  // being drawn.
  GetModeDrawingHooks().sendMsg = [&](int32_t m, intptr_t a, intptr_t) { sent.emplace_back(m, a); };
  struct Case {
    int action;
    uint32_t elapsed;
    int frame;
  } cases[] = {
      {0, 0, 0},   {0, 95, 0},    {0, 96, 1},   {0, 288, 0},  // 4 x 24 ms a frame, looping
      {1, 96, 1},  {1, 1000, 2},                            // plays once and holds
      {5, 479, 0}, {5, 480, 1},                             // 20 x 24 ms
      {2, 500, 0},                                          // button up: back to the start
  };
  for (const Case& k : cases) {
    Mode mode;
    // No case uses -1, so SetCursorAction sees a change even for action 0 and starts the animation
    // at the present time.
    mode.m_cursorAction = -1;
    mode.SetCursorAction(k.action);
    sent.clear();
    // The frame is elapsed time over frame time: 288 / 96 = 3 wraps to 0 for action 0, while 1000
    // / 96 = 10 is held at the last frame, 2, for action 1.
    clock_.Advance(k.elapsed);
    renderer_->ResetLists();
    mode.DrawCursor();
    EXPECT_EQ(mode.m_cursorFrame, k.frame) << k.action << " at " << k.elapsed;
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), (std::pair<int32_t, intptr_t>{16, k.frame}));
    EXPECT_EQ(Quads().size(), 1u);
    if (k.action == 2) {
      EXPECT_EQ(mode.m_cursorAnimStart, plat::TimeMs());
    }
  }
  Mode mode;
  sent.clear();
  mode.SetCursorAction(mode.m_cursorAction);  // unchanged: nothing sent
  mode.SetCursorAction(7);
  EXPECT_EQ(sent, (std::vector<std::pair<int32_t, intptr_t>>{{15, 7}}));
}

TEST_F(ModeDrawingTest, TooltipIsPlacedOnTheScreenAndGoesAfter100Ms) {
  // A made-up address: the hooks below hand it out and take it back without looking behind it.
  UIWindow* const wnd = reinterpret_cast<UIWindow*>(0x1234);
  int created = 0, deleted = 0, top = 0;
  int movedX = 0, movedY = 0;
  std::string text;
  uint32_t colorRef = 0;
  ModeDrawingHooks& h = GetModeDrawingHooks();
  h.createBalloon = [&] {
    ++created;
    return wnd;
  };
  h.putWindowOnTop = [&](UIWindow*) { ++top; };
  h.setBalloonText = [&](UIWindow*, const char* t, uint32_t c) {
    text = t;
    colorRef = c;
  };
  h.getWindowSize = [](UIWindow*, int* w, int* ht) { *w = 120, *ht = 20; };
  h.moveWindow = [&](UIWindow*, int x, int y) { movedX = x, movedY = y; };
  h.postDeleteWindow = [&](UIWindow*) { ++deleted; };

  Mode mode;
  mode.ShowBalloonText("", 0, 0, 0);
  EXPECT_EQ(created, 0);
  // Underscores turn into spaces and the colour's red and blue bytes change places. The position
  // is far outside the screen, so it is pulled back to the size less the window plus 3; for y that
  // is 600 - 20 + 3 = 583.
  mode.ShowBalloonText("a_b_c", 1000, 700, 0x112233);
  EXPECT_EQ(text, "a b c");
  EXPECT_EQ(colorRef, 0x332211u);
  EXPECT_EQ(movedX, 683);  // 800 - 120 + 3
  EXPECT_EQ(movedY, 583);
  mode.ShowBalloonText("x", -50, -9, 0);
  EXPECT_EQ(movedX, -3);
  EXPECT_EQ(movedY, -3);
  // The second text reuses the open window: it is neither created nor raised again, just given new
  // text and moved, here to the lower limit of -3.
  EXPECT_EQ(created, 1);
  EXPECT_EQ(top, 1);
  clock_.Advance(99);
  mode.UpdateBalloonText();
  EXPECT_EQ(deleted, 0);
  // The age reaches exactly 100 ms, where the window is deleted and the mode's pointer cleared, so
  // the next text has to create a new one.
  clock_.Advance(1);
  mode.UpdateBalloonText();
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(mode.m_balloonTextWnd, nullptr);
  mode.ShowBalloonText("y", 0, 0, 0);
  // Hiding deletes the window at once, with no wait for the clock.
  mode.HideBalloonText();
  EXPECT_EQ(deleted, 2);
  EXPECT_EQ(created, 2);
}

// Stands in for the music stream by installing its own hooks and logging the calls in order as
// "v<volume>" and "pause<flag>". The lambdas capture this, so the object must stay alive and in
// place while a fade can run.
class FakeStream {
 public:
  explicit FakeStream(int32_t volume) : volume_(volume) {
    ModeDrawingHooks& h = GetModeDrawingHooks();
    h.getStreamVolume = [this] { return volume_; };
    h.setStreamVolume = [this](int32_t v) {
      volume_ = v;
      log.push_back("v" + std::to_string(v));
    };
    h.pauseStream = [this](int32_t p) { log.push_back("pause" + std::to_string(p)); };
  }
  std::vector<std::string> log;

 private:
  int32_t volume_;
};

TEST_F(ModeDrawingTest, MusicFadesStepTheStreamAndStopAtShutDown) {
  FakeStream stream(4);
  g_streamVolume = 3;
  // Called directly, the fade runs on the test's own thread and is finished when the log is read.
  // It steps down from the stream's volume of 4, not from g_streamVolume, and pauses after 1.
  EXPECT_EQ(Mode::FadeBgmThread(0), 0);
  EXPECT_EQ(stream.log, (std::vector<std::string>{"v4", "v3", "v2", "v1", "pause1"}));
  stream.log.clear();
  EXPECT_EQ(Mode::FadeBgmThread(3), 0);
  // Fading in resumes the stream before raising it from 0, and the last step is 2, one below the
  // volume of 3.
  EXPECT_EQ(stream.log, (std::vector<std::string>{"pause0", "v0", "v1", "v2"}));
  EXPECT_EQ(g_fadeThreadCount.load(), 0);

  stream.log.clear();
  g_streamVolume = 0;  // music off: no fade touches the stream
  EXPECT_EQ(Mode::FadeBgmThread(0), -1);
  EXPECT_TRUE(stream.log.empty());
  EXPECT_EQ(g_fadeThreadCount.load(), 0);

  // Without hooks the fades step the sound module's music.
  GetModeDrawingHooks() = ModeDrawingHooks{};
  SetStreamVolume(6);
  g_streamVolume = 6;
  EXPECT_EQ(Mode::FadeBgmThread(0), 0);
  // The last step down is 1, as in the first log.
  EXPECT_EQ(GetStreamVolume(), 1);
  FakeStream again(0);

  // A fade waiting behind another one ends at shut-down without touching the stream.
  g_streamVolume = 50;
  // Poses as a fade already running, so the one started next has to wait. After the stop the count
  // is back at this 1: the waiting fade has taken itself off, and the test clears its own entry.
  g_fadeThreadCount = 1;
  StartMusicFade(0);
  StopMusicFades();
  EXPECT_TRUE(again.log.empty());
  EXPECT_EQ(g_fadeThreadCount.load(), 1);
  g_fadeThreadCount = 0;
}

TEST_F(ModeDrawingTest, FadeInDrawsBlackFor255Ms) {
  // With the music off no fade touches the stream, which leaves the overlay alone under test.
  g_streamVolume = 0;
  Mode mode;
  mode.m_fadeInRequest = 1;
  mode.DrawFade();
  // The first draw uses up the request; later draws go by the clock.
  EXPECT_EQ(mode.m_fadeInRequest, 0);
  auto quads = Quads();
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0]->m_verts[0].diffuse, 0xFF000000u);
  EXPECT_FLOAT_EQ(quads[0]->m_verts[3].x, 800);
  clock_.Advance(200);
  renderer_->ResetLists();
  mode.DrawFade();
  ASSERT_EQ(Quads().size(), 1u);
  // The alpha is 255 less the elapsed milliseconds: 255 - 200 = 55. At 200 + 55 = 255 nothing is
  // left to draw.
  EXPECT_EQ(Quads()[0]->m_verts[0].diffuse, 55u << 24);
  clock_.Advance(55);
  renderer_->ResetLists();
  mode.DrawFade();
  EXPECT_TRUE(Quads().empty());
}

class ScreenshotTest : public ModeDrawingTest {
 protected:
  void SetUp() override {
    ModeDrawingTest::SetUp();
    data_.Write("texture/scr_logo.bmp",
                datakit::BitmapWriter::Bmp24(4, 2, std::vector<uint32_t>(8, 0xFF00FF00)));
    // Fixes the local time. The one-digit fields show the padding to two digits in the date line,
    // and day 3 is written as Wednesday.
    plat::SetLocalTimeSource([] {
      plat::LocalTime t;
      t.year = 2026, t.month = 3, t.day = 4, t.dayOfWeek = 3;
      t.hour = 9, t.minute = 5, t.second = 7;
      return t;
    });
    // Message 1 is the chat notice, with the text in the first argument and the colour in the
    // third. The text is copied during the call, so the record does not depend on the sender's
    // buffer.
    GetModeDrawingHooks().sendMsg = [this](int32_t m, intptr_t a, intptr_t c) {
      if (m == 1) chat.emplace_back(reinterpret_cast<const char*>(a), uint32_t(c));
    };
  }
  std::vector<std::string> Shots() const {
    // The folder must exist, or the iterator throws. Directory order is unspecified, hence the
    // sort before comparing.
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(data_.Root() / "ScreenShot"))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The message just sets the request; the picture is taken by TakeScreenShot, which does nothing
  // when no request is pending.
  void Take(Mode& mode) {
    mode.SendMsg(MM_SCREENSHOT, 0, 0, 0);
    mode.TakeScreenShot();
  }
  std::vector<std::pair<std::string, uint32_t>> chat;
  plat::testing::RecordingFonts fonts_;
};

TEST_F(ScreenshotTest, NamesSkipTakenNumbersAndStayInTheScreenShotFolder) {
  g_screenshotCounter = 0;
  // The backslash, slash and colon each become an underscore and the dots stay, giving ".._a_b_c"
  // within a single file name.
  g_session.m_serverName = "..\\a/b:c";
  std::filesystem::create_directories(data_.Root() / "ScreenShot");
  // Number 001 is taken beforehand, so the two shots get 000 and 002.
  data_.TempGameRoot::Write("ScreenShot/screen.._a_b_c001.jpg", "keep");
  Mode mode;
  mode.TakeScreenShot();  // not requested: nothing
  EXPECT_TRUE(chat.empty());
  Take(mode);
  Take(mode);
  EXPECT_EQ(Shots(), (std::vector<std::string>{"screen.._a_b_c000.jpg", "screen.._a_b_c001.jpg",
                                               "screen.._a_b_c002.jpg"}));
  EXPECT_EQ(data_.Read("ScreenShot/screen.._a_b_c001.jpg"),
            std::vector<uint8_t>({'k', 'e', 'e', 'p'}));  // never overwritten
  EXPECT_GT(data_.Read("ScreenShot/screen.._a_b_c002.jpg").size(), 100u);
  ASSERT_EQ(chat.size(), 2u);
  EXPECT_EQ(chat[1].second, 0x00FF00u);
  EXPECT_NE(chat[1].first.find("/ScreenShot/screen.._a_b_c002.jpg is Saved."), std::string::npos);

  // Vietnam: no name part.
  g_clientInfo.m_serviceType = 15;
  g_screenshotCounter = 0;
  Take(mode);
  EXPECT_TRUE(std::filesystem::exists(data_.Root() / "ScreenShot" / "screen000.jpg"));
}

TEST_F(ScreenshotTest, DateLineIsAnOutlineWithTheCharacterIdCode) {
  // The code has one character per digit: the two zeros of 1002 give equal characters, 1 and 2
  // different ones. Nine digits still work, while ten give an empty code.
  EXPECT_EQ(CharIdCode(1002).size(), 4u);
  EXPECT_EQ(CharIdCode(1002)[1], CharIdCode(1002)[2]);
  EXPECT_NE(CharIdCode(1002)[0], CharIdCode(1002)[3]);
  EXPECT_EQ(CharIdCode(1234567890), "");
  EXPECT_EQ(CharIdCode(123456789).size(), 9u);

  struct Case {
    int service;
    int32_t charId;
    std::string line;
  } cases[] = {
      {SERVICE_AMERICA, 1002, "2026/03/04/Wednesday  09: 05: 07"},
      {SERVICE_KOREA, 1002, "2026/03/04/Wednesday  09: 05: 07     " + CharIdCode(1002)},
      {SERVICE_KOREA, 0, ""},
  };
  // The same character gets a line without the code for America and with it for Korea; character
  // id 0 gets no line at all.
  for (const Case& k : cases) {
    g_clientInfo.m_serviceType = k.service;
    g_session.m_charId = k.charId;
    fonts_.runs.clear();
    Mode mode;
    Take(mode);
    if (k.line.empty()) {
      EXPECT_TRUE(fonts_.runs.empty());
      continue;
    }
    ASSERT_EQ(fonts_.runs.size(), 5u) << k.service;
    const int h = 600;
    // Four black copies lie one pixel right, left, below and above (4, 584), and the white text
    // comes last at the centre. The order matters, as a later black copy would cover the white.
    const int xy[5][2] = {{5, h - 16}, {3, h - 16}, {4, h - 15}, {4, h - 17}, {4, h - 16}};
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(fonts_.runs[i].Utf8(), k.line);
      EXPECT_EQ(fonts_.runs[i].x, xy[i][0]);
      EXPECT_EQ(fonts_.runs[i].y, xy[i][1]);
      EXPECT_EQ(fonts_.runs[i].colorRef, i < 4 ? 0u : 0xFFFFFFu);
    }
  }
}

}  // namespace
