// The session's start-up state, the character reset, the indoor map order and the partial resets
// of the login mode and of a map-server move.
#include <gtest/gtest.h>

#include <cstring>

#include "core/client_info.h"
#include "datakit/client_info_writer.h"
#include "datakit/table_writer.h"
#include "platform/settings.h"
#include "session/tables/table_scramble.h"
#include "session_fixture.h"
#include "support/message_box_script.h"
#include "support/temp_game_root.h"

namespace {

using SessionStateTest = SessionTest;

TEST_F(SessionStateTest, StartUpGivesTheSleepingCharacterWithOneRandomNumber) {
  TempGameRoot root;
  // InitState reads this table, and a start-up without it can raise a message box, as the next
  // test shows.
  root.Write("data/MapInfoTable.scp", datakit::MapInfoTableText({{0}}));
  session->InitState();
  session->InitTables();
  EXPECT_EQ(session->GetCharName(), K("잠이들었던거야"));
  // One draw between 1 and 1024 fills several fields. Zeny serves as the reference: if it is 700,
  // both levels and both hit point values must be 700 too. Range checks on each field alone would
  // not notice separate draws.
  const int32_t r = session->m_zeny;
  EXPECT_GE(r, 1);
  EXPECT_LE(r, 1024);
  EXPECT_EQ(session->m_baseLevel, r);
  EXPECT_EQ(session->m_jobLevel, r);
  EXPECT_EQ(session->m_hp, r);
  EXPECT_EQ(session->m_maxHp, r);
  EXPECT_EQ(session->m_nextBaseExp, 999999);
  EXPECT_EQ(session->m_nextJobExp, 999999);
  EXPECT_EQ(session->m_baseExp, 0);
  for (int32_t cost : session->m_statCosts) EXPECT_EQ(cost, 2);
  EXPECT_EQ(session->m_vendingSlotCount, 13);
  EXPECT_EQ(session->m_attackRange, 20);
  EXPECT_EQ(session->m_pvpRank, -1);
  EXPECT_EQ(session->m_bShowSkillDescript, 1);
  EXPECT_EQ(session->m_merc.name, K("용병"));
  EXPECT_EQ(session->m_homun.status[8], -1);
  // The start value 999999 sits at index 11 for the homunculus but at index 9 for the mercenary,
  // so an index into one status array does not carry over to the other.
  EXPECT_EQ(session->m_homun.status[11], 999999);
  EXPECT_EQ(session->m_merc.status[9], 999999);
  EXPECT_EQ(session->m_chatShortcuts.size(), 10u);
}

// The start-up reads the map rules; a Korean client without them says so and carries on.
TEST_F(SessionStateTest, StartUpReadsTheMapInformationTable) {
  TempGameRoot root;
  // Two records of 20 zero columns. Just columns 7 and 15 of record 1 are set, so reading record 0
  // or a shifted column gives 0 and fails the checks.
  std::vector<std::vector<int>> records(2, std::vector<int>(20, 0));
  records[1][7] = 1;
  records[1][15] = 1;
  root.Write("data/MapInfoTable.scp", datakit::MapInfoTableText(records));
  session->InitState();
  // The column getters take no argument; they read the record this index selects.
  session->m_mapInfoIndex = 1;
  EXPECT_EQ(session->GetMapInfoColumn7(), 1);
  EXPECT_EQ(session->GetMapInfoColumn15(), 1);
  // Column 8 lies right after a set column, so its 0 shows that the columns are not shifted by
  // one.
  EXPECT_EQ(session->GetMapInfoColumn8(), 0);

  std::filesystem::remove(root.Path() / "data" / "MapInfoTable.scp");
  // A second Session is needed because the first one already holds the loaded records.
  auto fresh = std::make_unique<Session>();
  qftest::MessageBoxScript boxes;
  // The box has to be expected before InitState, the call that raises it. AllSeen then fails if
  // the load went wrong without telling the user.
  boxes.Expect("Load MapInfoTable Failed!");
  fresh->InitState();
  EXPECT_TRUE(boxes.AllSeen());
}

// A monster skill without "action" or "loopType" shows the two error boxes to an account with
// administrator kind 1 only.
TEST_F(SessionStateTest, AMonsterSkillWithoutItsMotionTellsAdministrators) {
  TempGameRoot root;
  // The Korean service's file, its names scrambled.
  datakit::XmlNode table(ScrambleTableText("Monster_Action_Table"));
  // The skill entry has an action but no loopType, and one missing attribute is enough to make the
  // entry unusable.
  table.Add(ScrambleTableText("poring"))
      .Add(ScrambleTableText("_5"))
      .With(ScrambleTableText("action"), ScrambleTableText("3"));
  root.Write("data/MonsterSkillInfo.xml", table.ToXml());
  g_clientInfo.m_serviceType = SERVICE_KOREA;
  // Reloads after both the file and the service type are in place, since the scrambled names
  // belong to the Korean service.
  session->ReloadTalkTables();
  session->m_accountId = 77;
  // Starting from -1 shows that the call writes the output: action ends as 0, neither the
  // untouched -1 nor the 3 from the file.
  int32_t action = -1, loop = -1;
  EXPECT_EQ(session->GetMonsterSkillInfo("Poring", 5, &action, &loop), 0);
  EXPECT_TRUE(services.errors.empty());  // not an administrator

  // The setting pairs an account id with its kind, so "77:1" makes account 77 an administrator of
  // kind 1. The same failing call now reports its error.
  plat::SettingsKey::Create(kDeploymentKey)->SetString("AdminAccountKinds", "77:1");
  EXPECT_EQ(session->GetMonsterSkillInfo("Poring", 5, &action, &loop), 0);
  EXPECT_EQ(action, 0);
  const std::vector<std::string> want = {K("에러발생. 클라이언트 담당자 에게 에러 사실을 통보 "
                                           "하세요. 위치 - CPlayer :: GetMonsterSkillInfo"),
                                         K("action 또는 loopType 이 존재하지 않음.")};
  // Compares the whole list, so the box with the location must come first, the box with the cause
  // second, and no others may appear.
  EXPECT_EQ(services.errors, want);
  // The service type set above is global and would otherwise carry over into later tests.
  ResetClientInfo();
}

TEST_F(SessionStateTest, PetReactionsFollowHungerAndIntimacy) {
  TempGameRoot root;
  root.Write("data/MapInfoTable.scp", datakit::MapInfoTableText({{0}}));
  session->InitState();
  const std::array<int32_t, 7> row02 = {20, 32, -1, 32, 4, 20, 9};
  const std::array<int32_t, 7> row44 = {20, 21, 26, 28, 30, 18, 30};
  // The reactions form a flat table with five entries per row, so the pair (0, 2) is at index 2
  // and the last pair (4, 4) at index 24.
  EXPECT_EQ(session->m_petReactions[0 * 5 + 2], row02);
  EXPECT_EQ(session->m_petReactions[4 * 5 + 4], row44);
  EXPECT_EQ(session->m_petFullness, 100);
  EXPECT_EQ(session->m_petEggIndex, -1);
}

TEST_F(SessionStateTest, IndoorMapsSortByUnsignedBytes) {
  TempGameRoot root;
  root.Write("data/indoorRswTable.txt",
             datakit::TextTableText({{"b.rsw", "\xb0\xa1.rsw", "B.rsw", "ab", "a"}}));
  session->InitTables();
  // Compared as unsigned bytes, "B" (0x42) comes before "a" (0x61), and the Korean name starting
  // with 0xB0 comes last. As signed chars 0xB0 would be negative and sort first. A prefix precedes
  // the longer name, so "a" is before "ab".
  const std::vector<std::string> want = {"B.rsw", "a", "ab", "b.rsw", "\xb0\xa1.rsw"};
  EXPECT_EQ(session->m_indoorMaps, want);
}

// Fills every list the resets touch.
void FillLists(Session& s) {
  s.m_inventory.push_back(MakeItem(2, 501, 1));
  // The item's own index, 3, differs from its slot number, 2. After a reset, 3 therefore means the
  // item was kept and 0 that the slot was emptied.
  s.m_equipSlots[2] = MakeItem(3, 1201, 1, 5);
  s.m_purchaseList.push_back(MakeItem(0, 501, 1));
  s.m_sellList.push_back(MakeItem(2, 501, 1));
  s.m_storeItemList.push_back(MakeItem(-1, 502, 1));
  s.m_storageList.push_back(MakeItem(7, 503, 1));
  // Trade slots are checked by their count, so they start at 3 to make a reset to 0 visible.
  s.m_tradeSendSlots[0] = MakeItem(4, 504, 3);
  s.m_tradeReceiveSlots[0] = MakeItem(5, 505, 3);
  s.m_tradeSendZeny = s.m_tradeReceiveZeny = 100;
  SkillInfo skill;
  skill.m_isValid = 1;
  skill.m_skillId = 1;
  s.m_skillList.push_back(skill);
  PartyFriendInfo member;
  member.m_name = "m";
  s.m_partyMembers.push_back(member);
  s.m_friends.push_back(member);
  s.m_isPartyLeader = 1;
  s.m_partyName = "party";
  s.m_pingSamples = {10, 20};
}

TEST_F(SessionStateTest, ReturnToCharacterSelectionKeepsInventoryAndEquipment) {
  FillLists(*session);
  // Drops what belongs to the character's running session: shop, storage, skill, party, friend and
  // trade data. Inventory and equipment must survive, as the last two checks show.
  session->ResetForLoginMode();
  EXPECT_TRUE(session->m_purchaseList.empty());
  EXPECT_TRUE(session->m_sellList.empty());
  EXPECT_TRUE(session->m_storeItemList.empty());
  EXPECT_TRUE(session->m_storageList.empty());
  EXPECT_TRUE(session->m_skillList.empty());
  EXPECT_TRUE(session->m_friends.empty());
  EXPECT_TRUE(session->m_partyMembers.empty());
  EXPECT_EQ(session->m_isPartyLeader, 0);
  EXPECT_EQ(session->m_partyName, "");
  EXPECT_EQ(session->m_tradeSendZeny, 0);
  EXPECT_EQ(session->m_tradeReceiveZeny, 0);
  EXPECT_EQ(session->m_tradeSendSlots[0].m_num, 0);
  EXPECT_EQ(session->m_tradeReceiveSlots[0].m_num, 0);
  EXPECT_EQ(session->m_inventory.size(), 1u);
  EXPECT_EQ(session->m_equipSlots[2].m_itemIndex, 3);
}

TEST_F(SessionStateTest, MapServerMoveEmptiesInventoryAndEquipmentButKeepsSocialLists) {
  FillLists(*session);
  // The opposite split to ResetForLoginMode: inventory and equipment go, while party members and
  // friends stay.
  session->InitWhenServerMove();
  EXPECT_TRUE(session->m_inventory.empty());
  EXPECT_TRUE(session->m_pingSamples.empty());
  // An emptied slot still exists and holds a blank item, with index 0 and no name.
  EXPECT_EQ(session->m_equipSlots[2].m_itemIndex, 0);
  EXPECT_EQ(session->m_equipSlots[2].m_itemName, "");
  EXPECT_EQ(session->m_partyMembers.size(), 1u);
  EXPECT_EQ(session->m_friends.size(), 1u);
}

TEST_F(SessionStateTest, MapEntryClearsBonusesAndShopLists) {
  FillLists(*session);
  // Every bonus starts non-zero, so one that the clear misses is noticed.
  session->m_statBonus = {1, 2, 3, 4, 5, 6};
  // FillLists leaves the two vending lists alone, so they get their entries here; otherwise the
  // check that they are empty would prove nothing.
  session->m_vendorItemList.push_back(MakeItem(1, 501, 1));
  session->m_vendingPurchaseList.push_back(MakeItem(1, 501, 1));
  session->ClearStatBonuses();
  session->ClearShopLists();
  session->ClearVendingLists();
  for (int32_t b : session->m_statBonus) EXPECT_EQ(b, 0);
  EXPECT_TRUE(session->m_purchaseList.empty() && session->m_sellList.empty() &&
              session->m_storeItemList.empty());
  EXPECT_TRUE(session->m_vendorItemList.empty() && session->m_vendingPurchaseList.empty());
  // The storage list is filled by FillLists too, but none of the three clears may touch it.
  EXPECT_EQ(session->m_storageList.size(), 1u);
}

}  // namespace

