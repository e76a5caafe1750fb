// Session: the single object that keeps the account, the character, its items, skills, party,
// friends, options and refusal lists between modes. Its operations live in the files named after
// what they hold (session_state, session_clock, party_list, chat_ban_log, chat_shortcuts,
// session_items, skill_lists); the options are read and written by the core's option code.
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "session/chat_ban_record.h"
#include "session/item_info.h"
#include "session/party_friend_info.h"
#include "session/skill_info.h"
#include "session/tables/job_resource_names.h"
#include "session/tables/map_info_table.h"
#include "session/tables/map_tables.h"
#include "session/tables/skill_tree_tables.h"
#include "session/tables/talk_tables.h"

// One entry of the command-list window: a chat command's message id and its current state.
struct CommandState {
  int32_t value = 0;
  int32_t msgId = 0;
};

// A packed shortcut-bar slot: kind, id and count or level.
struct ShortcutSlot {
  uint8_t kind = 0;
  uint32_t id = 0;
  uint16_t count = 0;
};

// A character the character server reports blocked, and until when.
// One mail of the mailbox list (the 73-byte list record, session/mail_auction_records.h).
struct MailListEntry {
  uint32_t mailId = 0;
  std::string title;      // at most 40 bytes
  uint8_t isRead = 0;     // 0: the list draws the unread envelope
  std::string sender;     // at most 24 bytes
  uint32_t sendTime = 0;  // seconds since 1970
};
constexpr size_t kOpenedMailSize = 95;
constexpr size_t kAuctionRecordSize = 83;

struct BlockedChar {
  int32_t charId = 0;
  char until[20] = {};
};

// The status values of a companion (homunculus or mercenary), as its packets keep them.
struct CompanionBlock {
  int32_t actorId = 0;
  char name[32] = {};
  std::array<int32_t, 21> status{};
  std::array<int32_t, 6> command{};
  int32_t inSight = 0;
  std::array<int32_t, 5> values{};
  // What the companion AI reads: the actor the player designated as the companion's target, a
  // pending ground command (cell and flag), the feeding mark (29 after a successful feeding), the
  // attack interval in ms and the value scripts read as GetV 4.
  int32_t targetId = 0;
  int32_t groundX = 0, groundY = 0, groundFlag = 0;
  int32_t feedMark = 0;
  int32_t attackInterval = 0;
  int32_t aiValue = 0;
};

// The game tables live in their own classes; the session carries them (Session::GetJobName,
// Session::GetMapDisplayName, m_mapInfo and the rest come from these bases).
class Session : public MapInfoTable, public JobResourceNames, public MapTables, public TalkTables {
 public:
  // The tables' members are the session's own: a second declaration here would be an error.
  using JobResourceNames::GetJobName;
  using JobResourceNames::m_classNames;
  using MapInfoTable::m_mapInfo;
  using MapInfoTable::m_mapInfoIndex;
  using MapTables::m_indoorMaps;

  static constexpr int kSkillTableSize = 2119;     // character skill ids 0 to 2118
  static constexpr int kHomunSkillTableSize = 17;  // 8000 to 8016
  static constexpr int kMercSkillTableSize = 41;   // 8200 to 8240
  static constexpr int kGuildSkillTableSize = 16;  // 10000 to 10015
  static constexpr int kShortcutSlotCount = 27;    // three pages of nine
  static constexpr int kSlotCount = 10;            // equipment and trade slots
  static constexpr int kChatShortcutCount = 10;
  static constexpr int kPetReactionRows = 25;
  // The largest money total the shop windows show ("%d") and the requests carry.
  static constexpr int32_t kMaxItemTotal = INT32_MAX;

  Session();
  // Writes the chat-ban log unless the tear-down already did.
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // ---- lifecycle (session_state.cpp) ----
  // The game tables of start-up, in their order (session_table_loading.cpp): the loaders before
  // the session's own resets, and the map areas after them.
  void InitGameTables();
  void InitLateTables();
  // Start-up: seeds the random generator, loads the tables and the options and, for the Korean
  // service, the embedded web fonts.
  void Init();
  // The start-up reset, once after the client information is read.
  void InitState();
  // Every table of the session, then the character reset and the list resets.
  void InitTables();
  void ResetCharacter();
  void ResetForLoginMode();
  void InitWhenServerMove();
  // Reads the message, word-filter, talk, map-name, item and skill tables again (the login flow,
  // after it switched the folder of the translated tables).
  void ReloadTalkTables();
  void ClearStatBonuses();
  void ClearShopLists();
  void ClearVendingLists();
  void FillPetReactions();
  // Reads the options from the settings store, applies the volumes and fills m_commandStates.
  void LoadOptions();
  // Writes the options back (creating the keys when needed). False, after telling the player,
  // when they could not be saved.
  bool SaveOptions();

