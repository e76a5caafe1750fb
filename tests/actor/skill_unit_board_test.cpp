// Skill units (the kinds' looks as data, entries, kind changes, damage passed on) and text boards
// (the alphabet layout, the texture coordinates on the ground).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "actor/skill_unit_actor.h"
#include "actor/text_board_actor.h"
#include "actor_fixture.h"
#include "effect/effect_object.h"
#include "datakit/marker_sprite_kit.h"
#include "map_mode_binding.h"
#include "session/session.h"
#include "world/world_model.h"

namespace {

// Checks the look table by value: how a kind shows its effect, which effect it is, and the offset
// that shortens the repeat. The kinds 125 and 202 lie just outside the tested range and 133, 140
// and 176 are gaps inside it; all of them give kNone with zero effect and offset.
TEST(SkillUnitLooks, KindsAsData) {
  const struct {
    int32_t kind;
    SkillUnitLook::Mode mode;
    int32_t effect, offset;
  } cases[] = {
      {126, SkillUnitLook::kRepeating, 315, 7}, {128, SkillUnitLook::kRepeating, 36, 8},
      {131, SkillUnitLook::kLasting, 319, 0},   {142, SkillUnitLook::kRepeating, 95, 20},
      {156, SkillUnitLook::kLasting, 241, 0},   {165, SkillUnitLook::kLasting, 285, 0},
      {175, SkillUnitLook::kLasting, 294, 0},   {192, SkillUnitLook::kRepeating, 640, 7},
      {196, SkillUnitLook::kLasting, 74, 0},    {201, SkillUnitLook::kLasting, 672, 0},
      {133, SkillUnitLook::kNone, 0, 0},        {140, SkillUnitLook::kNone, 0, 0},
      {176, SkillUnitLook::kNone, 0, 0},        {125, SkillUnitLook::kNone, 0, 0},
      {202, SkillUnitLook::kNone, 0, 0},
  };
  for (const auto& c : cases) {
    const SkillUnitLook l = GetSkillUnitLook(c.kind, false);
    EXPECT_EQ(l.mode, c.mode) << c.kind;
    EXPECT_EQ(l.effectId, c.effect) << c.kind;
    EXPECT_EQ(l.offset, c.offset) << c.kind;
  }
  // The second argument selects another effect for the same kind: 128 has effect 36 with false and
  // 317 with true.
  EXPECT_EQ(GetSkillUnitLook(128, true).effectId, 317);
  EXPECT_EQ(SkillUnitActor::GetModelName(150) != nullptr, true);
  EXPECT_EQ(SkillUnitActor::GetModelName(146), nullptr);
}

// Adds nothing to GameMode; it only supplies the mode object that the map binding below needs.
class UnitModeLog : public GameMode {};

class SkillUnitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Units whose creator has this id count as the player's own. The tests use it to choose
    // between an own unit and one of a stranger, creator 1234.
    g_session.m_accountId = 2000001;
    // The model and sprite files are written into the fixture's data before a unit exists, so that
    // loading a trap's model finds them.
    for (const datakit::KitFile& f : datakit::TrapModelKit()) kit_.data.Write(f.path, f.bytes);
    for (const datakit::KitFile& f : datakit::MarkerSpriteKit()) kit_.data.Write(f.path, f.bytes);
  }
  void TearDown() override { g_session.m_accountId = 0; }
  SkillUnitEntry Entry(int32_t kind, int32_t creator, bool shown) {
    SkillUnitEntry e;
    e.unitId = 9001;
    e.creatorId = creator;
    e.kind = kind;
    e.cellX = 5, e.cellY = 6;
    e.shown = shown;
    return e;
  }
  qftest::ActorFixture kit_;
  UnitModeLog mode_;
  // Members are constructed in the order of their declaration and destroyed in reverse. map_
  // refers to kit_ and mode_, so it has to stay below both. The cell (5, 6) from Entry lies inside
  // this 20 by 20 map.
  qftest::MapModeBinding map_{kit_, mode_, 20, 20};
};

