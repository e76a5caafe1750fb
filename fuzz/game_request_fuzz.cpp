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
  Arg a, b, c;
};

// The messages of the requests with the kinds of their arguments.
const MessageShape kShapes[] = {
    {MM_REQ_MOVE, kInt, kInt, kInt}, {MM_REQ_CHANGE_DIR, kInt, kInt, kInt},
    {MM_REQ_ACTION, kInt, kInt, kInt}, {MM_REQ_PICKUP_ITEM, kInt, kInt, kInt},
    {MM_USE_SKILL, kInt, kInt, kInt}, {MM_USE_SKILL_ON_GROUND, kGround, kInt, kInt},
    {MM_USE_SKILL_ON_GROUND_TEXT, kGroundText, kInt, kInt}, {MM_REQ_SKILL_UP, kInt, kInt, kInt},
    {MM_SELECT_WARP, kText, kInt, kInt}, {MM_REQ_MEMO, kInt, kInt, kInt},
    {MM_REQ_STOP_ACTION, kInt, kInt, kInt}, {MM_REQ_EMOTION, kInt, kInt, kInt},
    {MM_EMOTION_DONE, kInt, kInt, kInt}, {MM_REQ_STATUS_UP, kInt, kInt, kInt},
    {MM_REQ_STATUS_UP2, kInt, kInt, kInt}, {MM_REQ_RESTART, kInt, kInt, kInt},
    {MM_REQ_QUIT, kInt, kInt, kInt}, {MM_QUIT_REQUEST, kInt, kInt, kInt},
    {MM_REQ_USER_COUNT, kInt, kInt, kInt}, {MM_REQ_BLACKSMITH_RANK, kInt, kInt, kInt},
    {MM_REQ_MISC_RANK_4051, kInt, kInt, kInt}, {MM_REQ_TURN_WHILE_SITTING, kInt, kInt, kInt},
    {MM_REQ_PLAYER_REQUEST, kInt, kInt, kInt}, {MM_USE_SKILL_FROM_LIST, kSkill, kInt, kInt},
    {MM_ARM_SKILL, kInt, kSkill, kInt}, {MM_RESET_SKILL_USE, kInt, kInt, kInt},
    {MM_WHEEL_UP, kInt, kInt, kInt}, {MM_WHEEL_DOWN, kInt, kInt, kInt},
    {MM_SKILL_SHOUT, kInt, kActor, kInt},
    // items and drag and drop
    {MM_DRAG_INVENTORY_ITEM, kInt, kInt, kInt}, {MM_DRAG_EQUIPPED_ITEM, kInt, kInt, kInt},
    {MM_DRAG_ITEM_RECORD, kItem, kInt, kInt}, {MM_DRAG_PURCHASE_ITEM, kInt, kInt, kInt},
    {MM_DRAG_SELL_ITEM, kText, kInt, kInt}, {MM_DRAG_STORAGE_ITEM, kInt, kInt, kInt},
    {MM_DRAG_INVENTORY_ITEM2, kInt, kInt, kInt}, {MM_DRAG_SKILL, kInt, kText, kInt},
    {MM_DRAG_CART_ITEM, kInt, kInt, kInt}, {MM_DRAG_SHOP_SALE_ITEM, kInt, kInt, kInt},
    {MM_DRAG_SHOP_MIRROR_ITEM, kInt, kInt, kInt}, {MM_DRAG_ITEM_RECORD2, kItem, kInt, kInt},
    {MM_DRAG_VENDING_ITEM, kInt, kInt, kInt}, {MM_DRAG_ITEM_BY_ID, kText, kInt, kInt},
    {MM_DRAG_SKILL2, kInt, kText, kInt}, {MM_DRAG_MAIL_ITEM, kInt, kInt, kInt},
    {MM_DRAG_SKILL3, kInt, kText, kInt}, {MM_CANCEL_DRAG, kInt, kInt, kInt},
    {MM_DROP_DRAGGED, kInt, kInt, kInt}, {MM_DROP_DRAGGED_COUNT, kInt, kInt, kInt},
    {MM_REQ_DROP_ITEM, kInt, kInt, kInt}, {MM_USE_ITEM, kInt, kInt, kInt},
    {MM_WEAR_EQUIP, kInt, kInt, kInt}, {MM_WEAR_EQUIP_ARROW, kInt, kInt, kInt},
    {MM_TAKEOFF_EQUIP, kInt, kInt, kInt}, {MM_MOVE_TO_STORAGE, kInt, kInt, kInt},
    {MM_MOVE_FROM_STORAGE, kInt, kInt, kInt}, {MM_MOVE_TO_CART, kInt, kInt, kInt},
    {MM_MOVE_FROM_CART, kInt, kInt, kInt}, {MM_MOVE_STORAGE_TO_CART, kInt, kInt, kInt},
    {MM_MOVE_CART_TO_STORAGE, kInt, kInt, kInt}, {MM_CLOSE_STORAGE, kInt, kInt, kInt},
    {MM_REQ_CART_OFF, kInt, kInt, kInt}, {MM_REQ_CHANGE_CART, kInt, kInt, kInt},
    {MM_REQ_IDENTIFY, kInt, kInt, kInt}, {MM_REQ_COMPOSITION_LIST, kInt, kInt, kInt},
    {MM_REQ_ITEM_COMPOSITION, kInt, kInt, kInt}, {MM_REQ_MAKE_ITEM, kInt, kItems3, kInt},
    {MM_REQ_REPAIR_ITEM, kWords4, kInt, kInt}, {MM_REQ_WEAPON_REFINE, kInt, kInt, kInt},
    {MM_LISTSELECT94_ANSWER, kInt, kInt, kInt}, {MM_LISTSELECT94_ANSWER2, kInt, kInt, kInt},
    // NPCs, shops, trade and vending
    {MM_CONTACTNPC, kNpc, kInt, kInt}, {MM_REQ_NEXT_DIALOG, kInt, kInt, kInt},
    {MM_CHOOSE_MENU, kInt, kInt, kInt}, {MM_CLOSE_DIALOG, kInt, kInt, kInt},
    {MM_INPUT_NUMBER, kInt, kInt, kInt}, {MM_INPUT_STRING, kInt, kText, kInt},
    {MM_CLOSE_NPC_WINDOWS, kInt, kInt, kInt}, {MM_CLOSE_SHOP_WINDOWS, kInt, kInt, kInt},
    {MM_SELECT_BUY, kInt, kInt, kInt}, {MM_SELECT_SELL, kInt, kInt, kInt},
    {MM_REQ_BUY, kInt, kInt, kInt}, {MM_REQ_SELL, kInt, kInt, kInt},
    {MM_REQ_EXCHANGE, kInt, kInt, kInt}, {MM_ANSWER_EXCHANGE, kInt, kInt, kInt},
    {MM_EXCHANGE_ADD_ITEM, kInt, kInt, kInt}, {MM_EXCHANGE_OK, kInt, kInt, kInt},
    {MM_REQ_CLOSE_STORE, kInt, kInt, kInt}, {MM_REQ_OPENSTORE, kText, kInt, kInt},
    {MM_REQ_VENDING_BUY, kInt, kInt, kInt}, {MM_REQ_VENDING_LIST, kInt, kInt, kInt},
    {MM_REQ_CASHSHOP_BUY, kInt, kInt, kInt},
    // parties, guilds, friends and chat rooms
    {MM_REQ_CREATE_CHATROOM, kChatRoom, kInt, kInt}, {MM_REQ_CHANGE_CHATROOM, kChatRoom, kInt, kInt},
    {MM_REQ_JOIN_CHATROOM, kInt, kText, kInt}, {MM_REQ_CHATROOM_ROLE, kText, kInt, kInt},
    {MM_REQ_CHATROOM_EXPEL, kText, kInt, kInt}, {MM_REQ_LEAVE_CHATROOM, kInt, kInt, kInt},
    {MM_MAKE_PARTY, kText, kInt, kInt}, {MM_REQ_PARTY_SETTINGS, kInt, kInt, kInt},
    {MM_REQ_PARTY_INVITE_BY_NAME, kText, kInt, kInt}, {MM_ANSWER_PARTY_INVITE, kInt, kInt, kInt},
    {MM_REQ_LEAVE_PARTY, kInt, kInt, kInt}, {MM_REQ_EXPEL_PARTY_MEMBER, kText, kInt, kInt},
    {MM_REQ_PARTY_SETTING, kInt, kInt, kInt}, {MM_REQ_GUILD_MENU, kInt, kInt, kInt},
    {MM_REQ_GUILD_INFO, kInt, kInt, kInt}, {MM_REQ_GUILD_EMBLEM, kInt, kInt, kInt},
    {MM_QUEUE_GUILD_EMBLEM, kInt, kInt, kInt}, {MM_REQ_UPLOAD_EMBLEM, kData, kInt, kInt},
    {MM_REQ_CHANGE_MEMBER_POSITIONS, kInt, kInt, kInt}, {MM_REQ_CHANGE_POSITION_INFO, kInt, kInt, kInt},
    {MM_REQ_DISBAND_GUILD, kText, kInt, kInt}, {MM_REQ_LEAVE_GUILD, kText, kInt, kInt},
    {MM_REQ_EXPEL_GUILD_MEMBER, kWords3, kText, kInt}, {MM_REQ_CREATE_GUILD, kText, kInt, kInt},
    {MM_REQ_GUILD_INVITE, kInt, kInt, kInt}, {MM_ANSWER_GUILD_INVITE, kInt, kInt, kInt},
    {MM_REQ_GUILD_NOTICE, kInt, kText, kText}, {MM_REQ_GUILD_ALLY, kInt, kInt, kInt},
    {MM_REQ_GUILD_ALLY_REMOVE, kInt, kInt, kInt}, {MM_GUILD_MEMBER_STATUS, kText, kInt, kInt},
    {MM_ANSWER_FRIEND_REQUEST, kInt, kInt, kInt}, {MM_REQ_REMOVE_FRIEND, kInt, kInt, kInt},
    // pets, companions, mail, auctions, administrators and the rest
    {MM_REQ_PET_RENAME, kText, kInt, kInt}, {MM_REQ_HOMUN_RENAME, kText, kInt, kInt},
    {MM_REQ_PET_EMOTION, kInt, kInt, kInt}, {MM_REQ_PET_COMMAND, kInt, kInt, kInt},
    {MM_REQ_HOMUN_COMMAND, kInt, kInt, kInt}, {MM_REQ_MERC_COMMAND, kInt, kInt, kInt},
    {MM_HOMUN_AI_MESSAGE, kInt, kInt, kInt}, {MM_REQ_OPEN_MAILBOX, kInt, kInt, kInt},
    {MM_REQ_SEND_MAIL, kText, kText, kText}, {MM_REQ_MAIL_ATTACH, kInt, kInt, kInt},
    {MM_REQ_MAIL_RETURN, kInt, kText, kInt}, {MM_REQ_AUCTION_CREATE, kInt, kInt, kInt},
    {MM_REQ_AUCTION_BID, kInt, kInt, kInt}, {MM_GIVE_MANNER_POINT, kInt, kInt, kInt},
    {MM_CHAT_BAN_REDUCE, kInt, kInt, kInt}, {MM_GM_CREATE, kText, kInt, kInt},
    {MM_GM_MAP_MOVE, kText, kInt, kInt}, {MM_GM_SWITCH, kInt, kInt, kInt},
    {MM_GM_SET_CELL, kInt, kInt, kInt}, {MM_GM_BY_NAME, kText, kInt, kInt},
    {MM_GM_BY_NAME5, kText, kInt, kInt}, {MM_REQ_MEMBER_NAME, kInt, kInt, kInt},
    {MM_REQUEST104_ANSWER, kInt, kInt, kInt}, {MM_REQ_SHORTCUT_CHANGE, kInt, kInt, kInt},
    {MM_REQ_EQUIP_OPEN, kInt, kInt, kInt},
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
        pick == 255 ? MessageShape{kAuctionSearch, kInt, kInt, kInt} : kShapes[pick % kShapeCount];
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