  // ---- clock and character operations (session_clock.cpp) ----
  void SetServerTime(uint32_t serverTick);
  void SyncServerTime(uint32_t serverTick);
  uint32_t GetServerTime() const;
  void AddPingSample(uint32_t roundTripMs);
  void SetStartPosition(int32_t x, int32_t y, int32_t dir);
  ItemInfo GetEquipItem(int32_t slot) const;
  void SetArrowIndex(int32_t index);
  void InvalidateAllWindows();
  void RefreshStatus();
  void RefreshJobSkillTree();
  void RefreshHomunWindow();
  void RefreshMercenaryWindow();
  void ClearHomunInfo();
  void ClearMercenaryInfo();
  static bool IsAsciiOnly(const char* text);
  static bool HasBlankEnds(const char* text);
  // Copies `source` into `destination` (when they differ), then turns every '_' into a blank.
  static char* UnderscoresToBlanks(const char* source, char* destination);
  static void PrintUpper(char* text);
  int32_t GetSkillEffectA(int32_t skillId) const;
  int32_t GetSkillEffectB(int32_t skillId) const;
  // The skill-to-effect tables (m_skillEffectIdsA: the action effect started on the skill's user;
  // B: the hit effect shown on its target), -1 outside skill ids 0 to 2118 and for unlisted ones.
  void InitSkillEffectTables();
  int32_t GetSkillActionEffect(int32_t skillId) const { return GetSkillEffectA(skillId); }
  int32_t GetSkillHitEffect(int32_t skillId) const { return GetSkillEffectB(skillId); }
  float GetShadowScale(int32_t classId) const;
  int32_t GetSkillUseLevel(int32_t skillId) const;
  void SetSkillUseLevel(int32_t skillId, int32_t level);
  int32_t GetHomunSkillUseLevel(int32_t skillId) const;
  void SetHomunSkillUseLevel(int32_t skillId, int32_t level);
  int32_t GetMercSkillUseLevel(int32_t skillId) const;
  void SetMercSkillUseLevel(int32_t skillId, int32_t level);
  void UpdateSnapMode(int32_t aimingSkill);
  static bool JobCanUseWeaponType(int32_t job, int32_t weaponType);
  static bool IsNotEtcSpriteClass(int32_t classId);
  static bool AlwaysFalse() { return false; }
  void SetSex(int32_t value);
  int32_t GetSex();
  void UpdateSkillTreeEntry(const SkillInfo& record);
  // Rebuilds the skill-tree lists for the current job (the skill-tree tables own it).
  void BuildSkillTree();

  // ---- party, friends, refusal lists, shortcuts, own name (party_list.cpp) ----
  void ClearPartyMembers();
  void AddPartyMember(const PartyFriendInfo& entry);
  int32_t GetPartyMemberCount() const { return static_cast<int32_t>(m_partyMembers.size()); }
  PartyFriendInfo GetPartyMemberAt(int32_t position) const;
  PartyFriendInfo GetPartyMemberByName(const std::string& name) const;
  PartyFriendInfo GetPartyMember(int32_t accountId) const;
  int32_t GetPartyAccountIdByName(const std::string& name) const;
  void RemovePartyMemberByName(const std::string& name);
  void RefreshPartyView();
  int32_t IsPartyMember(int32_t actorId) const;
  void ClearFriends() { m_friends.clear(); }
  int32_t GetFriendCount() const { return static_cast<int32_t>(m_friends.size()); }
  PartyFriendInfo GetFriendAt(int32_t position) const;
  void AddFriend(const PartyFriendInfo& entry);
  int32_t RemoveFriend(int32_t charId);
  int32_t SetFriendState(int32_t accountId, int32_t charId, int32_t state);
  void RefreshFriendView();
  int32_t IsFriendName(const std::string& name) const;
  int32_t IsFriend(const std::string& name) const;
  int32_t IsGuildMemberName(const std::string& name) const;
  int32_t IsGuildMemberNameLike(const std::string& name) const;
  // Whispers "(Hi) " and the text (or "*^_^*") to every friend.
  void GreetFriends(const char* text);
  void AddIgnoredId(uint32_t id) { m_ignoredIds.push_back(id); }
  void RemoveIgnoredId(uint32_t id);
  int32_t IsIgnoredActor(uint32_t id) const;
  void ClearIgnoredIds() { m_ignoredIds.clear(); }
  int32_t GetIgnoredIdCount() const { return static_cast<int32_t>(m_ignoredIds.size()); }
  void AddExcludedName(const std::string& name) { m_excludedNames.push_back(name); }
  void RemoveExcludedName(const std::string& name);
  int32_t IsWhisperExcluded(const std::string& name) const;
  void ClearExcludedNames() { m_excludedNames.clear(); }
  int32_t GetExcludedNameCount() const { return static_cast<int32_t>(m_excludedNames.size()); }
  const std::vector<std::string>& GetExcludedNames() const { return m_excludedNames; }
  void ResetShortcutNames();
  void SetShortcutName(const std::string& name, int32_t slot);
  void SetShortcutNameAndLevel(const std::string& name, int32_t level, int32_t slot);
  const std::string& GetShortcutName(int32_t slot) const;
  void SetShortcutLevel(int32_t level, int32_t slot);
  int32_t GetShortcutLevel(int32_t slot) const;
  void ClearShortcutLevels() { m_shortcutLevels.fill(0); }
  void ClearShortcutSlots() { m_shortcutSlots.fill(ShortcutSlot()); }
  void SetShortcutSlot(uint8_t kind, uint32_t id, uint16_t count, int32_t slot);
  // The own name, unmasked into a buffer shared by all callers (valid until the next call).
  const char* GetCharName() const;
  // Takes a 64-byte field or a shorter terminated string.
  void SetCharName(const char* name64);

  // ---- chat-ban log (chat_ban_log.cpp) ----
  void LoadChatBanLog();
  void SaveChatBanLog();
  void AddChatBan(int32_t targetActorId, int32_t minutes);
  void RemoveChatBan(int32_t targetActorId, uint32_t minutes);
  int32_t CountChatBans(int32_t targetActorId);
  void ForgetAccountNameRequest(int32_t actorId);