TEST_F(SkillUnitTest, HiddenTrapShowsWhenTold) {
  SkillUnitActor unit;
  // A stranger's trap with shown set to false: the unit takes its ids and kind from the entry but
  // builds no model until the show message. It still collects a pick box while hidden.
  SkillUnitEntry e = Entry(145, 1234, false);
  unit.SendMsg(nullptr, SkillUnitActor::kMsgEntry, reinterpret_cast<intptr_t>(&e), 0, 0);
  EXPECT_EQ(unit.m_unitId, 9001u);
  EXPECT_EQ(unit.m_gid, 9001u);
  EXPECT_EQ(unit.GetJob(), 145);
  EXPECT_FALSE(unit.m_isBodyShown);
  EXPECT_TRUE(unit.m_collectPickBox);
  EXPECT_EQ(unit.m_model, nullptr);
  unit.SendMsg(nullptr, SkillUnitActor::kMsgShow, 0, 0, 0);
  EXPECT_TRUE(unit.m_isBodyShown);
  EXPECT_NE(unit.m_model, nullptr);
  // The own account's trap is shown at once.
  SkillUnitActor own;
  // The entry also says hidden, but the creator equals the session's account id, and that alone is
  // enough to show the trap.
  SkillUnitEntry mine = Entry(149, 2000001, false);
  own.SendMsg(nullptr, SkillUnitActor::kMsgEntry, reinterpret_cast<intptr_t>(&mine), 0, 0);
  EXPECT_TRUE(own.m_isBodyShown);
  EXPECT_EQ(own.m_trapEffect, 139);
  // Going off keeps the model, which plays its animation once.
  WorldModel* model = own.m_model;
  ASSERT_NE(model, nullptr);
  // Changing to kind 140 must reuse the model that is already there. Loading it again would give
  // another pointer and lose the animation state checked below.
  own.SendMsg(nullptr, SkillUnitActor::kMsgChangeKind, 140, 0, 0);
  EXPECT_EQ(own.m_model, model);
  EXPECT_EQ(model->m_animType, 1);
}

TEST_F(SkillUnitTest, PortalSoundOnlyWhenTurningIntoOne) {
  SkillUnitActor unit;
  SkillUnitEntry e = Entry(128, 1234, true);
  unit.SendMsg(nullptr, SkillUnitActor::kMsgEntry, reinterpret_cast<intptr_t>(&e), 0, 0);
  EXPECT_TRUE(kit_.sounds.empty());
  // The kind is the same as before, yet the sound plays: the message itself counts as the change,
  // and no comparison with the old kind holds it back. An entry that arrives as a portal stays
  // silent.
  unit.SendMsg(nullptr, SkillUnitActor::kMsgChangeKind, 128, 0, 0);
  ASSERT_EQ(kit_.sounds.size(), 1u);
  EXPECT_EQ(kit_.sounds[0].name, "effect\\EF_Portal.wav");
  EXPECT_EQ(unit.m_effectTimer, SkillUnitActor::kEffectTimerStart);
}

// Records the hits a unit passes on.
class HitTarget : public GameActor {
 public:
  bool OnProcess() override { return true; }
  int SendMsg(WorldObject*, int message, intptr_t a, intptr_t b, intptr_t) override {
    // The first argument is the address of a notice and is valid only during the call, so the
    // notice is copied. The second is the running damage total.
    if (message == OM_QUEUE_HIT)
      hits.push_back({*reinterpret_cast<const HitNotice*>(a), int32_t(b)});
    return 0;
  }
  std::vector<std::pair<HitNotice, int32_t>> hits;
};

TEST_F(SkillUnitTest, SkillDamageIsSplitIntoTimedHits) {
  HitTarget target;
  target.m_gid = 555;
  // The world holds a plain pointer to a local object. The list is cleared at the end of the test
  // because target is destroyed before the fixture and its world.
  map_.world.m_actorList.push_back(&target);
  kit_.hasWorld = true;
  // The unit knows its target only by id, 555 in the notice. This routes the lookup to the test's
  // world, where target was just added.
  GetActorServices().findActor = [this](uint32_t gid) { return map_.world.FindActor(gid); };
  SkillUnitActor unit;
  SkillUnitEntry e = Entry(127, 1234, true);
  unit.SendMsg(nullptr, SkillUnitActor::kMsgEntry, reinterpret_cast<intptr_t>(&e), 0, 0);
  // The first three columns go into the notice, the last three are expected in each hit. The
  // damage is split with integer division and the rest is lost: 100 over 3 hits gives 33 each, 9
  // over 2 gives 4. A count of 0 still makes one hit with the full damage.
  const struct {
    int32_t skill, count, damage;
    int32_t hits, perHit, action;
  } cases[] = {
      {18, 3, 100, 3, 33, 49}, {429, 0, 40, 1, 40, 583}, {500, 2, 9, 2, 4, -1}, {7, 1, 5, 1, 5, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.skill);
    target.hits.clear();
    SkillUnitNotice n{c.skill, c.damage, 0, 555, 0, 3, c.count, -1, -1, 0, 288, 0};
    unit.SendMsg(nullptr, SkillUnitActor::kMsgSkillHit, reinterpret_cast<intptr_t>(&n), 0, 0);
    ASSERT_EQ(int(target.hits.size()), c.hits);
    for (int i = 0; i < c.hits; ++i) {
      const HitNotice& h = target.hits[size_t(i)].first;
      EXPECT_EQ(h.messageId, OM_HIT);
      EXPECT_EQ(h.damage, c.perHit);
      // The total grows with each hit and is built from the rounded share, so the first case
      // reports 33, 66 and 99 but never the original 100.
      EXPECT_EQ(target.hits[size_t(i)].second, c.perHit * (i + 1));
      // The hits are queued together and spread by their due times: now, 200 ms later, 400 ms
      // later. The clock does not move during the loop, so the times can be compared exactly.
      EXPECT_EQ(uint32_t(h.dueTime), kit_.clock.TimeMs() + uint32_t(i) * 200);
      EXPECT_EQ(h.attackerId, 9001);
      EXPECT_EQ(h.effectId, c.action);
      EXPECT_EQ(h.value2, 3);
      EXPECT_NEAR(h.motionFactor, 1.0f, 1e-5f);
    }
  }
  map_.world.m_actorList.clear();
}

