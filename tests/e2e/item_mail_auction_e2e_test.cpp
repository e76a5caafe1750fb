// The mailbox, the item choice dialogs, the auction house and the parameter display end to end
// on the OpenGL device (SDL offscreen, Mesa's software renderer in CI) against a scripted map
// server on loopback, with the data kit's pictures:
// - the mailbox opened and filled by the server, a title clicked with the mouse asking for the
//   mail, the mail opened and its attachment taken, a mail sent with an item and zeny;
// - the repair, refine and make lists opened by their packets and answered, the material dialog
//   giving its material back when cancelled;
// - the auction window asking for its first page and filled, the next page asked, an item
//   registered, a bid through the right-click menu and the message box;
// - the parameter display beside the purchase window, recomputed by the wear answer;
// - the demo map server's own answers: its mailbox opened by a chat line, a mail read, its
//   auction house searched; the lure of its mail starting the capture and the slot machine.
// Each window's part of the frame matches a committed image (QUILLFEN_UPDATE_GOLDEN=1 rewrites
// them).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/client_info.h"
#include "core/mode_manager.h"
#include "core/resource_manager.h"
#include "datakit/login_ui_writer.h"
#include "datakit/post_kit.h"
#include "datakit/skin_writer.h"
#include "datakit/table_writer.h"
#include "game/game_mode.h"
#include "game/requests/request_messages.h"
#include "session/session.h"
#include "session/tables/item_database.h"
#include "support/demo_msg_table.h"
#include "support/game_mode_scene.h"
#include "support/golden_image.h"
#include "support/mail_auction_builder.h"
#include "support/packet_builder.h"
#include "support/request_recorder.h"
#include "testserver/demo_map.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_multi_frame_bitmap.h"
#include "ui/controls/ui_multi_line_edit_ctrl.h"
#include "ui/ui_window_mgr.h"
#include "windows/items/ui_auction_msg_wnd.h"
#include "windows/items/ui_auction_wnd.h"
#include "windows/items/ui_item_param_change_display_wnd.h"
#include "windows/items/ui_item_select_wnd.h"
#include "windows/items/ui_mail_read_wnd.h"
#include "windows/items/ui_mail_write_wnd.h"
#include "windows/misc/ui_slot_machine_wnd.h"
#include "world/world.h"

