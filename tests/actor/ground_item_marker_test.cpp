// Ground items (placement, the drop arc, the flash, the pick rectangle, the label) and actor
// markers (set-up by kind, following, their ends, the owner's notices).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "actor/actor_marker_object.h"
#include "actor/ground_item.h"
#include "actor_fixture.h"
#include "core/mode_manager.h"
#include "datakit/map_writer.h"
#include "datakit/marker_sprite_kit.h"
#include "engine/formats/act_res.h"
#include "engine/formats/gat_res.h"
#include "game/game_mode.h"
#include "map_mode_binding.h"
#include "session/tables/code_page_text.h"
#include "world/pick_tree.h"
#include "world/world.h"

namespace {

// The tests drive ground items and markers through SendMsg, advance the fake clock, call OnProcess
// and check the resulting fields. An item receives one entry message that places it, while a
// marker needs its kind first, then its place, and then its owner if it has one. The fixture
// supplies a flat ground height, the marker sprites and a 20 by 10 map bound to a recording game
// mode. The pick tree is global, so it is cleared after every test.
class ItemModeLog : public GameMode {
 public:
  int SendMsg(int32_t message, intptr_t, intptr_t, intptr_t) override {
    messages.push_back(message);
    return 0;
  }
  std::vector<int32_t> messages;
};

class GroundItemMarkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Up is negative in y, so an item above this ground has a value below -2.
    kit_.groundHeight = -2;
    for (const datakit::KitFile& f : datakit::MarkerSpriteKit()) kit_.data.Write(f.path, f.bytes);
  }
  void TearDown() override {
    g_pickTree.Clear();
  }
  GroundItemEntry Entry(bool falling) {
    GroundItemEntry e;
    std::memcpy(e.name, "512", 3);
    e.id = 77;
    e.cellX = 4, e.cellY = 6, e.subX = 8, e.subY = 4;
    e.falling = falling;
    e.count = 3;
    e.identified = 1;
    return e;
  }
  void Tick(WorldObject& o, uint32_t ms) {
    kit_.clock.Advance(ms);
    o.OnProcess();
  }

  qftest::ActorFixture kit_;
  ItemModeLog mode_;
  // This member is built from the two before it, so it must stay declared after them.
  qftest::MapModeBinding map_{kit_, mode_, 20, 10};
};

TEST_F(GroundItemMarkerTest, LyingItemStandsOnItsCell) {
  GroundItem item;
  GroundItemEntry e = Entry(false);
  // The entry travels as a pointer packed into an integer argument.
  item.SendMsg(nullptr, GroundItem::kItemEntryMsg, reinterpret_cast<intptr_t>(&e), 0, 0);
  EXPECT_EQ(item.m_itemId, 77u);
  // A cell is 5 units wide, the map is centred on the origin and a cell has 16 sub-steps: 4 - 10 +
  // 8/16 is -5.5 cells, or -27.5 units. In z, 6 - 5 + 4/16 gives 6.25.
  EXPECT_FLOAT_EQ(item.m_pos.x, 5 * (4 - 10 + 0.5f));
  EXPECT_FLOAT_EQ(item.m_pos.z, 5 * (6 - 5 + 0.25f));
  EXPECT_FLOAT_EQ(item.m_pos.y, -2);
  // 30 ticks of 17 ms make 510 ms, longer than a whole drop, so an item that wrongly fell would
  // show it.
  for (int i = 0; i < 30; ++i) Tick(item, 17);
  EXPECT_FLOAT_EQ(item.m_pos.y, -2);
  EXPECT_FALSE(item.m_isFalling);
}

TEST_F(GroundItemMarkerTest, DroppedItemRisesThenLands) {
  GroundItem item;
  GroundItemEntry e = Entry(true);
  item.SendMsg(nullptr, GroundItem::kItemEntryMsg, reinterpret_cast<intptr_t>(&e), 0, 0);
  // A dropped item starts 15 units above the ground.
  EXPECT_FLOAT_EQ(item.m_pos.y, -17);
  // 86 ms is 3.58 ticks of 24 ms, not exactly 3.6, hence the tolerance in the next check.
  Tick(item, 86);  // t = 3.6: the top of the arc
  EXPECT_NEAR(item.m_pos.y, -17 - 1.08f, 0.01f);
  Tick(item, 300);
  EXPECT_TRUE(item.m_isFalling);
  // At 386 ms the item was still in the air. On landing it is set to the ground height exactly,
  // with no overshoot left over.
  Tick(item, 40);  // 426 ms: landed
  EXPECT_FALSE(item.m_isFalling);
  EXPECT_FLOAT_EQ(item.m_pos.y, -2);
}

