// Session: the global instance, construction and destruction, the start-up and character resets,
// the partial resets of the login mode and of a map-server move, and the table loading sequence.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/clock.h"
#include "platform/memory_info.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"

Session g_session;

namespace {

constexpr uint64_t kLowMemoryBytes = 163000000;
// Emotion numbers by hunger level * 5 + intimacy level.
constexpr int32_t kPetReactions[Session::kPetReactionRows][7] = {
    {32, 32, 29, 29, 6, 23, 0},   {32, 32, 29, 29, 6, 6, 4},    {20, 32, -1, 32, 4, 20, 9},
    {33, -1, -1, 9, 20, 9, 5},    {18, -1, -1, 20, 33, 2, 5},   {20, 32, 29, 29, 32, 32, 0},
    {20, 32, -1, 32, 29, 32, 32}, {33, -1, -1, 9, 20, 9, 5},    {18, -1, -1, 20, 33, 2, 5},
    {15, -1, -1, 19, 3, 2, 21},   {32, 32, -1, 32, 29, 4, 0},   {20, -1, -1, 9, 9, 9, 20},
    {33, -1, -1, 20, 33, 2, 5},   {18, -1, -1, 19, 18, 2, 21},  {15, 21, -1, 23, 14, 33, 21},
    {32, -1, -1, 9, 9, 9, 0},     {32, -1, -1, 20, 20, 20, 9},  {20, -1, -1, 19, 21, 2, 5},
    {33, 21, 19, 23, 3, 33, 21},  {18, 21, 26, 28, 30, 22, 18}, {23, -1, -1, 20, 20, 20, 0},
    {32, -1, -1, 19, 20, 0, 0},   {32, 21, 19, 23, 18, 33, 21}, {20, 21, 26, 28, 3, 18, 18},
    {20, 21, 26, 28, 30, 18, 30},
};

// Start-up status values of the two companions.
constexpr int32_t kHomunStatus[21] = {0,      0, 0,      0,   0, 0, 0,      0,   -1,  1, 0,
                                      999999, 0, 999999, 100, 0, 0, 999999, 100, 100, 0};
constexpr int32_t kMercStatus[21] = {0, 0, 0,      0, 0, 0, 0, 0, 0, 999999, -1,
                                     1, 0, 999999, 0, 0, 0, 0, 0, 0, 0};

}  // namespace

Session::Session()
    : m_skillUseLevels(kSkillTableSize),
      m_skillEffectIdsA(kSkillTableSize, -1),
      m_skillEffectIdsB(kSkillTableSize, -1),
      m_guildSkillUseLevels(kGuildSkillTableSize),
      m_homunSkillUseLevels(kHomunSkillTableSize),
      m_mercSkillUseLevels(kMercSkillTableSize),
      m_chatShortcuts(kChatShortcutCount) {
  // The name is kept masked: a session before any character reads as the empty name, not as the
  // mask's own bytes.
  SetCharName("");
}

// Writes nothing: the chat-ban log is saved by the tear-down (or a failed start), since the one
// session is destroyed during static destruction, after the file layer it would write through.
Session::~Session() = default;

void Session::InitState() {
  m_averagePing = 0;
  m_chatLogSwitch = 0;
  m_hotKeySwitch = 1;
  m_accountId = 0;
  isEffectOn = 1;
  bgmIsPaused = 0;

  m_textSwitch = 1;
  m_frameValue0 = m_frameValue2 = m_frameValue3 = 0;
  m_chatCommandSwitchA = 1;
  m_mapProperties.fill(0);
  m_shortcutPage = 0;
  m_chatValue = 0;
  m_mapInfoIndex = 0;
  for (auto& row : m_mapInfo) row.fill(0);

  m_petWndFlag = 0;
  std::memset(m_petName, 0, sizeof m_petName);
  m_petValueA = -1;
  m_petValueB = 1;
  m_petFullness = 100;
  m_petIntimacy = 100;
  m_petEggIndex = -1;
  m_petValueC = 100;
  FillPetReactions();

  LoadMapInfoTable();
  LoadChatBanLog();

  m_homun = CompanionBlock();
  std::copy(std::begin(kHomunStatus), std::end(kHomunStatus), m_homun.status.begin());
  m_merc = CompanionBlock();
  std::copy(std::begin(kMercStatus), std::end(kMercStatus), m_merc.status.begin());
  std::strncpy(m_merc.name, ServiceText("용병", "Mercenary"), sizeof m_merc.name - 1);
  m_autoReplyOn = 0;
  m_mailSent = 0;
  m_auctionState = 0;
  m_auctionValueA = m_auctionValueB = 0;
  m_auctionSearchText.clear();

  m_startTick = plat::TimeMs();

  m_renameState = 0;
  std::memset(m_newName, 0, sizeof m_newName);
  m_packetSwitches.fill(1);
  m_packetSwitchLast = 0;
  m_memorialValueA = m_memorialValueB = 0;
  m_memorialWndX = m_memorialWndY = -1;
  m_memorialText.clear();
  m_memorialValues.fill(0);
  m_equipViewValues[0] = 0;
  m_isSimpleSkillWnd = 0;
  m_bShowSkillDescript = 1;
}

