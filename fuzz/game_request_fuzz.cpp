// libFuzzer target for the game mode's requests: the input is a sequence of steps, each a clock
// advance, a message of the player's requests and its three arguments (integers, texts of any
// length copied into buffers of exactly their size, or the records the message points to, filled
// from the input). Every request sent must keep its length rule (the packet-length table's length
// for a fixed id, a length field equal to the size and at most 2048 bytes for a variable one), and
// nothing may read past a text or a record (ASan). Build and run with
// fuzz/run.sh game_request_fuzz (a clang build of the client library).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "game/requests/request_messages.h"
#include "game/requests/request_writer.h"
#include "net/packet_length_table.h"
#include "platform/testing/fake_clock.h"
#include "session/guild_info.h"
#include "session/session.h"
#include "world/world.h"
#include "actor/world_object.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// What each argument of a message is.
enum Arg : uint8_t { kInt, kText, kGround, kGroundText, kSkill, kNpc, kChatRoom, kItem, kItems3,
                     kWords4, kWords3, kData, kActor };

struct MessageShape {
  int32_t id;
  Arg a = kInt, b = kInt, c = kInt;
};

// The messages of the requests with the kinds of their arguments (integers where none is named).
const MessageShape kShapes[] = {
    {MM_REQ_MOVE}, {MM_REQ_CHANGE_DIR}, {MM_REQ_ACTION}, {MM_REQ_PICKUP_ITEM}, {MM_USE_SKILL},
    {MM_USE_SKILL_ON_GROUND, kGround}, {MM_USE_SKILL_ON_GROUND_TEXT, kGroundText},
    {MM_REQ_SKILL_UP}, {MM_SELECT_WARP, kText}, {MM_REQ_MEMO}, {MM_REQ_STOP_ACTION},
    {MM_REQ_EMOTION}, {MM_EMOTION_DONE}, {MM_REQ_STATUS_UP}, {MM_REQ_STATUS_UP2}, {MM_REQ_RESTART},
    {MM_REQ_QUIT}, {MM_QUIT_REQUEST}, {MM_REQ_USER_COUNT}, {MM_REQ_BLACKSMITH_RANK},
    {MM_REQ_MISC_RANK_4051}, {MM_REQ_TURN_WHILE_SITTING}, {MM_REQ_PLAYER_REQUEST},
    {MM_USE_SKILL_FROM_LIST, kSkill}, {MM_ARM_SKILL, kInt, kSkill}, {MM_RESET_SKILL_USE},
    {MM_WHEEL_UP}, {MM_WHEEL_DOWN}, {MM_SKILL_SHOUT, kInt, kActor},
    // items and drag and drop
    {MM_DRAG_INVENTORY_ITEM}, {MM_DRAG_EQUIPPED_ITEM}, {MM_DRAG_ITEM_RECORD, kItem},
    {MM_DRAG_PURCHASE_ITEM, kText}, {MM_DRAG_SELL_ITEM, kText}, {MM_DRAG_STORAGE_ITEM},
    {MM_DRAG_INVENTORY_ITEM2}, {MM_DRAG_SKILL, kInt, kText}, {MM_DRAG_CART_ITEM},
    {MM_DRAG_SHOP_SALE_ITEM}, {MM_DRAG_SHOP_MIRROR_ITEM}, {MM_DRAG_ITEM_RECORD2, kItem},
    {MM_DRAG_VENDING_ITEM}, {MM_DRAG_ITEM_BY_ID, kText}, {MM_DRAG_SKILL2, kInt, kText},
    {MM_DRAG_MAIL_ITEM}, {MM_DRAG_SKILL3, kInt, kText}, {MM_CANCEL_DRAG}, {MM_DROP_DRAGGED},
    {MM_DROP_DRAGGED_COUNT}, {MM_REQ_DROP_ITEM}, {MM_USE_ITEM}, {MM_WEAR_EQUIP},
    {MM_WEAR_EQUIP_ARROW}, {MM_TAKEOFF_EQUIP}, {MM_MOVE_TO_STORAGE}, {MM_MOVE_FROM_STORAGE},
    {MM_MOVE_TO_CART}, {MM_MOVE_FROM_CART}, {MM_MOVE_STORAGE_TO_CART}, {MM_MOVE_CART_TO_STORAGE},
    {MM_CLOSE_STORAGE}, {MM_REQ_CART_OFF}, {MM_REQ_CHANGE_CART}, {MM_REQ_IDENTIFY},
    {MM_REQ_COMPOSITION_LIST}, {MM_REQ_ITEM_COMPOSITION}, {MM_REQ_MAKE_ITEM, kInt, kItems3},
    {MM_REQ_REPAIR_ITEM, kWords4}, {MM_REQ_WEAPON_REFINE}, {MM_LISTSELECT94_ANSWER},
    {MM_LISTSELECT94_ANSWER2},
    // NPCs, shops, trade and vending
    {MM_CONTACTNPC, kNpc}, {MM_REQ_NEXT_DIALOG}, {MM_CHOOSE_MENU}, {MM_CLOSE_DIALOG},
    {MM_INPUT_NUMBER}, {MM_INPUT_STRING, kInt, kText}, {MM_CLOSE_NPC_WINDOWS},
    {MM_CLOSE_SHOP_WINDOWS}, {MM_SELECT_BUY}, {MM_SELECT_SELL}, {MM_REQ_BUY}, {MM_REQ_SELL},
    {MM_REQ_EXCHANGE}, {MM_ANSWER_EXCHANGE}, {MM_EXCHANGE_ADD_ITEM}, {MM_EXCHANGE_OK},
    {MM_REQ_CLOSE_STORE}, {MM_REQ_OPENSTORE, kText}, {MM_REQ_VENDING_BUY}, {MM_REQ_VENDING_LIST},
    {MM_REQ_CASHSHOP_BUY},
    // parties, guilds, friends and chat rooms
    {MM_REQ_CREATE_CHATROOM, kChatRoom}, {MM_REQ_CHANGE_CHATROOM, kChatRoom},
    {MM_REQ_JOIN_CHATROOM, kInt, kText}, {MM_REQ_CHATROOM_ROLE, kText},
    {MM_REQ_CHATROOM_EXPEL, kText}, {MM_REQ_LEAVE_CHATROOM}, {MM_MAKE_PARTY, kText},
    {MM_REQ_PARTY_SETTINGS}, {MM_REQ_PARTY_INVITE_BY_NAME, kText}, {MM_ANSWER_PARTY_INVITE},
    {MM_REQ_LEAVE_PARTY}, {MM_REQ_EXPEL_PARTY_MEMBER, kText}, {MM_REQ_PARTY_SETTING},
    {MM_REQ_GUILD_MENU}, {MM_REQ_GUILD_INFO}, {MM_REQ_GUILD_EMBLEM}, {MM_QUEUE_GUILD_EMBLEM},
    {MM_REQ_UPLOAD_EMBLEM, kData}, {MM_REQ_CHANGE_MEMBER_POSITIONS}, {MM_REQ_CHANGE_POSITION_INFO},
    {MM_REQ_DISBAND_GUILD, kText}, {MM_REQ_LEAVE_GUILD, kText},
    {MM_REQ_EXPEL_GUILD_MEMBER, kWords3, kText}, {MM_REQ_CREATE_GUILD, kText},
    {MM_REQ_GUILD_INVITE}, {MM_ANSWER_GUILD_INVITE}, {MM_REQ_GUILD_NOTICE, kInt, kText, kText},
    {MM_REQ_GUILD_ALLY}, {MM_REQ_GUILD_ALLY_REMOVE}, {MM_GUILD_MEMBER_STATUS, kText},
    {MM_ANSWER_FRIEND_REQUEST}, {MM_REQ_REMOVE_FRIEND},
    // pets, companions, mail, auctions, administrators and the rest
    {MM_REQ_PET_RENAME, kText}, {MM_REQ_HOMUN_RENAME, kText}, {MM_REQ_PET_EMOTION},
    {MM_REQ_PET_COMMAND}, {MM_REQ_HOMUN_COMMAND}, {MM_REQ_MERC_COMMAND}, {MM_HOMUN_AI_MESSAGE},
    {MM_REQ_OPEN_MAILBOX}, {MM_REQ_SEND_MAIL, kText, kText, kText}, {MM_REQ_MAIL_ATTACH},
    {MM_REQ_MAIL_RETURN, kInt, kText}, {MM_REQ_AUCTION_CREATE}, {MM_REQ_AUCTION_BID},
    {MM_GIVE_MANNER_POINT}, {MM_CHAT_BAN_REDUCE}, {MM_GM_CREATE, kText}, {MM_GM_MAP_MOVE, kText},
    {MM_GM_SWITCH}, {MM_GM_SET_CELL}, {MM_GM_BY_NAME, kText}, {MM_GM_BY_NAME5, kText},
    {MM_REQ_MEMBER_NAME}, {MM_REQUEST104_ANSWER}, {MM_REQ_SHORTCUT_CHANGE}, {MM_REQ_EQUIP_OPEN},
};