  // ---- chat shortcut list (chat_shortcuts.cpp) ----
  void LoadChatShortcuts();
  // Writes the ten lines under ShortCutList (an empty line as an empty value); false, with
  // nothing written and no line changed, when the key cannot be made. A written line becomes
  // the session's line; an emptied one leaves the session's line as it was for the run.
  bool SaveChatShortcuts(const std::vector<std::string>& lines);
  // Line n's default: the text of its emotion command's message ("" outside 0-9).
  static std::string DefaultChatShortcut(int n);

  // ---- item lists (session_items.cpp) ----
  int32_t GetInventoryCount() const { return static_cast<int32_t>(m_inventory.size()); }
  void ClearInventory();
  ItemInfo GetInventoryItemAt(int32_t position) const;
  ItemInfo GetInventoryItem(int32_t index) const;
  bool HasInventoryItem(int32_t index) const;
  bool AddInventoryItem(const ItemInfo& item);
  void UpdateInventoryItem(const ItemInfo& item);
  void DecItem(int32_t index, int32_t count);
  void RemoveNormalItems();
  void RemoveEquipItems();
  ItemInfo GetInventoryItemById(int32_t itemId) const;

  int32_t GetStoreItemCount() const { return static_cast<int32_t>(m_storeItemList.size()); }
  void ClearStoreItems() { m_storeItemList.clear(); }
  ItemInfo GetStoreItemAt(int32_t position) const;
  int32_t GetStoreItemNum(int32_t index) const;
  bool HasStoreItem(int32_t index) const;
  bool AddStoreItem(const ItemInfo& item);
  bool RemoveStoreItem(const ItemInfo& item);
  void SetStoreItemList(const StoreItemEntry& entry, bool sellList);

  int32_t GetPurchaseCount() const { return static_cast<int32_t>(m_purchaseList.size()); }
  void ClearPurchaseItems() { m_purchaseList.clear(); }
  ItemInfo GetPurchaseItemAt(int32_t position) const;
  ItemInfo GetPurchaseItem(const std::string& name) const;
  int32_t GetPurchaseItemNum(const std::string& name) const;
  bool AddPurchaseItem(const ItemInfo& item);
  bool RemovePurchaseItem(const ItemInfo& item);
  // Σ count × charged price, summed in 64 bits and capped at kMaxItemTotal.
  int32_t GetPurchaseTotal() const;
  // The purchase check: whether `balance` covers `count` more pieces at `price` on top of the
  // cart (the zeny shop) or alone (`withCart` false: the cash shop, whose cart holds one kind).
  // Exact in 64 bits; a sum beyond kMaxItemTotal is refused whatever the balance.
  bool CanAffordPurchase(int64_t balance, int32_t price, int32_t count, bool withCart = true) const;

  int32_t GetSellCount() const { return static_cast<int32_t>(m_sellList.size()); }
  void ClearSellItems() { m_sellList.clear(); }
  ItemInfo GetSellItemAt(int32_t position) const;
  ItemInfo GetSellItem(int32_t index) const;
  int32_t GetSellItemNum(int32_t index) const;
  bool RemoveSellItem(const ItemInfo& item);
  void AddSellItem(const ItemInfo& item);
  bool IsSellListValid() const;

  int32_t GetStorageCount() const { return static_cast<int32_t>(m_storageList.size()); }
  void ClearStorageItems() { m_storageList.clear(); }
  ItemInfo GetStorageItemAt(int32_t position) const;
  ItemInfo GetStorageItem(int32_t index) const;
  int32_t GetStorageItemNum(int32_t index) const;
  bool AddStorageItem(const ItemInfo& item);
  bool RemoveStorageItem(const ItemInfo& item);
  void RefreshStorageWindow();

  int32_t GetCartCount() const { return static_cast<int32_t>(m_cartList.size()); }
  void ClearCartItems() { m_cartList.clear(); }
  ItemInfo GetCartItemAt(int32_t position) const;
  ItemInfo GetCartItem(int32_t index) const;
  int32_t GetCartItemNum(int32_t index) const;
  bool AddCartItem(const ItemInfo& item);
  bool RemoveCartItem(const ItemInfo& item);
  void RefreshCartWindow();
  void CopyCartToMirror();

  int32_t GetShopMirrorCount() const { return static_cast<int32_t>(m_cartMirrorList.size()); }
  void ClearShopMirrorItems() { m_cartMirrorList.clear(); }
  ItemInfo GetShopMirrorItemAt(int32_t position) const;
  ItemInfo GetShopMirrorItem(int32_t index) const;
  int32_t GetShopMirrorItemNum(int32_t index) const;
  bool AddShopMirrorItem(const ItemInfo& item);
  bool RemoveShopMirrorItem(const ItemInfo& item);

  int32_t GetVendorCount() const { return static_cast<int32_t>(m_vendorItemList.size()); }
  void ClearVendorItems() { m_vendorItemList.clear(); }
  ItemInfo GetVendorItemAt(int32_t position) const;
  bool AddVendorItem(const ItemInfo& item);