void Session::FillPetReactions() {
  for (int i = 0; i < kPetReactionRows; ++i) {
    std::copy(std::begin(kPetReactions[i]), std::end(kPetReactions[i]), m_petReactions[i].begin());
  }
}

void Session::InitTables() {
  // The game tables first, in their order: job and resource names, map lights and music, the
  // indoor map list (sorted by its loader), view points, messages, word filter, talk tables, map
  // names, items, skills, fog and class names.
  InitGameTables();
  // The chat commands: some words are message texts.
  BuildChatCommandTable();
  ResetCharacter();
  // The same list resets as at each start of the login mode.
  ResetForLoginMode();
  InitWhenServerMove();
  LoadChatShortcuts();
  // The map areas, then the skill-tree tables (the tree was built empty by the resets above).
  InitLateTables();
  LoadSkillTreeView();
  LoadJobInheritList();
}

void Session::ResetCharacter() {
  m_zeny = m_baseExp = m_jobExp = m_maxWeight = m_weight = 0;

  const int32_t r = std::rand() % 1024 + 1;
  m_hp = m_maxHp = r;
  m_zeny = m_baseLevel = m_jobLevel = r;

  char name[64] = {};
  const char* sleeping = Korean("잠이들었던거야");
  std::memcpy(name, sleeping, std::min(std::strlen(sleeping), sizeof name - 1));
  SetCharName(name);

  m_statBonus.fill(0);
  m_statCosts.fill(2);
  m_statusPoints = 0;
  m_combatValues.fill(0);
  m_baseExp = m_jobExp = 0;
  m_nextBaseExp = m_nextJobExp = 999999;

  m_cartItemCount = m_cartCapacity = m_cartWeight = m_cartMaxWeight = 0;
  m_vendingSlotCount = 13;
  m_pvpRank = m_pvpTotal = -1;
  m_attackRange = 20;
  m_charSlot = 0;
  m_arrowIndex = 0;
  m_partyExpShare = m_partyItemShareA = m_partyItemShareB = 0;

  m_isItemSnap = 0;
  m_isSnapOn = 1;
  m_monsterSnapOn_Skill = 1;
  m_monsterSnapOn_NoSkill = 0;
  m_bMakeMissEffect = 1;

  m_inputSwitchA = m_inputSwitchB = m_inputChatSwitch = 0;
  m_textEntryValueA = m_textEntryValueB = 0;
  m_actorMsgSwitch = 1;
  m_isNoCtrl = 0;
  m_showSkillFailure = 1;
  m_showFriendLogin = 1;
  m_showSignboard = 0;
  m_chatSwitches.fill(0);
  m_keyState = 0;
  m_commandValue = 0;
  m_isWindowSnap = 0;
  m_inputValue = 0;
  m_chatCommandSwitchA = m_chatCommandSwitchB = 1;
  m_skillValue = 0;
  m_spriteSwitch = 0;
  m_overlaySwitch = 0;
  m_angelMsgValue = 0;

  const uint64_t memory = plat::TotalPhysicalMemory();
  m_isLowMemory = memory != 0 && memory < kLowMemoryBytes ? 1 : 0;

  m_blockedChars.fill(BlockedChar());
}

void Session::ResetForLoginMode() {
  ClearShopLists();
  ClearTradeSendSlots();
  ClearTradeReceiveSlots();
  m_storageList.clear();
  m_skillList.clear();
  BuildSkillTree();
  m_friends.clear();
  ClearPartyMembers();
}

void Session::InitWhenServerMove() {
  m_inventory.clear();
  m_pingSamples.clear();
  m_equipSlots.fill(ItemInfo());
}

void Session::ClearStatBonuses() { m_statBonus.fill(0); }

void Session::ClearShopLists() {
  m_purchaseList.clear();
  m_sellList.clear();
  m_storeItemList.clear();
}

void Session::ClearVendingLists() {
  m_vendingPurchaseList.clear();
  m_vendorItemList.clear();
}
