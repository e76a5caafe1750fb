// The item windows end to end on the OpenGL device (SDL offscreen, Mesa's software renderer in CI)
// against a scripted map server on loopback, with the data kit's pictures, item tables and icons,
// the mouse and the keys injected through the platform's test input:
// - the inventory from the server's lists (a hidden pet egg, a carded refined weapon, a forged one
//   whose maker's name the server gives only later): Alt+E opens it; its usable and equipment
//   tabs, folded, and the weapons' balloons before and after the maker's name;
// - the NPC shop: the buy list opens the list and the cart, a stack dragged onto the cart asks its
//   count ("3" and Enter), a weapon goes in as one, Buy sends both; the sell list, a drag onto the
//   sell window and Sell; two pieces of a stack dropped on the ground;
// - the equipment window (Alt+Q) with the character and its turning headgear at two clock times;
//   the status window (Alt+A) from the server's block, a raise arrow clicked;
// - a trade: a stack through the count window, zeny typed, OK locks, the partner's lock shows the
//   exchange button, which commits; storage per tab and a stack moved in; the cart (Alt+W) and a
//   weapon dropped into it.
// - another player's equipment (0x02d7) with a name filling its field and looks outside their
//   tables; the own open shop (0x0136) closed by its button; another player's shop (0x0133) titled
//   once the server names the vendor; the shop set-up (0x012d) beside the cart's mirror, a stack
//   priced and the shop opened; the trade's large layout of the Korean service.
// Each window's part of the frame matches a committed image (QUILLFEN_UPDATE_GOLDEN=1 rewrites
// them); each request is checked as the server received it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "core/client_info.h"
#include "core/mode_manager.h"
#include "core/resource_manager.h"
#include "datakit/actor_sprite_kit.h"
#include "datakit/bitmap_writer.h"
#include "datakit/skin_writer.h"
#include "datakit/table_writer.h"
#include "game/game_mode.h"
#include "game/requests/request_messages.h"
#include "platform/testing/fake_clock.h"
#include "session/session.h"
#include "session/tables/item_database.h"
#include "support/demo_msg_table.h"
#include "support/game_mode_scene.h"
#include "support/golden_image.h"
#include "support/key_window.h"
#include "support/packet_builder.h"
#include "support/request_recorder.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/language/language.h"
#include "ui/ui_window_mgr.h"
#include "windows/items/ui_exchange_wnd.h"
#include "windows/items/ui_merchant_shop_make_wnd.h"
#include "windows/items/ui_merchant_shop_wnd.h"
#include "ui/wnd_info.h"
#include "windows/items/ui_item_drop_cnt_wnd.h"
#include "windows/items/ui_item_wnd.h"
#include "world/world.h"