  int32_t GetMyShopCount() const { return static_cast<int32_t>(m_myShopList.size()); }
  void ClearMyShopItems() { m_myShopList.clear(); }
  ItemInfo GetMyShopItemAt(int32_t position) const;
  bool AddMyShopItem(const ItemInfo& item);
  // A sale from the own shop: the shop record of `index` loses `count` pieces (removed at 0 or
  // less; a count of 0 or less takes nothing) and its copy with the sold count is returned; an
  // empty record (no name) when the shop does not hold the index.
  ItemInfo SellOwnShopItem(int32_t index, int32_t count);
  void RemoveSoldItem(ItemInfo& item);

  int32_t GetVendingPurchaseCount() const {
    return static_cast<int32_t>(m_vendingPurchaseList.size());
  }
  ItemInfo GetVendingPurchaseItemAt(int32_t position) const;
  ItemInfo GetVendingPurchaseItem(const std::string& name) const;
  int32_t GetVendingPurchaseItemNum(const std::string& name) const;
  int32_t GetVendingPurchaseItemNumByIndex(int32_t index) const;
  ItemInfo GetVendingPurchaseItemByIndex(int32_t index) const;
  // The vendor's stock of an item index.
  int32_t GetVendorItemNum(int32_t index) const;
  bool AddVendingPurchaseItem(const ItemInfo& item);
  bool RemoveVendingPurchaseItem(const ItemInfo& item);
  // As the purchase cart's total and check, over the vending purchase cart.
  int32_t GetVendingPurchaseTotal() const;
  bool CanAffordVendingPurchase(int64_t balance, int32_t price, int32_t count) const;
  void SavePendingVendingPurchase();
  ItemInfo GetPendingVendingItem(int32_t index) const;

  int32_t GetShopSaleCount() const { return static_cast<int32_t>(m_shopSaleList.size()); }
  void ClearShopSaleItems() { m_shopSaleList.clear(); }
  ItemInfo GetShopSaleItemAt(int32_t position) const;
  ItemInfo GetShopSaleItem(int32_t index) const;
  int32_t GetShopSaleItemNum(int32_t index) const;
  bool AddShopSaleItem(const ItemInfo& item);
  bool RemoveShopSaleItem(const ItemInfo& item);
  void SetShopSalePrice(int32_t position, int32_t price);
  // Removes the commas of a price text in place; true when only digits and blanks remain.
  static bool IsPriceText(char* text);

  // Up to three slot numbers of location bits (-1 for the rest).
  static std::array<int32_t, 3> GetSlotsOfLocation(uint32_t location);
  void SetEquipSlots(const ItemInfo& item);
  void ClearEquipSlots();
  void EquipItem(const ItemInfo& item);
  void UnequipItem(uint32_t location);
  bool IsEquippedIndex(int32_t index) const;
  void SetViewEquipSlots(const ItemInfo& item);
  void ClearViewEquipSlots();
  ItemInfo GetViewEquipItem(int32_t slot) const;
  void ClearTradeSendSlots();
  void ClearTradeReceiveSlots();
  bool MoveItemToTrade(const ItemInfo& item);
  void AddTradeSendItem(const ItemInfo& item);
  void AddTradeReceiveItem(const ItemInfo& item);
  void SetTradeSendZeny(int32_t zeny);
  void SetTradeReceiveZeny(int32_t zeny);
  bool IsTradeSendFull() const;
  bool IsInTradeSend(int32_t index) const;
  ItemInfo GetTradeSendItem(int32_t slot) const;
  ItemInfo GetTradeReceiveItem(int32_t slot) const;
  void TakeTradeItems();
  void TakeTradeItemsNoRefresh();
  bool AddGrantedSkill(const SkillInfo& skill);
  SkillInfo GetGrantedSkill(int32_t skillId) const;

  // ---- skill lists and quests (skill_lists.cpp) ----
  SkillInfo GetSkill(int32_t skillId) const;
  SkillInfo GetHomunSkill(int32_t skillId) const;
  SkillInfo GetMercSkill(int32_t skillId) const;
  SkillInfo GetSkillByIndex(int32_t index) const;
  SkillInfo GetHomunSkillByIndex(int32_t index) const;
  SkillInfo GetMercSkillByIndex(int32_t index) const;
  SkillInfo GetGuildSkillByIndex(int32_t index) const;
  bool UpdateSkill(const SkillInfo& skill, bool notify);
  bool UpdateHomunSkill(const SkillInfo& skill, bool notify);
  bool UpdateMercSkill(const SkillInfo& skill, bool notify);
  bool UpdateGuildSkill(const SkillInfo& skill, bool notify);
  void RefreshSkillWindows();
  void RefreshHomunSkillWindows();
  void RefreshMercSkillWindows();
  void RefreshQuestWindows();
  void RefreshQuestWindow();
  bool SetQuestActive(const QuestRecord& quest);

  // ================= members, grouped by role =================
  // Skills and the skill tree.
  std::list<SkillInfo> m_guildSkillList;
  std::list<SkillInfo> m_skillList;
  std::list<SkillInfo> m_homunSkillList;
  std::list<SkillInfo> m_mercSkillList;
  std::array<std::list<SkillInfo>, 2> m_skillTreeLists;
  std::array<std::list<int32_t>, 2> m_skillTreePositions;
  uint8_t m_isSimpleSkillWnd = 0;
  uint8_t m_bShowSkillDescript = 0;
  std::list<QuestRecord> m_questList;
  std::list<SkillInfo> m_grantedSkillList;

