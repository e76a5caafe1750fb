#include "gallery_session.h"

#include <cstdio>

#include "session/session.h"
#include "ui/ui_window.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/ui_tip_of_the_day_wnd.h"

namespace gallery {

namespace {

// The demo's ground item, the one the kit names.
constexpr int32_t kHerb = 501;

ItemInfo Item(int index, int32_t id, int type, int count) {
  ItemInfo item;
  item.m_itemIndex = index;
  item.m_itemType = type;
  item.m_num = count;
  item.m_isIdentified = 1;
  item.SetItemName(id);
  return item;
}

PartyFriendInfo Member(int32_t account, const char* name, const char* map, int role, int state) {
  PartyFriendInfo p;
  p.m_isValid = 1;
  p.m_accountId = account;
  p.m_charId = account + 100;
  p.m_name = name;
  p.m_mapName = map;
  p.m_role = role;
  p.m_state = state;
  return p;
}

}  // namespace

void PrepareSession(Session& s) {
  char name[64] = "Hero";
  s.SetCharName(name);
  s.m_accountId = 2000001;
  s.m_charId = 150001;
  s.m_job = 1;
  s.BuildChatCommandTable();
  // The loading window shows its first picture and the tip window its first tip, not one at
  // random.
  s.m_commandOptions[144] = 1;
  SetTipRandomSource([] { return 0u; });
  s.LoadOptions();
}

void FillSession(Session& s) {
  s.m_baseLevel = 12;
  s.m_jobLevel = 8;
  s.m_baseExp = 340;
  s.m_nextBaseExp = 900;
  s.m_jobExp = 120;
  s.m_nextJobExp = 400;
  s.m_hp = 180;
  s.m_maxHp = 240;
  s.m_sp = 30;
  s.m_maxSp = 55;
  s.m_zeny = 12500;
  s.m_weight = 320;
  s.m_maxWeight = 2400;
  s.m_statusPoints = 7;
  s.m_skillPoints = 3;
  s.m_stats = {9, 5, 7, 1, 6, 3};
  s.m_statCosts = {2, 2, 2, 2, 2, 2};
  s.m_inventory.clear();
  s.AddInventoryItem(Item(2, kHerb, 0, 7));
  s.AddInventoryItem(Item(3, kHerb, 0, 1));
  // A pet (its information window opens only with one) and a memorial dungeon (the status list's
  // text).
  s.m_petValueA = 1;
  std::snprintf(s.m_petName, sizeof s.m_petName, "%s", "Pip");
  s.m_memorialText = "Old Mine";
  s.m_partyName = "Demo Party";
  s.m_partyMembers.clear();
  s.AddPartyMember(Member(2000001, "Hero", "demo.rsw", 0, 0));
  s.AddPartyMember(Member(2000002, "Wren", "demo.rsw", 1, 0));
  s.ClearFriends();
  s.AddFriend(Member(2000002, "Wren", "", 0, 0));
  s.AddFriend(Member(2000003, "Moss", "", 0, 1));
}

void FillWindow(int, UIWindow* w) { w->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0); }

}  // namespace gallery
