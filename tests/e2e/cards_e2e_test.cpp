// The demo map's card and book end to end on the OpenGL device (SDL offscreen, Mesa's software
// renderer in CI): the demo map server runs in the test and answers the client's requests through
// the scripted server's connection, with the data kit's card and book (tables, descriptions,
// icons, pages). The card used opens the compound list of the weapons that take it; the sword
// chosen there keeps the card, and its information window names the card and shows it in the
// first of its two slots; the almanac's information window reads it, and the book window turns to
// its second page. A chat line naming the appraisal hands over the magnifiers and the buckler;
// a magnifier used lists the buckler under its name before appraisal, and the one chosen is
// appraised (and, damaged, repaired from the list a chat line naming the repairs opens); one
// naming the refining lists the sword, which the choice refines. The lists, the
// sword's window and the book's page each match a committed image (QUILLFEN_UPDATE_GOLDEN=1
// rewrites them).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/client_info.h"
#include "core/resource_manager.h"
#include "datakit/card_book_kit.h"
#include "datakit/gear_kit.h"
#include "datakit/login_ui_writer.h"
#include "datakit/misc_ui_writer.h"
#include "datakit/msg_string_writer.h"
#include "datakit/skin_writer.h"
#include "datakit/table_writer.h"
#include "game/game_mode.h"
#include "game/requests/request_messages.h"
#include "session/item_info.h"
#include "session/session.h"
#include "session/tables/item_database.h"
#include "session/tables/msg_string_table.h"
#include "support/demo_map_scene.h"
#include "support/golden_image.h"
#include "ui/controls/ui_list_box.h"
#include "ui/controls/ui_sprite_button.h"
#include "ui/ui_window_mgr.h"
#include "windows/items/ui_item_list_wnd.h"
#include "windows/items/ui_item_select_wnd.h"
#include "windows/misc/ui_book_wnd.h"
#include "windows/misc/ui_item_collection_wnd.h"