  // Shortcut bar.
  uint8_t m_shortcutPage = 0;
  std::array<std::string, kShortcutSlotCount> m_shortcutNames;
  std::array<int32_t, kShortcutSlotCount> m_shortcutLevels{};
  std::array<ShortcutSlot, kShortcutSlotCount> m_shortcutSlots{};

  // Per-skill tables.
  std::vector<int32_t> m_skillUseLevels;
  std::vector<int32_t> m_skillEffectIdsA;
  std::vector<int32_t> m_skillEffectIdsB;
  std::vector<int32_t> m_guildSkillUseLevels;
  std::vector<int32_t> m_homunSkillUseLevels;
  std::vector<int32_t> m_mercSkillUseLevels;

  // Chat-ban log.
  int32_t m_lastBanCheckAccountId = 0;
  std::vector<ChatBanRecord> m_chatBanRecords;
  std::vector<std::pair<int32_t, std::string>> m_accountNames;
  std::vector<std::pair<int32_t, uint32_t>> m_accountNameRequests;

  std::string m_serverNameCopy;
  std::vector<std::pair<int32_t, int32_t>> m_monsterTalkValues;
  // A monster's talk value by actor id: set when the actor has one, else added.
  void SetMonsterTalk(int32_t actorId, int32_t value);

  // Clock and frame values.
  uint32_t m_serverTickBase = 0;
  int32_t m_tickMissCount = 0;
  int32_t m_frameValue0 = 0;
  uint32_t m_averagePing = 0;
  int32_t m_frameValue2 = 0;
  int32_t m_frameValue3 = 0;

  // Login and the account.
  uint8_t m_maskedCharName[64] = {};
  char m_loginId[64] = {};
  std::array<BlockedChar, 9> m_blockedChars{};
  int32_t m_sex = 0;
  uint32_t m_loginKey1 = 0;
  uint32_t m_loginKey2 = 0;
  uint32_t m_lastLoginIp = 0;
  char m_lastLoginTime[27] = {};

  // Appearance: sprite-change kinds 1, 2, 8, 7, 6, 3, 4, 5; then the own actor's states.
  std::array<int32_t, 8> m_spriteParts{};
  int32_t m_bodyState = 0;
  int32_t m_healthState = 0;
  int32_t m_optionBits = 0;

  int32_t m_startX = 0;
  int32_t m_startY = 0;
  int32_t m_startDir = 0;

  // Player-versus-player rank display.
  int32_t m_pvpRank = -1;
  int32_t m_pvpTotal = -1;

  // Cart, vending, attack range, character slot.
  int32_t m_cartItemCount = 0;
  int32_t m_cartCapacity = 0;
  int32_t m_cartWeight = 0;
  int32_t m_cartMaxWeight = 0;
  int32_t m_vendingSlotCount = 13;
  int32_t m_attackRange = 20;
  int32_t m_walkSpeed = 150;  // ms per cell of the own character
  int32_t m_charSlot = 0;
  int32_t m_musicVolume = 0;

  // Options that the option code loads and saves.
  int32_t m_isShowWhisperWnd = 1;
  int32_t m_isPlayWhisperOpenSound = 1;
  int32_t m_isShowWhisperWnd_Friend = 1;
  int32_t m_isItemSnap = 0;
  int32_t m_monsterSnapOn_Skill = 1;
  int32_t m_monsterSnapOn_NoSkill = 0;

  std::list<uint32_t> m_pingSamples;
  std::vector<std::string> m_chatShortcuts;

  // Pet block.
  int32_t m_petActorId = 0;
  int32_t m_petWndFlag = 0;
  char m_petName[32] = {};
  int32_t m_petSightValue = 0;
  int32_t m_petValueA = -1;
  int32_t m_petValueB = 1;
  int32_t m_petFullness = 100;
  int32_t m_petIntimacy = 100;
  int32_t m_petEggIndex = -1;
  int32_t m_petValueC = 100;
  // The accessory the own pet wears and the own chat-balloon font (set by the game packets).
  int32_t m_petAccessory = 0;
  int32_t m_balloonFont = 0;
  // By hunger level * 5 + intimacy level: seven emotion numbers (-1: none).
  std::array<std::array<int32_t, 7>, kPetReactionRows> m_petReactions{};

  // Identity and status.
  int32_t m_guildZeny = 0;
  int32_t m_accountId = 0;
  int32_t m_charId = 0;
  int32_t m_job = 0;
  int32_t m_baseExp = 0;
  int32_t m_baseLevel = 0;
  int32_t m_statusPoints = 0;
  int32_t m_nextBaseExp = 0;
  int32_t m_jobLevel = 0;
  int32_t m_skillPoints = 0;
  int32_t m_guildSkillPoints = 0;
  // Set from the character's skill list: it holds the adoption skill (336) and neither 409 nor
  // 410; the player menu offers adoption only then.
  int32_t m_canAdopt = 0;
  int32_t m_homunSkillPoints = 0;
  int32_t m_mercSkillPoints = 0;
  std::array<int32_t, 6> m_statBonus{};
  std::array<int32_t, 6> m_stats{};
  std::array<int32_t, 6> m_statCosts{};
  // Status ids 53, 41, 47, 54, 45, 46, 42, 43, 44, 48, 49, 50, 52, 51 in that order.
  std::array<int32_t, 14> m_combatValues{};
  int32_t m_arrowIndex = 0;
  int32_t m_zeny = 0;
  // The cash shop: the cash and free-cash balances (the cash-shop list sets them) and the
  // payment-channel flag of the service's settings, which names the currency.
  int32_t m_cashPoint = 0, m_freeCashPoint = 0;
  int32_t m_paymentChannelFlag = 0;
  int32_t m_status0 = 0;
  int32_t m_status4 = 0;
  int32_t m_maxWeight = 0;
  int32_t m_nextJobExp = 0;
  int32_t m_jobExp = 0;
  int32_t m_weight = 0;
  int32_t m_status3 = 0;
  int32_t m_isSnapOn = 1;  // snapping in the current input state