namespace {

// With no window manager, game mode or world registered, every relay does nothing and every
// lookup of the world answers "none".
TEST(SessionWithoutServicesTest, RelaysAndLookupsAreHarmless) {
  // Replaces whatever services an earlier test registered with an empty set.
  GetSessionServices() = SessionServices();
  plat::SettingsStore store;
  plat::UseSettingsStore(&store);
  auto s = std::make_unique<Session>();
  s->InitTables();
  ItemInfo item = MakeItem(3, 1201, 1, 5);
  item.m_wearLocation = 0x2;
  s->AddInventoryItem(item);
  s->EquipItem(item);
  s->UnequipItem(0x2);
  // Adding, equipping and unequipping must work on the Session's own data with no window to tell;
  // the item is neither lost nor doubled.
  EXPECT_EQ(s->GetInventoryItem(3).m_num, 1);
  s->RefreshStatus();
  s->RefreshSkillWindows();
  s->SetShortcutSlot(1, 501, 1, 0);
  EXPECT_EQ(s->CountChatBans(1), -1);
  s->AddChatBan(1, 10);
  // Without services the ban is dropped rather than stored.
  EXPECT_TRUE(s->m_chatBanRecords.empty());
  PartyFriendInfo f;
  f.m_name = "a";
  s->AddFriend(f);
  EXPECT_EQ(s->SetFriendState(0, 0, 0), 1);
  EXPECT_EQ(s->IsPartyMember(0), 0);
  // The store is a local of this test, so the global pointer to it must be cleared before it goes
  // out of scope.
  plat::UseSettingsStore(nullptr);
}

}  // namespace
