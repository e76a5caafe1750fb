// Dealing end to end on the OpenGL device (SDL offscreen, Mesa's software renderer in CI) against
// a scripted map server on loopback, in a generated map: an NPC shop offers its goods, the real
// shop list and purchase cart open and are drawn (the frame matches a committed image,
// QUILLFEN_UPDATE_GOLDEN=1 rewrites it), the cart bought reaches the server as the purchase request
// and the server's answer closes the shop with its chat line; a trade accepted opens the trade
// window with the partner, the partner's item and the result arrive; a storage visit lists, takes
// out and closes. The merchant's side: the server's cart totals and list fill the cart; another
// player's shop opens its list and purchase cart (a second committed image), the cart bought
// reaches the server as the vending purchase and its answer prints the result; the own shop's
// set-up opens, the own shop list opens its window, and a sale of the last piece says so. Windows
// whose classes are not built yet are recording placeholders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "core/client_info.h"
#include "core/resource_manager.h"
#include "datakit/skin_writer.h"
#include "engine/renderer.h"
#include "game/game_mode.h"
#include "game/requests/request_messages.h"
#include "session/session.h"
#include "support/demo_msg_table.h"
#include "support/game_mode_scene.h"
#include "support/golden_image.h"
#include "support/packet_builder.h"
#include "support/recording_windows.h"
#include "support/request_recorder.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/ui_question_wnds.h"
#include "world/world.h"

namespace {

namespace dealfs = std::filesystem;

constexpr int kDealW = 640, kDealH = 320;
constexpr int kChatLineMsg = 37;  // the chat window's new line

constexpr uint32_t kVendor = 150077;

// A generated map with the item windows' pictures and the demo's message texts, entered, with
// 100000 zeny; TearDown puts the session, the service and the resources back.
class DealEndToEnd : public qftest::GameModeScene {
 protected:
  bool EnterDealMap(GameMode& mode, uint32_t seed, int models) {
    datakit::MapGeneratorDesc desc;
    desc.width = desc.height = 24;
    desc.models = models;
    desc.seed = seed;
    std::vector<datakit::SampleFile> pictures = datakit::SkinWriter::StandardFiles();
    datakit::SkinWriter::AddItemWindowPictures(&pictures);
    for (const auto& f : pictures) data.Write(f.name, f.bytes);
    if (!Start(desc, kDealW, kDealH)) return false;
    entered_ = true;
    savedService_ = g_clientInfo.m_serviceType;  // the table sets it
    qftest::LoadDemoMsgTable(data, {}, SERVICE_AMERICA);
    Enter(mode);
    EXPECT_TRUE(server->WaitForBytes(2 + 8));  // map loaded, time request
    mode.m_world->WaitModelThread();
    server->ClearReceived();
    savedZeny_ = g_session.m_zeny;
    g_session.m_zeny = 100000;
    return true;
  }
  void TearDown() override {
    if (entered_) {
      g_session.ClearTradeReceiveSlots();
      g_session.m_tradeReceiveZeny = 0;
      g_session.ClearVendorItems();
      g_session.m_zeny = savedZeny_;
      qftest::DropNumberedMessages(data);
      g_clientInfo.m_serviceType = savedService_;
      GetResourceManager()->UnloadAll();  // the item windows' pictures of this folder
    }
    qftest::GameModeScene::TearDown();
  }