namespace {

namespace mailfs = std::filesystem;

constexpr int kMailSceneW = 640, kMailSceneH = 480;

class MailAuctionEndToEnd : public qftest::GameModeScene {
 protected:
  void TearDown() override {
    if (entered_) mode_.OnExit();
    g_itemDb.m_items.clear();  // the items of this folder's tables
    Session& s = g_session;
    s.m_mailList.clear();
    s.m_openedMail.fill(0);
    s.m_mailSent = 0;
    s.m_mailAttachItem = ItemInfo();
    s.m_auctionList.clear();
    s.m_auctionState = 0;
    s.m_auctionValueA = s.m_auctionValueB = 0;
    s.m_auctionSearchText.clear();
    s.ClearEquipSlots();
    s.m_zeny = savedZeny_;
    if (began_) {
      qftest::DropNumberedMessages(data);
      g_clientInfo.m_serviceType = savedService_;
    }
    GetResourceManager()->UnloadAll();  // the item windows' pictures of this folder
    GameModeScene::TearDown();
  }
  // The pictures, the scene, the message table and the game mode on the map with the server's
  // requests so far forgotten. False without an OpenGL device.
  bool Begin() {
    datakit::MapGeneratorDesc desc;
    desc.width = desc.height = 24;
    desc.models = 2;
    desc.seed = 13;
    std::vector<datakit::SampleFile> pictures = datakit::SkinWriter::StandardFiles();
    datakit::SkinWriter::AddItemWindowPictures(&pictures);
    for (const auto& f : pictures) data.Write(f.name, f.bytes);
    if (!Start(desc, kMailSceneW, kMailSceneH)) return false;
    savedService_ = g_clientInfo.m_serviceType;  // the table sets it
    began_ = true;
    qftest::LoadDemoMsgTable(data, {}, SERVICE_AMERICA);
    // The item tables: names, where the weapons and the shirt are worn, attack and defence.
    data.Write("IdNum2ItemDisplayNameTable.txt",
               datakit::TextTableText({{"909", "Jellopy"},
                                       {"1000", "Star_Crumb"},
                                       {"1201", "Knife"},
                                       {"1202", "Cutter"},
                                       {"1203", "Main_Gauche"},
                                       {"2301", "Cotton_Shirt"},
                                       {"630", "Hornet_Lure"},
                                       {"2303", "Reed_Vest"}}));
    data.Write("itemSlotTable.txt", datakit::TextTableText({{"1201", "2"},
                                                            {"1202", "2"},
                                                            {"1203", "2"},
                                                            {"2301", "16"}}));
    data.Write("itemParamTable.txt", datakit::TextTableText({{"1201", "50", "0"},
                                                             {"1202", "70", "0"},
                                                             {"1203", "40", "0"},
                                                             {"2301", "0", "10"}}));
    g_itemDb.Load();
    EXPECT_EQ(g_itemDb.GetItemDbEntry(1202).m_params, (std::vector<int32_t>{70, 0}));
    savedZeny_ = g_session.m_zeny;
    g_session.m_zeny = 10000;
    EnterCurrent(mode_);
    entered_ = true;
    return true;
  }
  static mailfs::path Golden(const std::string& name) {
    return mailfs::path(__FILE__).parent_path() / "data" / ("mail_auction_" + name + ".png");
  }
  template <typename Done>
  bool PollUntil(Done done) {
    for (int i = 0; i < 200 && !done(); ++i) mode_.PollPackets();
    return done();
  }
  // The one request of `id` the server got, as hex ("" none or several).
  std::string OneRequest(uint16_t id) {
    const std::vector<qftest::Bytes> got = WaitForRequests(id);
    if (got.size() != 1) return "";
    std::string hex;
    for (uint8_t b : got[0]) {
      char digits[4];
      std::snprintf(digits, sizeof digits, "%s%02X", hex.empty() ? "" : " ", b);
      hex += digits;
    }
    return hex;
  }
  // The window alone on the screen for its frame, compared with its image.
  void ExpectAlone(UIWindow* w, const std::string& name) {
    ASSERT_NE(w, nullptr) << name;
    windowMgr.SetFocus(nullptr);  // no caret in the frame
    std::vector<UIWindow*> hidden;
    for (UIWindow* other : windowMgr.GetWindows())
      if (other != w && other->m_show) hidden.push_back(other);
    for (UIWindow* other : hidden) other->m_show = 0;
    ASSERT_LE(w->m_x + w->m_w, kMailSceneW);
    ASSERT_LE(w->m_y + w->m_h, kMailSceneH);
    qftest::ExpectMatchesGolden(Golden(name), w->m_w, w->m_h, DrawWindowCut(w));
    for (UIWindow* other : hidden) other->m_show = 1;
  }
  // The inventory as the server's lists give it: plain items (0x00a3) and equipment (0x00a4).
  void SendInventory() {
    qftest::PacketBuilder items = qftest::PacketBuilder::Variable(0x00a3);
    items.U16(4, 5).U16(6, 1000).U8(8, 3).U8(9, 1).I16(10, 5).U16(12, 0);
    items.U16(14, 6).U16(16, 909).U8(18, 3).U8(19, 1).I16(20, 20).U16(22, 0);
    qftest::PacketBuilder equipment = qftest::PacketBuilder::Variable(0x00a4);
    equipment.U16(4, 2).U16(6, 1201).U8(8, 4).U8(9, 1).U16(10, 2).U16(12, 0).U8(23, 0);
    ASSERT_TRUE(server->SendChunks({items.Build(), equipment.Build()}));
    ASSERT_TRUE(PollUntil([] { return g_session.HasInventoryItem(2); }));
    ASSERT_EQ(g_session.GetInventoryItem(5).m_num, 5);
  }
  // An inventory item picked up and put on the window.
  void DropOn(UIWindow* w, int32_t index, int x, int y) {
    mode_.SendMsg(MM_DRAG_INVENTORY_ITEM, index, 1, 0);
    w->DragAndDrop(x, y, &mode_.m_dragInfo);
  }
  void Command(UIWindow* w, int id) { w->SendMsg(nullptr, UM_COMMAND, id, 0, 0, 0); }
  GameMode mode_;
  bool entered_ = false, began_ = false;
  int32_t savedService_ = 0, savedZeny_ = 0;
};

TEST_F(MailAuctionEndToEnd, MailboxReadingAndSending) {
  if (!Begin()) GTEST_SKIP() << "no OpenGL device";
  SendInventory();

  // The server opens the mailbox: the window and the list request; the list fills it.
  ASSERT_TRUE(server->Send(qftest::PacketBuilder(0x0260, 6).U32(2, 0).Build()));
  ASSERT_TRUE(PollUntil([] { return windowMgr.WindowOf(WID_MAILWRITEWND) != nullptr; }));
  EXPECT_EQ(OneRequest(0x023f), "3F 02");
  auto* box = dynamic_cast<UIMailWriteWnd*>(windowMgr.WindowOf(WID_MAILWRITEWND));
  ASSERT_NE(box, nullptr);
  qftest::MailHeaderFixture first, second;
  first.mailId = 41, first.title = "Welcome", first.sender = "Ann";
  second.mailId = 42, second.title = "Potions", second.sender = "Bo", second.isRead = 1;
  ASSERT_TRUE(server->Send(qftest::MailListPacket({first, second})));
  ASSERT_TRUE(PollUntil([] { return g_session.m_mailList.size() == 2; }));
  box->Move(20, 20);
  ExpectAlone(box, "mail_list");

  // A click on the first title asks for that mail.
  server->ClearReceived();
  MouseTo(mode_, box->m_x + 80, box->m_y + 55);
  MousePass(mode_, 0, 0, true);
  MousePass(mode_, 0, 0, false);
  EXPECT_EQ(OneRequest(0x0241), "41 02 29 00 00 00");

  // The mail with 500 zeny and two swords: the reading window; taking asks for both.
  qftest::MailContentFixture mail;
  mail.mailId = 41, mail.title = "Welcome", mail.sender = "Ann", mail.zeny = 500;
  mail.itemId = 1201, mail.itemCount = 2, mail.itemType = 4, mail.identified = 1;
  ASSERT_TRUE(server->Send(qftest::MailContentPacket(mail, qftest::PlainMailBody("Hello there"))));
  ASSERT_TRUE(PollUntil([] { return windowMgr.WindowOf(WID_MAILREADWND) != nullptr; }));
  auto* reader = dynamic_cast<UIMailReadWnd*>(windowMgr.WindowOf(WID_MAILREADWND));
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(g_session.m_mailList[0].isRead, 1);
  EXPECT_EQ(reader->m_zeny, 500);
  EXPECT_EQ(reader->m_attached.m_num, 2);
  reader->Move(330, 20);
  ExpectAlone(reader, "mail_read");
  server->ClearReceived();
  reader->OnLBtnDown(260, 345);
  EXPECT_EQ(OneRequest(0x0244), "44 02 29 00 00 00");
  ASSERT_TRUE(server->Send(qftest::PacketBuilder(0x0245, 3).U8(2, 0).Build()));
  ASSERT_TRUE(PollUntil([&] { return reader->m_attached.m_itemIndex == 0; }));
  EXPECT_EQ(reader->m_zeny, 0);
  windowMgr.DeleteWindow(WID_MAILREADWND);

  // A mail to Cid with five pieces and 300 zeny: both attached on the server, then sent.
  box->OnLBtnDown(10, 100);  // the writing page
  server->ClearReceived();
  DropOn(box, 6, 100, 100);
  EXPECT_EQ(OneRequest(0x0247), "47 02 06 00 01 00 00 00");
  Command(box, 242);
  box->m_zenyEdit->SetText("300");
  Command(box, 243);
  const std::vector<qftest::Bytes> attached = WaitForRequests(0x0247, 2);
  ASSERT_EQ(attached.size(), 2u);
  EXPECT_EQ(attached[1], (qftest::Bytes{0x47, 0x02, 0x00, 0x00, 0x2c, 0x01, 0x00, 0x00}));
  box->m_receiverEdit->SetText("Cid");
  box->m_titleEdit->SetText("Gift");
  box->m_bodyEdit->SetText("For you");
  Command(box, 239);
  const std::vector<qftest::Bytes> sent = WaitForRequests(0x0248);
  ASSERT_EQ(sent.size(), 1u);
  const qftest::Bytes& m = sent[0];
  ASSERT_EQ(m.size(), 4u + 24 + 40 + 1 + 8);
  EXPECT_EQ(std::string(m.begin() + 4, m.begin() + 7), "Cid");
  EXPECT_EQ(std::string(m.begin() + 28, m.begin() + 32), "Gift");
  EXPECT_EQ(m[68], 7);
  EXPECT_EQ(std::string(m.begin() + 69, m.end()), std::string("For you") + '\0');
  EXPECT_EQ(g_session.m_mailSent, 1);
  ASSERT_TRUE(server->Send(qftest::PacketBuilder(0x0249, 3).U8(2, 0).Build()));
  ASSERT_TRUE(PollUntil([] { return g_session.m_mailSent == 0; }));

  // The server closes the mailbox.
  ASSERT_TRUE(server->Send(qftest::PacketBuilder(0x0260, 6).U32(2, 1).Build()));
  ASSERT_TRUE(PollUntil([] { return windowMgr.WindowOf(WID_MAILWRITEWND) == nullptr; }));
}

TEST_F(MailAuctionEndToEnd, RepairRefineAndMakeChoices) {
  if (!Begin()) GTEST_SKIP() << "no OpenGL device";
  SendInventory();

  // Repair: two damaged items, the second chosen; its record goes back whole.
  qftest::PacketBuilder repair = qftest::PacketBuilder::Variable(0x01fc);
  repair.I16(4, 2).U16(6, 1201).U8(8, 1).U16(9, 0).U16(11, 0).U16(13, 0).U16(15, 0);
  repair.I16(17, 3).U16(19, 2301).U8(21, 2).U16(22, 4001).U16(24, 0).U16(26, 0).U16(28, 0);
  ASSERT_TRUE(server->Send(repair.Build()));
  ASSERT_TRUE(PollUntil([] { return windowMgr.WindowOf(WID_ITEMSELECTWND107) != nullptr; }));
  UIWindow* list = windowMgr.WindowOf(WID_ITEMSELECTWND107);
  list->Move(40, 40);
  list->SendMsg(nullptr, UM_ARROW_DOWN, 0, 0, 0, 0);
  list->SendMsg(nullptr, UM_ARROW_DOWN, 0, 0, 0, 0);
  ExpectAlone(list, "repair");
  Command(list, ID_OK);
  EXPECT_EQ(OneRequest(0x01fd), "FD 01 03 00 FD 08 02 A1 0F 00 00 00 00 00 00");
  EXPECT_EQ(windowMgr.WindowOf(WID_ITEMSELECTWND107), nullptr);

  // Refine: the one weapon chosen sends its key.
  qftest::PacketBuilder refine = qftest::PacketBuilder::Variable(0x0221);
  refine.I16(4, 2).U16(6, 1201).U8(16, 0);
  ASSERT_TRUE(server->Send(refine.Build()));
  ASSERT_TRUE(PollUntil([] { return windowMgr.WindowOf(WID_ITEMSELECTWND111) != nullptr; }));
  list = windowMgr.WindowOf(WID_ITEMSELECTWND111);
  list->SendMsg(nullptr, UM_ARROW_DOWN, 0, 0, 0, 0);
  Command(list, ID_OK);
  EXPECT_EQ(OneRequest(0x0222), "22 02 02 00 00 00");

  // Make: the second product chosen opens the material dialog; one material put in goes back
  // to the inventory when it is cancelled, and the answer is product 0.
  qftest::PacketBuilder makable = qftest::PacketBuilder::Variable(0x018d);
  makable.U16(4, 1201).U16(12, 1202).U8(19, 0);
  ASSERT_TRUE(server->Send(makable.Build()));
  ASSERT_TRUE(PollUntil([] { return windowMgr.WindowOf(WID_ITEMSELECTWND) != nullptr; }));
  list = windowMgr.WindowOf(WID_ITEMSELECTWND);
  list->SendMsg(nullptr, UM_ARROW_DOWN, 0, 0, 0, 0);
  list->SendMsg(nullptr, UM_ARROW_DOWN, 0, 0, 0, 0);
  Command(list, ID_OK);
  auto* materials = dynamic_cast<UIItemSelect3Wnd*>(windowMgr.WindowOf(WID_ITEMSELECT3WND));
  ASSERT_NE(materials, nullptr);
  EXPECT_EQ(materials->m_productId, 1202);
  DropOn(materials, 5, 20, materials->m_h - 40);
  EXPECT_EQ(g_session.GetInventoryItem(5).m_num, 4);
  Command(materials, ID_CANCEL);
  EXPECT_EQ(OneRequest(0x018e), "8E 01 00 00 E8 03 00 00 00 00");
  EXPECT_EQ(g_session.GetInventoryItem(5).m_num, 5) << "the material is back";
  EXPECT_TRUE(ReceivedOf(0x01fd).size() == 1 && ReceivedOf(0x0222).size() == 1);
}

TEST_F(MailAuctionEndToEnd, AuctionBrowseRegisterAndBid) {
  if (!Begin()) GTEST_SKIP() << "no OpenGL device";
  SendInventory();

  // The server opens the auction house: the first page of everything is asked for.
  ASSERT_TRUE(server->Send(qftest::PacketBuilder(0x025f, 6).U32(2, 0).Build()));
  ASSERT_TRUE(PollUntil([] { return windowMgr.WindowOf(WID_AUCTIONWND) != nullptr; }));
  auto* wnd = dynamic_cast<UIAuctionWnd*>(windowMgr.WindowOf(WID_AUCTIONWND));
  ASSERT_NE(wnd, nullptr);
  const std::vector<qftest::Bytes> asked = WaitForRequests(0x0251);
  ASSERT_EQ(asked.size(), 1u);
  ASSERT_EQ(asked[0].size(), 34u);
  EXPECT_EQ(asked[0][2], 0);
  EXPECT_EQ(asked[0][32], 1) << "page 1";
  qftest::AuctionFixture a, b;
  a.auctionId = 7, a.seller = "Ann", a.itemId = 1201, a.itemType = 4, a.count = 1;
  a.identified = 1, a.price = 300, a.buyNowPrice = 900;
  b = a;
  b.auctionId = 8, b.seller = "Bo", b.itemId = 2301, b.refine = 4, b.price = 1500;
  b.buyNowPrice = 4000, b.bidder = "Cid";
  ASSERT_TRUE(server->Send(qftest::AuctionListPacket(2, {a, b})));
  ASSERT_TRUE(PollUntil([] { return g_session.m_auctionList.size() == 2; }));
  ASSERT_TRUE(PollUntil([&] { return wnd->m_pageCount == 2; }));
  wnd->Move(10, 10);
  ExpectAlone(wnd, "auction_browse");

  // The next page.
  server->ClearReceived();
  wnd->SendMsg(nullptr, UM_BTNEX_CLICK, 251, 0, 0, 0);
  const std::vector<qftest::Bytes> next = WaitForRequests(0x0251);
  ASSERT_EQ(next.size(), 1u);
  EXPECT_EQ(next[0][32], 2) << "page 2";

  // Registering the sword: added on the drop, created with its prices and hours.
  ASSERT_TRUE(server->Send(qftest::AuctionListPacket(2, {a, b})));
  Command(wnd, 246);
  server->ClearReceived();
  DropOn(wnd, 2, 100, 100);
  EXPECT_EQ(OneRequest(0x024c), "4C 02 02 00 01 00 00 00");
  wnd->m_priceEdit->SetText("5,000");
  wnd->m_buyNowEdit->SetText("9,000");
  wnd->m_hoursEdit->SetText("12");
  Command(wnd, 252);
  EXPECT_EQ(OneRequest(0x024d), "4D 02 88 13 00 00 28 23 00 00 0C 00");
  ASSERT_TRUE(server->Send(qftest::PacketBuilder(0x0250, 3).U8(2, 1).Build()));
  ASSERT_TRUE(PollUntil([] { return g_session.m_auctionState == 0; }));

  // A bid: a right click on Bo's sale opens the menu, its first entry the box, 2,000 offered.
  Command(wnd, 245);
  ASSERT_TRUE(server->Send(qftest::AuctionListPacket(2, {a, b})));
  ASSERT_TRUE(PollUntil([&] { return g_session.m_auctionList.size() == 2; }));
  wnd->SendMsg(nullptr, UM_BTNEX_RCLICK, 249, 8, 0, 0);
  auto* menu = dynamic_cast<UIAuctionMenuWnd*>(windowMgr.WindowOf(WID_AUCTIONMENUWND));
  ASSERT_NE(menu, nullptr);
  menu->m_menu->OnLBtnUp(20, 5);
  auto* bid = dynamic_cast<UIAuctionMsgWnd*>(windowMgr.WindowOf(WID_AUCTIONMSGWND));
  ASSERT_NE(bid, nullptr);
  EXPECT_EQ(bid->m_auctionId, 8);
  bid->m_valueEdit->SetText("2,000");
  server->ClearReceived();
  Command(bid, ID_OK);
  EXPECT_EQ(OneRequest(0x024f), "4F 02 08 00 00 00 D0 07 00 00");

  // The server closes the house.
  ASSERT_TRUE(server->Send(qftest::PacketBuilder(0x025f, 6).U32(2, 1).Build()));
  ASSERT_TRUE(PollUntil([] { return windowMgr.WindowOf(WID_AUCTIONWND) == nullptr; }));
}

TEST_F(MailAuctionEndToEnd, ParameterDisplayFollowsTheWearAnswer) {
  if (!Begin()) GTEST_SKIP() << "no OpenGL device";
  SendInventory();

  // The shop's list opens the purchase window and the display beside it.
  qftest::PacketBuilder goods = qftest::PacketBuilder::Variable(0x00c6);
  goods.I32(4, 2500).I32(8, 2500).U8(12, 4).U16(13, 1202);
  ASSERT_TRUE(server->Send(goods.Build()));
  ASSERT_TRUE(PollUntil([] { return windowMgr.WindowOf(WID_ITEMPURCHASEWND) != nullptr; }));
  auto* display = dynamic_cast<UIItemParamChangeDisplayWnd*>(
      windowMgr.WindowOf(WID_ITEMPARAMCHANGEDISPLAYWND));
  ASSERT_NE(display, nullptr);
  // The shop's sword described, as its description window tells the display.
  display->SendMsg(nullptr, UM_PARAMCHANGE_SETITEM, reinterpret_cast<intptr_t>("1202"), 1, 0, 0);
  EXPECT_EQ(display->m_newAttack, 70);

  // The server's list now has the sword worn and a dagger in the bag; the display is told of
  // neither until the answer of wearing the dagger recomputes it against the worn sword.
  qftest::PacketBuilder worn = qftest::PacketBuilder::Variable(0x00a4);
  worn.U16(4, 2).U16(6, 1201).U8(8, 4).U8(9, 1).U16(10, 2).U16(12, 2);
  worn.U16(24, 3).U16(26, 1203).U8(28, 4).U8(29, 1).U16(30, 2).U16(32, 0).U8(43, 0);
  ASSERT_TRUE(server->Send(worn.Build()));
  ASSERT_TRUE(PollUntil([] { return g_session.HasInventoryItem(3); }));
  EXPECT_EQ(g_session.GetEquipItem(1).GetItemId(), 1201);
  ASSERT_TRUE(server->Send(qftest::PacketBuilder(0x00aa, 7).U16(2, 3).U16(4, 2).U8(6, 1).Build()));
  ASSERT_TRUE(PollUntil([&] { return display->m_equipAttack == 50; }));
  EXPECT_EQ(display->m_replacedAttack, 50);
  EXPECT_EQ(display->m_newAttack, 70);
  display->Move(40, 40);
  ExpectAlone(display, "param_change");
}

// The demo map server answers what the client asks: each request the client sent is handed to
// it and its answers go back to the client.
class DemoPostEndToEnd : public MailAuctionEndToEnd, public testserver::Peer {
 protected:
  void Send(const testserver::Bytes& bytes) override { answers_.push_back(bytes); }
  void Close() override {}
  bool BeginDemo() {
    if (!Begin()) return false;
    map.SetStill(true);
    map.Enter(uint32_t(g_session.m_accountId), g_session.GetCharName(), 12, 12);
    server->ClearReceived();
    return true;
  }
  // The requests of `id` the client sent (waited for), then every request so far, answered.
  void Answer(uint16_t id) {
    EXPECT_FALSE(WaitForRequests(id).empty()) << std::hex << id;
    for (const qftest::Bytes& request : server->ReceivedPackets())
      map.OnRequest({testserver::kMap, ReadU16(request.data()), request}, *this);
    server->ClearReceived();
    Deliver();
  }
  // The character says `line` to the map.
  void Say(const std::string& line) {
    testserver::Bytes chat(4);
    WriteU16(chat.data(), 0x00f3);
    const std::string text = std::string(g_session.GetCharName()) + " : " + line;
    chat.insert(chat.end(), text.begin(), text.end());
    chat.push_back(0);
    WriteU16(&chat[2], uint16_t(chat.size()));
    map.OnRequest({testserver::kMap, 0x00f3, chat}, *this);
    Deliver();
  }
  void Deliver() {
    for (const testserver::Bytes& b : answers_) ASSERT_TRUE(server->Send(b));
    answers_.clear();
  }
  bool Logged(const std::string& line) const {
    return std::find(log.begin(), log.end(), line) != log.end();
  }
  std::vector<std::string> log;
  testserver::DemoMap map{[this](const std::string& line) { log.push_back(line); }};