namespace {

namespace itemwfs = std::filesystem;

constexpr int kItemSceneW = 640, kItemSceneH = 480;
constexpr uint32_t kMakerId = 150123;  // the forged weapon's maker

// The items of these tests: id, name, resource (icon) name, icon colour.
struct ItemRow {
  int id;
  const char* name;
  const char* res;
  uint32_t colour;
};
constexpr ItemRow kItems[] = {
    {501, "Red_Potion", "red_potion", 0xFFD03030u}, {502, "Orange_Potion", "orange_potion", 0xFFF09020u},
    {909, "Jellopy", "jellopy", 0xFF40A0E0u},       {1201, "Knife", "knife", 0xFF808890u},
    {1202, "Cutter", "cutter", 0xFF505860u},        {9001, "Poring_Egg", "poring_egg", 0xFFF0A0C0u},
    {4001, "Poring_Card", "poring_card", 0xFFE0E060u},
};

class ItemWindowsEndToEnd : public qftest::GameModeScene {
 protected:
  void TearDown() override {
    keys_.Close();
    if (entered_) mode_.OnExit();
    if (g_language == &language_) g_language = savedLanguage_;
    if (entered_) windowMgr.ITEMWNDINFO = savedItemWndInfo_;
    g_itemDb.m_items.clear();  // the items of this folder's tables
    g_itemDb.m_cards.clear();
    g_session.ClearShopLists();
    g_session.ClearTradeReceiveSlots();
    g_session.m_tradeReceiveZeny = 0;
    g_session.m_petEggIndex = 0;
    g_session.ClearEquipSlots();
    if (began_) {
      g_session.m_job = savedJob_;
      g_session.m_sex = g_session.m_sexCopy = savedSex_;
      g_session.m_spriteParts = savedLooks_;
      g_session.m_optionBits = savedOptions_;
      g_session.m_stats.fill(0);
      g_session.m_statCosts.fill(0);
      g_session.m_statusPoints = 0;
    }
    g_session.m_zeny = savedZeny_;
    if (began_) {
      qftest::DropNumberedMessages(data);
      g_clientInfo.m_serviceType = savedService_;
    }
    GetResourceManager()->UnloadAll();  // the pictures of this folder
    GameModeScene::TearDown();
  }
  static itemwfs::path Golden(const std::string& name) {
    return itemwfs::path(__FILE__).parent_path() / "data" / ("item_windows_" + name + ".png");
  }
  // The pictures, tables and icons, the scene, the message table, the key window and the game
  // mode on the map with the hot keys' window; the server's requests so far forgotten. False
  // without an OpenGL device.
  bool Begin() {
    datakit::MapGeneratorDesc desc;
    desc.width = desc.height = 24;
    desc.models = 0;
    desc.seed = 17;
    std::vector<datakit::SampleFile> pictures = datakit::SkinWriter::StandardFiles();
    datakit::SkinWriter::AddItemWindowPictures(&pictures);
    datakit::SkinWriter::AddTradeWindowPictures(&pictures);
    for (const auto& f : pictures) data.Write(f.name, f.bytes);
    WriteItemTables();
    if (!Start(desc, kItemSceneW, kItemSceneH)) return false;
    savedService_ = g_clientInfo.m_serviceType;  // the table sets it
    began_ = true;
    savedJob_ = g_session.m_job;
    savedSex_ = g_session.m_sex;
    savedLooks_ = g_session.m_spriteParts;
    savedOptions_ = g_session.m_optionBits;
    // The sprite name tables, as at start-up, and a male character: the kit has his pictures.
    g_session.FillJobResourceNames();
    g_session.m_sex = g_session.m_sexCopy = 1;
    LoadMessages(SERVICE_AMERICA);
    g_itemDb.Load();
    savedZeny_ = g_session.m_zeny;
    g_session.m_zeny = 100000;
    EXPECT_TRUE(keys_.Open("QuillfenItemKeys"));
    language_.m_isKeyDown = [](uint32_t) { return false; };
    savedLanguage_ = g_language;
    g_language = &language_;
    EnterCurrent(mode_);
    entered_ = true;
    windowMgr.MakeWindow(WID_BASICINFOWND);  // the Alt keys press its buttons
    // It reopens the windows an earlier test left shown in their saved layouts.
    for (int id : {WID_ITEMWND, WID_EQUIPWND, WID_STATUSWND, WID_MERCHANTITEMWND})
      windowMgr.DeleteWindow(id);
    savedItemWndInfo_ = windowMgr.ITEMWNDINFO;  // earlier tests may have left another tab
    windowMgr.ITEMWNDINFO.curTab = 0;
    return keys_.window() != nullptr;
  }
  // The demo's message texts with those these windows format, for a service.
  void LoadMessages(int32_t service) {
    qftest::LoadDemoMsgTable(data,
                                 {{106, "Inventory"},
                                  {183, "%s : %d ea"},
                                  {450, "'s "},
                                  {459, "Very Strong "},
                                  {1361, "%s's equipment"}},
                                 service);
  }
  // Names, icons, where the weapons are worn, their slots, the card's prefix.
  void WriteItemTables() {
    std::vector<std::vector<std::string>> names, res;
    for (const ItemRow& r : kItems) {
      names.push_back({std::to_string(r.id), r.name});
      res.push_back({std::to_string(r.id), r.res});
      data.Write(std::string("texture/유저인터페이스/item/") + r.res + ".bmp",
                 datakit::BitmapWriter::Bmp24(24, 24, std::vector<uint32_t>(24 * 24, r.colour)));
    }
    data.Write("IdNum2ItemDisplayNameTable.txt", datakit::TextTableText(names));
    data.Write("IdNum2ItemResNameTable.txt", datakit::TextTableText(res));
    data.Write("itemSlotTable.txt", datakit::TextTableText({{"1201", "2"}, {"1202", "2"}}));
    data.Write("itemSlotCountTable.txt", datakit::TextTableText({{"1201", "1"}}));
    data.Write("CardItemNameTable.txt", datakit::TextTableText({{"4001"}}));
    data.Write("CardPrefixNameTable.txt", datakit::TextTableText({{"4001", "Lucky"}}));
  }
  // The inventory as the server's lists give it: two potions stacks and jellopies (0x00a3); a
  // damaged pet egg (the pet that is out), a +7 knife with a card and a forged cutter (0x00a4).
  void SendInventory(bool knifeWorn = false) {
    qftest::PacketBuilder items = qftest::PacketBuilder::Variable(0x00a3);
    items.U16(4, 2).U16(6, 501).U8(8, 0).U8(9, 1).I16(10, 12).U16(12, 0);
    items.U16(14, 3).U16(16, 502).U8(18, 0).U8(19, 1).I16(20, 4).U16(22, 0);
    items.U16(24, 7).U16(26, 909).U8(28, 3).U8(29, 1).I16(30, 20).U16(32, 0);
    qftest::PacketBuilder equipment = qftest::PacketBuilder::Variable(0x00a4);
    equipment.U16(4, 4).U16(6, 9001).U8(8, 7).U8(9, 1).U16(10, 0).U16(12, 0).U8(14, 1);
    equipment.U16(24, 5).U16(26, 1201).U8(28, 4).U8(29, 1).U16(30, 2).U16(32, knifeWorn ? 2 : 0);
    equipment.U8(34, 0);
    equipment.U8(35, 7).U16(36, 4001);
    equipment.U16(44, 6).U16(46, 1202).U8(48, 4).U8(49, 1).U16(50, 2).U16(52, 0).U8(54, 0);
    equipment.U8(55, 0).U16(56, 255).U16(58, 0x0500);
    equipment.U16(60, uint16_t(kMakerId & 0xFFFF)).U16(62, uint16_t(kMakerId >> 16));
    ASSERT_TRUE(server->SendChunks({items.Build(), equipment.Build()}));
    ASSERT_TRUE(PollUntil([] { return g_session.HasInventoryItem(6); }));
    if (knifeWorn) ASSERT_EQ(g_session.GetEquipItem(1).GetItemId(), 1201);
    ASSERT_EQ(g_session.m_petEggIndex, 4);
  }
  template <typename Done>
  bool PollUntil(Done done) {
    for (int i = 0; i < 200 && !done(); ++i) mode_.PollPackets();
    return done();
  }
  // Alt with the letter through the window procedure; window `id` it opened, moved to (x, y), or
  // null.
  UIWindow* OpenWithAlt(uint32_t letter, int id, int x, int y) {
    keys_.AltKey(letter);
    UIWindow* w = windowMgr.WindowOf(id);
    if (w) w->Move(x, y);
    return w;
  }
  // Trader asks for a trade, the player accepts, the server opens the trade window; null when it
  // did not open.
  UIExchangeWnd* OpenTradeWithTrader() {
    if (!server->Send(qftest::PacketBuilder(0x00e5, 26).Text(2, "Trader", 24).Build()) ||
        !PollUntil([] { return windowMgr.WindowOf(32) != nullptr; }))
      return nullptr;
    mode_.SendMsg(MM_ANSWER_EXCHANGE, 3, 0, 0);
    windowMgr.DeleteWindow(32);
    if (!server->Send(qftest::PacketBuilder(0x00e7, 3).U8(2, 3).Build())) return nullptr;
    PollUntil([] { return windowMgr.WindowOf(WID_EXCHANGEWND) != nullptr; });
    return dynamic_cast<UIExchangeWnd*>(windowMgr.WindowOf(WID_EXCHANGEWND));
  }
  // A left click at a point of the scene.
  void Click(int x, int y) {
    MouseTo(mode_, x, y);
    MousePass(mode_, 0, 0, true);
    MousePass(mode_, 0, 0, false);
  }
  void DoubleClick(int x, int y) {
    Click(x, y);
    MousePass(mode_, 0, 0, true);
    MousePass(mode_, 0, 0, false);
  }
  // The mouse pressed at one point of the scene and released at another.
  void Drag(int fromX, int fromY, int toX, int toY) {
    MouseTo(mode_, fromX, fromY);
    MousePass(mode_, 0, 0, true);
    MouseTo(mode_, toX, toY);
    MousePass(mode_, 0, 0, false);
  }
  // The mouse resting over a point of the scene (a hover: two passes on the same spot).
  void Rest(int x, int y) {
    MouseTo(mode_, x, y);
    MousePass(mode_, 0, 0, false);
  }
  // The windows drawn and cut to `w`'s rectangle, compared with the image; the basic information
  // window (which the Alt keys need) is left out of the frame, the balloons are not.
  void ExpectFrame(const UIWindow* w, const std::string& name) {
    ASSERT_NE(w, nullptr) << name;
    windowMgr.SetFocus(nullptr);  // no caret in the frame
    ASSERT_LE(w->m_x + w->m_w, kItemSceneW);
    ASSERT_LE(w->m_y + w->m_h, kItemSceneH);
    UIWindow* basic = windowMgr.WindowOf(WID_BASICINFOWND);
    if (basic) basic->m_show = 0;
    qftest::ExpectMatchesGolden(Golden(name), w->m_w, w->m_h, DrawWindowCut(w));
    if (basic) basic->m_show = 1;
  }

