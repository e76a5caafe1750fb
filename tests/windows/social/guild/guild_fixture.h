// The guild tabs' fixture: the social windows' fixture with the guild pictures in the data folder
// (read from the folder), a fresh guild state for a guild whose master is the player, and helpers
// that open a tab and read the guild requests the tabs sent.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/file.h"
#include "datakit/skin_writer.h"
#include "game/game_mode_messages.h"
#include "game/requests/request_messages.h"
#include "session/guild_info.h"
#include "session/session.h"
#include "support/social_window_fixture.h"
#include "ui/ui_hot_keys.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/misc_windows.h"
#include "windows/misc/ui_msg_box_windows.h"
#include "windows/social/guild/guild_windows.h"
#include "windows/social/guild/ui_guild_wnd.h"

namespace qftest {

class GuildWindowTest : public SocialWindowTest {
 protected:
  void SetUp() override {
    SocialWindowTest::SetUp();
    // The popup menu, the text list, the reason windows and the skill description are real; the
    // factories come back as they were afterwards.
    for (int id = 0; id < WID_COUNT; ++id) savedFactories_[size_t(id)] = GetWindowFactory(id);
    RegisterMiscWindows();
    RegisterMsgBoxWindows();
    RegisterGuildWindows();
    std::vector<datakit::SampleFile> pictures;
    datakit::SkinWriter::AddGuildTabPictures(&pictures);
    for (const auto& f : pictures) data->Write(f.name, f.bytes);
    readFolder_ = g_readFolder;
    g_readFolder = true;
    g_guildInfo.Reset();
    g_guildInfo.m_guildId = 77;
    g_guildInfo.m_guildName = "Wolves";
    g_guildInfo.m_masterName = "Me";
    g_guildInfo.m_canEditGuild = 1;
    g_session.m_guildId = 77;
  }
  void TearDown() override {
    windowMgr.RemoveAllWindows();
    g_guildInfo.Reset();
    g_session.m_guildId = 0;
    g_readFolder = readFolder_;
    SocialWindowTest::TearDown();
    for (int id = 0; id < WID_COUNT; ++id) SetWindowFactory(id, savedFactories_[size_t(id)]);
  }
  // Opens tab `tab` through window 59 (the record set to that tab first) with no messages kept.
  template <typename T = UIGuildWnd>
  T* OpenTab(int tab) {
    windowMgr.m_guildWndInfo.curTab = tab;
    windowMgr.MakeWindow(WID_GUILDWND);  // makes the tab, returns null
    auto* w = dynamic_cast<T*>(windowMgr.WindowOf(WID_GUILDINFOWND + tab));
    mode.messages.clear();
    return w;
  }
  // The pages asked for with MM_REQ_GUILD_INFO, in order.
  std::vector<int> PagesAsked() const {
    std::vector<int> pages;
    for (const ModeMessage& m : mode.Of(MM_REQ_GUILD_INFO)) pages.push_back(int(m.a));
    return pages;
  }
  // The open guild tab (one of 60 to 66), null when none.
  UIGuildWnd* OpenGuildTab() const {
    for (int id = WID_GUILDINFOWND; id <= WID_GUILDRELATIONWND; ++id)
      if (auto* w = dynamic_cast<UIGuildWnd*>(windowMgr.WindowOf(id))) return w;
    return nullptr;
  }
  // A left press and release at a point of the window.
  void ClickAt(UIWindow* w, int x, int y) {
    Frame(w->m_x + x, w->m_y + y, BTN_PRESSED);
    Frame(w->m_x + x, w->m_y + y, BTN_RELEASED);
  }

 private:
  bool readFolder_ = false;
  std::array<UIWindow* (*)(int32_t), WID_COUNT> savedFactories_{};
};

}  // namespace qftest