namespace {

namespace cardfs = std::filesystem;
using testserver::DemoCards;
using testserver::DemoGear;

constexpr int kCardsW = 640, kCardsH = 480;
constexpr int kCell = 12;
constexpr int kBookTop = 120;  // the book window's rows compared: its title and first lines

class CardsEndToEnd : public qftest::DemoMapScene {
 protected:
  void TearDown() override {
    if (entered_) {
      mode_.OnExit();
      g_session.ClearInventory();
      g_session.ClearEquipSlots();
      g_session.m_accountId = savedAccount_;
      g_itemDb.m_items.clear();  // the items of this folder's tables
      g_itemDb.m_cards.clear();
      g_itemDb.m_books.clear();
      g_clientInfo.m_serviceType = savedService_;
      ResetMsgStringTable();
      GetResourceManager()->UnloadAll();
    }
    qftest::DemoMapScene::TearDown();
  }
  // The demo's pictures, message texts and item tables, the scene, the game mode on the map and
  // the demo map entered where the player stands, its entry answered (the other actors, the
  // ground item and the stall's sign left out). False without an OpenGL device.
  bool Begin() {
    datakit::MapGeneratorDesc desc;
    desc.width = desc.height = 24;
    desc.models = 0;
    desc.seed = 29;
    std::vector<datakit::SampleFile> files = datakit::SkinWriter::StandardFiles();
    datakit::SkinWriter::AddItemWindowPictures(&files);
    // The dialogs' buttons (the list's OK and cancel: the login's labelled ones win, as in the
    // demo folder).
    for (datakit::SampleFile& f : datakit::MiscUiWriter::Pictures(0)) files.push_back(f);
    for (datakit::SampleFile& f : datakit::LoginUiWriter::Pictures()) files.push_back(f);
    std::vector<std::string> collections;
    for (const datakit::GearItem& item : datakit::DemoGearItems()) collections.push_back(item.res);
    for (const datakit::GearItem& item : datakit::DemoCardBookItems())
      collections.push_back(item.res);
    for (datakit::SampleFile& f :
         datakit::MiscUiWriter::InfoWindowPictures(collections, {datakit::kDemoCardIllust}, {}))
      files.push_back(std::move(f));
    for (datakit::SampleFile& f : datakit::MiscUiWriter::BookSprites()) files.push_back(f);
    std::vector<std::vector<std::string>> names, resNames;
    datakit::AddGearTableRows(&names, &resNames);
    std::vector<std::vector<std::string>> unappraised;
    datakit::AddCardBookTableRows(&names, &resNames, &unappraised);
    files.push_back({"IdNum2ItemDisplayNameTable.txt", Text(datakit::TextTableText(names))});
    files.push_back({"Num2ItemDisplayNameTable.txt",
                     Text(datakit::TextTableText(names) + datakit::TextTableText(unappraised))});
    for (const char* table : {"Num2ItemResNameTable.txt", "IdNum2ItemResNameTable.txt"})
      files.push_back({table, Text(datakit::TextTableText(resNames))});
    files.push_back({"itemSlotTable.txt",
                     Text(datakit::GearSlotTableText() + datakit::CardBookSlotTableText())});
    std::string descriptions;
    datakit::AddCardBookDescriptions(&descriptions);
    files.push_back({"IdNum2itemDescTable.txt", Text(descriptions)});
    for (datakit::SampleFile& f : datakit::CardBookFiles()) files.push_back(f);
    for (datakit::SampleFile& f : datakit::GearKitFiles()) files.push_back(f);
    std::string messages;
    if (!datakit::MsgStringTableText(datakit::DemoMsgStrings(), &messages)) return false;
    files.push_back({"msgStringTable.txt", Text(messages)});
    for (const datakit::SampleFile& f : files) data.Write(f.name, f.bytes);
    if (!Start(desc, kCardsW, kCardsH)) return false;
    // The demo's English service, which reads the description tables as they are.
    savedService_ = g_clientInfo.m_serviceType;
    savedAccount_ = g_session.m_accountId;
    g_clientInfo.m_serviceType = SERVICE_AMERICA;
    ResetMsgStringTable();
    LoadMsgStringTable();
    g_itemDb.Load();
    g_session.m_accountId = 2000001;
    EnterCurrent(mode_);
    entered_ = true;
    if (!EnterDemoMap(uint32_t(g_session.m_accountId), kCell, kCell)) return false;
    return PollUntil(mode_, [] { return g_session.HasInventoryItem(DemoCards::kBook); });
  }
  static std::vector<uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }
  template <typename Done>
  bool Answer(uint16_t id, Done done) {
    return AnswerDemo(mode_, id, done);
  }
  // The item's information window, as a right press on it in the inventory opens it.
  static UIItemCollectionWnd* ShowInfo(uint16_t index) {
    windowMgr.DeleteWindow(WID_ITEMCOLLECTIONWND);
    itemgrid::ShowItemInfo(nullptr, g_session.GetInventoryItem(index));
    auto* info = static_cast<UIItemCollectionWnd*>(windowMgr.WindowOf(WID_ITEMCOLLECTIONWND));
    if (info) info->Move(10, 10);
    return info;
  }
  static cardfs::path Golden(const std::string& name) {
    return cardfs::path(__FILE__).parent_path() / "data" / ("cards_" + name + ".png");
  }

  GameMode mode_;
  bool entered_ = false;
  int32_t savedService_ = 0, savedAccount_ = 0;
};