  GameMode mode_;
  qftest::KeyWindow keys_;
  bool entered_ = false, began_ = false;
  int32_t savedService_ = 0, savedZeny_ = 0, savedJob_ = 0, savedSex_ = 0, savedOptions_ = 0;
  std::array<int32_t, 8> savedLooks_{};
  CLanguage language_;
  CLanguage* savedLanguage_ = nullptr;
  ItemWndInfo savedItemWndInfo_;
};

// The scene point of an inventory cell (the shown position p in a window of `columns`).
void CellPoint(const UIWindow* w, int p, int columns, int* x, int* y) {
  *x = w->m_x + 44 + 32 * (p % columns) + 12;
  *y = w->m_y + 21 + 32 * (p / columns) + 12;
}

TEST_F(ItemWindowsEndToEnd, InventoryTabsFoldingAndTheMakersName) {
  if (!Begin()) GTEST_SKIP() << "no OpenGL device";
  SendInventory();

  // Alt+E through the window procedure opens the inventory on its usable tab.
  auto* inventory = dynamic_cast<UIItemWnd*>(OpenWithAlt('E', WID_ITEMWND, 40, 40));
  ASSERT_NE(inventory, nullptr) << "Alt+E";
  EXPECT_EQ(inventory->m_curTab, 0);
  ASSERT_EQ(inventory->m_itemList.size(), 2u);
  MouseTo(mode_, 600, 460);  // off every window
  ExpectFrame(inventory, "inventory_usable");

  // The other tab: the jellopies in the first cell, the egg of the pet that is out not shown.
  Click(inventory->m_x + 10, inventory->m_y + 17 + 2 * 27 + 13);
  ASSERT_EQ(inventory->m_curTab, 2);
  ASSERT_EQ(inventory->m_itemList.size(), 2u);
  int x = 0, y = 0;
  CellPoint(inventory, 0, inventory->m_columns, &x, &y);
  EXPECT_EQ(inventory->GetItemAt(x - inventory->m_x, y - inventory->m_y).GetItemId(), 909);
  CellPoint(inventory, 1, inventory->m_columns, &x, &y);
  EXPECT_EQ(inventory->GetItemAt(x - inventory->m_x, y - inventory->m_y).m_itemIndex, 0);

  // The equipment tab, the mouse on the forged cutter: its maker is asked for, the balloon names
  // nobody yet.
  Click(inventory->m_x + 10, inventory->m_y + 17 + 27 + 13);
  ASSERT_EQ(inventory->m_curTab, 1);
  ASSERT_EQ(inventory->m_itemList.size(), 2u);
  CellPoint(inventory, 1, inventory->m_columns, &x, &y);
  Rest(x, y);
  const std::vector<qftest::Bytes> asked = WaitForRequests(0x00a2);
  ASSERT_EQ(asked.size(), 1u);
  ASSERT_EQ(asked[0].size(), 15u);
  EXPECT_EQ(ReadU32(asked[0].data() + 11), kMakerId);
  ExpectFrame(inventory, "inventory_equipment");
  // The knife's balloon: refine, the card's prefix and the slot count.
  int kx = 0, ky = 0;
  CellPoint(inventory, 0, inventory->m_columns, &kx, &ky);
  Rest(kx, ky);
  ExpectFrame(inventory, "inventory_carded");

  // Folded by a double click on the title bar, then unfolded.
  const int fullHeight = inventory->m_h;
  DoubleClick(inventory->m_x + 60, inventory->m_y + 8);
  ASSERT_EQ(inventory->m_h, 17);
  MouseTo(mode_, 600, 460);
  ExpectFrame(inventory, "inventory_folded");
  DoubleClick(inventory->m_x + 60, inventory->m_y + 8);
  ASSERT_EQ(inventory->m_h, fullHeight);

  // The maker's name comes a second later; the balloon now gives it.
  ASSERT_TRUE(server->Send(
      qftest::PacketBuilder(0x0194, 30).U32(2, kMakerId).Text(6, "Smith", 24).Build()));
  ASSERT_TRUE(PollUntil([&] { return mode_.GetCharNameById(kMakerId) == "Smith"; }));
  Rest(x, y);
  ExpectFrame(inventory, "inventory_named");
}

// A buy-list record (11 bytes): price, discount price, type, item id.
void BuyRecord(qftest::PacketBuilder& b, uint32_t at, int32_t price, int32_t discount, uint8_t type,
               uint16_t itemId) {
  b.I32(at, price).I32(at + 4, discount).U8(at + 8, type).U16(at + 9, itemId);
}

// The hex of a request ("" unless exactly one came).
std::string Hex(const std::vector<qftest::Bytes>& got) {
  if (got.size() != 1) return "";
  std::string hex;
  for (uint8_t b : got[0]) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%s%02X", hex.empty() ? "" : " ", b);
    hex += digits;
  }
  return hex;
}

