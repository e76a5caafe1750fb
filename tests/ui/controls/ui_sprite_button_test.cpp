#include "ui/controls/ui_sprite_button.h"

#include "datakit/sprite_writer.h"
#include "engine/formats/act_res.h"
#include "engine/formats/spr_res.h"
#include "support/recording_device_fixture.h"
#include "ui/controls/indicator_fixture.h"
#include "ui/controls/ui_control_util.h"

namespace uitest {
namespace {

using datakit::ActDesc;
using datakit::ActFrameDesc;
using datakit::ActLayerDesc;
using datakit::SpriteWriter;


// The drawn colours of the sprite's palette entries 1 (red), 2 (green) and 3 (blue).
constexpr uint32_t kRed = 0xF80000, kGreen = 0x00F800, kBlue = 0x0000F8;

ActLayerDesc Layer(int x, int y, int image, int kind = 0) {
  ActLayerDesc l;
  l.x = x, l.y = y, l.imageIndex = image, l.kind = kind;
  return l;
}

// Image `image` at the first layer's place in a layer colour.
ActLayerDesc Tinted(int image, uint8_t red, uint8_t green, uint8_t alpha) {
  ActLayerDesc l = Layer(0, 0, image);
  l.red = red, l.green = green, l.alpha = alpha;
  return l;
}

ActFrameDesc ActFrame(std::vector<ActLayerDesc> layers) {
  ActFrameDesc f;
  f.layers = std::move(layers);
  return f;
}

class SpriteButtonTest : public IndicatorTest {
 protected:
  void SetUp() override {
    IndicatorTest::SetUp();
    device.Up();
    // Image 0: 10 x 6, red in columns 0-4 and blue in 5-9; image 1: 4 x 4 green.
    datakit::SprDesc spr;
    std::vector<uint8_t> halves(60);
    for (int i = 0; i < 60; ++i) halves[size_t(i)] = i % 10 < 5 ? 1 : 3;
    spr.palImages = {{10, 6, halves}, {4, 4, std::vector<uint8_t>(16, 2)}};
    spr.rgbaImages = {{6, 4, std::vector<uint32_t>(24, 0xFF808080)}};  // true colour, 6 x 4
    spr.palette[1] = {255, 0, 0};
    spr.palette[2] = {0, 255, 0};
    spr.palette[3] = {0, 0, 255};
    data.Write("sprite/face.spr", SpriteWriter::Spr(spr));
    ActDesc act;  // drawn sizes 0: the layer offsets stay as written
    act.actions = {
        {ActFrame({Layer(0, 0, 0), Layer(3, 1, 1)}), ActFrame({Layer(0, 0, 1)})},  // 0: two frames
        {ActFrame({Layer(0, 0, -1), Layer(0, 0, 0)})},                             // 1: -1 first
        {ActFrame({Layer(0, 0, 99)})},    // 2: damaged index
        {ActFrame({Layer(0, 0, 0, 1)})},  // 3: true colour
        {ActFrame({Tinted(0, 128, 255, 255), Tinted(1, 255, 255, 0), Tinted(1, 255, 255, 128)})},
        {ActFrame({Layer(0, 0, 0, 1), Layer(0, 0, 1)})},  // 5: a true-colour first layer
    };
    data.Write("sprite/face.act", SpriteWriter::Act(act));
  }
  void TearDown() override {
    GetResourceManager()->UnloadAll();
    device.Down();
    IndicatorTest::TearDown();
  }
  UISpriteButton* Button(int w, int h) {
    auto* b = new UISpriteButton;
    b->SetSprName("face.spr");
    b->Create(w, h);
    owned.reset(b);
    return b;
  }
  // One row of the button: '.' untouched key colour, 'r', 'g', 'b' the sprite colours.
  static std::string Row(UIWindow* w, int y) {
    std::string s;
    for (int x = 0; x < w->m_w; ++x) {
      const uint32_t c = PixelAt(w, x, y);
      s += c == uictl::kKeyColor      ? '.'
           : (c & 0xFFFFFF) == kRed   ? 'r'
           : (c & 0xFFFFFF) == kGreen ? 'g'
           : (c & 0xFFFFFF) == kBlue  ? 'b'
                                      : '?';
    }
    return s;
  }