 private:
  std::vector<testserver::Bytes> answers_;
};

TEST_F(DemoPostEndToEnd, TheMailboxAMailAndTheAuctionHouseShow) {
  if (!BeginDemo()) GTEST_SKIP() << "no OpenGL device";

  // "mail" opens the mailbox; its list request is answered with the two mails of the start.
  Say("where is my mail?");
  ASSERT_TRUE(PollUntil([] { return windowMgr.WindowOf(WID_MAILWRITEWND) != nullptr; }));
  Answer(0x023f);
  ASSERT_TRUE(PollUntil([] { return g_session.m_mailList.size() == 2; }));
  EXPECT_EQ(g_session.m_mailList[1].sender, "Rowan");
  UIWindow* box = windowMgr.WindowOf(WID_MAILWRITEWND);
  box->Move(20, 20);
  ExpectAlone(box, "demo_mail_list");

  // The second title clicked: the lure's mail opens in the reading window.
  MouseTo(mode_, box->m_x + 80, box->m_y + 105);
  MousePass(mode_, 0, 0, true);
  MousePass(mode_, 0, 0, false);
  Answer(0x0241);
  ASSERT_TRUE(PollUntil([] { return windowMgr.WindowOf(WID_MAILREADWND) != nullptr; }));
  auto* reader = dynamic_cast<UIMailReadWnd*>(windowMgr.WindowOf(WID_MAILREADWND));
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->m_attached.GetItemId(), testserver::DemoPost::kLureItem);
  EXPECT_EQ(g_session.m_mailList[1].isRead, 1);
  reader->Move(330, 20);
  ExpectAlone(reader, "demo_mail_read");
  windowMgr.DeleteWindow(WID_MAILREADWND);
  windowMgr.DeleteWindow(WID_MAILWRITEWND);