TEST_F(ItemWindowsEndToEnd, ShopBuyingSellingAndDroppingOnTheGround) {
  if (!Begin()) GTEST_SKIP() << "no OpenGL device";
  SendInventory();

  // The buy list: potions and a knife at a discount open the list (22) and the cart (23).
  qftest::PacketBuilder goods = qftest::PacketBuilder::Variable(0x00c6);
  BuyRecord(goods, 4, 50, 50, 0, 501);
  BuyRecord(goods, 15, 500, 450, 4, 1201);
  ASSERT_TRUE(server->Send(goods.Build()));
  ASSERT_TRUE(PollUntil([] { return windowMgr.WindowOf(WID_ITEMPURCHASEWND) != nullptr; }));
  UIWindow* list = windowMgr.WindowOf(WID_ITEMSHOPWND);
  UIWindow* cart = windowMgr.WindowOf(WID_ITEMPURCHASEWND);
  ASSERT_NE(list, nullptr);
  MouseTo(mode_, 630, 470);
  int cutW = 0, cutH = 0;
  std::vector<uint8_t> shown = DrawSideBySide(list, cart, &cutW, &cutH);
  qftest::ExpectMatchesGolden(Golden("shop_buy"), cutW, cutH, shown);

  // The potions dragged onto the cart: the count window asks; "3" and Enter put three in.
  const int rowX = list->m_x + 56, firstRowY = list->m_y + 33;
  Drag(rowX, firstRowY, cart->m_x + 60, cart->m_y + 40);
  auto* count = dynamic_cast<UIItemDropCntWnd*>(windowMgr.WindowOf(WID_ITEMDROPCNTWND));
  ASSERT_NE(count, nullptr);
  ASSERT_TRUE(count->m_show);
  EXPECT_TRUE(g_session.m_purchaseList.empty());
  count->Move(cart->m_x + 10, cart->m_y + 60);
  MouseTo(mode_, 630, 470);
  ExpectFrame(count, "shop_count");
  windowMgr.SetFocus(count->m_countEdit);
  keys_.TypeLine("3");
  EXPECT_FALSE(count->m_show);
  ASSERT_EQ(g_session.m_purchaseList.size(), 1u);
  EXPECT_EQ(g_session.m_purchaseList.front().m_num, 3);
  // The knife goes in as one piece without a question.
  Drag(rowX, firstRowY + 32, cart->m_x + 60, cart->m_y + 40);
  EXPECT_FALSE(count->m_show);
  ASSERT_EQ(g_session.m_purchaseList.size(), 2u);
  EXPECT_EQ(g_session.m_purchaseList.back().m_num, 1);
  MouseTo(mode_, 630, 470);
  shown = DrawSideBySide(list, cart, &cutW, &cutH);
  qftest::ExpectMatchesGolden(Golden("shop_cart"), cutW, cutH, shown);

  // Buy: (count, item id) of each.
  server->ClearReceived();
  Click(cart->m_x + cart->m_w - 106 + 10, cart->m_y + cart->m_h - 24 + 8);
  EXPECT_EQ(Hex(WaitForRequests(0x00c8)), "C8 00 0C 00 03 00 F5 01 01 00 B1 04");
  ASSERT_TRUE(server->Send(qftest::PacketBuilder(0x00ca, 3).U8(2, 0).Build()));
  ASSERT_TRUE(PollUntil([] { return windowMgr.WindowOf(WID_ITEMSHOPWND) == nullptr; }));

  // The sell list: the potions and the knife; the list (22) and the sell window (24) open.
  qftest::PacketBuilder sellable = qftest::PacketBuilder::Variable(0x00c7);
  sellable.U16(4, 2).I32(6, 25).I32(10, 25);
  sellable.U16(14, 5).I32(16, 250).I32(20, 250);
  ASSERT_TRUE(server->Send(sellable.Build()));
  ASSERT_TRUE(PollUntil([] { return windowMgr.WindowOf(WID_ITEMSELLWND) != nullptr; }));
  list = windowMgr.WindowOf(WID_ITEMSHOPWND);
  UIWindow* sell = windowMgr.WindowOf(WID_ITEMSELLWND);
  ASSERT_NE(list, nullptr);
  list->Move(20, 20);
  sell->Move(list->m_x + list->m_w + 10, 20);
  // Five of the twelve potions onto the sell window, then Sell: (index, count).
  Drag(list->m_x + 56, list->m_y + 33, sell->m_x + 60, sell->m_y + 40);
  ASSERT_TRUE(count->m_show);
  windowMgr.SetFocus(count->m_countEdit);
  keys_.TypeLine("5");
  ASSERT_EQ(g_session.m_sellList.size(), 1u);
  server->ClearReceived();
  Click(sell->m_x + sell->m_w - 106 + 10, sell->m_y + sell->m_h - 24 + 8);
  EXPECT_EQ(Hex(WaitForRequests(0x00c9)), "C9 00 08 00 02 00 05 00");
  ASSERT_TRUE(server->Send(qftest::PacketBuilder(0x00cb, 3).U8(2, 0).Build()));
  for (int i = 0; i < 20; ++i) mode_.PollPackets();

  // Two of the twelve potions dragged out of the inventory onto the ground: the count window,
  // then the drop request (index, count).
  ASSERT_EQ(windowMgr.WindowOf(WID_ITEMWND), nullptr);
  auto* inventory = dynamic_cast<UIItemWnd*>(OpenWithAlt('E', WID_ITEMWND, 40, 40));
  ASSERT_NE(inventory, nullptr);
  ASSERT_EQ(inventory->m_curTab, 0);
  int x = 0, y = 0;
  CellPoint(inventory, 0, inventory->m_columns, &x, &y);
  Drag(x, y, 400, 360);
  ASSERT_TRUE(count->m_show);
  windowMgr.SetFocus(count->m_countEdit);
  server->ClearReceived();
  keys_.TypeLine("2");
  const std::vector<qftest::Bytes> thrown = WaitForRequests(0x0116);
  ASSERT_EQ(thrown.size(), 1u);
  ASSERT_EQ(thrown[0].size(), 10u);
  EXPECT_EQ(ReadU16(thrown[0].data() + 5), 2);  // the potions' index
  EXPECT_EQ(ReadU16(thrown[0].data() + 8), 2);
}