  // Item lists, equipment and trade.
  std::list<ItemInfo> m_inventory;
  std::list<ItemInfo> m_storeItemList;
  std::list<ItemInfo> m_purchaseList;
  std::list<ItemInfo> m_sellList;
  std::list<ItemInfo> m_storageList;
  std::list<ItemInfo> m_cartList;
  std::list<ItemInfo> m_vendorItemList;
  std::list<ItemInfo> m_cartMirrorList;
  std::list<ItemInfo> m_myShopList;
  std::list<ItemInfo> m_vendingPurchaseList;
  std::list<ItemInfo> m_shopSaleList;
  std::list<ItemInfo> m_pendingVendingPurchaseList;

  // Party and friends.
  std::list<PartyFriendInfo> m_partyMembers;
  std::list<PartyFriendInfo> m_friends;

  std::array<ItemInfo, kSlotCount> m_equipSlots;
  std::array<ItemInfo, kSlotCount> m_viewEquipSlots;
  std::array<ItemInfo, kSlotCount> m_tradeSendSlots;
  std::array<ItemInfo, kSlotCount> m_tradeReceiveSlots;
  int32_t m_tradeSendZeny = 0;
  int32_t m_tradeReceiveZeny = 0;

  // Per-class shadow sizes by class id 0 to 25017 (filled by the per-class tables).
  std::vector<float> m_shadowScales;

  // Refusal lists: account ids whose chat is not shown, names whose whispers are refused.
  std::vector<uint32_t> m_ignoredIds;
  std::vector<std::string> m_excludedNames;

  // The command-list window's entries, in its order.
  std::vector<CommandState> m_commandStates;

  // Mail and auction state.
  ItemInfo m_mailAttachItem;
  int32_t m_mailAttachResult = 0;
  int32_t m_mailZeny = 0;  // the zeny last attached to the mail being written
  uint8_t m_mailSent = 0;
  uint8_t m_auctionState = 0;
  // The title of the own vending shop last opened.
  std::string m_shopTitle;
  // Guild emblems are fetched while this is on (the guild-emblem command toggles it).
  int32_t m_showGuildEmblems = 1;
  // The last auction search: its kind, its number (kind 5) and its text (kind 4, kept whole).
  int32_t m_auctionValueA = 0;
  int32_t m_auctionValueB = 0;
  std::string m_auctionSearchText;
  // The mailbox list in the order received, the opened mail (bytes 4 to 98 of its content packet
  // as received: id, title, sender, zeny and the attached item) and the latest new-mail notice.
  std::vector<MailListEntry> m_mailList;
  std::array<uint8_t, kOpenedMailSize> m_openedMail{};
  MailListEntry m_newMail;
  // The auction list of the last search, each record as received.
  std::vector<std::array<uint8_t, kAuctionRecordSize>> m_auctionList;

  // HP and SP.
  int32_t m_hp = 0;
  int32_t m_maxHp = 0;
  int32_t m_sp = 0;
  int32_t m_maxSp = 0;

  // Options and switches.
  int32_t FOG = 1;
  int32_t m_actorMsgSwitch = 1;
  int32_t m_inputChatSwitch = 0;
  int32_t m_isNoCtrl = 0;
  int32_t m_isNoShift = 0;  // players and monsters count as targets without Shift
  int32_t m_mapFlag16 = 0;  // the map-information record's value 16
  int32_t m_mapFlag18 = 0;  // the map-information record's value 18
  // Whether players may be attacked here: the map's default and the current value the map
  // properties set.
  int32_t m_pkFlag = 0;
  int32_t m_pkFlagDefault = 0;
  // Team battles: the own team and the two team values the server keeps.
  int32_t m_teamId = 0;
  std::array<uint16_t, 2> m_teamValues{};
  // "/nm" (the actors' message switch at 0) and "/nm2" (command 147's switch at 1) hide other
  // people's chat lines; the second also hides guild chat. Their balloons still show.
  bool HideOthersChat() const { return m_actorMsgSwitch == 0; }
  bool HideOthersChat2() const { return m_commandOptions[147] == 1; }
  // Public chat lines read text first, then the speaker (right-to-left scripts, UAE service).
  int32_t m_isRightToLeft = 0;
  int32_t m_petId = 0;  // the own pet's actor id
  int32_t m_isWindowSnap = 0;
  // Battle mode: the letter rows use the shortcut bar until the player starts typing (Space or
  // Enter); the Space that starts typing is dropped.
  int32_t m_isBattleMode = 0;
  int32_t m_isChatTyping = 0;
  int32_t m_eatNextSpace = 0;
  int32_t m_isCellCursor = 1;  // the ground cell under the mouse is highlighted
  int32_t m_chatTarget = 0;    // where a typed line goes: 0 public, 1 party, 2 guild
  int32_t m_showSkillFailure = 1;
  int32_t m_showFriendLogin = 1;
  int32_t m_showSignboard = 0;
  int32_t m_inputSwitchA = 0;
  int32_t m_inputSwitchB = 0;
  int32_t m_overlaySwitch = 0;
  int32_t m_inputValue = 0;
  std::array<int32_t, 3> m_chatSwitches{};
  int32_t isEffectOn = 1;
  int32_t m_spriteSwitch = 0;
  int32_t bgmIsPaused = 0;
  std::array<int32_t, 5> m_mapProperties{};
  int32_t m_isPartyLeader = 0;
  int32_t m_skillValue = 0;
  int32_t m_hotKeySwitch = 1;
  int32_t m_bMakeMissEffect = 1;
  int32_t m_isLowMemory = 0;
  int32_t m_bAutoOpenDetailWindowIfLowMemory = 1;
  uint8_t m_chatCommandSwitchA = 1;
  uint8_t m_chatCommandSwitchB = 1;
  int32_t m_textEntryValueA = 0;
  int32_t m_commandValue = 0;
  int32_t m_textEntryValueB = 0;
  int32_t m_keyState = 0;
  uint32_t m_startTick = 0;
  int32_t m_chatLogSwitch = 0;
  int32_t m_partyExpShare = 0;
  int32_t m_partyItemShareA = 0;
  int32_t m_partyItemShareB = 0;
  int32_t onHoUserAI = 0;   // homunculus uses the player's AI script
  int32_t onMerUserAI = 0;  // mercenary uses the player's AI script
  int32_t m_isAiTrace = 0;  // the scripts' TraceAI writes "TraceAI.txt"