TEST(TextBoardLayout, GlyphsAdvancesAndLines) {
  const std::vector<BoardGlyph> hi = TextBoardActor::LayOut("Hi?");
  ASSERT_EQ(hi.size(), 3u);
  // The starting row depends on the text length, with integer division: (144 - 3) / 24 is 5, which
  // puts the first line at 180. Longer texts start higher to leave room for more lines; 80
  // characters give 64 / 24 = 2 and a top of 72.
  const int top = 36 * ((144 - 3) / 24);
  // Capital letters are glyphs 0 to 25 and small letters follow from 26, so H is 7 and i is 26 + 8
  // = 34. Letters advance by 32 pixels, the question mark by 16.
  EXPECT_EQ(hi[0].glyph, 7);
  EXPECT_EQ(hi[1].glyph, 34);
  EXPECT_EQ(hi[2].glyph, 53);
  EXPECT_EQ(hi[0].x, 0);
  EXPECT_EQ(hi[1].x, 32);
  EXPECT_EQ(hi[2].x, 64);
  EXPECT_EQ(hi[2].width, 16);
  EXPECT_EQ(hi[0].y, top);
  EXPECT_EQ(TextBoardActor::LayOut(std::string(80, 'A'))[0].y, 72);
  EXPECT_EQ(TextBoardActor::LayOut(std::string(20, 'A'))[0].y, 180);
  // Lines run to 512 pixels: fifteen letters fill one (the last three past the 384 of the
  // picture, where they are not drawn); the sixteenth starts the next line.
  const std::vector<BoardGlyph> line = TextBoardActor::LayOut(std::string(16, 'B'));
  ASSERT_EQ(line.size(), 16u);
  EXPECT_EQ(line[12].x, 384);
  EXPECT_EQ(line[14].x, 448);
  // The sixteenth letter would span 480 to 512. Reaching the limit already counts as too wide, so
  // it wraps although it would end exactly on it.
  EXPECT_EQ(line[15].x, 0);
  EXPECT_EQ(line[15].y, line[14].y + 36);
  // A word that would reach 512 moves to the next line as a whole.
  const std::vector<BoardGlyph> near = TextBoardActor::LayOut("ABCDEFGHIJ ABCD");
  EXPECT_EQ(near[10].x, 352);  // fits: after the space, which keeps the advance before it
  EXPECT_EQ(near[10].y, near[0].y);
  const std::vector<BoardGlyph> words = TextBoardActor::LayOut("ABCDEFGHIJKL ABCD");
  // A space yields no glyph, so index 12 is the first letter of the second word. After twelve
  // letters and the space the position is 416, and four more letters would end at 544, past 512.
  // The space's advance carries over to the new line, hence 32 and not 0.
  EXPECT_EQ(words[12].x, 32);
  EXPECT_EQ(words[12].y, words[0].y + 36);
  // Digits, '!' and other characters.
  const std::vector<BoardGlyph> mixed = TextBoardActor::LayOut("0!9-z");
  ASSERT_EQ(mixed.size(), 4u);
  EXPECT_EQ(mixed[0].glyph, 54);
  EXPECT_EQ(mixed[1].glyph, 54);
  EXPECT_EQ(mixed[1].width, 16);
  // Digits follow the letters from glyph 54, so 9 is 54 + 9 = 63.
  EXPECT_EQ(mixed[2].glyph, 63);
  // The hyphen has no glyph of its own, which is why five characters give four entries, but it
  // still moves the position by 16. The last letter therefore starts at 96.
  EXPECT_EQ(mixed[3].x, 32 + 16 + 32 + 16);
  EXPECT_EQ(mixed[3].glyph, 51);
}