// The look of a swordsman with a middle headgear whose picture turns (the data kit's cap), and
// the pictures drawn over the head with it (the goggles will do).
void WearAnimatedHeadgear(const qftest::TempDataFolder& data) {
  const std::string goggles = "sprite/악세사리/남/남_고글";
  for (const datakit::KitFile& f : datakit::ActorSpriteKit())
    if (f.path.compare(0, goggles.size(), goggles) == 0)
      for (const char* piece : {"_헬름", "_요정의귀", "_눈가리개"})
        data.Write("sprite/악세사리/남/남" + std::string(piece) + f.path.substr(goggles.size()),
                   f.bytes);
  g_session.m_job = 1;
  g_session.m_spriteParts = {2, 0, 0, 0, 0, 1, 270, 0};
}

TEST_F(ItemWindowsEndToEnd, EquipmentPreviewAndStatusRaise) {
  if (!Begin()) GTEST_SKIP() << "no OpenGL device";
  WearAnimatedHeadgear(data);
  SendInventory(true);

  // Alt+Q opens the equipment window: the worn knife, the character and its turning headgear at
  // two times of the clock.
  {
    plat::testing::FakeClock clock(300000);
    UIWindow* equip = OpenWithAlt('Q', WID_EQUIPWND, 40, 40);
    ASSERT_NE(equip, nullptr) << "Alt+Q";
    MouseTo(mode_, 630, 470);
    ExpectFrame(equip, "equipment_first");
    clock.Advance(96);  // one picture of the cap's delay of 4 ticks
    MouseTo(mode_, 630, 471);  // the input pass redraws the window
    ExpectFrame(equip, "equipment_second");
  }

  // The server's status block; Alt+A opens the status window with the raise arrows.
  qftest::PacketBuilder status(0x00bd, 44);
  status.U16(2, 10);
  const uint8_t stats[6][2] = {{50, 5}, {40, 4}, {30, 3}, {9, 2}, {20, 2}, {99, 12}};
  for (uint32_t i = 0; i < 6; ++i) status.U8(4 + 2 * i, stats[i][0]).U8(5 + 2 * i, stats[i][1]);
  for (uint32_t i = 0; i < 14; ++i) status.I16(16 + 2 * i, int16_t(10 + 7 * i));
  ASSERT_TRUE(server->Send(status.Build()));
  ASSERT_TRUE(PollUntil([] { return g_session.m_statusPoints == 10; }));
  UIWindow* statusWnd = OpenWithAlt('A', WID_STATUSWND, 40, 240);
  ASSERT_NE(statusWnd, nullptr) << "Alt+A";
  MouseTo(mode_, 630, 470);
  ExpectFrame(statusWnd, "status");
  // A click on the first arrow asks for one more strength.
  server->ClearReceived();
  Click(statusWnd->m_x + 88 + 4, statusWnd->m_y + 23 + 4);
  EXPECT_EQ(Hex(WaitForRequests(0x00bb)), "BB 00 0D 00 01");
}

