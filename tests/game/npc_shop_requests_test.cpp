// The NPC dialogue, shop, trade and vending requests as the game mode sends them: one table of
// messages with the bytes expected or "not sent", each sent request checked against its length
// rule; then the carts at the 2048-byte limit, the sale list, the typed text, the warp-portal lock
// and the trade guards.
#include <gtest/gtest.h>

#include <string>

#include "core/client_info.h"
#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "game/requests/request_messages.h"
#include "game/requests/request_writer.h"
#include "platform/testing/fake_clock.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "support/actor_kit_folder.h"
#include "support/numbered_msg_table.h"
#include "support/request_recorder.h"
#include "ui/ui_window_mgr.h"
#include "world/world.h"
#include "world/world_object.h"

namespace {

using qftest::ChatLineRecorder;
using qftest::CheckRequestLength;
using qftest::MatchBytes;
using qftest::RequestRecorder;

// Sends game mode messages and compares the recorded requests with byte patterns, where a null
// pattern stands for nothing sent. The tests fill the carts, sale list and inventory of the global
// session with small items made here, send one message, then check both the bytes and what is left
// in the session. Many steps build on the state left by the step before, such as a list emptied by
// a successful send or a pending flag, so their order matters. A fake clock drives the one-second
// guard on vending lists.
ItemInfo ShopItem(int32_t index, int32_t itemId, int32_t count, int32_t price = 0) {
  ItemInfo item;
  item.m_itemIndex = index;
  item.SetItemName(itemId);
  item.m_num = count;
  item.m_price = price;
  return item;
}

// Hex of the 16-bit little-endian value.
std::string Hex16(uint32_t v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X %02X", v & 0xFF, (v >> 8) & 0xFF);
  return buf;
}

// Each test gets a world with one actor standing in for the NPC, and a session emptied both before
// and after, because the session is global and would carry carts over to the next test. The mode
// holds a plain pointer to the world, which is taken back before the world's objects are cleared.
class NpcShopRequestsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qftest::LoadNumberedMsgTable(kit_, {}, SERVICE_KOREA);
    Clear();
    // This has to follow Clear, which sets the account id to 0. The "own vending list" row uses
    // the same 500.
    g_session.m_accountId = 500;
    // An NPC of id 0x0A000001 in sight.
    npc_ = new LocalPlayer();
    npc_->m_gid = 0x0A000001;
    world_.m_objectList.push_back(npc_);
    world_.m_actorList.push_back(npc_);
    mode_.m_world = &world_;
    // One second back, so the first vending list request of a test is not refused by the time
    // guard.
    mode_.m_lastVendingListTime = clock_.TimeMs() - 1000;
  }
  void TearDown() override {
    qftest::DropNumberedMessages(kit_);
    Clear();
    windowMgr.RemoveAllWindows();
    mode_.m_world = nullptr;
    world_.ClearObjects();
  }
  static void Clear() {
    g_session.ClearShopLists();
    g_session.m_shopSaleList.clear();
    g_session.m_vendingPurchaseList.clear();
    g_session.m_inventory.clear();
    g_session.ClearTradeSendSlots();
    g_session.m_accountId = 0;
    g_session.m_shopTitle.clear();
  }
  // A null becomes the empty pattern, so table rows and direct calls can both pass null for a
  // request that must not go out.
  void Expect(const char* bytes, const std::string& label) {
    qftest::ExpectOneRequest(requests_, bytes ? bytes : "", label);
  }

  qftest::ActorKitFolder kit_;  // the sprites every actor starts with
  plat::testing::FakeClock clock_{100000};
  RequestRecorder requests_;
  ChatLineRecorder chat_;
  World world_;
  LocalPlayer* npc_ = nullptr;
  GameMode mode_;
};

// The values a and b go to SendMsg unchanged, and their meaning depends on the message: most
// dialogue rows carry the NPC id in a, but the menu choice has the choice in a and the id in b.
struct NpcRow {
  const char* label;
  int32_t message;
  intptr_t a, b;
  bool dead;
  const char* bytes;  // null: not sent
};