TEST(TextBoardLayout, CellCoordinatesTurnWithTheHeading) {
  float uv[4][2];
  // The board spans 18 cells and is turned about cell 9. Corner 0 is the cell's own position and
  // corner 3 lies one cell further on both axes, with u running backwards: 1 - 10 / 18 against 10
  // / 18 for v.
  TextBoardActor::CellUv(9, 9, 0, uv);  // the centre cell at heading 0
  EXPECT_NEAR(uv[0][0], 0.5f, 1e-6f);
  EXPECT_NEAR(uv[0][1], 0.5f, 1e-6f);
  EXPECT_NEAR(uv[3][0], 1 - 10.0f / 18, 1e-6f);
  EXPECT_NEAR(uv[3][1], 10.0f / 18, 1e-6f);
  // Relative to the centre, cell (0, 0) is (-9, -9), and a quarter turn makes it (-9, 9). After
  // moving back by 9, that gives u = 1 - 0 / 18 = 1 and v = 18 / 18 = 1.
  TextBoardActor::CellUv(0, 0, 90, uv);
  EXPECT_NEAR(uv[0][0], 1 - (-9 + 9) / 18.0f, 1e-5f);
  EXPECT_NEAR(uv[0][1], (9 + 9) / 18.0f, 1e-5f);
}

TEST_F(SkillUnitTest, ADroppedLastingEffectLeavesTheUnitsList) {
  // Kind 131 keeps a lasting effect; a new model drops it, and the unit must then forget it, or
  // its list would hold the effect after the world deleted it.
  SkillUnitActor unit;
  SkillUnitEntry e = Entry(131, 2000001, true);
  unit.SendMsg(nullptr, SkillUnitActor::kMsgEntry, reinterpret_cast<intptr_t>(&e), 0, 0);
  unit.OnProcess();
  EffectObject* effect = unit.m_unitEffect;
  ASSERT_NE(effect, nullptr);
  ASSERT_TRUE(unit.HasEffectObject(effect));
  // The model is set directly, without a kind change message, so this checks that SetModel itself
  // clears both the pointer and the entry in the list.
  unit.SetModel(SkillUnitActor::GetModelName(150));
  EXPECT_EQ(unit.m_unitEffect, nullptr);
  EXPECT_FALSE(unit.HasEffectObject(effect));
  // The next tick starts a new one.
  unit.OnProcess();
  EXPECT_NE(unit.m_unitEffect, nullptr);
  EXPECT_EQ(unit.m_effects.size(), 1u);
}

TEST_F(SkillUnitTest, ARepeatingEffectStartsAgainAfterItsTableDurationLessTheOffset) {
  // Kind 189 repeats effect 634 (23 frames in the table) with the offset 7: it starts on the
  // first tick and again every 16 ticks.
  ASSERT_EQ(EffectDuration(634), 23);
  SkillUnitActor unit;
  SkillUnitEntry e = Entry(189, 2000001, true);
  unit.SendMsg(nullptr, SkillUnitActor::kMsgEntry, reinterpret_cast<intptr_t>(&e), 0, 0);
  std::vector<int> starts;
  for (int tick = 1; tick <= 40; ++tick) {
    // A start is recognised by the list growing during the tick. This works because the loop ticks
    // only the unit and not its effects, so none of them ends and shrinks the list in the
    // meantime.
    const size_t before = unit.m_effects.size();
    unit.OnProcess();
    if (unit.m_effects.size() > before) starts.push_back(tick);
  }
  // The period is 23 - 7 = 16 ticks, which gives 1, 17 and 33; the next start would be at 49,
  // after the loop.
  EXPECT_EQ(starts, (std::vector<int>{1, 17, 33}));
}

TEST_F(SkillUnitTest, BoardTextIsBoundedTo80Characters) {
  TextBoardActor board;
  // Well over the limit, so the stored length shows the cut. The text travels as an address and
  // has to outlive the call, with the board's cell in the other two arguments.
  const std::string text(200, 'x');
  board.SendMsg(nullptr, TextBoardActor::kMsgSetUnitId, 31, 0, 0);
  board.SendMsg(nullptr, TextBoardActor::kMsgSetText, reinterpret_cast<intptr_t>(text.c_str()), 7,
                8);
  EXPECT_EQ(board.m_unitId, 31u);
  EXPECT_EQ(board.m_text.size(), 80u);
  EXPECT_EQ(board.m_boardCellX, 7);
  EXPECT_EQ(board.m_boardCellY, 8);
  EXPECT_NE(board.m_texture, nullptr);
}

}  // namespace