TEST_F(GroundItemMarkerTest, FlashesFor48MsEvery2208) {
  GroundItem item;
  GroundItemEntry e = Entry(false);
  item.SendMsg(nullptr, GroundItem::kItemEntryMsg, reinterpret_cast<intptr_t>(&e), 0, 0);
  // The flash fills the last 48 ms of each period, from 2160 up to but not including 2208. The
  // next one starts at 2160 + 2208 = 4368.
  const struct {
    uint32_t at;
    bool flash;
  } cases[] = {{2159, false}, {2160, true}, {2207, true}, {2208, false}, {4368, true}, {4416, false}};
  uint32_t now = 0;
  for (const auto& c : cases) {
    // The table holds absolute times but Tick takes a step, so the difference is passed.
    Tick(item, c.at - now);
    now = c.at;
    EXPECT_EQ(item.m_useSingleColor != 0, c.flash) << c.at;
  }
}

TEST_F(GroundItemMarkerTest, PickRectangleOfATinySpriteHasTheMinimumSize) {
  g_pickTree.Build(0, 0, 0, 640, 480);
  GroundItem item;
  GroundItemEntry e = Entry(false);
  item.SendMsg(nullptr, GroundItem::kItemEntryMsg, reinterpret_cast<intptr_t>(&e), 0, 0);
  // Left is greater than right here, so the box has to be put in order before it is widened.
  PickBox box{110, 100, 100, 104};  // mirrored, 10 wide and 4 high
  item.AddPickBox(box, 105, 102);
  const PickRect* r = g_pickTree.HitTest(105, 102);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->m_id, 77);
  EXPECT_EQ(r->m_kind, 25018);
  EXPECT_EQ(r->m_type, 1);
  EXPECT_GE(r->m_right - r->m_left, 33);
  EXPECT_GE(r->m_bottom - r->m_top, 33);
  // The two edges add up to twice the centre, 105, which shows that the widening kept the middle
  // in place.
  EXPECT_FLOAT_EQ(r->m_left + r->m_right, 210);  // widened on both sides
  EXPECT_EQ(item.m_screenX, 105);
}

TEST(GroundItemLabel, TheTableTextIsAFormatOnlyWhenItHoldsNameThenCount) {
  // The text is used as a format with a string and then an integer, so a wrong order, an extra
  // conversion or %n would make the formatting call undefined. All such texts, and null, fall back
  // to "name: count". A doubled percent sign takes no argument and is allowed.
  const struct {
    const char* format;
    const char* out;
  } cases[] = {{"%s: %d ea", "Apple: 3 ea"},
               {"%s %% %d", "Apple % 3"},
               {"%d %s", "Apple: 3"},
               {"%s %d %n", "Apple: 3"},
               {"%s %s %d", "Apple: 3"},
               {"no conversions", "Apple: 3"},
               {nullptr, "Apple: 3"}};
  for (const auto& c : cases)
    EXPECT_EQ(GroundItem::FormatLabel(c.format, "Apple", 3), c.out) << (c.format ? c.format : "null");
}

TEST_F(GroundItemMarkerTest, NameIsReadWithinItsField) {
  GroundItem item;
  GroundItemEntry e = Entry(false);
  // Reading must stop at the size of the field, because no zero byte ends the digits.
  std::memset(e.name, '7', sizeof e.name);  // no terminator
  item.SendMsg(nullptr, GroundItem::kItemEntryMsg, reinterpret_cast<intptr_t>(&e), 0, 0);
  EXPECT_EQ(item.m_itemId, 77u);
}

// ---- markers ----

class Owner : public GameObject {
 public:
  bool OnProcess() override { return true; }
  int SendMsg(WorldObject* sender, int message, intptr_t, intptr_t, intptr_t) override {
    if (message == ActorMarkerObject::kMsgMarkerGone) gone.push_back(sender);
    return 0;
  }
  std::vector<WorldObject*> gone;
};

// The kind is sent before the place because placement depends on it. A marker without an owner
// goes to the origin and is not attached.
std::unique_ptr<ActorMarkerObject> Marker(int kind, Owner* owner, int action = 0) {
  auto m = std::make_unique<ActorMarkerObject>();
  m->SendMsg(nullptr, ActorMarkerObject::kMsgSetKind, 0, kind, 0);
  vector3d at = owner ? owner->m_pos : vector3d{0, 0, 0};
  m->SendMsg(nullptr, ActorMarkerObject::kMsgPlace, reinterpret_cast<intptr_t>(&at), 0, action);
  if (owner) m->SendMsg(owner, ActorMarkerObject::kMsgAttach, 0, 0, 0);
  return m;
}