// Numbers are little-endian in the patterns: NPC id 0x0A000001 reads "01 00 00 0A", and the input
// 1234, which is 0x04D2, reads "D2 04 00 00".
const NpcRow kNpcRows[] = {
    {"next", MM_REQ_NEXT_DIALOG, 0x0A000001, 0, false, "B9 00 01 00 00 0A"},
    {"menu choice", MM_CHOOSE_MENU, 3, 0x0A000001, false, "B8 00 01 00 00 0A 03"},
    {"close dialogue", MM_CLOSE_DIALOG, 0x0A000001, 0, false, "46 01 01 00 00 0A"},
    {"number", MM_INPUT_NUMBER, 0x0A000001, 1234, false, "43 01 01 00 00 0A D2 04 00 00"},
    {"number, NPC out of sight", MM_INPUT_NUMBER, 0x0A000002, 1234, false, nullptr},
    {"buy chosen", MM_SELECT_BUY, 0x0A000001, 0, false, "C5 00 01 00 00 0A 00"},
    {"sell chosen", MM_SELECT_SELL, 0x0A000001, 0, false, "C5 00 01 00 00 0A 01"},
    {"buy chosen while dead", MM_SELECT_BUY, 0x0A000001, 0, true, nullptr},
    {"trade answer", MM_ANSWER_EXCHANGE, 4, 0, false, "E6 00 04"},
    {"trade ok", MM_EXCHANGE_OK, 0, 0, false, "EB 00"},
    {"trade cancel", MM_CANCEL_EXCHANGE, 0, 0, false, "ED 00"},
    {"trade commit", MM_COMMIT_EXCHANGE, 0, 0, false, "EF 00"},
    {"close store", MM_REQ_CLOSE_STORE, 0, 0, false, "2E 01"},
    {"vending list", MM_REQ_VENDING_LIST, 77, 0, false, "30 01 4D 00 00 00"},
    {"own vending list", MM_REQ_VENDING_LIST, 500, 0, false, nullptr},
    {"cash shop, empty cart", MM_REQ_CASHSHOP_BUY, 100, 0, false, nullptr},
};

TEST_F(NpcShopRequestsTest, EachMessageSendsItsBytesOrIsRefused) {
  for (const NpcRow& row : kNpcRows) {
    mode_.m_blockRequests = row.dead ? 1 : 0;
    // Renewed for each row, because a vending list request sent by an earlier row would otherwise
    // make the time guard refuse a later one and hide the reason being tested.
    mode_.m_lastVendingListTime = clock_.TimeMs() - 1000;
    // The return value is 0 for sent and refused requests alike, so only the recorded bytes tell
    // them apart.
    EXPECT_EQ(mode_.SendMsg(row.message, row.a, row.b, 0), 0) << row.label;
    Expect(row.bytes, row.label);
  }
}

TEST_F(NpcShopRequestsTest, WarpPortalClickIsHeldByTheActionLock) {
  // The records are passed by address inside an integer argument, so they must stay alive until
  // SendMsg returns.
  const NpcContactRecord portal{0x0A000001, 45, 1};
  const NpcContactRecord npc{0x0A000003, 100, 0};
  mode_.SendMsg(MM_CONTACTNPC, reinterpret_cast<intptr_t>(&portal), 0, 0);
  Expect("90 00 01 00 00 0A 01", "first portal click");
  EXPECT_EQ(mode_.m_actionLock, 1);
  mode_.SendMsg(MM_CONTACTNPC, reinterpret_cast<intptr_t>(&portal), 0, 0);
  Expect(nullptr, "second portal click");
  // The lock is still 1 from the first portal click, yet this contact goes out, so the lock holds
  // back portals and not other NPCs.
  mode_.SendMsg(MM_CONTACTNPC, reinterpret_cast<intptr_t>(&npc), 0, 0);
  Expect("90 00 03 00 00 0A 00", "an NPC is not held");
}