TEST_F(ItemWindowsEndToEnd, ExchangeStorageAndCart) {
  if (!Begin()) GTEST_SKIP() << "no OpenGL device";
  SendInventory();
  auto* inventory = dynamic_cast<UIItemWnd*>(OpenWithAlt('E', WID_ITEMWND, 20, 340));
  ASSERT_NE(inventory, nullptr);
  int potionsX = 0, potionsY = 0;
  CellPoint(inventory, 0, inventory->m_columns, &potionsX, &potionsY);

  // A trade with Trader: asked, accepted, the window opens.
  auto* exchange = OpenTradeWithTrader();
  ASSERT_NE(exchange, nullptr);
  exchange->Move(20, 20);
  // Two potions dragged onto the own side: the count, then the offer (index, count).
  server->ClearReceived();
  Drag(potionsX, potionsY, exchange->m_x + 60, exchange->m_y + 60);
  UIItemDropCntWnd* count = dynamic_cast<UIItemDropCntWnd*>(windowMgr.WindowOf(WID_ITEMDROPCNTWND));
  ASSERT_TRUE(count && count->m_show);
  windowMgr.SetFocus(count->m_countEdit);
  keys_.TypeLine("2");
  EXPECT_EQ(Hex(WaitForRequests(0x00e8)), "E8 00 02 00 02 00 00 00");
  ASSERT_TRUE(server->Send(qftest::PacketBuilder(0x00ea, 5).U16(2, 2).U8(4, 0).Build()));
  ASSERT_TRUE(PollUntil([&] { return exchange->m_ownList.size() == 1; }));
  // 500 zeny typed, OK: the zeny offered (index 0), then the lock.
  ASSERT_NE(exchange->m_zenyEdit, nullptr);
  windowMgr.SetFocus(exchange->m_zenyEdit);
  keys_.Type("500");
  server->ClearReceived();
  Click(exchange->m_x + 3 + 6, exchange->m_y + exchange->m_h - 23 + 6);
  EXPECT_EQ(Hex(WaitForRequests(0x00e8)), "E8 00 00 00 F4 01 00 00");
  EXPECT_EQ(Hex(WaitForRequests(0x00eb)), "EB 00");
  // The zeny taken, both sides locked (the partner's with a jellopy and 750 zeny): the exchange
  // button shows.
  ASSERT_TRUE(server->SendChunks({
      qftest::PacketBuilder(0x00ea, 5).U16(2, 0).U8(4, 0).Build(),
      qftest::PacketBuilder(0x00ec, 3).U8(2, 0).Build(),
      qftest::PacketBuilder(0x00e9, 19).I32(2, 1).U16(6, 909).U8(8, 1).Build(),
      qftest::PacketBuilder(0x00e9, 19).I32(2, 750).U16(6, 0).Build(),
      qftest::PacketBuilder(0x00ec, 3).U8(2, 1).Build(),
  }));
  ASSERT_TRUE(PollUntil([&] { return exchange->m_trade.ExchangeShown(); }));
  for (int i = 0; i < 5; ++i) mode_.PollPackets();
  MouseTo(mode_, 630, 470);
  ExpectFrame(exchange, "exchange_locked");
  server->ClearReceived();
  Click(exchange->m_x + 119 + 6, exchange->m_y + exchange->m_h - 23 + 6);
  EXPECT_EQ(Hex(WaitForRequests(0x00ef)), "EF 00");
  ASSERT_TRUE(server->Send(qftest::PacketBuilder(0x00f0, 3).U8(2, 0).Build()));
  ASSERT_TRUE(PollUntil([] { return windowMgr.WindowOf(WID_EXCHANGEWND) == nullptr; }));

  // Storage: potions and jellopies stored; its usable and other tabs.
  qftest::PacketBuilder stored = qftest::PacketBuilder::Variable(0x00a5);
  stored.U16(4, 1).U16(6, 501).U8(8, 0).U8(9, 1).I16(10, 5).U16(12, 0);
  stored.U16(14, 2).U16(16, 909).U8(18, 3).U8(19, 1).I16(20, 8).U16(22, 0);
  ASSERT_TRUE(server->SendChunks(
      {stored.Build(), qftest::PacketBuilder(0x00f2, 6).U16(2, 2).U16(4, 300).Build()}));
  ASSERT_TRUE(PollUntil([] { return windowMgr.WindowOf(WID_ITEMSTOREWND) != nullptr; }));
  UIWindow* storage = windowMgr.WindowOf(WID_ITEMSTOREWND);
  for (int i = 0; i < 5; ++i) mode_.PollPackets();
  storage->Move(20, 20);
  MouseTo(mode_, 630, 470);
  ExpectFrame(storage, "storage_usable");
  Click(storage->m_x + 10, storage->m_y + 17 + 2 * 27 + 13);
  MouseTo(mode_, 630, 470);
  ExpectFrame(storage, "storage_other");
  // Three potions from the inventory: the count, then the request (index, count).
  server->ClearReceived();
  Drag(potionsX, potionsY, storage->m_x + 80, storage->m_y + 40);
  ASSERT_TRUE(count->m_show);
  windowMgr.SetFocus(count->m_countEdit);
  keys_.TypeLine("3");
  const std::vector<qftest::Bytes> moved = WaitForRequests(0x0094);
  ASSERT_EQ(moved.size(), 1u);
  ASSERT_EQ(moved[0].size(), 14u);
  EXPECT_EQ(ReadU16(moved[0].data() + 7), 2);
  EXPECT_EQ(ReadU32(moved[0].data() + 10), 3u);
  mode_.SendMsg(MM_CLOSE_STORAGE, 0, 0, 0);
  ASSERT_TRUE(server->Send(qftest::PacketBuilder(0x00f8, 2).Build()));
  ASSERT_TRUE(PollUntil([] { return windowMgr.WindowOf(WID_ITEMSTOREWND) == nullptr; }));

  // The cart: its totals and a stack; Alt+W opens it for a player with a cart, and the knife
  // dragged in from the equipment tab goes as one piece (index, count).
  g_session.m_optionBits = 0x8;
  qftest::PacketBuilder cartList = qftest::PacketBuilder::Variable(0x0123);
  cartList.U16(4, 2).U16(6, 909).U8(8, 3).U8(9, 1).I16(10, 7).U16(12, 0);
  ASSERT_TRUE(server->SendChunks(
      {qftest::PacketBuilder(0x0121, 14).I16(2, 1).I16(4, 100).I32(6, 70).I32(10, 80000).Build(),
       cartList.Build()}));
  ASSERT_TRUE(PollUntil([] { return g_session.GetCartCount() == 1; }));
  UIWindow* cart = OpenWithAlt('W', WID_MERCHANTITEMWND, 20, 20);
  ASSERT_NE(cart, nullptr) << "Alt+W";
  Click(inventory->m_x + 10, inventory->m_y + 17 + 27 + 13);
  ASSERT_EQ(inventory->m_curTab, 1);
  server->ClearReceived();
  Drag(potionsX, potionsY, cart->m_x + 80, cart->m_y + 40);
  EXPECT_EQ(Hex(WaitForRequests(0x0126)), "26 01 05 00 01 00 00 00");
  MouseTo(mode_, 630, 470);
  ExpectFrame(cart, "cart");
}

