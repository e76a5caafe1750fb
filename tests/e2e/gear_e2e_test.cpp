// The demo map's gear end to end on the OpenGL device (SDL offscreen, Mesa's software renderer in
// CI): the demo map server runs in the test and answers the client's requests through the
// scripted server's connection, with the data kit's gear items, icons and worn sprites. Wearing
// the sword, the helm and the jacket fills the equipment window and dresses the character (the
// window and the character's part of the map each match a committed image,
// QUILLFEN_UPDATE_GOLDEN=1 rewrites them), taking the sword off undresses it; a raised stat
// shows its new value, cost and points in the status window; the incubator's egg choice hatches
// the pet, which eats; the companion a chat line calls runs its AI script, whose move the map
// answers; the pet and the companion show beside the player (committed images too).
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "actor/ai/companion_ai_controller.h"
#include "actor/local_player.h"
#include "core/byte_order.h"
#include "core/resource_manager.h"
#include "datakit/gear_kit.h"
#include "datakit/login_ui_writer.h"
#include "datakit/skin_writer.h"
#include "datakit/table_writer.h"
#include "engine/renderer.h"
#include "game/game_mode.h"
#include "game/requests/request_messages.h"
#include "platform/clock.h"
#include "platform/testing/fake_clock.h"
#include "session/session.h"
#include "session/tables/item_database.h"
#include "support/demo_msg_table.h"
#include "support/demo_map_scene.h"
#include "support/golden_image.h"
#include "testserver/demo_map.h"
#include "ui/ui_window_mgr.h"
#include "world/view.h"
#include "world/world.h"

namespace {

namespace gearfs = std::filesystem;
using testserver::DemoGear;

constexpr int kGearW = 400, kGearH = 300;
constexpr int kCell = 12;  // the player's cell

class GearEndToEnd : public qftest::DemoMapScene {
 protected:
  void TearDown() override {
    if (entered_) {
      mode_.OnExit();
      Session& s = g_session;
      s.ClearInventory();
      s.ClearEquipSlots();
      s.m_accountId = saved_.accountId;
      s.m_job = saved_.job;
      s.m_sex = s.m_sexCopy = saved_.sex;
      s.m_spriteParts = saved_.looks;
      s.m_stats = saved_.stats;
      s.m_statCosts = saved_.costs;
      s.m_statusPoints = saved_.points;
      s.m_petId = s.m_petActorId = 0;
      s.m_petName[0] = '\0';
      s.m_petEggIndex = -1;
      s.m_homun = CompanionBlock();
      g_itemDb.m_items.clear();  // the items of this folder's tables
      GetResourceManager()->UnloadAll();
    }
    qftest::DemoMapScene::TearDown();
  }
  // The pictures, the gear's tables and sprites and the AI script written, the scene, a male
  // novice entered on the map as the current mode, and the demo map entered where the player
  // stands with its entry answered (the other actors, the ground item and the stall's sign left
  // out). False without an OpenGL device.
  bool Begin() {
    datakit::MapGeneratorDesc desc;
    desc.width = desc.height = 24;
    desc.models = 0;
    desc.seed = 23;
    std::vector<datakit::SampleFile> files = datakit::SkinWriter::StandardFiles();
    datakit::SkinWriter::AddItemWindowPictures(&files);
    datakit::SkinWriter::AddTradeWindowPictures(&files);
    std::vector<std::vector<std::string>> names, resNames;
    datakit::AddGearTableRows(&names, &resNames);
    files.push_back({"IdNum2ItemDisplayNameTable.txt", Text(datakit::TextTableText(names))});
    files.push_back({"IdNum2ItemResNameTable.txt", Text(datakit::TextTableText(resNames))});
    files.push_back({"itemSlotTable.txt", Text(datakit::GearSlotTableText())});
    for (const datakit::SampleFile& f : files) data.Write(f.name, f.bytes);
    for (const datakit::SampleFile& f : datakit::GearAiScripts())
      data.TempGameRoot::Write(f.name, f.bytes);
    if (!Start(desc, kGearW, kGearH)) return false;
    qftest::LoadDemoMsgTable(data);
    // The gear's sprites, the novice's body and heads of the demo in place of the kit's plain
    // ones, and the hornet.
    files = datakit::GearKitFiles();
    for (datakit::SampleFile& f : datakit::LoginUiWriter::PreviewSprites()) files.push_back(f);
    for (datakit::SampleFile& f : datakit::LoginUiWriter::MapSprites()) files.push_back(f);
    for (const datakit::SampleFile& f : files) data.Write(f.name, f.bytes);
    Session& s = g_session;
    saved_ = {s.m_accountId, s.m_job,   s.m_sex,          s.m_spriteParts,
              s.m_stats,     s.m_statCosts, s.m_statusPoints};
    s.FillJobResourceNames();
    s.m_accountId = 2000001;
    s.m_job = 0;
    s.m_sex = s.m_sexCopy = 1;
    s.m_spriteParts = {2, 0, 0, 0, 0, 0, 0, 0};
    g_itemDb.Load();
    mode_.m_playerFactory = [this] { return player_ = new LocalPlayer(); };
    EnterCurrent(mode_);
    entered_ = true;
    if (!player_) return false;
    // The player in the middle of the map, where the demo map has it too.
    float x = 0, z = 0;
    if (!mode_.CellToWorld(kCell, kCell, &x, &z)) return false;
    player_->m_pos = {x, 0, z};
    if (!EnterDemoMap(uint32_t(s.m_accountId), kCell, kCell)) return false;
    return PollUntil(mode_, [] { return g_session.HasInventoryItem(DemoGear::kEgg); });
  }
  static std::vector<uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }
  // The client's requests of `id` answered by the demo map, then `done` polled for.
  template <typename Done>
  bool Answer(uint16_t id, Done done) {
    return AnswerDemo(mode_, id, done);
  }
  template <typename Done>
  bool Say(const std::string& text, Done done) {
    return SayToDemo(mode_, text, done);
  }
  // The world drawn and read back, cut to the square around the player's feet.
  std::vector<uint8_t> DrawPlayer(int side) {
    Settle(mode_, 30);
    g_renderer->ClearBackground();
    mode_.m_view->Render();
    g_renderer->DrawScene();
    const std::vector<uint8_t> all = qftest::ReadBackRgb(kGearW, kGearH);
    g_renderer->ShowFrame(false);
    const int x0 = kGearW / 2 - side / 2, y0 = kGearH / 2 - side * 3 / 4;
    std::vector<uint8_t> cut;
    for (int y = y0; y < y0 + side; ++y)
      cut.insert(cut.end(), all.begin() + (size_t(y) * kGearW + x0) * 3,
                 all.begin() + (size_t(y) * kGearW + x0 + side) * 3);
    return cut;
  }
  static gearfs::path Golden(const std::string& name) {
    return gearfs::path(__FILE__).parent_path() / "data" / ("gear_" + name + ".png");
  }