TEST_F(NpcShopRequestsTest, TypedTextForTheNpc) {
  // A request takes 9 bytes besides the text: 2 for the id, 2 for the length, 4 for the NPC and 1
  // for the closing zero. With a limit of 2048, 2039 characters just fit and 2040 do not.
  const std::string field(RequestWriter::kMaxRequest - 9, 'f');
  const std::string over(RequestWriter::kMaxRequest - 8, 'o'), huge(5000, 'h');
  struct Case {
    const char* label;
    int32_t npcId;
    const std::string* text;
    bool sent;
  } cases[] = {
      {"empty", 0x0A000001, nullptr, true},
      {"NPC id 0", 0, &field, true},  // 2048 bytes whole
      {"one byte over", 0x0A000001, &over, false},
      {"5000 bytes", 0x0A000001, &huge, false},
      {"NPC out of sight", 0x0A000009, nullptr, false},
  };
  for (const Case& c : cases) {
    mode_.SendMsg(MM_INPUT_STRING, c.npcId, c.text ? reinterpret_cast<intptr_t>(c.text->c_str()) : 0,
                  0);
    if (!c.sent) {
      Expect(nullptr, c.label);
      continue;
    }
    const size_t n = c.text ? c.text->size() : 0;
    std::string pattern = "D5 01 " + Hex16(uint32_t(9 + n)) + " ";
    char id[16];
    std::snprintf(id, sizeof id, "%02X %02X %02X %02X", c.npcId & 0xFF, (c.npcId >> 8) & 0xFF,
                  (c.npcId >> 16) & 0xFF, (c.npcId >> 24) & 0xFF);
    pattern += id;
    // The one non-empty text that is sent consists of the letter f, byte 66, so the pattern can
    // name that byte and a repeat count.
    if (n) pattern += " 66*" + std::to_string(n);
    pattern += " 00";
    Expect(pattern.c_str(), c.label);
  }
}

TEST_F(NpcShopRequestsTest, ShopCartsStopAt2048Bytes) {
  // 511 items make 2048 bytes and go; 512 make 2052: nothing is sent and the cart stays.
  for (int n : {511, 512}) {
    g_session.ClearShopLists();
    // Each item takes 4 bytes after the 4 of the header: 4 + 511 * 4 = 2048.
    for (int i = 0; i < n; ++i) g_session.m_purchaseList.push_back(ShopItem(i, 501, 2));
    mode_.SendMsg(MM_REQ_BUY, 0, 0, 0);
    if (n == 511) {
      ASSERT_EQ(requests_.sent.size(), 1u);
      EXPECT_EQ(requests_.sent[0].size(), 2048u);
      // The first 12 bytes cover the header and two items. The length 2048 reads "00 08", and each
      // item is count 2 followed by id 501, "F5 01".
      EXPECT_EQ(MatchBytes(std::vector<uint8_t>(requests_.sent[0].begin(),
                                                requests_.sent[0].begin() + 12),
                           "C8 00 00 08 02 00 F5 01 02 00 F5 01"),
                "");
      EXPECT_EQ(CheckRequestLength(requests_.sent[0]), "");
      EXPECT_EQ(g_session.GetPurchaseCount(), 0);
    } else {
      EXPECT_TRUE(requests_.sent.empty());
      EXPECT_EQ(g_session.GetPurchaseCount(), 512);
    }
    // Cleared by hand so that the check for nothing sent in the second round does not see the
    // request of the first.
    requests_.sent.clear();
  }
  // The sell cart: index then count; an empty cart sends nothing but is still cleared.
  g_session.ClearShopLists();
  g_session.m_sellList = {ShopItem(3, 501, 4), ShopItem(9, 502, 1)};
  mode_.SendMsg(MM_REQ_SELL, 0, 0, 0);
  Expect("C9 00 0C 00 03 00 04 00 09 00 01 00", "sell");
  EXPECT_EQ(g_session.GetSellCount(), 0);
  mode_.SendMsg(MM_REQ_SELL, 0, 0, 0);
  Expect(nullptr, "empty sell cart");
  g_session.m_sellList = {ShopItem(3, 501, 4)};
  // A blocked sale also empties the cart, unlike the oversized purchase above, which keeps it for
  // another try.
  mode_.m_blockRequests = 1;
  mode_.SendMsg(MM_REQ_SELL, 0, 0, 0);
  Expect(nullptr, "sell while dead");
  EXPECT_EQ(g_session.GetSellCount(), 0);
}