// A vending record (22 bytes): price, then count and index (another player's shop; the own shop
// swaps the two), type, item id, identified, the last card word.
void VendRecord(qftest::PacketBuilder& b, uint32_t at, uint32_t price, int16_t first,
                int16_t second, uint8_t type, uint16_t itemId) {
  b.U32(at, price).I16(at + 4, first).I16(at + 6, second).U8(at + 8, type).U16(at + 9, itemId);
  b.U8(at + 11, 1).U16(at + 20, 0);
}

TEST_F(ItemWindowsEndToEnd, ViewedEquipmentAndVendingShops) {
  if (!Begin()) GTEST_SKIP() << "no OpenGL device";
  SendInventory();

  // Another player's equipment: a name of 24 bytes without an end, a job, headgear and weapon
  // outside their tables, the head in the kit; the carded knife worn.
  const std::string peer = "Bartholomew_the_Merchant";
  ASSERT_EQ(peer.size(), 24u);
  qftest::PacketBuilder view = qftest::PacketBuilder::Variable(0x02d7);
  view.Text(4, peer, 24);
  const int16_t looks[7] = {32000, 2, 32767, -1, -32768, 0, 0};
  for (uint32_t i = 0; i < 7; ++i) view.I16(28 + 2 * i, looks[i]);
  view.U8(42, 1);
  view.U16(43, 30).U16(45, 1201).U8(47, 4).U8(48, 1).U16(49, 2).U16(51, 2);
  view.U8(53, 0).U8(54, 7).U16(55, 4001).U16(67, 0);
  ASSERT_TRUE(server->Send(view.Build()));
  ASSERT_TRUE(PollUntil([] { return windowMgr.WindowOf(WID_VIEWEQUIPWND) != nullptr; }));
  EXPECT_EQ(g_session.m_viewedCharName, peer);
  UIWindow* viewed = windowMgr.WindowOf(WID_VIEWEQUIPWND);
  viewed->Move(40, 40);
  MouseTo(mode_, 630, 470);
  ExpectFrame(viewed, "viewed_equipment");
  windowMgr.DeleteWindow(WID_VIEWEQUIPWND);

  // The own open shop: two goods; its close button asks the server to close it.
  qftest::PacketBuilder own = qftest::PacketBuilder::Variable(0x0136);
  own.U32(4, uint32_t(g_session.m_accountId));
  VendRecord(own, 8, 800, 7, 20, 3, 909);
  VendRecord(own, 30, 1500000, 5, 1, 4, 1202);
  ASSERT_TRUE(server->Send(own.Build()));
  ASSERT_TRUE(PollUntil([] { return windowMgr.WindowOf(WID_MERCHANTITEMMYSHOPWND) != nullptr; }));
  UIWindow* shop = windowMgr.WindowOf(WID_MERCHANTITEMMYSHOPWND);
  shop->Move(20, 20);
  MouseTo(mode_, 630, 470);
  ExpectFrame(shop, "own_shop");
  server->ClearReceived();
  Click(shop->m_x + shop->m_w - 61 + 6, shop->m_y + shop->m_h - 24 + 6);
  EXPECT_EQ(Hex(WaitForRequests(0x012e)), "2E 01");
  windowMgr.DeleteWindow(WID_MERCHANTITEMMYSHOPWND);

  // Another player's shop: the list and cart open and the vendor's name is asked for; once the
  // server names him the list's title carries it.
  constexpr uint32_t kVendor = 150077;
  qftest::PacketBuilder goods = qftest::PacketBuilder::Variable(0x0133);
  goods.U32(4, kVendor);
  VendRecord(goods, 8, 1200, 5, 2, 0, 501);
  VendRecord(goods, 30, 10000000, 1, 4, 4, 1201);
  server->ClearReceived();
  ASSERT_TRUE(server->Send(goods.Build()));
  ASSERT_TRUE(PollUntil([] { return windowMgr.WindowOf(WID_MERCHANTITEMPURCHASEWND) != nullptr; }));
  auto* list = dynamic_cast<UIMerchantItemShopWnd*>(windowMgr.WindowOf(WID_MERCHANTITEMSHOPWND));
  ASSERT_NE(list, nullptr);
  UIWindow* basket = windowMgr.WindowOf(WID_MERCHANTITEMPURCHASEWND);
  int cutW = 0, cutH = 0;
  DrawSideBySide(list, basket, &cutW, &cutH);
  EXPECT_EQ(list->m_title, GetMsgStr(227));
  const std::vector<qftest::Bytes> asked = WaitForRequests(0x008c);
  ASSERT_EQ(asked.size(), 1u);
  ASSERT_EQ(asked[0].size(), 11u);
  EXPECT_EQ(ReadU32(asked[0].data() + 7), kVendor);
  ASSERT_TRUE(server->Send(
      qftest::PacketBuilder(0x0095, 30).U32(2, kVendor).Text(6, "Vera", 24).Build()));
  ASSERT_TRUE(PollUntil([&] { return mode_.GetActorName(kVendor).texts[0] == "Vera"; }));
  list->Invalidate();
  MouseTo(mode_, 630, 470);
  const std::vector<uint8_t> shown = DrawSideBySide(list, basket, &cutW, &cutH);
  EXPECT_EQ(list->m_title, std::string(GetMsgStr(227)) + " - Vera");
  qftest::ExpectMatchesGolden(Golden("vendor_named"), cutW, cutH, shown);
}