  // "auction" opens the auction house; its first search finds the armour lot.
  Say("to the auction house");
  ASSERT_TRUE(PollUntil([] { return windowMgr.WindowOf(WID_AUCTIONWND) != nullptr; }));
  Answer(0x0251);
  ASSERT_TRUE(PollUntil([] { return g_session.m_auctionList.size() == 1; }));
  auto* auction = dynamic_cast<UIAuctionWnd*>(windowMgr.WindowOf(WID_AUCTIONWND));
  ASSERT_NE(auction, nullptr);
  ASSERT_TRUE(PollUntil([&] { return auction->m_pageCount == 1; }));
  auction->Move(10, 10);
  ExpectAlone(auction, "demo_auction");
  for (const char* line : {"map: post mailbox opened", "map: 0x023f mail list of 2",
                           "map: 0x0241 read mail 2", "map: post auction house opened",
                           "map: 0x0251 auction search kind 0 page 1: 1 lots"})
    EXPECT_TRUE(Logged(line)) << line;
}

// The lure taken from Rowan's mail and used starts the capture; the hornet chosen opens the slot
// machine, whose click asks the map, and its answer stands the reels on the catch.
TEST_F(DemoPostEndToEnd, TheMailsLureStartsTheCaptureAndTheReelsStandOnTheCatch) {
  // The slot machine and the hornet's sprites.
  for (const datakit::SampleFile& f : datakit::SlotMachineSprite()) data.Write(f.name, f.bytes);
  for (const datakit::SampleFile& f : datakit::LoginUiWriter::MapSprites())
    data.Write(f.name, f.bytes);
  if (!BeginDemo()) GTEST_SKIP() << "no OpenGL device";
  const testserver::DemoMap::Actor& hornet = map.Actors()[4];
  ASSERT_EQ(hornet.objectType, 5);
  ASSERT_TRUE(server->Send(testserver::DemoMap::StandEntry(hornet)));
  ASSERT_TRUE(PollUntil([&] { return mode_.m_world->FindActor(hornet.id) != nullptr; }));

  mode_.SendMsg(MM_REQ_MAIL_GET_ITEM, 2, 0, 0);
  Answer(0x0244);
  const uint16_t lure = testserver::DemoPost::kLureItem;
  ASSERT_TRUE(PollUntil([&] { return g_session.GetInventoryItemById(lure).m_num == 1; }));
  const int32_t index = g_session.GetInventoryItemById(lure).m_itemIndex;
  mode_.SendMsg(MM_USE_ITEM, index, 0, 0);
  Answer(0x009f);
  ASSERT_TRUE(PollUntil([&] { return mode_.m_skillUseMode == 2; }));
  EXPECT_EQ(mode_.m_skillUseId, 10000);
  EXPECT_FALSE(g_session.HasInventoryItem(index)) << "the lure is used up";

  // The hornet clicked while a target is chosen: the capture goes out as a skill on it.
  mode_.SendMsg(MM_USE_SKILL, 10000, hornet.id, 0);
  auto* slot = dynamic_cast<UISlotMachineWnd*>(windowMgr.WindowOf(WID_SLOTMACHINEWND));
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->m_targetId, int32_t(hornet.id));
  slot->Move(40, 40);
  ExpectAlone(slot, "demo_capture_rest");
  slot->OnLBtnDown(20, 20);
  Answer(0x019f);
  ASSERT_TRUE(PollUntil([&] { return slot->m_answered; }));
  EXPECT_EQ(slot->m_stopFrame, UISlotMachineWnd::kSuccessFrame);
  // Each drawing turns the reels a step; within two passes they stand on the catch.
  for (int i = 0; i < 200 && !slot->Standing(); ++i) {
    slot->Invalidate();
    DrawWindowCut(slot);
  }
  ASSERT_TRUE(slot->Standing());
  slot->Invalidate();  // drawn once more, standing
  ExpectAlone(slot, "demo_capture_caught");
  EXPECT_TRUE(Logged("map: 0x009f use the lure: capture started"));
  EXPECT_TRUE(Logged("map: 0x019f capture id=" + std::to_string(hornet.id) + ": caught"));
}

}  // namespace