TEST_F(NpcShopRequestsTest, OpeningTheShopWritesOnlyTheItemsItHas) {
  // An empty sale list: the open flag 0.
  mode_.SendMsg(MM_REQ_OPENSTORE, reinterpret_cast<intptr_t>("My shop"), 1, 0);
  // The fixed part is 85 bytes, 55 in hex: 4 of header, 80 of title and 1 open flag. The 7 letters
  // of the title are padded with 73 zeros.
  Expect("B2 01 55 00 4D 79 20 73 68 6F 70 00*73 00", "empty list");
  // Two items and an empty record between them: the length counts the two written.
  g_session.m_shopSaleList = {ShopItem(2, 501, 3, 100), ItemInfo(), ShopItem(5, 502, 1, 70000)};
  mode_.SendMsg(MM_REQ_OPENSTORE, reinterpret_cast<intptr_t>("Shop"), 1, 0);
  // Each item adds 8 bytes: index, count and a 4-byte price. Two make 85 + 16 = 101, or 65 in hex,
  // and the price 70000 reads "70 11 01 00".
  Expect("B2 01 65 00 53 68 6F 70 00*76 01 02 00 03 00 64 00 00 00 05 00 01 00 70 11 01 00",
         "two items");
  EXPECT_EQ(g_session.m_shopTitle, "Shop");
  EXPECT_EQ(g_session.GetShopSaleCount(), 0);
  // Not opening: an empty title and the flag 0 whatever the list.
  g_session.m_shopSaleList = {ShopItem(2, 501, 3, 100)};
  mode_.SendMsg(MM_REQ_OPENSTORE, reinterpret_cast<intptr_t>("Shop"), 0, 0);
  // The item is still written, giving 85 + 8 = 93 bytes, 5D in hex. Sending also empties the list,
  // which the long title case below relies on for its length of 85.
  Expect("B2 01 5D 00 00*80 00 02 00 03 00 64 00 00 00", "not opened");
  // A long title is cut to 79 bytes and ended.
  const std::string title(200, 't');
  mode_.SendMsg(MM_REQ_OPENSTORE, reinterpret_cast<intptr_t>(title.c_str()), 1, 0);
  Expect("B2 01 55 00 74*79 00 00", "long title");
  // 246 items would pass 2048 bytes: not sent, the list kept.
  for (int i = 0; i < 246; ++i) g_session.m_shopSaleList.push_back(ShopItem(i, 501, 1, 1));
  mode_.SendMsg(MM_REQ_OPENSTORE, reinterpret_cast<intptr_t>("Shop"), 1, 0);
  Expect(nullptr, "246 items");
  EXPECT_EQ(g_session.GetShopSaleCount(), 246);
  g_session.m_shopSaleList.pop_back();
  mode_.SendMsg(MM_REQ_OPENSTORE, reinterpret_cast<intptr_t>("Shop"), 1, 0);
  ASSERT_EQ(requests_.sent.size(), 1u);
  EXPECT_EQ(requests_.sent[0].size(), 85u + 8u * 245u);
  EXPECT_EQ(CheckRequestLength(requests_.sent[0]), "");
}

TEST_F(NpcShopRequestsTest, VendingPurchaseAndTheListGuard) {
  mode_.SendMsg(MM_REQ_VENDING_BUY, 77, 0, 0);
  Expect(nullptr, "empty cart");
  g_session.m_vendingPurchaseList = {ShopItem(4, 501, 2), ShopItem(7, 502, 9)};
  mode_.SendMsg(MM_REQ_VENDING_BUY, 77, 0, 0);
  // Here the count comes before the index, the reverse of the sell cart. The length is 8 + 2 * 4 =
  // 16.
  Expect("34 01 10 00 4D 00 00 00 02 00 04 00 09 00 07 00", "two items");
  // The other player's shop list: once a second, not while a shop window is open.
  mode_.SendMsg(MM_REQ_VENDING_LIST, 77, 0, 0);
  Expect("30 01 4D 00 00 00", "first");
  clock_.Advance(999);
  mode_.SendMsg(MM_REQ_VENDING_LIST, 77, 0, 0);
  Expect(nullptr, "999 ms later");
  clock_.Advance(1);
  windowMgr.MakeWindow(43);
  mode_.SendMsg(MM_REQ_VENDING_LIST, 77, 0, 0);
  Expect(nullptr, "a shop window open");
  windowMgr.DeleteWindow(43);
  // No time has passed since the refusal with the window open, so this shows that a refused
  // request does not restart the second.
  mode_.SendMsg(MM_REQ_VENDING_LIST, 77, 0, 0);
  Expect("30 01 4D 00 00 00", "1000 ms later");
}