TEST_F(GroundItemMarkerTest, MarkersEndByKind) {
  const struct {
    int kind;
    uint32_t lastAlive;  // ms after placement of the last tick that keeps it
  } cases[] = {{13, 80 * 24}, {14, 70 * 24}, {15, 70 * 24}, {16, 70 * 24},
               {22, 120 * 24}, {24, 10 * 24}, {25, 120 * 24}, {114, 120 * 24}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // The owner is declared before the marker and so outlives it; a marker still attached messages
    // its owner when destroyed.
    Owner owner;
    auto m = Marker(c.kind, &owner);
    // One jump of the clock is enough, since age is measured in time and not in calls. Kind 13
    // still lives at 1920 ms and ends at 1944 ms.
    kit_.clock.Advance(c.lastAlive);
    EXPECT_TRUE(m->OnProcess());
    kit_.clock.Advance(24);
    EXPECT_FALSE(m->OnProcess());
  }
}

TEST_F(GroundItemMarkerTest, RisingMessageMovesUpAndFades) {
  Owner owner;
  owner.m_pos = {10, -4, 20};
  auto m = Marker(13, &owner);
  // The marker starts 12 units above its owner: -4 - 12 = -16.
  EXPECT_FLOAT_EQ(m->m_startY, -16);
  EXPECT_FLOAT_EQ(m->m_zoom, 5);
  kit_.clock.Advance(240);  // t = 10
  ASSERT_TRUE(m->OnProcess());
  // Ten ticks lift it by 5.4 units, to -21.4. Over the same time alpha, the top byte of the
  // colour, falls to 220 and the zoom shrinks from 5 to 1.
  EXPECT_FLOAT_EQ(m->m_pos.y, -16 - 5.4f);
  EXPECT_EQ(m->m_color >> 24, 220u);
  EXPECT_FLOAT_EQ(m->m_zoom, 1);
}