  GameMode mode_;
  LocalPlayer* player_ = nullptr;
  bool entered_ = false;
  // The session's values the test changes, put back by TearDown.
  struct Saved {
    int32_t accountId = 0, job = 0, sex = 0;
    std::array<int32_t, 8> looks{};
    std::array<int32_t, 6> stats{}, costs{};
    int32_t points = 0;
  } saved_;
};

TEST_F(GearEndToEnd, WornGearDressesTheCharacterAndFillsTheEquipmentWindow) {
  if (!Begin()) GTEST_SKIP() << "no OpenGL device";
  ASSERT_EQ(g_session.GetInventoryItem(DemoGear::kSword).GetItemId(), 1101);
  const std::vector<uint8_t> plain = DrawPlayer(96);

  // The sword into the right hand, the helm onto the head, the jacket onto the body.
  mode_.SendMsg(MM_WEAR_EQUIP, DemoGear::kSword, 0x0002, 0);
  ASSERT_TRUE(Answer(0x00a9, [] { return g_session.GetEquipItem(1).GetItemId() == 1101; }));
  EXPECT_EQ(g_session.m_spriteParts[1], 1101);
  ASSERT_NE(player_->GetLayerSpr(PL_WEAPON), nullptr) << player_->GetLayerSprNames()[PL_WEAPON];
  mode_.SendMsg(MM_WEAR_EQUIP, DemoGear::kHelm, 0x0100, 0);
  ASSERT_TRUE(Answer(0x00a9, [] { return g_session.GetEquipItem(8).GetItemId() == 2211; }));
  EXPECT_EQ(g_session.m_spriteParts[6], 40);
  EXPECT_NE(player_->GetLayerSpr(PL_HEADGEAR_TOP), nullptr);
  mode_.SendMsg(MM_WEAR_EQUIP, DemoGear::kJacket, 0x0010, 0);
  ASSERT_TRUE(Answer(0x00a9, [] { return g_session.GetEquipItem(4).GetItemId() == 2301; }));
  EXPECT_FALSE(g_session.HasInventoryItem(DemoGear::kSword)) << "worn, not in the bag";

  const std::vector<uint8_t> dressed = DrawPlayer(96);
  EXPECT_NE(dressed, plain);
  qftest::ExpectMatchesGolden(Golden("dressed"), 96, 96, dressed);
  UIWindow* equip = windowMgr.MakeWindow(WID_EQUIPWND);
  ASSERT_NE(equip, nullptr);
  equip->Move(10, 10);
  qftest::ExpectMatchesGolden(Golden("equipment"), equip->m_w, equip->m_h, DrawWindowCut(equip));

  // The sword taken off: back in the bag, out of the hand.
  mode_.SendMsg(MM_TAKEOFF_EQUIP, 1, 0, 0);
  ASSERT_TRUE(Answer(0x00ab, [] { return g_session.HasInventoryItem(DemoGear::kSword); }));
  EXPECT_EQ(g_session.GetEquipItem(1).GetItemId(), 0);
  EXPECT_EQ(g_session.m_spriteParts[1], 0);
  EXPECT_EQ(player_->GetLayerSpr(PL_WEAPON), nullptr);
}