  qftest::RecordingDevice device;  // under the renderer's sprite-texture cache
  std::unique_ptr<UISpriteButton> owned;
};

TEST_F(SpriteButtonTest, NamesFromEitherFileAndWithoutExtension) {
  UISpriteButton b;
  const struct {
    const char* in;
    const char* spr;
    const char* act;
  } cases[] = {
      {"effect\\emotion.spr", "effect\\emotion.spr", "effect\\emotion.act"},
      {"effect\\emotion.act", "effect\\emotion.spr", "effect\\emotion.act"},
      {"ab", "ab.spr", "ab.act"},
      {"", ".spr", ".act"},
      {"dir.x\\name", "dir.x\\name.spr", "dir.x\\name.act"},
  };
  for (const auto& c : cases) {
    b.SetSprName(c.in);
    EXPECT_EQ(b.m_sprName, c.spr) << c.in;
    EXPECT_EQ(b.m_actName, c.act) << c.in;
  }
  const std::string longName = std::string(300, 'n') + ".spr";
  b.SetSprName(longName.c_str());
  EXPECT_EQ(b.m_sprName, longName);
  b.SetActName("other.act");
  EXPECT_EQ(b.m_sprName, longName);
  EXPECT_EQ(b.m_actName, "other.act");
}

TEST_F(SpriteButtonTest, FrameSizeComesFromTheFirstPaletteLayer) {
  UISpriteButton* b = Button(8, 8);
  const struct {
    int action, frame, w, h;
  } cases[] = {{0, 0, 10, 6}, {0, 1, 4, 4}, {1, 0, 0, 0}, {2, 0, 0, 0},
               {3, 0, 0, 0},  {9, 0, 0, 0}, {0, 5, 0, 0}, {-1, 0, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(b->GetFrameWidth(c.action, c.frame), c.w) << c.action << "/" << c.frame;
    EXPECT_EQ(b->GetFrameHeight(c.action, c.frame), c.h) << c.action << "/" << c.frame;
  }
}

TEST_F(SpriteButtonTest, LayersAreCentredOnTheFirstAndTheFrameAdvances) {
  UISpriteButton* b = Button(20, 10);
  b->m_animate = 1;
  b->OnDraw();
  // Image 0 at (10 - 5, 5 - 3) = (5, 2); image 1 at (10 + 3 - 5, 5 + 1 - 3) = (8, 3).
  EXPECT_EQ(Row(b, 1), "....................");
  EXPECT_EQ(Row(b, 2), ".....rrrrrbbbbb.....");
  EXPECT_EQ(Row(b, 3), ".....rrrggggbbb.....");
  EXPECT_EQ(Row(b, 7), ".....rrrrrbbbbb.....");
  EXPECT_EQ(b->m_frameIndex, 1);

  b->ClearDC(uictl::kKeyColor);
  b->OnDraw();  // frame 1: the green image alone, centred
  EXPECT_EQ(Row(b, 3), "........gggg........");
  EXPECT_EQ(Row(b, 2), "....................");
  EXPECT_EQ(b->m_frameIndex, 0);

  b->m_animate = 0;  // without animation every redraw shows the same frame
  for (int i = 0; i < 3; ++i) b->OnDraw();
  EXPECT_EQ(b->m_frameIndex, 0);
}

TEST_F(SpriteButtonTest, ActionBeyondTheCountShowsAnEmptyFrameOnceThenRestarts) {
  UISpriteButton* b = Button(20, 10);
  b->m_animate = 1;
  b->m_actionIndex = 7;
  b->m_frameIndex = 3;
  b->OnDraw();
  EXPECT_EQ(Row(b, 4), "....................");
  EXPECT_EQ(b->m_actionIndex, 0);
  EXPECT_EQ(b->m_frameIndex, 0);
  b->OnDraw();
  EXPECT_EQ(Row(b, 4), ".....rrrggggbbb.....");
}

TEST_F(SpriteButtonTest, MinusOneFirstLayerAndDamagedIndexesDrawNothing) {
  UISpriteButton* b = Button(20, 10);
  b->m_animate = 1;
  b->m_actionIndex = 1;
  b->OnDraw();
  EXPECT_EQ(Row(b, 4), "....................");
  EXPECT_EQ(b->m_frameIndex, 0) << "a -1 first layer holds the animation";
  EXPECT_EQ(b->m_actionIndex, 1);
  for (int action : {2, 3}) {
    b->m_actionIndex = action;
    b->m_frameIndex = 0;
    b->OnDraw();
    EXPECT_EQ(Row(b, 4), "....................") << action;
  }
}

// Action 4: the red and blue image at half red, then the green one invisible, then the green one
// half covering it.
TEST_F(SpriteButtonTest, LayersTakeTheirColourAndAlpha) {
  UISpriteButton* b = Button(20, 10);
  b->m_actionIndex = 4;
  b->OnDraw();
  const uint32_t halfRed = 0xF8 * 128 / 255 << 16;
  EXPECT_EQ(Rgb24(b, 9, 2), halfRed);  // beside the green image
  EXPECT_EQ(Rgb24(b, 14, 2), kBlue);
  auto half = [](uint32_t over, uint32_t under, int shift) {
    return ((over >> shift & 0xFF) * 128 + (under >> shift & 0xFF) * 127) / 255 << shift;
  };
  // Every layer is placed with the first image's half size: the green one at x 5..8, y 2..5.
  const uint32_t mixed =
      half(kGreen, halfRed, 16) | half(kGreen, halfRed, 8) | half(kGreen, halfRed, 0);
  EXPECT_EQ(Rgb24(b, 5, 2), mixed);
}

// A true-colour first layer places the frame by its own size: the green image at
// (10 - 6 / 2, 5 - 4 / 2) = (7, 3).
TEST_F(SpriteButtonTest, ATrueColourFirstLayerPlacesTheOthers) {
  UISpriteButton* b = Button(20, 10);
  b->m_actionIndex = 5;
  b->OnDraw();
  for (int y = 3; y < 7; ++y) EXPECT_EQ(Row(b, y).substr(7, 4), "gggg") << y;
  EXPECT_EQ(Row(b, 3).substr(0, 7), ".......");
}

TEST_F(SpriteButtonTest, ImagesAreClippedAtTheLeftAndTop) {
  // 6 x 4 button: image 0 at (-2, -1), so the button shows image columns 2..7 of rows 1..4.
  UISpriteButton* b = Button(6, 4);
  b->m_actionIndex = 0;
  b->OnDraw();
  for (int y = 0; y < 4; ++y) {
    const std::string row = Row(b, y);
    // Columns 2-4 red, 5-7 blue; the green layer at (1, 0)..(4, 3) covers x 1..4.
    EXPECT_EQ(row, "rggggb") << y;
  }
}

TEST_F(SpriteButtonTest, PressesAndMovesAlsoGoToTheRoot) {
  RecordingWnd* frame = Parent();
  auto* b = new UISpriteButton;
  b->Create(40, 40);
  b->Move(11, 28);
  frame->AddChild(b);
  b->OnLBtnDown(5, 6);
  EXPECT_EQ(b->m_state, 2);
  EXPECT_EQ(windowMgr.GetCapture(), b);
  b->OnMouseMove(7, 8);
  EXPECT_EQ(b->m_state, 2) << "moves do not change the button";
  EXPECT_EQ(log, (std::vector<std::string>{"frame:LDown(16,34)", "frame:Move(18,36)"}));
  windowMgr.ReleaseCapture();
  b->m_disabled = 1;
  b->m_state = 0;
  log.clear();
  b->OnLBtnDown(1, 1);
  EXPECT_EQ(b->m_state, 0);
  EXPECT_EQ(log, std::vector<std::string>{"frame:LDown(12,29)"});
}

}  // namespace
}  // namespace uitest