TEST_F(CardsEndToEnd, TheCardGoesIntoTheChosenSwordWhoseWindowShowsIt) {
  if (!Begin()) GTEST_SKIP() << "no OpenGL device";
  ASSERT_EQ(g_session.GetInventoryItem(DemoCards::kCard).m_num, DemoCards::kStartCards);
  ASSERT_TRUE(IsCardItem(datakit::kDemoCardId));

  // The card used: the list of what takes it, the sword alone, the card named in the title.
  mode_.SendMsg(MM_REQ_COMPOSITION_LIST, DemoCards::kCard, 0, 0);
  ASSERT_TRUE(Answer(0x017a, [] { return windowMgr.WindowOf(WID_ITEMCOMPOSITIONWND) != nullptr; }));
  UIWindow* list = windowMgr.WindowOf(WID_ITEMCOMPOSITIONWND);
  list->Move(10, 10);
  // The sword's row chosen with a press and OK.
  list->OnLBtnDown(20, 40);
  qftest::ExpectMatchesGolden(Golden("compound_list"), list->m_w, list->m_h, DrawWindowCut(list));
  list->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  EXPECT_EQ(windowMgr.WindowOf(WID_ITEMCOMPOSITIONWND), nullptr);
  ASSERT_TRUE(Answer(0x017c, [] {
    return g_session.GetInventoryItem(DemoGear::kSword).m_cards[0] == datakit::kDemoCardId;
  }));
  EXPECT_EQ(g_session.GetInventoryItem(DemoCards::kCard).m_num, DemoCards::kStartCards - 1);
  EXPECT_EQ(demoMap.Gear().pieces.at(DemoGear::kSword).cards[0], datakit::kDemoCardId);

  // The sword's window: the card's name part in its name, the card in its first slot.
  const ItemInfo sword = g_session.GetInventoryItem(DemoGear::kSword);
  char name[ItemInfo::kNameBufferSize] = {};
  EXPECT_NE(std::string(sword.GetFullName(name)).find(datakit::kDemoCardPrefix), std::string::npos)
      << name;
  UIItemCollectionWnd* info = ShowInfo(DemoGear::kSword);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->ShownSlotCount(), 2);
  qftest::ExpectMatchesGolden(Golden("carded_sword"), info->m_w, info->m_h, DrawWindowCut(info));
}

TEST_F(CardsEndToEnd, TheAlmanacReadsFromItsWindowAndTurnsItsPages) {
  if (!Begin()) GTEST_SKIP() << "no OpenGL device";
  UIItemCollectionWnd* info = ShowInfo(DemoCards::kBook);
  ASSERT_NE(info, nullptr);
  ASSERT_NE(info->m_readButtons[0], nullptr);
  EXPECT_GT(info->m_readButtons[0]->m_y, 0) << "the read button shows for a carried book";
  info->SendMsg(nullptr, UM_COMMAND, UIItemCollectionWnd::kIdRead, 0, 0, 0);
  auto* book = static_cast<UIBookWnd*>(windowMgr.WindowOf(WID_BOOKWND));
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->m_pageCount, 3);
  EXPECT_EQ(book->m_page, 1);
  book->SendMsg(nullptr, UM_COMMAND, UIBookWnd::kIdNextPage, 0, 0, 0);
  EXPECT_EQ(book->m_page, 2);
  windowMgr.DeleteWindow(WID_ITEMCOLLECTIONWND);
  book->Move(20, 20);
  std::vector<uint8_t> page = DrawWindowCut(book);
  ASSERT_EQ(page.size(), size_t(book->m_w) * book->m_h * 3);
  page.resize(size_t(book->m_w) * kBookTop * 3);
  qftest::ExpectMatchesGolden(Golden("book_page"), book->m_w, kBookTop, page);
  book->SendMsg(nullptr, UM_COMMAND, UIBookWnd::kIdPrevPage, 0, 0, 0);
  EXPECT_EQ(book->m_page, 1);
}