TEST_F(GearEndToEnd, ARaisedStatThePetAndTheCompanionShow) {
  if (!Begin()) GTEST_SKIP() << "no OpenGL device";
  ASSERT_EQ(g_session.m_statusPoints, DemoGear::kStartStatusPoints);

  // Strength raised: its value, the points left, the next raise's cost.
  mode_.SendMsg(MM_REQ_STATUS_UP, 13, 1, 0);
  ASSERT_TRUE(Answer(0x00bb, [] { return g_session.m_stats[0] == 6; }));
  ASSERT_TRUE(PollUntil(mode_, [] { return g_session.m_statusPoints == 46; }));
  EXPECT_EQ(g_session.m_statCosts[0], 2);
  UIWindow* status = windowMgr.MakeWindow(WID_STATUSWND);
  ASSERT_NE(status, nullptr);
  status->Move(10, 10);
  qftest::ExpectMatchesGolden(Golden("status"), status->m_w, status->m_h, DrawWindowCut(status));
  windowMgr.DeleteWindow(WID_STATUSWND);

  // The pet's things handed over; the incubator used gives the egg choice, the egg hatches it.
  ASSERT_TRUE(Say("Hero : pet", [] { return g_session.HasInventoryItem(DemoGear::kFood); }));
  mode_.SendMsg(MM_USE_ITEM, DemoGear::kIncubator, 0, 0);
  ASSERT_TRUE(Answer(0x009f, [] { return windowMgr.WindowOf(WID_LISTSELECTWND90) != nullptr; }));
  EXPECT_FALSE(g_session.HasInventoryItem(DemoGear::kIncubator)) << "used up";
  mode_.SendMsg(MM_LISTSELECT90_ANSWER, DemoGear::kEgg, 0, 0);
  ASSERT_TRUE(Answer(0x01a7, [] { return g_session.m_petId == int32_t(DemoGear::kPetId); }));
  const GameActor* pet = mode_.m_world->FindActor(DemoGear::kPetId);
  ASSERT_NE(pet, nullptr);
  EXPECT_EQ(pet->m_job, DemoGear::kPetJob);
  EXPECT_EQ(pet->m_entryClass, 100) << "a pet: its right click gives the pet menu";
  EXPECT_STREQ(g_session.m_petName, "Buzz");
  EXPECT_EQ(g_session.m_petFullness, 40);
  // Fed: fuller, one food fewer.
  mode_.SendMsg(MM_REQ_PET_COMMAND, 1, 0, 0);
  ASSERT_TRUE(Answer(0x01a1, [] { return g_session.m_petFullness == 60; }));
  EXPECT_EQ(g_session.GetInventoryItem(DemoGear::kFood).m_num, 4);

  // The companion called: in sight as the own homunculus; its AI script loads and follows the
  // owner, and the map answers the move.
  ASSERT_TRUE(Say("Hero : companion",
                  [&] { return mode_.m_world->FindActor(DemoGear::kCompanionId) != nullptr; }));
  EXPECT_EQ(g_session.m_homun.actorId, int32_t(DemoGear::kCompanionId));
  EXPECT_EQ(g_session.m_homun.inSight, 1);
  GameActor* companion = mode_.m_world->FindActor(DemoGear::kCompanionId);
  // The pet beside the player, the companion a few cells away (its AI's moves not answered yet).
  qftest::ExpectMatchesGolden(Golden("companions"), 200, 200, DrawPlayer(200));
  server->ClearReceived();
  const int fromX = demoMap.Gear().companionX;
  std::vector<qftest::Bytes> moves;
  {
    // The script runs once every 140 ms of the clock: the first call starts following, a later
    // one moves.
    plat::testing::FakeClock clock(plat::TimeMs());
    for (int i = 0; i < 20 && moves.empty(); ++i) {
      clock.Advance(150);
      Settle(mode_, 1);
      server->Drain();
      moves = ReceivedOf(0x0232);
    }
  }
  ASSERT_NE(companion->m_aiControllers[0], nullptr);
  EXPECT_TRUE(companion->m_aiControllers[0]->HasState()) << "the AI script loaded";
  ASSERT_FALSE(moves.empty()) << "the AI asked for no move";
  ASSERT_TRUE(Answer(0x0232, [] { return true; }));
  EXPECT_NE(demoMap.Gear().companionX, fromX) << "the map walked the companion";
}

}  // namespace