  // Texts and values of the message handler and the packet loops.
  std::string m_modeText0;
  std::string m_partyName;
  std::array<std::string, 4> m_modeTexts;
  std::string m_serverName;
  uint8_t m_textSwitch = 1;
  int32_t m_chatValue = 0;
  int32_t m_sexCopy = 0;
  int16_t m_angelMsgValue = 0;

  // Companions: command values live in each block's `command`.
  CompanionBlock m_homun;
  CompanionBlock m_merc;
  std::array<int32_t, 6>& m_homunCommand = m_homun.command;
  std::array<int32_t, 6>& m_mercCommand = m_merc.command;

  // Whisper auto-reply, rename, switches, memorial dungeon, equipment view.
  uint8_t m_autoReplyOn = 0;
  std::string m_autoReplyText;
  int32_t m_renameState = 0;
  char m_newName[32] = {};
  std::array<uint8_t, 13> m_packetSwitches{};
  uint8_t m_packetSwitchLast = 0;
  int32_t m_memorialValueA = 0;
  int32_t m_memorialWndX = -1;
  int32_t m_memorialWndY = -1;
  int32_t m_memorialValueB = 0;
  std::string m_memorialText;
  std::array<int32_t, 3> m_memorialValues{};
  std::array<int32_t, 3> m_equipViewValues{};
  // The player whose equipment the viewing window shows: the name and the eight appearance
  // values of the answer, as they came.
  std::string m_viewedCharName;
  std::array<int32_t, 8> m_viewedLooks{};
  // The two texts of the status window's second page.
  std::array<std::string, 2> m_statusPageTexts;

  // The job id with which the player is drawn (the mounted form of the job while riding).
  int32_t GetJob() const;

  // ---- per-class sound, motion and shadow tables (tables/per_class_tables.cpp) ----
  void FillBodyHitSounds();
  void FillWeaponHitSounds();
  void FillShadowScales();
  // A player job's body-material sound; other classes take the weapon sound of kind -1.
  std::string GetBodyHitSound(int32_t job) const;
  // Kind -1: a random normal enemy hit; 0: a random fist (the kind-0 entry for job 4046); 1-30
  // their entry; any other kind "".
  std::string GetWeaponHitSound(int32_t kind) const;
  // 1 when the job attacks with the weapon (a kind 0-30, or an item value from 31) by its second
  // attack motion.
  static int32_t GetAttackKind(int32_t job, int32_t sex, int32_t weapon);
  std::vector<std::string> m_bodyHitSounds;    // by JobIndex
  std::vector<std::string> m_weaponHitSounds;  // by weapon kind

  // ---- sprite, palette and icon names (actor/sprite_names.cpp) ----
  // Every builder checks its indices: a job, sex, head style or view id outside its table gives
  // "" (no such layer) unless stated otherwise.
  std::string GetBodyActName(int32_t job, int32_t sex) const;
  std::string GetBodySprName(int32_t job, int32_t sex) const;
  std::string GetBodyPath(int32_t job, int32_t sex) const;
  std::string GetBodyDyeSprName(int32_t job, int32_t sex) const;
  // A head style outside 0-25 becomes 13, written back through `head`.
  std::string GetHeadActName(int32_t job, int32_t* head, int32_t sex) const;
  std::string GetHeadSprName(int32_t job, int32_t* head, int32_t sex) const;
  std::string GetImfName(int32_t job, int32_t head, int32_t sex) const;
  std::string GetAccessoryActName(int32_t job, const int32_t* head, int32_t sex,
                                  int32_t viewId) const;
  std::string GetAccessorySprName(int32_t job, const int32_t* head, int32_t sex,
                                  int32_t viewId) const;
  std::string GetShieldActName(int32_t job, int32_t sex, int32_t shield) const;
  std::string GetShieldSprName(int32_t job, int32_t sex, int32_t shield) const;
  std::string GetHairPaletteName(int32_t head, int32_t job, int32_t sex, int32_t palette) const;
  std::string GetBodyPaletteName(int32_t job, int32_t sex, int32_t palette) const;
  static std::string GetItemBmpPath(const char* resName);
  std::string GetItemBmpPathById(const char* itemId, bool identified) const;
  const char* GetItemResName(const char* itemId, bool identified) const;
  static std::string GetItemSprPath(const char* resName);
  std::string GetItemSprPathById(const char* itemId, bool identified) const;
  // The sprite a dragged item or skill shows under the cursor (".spr"/".act" added by the
  // drawer): both live in the item sprite folder.
  std::string GetItemIconName(const char* itemId, bool identified) const;
  static std::string GetSkillIconName(const char* skillName);
  // The texture of a status's icon in an icon group (0-4), or null.
  const char* GetStatusIconName(int32_t status, int32_t group) const;
  static bool CanJobUseShield(int32_t job, int32_t shield);