// The auction search reads its value as a text only for kind 4.
constexpr int32_t kAuctionSearch = MM_REQ_AUCTION_SEARCH;

class Input {
 public:
  Input(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
  bool Done() const { return p_ >= end_; }
  uint8_t Byte() { return p_ < end_ ? *p_++ : 0; }
  int32_t Int() {
    // Small values and edges more often than not.
    const uint8_t form = Byte();
    switch (form & 3) {
      case 0: return int32_t(Byte());
      case 1: return -int32_t(Byte());
      case 2: return int32_t(uint32_t(Byte()) << 8 | Byte());
      default: {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = v << 8 | Byte();
        return int32_t(v);
      }
    }
  }
  // A text of up to 6000 bytes (no NUL inside), in a buffer of exactly its size.
  const char* Text(std::vector<std::unique_ptr<char[]>>& keep) {
    size_t n = Byte();
    if (n == 255) n = size_t(Byte()) * 24 + Byte();
    auto buf = std::make_unique<char[]>(n + 1);
    for (size_t i = 0; i < n; ++i) {
      const uint8_t ch = Byte();
      buf[i] = char(ch ? ch : 'a');
    }
    buf[n] = 0;
    keep.push_back(std::move(buf));
    return keep.back().get();
  }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
};

void CheckRequest(const uint8_t* bytes, size_t size) {
  Check(size >= 2);
  const uint16_t id = ReadU16(bytes);
  if (GetPacketLengthTable().IsVariable(id)) {
    Check(size >= 4 && size <= RequestWriter::kMaxRequest);
    Check(ReadU16(bytes + 2) == size);
  } else {
    Check(GetPacketLength(id) == int(size));
  }
}

class FuzzMode : public GameMode {
 public:
  void ShowRequestBox(int32_t) override {}
};

ItemInfo FuzzItem(int32_t index, int32_t id, int32_t count) {
  ItemInfo item;
  item.m_itemIndex = index;
  item.SetItemName(id);
  item.m_num = count;
  return item;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static plat::testing::FakeClock clock(100000);
  RequestWriter::SetSink([](const uint8_t* b, size_t n) { CheckRequest(b, n); });
  Input in(data, size);
  // The lists the requests read, a little of each.
  g_session.m_inventory = {FuzzItem(2, 501, 1), FuzzItem(3, 1750, 30), FuzzItem(4, 601, 5)};
  g_session.m_arrowIndex = 3;
  g_session.m_storageList = {FuzzItem(7, 512, 40)};
  g_session.m_cartList = {FuzzItem(9, 513, 12)};
  g_session.m_purchaseList.clear();
  g_session.m_sellList.clear();
  g_session.m_shopSaleList.clear();
  g_session.m_vendingPurchaseList.clear();
  const int listLength = in.Byte() * 3;  // up to 765 entries: past every 2048-byte limit
  for (int i = 0; i < listLength; ++i) {
    g_session.m_purchaseList.push_back(FuzzItem(i, 501 + i, 1 + i % 3));
    g_session.m_sellList.push_back(FuzzItem(i, 501, 1));
    g_session.m_shopSaleList.push_back(i % 5 ? FuzzItem(i, 502, 2) : ItemInfo());
    g_session.m_vendingPurchaseList.push_back(FuzzItem(i, 503, 1));
  }
  g_guildInfo.m_pendingMemberPositions.clear();
  g_guildInfo.m_pendingPositionEdits.clear();
  for (int i = 0; i < listLength / 2; ++i) {
    g_guildInfo.m_pendingMemberPositions[i] = {i, i, 1};
    g_guildInfo.m_pendingPositionEdits[i].fill(uint8_t('x'));
  }
  g_guildInfo.m_canEditGuild = 1;

  // A world without actors (an actor would load its sprites); the balloon goes to a plain object.
  World world;
  WorldObject balloonTarget;
  FuzzMode mode;
  mode.m_world = &world;

  std::vector<std::unique_ptr<char[]>> texts;
  std::vector<std::unique_ptr<uint8_t[]>> blobs;
  GroundSkillRecord ground;
  GroundSkillTextRecord groundText;
  SkillInfo skill;
  NpcContactRecord npc;
  ChatRoomSettingsRecord room;
  ItemInfo item, items3[3];
  int32_t words[4];
  constexpr size_t kShapeCount = sizeof kShapes / sizeof kShapes[0];
  for (int step = 0; step < 64 && !in.Done(); ++step) {
    clock.Advance(uint32_t(in.Byte()) * 20);
    mode.m_blockRequests = in.Byte() & 1;
    const uint8_t pick = in.Byte();
    MessageShape shape =
        pick == 255 ? MessageShape{kAuctionSearch} : kShapes[pick % kShapeCount];
    intptr_t args[3];
    size_t dataSize = 0;
    const Arg kinds[3] = {shape.a, shape.b, shape.c};
    for (int k = 0; k < 3; ++k) {
      switch (kinds[k]) {
        case kInt: args[k] = in.Int(); break;
        case kText: args[k] = reinterpret_cast<intptr_t>(in.Text(texts)); break;
        case kGround:
          ground = {in.Int(), in.Int(), in.Int(), in.Int()};
          args[k] = reinterpret_cast<intptr_t>(&ground);
          break;
        case kGroundText:
          groundText = {in.Int(), in.Int(), in.Int(), in.Int(), in.Text(texts)};
          args[k] = reinterpret_cast<intptr_t>(&groundText);
          break;
        case kSkill:
          skill.m_skillId = in.Int();
          skill.m_type = 1 << (in.Byte() % 7);
          skill.m_level = in.Int();
          args[k] = reinterpret_cast<intptr_t>(&skill);
          break;
        case kNpc:
          npc = {in.Int(), in.Byte() & 1 ? 45 : in.Int(), in.Int()};
          args[k] = reinterpret_cast<intptr_t>(&npc);
          break;
        case kChatRoom:
          room.title = in.Text(texts);
          room.password = in.Byte() & 1 ? in.Text(texts) : nullptr;
          room.limit = in.Int();
          room.isPublic = in.Int();
          args[k] = reinterpret_cast<intptr_t>(&room);
          break;
        case kItem:
          item = FuzzItem(in.Int(), in.Int(), in.Int());
          args[k] = in.Byte() & 1 ? reinterpret_cast<intptr_t>(&item) : 0;
          break;
        case kItems3:
          for (ItemInfo& it : items3) it = FuzzItem(in.Int(), in.Int(), 1);
          args[k] = reinterpret_cast<intptr_t>(items3);
          break;
        case kWords4:
        case kWords3:
          for (int32_t& w : words) w = in.Int();
          args[k] = in.Byte() & 1 ? reinterpret_cast<intptr_t>(words) : -1;
          if (kinds[k] == kWords3 && args[k] == -1) args[k] = reinterpret_cast<intptr_t>(words);
          break;
        case kActor:
          args[k] = in.Byte() & 1 ? reinterpret_cast<intptr_t>(&balloonTarget) : 0;
          break;
        case kData: {
          // The emblem bytes; their size becomes the next argument.
          dataSize = size_t(in.Byte()) * 12;
          auto blob = std::make_unique<uint8_t[]>(dataSize + 1);
          std::memset(blob.get(), 0xEE, dataSize + 1);
          args[k] = reinterpret_cast<intptr_t>(blob.get());
          blobs.push_back(std::move(blob));
          break;
        }
      }
    }
    if (shape.a == kData) args[1] = intptr_t(dataSize);
    if (shape.id == kAuctionSearch) {
      args[0] = in.Byte() % 6;
      if (args[0] == 4) args[1] = reinterpret_cast<intptr_t>(in.Text(texts));
    }
    mode.SendMsg(shape.id, args[0], args[1], args[2]);
  }
  mode.m_world = nullptr;
  world.ClearObjects();
  RequestWriter::SetSink(nullptr);
  return 0;
}
