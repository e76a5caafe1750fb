// The guild tabs' factories.
#include "windows/social/guild/guild_windows.h"

#include "ui/ui_window_mgr.h"
#include "windows/social/guild/ui_guild_info_wnd.h"
#include "windows/social/guild/ui_guild_member_wnd.h"
#include "windows/social/guild/ui_guild_other_tabs.h"
#include "windows/social/guild/ui_guild_position_wnd.h"
#include "windows/social/guild/ui_guild_skill_wnd.h"

namespace {

// Ties the window ids of the guild tabs to functions that create them: one template is
// instantiated per window class, and the instances share a signature, so RegisterGuildWindows can
// pass their addresses to SetWindowFactory.
template <typename T>
UIWindow* MakeGuildTab(int32_t) {
  return new T;
}

}  // namespace

// Registering builds no window; a tab is constructed when its factory is called.
void RegisterGuildWindows() {
  SetWindowFactory(WID_GUILDINFOWND, &MakeGuildTab<UIGuildInfoWnd>);
  SetWindowFactory(WID_GUILDMEMBERWND, &MakeGuildTab<UIGuildMemberWnd>);
  SetWindowFactory(WID_GUILDPOSITIONWND, &MakeGuildTab<UIGuildPositionWnd>);
  SetWindowFactory(WID_GUILDSKILLWND, &MakeGuildTab<UIGuildSkillWnd>);
  SetWindowFactory(WID_GUILDBANWND, &MakeGuildTab<UIGuildBanWnd>);
  SetWindowFactory(WID_GUILDNOTICEWND, &MakeGuildTab<UIGuildNoticeWnd>);
  SetWindowFactory(WID_GUILDRELATIONWND, &MakeGuildTab<UIGuildRelationWnd>);
}