  // ---- actor look-ups (actor/actor_predicates.cpp) ----
  static bool IsKoreanService();
  // Display only: the server decides what an account may do. Kind 7 for the client
  // information's admin accounts; on the Korean service the kinds the deployment setting
  // "AdminAccountKinds" gives the own account ("aid:kind,kind;aid:kind", empty by default).
  bool IsAdminAccount(int32_t kind) const;
  static uint32_t GetItemTextColor(const ItemInfo* item);
  void SetActorDelay(int32_t actorId, int32_t ms);
  int32_t GetActorDelay(int32_t actorId) const;
  std::vector<std::pair<int32_t, int32_t>> m_actorDelays;
  int32_t m_petTalkSex = 0;
  // The local player's active statuses (kept by the status packets), the aura option ("/aura")
  // and the flag that the end of the casting bar is to be reported (PACKET_CZ_PROGRESS_END).
  std::vector<int32_t> m_activeStatuses;
  int32_t m_auraOption = 1;
  int32_t m_isProgressReport = 0;

  // ---- skill tree tables (tables/skill_tree_tables.cpp) ----
  int32_t LoadSkillTreeView();
  int32_t LoadJobInheritList();
  // The job and the jobs it descends from (JobInheritList.txt), upper case, in order; the walk
  // ends at a job without an entry, at a job met before or after 64 jobs (the table is a file).
  std::vector<std::string> JobLineage(std::string job) const;
  // The first entry of the job with the skill id, or null.
  const SkillTreeEntry* FindSkillTreeEntry(const std::string& job, int32_t skillId) const;
  bool IsSkillTreePosition(int32_t list, int32_t position) const;
  std::multimap<std::string, SkillTreeEntry> m_skillTreeTable;
  std::map<std::string, std::string> m_jobInheritTable;

  // Guild emblem files kept in the emblem folder, one per server, guild and emblem version.
  // The file name to load for a guild's emblem: a built-in flag for a version of 0 or below,
  // else the stored file's name (without the folder, which the emblem reader adds).
  void GetEmblemFileName(std::string* out, int32_t guildId, int32_t version) const;
  // Stores a received emblem, replacing the guild's earlier files of the same server.
  void SaveEmblemFile(const uint8_t* bytes, uint32_t count, int32_t guildId, int32_t version);
  int32_t m_guildId = 0;        // the player's own guild, 0 for none
  int32_t m_emblemVersion = 0;  // the own guild's emblem version

  // ---- chat-line commands (game/chat_commands.cpp) ----
  // Fills the command table (sorted, stable, by unsigned bytes) and the command list window's
  // four lists; after the message table is loaded.
  void BuildChatCommandTable();
  // Turns a typed line into a command id and up to three arguments (args[0..2]); the result is
  // -1 or where the command's free text begins in the line.
  int32_t ProcessChatCommand(const char* line, int32_t* command, std::string* args);
  // The id of the first row with the word, 3 when there is none.
  int32_t FindChatCommand(const char* word) const;
  // Word (static text) and command id, sorted by the words' unsigned bytes.
  std::vector<std::pair<const char*, int32_t>> m_chatCommandTable;
  std::vector<std::pair<const char*, int32_t>> m_optionCommandList, m_otherCommandList,
      m_windowHotKeyList;  // word and command id; window name and key
  std::vector<const char*> m_hotKeyLabelList;
  // The minimal-effects option: two flags that always hold the same 0 or 1.
  std::array<int32_t, 2> m_minEffect{};
  // The option words switched by commands that have no field of their own, by command id.
  std::array<int32_t, 193> m_commandOptions{};
  // The server refuses every party invitation for this character (its answer to commands 181, 182).
  int32_t m_refusePartyInvites = 0;
  // Others may view this character's equipment (the equipment window's check box).
  int32_t& m_equipOpenFlag = m_commandOptions[184];
  // The server timer (shown while m_timerShown is 1; kinds 0 to 3), when the player reached rank
  // one (0: never) and whether the map shows PvP ranks.
  int32_t m_timerShown = 0;
  int32_t m_timerMode = 0;
  int32_t m_timerValue = 0;
  uint32_t m_rankOneTime = 0;
  int32_t m_mapFlagRanking = 0;
  // The boss information is shown (status 260 running on the player).
  int32_t m_bossInfoShown = 0;
};

extern Session g_session;
// Whispers of the friends greeting not yet answered (the greeting switch is on while above 0).
extern uint8_t g_pendingGreetingWhispers;