TEST_F(CardsEndToEnd, TheMagnifierAppraisesTheChosenBuckler) {
  if (!Begin()) GTEST_SKIP() << "no OpenGL device";
  ASSERT_TRUE(SayToDemo(mode_, "Hero : appraise",
                        [] { return g_session.HasInventoryItem(DemoCards::kBuckler); }));
  ASSERT_TRUE(PollUntil(mode_, [] { return g_session.HasInventoryItem(DemoCards::kMagnifier); }));
  EXPECT_EQ(g_session.GetInventoryItem(DemoCards::kBuckler).m_isIdentified, 0);

  // A magnifier used: one fewer, and the list of the unappraised, the buckler by its name before
  // appraisal.
  mode_.SendMsg(MM_USE_ITEM, DemoCards::kMagnifier, 0, 0);
  ASSERT_TRUE(Answer(0x009f, [] { return windowMgr.WindowOf(WID_ITEMIDENTIFYWND) != nullptr; }));
  EXPECT_EQ(g_session.GetInventoryItem(DemoCards::kMagnifier).m_num, DemoCards::kMagnifiers - 1);
  UIWindow* list = windowMgr.WindowOf(WID_ITEMIDENTIFYWND);
  list->Move(10, 10);
  list->OnLBtnDown(20, 40);
  qftest::ExpectMatchesGolden(Golden("appraisal_list"), list->m_w, list->m_h, DrawWindowCut(list));
  list->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  ASSERT_TRUE(Answer(
      0x0178, [] { return g_session.GetInventoryItem(DemoCards::kBuckler).m_isIdentified != 0; }));
  const ItemInfo buckler = g_session.GetInventoryItem(DemoCards::kBuckler);
  char name[ItemInfo::kNameBufferSize] = {};
  EXPECT_STREQ(buckler.GetFullName(name), "Fen Buckler");
  EXPECT_TRUE(demoMap.Gear().pieces.at(DemoCards::kBuckler).identified);
}

TEST_F(CardsEndToEnd, TheChosenWeaponIsRefined) {
  if (!Begin()) GTEST_SKIP() << "no OpenGL device";
  ASSERT_TRUE(SayToDemo(mode_, "Hero : refine",
                        [] { return windowMgr.WindowOf(WID_ITEMSELECTWND111) != nullptr; }));
  auto* list = static_cast<UIItemSelectWnd*>(windowMgr.WindowOf(WID_ITEMSELECTWND111));
  ASSERT_EQ(list->m_values, (std::vector<int32_t>{DemoGear::kSword}));
  list->m_list->m_curItem = 0;
  list->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  ASSERT_TRUE(Answer(
      0x0222, [] { return g_session.GetInventoryItem(DemoGear::kSword).m_refiningLevel == 1; }));
  char name[ItemInfo::kNameBufferSize] = {};
  EXPECT_STREQ(g_session.GetInventoryItem(DemoGear::kSword).GetFullName(name),
               "+1 Short Sword [2]");
  EXPECT_EQ(demoMap.Gear().pieces.at(DemoGear::kSword).refine, 1);
}

TEST_F(CardsEndToEnd, TheChosenDamagedPieceIsRepaired) {
  if (!Begin()) GTEST_SKIP() << "no OpenGL device";
  ASSERT_TRUE(SayToDemo(mode_, "Hero : appraise",
                        [] { return g_session.HasInventoryItem(DemoCards::kBuckler); }));
  EXPECT_EQ(g_session.GetInventoryItem(DemoCards::kBuckler).m_isDamaged, 1);
  ASSERT_TRUE(SayToDemo(mode_, "Hero : repair",
                        [] { return windowMgr.WindowOf(WID_ITEMSELECTWND107) != nullptr; }));
  auto* list = static_cast<UIItemSelectWnd*>(windowMgr.WindowOf(WID_ITEMSELECTWND107));
  ASSERT_EQ(list->m_keys, (std::vector<int32_t>{DemoCards::kBuckler}));
  list->m_list->m_curItem = 0;
  list->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  ASSERT_TRUE(Answer(
      0x01fd, [] { return g_session.GetInventoryItem(DemoCards::kBuckler).m_isDamaged == 0; }));
  EXPECT_FALSE(demoMap.Gear().pieces.at(DemoCards::kBuckler).damaged);
}

}  // namespace
