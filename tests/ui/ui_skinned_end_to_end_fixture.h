// The end-to-end control tests' fixture: the OpenGL fixture with the data kit's standard interface
// pictures in a private game root, a fresh skin manager (the basic skin) and a game mode as the
// current mode, since skins apply in the game mode. ChipFrame is the frame those tests put their
// controls in.
#pragma once

#include "core/mode_manager.h"
#include "core/resource_manager.h"
#include "datakit/skin_writer.h"
#include "engine/formats/bitmap_res.h"
#include "game/game_mode.h"
#include "support/temp_data_folder.h"
#include "ui/controls/ui_control_util.h"
#include "ui/ui_end_to_end_fixture.h"
#include "ui/ui_frame_wnd.h"
#include "ui/ui_skin_mgr.h"

namespace uitest {

// A frame filled with the skin's chip colour (2, 2) inside a black cut-corner frame.
class ChipFrame : public UIFrameWnd {
 public:
  void OnDraw() override {
    int r = 0, g = 0, b = 0;
    g_skinMgr.GetChipColor(2, 2, &r, &g, &b);
    ClearDC(uictl::Rgb(r, g, b));
    DrawBoxFrame(0, 0, m_w, m_h, 0);
  }
};

class UISkinnedEndToEnd : public UIEndToEnd {
 protected:
  void SetUp() override {
    UIEndToEnd::SetUp();
    static CBitmapRes bmpType;
    GetResourceManager()->RegisterType("bmp", "texture\\", &bmpType);
    GetResourceManager()->UnloadAll();
    for (const auto& f : datakit::SkinWriter::StandardFiles()) data_.Write(f.name, f.bytes);
    saved_ = g_skinMgr;
    g_skinMgr = UISkinMgr{};
    g_modeMgr.m_curMode = &mode_;
    g_modeMgr.m_curModeType = MT_GAME;
  }
  void TearDown() override {
    g_modeMgr.m_curModeType = MT_LOGIN;
    g_modeMgr.m_curMode = nullptr;
    UIEndToEnd::TearDown();
    g_skinMgr = saved_;
    GetResourceManager()->UnloadAll();
  }
  qftest::TempDataFolder data_;
  GameMode mode_;
  UISkinMgr saved_;
};

}  // namespace uitest