 private:
  bool entered_ = false;
  int32_t savedService_ = 0, savedZeny_ = 0;
};

// Texts the recording windows copy: a chat line, the trade partner's name.
std::string DealDecoder(int id, int message, const intptr_t* a) {
  if (id == WID_CHATWND && message == kChatLineMsg) return qftest::RecordingWindows::Text(a[0]);
  if (id == WID_EXCHANGEWND && message == 50) return qftest::RecordingWindows::Text(a[0]);
  return "";
}

// The chat lines the chat window was given, as "text/colour".
std::vector<std::string> ChatLines(qftest::RecordingWindows& windows) {
  std::vector<std::string> out;
  for (const qftest::WindowMsg& m : windows.Of(WID_CHATWND))
    if (m.message == kChatLineMsg) {
      char colour[16];
      std::snprintf(colour, sizeof colour, "%x", unsigned(m.a[1]));
      out.push_back(m.data + "/" + colour);
    }
  return out;
}

TEST_F(DealEndToEnd, ShopPurchaseTradeAndStorageGoThroughTheServer) {
  GameMode mode;
  if (!EnterDealMap(mode, 11, 2)) GTEST_SKIP() << "no OpenGL device";
  qftest::RecordingWindows windows(
      {WID_CHATWND, WID_CHOOSESELLBUYWND, WID_EXCHANGEWND, WID_ITEMSTOREWND}, DealDecoder);
  windowMgr.MakeWindow(WID_CHATWND);

  // The shop: the choice of buying or selling names its NPC; buying is asked for.
  ASSERT_TRUE(server->Send(qftest::PacketBuilder(0x00c4, 6).U32(2, 50001).Build()));
  ASSERT_TRUE(PollUntil(mode, [] { return windowMgr.WindowOf(WID_CHOOSESELLBUYWND) != nullptr; }));
  ASSERT_EQ(windows.MessageIds(WID_CHOOSESELLBUYWND), std::vector<int>{UM_SETNAID});
  EXPECT_EQ(windows.Of(WID_CHOOSESELLBUYWND)[0].a[0], 50001);
  mode.SendMsg(MM_SELECT_BUY, 50001, 0, 0);
  ASSERT_TRUE(server->WaitForBytes(7));
  EXPECT_EQ(ReceivedOf(0x00c5), (std::vector<qftest::Bytes>{{0xc5, 0x00, 0x51, 0xc3, 0, 0, 0}}));

  // The goods: two kinds, the second at a discount.
  qftest::PacketBuilder goods = qftest::PacketBuilder::Variable(0x00c6);
  goods.I32(4, 500).I32(8, 500).U8(12, 0).U16(13, 501);
  goods.I32(15, 1500).I32(19, 1200).U8(23, 4).U16(24, 1201);
  ASSERT_TRUE(server->Send(goods.Build()));
  ASSERT_TRUE(PollUntil(mode, [] { return windowMgr.WindowOf(WID_ITEMPURCHASEWND) != nullptr; }));
  ASSERT_NE(windowMgr.WindowOf(WID_ITEMSHOPWND), nullptr);
  ASSERT_EQ(g_session.m_storeItemList.size(), 2u);
  // Three of the first in the cart, as a drag from the list would put them.
  ItemInfo bought = g_session.GetStoreItemAt(0);
  bought.m_num = 3;
  ASSERT_TRUE(g_session.AddPurchaseItem(bought));
  windowMgr.WindowOf(WID_ITEMPURCHASEWND)->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
  UIWindow* list = windowMgr.WindowOf(WID_ITEMSHOPWND);
  UIWindow* cart = windowMgr.WindowOf(WID_ITEMPURCHASEWND);
  int cutW = 0, cutH = 0;
  const std::vector<uint8_t> cut = DrawSideBySide(list, cart, &cutW, &cutH);
  qftest::ExpectMatchesGolden(dealfs::path(__FILE__).parent_path() / "data" / "deal_shop.png", cutW,
                              cutH, cut);

  mode.SendMsg(MM_REQ_BUY, 0, 0, 0);
  ASSERT_TRUE(server->WaitForBytes(7 + 8));
  EXPECT_EQ(ReceivedOf(0x00c8),
            (std::vector<qftest::Bytes>{{0xc8, 0x00, 0x08, 0x00, 0x03, 0x00, 0xf5, 0x01}}));
  EXPECT_EQ(windowMgr.WindowOf(WID_ITEMSHOPWND), nullptr);
  ASSERT_TRUE(server->Send(qftest::PacketBuilder(0x00ca, 3).U8(2, 0).Build()));
  ASSERT_TRUE(PollUntil(mode, [&] { return !ChatLines(windows).empty(); }));
  EXPECT_EQ(ChatLines(windows), std::vector<std::string>{std::string(GetMsgStr(54)) + "/ffff00"});
  server->ClearReceived();
  windows.Clear();

  // A trade: the request is accepted, the partner's answer opens the trade window with the name.
  ASSERT_TRUE(server->Send(qftest::PacketBuilder(0x00e5, 26).Text(2, "Trader", 24).Build()));
  ASSERT_TRUE(PollUntil(mode, [] { return windowMgr.WindowOf(32) != nullptr; }));
  mode.SendMsg(MM_ANSWER_EXCHANGE, 3, 0, 0);
  windowMgr.DeleteWindow(32);
  ASSERT_TRUE(server->WaitForBytes(3));
  EXPECT_EQ(ReceivedOf(0x00e6), (std::vector<qftest::Bytes>{{0xe6, 0x00, 0x03}}));
  ASSERT_TRUE(server->Send(qftest::PacketBuilder(0x00e7, 3).U8(2, 3).Build()));
  ASSERT_TRUE(PollUntil(mode, [] { return windowMgr.WindowOf(WID_EXCHANGEWND) != nullptr; }));
  ASSERT_EQ(windows.MessageIds(WID_EXCHANGEWND), std::vector<int>{50});
  EXPECT_EQ(windows.Of(WID_EXCHANGEWND)[0].data, "Trader");
  // The partner puts in two pieces and money, locks, and the trade goes through.
  ASSERT_TRUE(server->SendChunks({
      qftest::PacketBuilder(0x00e9, 19).I32(2, 2).U16(6, 909).U8(8, 1).Build(),
      qftest::PacketBuilder(0x00e9, 19).I32(2, 750).U16(6, 0).Build(),
      qftest::PacketBuilder(0x00ec, 3).U8(2, 1).Build(),
  }));
  ASSERT_TRUE(PollUntil(mode, [&] {
    const std::vector<int> ids = windows.MessageIds(WID_EXCHANGEWND);
    return !ids.empty() && ids.back() == 52;  // the partner's side locked
  }));
  const ItemInfo received = g_session.GetTradeReceiveItem(0);
  EXPECT_EQ(received.GetItemId(), 909);
  EXPECT_EQ(received.m_num, 2);
  EXPECT_EQ(g_session.m_tradeReceiveZeny, 750);
  ASSERT_TRUE(server->Send(qftest::PacketBuilder(0x00f0, 3).U8(2, 0).Build()));
  ASSERT_TRUE(PollUntil(mode, [&] { return !ChatLines(windows).empty(); }));
  EXPECT_EQ(ChatLines(windows), std::vector<std::string>{std::string(GetMsgStr(75)) + "/ffff00"});
  EXPECT_EQ(windowMgr.WindowOf(WID_EXCHANGEWND), nullptr);
  server->ClearReceived();
  windows.Clear();

  // Storage: a list and the count open it, two pieces are taken out, the visit ends.
  qftest::PacketBuilder stored = qftest::PacketBuilder::Variable(0x00a5);
  stored.U16(4, 1).U16(6, 501).U8(8, 0).U8(9, 1).I16(10, 5).U16(12, 0);
  ASSERT_TRUE(server->SendChunks(
      {stored.Build(), qftest::PacketBuilder(0x00f2, 6).U16(2, 1).U16(4, 300).Build()}));
  ASSERT_TRUE(PollUntil(mode, [&] {
    const std::vector<int> ids = windows.MessageIds(WID_ITEMSTOREWND);
    return !ids.empty() && ids.back() == 55;  // the count and capacity
  }));
  ASSERT_EQ(g_session.GetStorageItemNum(1), 5);
  const qftest::WindowMsg count = windows.Of(WID_ITEMSTOREWND).back();
  EXPECT_EQ(count.message, 55);
  EXPECT_EQ(count.a[0], 1);
  EXPECT_EQ(count.a[1], 300);
  mode.SendMsg(MM_MOVE_FROM_STORAGE, 1, 2, 0);
  ASSERT_TRUE(server->WaitForBytes(22));
  const std::vector<qftest::Bytes> taken = ReceivedOf(0x00f7);
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(ReadU16(taken[0].data() + 14), 1);
  EXPECT_EQ(ReadU32(taken[0].data() + 18), 2u);
  ASSERT_TRUE(server->Send(qftest::PacketBuilder(0x00f6, 8).U16(2, 1).I32(4, 2).Build()));
  ASSERT_TRUE(PollUntil(mode, [] { return g_session.GetStorageItemNum(1) == 3; }));
  mode.SendMsg(MM_CLOSE_STORAGE, 0, 0, 0);
  ASSERT_TRUE(server->WaitForBytes(22 + 2));
  EXPECT_EQ(ReceivedOf(0x0193).size(), 1u);
  ASSERT_TRUE(server->Send(qftest::PacketBuilder(0x00f8, 2).Build()));
  ASSERT_TRUE(PollUntil(mode, [] { return windowMgr.WindowOf(WID_ITEMSTOREWND) == nullptr; }));
  EXPECT_EQ(g_session.GetStorageItemNum(1), 0);
  mode.OnExit();
}

// A shop record of 22 bytes: price, then count and index (another player's order; the own shop
// swaps the two), type, item id, identified.
void ShopRecord(qftest::PacketBuilder& b, uint32_t at, uint32_t price, int16_t first,
                int16_t second, uint8_t type, uint16_t itemId) {
  b.U32(at, price).I16(at + 4, first).I16(at + 6, second).U8(at + 8, type).U16(at + 9, itemId);
  b.U8(at + 11, 1).U16(at + 20, 0);  // the record's last card word ends it
}

TEST_F(DealEndToEnd, CartAnotherPlayersShopAndTheOwnShopGoThroughTheServer) {
  GameMode mode;
  if (!EnterDealMap(mode, 13, 0)) GTEST_SKIP() << "no OpenGL device";
  qftest::RecordingWindows windows({WID_CHATWND}, DealDecoder);
  windowMgr.MakeWindow(WID_CHATWND);

  // The cart: its totals and a list of two stacks.
  qftest::PacketBuilder cart = qftest::PacketBuilder::Variable(0x0123);
  cart.U16(4, 2).U16(6, 501).U8(8, 0).U8(9, 1).I16(10, 7).U16(12, 0);
  cart.U16(14, 3).U16(16, 909).U8(18, 3).U8(19, 1).I16(20, 40).U16(22, 0);
  ASSERT_TRUE(server->SendChunks(
      {qftest::PacketBuilder(0x0121, 14).I16(2, 2).I16(4, 100).I32(6, 470).I32(10, 80000).Build(),
       cart.Build()}));
  ASSERT_TRUE(PollUntil(mode, [] { return g_session.GetCartCount() == 2; }));
  EXPECT_EQ(g_session.GetCartItemNum(2), 7);
  EXPECT_EQ(g_session.GetCartItemNum(3), 40);
  EXPECT_EQ(g_session.m_cartItemCount, 2);
  EXPECT_EQ(g_session.m_cartCapacity, 100);
  EXPECT_EQ(g_session.m_cartWeight, 47);
  EXPECT_EQ(g_session.m_cartMaxWeight, 8000);

  // Another player's shop: two goods; its list and purchase cart open.
  qftest::PacketBuilder goods = qftest::PacketBuilder::Variable(0x0133);
  goods.U32(4, kVendor);
  ShopRecord(goods, 8, 1200, 5, 2, 0, 501);
  ShopRecord(goods, 30, 90000, 1, 4, 4, 1201);
  ASSERT_TRUE(server->Send(goods.Build()));
  ASSERT_TRUE(PollUntil(mode, [] { return windowMgr.WindowOf(WID_MERCHANTITEMPURCHASEWND); }));
  UIWindow* list = windowMgr.WindowOf(WID_MERCHANTITEMSHOPWND);
  UIWindow* basket = windowMgr.WindowOf(WID_MERCHANTITEMPURCHASEWND);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(g_session.GetVendorCount(), 2);
  EXPECT_EQ(mode.m_isBusy, 1);
  // Three of the first good in the purchase cart, as a drag from the list would put them.
  ItemInfo wanted = g_session.GetVendorItemAt(0);
  wanted.m_num = 3;
  ASSERT_TRUE(g_session.AddVendingPurchaseItem(wanted));
  basket->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
  int cutW = 0, cutH = 0;
  const std::vector<uint8_t> shown = DrawSideBySide(list, basket, &cutW, &cutH);
  qftest::ExpectMatchesGolden(dealfs::path(__FILE__).parent_path() / "data" / "vending_shop.png",
                              cutW, cutH, shown);

  // The purchase: owner id, then (count, index) per good; the answer names the good and count.
  mode.SendMsg(MM_REQ_VENDING_BUY, kVendor, 0, 0);
  ASSERT_TRUE(server->WaitForBytes(12));
  const std::vector<qftest::Bytes> bought = ReceivedOf(0x0134);
  ASSERT_EQ(bought.size(), 1u);
  EXPECT_EQ(bought[0], (qftest::Bytes{0x34, 0x01, 0x0c, 0x00, 0x3d, 0x4a, 0x02, 0x00, 0x03, 0x00,
                                      0x02, 0x00}));
  ASSERT_TRUE(server->Send(qftest::PacketBuilder(0x0135, 7).U16(2, 2).I16(4, 3).U8(6, 4).Build()));
  ASSERT_TRUE(PollUntil(mode, [&] { return !ChatLines(windows).empty(); }));
  EXPECT_EQ(ChatLines(windows).size(), 1u);
  windows.Clear();
  server->ClearReceived();

  // The own shop: the set-up opens with its slots; the opened shop lists one good; selling its
  // last piece says so and asks the shop window to close.
  ASSERT_TRUE(server->Send(qftest::PacketBuilder(0x012d, 4).I16(2, 3).Build()));
  ASSERT_TRUE(PollUntil(mode, [] { return windowMgr.WindowOf(WID_MERCHANTSHOPMAKEWND); }));
  windowMgr.DeleteWindow(WID_MERCHANTSHOPMAKEWND);
  qftest::PacketBuilder own = qftest::PacketBuilder::Variable(0x0136);
  own.U32(4, uint32_t(g_session.m_accountId));
  ShopRecord(own, 8, 800, 3, 2, 0, 909);  // index 3, two pieces
  ASSERT_TRUE(server->Send(own.Build()));
  ASSERT_TRUE(PollUntil(mode, [] { return windowMgr.WindowOf(WID_MERCHANTITEMMYSHOPWND); }));
  ASSERT_EQ(g_session.GetMyShopCount(), 1);
  ASSERT_TRUE(server->Send(qftest::PacketBuilder(0x0137, 6).U16(2, 3).I16(4, 2).Build()));
  ASSERT_TRUE(PollUntil(mode, [&] { return ChatLines(windows).size() >= 2; }));
  EXPECT_EQ(g_session.GetMyShopCount(), 0);
  EXPECT_EQ(ChatLines(windows).back(), std::string(GetMsgStr(311)) + "/ff00");
  mode.OnExit();
}

}  // namespace
