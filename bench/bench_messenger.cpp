// The messenger window (34) under a 40-member party: one simulated second is 400 hit-point notices
// (10 per member, each finding its row and placing the bars again), one refresh of the list from
// the session, and 60 frames drawn into the window's surface; beside the same 40 rows as text
// lines of one UIChatLogList of the window's size drawn 60 times (the least a list of people must
// draw). Both on the CPU surfaces of the windows (no device needed).
// Where the ratio (about 6x) comes from: each draw asks the resource manager for the skin pieces
// of every row (a piece not on disk is looked for again each time; the file layer keeps the
// listings of folders that have not changed) and converts every name from the code page; the
// limit draws text lines only.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "actor/actor_services.h"
#include "actor/non_player_actor.h"
#include "core/mode_manager.h"
#include "game/game_mode.h"
#include "session/session.h"
#include "ui/controls/ui_chat_log_list.h"
#include "ui/ui_window_mgr.h"
#include "windows/social/social_windows.h"
#include "windows/social/ui_messenger_group_wnd.h"

namespace {

constexpr int kMembers = 40;
constexpr int kNoticesPerMember = 10;
constexpr int kFrames = 60;
constexpr int32_t kFirstAccount = 1000;

std::string MemberName(int i) { return "Member" + std::to_string(i); }

void BM_MessengerPartySecond(benchmark::State& state) {
  windowMgr.SetScreenSize(1024, 768);
  windowMgr.ResetWndInfo();
  RegisterSocialWindows();
  GameMode mode;
  g_modeMgr.m_curMode = &mode;
  g_modeMgr.m_curModeType = MT_GAME;
  // Every member is in sight: the bars show.
  static NonPlayerActor inSight;
  GetActorServices().findActor = [](uint32_t) -> GameActor* { return &inSight; };
  g_session.SetCharName("Me");
  g_session.ClearPartyMembers();
  g_session.m_partyName = "Band";
  for (int i = 0; i < kMembers; ++i) {
    PartyFriendInfo m;
    m.m_isValid = 1;
    m.m_accountId = kFirstAccount + i;
    m.m_name = MemberName(i);
    m.m_mapName = "prontera.rsw";
    m.m_role = i == 0 ? 0 : 1;
    g_session.AddPartyMember(m);
  }
  windowMgr.MESSENGERGROUPWNDINFO.radio = 1;
  windowMgr.MakeWindow(WID_MESSENGERGROUPTAB);
  auto* w = dynamic_cast<UIMessengerGroupWnd*>(windowMgr.WindowOf(WID_MESSENGERGROUPWND));
  if (!w) {
    state.SkipWithError("no messenger window");
    return;
  }
  int hp = 0;
  for (auto _ : state) {
    w->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
    int notice = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
      // The notices of this frame's share of the second.
      const int until = (frame + 1) * kMembers * kNoticesPerMember / kFrames;
      for (; notice < until; ++notice) {
        hp = (hp + 37) % 1000;
        w->SendMsg(nullptr, UM_COMMAND, UIMessengerGroupWnd::kMemberHpCommand,
                   kFirstAccount + notice % kMembers, hp, 1000);
      }
      w->DoDraw(false);
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kMembers * kNoticesPerMember);
  windowMgr.RemoveAllWindows();
  GetActorServices().findActor = nullptr;
  g_session.ClearPartyMembers();
  g_modeMgr.m_curMode = nullptr;
  g_modeMgr.m_curModeType = MT_LOGIN;
}
BENCHMARK(BM_MessengerPartySecond)->Unit(benchmark::kMillisecond);

void BM_SameRowsInOneChatLogList(benchmark::State& state) {
  windowMgr.SetScreenSize(1024, 768);
  UIChatLogList log;
  log.Create(0, 17, 140, 155 - 57, 0);
  for (int i = 0; i < kMembers; ++i)
    log.AddLine((MemberName(i) + "(prontera)").c_str(), 0x000000, "");
  for (auto _ : state) {
    for (int frame = 0; frame < kFrames; ++frame) {
      log.Invalidate();
      log.DoDraw(false);
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kMembers * kNoticesPerMember);
}
BENCHMARK(BM_SameRowsInOneChatLogList)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