TEST_F(GroundItemMarkerTest, OwnerLeavingEndsOnlyTheKindsThatNeedIt) {
  const struct {
    int kind;
    bool alive;
  } cases[] = {{3, false}, {1, false}, {7, false}, {13, true}, {6, true}, {25, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    Owner owner;
    auto m = Marker(c.kind, &owner);
    // This also cuts the link to the owner, so destroying the marker later sends no notice, even
    // for the kinds that live on.
    m->SendMsg(&owner, ActorMarkerObject::kMsgOwnerGone, 0, 0, 0);
    EXPECT_EQ(m->OnProcess(), c.alive);
    m.reset();
    EXPECT_TRUE(owner.gone.empty()) << "a marker without owner tells nobody";
  }
  Owner owner;
  auto m = Marker(5, &owner);
  // The address is kept only for comparison, as the marker is gone by the time it is checked.
  ActorMarkerObject* raw = m.get();
  m.reset();
  ASSERT_EQ(owner.gone.size(), 1u);
  EXPECT_EQ(owner.gone[0], raw);
}

TEST_F(GroundItemMarkerTest, FalconFlightEndsAfter35TicksOrWithItsOwner) {
  Owner owner;
  owner.m_pos = {0, 0, 0};
  auto falcon = Marker(18, &owner);
  vector3d target{30, 0, 0};
  falcon->SendMsg(nullptr, ActorMarkerObject::kMsgFlyTo, reinterpret_cast<intptr_t>(&target), 0, 0);
  int ticks = 0;
  // The clock does not move, so the flight is counted in calls. The limit of 100 ends the loop if
  // the falcon never stops flying.
  while (falcon->m_isFlying && ticks < 100) {
    ASSERT_TRUE(falcon->OnProcess()) << ticks;
    ++ticks;
  }
  EXPECT_EQ(ticks, 37);  // done from the 26th tick, stops flying once it has counted 36
  // The end of a flight is not the end of the marker: with its owner still there, the falcon lives
  // on.
  EXPECT_FALSE(falcon->m_isDone);
  EXPECT_TRUE(falcon->OnProcess());

  auto leaving = Marker(18, &owner);
  leaving->SendMsg(nullptr, ActorMarkerObject::kMsgFlyTo, reinterpret_cast<intptr_t>(&target), 0, 0);
  for (int i = 0; i < 5; ++i) leaving->OnProcess();
  // Losing the owner in mid-flight ends the marker at the next tick, without waiting for the
  // flight to finish.
  leaving->SendMsg(&owner, ActorMarkerObject::kMsgOwnerGone, 0, 0, 0);
  EXPECT_FALSE(leaving->OnProcess());
}

TEST_F(GroundItemMarkerTest, AFlightKeepsTheTickCountOfThePerchedFalcon) {
  Owner owner;
  auto falcon = Marker(18, &owner);
  for (int i = 0; i < 3; ++i) falcon->OnProcess();  // perched, counting
  const int counted = falcon->m_ticks;
  ASSERT_GT(counted, 0);
  vector3d target{30, 0, 0};
  falcon->SendMsg(nullptr, ActorMarkerObject::kMsgFlyTo, reinterpret_cast<intptr_t>(&target), 0, 0);
  int ticks = 0;
  while (falcon->m_isFlying && ticks < 100) {
    falcon->OnProcess();
    ++ticks;
  }
  // Take-off does not reset the counter, so ticks spent perched shorten the flight: a count of 3
  // would leave 34.
  EXPECT_EQ(ticks, 37 - counted);
}

TEST_F(GroundItemMarkerTest, TheLoopingEmotionHoldsItsPictureUnmirroredInRed) {
  Owner owner;
  auto m = std::make_unique<ActorMarkerObject>();
  m->SendMsg(nullptr, ActorMarkerObject::kMsgSetKind, 0, 1, 0);
  const MarkerPicture picture{Korean("이팩트\\emotion.spr"), Korean("이팩트\\emotion.act")};
  // The picture goes in the argument where the Marker helper passes 0, so the messages are sent by
  // hand here.
  m->SendMsg(nullptr, ActorMarkerObject::kMsgPlace, reinterpret_cast<intptr_t>(&owner.m_pos),
             reinterpret_cast<intptr_t>(&picture), ActorMarkerObject::kLoopingAction);
  m->SendMsg(&owner, ActorMarkerObject::kMsgAttach, 0, 0, 0);
  CActRes* act = m->GetActRes();
  ASSERT_NE(act, nullptr);
  ASSERT_GT(act->m_actions.size(), 10u);
  ASSERT_GT(act->m_actions[10].size(), 15u);
  ASSERT_FALSE(act->m_actions[10][15].m_layers.empty());
  // The flag is set in the loaded resource itself. The marker must clear it there, which the last
  // check reads back.
  act->m_actions[10][15].m_layers[0].mirror = 1;
  kit_.clock.Advance(24 * 200);  // long past one pass: it never ends
  ASSERT_TRUE(m->OnProcess());
  // The frame stays pinned at 15 however much time passes.
  EXPECT_EQ(m->m_curFrame, 15);
  EXPECT_EQ(m->m_color, 0xFFFA5050u);
  EXPECT_EQ(act->m_actions[10][15].m_layers[0].mirror, 0);
}

TEST_F(GroundItemMarkerTest, BarrierGuardPlaysItsSoundOnce) {
  auto guard = Marker(24, nullptr);
  // Five ticks stay within this kind's life of ten, so the sound has several chances to be
  // repeated by mistake.
  for (int i = 0; i < 5; ++i) {
    kit_.clock.Advance(24);
    guard->OnProcess();
  }
  const auto names = kit_.SoundNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "effect\\kyrie_guard.wav"), 1);
}

TEST_F(GroundItemMarkerTest, DriftDirectionFollowsTheOwnersHeading) {
  const struct {
    // There is one heading from each quarter turn, and each quarter gives its own pair of signs
    // with the same size of 0.8.
    float heading, dx, dz;
  } cases[] = {{10, -0.8f, 0.8f}, {100, -0.8f, -0.8f}, {200, 0.8f, -0.8f}, {300, 0.8f, 0.8f}};
  for (const auto& c : cases) {
    Owner owner;
    owner.m_heading = c.heading;
    auto digit = std::make_unique<ActorMarkerObject>();
    digit->SendMsg(nullptr, ActorMarkerObject::kMsgSetKind, 0, 14, 0);
    vector3d at{0, 0, 0};
    // This message takes the place of the usual placement: 7 becomes the frame that shows the
    // digit, and 4 the sideways shift.
    digit->SendMsg(nullptr, ActorMarkerObject::kMsgShowNumber, reinterpret_cast<intptr_t>(&at), 7, 4);
    // The drift is taken from the owner's heading, so the owner is attached before the first tick.
    digit->SendMsg(&owner, ActorMarkerObject::kMsgAttach, 0, 0, 0);
    EXPECT_EQ(digit->m_curFrame, 7);
    EXPECT_EQ(digit->m_shiftX, 4);
    digit->OnProcess();
    EXPECT_FLOAT_EQ(digit->m_dirX, c.dx) << c.heading;
    EXPECT_FLOAT_EQ(digit->m_dirZ, c.dz) << c.heading;
  }
}

}  // namespace
