// The options window (volume steps, boxes to options, one music message, the skin list and
// choice, folding with its record, a silent refresh) and the graphics detail window (mode steps,
// what OK applies and reloads, Cancel).
#include <gtest/gtest.h>

#include "core/device_settings.h"
#include "core/option_services.h"
#include "core/resource_manager.h"
#include "datakit/bitmap_writer.h"
#include "engine/3d_device.h"
#include "engine/formats/spr_res.h"
#include "engine/sound.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"
#include "session/session.h"
#include "support/recording_device_fixture.h"
#include "support/temp_data_folder.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_list_box.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/ui_skin_mgr.h"
#include "windows/misc/misc_box_fixture.h"
#include "windows/misc/misc_windows.h"
#include "windows/misc/ui_detail_level_wnd.h"
#include "windows/misc/ui_option_wnd.h"
#include "windows/misc/ui_text_list_wnd.h"

namespace misctest {
namespace {

// Operates the options window and the graphics detail window by the messages their controls send,
// then reads the globals, settings and textures that they change. The first fixture makes its
// window through the manager, where a close takes effect in the next input pass, and the recording
// mode shows whether the music message, 103, was sent. The second creates its window by hand over
// a recording device with one real texture, and a marked texel of it shows whether a reload took
// place. Both fixtures save the globals they alter and put them back, as these outlive a test.
constexpr int32_t kMusicMsg = 103;

class OptionWndTest : public MiscBoxTest {
 protected:
  void SetUp() override {
    MiscBoxTest::SetUp();
    RegisterMiscWindows();
    // The order is fixed by TearDown, which restores by index: music volume, sound volume, sound
    // on, music paused.
    saved = {g_streamVolume, GetSoundVolume(), g_isSoundOn, g_session.bgmIsPaused};
    savedSkins = g_skinMgr;
    // An accepted record: place (185, 300), size 280 x 120 and an unfolded height of 120, so the
    // window opens unfolded whatever an earlier test stored.
    windowMgr.OPTIONWNDINFO = FoldWndInfo{{185, 300, 280, 120}, 120, 0};
  }
  void TearDown() override {
    MiscBoxTest::TearDown();
    g_streamVolume = saved[0];
    SetSoundVolume(saved[1]);
    g_isSoundOn = saved[2];
    g_session.bgmIsPaused = saved[3];
    g_skinMgr = savedSkins;
    // The factory table outlives the test, so these entries are cleared for the tests that follow.
    for (int id : {13, 18, 26, 57}) SetWindowFactory(id, nullptr);
  }
  UIOptionWnd* Open13() { return dynamic_cast<UIOptionWnd*>(windowMgr.MakeWindow(WID_OPTIONWND)); }
  // Fills the skin manager without reading a folder. The four lists run in parallel and must have
  // the same length, as one index serves them all. A current index of -1 stands for the basic
  // skin, which has no entry here.
  static void SetSkins(int count, int current) {
    g_skinMgr.m_names.clear();
    g_skinMgr.m_paths.clear();
    for (int i = 0; i < count; ++i) {
      g_skinMgr.m_names.push_back("skin" + std::to_string(i));
      g_skinMgr.m_paths.push_back("..\\..\\skin\\skin" + std::to_string(i) + "\\");
    }
    g_skinMgr.m_isZip.assign(size_t(count), 0);
    g_skinMgr.m_unpacked.assign(size_t(count), 0);
    g_skinMgr.m_curIndex = current;
  }
  std::array<int32_t, 4> saved{};
  UISkinMgr savedSkins;
};

// UM_SCROLL_H moves by the signed first argument, a page by 10, and the result stays within 0 to
// 127. The return value is the step really made: a page right from 120 stops at 127 and returns 7,
// and -9 from 3 stops at 0 and returns -3.
TEST_F(OptionWndTest, SlidersStepTheVolumesWithinTheirRange) {
  struct Case {
    bool music;
    int start, message;
    intptr_t a1;
    int want, returned;
  };
  const Case cases[] = {
      {true, 127, UM_SCROLL_H, 1, 127, 0},    {false, 5, UM_PAGE_LEFT, 0, 0, -5},
      {true, 100, UM_PAGE_RIGHT, 0, 110, 10}, {false, 120, UM_PAGE_RIGHT, 0, 127, 7},
      {true, 3, UM_SCROLL_H, -9, 0, -3},      {false, 50, UM_SCROLL_H, 2, 52, 2},
  };
  for (const Case& c : cases) {
    // The other volume is set to 64, a value no case starts from, so a slider that showed the
    // wrong volume would fail the first position check.
    g_streamVolume = c.music ? c.start : 64;
    SetSoundVolume(c.music ? 64 : c.start);
    // The sliders take their positions when the window is made, so the window of the previous case
    // must be gone first; the input pass completes the deletion.
    windowMgr.DeleteWindow(WID_OPTIONWND);
    NextInputPass();
    UIOptionWnd* w = Open13();
    ASSERT_NE(w, nullptr);
    UIScrollBar* slider = c.music ? w->m_bgmSlider : w->m_soundSlider;
    EXPECT_EQ(slider->GetPos(), c.start);
    // The slider is passed as the sender, which is how the window tells the music volume from the
    // sound volume.
    EXPECT_EQ(w->SendMsg(slider, c.message, c.a1, 0, 0, 0), c.returned) << c.start;
    EXPECT_EQ(slider->GetPos(), c.want);
    if (c.music) {
      EXPECT_EQ(g_streamVolume, c.want);
      // The step must reach the stream that is playing, not only the stored option.
      EXPECT_EQ(GetStreamVolume(), c.want);
    } else {
      EXPECT_EQ(GetSoundVolume(), c.want);
      // One slider drives both the plain and the 3D sound volume.
      EXPECT_EQ(Get3dSoundVolume(), c.want);
    }
  }
  // A step from anything but a slider changes nothing.
  UIOptionWnd* w = Open13();
  EXPECT_EQ(w->SendMsg(nullptr, UM_PAGE_RIGHT, 0, 0, 0, 0), 0);
}

TEST_F(OptionWndTest, EachBoxWritesItsOptionAndOnlyTheMusicBoxTellsTheMode) {
  Session& s = g_session;
  struct Case {
    const char* name;
    // A pointer to member, so that one loop can reach a different box of each newly made window.
    UICheckBox* UIOptionWnd::*box;
    int32_t* option;
    int32_t before, after;  // the option before and after one click
  };
  const Case cases[] = {
      {"music", &UIOptionWnd::m_bgmCheck, &s.bgmIsPaused, 0, 1},
      {"sound", &UIOptionWnd::m_soundCheck, &g_isSoundOn, 1, 0},
      {"attack", &UIOptionWnd::m_attackSnapCheck, &s.m_monsterSnapOn_NoSkill, 0, 1},
      {"skill", &UIOptionWnd::m_skillSnapCheck, &s.m_monsterSnapOn_Skill, 1, 0},
      {"item", &UIOptionWnd::m_itemSnapCheck, &s.m_isItemSnap, 0, 1},
      {"noctrl", &UIOptionWnd::m_noCtrlCheck, &s.m_isNoCtrl, 1, 0},
  };
  for (const Case& c : cases) {
    *c.option = c.before;
    windowMgr.DeleteWindow(WID_OPTIONWND);
    NextInputPass();
    UIOptionWnd* w = Open13();
    UICheckBox* box = w->*c.box;
    // The music box is the inverse of its option: it shows "on" while the option stores "paused".
    // With 0 stored the box is checked, and a click clears it and stores 1.
    const int shown = c.box == &UIOptionWnd::m_bgmCheck ? 1 - c.before : c.before;
    EXPECT_EQ(box->GetCheck(), shown) << c.name;
    EXPECT_TRUE(mode.sent.empty()) << c.name;  // making the boxes reports nothing
    box->OnLBtnDown(2, 2);
    EXPECT_EQ(*c.option, c.after) << c.name;
    const std::vector<SentMsg> want = c.box == &UIOptionWnd::m_bgmCheck
                                          ? std::vector<SentMsg>{{kMusicMsg}}
                                          : std::vector<SentMsg>{};
    EXPECT_EQ(mode.sent, want) << c.name;
    // The record of messages grows across cases, so it is emptied to keep this music message out
    // of the next comparison.
    mode.sent.clear();
    *c.option = c.before;
  }
}

TEST_F(OptionWndTest, RefreshSetsEveryBoxLikeAClickAndTellsTheModeAboutTheMusic) {
  UIOptionWnd* w = Open13();
  // The options change behind the open window, so its controls are out of date until UM_REFRESH.
  g_session.bgmIsPaused = 1;
  g_session.m_isItemSnap = 1;
  g_streamVolume = 20;
  w->SendMsg(nullptr, UM_REFRESH, 0, 0, 0, 0);
  EXPECT_EQ(w->m_bgmCheck->GetCheck(), 0);
  EXPECT_EQ(w->m_itemSnapCheck->GetCheck(), 1);
  EXPECT_EQ(w->m_bgmSlider->GetPos(), 20);
  // Each box reports its state: the options are written back unchanged, and the music box
  // pauses or resumes the music once more.
  EXPECT_EQ(mode.sent, std::vector<SentMsg>{{kMusicMsg}});
  // The music option is inverted twice, into the box and back, and must end at 1 again.
  EXPECT_EQ(g_session.bgmIsPaused, 1);
  EXPECT_EQ(g_session.m_isItemSnap, 1);
  // This option is not among the values TearDown restores, so it is reset by hand.
  g_session.m_isItemSnap = 0;
}

// Row 0 is the basic skin and skin i stands in row i + 1, so the selected row is the current index
// plus one. Each row is 16 high: 2 skins make 3 rows and 48 pixels, and no skins still leave one
// row of 16.
TEST_F(OptionWndTest, SkinListRowsHeightAndChoice) {
  struct Case {
    int skins, current, height;
  };
  for (const Case& c : {Case{2, -1, 48}, Case{4, 1, 80}, Case{0, -1, 16}}) {
    SetSkins(c.skins, c.current);
    UIOptionWnd* w = Open13();
    w->SendMsg(nullptr, UM_COMMAND, UIOptionWnd::kIdSkin, 0, 0, 0);
    auto* list = dynamic_cast<UITextListWnd*>(windowMgr.WindowOf(WID_TEXTLISTWND));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->m_listBox->RowCount(), c.skins + 1);
    EXPECT_EQ(list->m_listBox->m_items[0], UISkinMgr::kBasicSkin);
    EXPECT_EQ(list->m_listBox->m_curItem, c.current + 1);
    EXPECT_EQ(std::make_pair(list->m_w, list->m_h), std::make_pair(181, c.height));
    // The list is placed relative to the options window, so it follows wherever that one stands.
    EXPECT_EQ(std::make_pair(list->m_x, list->m_y), std::make_pair(w->m_x + 75, w->m_y + 82));
    windowMgr.DeleteWindow(WID_TEXTLISTWND);
    NextInputPass();
  }
  SetSkins(3, -1);
  UIOptionWnd* w = Open13();
  // With 3 skins the rows are 0 to 3. Row 0 is the basic skin, already current; -1 is no row and 4
  // is past the end, and both must leave the index alone.
  for (intptr_t row : {intptr_t(0), intptr_t(-1), intptr_t(4)}) {
    w->SendMsg(nullptr, UM_COMBOBOX_SELECTED, row, 0, 0, 0);
    EXPECT_EQ(g_skinMgr.GetCurIndex(), -1) << row;
  }
  // Cleared first, so that the flag checked below can only come from the choice. Row 2 then gives
  // index 1.
  w->m_isDirty = 0;
  w->SendMsg(nullptr, UM_COMBOBOX_SELECTED, 2, 0, 0, 0);
  EXPECT_EQ(g_skinMgr.GetCurIndex(), 1);
  EXPECT_EQ(w->m_isDirty, 1);  // every window redrawn with the new pictures
}

TEST_F(OptionWndTest, FoldsAndComesBackFoldedFromItsRecord) {
  UIOptionWnd* w = Open13();
  w->Move(40, 50);
  w->SendMsg(nullptr, UM_COMMAND, UIOptionWnd::kIdFold, 0, 0, 0);
  EXPECT_EQ(w->m_h, 17);
  windowMgr.DeleteWindow(WID_OPTIONWND);  // stores the folded layout
  NextInputPass();
  EXPECT_EQ(windowMgr.OPTIONWNDINFO.h, 17);
  // The record keeps the unfolded height beside the folded 17; without it the reopened window
  // could not grow back to 120.
  EXPECT_EQ(windowMgr.OPTIONWNDINFO.orgHeight, 120);
  w = Open13();
  EXPECT_EQ(std::make_tuple(w->m_x, w->m_y, w->m_h), std::make_tuple(40, 50, 17));
  // A double click on the title unfolds the window that came back folded.
  w->OnLBtnDblClk(5, 5);
  EXPECT_EQ(w->m_h, 120);
  windowMgr.DeleteWindow(WID_OPTIONWND);
  NextInputPass();

  // One fault each: a width other than 280, a place too far right, and a height of 60 that is
  // neither the folded 17 nor the full 120. Any of them gives the default place and the full
  // height.
  for (FoldWndInfo bad :
       {FoldWndInfo{{10, 10, 300, 120}, 120, 0}, FoldWndInfo{{600, 10, 280, 120}, 120, 0},
        FoldWndInfo{{10, 10, 280, 60}, 120, 0}}) {
    windowMgr.OPTIONWNDINFO = bad;
    w = Open13();
    EXPECT_EQ(std::make_tuple(w->m_x, w->m_y, w->m_h), std::make_tuple(185, 300, 120));
    windowMgr.DeleteWindow(WID_OPTIONWND);
    NextInputPass();
  }
}

// ---------------------------------------------------------------------------------------------

class DetailLevelTest : public qftest::RecordingDeviceTest {
 protected:
  // Writes a 64 x 64 picture of one colour and loads it as a texture. Full detail is set before
  // the load, because the texture's size depends on the divisor in force then.
  void SetUp() override {
    RecordingDeviceTest::SetUp();
    saved = GetDeviceSettings();
    savedDivisor = g_textureDivisor;
    savedTrilinear = g_trilinearFilter;
    std::vector<uint32_t> px(64 * 64, 0xFF204080);
    data.Write("texture/t.bmp", datakit::BitmapWriter::Bmp24(64, 64, px));
    FullDetail();
    texture = g_textureCache.GetTexture("t.bmp", false);
  }
  void TearDown() override {
    // The cached textures go while the device still exists; the base class takes it down last.
    g_textureCache.DestroyAll();
    GetResourceManager()->UnloadAll();
    GetDeviceSettings() = saved;
    g_textureDivisor = savedDivisor;
    g_trilinearFilter = savedTrilinear;
    // The flags are derived from the trilinear option, so they are updated after it is restored.
    g_3dDevice.UpdateMipmapFlags();
    ApplySpriteMode(saved.spriteMode);
    RecordingDeviceTest::TearDown();
  }
  // Full size sprites and textures, no mip maps.
  static void FullDetail() {
    // A reference to the live settings: the derived globals below must be set to match, since
    // writing the settings alone does not apply them.
    DeviceSettings& d = GetDeviceSettings();
    d.spriteMode = d.textureMode = 2;
    d.trilinearFilter = 0;
    g_trilinearFilter = 0;
    g_textureDivisor = 1;
    g_3dDevice.UpdateMipmapFlags();
    ApplySpriteMode(2);
  }
  // Marks the texture's first texel; a reload writes the picture's own texel back.
  void Mark() {
    plat::gpu::LockedRect lr;
    ASSERT_GE(texture->m_surface->Lock(nullptr, plat::gpu::kLockWait, &lr), 0);
    plat::gpu::WritePixelValue(lr.bits, texture->m_surface->BytesPerPixel(), kMark);
    texture->m_surface->Unlock();
  }
  // Looks at the surface the texture has now. A reload may change the surface's size, while the
  // CTexture pointer itself stays in use.
  bool Reloaded() const { return qftest::PixelAt(texture->m_surface, 0, 0) != kMark; }
  static constexpr uint32_t kMark = 0x1234;
  qftest::TempDataFolder data;
  DeviceSettings saved;
  int savedDivisor = 1, savedTrilinear = 0;
  CTexture* texture = nullptr;
};

// Sprite mode 1 halves the height only and mode 0 both sides; five steps down from 2 stop at 0.
// Sprites alone cause no texture reload. Texture mode 0 divides the size by 4, so the width goes
// from 64 to 16, and the trilinear option reloads at full size to get mip maps.
TEST_F(DetailLevelTest, OkAppliesTheChoiceAndReloadsOnlyForTextures) {
  struct Case {
    const char* name;
    int spriteSteps, textureSteps;
    bool toggleTrilinear;
    bool ok;
    bool reloaded;
    int width;  // the texture's width afterwards
    bool mips;
    bool halfWidth, halfHeight;
  };
  const Case cases[] = {
      {"no change", 0, 0, false, true, false, 64, false, false, false},
      {"trilinear", 0, 0, true, true, true, 64, true, false, false},
      {"sprite only", -1, 0, false, true, false, 64, false, false, true},
      {"sprite to 0", -5, 0, false, true, false, 64, false, true, true},
      {"texture 2 to 0", 0, -2, false, true, true, 16, false, false, false},
      {"cancel", -2, -2, true, false, false, 64, false, false, false},
  };
  for (const Case& c : cases) {
    // Created without the window manager, so the test itself has to destroy and delete it.
    auto* w = new UIDetailLevelWnd;
    w->Create(280, 120);
    for (int i = 0; i < std::abs(c.spriteSteps); ++i)
      w->SendMsg(w->m_spriteSlider, c.spriteSteps < 0 ? UM_PAGE_LEFT : UM_PAGE_RIGHT, 0, 0, 0, 0);
    // A step of 0 is sent in the cases that leave textures alone, and must count as no change.
    w->SendMsg(w->m_textureSlider, UM_SCROLL_H, c.textureSteps, 0, 0, 0);
    if (c.toggleTrilinear) w->m_trilinearCheck->OnLBtnDown(2, 2);
    // Marked after the controls have moved, so only a reload made by the OK or Cancel command can
    // remove the mark.
    Mark();
    w->SendMsg(nullptr, UM_COMMAND, c.ok ? ID_OK : ID_CANCEL, 0, 0, 0);
    EXPECT_EQ(Reloaded(), c.reloaded) << c.name;
    EXPECT_EQ(texture->m_surface->Width(), c.width) << c.name;
    EXPECT_EQ(texture->m_surface->MipLevel(1) != nullptr, c.mips) << c.name;
    EXPECT_EQ(g_sprHalveWidth, c.halfWidth) << c.name;
    EXPECT_EQ(g_sprHalveHeight, c.halfHeight) << c.name;
    const DeviceSettings& d = GetDeviceSettings();
    // OK stores the clamped mode; after Cancel all three settings must still have the values from
    // FullDetail, although every control was moved.
    if (c.ok)
      EXPECT_EQ(d.spriteMode, uint32_t(std::clamp(2 + c.spriteSteps, 0, 2))) << c.name;
    else
      EXPECT_EQ(std::make_tuple(d.spriteMode, d.textureMode, d.trilinearFilter),
                std::make_tuple(2u, 2u, 0u));
    w->Destroy();
    delete w;
    FullDetail();
    // FullDetail changes only the settings; the reload brings the texture itself back to 64 wide
    // without mip maps for the next case.
    g_textureCache.ReloadAll();
  }
}

TEST_F(DetailLevelTest, SettingsOutOfRangeAreClampedWhenTheWindowOpens) {
  // Neither value is a valid mode, as the modes run from 0 to 2. The window must clamp its own
  // copies on creation, before any slider is moved.
  GetDeviceSettings().spriteMode = 7;
  GetDeviceSettings().textureMode = 9;
  auto* w = new UIDetailLevelWnd;
  w->Create(280, 120);
  EXPECT_EQ(std::make_pair(w->m_spriteMode, w->m_textureMode), std::make_pair(2, 2));
  // Already at the top after clamping, so a step up moves nothing and returns 0.
  EXPECT_EQ(w->SendMsg(w->m_spriteSlider, UM_PAGE_RIGHT, 0, 0, 0, 0), 0);
  // Goes from the clamped 2 to 1; counted from the stored 9 it would still be out of range.
  EXPECT_EQ(w->SendMsg(w->m_textureSlider, UM_SCROLL_H, -1, 0, 0, 0), -1);
  w->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  EXPECT_EQ(GetDeviceSettings().spriteMode, 2u);
  EXPECT_EQ(GetDeviceSettings().textureMode, 1u);
  // Texture mode 1 means half size, so OK must also have set the divisor to 2.
  EXPECT_EQ(g_textureDivisor, 2);
  w->Destroy();
  delete w;
}

}  // namespace
}  // namespace misctest