TEST_F(ItemWindowsEndToEnd, ShopSetUpFromTheCart) {
  if (!Begin()) GTEST_SKIP() << "no OpenGL device";
  // A cart of seven jellopies and a knife; the set-up for three goods opens with its mirror.
  qftest::PacketBuilder cartList = qftest::PacketBuilder::Variable(0x0123);
  cartList.U16(4, 2).U16(6, 909).U8(8, 3).U8(9, 1).I16(10, 7).U16(12, 0);
  cartList.U16(14, 3).U16(16, 1201).U8(18, 4).U8(19, 1).I16(20, 1).U16(22, 0);
  ASSERT_TRUE(server->SendChunks(
      {qftest::PacketBuilder(0x0121, 14).I16(2, 2).I16(4, 100).I32(6, 120).I32(10, 80000).Build(),
       cartList.Build()}));
  ASSERT_TRUE(PollUntil([] { return g_session.GetCartCount() == 2; }));
  ASSERT_TRUE(server->Send(qftest::PacketBuilder(0x012d, 4).I16(2, 3).Build()));
  ASSERT_TRUE(PollUntil([] { return windowMgr.WindowOf(WID_MERCHANTSHOPMAKEWND) != nullptr; }));
  auto* make = dynamic_cast<UIMerchantShopMakeWnd*>(windowMgr.WindowOf(WID_MERCHANTSHOPMAKEWND));
  UIWindow* mirror = windowMgr.WindowOf(WID_MERCHANTMIRRORITEMWND);
  ASSERT_TRUE(make && mirror);
  EXPECT_EQ(make->m_numEdits, 3);
  // Four of the seven jellopies dragged from the mirror onto the set-up: the count asks.
  make->Move(20, 20);
  mirror->Move(20, make->m_y + make->m_h + 8);
  Drag(mirror->m_x + 44 + 12, mirror->m_y + 21 + 12, make->m_x + 60, make->m_y + 60);
  auto* count = dynamic_cast<UIItemDropCntWnd*>(windowMgr.WindowOf(WID_ITEMDROPCNTWND));
  ASSERT_TRUE(count && count->m_show);
  windowMgr.SetFocus(count->m_countEdit);
  keys_.TypeLine("4");
  ASSERT_EQ(make->m_saleList.size(), 1u);
  EXPECT_EQ(make->m_saleList[0].m_num, 4);
  // The shop's name and the price typed.
  windowMgr.SetFocus(make->m_shopNameEdit);
  keys_.Type("Jelly corner");
  windowMgr.SetFocus(make->m_numItemCountEdit[0]);
  keys_.Type("2500");
  MouseTo(mode_, 630, 470);
  int cutW = 0, cutH = 0;
  windowMgr.SetFocus(nullptr);
  const std::vector<uint8_t> shown = DrawSideBySide(make, mirror, &cutW, &cutH);
  qftest::ExpectMatchesGolden(Golden("shop_setup"), cutW, cutH, shown);
  // OK opens the shop: the title in 80 bytes, the open flag, then (index, count, price).
  server->ClearReceived();
  Click(make->m_x + make->m_w - 92 + 6, make->m_y + make->m_h - 24 + 6);
  const std::vector<qftest::Bytes> opened = WaitForRequests(0x01b2);
  ASSERT_EQ(opened.size(), 1u);
  const qftest::Bytes& o = opened[0];
  ASSERT_EQ(o.size(), 85u + 8);
  EXPECT_EQ(ReadU16(o.data() + 2), 93);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(o.data() + 4)), "Jelly corner");
  EXPECT_EQ(o[84], 1);
  EXPECT_EQ(ReadU16(o.data() + 85), 2);
  EXPECT_EQ(ReadU16(o.data() + 87), 4);
  EXPECT_EQ(ReadU32(o.data() + 89), 2500u);
}

TEST_F(ItemWindowsEndToEnd, ExchangeLargeLayoutOfTheKoreanService) {
  if (!Begin()) GTEST_SKIP() << "no OpenGL device";
  LoadMessages(SERVICE_KOREA);
  SendInventory();
  auto* inventory = dynamic_cast<UIItemWnd*>(OpenWithAlt('E', WID_ITEMWND, 20, 400));
  ASSERT_NE(inventory, nullptr);
  Click(inventory->m_x + 10, inventory->m_y + 17 + 27 + 13);
  ASSERT_EQ(inventory->m_curTab, 1);
  auto* exchange = OpenTradeWithTrader();
  ASSERT_NE(exchange, nullptr);
  ASSERT_TRUE(exchange->IsLarge());
  exchange->Move(20, 10);
  // The carded knife dragged in goes as one piece, no count asked.
  server->ClearReceived();
  int x = 0, y = 0;
  CellPoint(inventory, 0, inventory->m_columns, &x, &y);
  Drag(x, y, exchange->m_x + 80, exchange->m_y + 80);
  EXPECT_EQ(Hex(WaitForRequests(0x00e8)), "E8 00 05 00 01 00 00 00");
  ASSERT_TRUE(server->SendChunks({
      qftest::PacketBuilder(0x00ea, 5).U16(2, 5).U8(4, 0).Build(),
      qftest::PacketBuilder(0x00e9, 19).I32(2, 3).U16(6, 501).U8(8, 1).Build(),
  }));
  ASSERT_TRUE(PollUntil([&] { return exchange->m_ownList.size() == 1; }));
  for (int i = 0; i < 5; ++i) mode_.PollPackets();
  MouseTo(mode_, 630, 470);
  ExpectFrame(exchange, "exchange_large");
}

}  // namespace
