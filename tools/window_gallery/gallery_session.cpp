#include "gallery_session.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/byte_order.h"
#include "datakit/hud_ui_writer.h"
#include "datakit/misc_ui_writer.h"
#include "datakit/table_writer.h"
#include "game/game_mode.h"
#include "session/guild_info.h"
#include "session/session.h"
#include "ui/ui_window.h"
#include "ui/ui_window_mgr.h"
#include "windows/items/ui_auction_msg_wnd.h"
#include "windows/items/ui_auction_wnd.h"
#include "windows/items/ui_mail_write_wnd.h"
#include "windows/misc/ui_tip_of_the_day_wnd.h"
#include "windows/misc/ui_world_map_wnd.h"
#include "windows/social/ui_chat_room_wnd.h"
#include "windows/social/ui_chat_wnd.h"

namespace gallery {

namespace {

// The demo's items: the herb the demo map drops, a knife, a shirt and a card.
struct DemoItem {
  int32_t id;
  const char* name;      // identified name (underscores for blanks)
  const char* resource;  // picture name
  int type;
  uint32_t location;  // where it is worn (0: not equipment)
};
const DemoItem kItems[] = {
    {501, "Healing_Herb", "herb", 0, 0},
    {1201, "Knife", "knife", 4, 2},
    {2301, "Cotton_Shirt", "shirt", 5, 16},
    {4001, "Hornet_Card", "card", 6, 0},
};
// The swordsman's skills the demo's icons draw, with their levels.
struct DemoSkill {
  const char* identifier;
  const char* name;
  int32_t id;
  int position;
  int level, maxLevel, sp;
};
const DemoSkill kSkills[] = {
    {"NV_BASIC", "Basic_Skill", 1, 0, 9, 9, 0},
    {"SM_BASH", "Bash", 5, 1, 5, 10, 8},
    {"SM_PROVOKE", "Provoke", 6, 2, 3, 10, 4},
};

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

ItemInfo Item(int index, int which, int count, int price = 0) {
  const DemoItem& d = kItems[which];
  ItemInfo item;
  item.m_itemIndex = index;
  item.m_itemType = d.type;
  item.m_location = d.location;
  item.m_num = count;
  item.m_price = price;
  item.m_discountPrice = price;
  item.m_isIdentified = 1;
  item.SetItemName(d.id);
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

GuildMemberInfo GuildMember(int32_t account, const char* name, int position, int level,
                            int online) {
  GuildMemberInfo m;
  m.m_accountId = account;
  m.m_charId = account + 100;
  m.m_name = name;
  m.m_job = 1;
  m.m_positionId = position;
  m.m_level = level;
  m.m_memo = "Hunts at dawn";
  m.m_contributedExp = 1200 * level;
  m.m_isOnline = online;
  return m;
}

void FillGuild() {
  GuildInfo& g = g_guildInfo;
  g.Reset();
  g.m_guildId = 77;
  g.m_guildName = "Quill Guard";
  g.m_masterName = "Hero";
  g.m_guildLevel = 3;
  g.m_memberCount = 3;
  g.m_onlineCount = 2;
  g.m_maxMemberCount = 16;
  g.m_averageLevel = 11;
  g.m_territoryName = "Fen Keep";
  g.m_exp = 4200;
  g.m_maxExp = 10000;
  g.m_tributePoints = 12;
  g.m_zeny = 5000;
  g.m_tabAccess = 0x3F;
  g.m_canInvite = g.m_canPunish = g.m_canEditGuild = 1;
  g.m_noticeSubject = "Meet at the well";
  g.m_noticeText = "Every evening after the hunt.";
  const char* titles[] = {"Master", "Captain", "Member"};
  for (int i = 0; i < 3; ++i) {
    GuildPositionInfo p;
    p.m_rank = i;
    p.m_positionId = i;
    p.m_title = titles[i];
    p.m_canInvite = i < 2;
    p.m_canPunish = i == 0;
    p.m_tributePercent = 5 * i;
    g.m_positions.push_back(p);
    g.m_positionTitles[i] = titles[i];
  }
  g.AddMember(GuildMember(2000001, "Hero", 0, 12, 1));
  g.AddMember(GuildMember(2000002, "Wren", 1, 10, 1));
  g.AddMember(GuildMember(2000003, "Moss", 2, 8, 0));
  g.ComputeExpShares();
  g.m_relatedGuilds.push_back({78, 0, "Marsh Wardens"});
  g.m_relatedGuilds.push_back({79, 1, "Bog Raiders"});
  g.m_expelled.push_back({"Rook", "rook01", "Stole from the storage"});
  // Every page counts as asked for, so opening a tab does not clear what it shows.
  for (int page = 0; page < 6; ++page) g.MarkPageRequested(page);
  g.m_infoRequested = g.m_memberListRequested = g.m_positionListRequested = 1;
  g.m_skillListRequested = g.m_banListRequested = g.m_guildListRequested = 1;
}

void FillMail(Session& s) {
  s.m_mailList.clear();
  s.m_mailList.push_back({11, "Your herbs", 0, "Wren", 1700000000});
  s.m_mailList.push_back({12, "Guild meeting", 1, "Moss", 1700003600});
  // The opened mail: its id, title, sender, zeny and the attached herbs.
  std::array<uint8_t, kOpenedMailSize>& m = s.m_openedMail;
  m.fill(0);
  WriteU32(&m[0], 11);
  std::memcpy(&m[4], "Your herbs", 10);
  std::memcpy(&m[44], "Wren", 4);
  WriteU32(&m[72], 300);
  WriteU32(&m[76], 5);
  WriteU16(&m[80], 501);
  m[84] = 1;
}

}  // namespace

std::vector<datakit::SampleFile> ExtraFiles() {
  std::vector<datakit::SampleFile> files;
  std::vector<std::vector<std::string>> names, resources;
  std::vector<std::string> icons;
  for (const DemoItem& d : kItems) {
    names.push_back({std::to_string(d.id), d.name});
    resources.push_back({std::to_string(d.id), d.resource});
    icons.push_back(d.resource);
  }
  for (const char* t : {"num2itemdisplaynametable.txt", "idnum2itemdisplaynametable.txt"})
    files.push_back({t, Bytes(datakit::TextTableText(names))});
  for (const char* t : {"num2itemresnametable.txt", "idnum2itemresnametable.txt"})
    files.push_back({t, Bytes(datakit::TextTableText(resources))});
  files.push_back({"CardItemNameTable.txt", Bytes(datakit::TextTableText({{"4001"}}))});
  files.push_back(
      {"Num2CardIllustNameTable.txt", Bytes(datakit::TextTableText({{"4001", "hornet"}}))});
  // The item icons (the kit's icon pictures are named after their resource) and the card's
  // illustration and the quest icon.
  for (datakit::SampleFile& f : datakit::HudUiWriter::Pictures(icons))
    if (f.name.find("/item/") != std::string::npos) files.push_back(std::move(f));
  for (datakit::SampleFile& f :
       datakit::MiscUiWriter::InfoWindowPictures({"herb", "card"}, {"hornet"}, {"hunt"}))
    files.push_back(std::move(f));
  files.push_back({"questID2display.txt",
                   Bytes(datakit::TextTableText(
                       {{"7001", "HUNT HORNETS", "hunt", "hunt", "Hunt ten.", "Ten."},
                        {"7002", "FIND A BOOK", "hunt", "hunt", "Read it.", "Read."}}))});
  // The skills: their names and the swordsman's tree below the novice's.
  std::vector<std::vector<std::string>> skillNames;
  std::vector<datakit::SkillTreeViewSkill> novice, swordsman;
  for (const DemoSkill& k : kSkills) {
    skillNames.push_back({k.identifier, k.name});
    (k.id == 1 ? novice : swordsman).push_back({k.identifier, k.position, {}, k.maxLevel});
  }
  files.push_back({"skillnametable.txt", Bytes(datakit::TextTableText(skillNames))});
  files.push_back({"skilltreeview.txt", Bytes(datakit::SkillTreeViewText(
                                            {{"NOVICE", novice}, {"SWORDMAN", swordsman}}))});
  files.push_back(
      {"JobInheritList.txt", Bytes(datakit::JobInheritListText({{"SWORDMAN", "NOVICE"}}))});
  return files;
}

std::vector<datakit::SampleFile> ExtraRootFiles() {
  return {{"notice_patch.txt", Bytes("Welcome to Quillfen.\r\n\r\nThe fen market opens at dawn.\r\n"
                                     "Herbs sell for twelve zeny.\r\n")}};
}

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
  // The inventory: herbs, a card, the knife in the bag and the shirt worn.
  s.m_inventory.clear();
  s.AddInventoryItem(Item(2, 0, 7));
  s.AddInventoryItem(Item(3, 3, 1));
  s.AddInventoryItem(Item(4, 1, 1));
  ItemInfo shirt = Item(5, 2, 1);
  shirt.m_wearLocation = shirt.m_location;
  s.AddInventoryItem(shirt);
  s.SetEquipSlots(shirt);
  // The shops, the storage, the cart and the vending lists.
  s.ClearStoreItems();
  s.AddStoreItem(Item(0, 0, 0, 25));
  s.AddStoreItem(Item(1, 1, 0, 500));
  s.AddStoreItem(Item(2, 2, 0, 800));
  s.AddPurchaseItem(Item(0, 0, 3, 25));
  s.AddSellItem(Item(2, 0, 7, 12));
  s.AddStorageItem(Item(1, 0, 40));
  s.AddStorageItem(Item(2, 3, 2));
  s.AddCartItem(Item(1, 0, 20));
  s.AddCartItem(Item(2, 1, 1));
  s.AddShopMirrorItem(Item(1, 0, 20));
  s.AddVendorItem(Item(1, 0, 10, 30));
  s.AddMyShopItem(Item(1, 0, 10, 30));
  s.AddVendingPurchaseItem(Item(1, 0, 2, 30));
  s.m_shopTitle = "Fresh herbs";
  // A trade: herbs and zeny offered, a card given in return.
  s.AddTradeSendItem(Item(2, 0, 3));
  s.SetTradeSendZeny(100);
  s.AddTradeReceiveItem(Item(9, 3, 1));
  // Skills.
  s.m_skillList.clear();
  s.BuildSkillTree();
  for (const DemoSkill& k : kSkills) {
    SkillInfo skill;
    skill.m_isValid = 1;
    skill.m_skillId = k.id;
    skill.m_type = k.id == 1 ? 0 : 1;
    skill.m_level = k.level;
    skill.m_spCost = k.sp;
    skill.m_range = 1;
    skill.m_upgradable = k.level < k.maxLevel;
    skill.m_idName = SkillInfo::GetIdName(skill);
    s.UpdateSkill(skill, false);
  }
  // A pet (its information window opens only with one) and a memorial dungeon (the status list's
  // text).
  s.m_petValueA = 1;
  std::snprintf(s.m_petName, sizeof s.m_petName, "%s", "Pip");
  s.m_memorialText = "Old Mine";
  // Quests: a hunt with its target and a search.
  s.m_questList.clear();
  QuestRecord hunt;
  hunt.m_questId = 7001;
  hunt.m_isActive = 1;
  QuestRecord::Mission hornets;
  hornets.monsterId = 1002;
  hornets.count = 3;
  std::snprintf(hornets.name, sizeof hornets.name, "%s", "HORNET");
  hunt.m_missions.push_back(hornets);
  s.m_questList.push_back(hunt);
  QuestRecord book;
  book.m_questId = 7002;
  s.m_questList.push_back(book);
  // Party, friends, guild and mail.
  s.m_partyName = "Demo Party";
  s.m_partyMembers.clear();
  s.AddPartyMember(Member(2000001, "Hero", "demo.rsw", 0, 0));
  s.AddPartyMember(Member(2000002, "Wren", "demo.rsw", 1, 0));
  s.ClearFriends();
  s.AddFriend(Member(2000002, "Wren", "", 0, 0));
  s.AddFriend(Member(2000003, "Moss", "", 0, 1));
  s.m_guildId = 77;
  FillGuild();
  FillMail(s);
  // The auction's last search: a herb lot bid on and a knife without bids.
  s.m_auctionList.clear();
  auto lot = [&s](uint32_t lotId, const char* seller, uint16_t item, int16_t count, uint32_t price,
                  uint32_t buyNow, const char* bidder) {
    std::array<uint8_t, kAuctionRecordSize> r{};
    WriteU32(&r[0], lotId);
    std::memcpy(&r[4], seller, std::strlen(seller));
    WriteU16(&r[28], item);
    WriteU16(&r[34], uint16_t(count));
    r[36] = 1;
    WriteU32(&r[47], price);
    WriteU32(&r[51], buyNow);
    std::memcpy(&r[55], bidder, std::strlen(bidder));
    WriteU32(&r[79], 1700086400);
    s.m_auctionList.push_back(r);
  };
  lot(31, "Wren", 501, 10, 150, 400, "Moss");
  lot(32, "Moss", 1201, 1, 900, 2000, "");
}

void FillWindow(int id, UIWindow* w) {
  // The reading window takes the refresh for its attachment taken out: it keeps the mail's.
  if (id != WID_MAILREADWND) w->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
  switch (id) {
    case WID_MAILREADWND: {
      // The text as the mail's content packet gives it: its length byte, then the text.
      const std::string text = "Five herbs and some zeny for the journey.";
      const std::string body = std::string(1, char(text.size())) + text;
      w->SendMsg(nullptr, UM_REFRESHMAIL, intptr_t(body.size()),
                 reinterpret_cast<intptr_t>(body.c_str()), 0, 0);
      break;
    }
    case WID_AUCTIONWND:
      // The search's answer: one page of results.
      w->SendMsg(nullptr, UM_AUCTION_REFRESH, 1, 1, 0, 0);
      break;
    case WID_WORLDMAPWND: {
      // Every map of the table framed, the mouse over the demo map: its preview and shown name.
      w->SendMsg(nullptr, UM_COMMAND, UIWorldMapWnd::kIdView, 0, 0, 0);
      const auto demo = g_session.m_mapPosAreas.find("demo.rsw");
      if (demo == g_session.m_mapPosAreas.end()) break;
      MapPosRect r = demo->second;
      g_session.ScaleRectToScreen(&r);
      w->OnMouseMove((r.left + r.right) / 2, (r.top + r.bottom) / 2);
      break;
    }
    case WID_AUCTIONMSGWND:
      // A bid on the herb lot, as the auction window's menu opens it.
      w->SendMsg(nullptr, UM_AUCTIONMSG_SETITEM, 31, reinterpret_cast<intptr_t>("Healing Herb"),
                 150, 0);
      break;
    case WID_CHATWND:
      // Lines as the map server's chat packets add them: said around, in the party, whispered.
      w->SendMsg(nullptr, UM_CHAT_LINE, reinterpret_cast<intptr_t>("Wren : Herbs at the well!"),
                 0xFFFFFF, CHAT_KIND_PUBLIC, 0);
      w->SendMsg(nullptr, UM_CHAT_LINE, reinterpret_cast<intptr_t>("Moss : On my way."), 0xFFC8C8,
                 CHAT_KIND_PARTY, 0);
      w->SendMsg(nullptr, UM_CHAT_LINE, reinterpret_cast<intptr_t>("(From Wren) : Bring a knife."),
                 0x00FFFF, CHAT_KIND_WHISPER, 0);
      break;
    case WID_CHATROOMWND: {
      // The room as the room's entry packets fill it: its title, the owner and a member.
      ChatRoomInfo room;
      room.m_chatRoomTitle = "Herb trade";
      room.m_chatRoomPublic = 1;
      room.m_chatRoomValue2 = 2;
      room.m_chatRoomLimit = 8;
      room.m_chatRoomValue4 = 901;
      w->SendMsg(nullptr, UM_SET_ROOM_INFO, reinterpret_cast<intptr_t>(&room), 0, 0, 0);
      w->SendMsg(nullptr, UM_CLEAR_MEMBERS, 0, 0, 0, 0);
      w->SendMsg(nullptr, UM_ADD_MEMBER, reinterpret_cast<intptr_t>("Hero"), 0, 0, 0);
      w->SendMsg(nullptr, UM_ADD_MEMBER, reinterpret_cast<intptr_t>("Wren"), 1, 0, 0);
      w->SendMsg(nullptr, UM_CHAT_LINE, reinterpret_cast<intptr_t>("Wren : Ten herbs?"), 0xFFFFFF,
                 0, 0);
      break;
    }
    default:
      break;
  }
}

}  // namespace gallery
