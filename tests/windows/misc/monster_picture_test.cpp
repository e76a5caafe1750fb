// The monster pictures of the monster and pet information windows: every image in its layer's
// colour and enlarged by the factor it was stored at, the first layer centred on its drawn size,
// and a large image of the monster report drawn at half its size, also in its colour.
#include "windows/misc/monster_picture.h"

#include "datakit/sprite_writer.h"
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


constexpr uint32_t kRed = 0xF80000;
constexpr uint32_t kHalfRed = 0xF8 * 128 / 255 << 16;

class MonsterPictureTest : public IndicatorTest {
 protected:
  void SetUp() override {
    IndicatorTest::SetUp();
    device.Up();
  }
  void TearDown() override {
    g_sprHalveWidth = false;
    GetResourceManager()->UnloadAll();
    device.Down();
    IndicatorTest::TearDown();
  }
  // The sprite "몬스터\<name>": one red palette image of w x h, one layer in the colour
  // (red, alpha) with the other channels full.
  void WriteMonster(const std::string& name, int w, int h, uint8_t red, uint8_t alpha) {
    datakit::SprDesc spr;
    spr.palImages = {{uint16_t(w), uint16_t(h), std::vector<uint8_t>(size_t(w * h), 1)}};
    spr.palette[1] = {255, 0, 0};
    data.Write("sprite/몬스터/" + name + ".spr", SpriteWriter::Spr(spr));
    ActLayerDesc layer;
    layer.red = red, layer.alpha = alpha;
    ActFrameDesc frame;
    frame.layers = {layer};
    ActDesc act;
    act.actions = {{frame}};
    data.Write("sprite/몬스터/" + name + ".act", SpriteWriter::Act(act));
  }
  // The window-sized picture: '.' untouched, 'r' red, 'h' half red, '?' anything else.
  std::string Row(UIWindow* w, int y, int x0, int x1) {
    std::string s;
    for (int x = x0; x < x1; ++x) {
      const uint32_t c = Rgb24(w, x, y);
      s += (PixelAt(w, x, y) == uictl::kKeyColor) ? '.'
           : c == kRed                            ? 'r'
           : c == kHalfRed                        ? 'h'
                                                  : '?';
    }
    return s;
  }
  UIWindow* Window(int w, int h) {
    window = std::make_unique<UIWindow>();
    window->Create(w, h);
    window->ClearDC(uictl::kKeyColor);
    return window.get();
  }

  qftest::RecordingDevice device;  // under the renderer's sprite-texture cache
  std::unique_ptr<UIWindow> window;
};

TEST_F(MonsterPictureTest, TheReportsPictureTakesTheLayersColourAndStoredScale) {
  struct Case {
    const char* label;
    int w, h;
    bool halve;
    uint8_t red, alpha;
    int y;               // the row looked at
    std::string around;  // x 50..70 of that row, the picture centred on (60, 102)
  };
  const Case cases[] = {
      {"plain", 8, 4, false, 255, 255, 102, "......rrrrrrrr......"},
      {"in half red", 8, 4, false, 128, 255, 102, "......hhhhhhhh......"},
      {"stored at half width", 8, 4, true, 255, 255, 102, "......rrrrrrrr......"},
      {"invisible", 8, 4, false, 255, 0, 102, "...................."},
      // 200 wide: drawn 100 wide from x 10, half as high; red at half strength too.
      {"large, in half red", 200, 4, false, 128, 255, 101, "hhhhhhhhhhhhhhhhhhhh"},
      {"large, invisible", 200, 4, false, 255, 0, 101, "...................."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    GetResourceManager()->UnloadAll();
    g_sprHalveWidth = c.halve;
    WriteMonster("poring", c.w, c.h, c.red, c.alpha);
    UIWindow* w = Window(200, 200);
    DrawMonsterFirstLayer(w, "poring", 60, 102);
    EXPECT_EQ(Row(w, c.y, 50, 70), c.around);
    if (c.w >= 200 && c.alpha) {
      EXPECT_EQ(Row(w, 101, 8, 12), "..hh");
      EXPECT_EQ(Row(w, 102, 50, 51), "h");
      for (int y : {100, 103}) EXPECT_EQ(Row(w, y, 50, 51), ".") << "half as high: rows 101, 102";
    }
  }
}

TEST_F(MonsterPictureTest, ThePetsPictureIsEnlargedByItsStoredScaleAndCentredOnIt) {
  struct Case {
    const char* label;
    bool halve;
    uint8_t red;
    std::string row;  // x 0..30 of row 23 in a box of 20 x 10 at (5, 20)
  };
  // An 8 x 4 image from (5 + (20 - 8) / 2, 20 + (10 - 4) / 2) = (11, 23), drawn 8 wide also when
  // stored 4 wide.
  const Case cases[] = {
      {"plain", false, 255, "...........rrrrrrrr..........."},
      {"stored at half width", true, 255, "...........rrrrrrrr..........."},
      {"in half red", false, 128, "...........hhhhhhhh..........."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    GetResourceManager()->UnloadAll();
    g_sprHalveWidth = c.halve;
    WriteMonster("pet", 8, 4, c.red, 255);
    UIWindow* w = Window(40, 40);
    DrawMonsterPictureInBox(w, "pet", 5, 20, 20, 10);
    EXPECT_EQ(Row(w, 23, 0, 30), c.row);
    EXPECT_EQ(Row(w, 22, 0, 30), std::string(30, '.'));
  }
}

}  // namespace
}  // namespace uitest