TEST_F(NpcShopRequestsTest, TradeRequestsAndTheirGuards) {
  mode_.SendMsg(MM_REQ_EXCHANGE, 42, 0, 0);
  Expect(nullptr, "name not cached");
  // The partner's name is taken from this cache, and without an entry the trade request is not
  // sent.
  mode_.m_actorNameCache[42].texts[0] = "Trader";
  mode_.SendMsg(MM_REQ_EXCHANGE, 42, 0, 0);
  Expect("E4 00 2A 00 00 00", "name cached");
  EXPECT_EQ(mode_.m_exchangePartnerName, "Trader");

  g_session.m_inventory = {ShopItem(2, 501, 5), ShopItem(3, 502, 1)};
  mode_.SendMsg(MM_EXCHANGE_ADD_ITEM, 2, 6, 0);
  Expect(nullptr, "more than the stack");
  mode_.SendMsg(MM_EXCHANGE_ADD_ITEM, 2, 5, 0);
  Expect("E8 00 02 00 05 00 00 00", "first add");
  EXPECT_EQ(mode_.m_exchangeAddCount, 5);
  mode_.SendMsg(MM_EXCHANGE_ADD_ITEM, 3, 1, 0);
  Expect(nullptr, "second add before the answer");
  // Cleared by hand in place of the server's answer, since an add stays pending until then and
  // blocks the next.
  mode_.m_exchangeItemPending = 0;
  // Index 0 means zeny instead of an inventory item, and the count is then the amount: 1000 reads
  // "E8 03 00 00".
  mode_.SendMsg(MM_EXCHANGE_ADD_ITEM, 0, 1000, 0);
  Expect("E8 00 00 00 E8 03 00 00", "zeny");
  // An item already in the trade, the zeny once they stand in it, and a full trade list, are
  // told.
  mode_.m_exchangeItemPending = 0;
  g_session.AddTradeSendItem(ShopItem(3, 502, 1));
  mode_.SendMsg(MM_EXCHANGE_ADD_ITEM, 3, 1, 0);
  Expect(nullptr, "already in the trade");
  g_session.SetTradeSendZeny(1000);
  mode_.SendMsg(MM_EXCHANGE_ADD_ITEM, 0, 500, 0);
  Expect(nullptr, "zeny already in the trade");
  // The indexes start at 10, so none equals the index 2 offered next, and its refusal comes from
  // the full list and not from a duplicate.
  for (int i = 0; i < Session::kSlotCount; ++i) g_session.AddTradeSendItem(ShopItem(10 + i, 503, 1));
  mode_.SendMsg(MM_EXCHANGE_ADD_ITEM, 2, 1, 0);
  Expect(nullptr, "trade full");
  const auto& lines = ChatLineRecorder::Lines();
  // Three lines for six refusals: the missing name, the oversized stack and the pending add are
  // refused without a word in the chat.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, GetMsgStr(51));
  EXPECT_EQ(lines[1].text, GetMsgStr(51));
  EXPECT_EQ(lines[2].text, GetMsgStr(297));
  g_session.SetTradeSendZeny(0);
}

TEST_F(NpcShopRequestsTest, CashShopBuysTheFirstCartItem) {
  g_session.m_purchaseList = {ShopItem(0, 12000, 3), ShopItem(0, 12001, 1)};
  mode_.SendMsg(MM_REQ_CASHSHOP_BUY, 0x01020304, 0, 0);
  // The item id 12000 reads "E0 2E", then come the count 3 and the first argument of the message
  // as 4 bytes. The second item is not sent, yet the whole cart is emptied.
  Expect("88 02 E0 2E 03 00 04 03 02 01", "first item");
  EXPECT_EQ(g_session.GetPurchaseCount(), 0);
}

TEST_F(NpcShopRequestsTest, ClosingTheNpcWindows) {
  // Values other than the expected ones are set first, so that the checks after the message prove
  // a reset.
  mode_.m_isBusy = 1;
  mode_.m_npcImageName = "picture.bmp";
  mode_.m_npcImagePos = 2;
  for (int32_t id : std::initializer_list<int32_t>{WID_SAYDIALOGWND, WID_CHOOSEWND, 22, 24, 43}) windowMgr.MakeWindow(id);
  mode_.SendMsg(MM_CLOSE_NPC_WINDOWS, 0, 0, 0);
  EXPECT_EQ(mode_.m_isBusy, 0);
  for (int32_t id : std::initializer_list<int32_t>{WID_SAYDIALOGWND, WID_CHOOSEWND, 22, 24, 43})
    EXPECT_EQ(windowMgr.WindowOf(id), nullptr) << id;
  EXPECT_EQ(mode_.m_npcImagePos, -1);
  EXPECT_EQ(mode_.m_npcImageName, "");
}

}  // namespace
