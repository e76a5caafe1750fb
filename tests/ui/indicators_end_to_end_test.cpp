// End to end on the OpenGL device: a frame window with a tab strip, skinned HP and SP gauges at
// 80 and 20 percent and an animated sprite button, and a name tag with a guild emblem beside it,
// drawn with the data kit's standard pictures. A scripted click changes the tab; the frames before
// and after are compared with committed images (QUILLFEN_UPDATE_GOLDEN=1 rewrites them).
#include <filesystem>
#include <fstream>

#include "core/client_info.h"
#include "core/mode_manager.h"
#include "core/resource_manager.h"
#include "datakit/bitmap_writer.h"
#include "datakit/emblem_writer.h"
#include "datakit/skin_writer.h"
#include "datakit/sprite_writer.h"
#include "engine/formats/bitmap_res.h"
#include "game/game_mode.h"
#include "session/session.h"
#include "support/temp_data_folder.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_gauge.h"
#include "ui/controls/ui_name_tag.h"
#include "ui/controls/ui_panel.h"
#include "ui/controls/ui_sprite_button.h"
#include "ui/ui_end_to_end_fixture.h"
#include "ui/ui_frame_wnd.h"

namespace {

namespace fs = std::filesystem;
using datakit::SpriteWriter;
using uitest::kH;
using uitest::kW;

fs::path IndicatorGolden(const char* name) {
  return fs::path(__FILE__).parent_path() / "data" / name;
}

// A plain frame that redraws its sprite button every frame and records tab changes.
class IndicatorFrame : public UIFrameWnd {
 public:
  void OnProcess() override {
    if (sprite) sprite->Invalidate();
  }
  void OnDraw() override {
    ClearDC(uictl::Rgb(216, 220, 228));
    DrawBoxFrame(0, 0, m_w, m_h, 0);
  }
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override {
    if (message == UM_TAB_CHANGED) tabs.push_back(int(a1));
    return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
  UISpriteButton* sprite = nullptr;
  std::vector<int> tabs;
};

class IndicatorsEndToEnd : public uitest::UIEndToEnd {
 protected:
  void SetUp() override {
    UIEndToEnd::SetUp();
    static CBitmapRes bmpType;
    GetResourceManager()->RegisterType("bmp", "texture\\", &bmpType);
    GetResourceManager()->UnloadAll();
    for (const auto& f : datakit::SkinWriter::StandardFiles()) data_.Write(f.name, f.bytes);
    // A guild emblem: a yellow square with a dark cross.
    std::vector<uint32_t> emblem(24 * 24, 0xF0C020);
    for (int i = 0; i < 24; ++i)
      emblem[size_t(i) * 24 + 11] = emblem[11 * 24 + size_t(i)] = 0x402000;
    fs::create_directories(data_.Root() / "_tmpEmblem");
    const auto ebm = datakit::EmblemWriter::Ebm(datakit::BitmapWriter::Bmp24(24, 24, emblem));
    std::ofstream(data_.Root() / "_tmpEmblem" / "Iris_5_1.ebm", std::ios::binary)
        .write(reinterpret_cast<const char*>(ebm.data()), std::streamsize(ebm.size()));
    // A sprite of two frames: a red and blue bar, then a green square.
    datakit::SprDesc spr;
    std::vector<uint8_t> bar(16 * 8);
    for (size_t i = 0; i < bar.size(); ++i) bar[i] = i % 16 < 8 ? 1 : 3;
    spr.palImages = {{16, 8, bar}, {8, 8, std::vector<uint8_t>(64, 2)}};
    spr.palette[1] = {255, 0, 0};
    spr.palette[2] = {0, 255, 0};
    spr.palette[3] = {0, 0, 255};
    data_.Write("sprite/badge.spr", SpriteWriter::Spr(spr));
    datakit::ActDesc act;
    datakit::ActFrameDesc first, second;
    first.layers.resize(1);
    second.layers.resize(1);
    second.layers[0].imageIndex = 1;
    act.actions = {{first, second}};
    data_.Write("sprite/badge.act", SpriteWriter::Act(act));

    saved_ = {g_session.m_hp, g_session.m_maxHp, g_session.m_sp, g_session.m_maxSp};
    g_session.m_hp = 80, g_session.m_maxHp = 100;
    g_session.m_sp = 20, g_session.m_maxSp = 100;
    savedInfo_ = g_clientInfo;
    g_clientInfo.m_serviceType = 1;
    g_clientInfo.m_nameFontHeight = 12;
    g_clientInfo.m_nameFontFlagA = g_clientInfo.m_nameFontFlagB = 0;
    g_modeMgr.m_curMode = &mode_;
  }
  void TearDown() override {
    g_modeMgr.m_curMode = nullptr;
    UIEndToEnd::TearDown();
    g_session.m_hp = saved_[0], g_session.m_maxHp = saved_[1];
    g_session.m_sp = saved_[2], g_session.m_maxSp = saved_[3];
    g_clientInfo = savedInfo_;
    GetResourceManager()->UnloadAll();
  }
  qftest::TempDataFolder data_;
  GameMode mode_;
  std::array<int32_t, 4> saved_{};
  ClientInfo savedInfo_;
};

TEST_F(IndicatorsEndToEnd, TabsGaugesSpriteButtonAndNameTag) {
  auto* frame = new IndicatorFrame;
  frame->Create(200, 120);
  frame->Move(20, 20);
  windowMgr.AddWindow(frame);

  auto* tabs = new UITabCtrl;
  tabs->Create(20, 82);
  tabs->Move(0, 20);  // screen (20..39, 40..121)
  frame->AddChild(tabs);

  auto* hp = new UIColorGauge;
  hp->Create(100, 9);
  hp->Move(40, 30);
  frame->AddChild(hp);
  auto* sp = new UIColorGauge2;
  sp->Create(100, 9);
  sp->Move(40, 45);
  frame->AddChild(sp);

  auto* badge = new UISpriteButton;
  badge->SetSprName("badge.spr");
  badge->Create(badge->GetFrameWidth(0, 0) + 4, badge->GetFrameHeight(0, 0) + 4);
  badge->Move(60, 70);
  badge->m_animate = 1;
  frame->AddChild(badge);
  frame->sprite = badge;

  auto* tag = new UINameTag;
  tag->Create(8, 8);
  tag->m_textColor = 0xFFFFFF;
  tag->m_shadowColor = 0;
  ActorNameInfo info;
  info.texts = {"Aria", "Crew", "Lanterns", "Scout"};
  tag->SetNameInfo(info, false);
  std::string emblem;
  g_session.m_serverName = "Iris";
  g_session.GetEmblemFileName(&emblem, 5, 1);
  tag->SetEmblem(emblem.c_str());
  tag->Move(150, 160);
  windowMgr.AddWindow(tag);

  Frame(300, 230, false);
  EXPECT_EQ(badge->m_frameIndex, 1);
  qftest::ExpectMatchesGolden(IndicatorGolden("ui_indicators_a.ppm"), kW, kH, rgb_);

  // The third tab is clicked (y 54..81 of the strip); the sprite shows its second frame.
  Frame(30, 110, true);
  Frame(30, 110, false);
  EXPECT_EQ(frame->tabs, std::vector<int>{2});
  EXPECT_EQ(tabs->m_state, 2);
  Frame(300, 230, false);  // the third redraw after the first shows the second frame
  EXPECT_EQ(badge->m_frameIndex, 0);
  qftest::ExpectMatchesGolden(IndicatorGolden("ui_indicators_b.ppm"), kW, kH, rgb_);
}

}  // namespace
