// The results of actions and what an actor shows: attacks and skills queueing their hit notices,
// the struck actor's digits, flinch and miss marks, the floating digits, the display slots and
// one-shot objects, carts and falcons, the aura and status effects, the casting bar's progress
// report, ground skills, the pick priorities and the session's view of a world actor.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "actor/actor_entry_record.h"
#include "actor/actor_messages.h"
#include "actor/actor_predicates.h"
#include "actor/actor_services.h"
#include "actor/game_actor.h"
#include "core/game_random.h"
#include "effect/effect_object.h"
#include "effect/weather_manager.h"
#include "game/attached_display_object.h"
#include "game_actor_fixture.h"
#include "net/server_connection.h"
#include "session/session.h"
#include "support/recording_actor_factories.h"
#include "support/scripted_server.h"
#include "world/pick_tree.h"
#include "ui/controls/ui_text_box.h"

namespace {

using qftest::RecordedDisplayObject;
using qftest::TestActor;

class ActionTest : public qftest::GameActorTest {
 protected:
  void SetUp() override {
    GameActorTest::SetUp();
    GetActorServices().findActor = [this](uint32_t gid) -> GameActor* {
      auto it = byId_.find(gid);
      return it == byId_.end() ? nullptr : it->second;
    };
    GetActorServices().localPlayer = [this]() -> GameActor* { return local_; };
    g_session.m_accountId = kOwnId;
    g_session.m_activeStatuses.clear();
  }
  void TearDown() override {
    GetActorServices().findActor = nullptr;
    GetActorServices().localPlayer = nullptr;
    GetActorServices().mapFlag = nullptr;
    GetActorServices().pickPreferenceInverted = nullptr;
    g_session.m_accountId = 0;
    g_session.m_activeStatuses.clear();
    GameActorTest::TearDown();
  }
  // An actor with an id and a job, findable by its id (the own id makes it the local player).
  TestActor* Actor(uint32_t gid, int32_t job, int x = 5, int y = 5) {
    TestActor* a = Placed(x, y);
    a->m_gid = gid;
    a->SetJobId(job);
    if (gid == kOwnId)
      local_ = a;
    else
      byId_[gid] = a;
    return a;
  }
  static std::vector<int32_t> Totals(const GameActor& a) {
    std::vector<int32_t> out;
    for (const HitNotice& n : a.m_timedMsgs) out.push_back(n.value2);
    return out;
  }
  // Every OM_SHOW_DAMAGE the actor showed, as (value, colour, kind), read from its digit markers.
  std::vector<RecordedDisplayObject*> Digits() { return factories_.Made("digit"); }

  static constexpr uint32_t kOwnId = 2000001;
  std::map<uint32_t, GameActor*> byId_;
  GameActor* local_ = nullptr;
  qftest::RecordingActorFactories factories_{&kit_.objects};
};

TEST_F(ActionTest, AttacksQueueOneNoticePerHitAtTheHitInterval) {
  struct Case {
    int32_t type, damage, count;
    std::vector<int32_t> messages, damages, totals;
    std::vector<uint32_t> dueOffsets;
  };
  const Case cases[] = {
      // A multi-hit: the first notice is a combo carrying the running total.
      {8, 1000, 3, {111, 111, 111}, {333, 333, 333}, {333, 666, 999}, {0, 200, 400}},
      // Other types hit once with the whole damage.
      {0, 1000, 3, {26}, {1000}, {1}, {0}},
      {4, 90, 1, {39}, {90}, {1}, {0}},
      {10, 90, 1, {93}, {90}, {1}, {0}},
      {11, 90, 1, {94}, {90}, {1}, {0}},
      // A count outside 1-36 counts as one.
      {8, 500, 40, {26}, {500}, {1}, {0}},
  };
  uint32_t id = 5000;
  for (const Case& c : cases) {
    GameActor* attacker = Actor(id++, 1002);
    GameActor* target = Actor(id++, 1002, 6, 5);
    ActorActionRecord r;
    r.actionType = c.type;
    r.damage = c.damage;
    r.count = c.count;
    r.targetId = int32_t(target->m_gid);
    r.attackDelay = 432;
    r.damageDelay = 288;
    const uint32_t now = kit_.clock.TimeMs();
    attacker->SendMsg(nullptr, OM_ACTION, reinterpret_cast<intptr_t>(&r), 0, 0);
    EXPECT_EQ(attacker->m_state, AS_ATTACK) << c.type;
    EXPECT_EQ(attacker->m_targetGid, r.targetId);
    ASSERT_EQ(target->m_timedMsgs.size(), c.messages.size()) << c.type;
    size_t i = 0;
    const uint32_t first = uint32_t(target->m_timedMsgs.front().dueTime);
    EXPECT_GE(int32_t(first - now), 0);
    for (const HitNotice& n : target->m_timedMsgs) {
      EXPECT_EQ(n.messageId, c.messages[i]) << c.type << " hit " << i;
      EXPECT_EQ(n.damage, c.damages[i]) << c.type << " hit " << i;
      EXPECT_EQ(n.value2, c.totals[i]) << c.type << " hit " << i;
      EXPECT_EQ(uint32_t(n.dueTime) - first, c.dueOffsets[i]) << c.type << " hit " << i;
      EXPECT_EQ(n.attackerId, int32_t(attacker->m_gid));
      EXPECT_FLOAT_EQ(n.motionFactor, 1.0f);
      EXPECT_EQ(n.effectId, c.type == 10 ? 1 : -1);
      EXPECT_EQ(n.effectId2, 0);
      ++i;
    }
  }
}

TEST_F(ActionTest, SelfActionsAndOtherTypesDoNotAttack) {
  GameActor* a = Actor(7000, 1002);
  ActorActionRecord r;
  r.targetId = 7000;
  r.damage = 10;
  a->SendMsg(nullptr, OM_ACTION, reinterpret_cast<intptr_t>(&r), 0, 0);
  EXPECT_EQ(a->m_state, AS_STAND);
  ASSERT_EQ(a->m_timedMsgs.size(), 1u);
  EXPECT_EQ(a->m_timedMsgs.front().effectId2, -2);  // silent

  struct Case {
    int32_t type, state;
  };
  for (const Case c : {Case{1, AS_PICKUP}, Case{2, AS_SIT}, Case{3, AS_STAND}, Case{5, AS_STAND},
                       Case{7, AS_STAND}, Case{12, AS_STAND}}) {
    GameActor* b = Actor(7100 + uint32_t(c.type), 1002);
    GameActor* t = Actor(7200 + uint32_t(c.type), 1002);
    r.actionType = c.type;
    r.targetId = int32_t(t->m_gid);
    b->SendMsg(nullptr, OM_ACTION, reinterpret_cast<intptr_t>(&r), 0, 0);
    EXPECT_EQ(b->m_state, c.state) << c.type;
    EXPECT_TRUE(t->m_timedMsgs.empty()) << c.type;
  }
}

TEST_F(ActionTest, SecondWeaponStrikesBetweenTheHits) {
  GameActor* a = Actor(7300, 10);  // a player job below 1000
  GameActor* t = Actor(7301, 1002);
  ActorActionRecord r;
  r.actionType = 8;
  r.damage = 100;
  r.damage2 = 7;
  r.count = 2;
  r.targetId = 7301;
  a->SendMsg(nullptr, OM_ACTION, reinterpret_cast<intptr_t>(&r), 0, 0);
  ASSERT_EQ(t->m_timedMsgs.size(), 3u);
  auto it = t->m_timedMsgs.begin();
  const uint32_t first = uint32_t(it->dueTime);
  ++it;
  EXPECT_EQ(uint32_t(it->dueTime) - first, 100u);
  EXPECT_EQ(it->value2, 100);
  ++it;
  EXPECT_EQ(uint32_t(it->dueTime) - first, 350u);
  EXPECT_EQ(it->damage, 7);
  EXPECT_EQ(it->value2, 107);
}

TEST_F(ActionTest, SkillNoticesByActionTypeAndSkill) {
  struct Case {
    int32_t skill, type, count, damage;
    std::vector<int32_t> messages;
    int32_t effect;  // on the target, first notice
  };
  const Case cases[] = {
      {5, 5, 1, 100, {96}, -1},         // type 5: a single tinted notice
      {11, 5, 1, 100, {96}, 0},         // ... but not for skill 11: the skill processing
      {7, 6, 1, 100, {97}, 49},         // type 6 tints with the second colour
      {90, 4, 1, 100, {39}, 147},       // no flinch
      {170, 8, 1, 100, {93}, 0},        // skill 170 is yellow
      {46, 8, 3, 300, {111, 111, 111}, 0},  // a multi-hit with running totals
      {413, 8, 2, 200, {130, 133}, -1}, // the total digits' skills
      {56, 8, 2, 200, {111, 111}, -1},  // skill 56: the level is the count, hits 280 ms apart
  };
  uint32_t id = 8000;
  for (const Case& c : cases) {
    GameActor* a = Actor(id++, 1002);
    GameActor* t = Actor(id++, 1002);
    ActorSkillRecord r;
    r.skillId = c.skill;
    r.actionType = c.type;
    r.count = c.count;
    r.damage = c.damage;
    r.level = 3;
    r.targetId = int32_t(t->m_gid);
    a->SendMsg(nullptr, OM_SKILL_ACTION, reinterpret_cast<intptr_t>(&r), 0, 0);
    ASSERT_EQ(t->m_timedMsgs.size(), c.messages.size()) << c.skill;
    size_t i = 0;
    for (const HitNotice& n : t->m_timedMsgs) {
      EXPECT_EQ(n.messageId, c.messages[i]) << c.skill << " hit " << i;
      EXPECT_EQ(n.damage, c.damage / c.count) << c.skill;
      ++i;
    }
    EXPECT_EQ(t->m_timedMsgs.front().effectId, c.effect) << c.skill;
    if (c.skill == 56) {
      EXPECT_EQ(t->m_timedMsgs.front().value2, 100);  // the total; the level rode in as the count
      const uint32_t d0 = uint32_t(t->m_timedMsgs.front().dueTime);
      EXPECT_EQ(uint32_t(t->m_timedMsgs.back().dueTime) - d0, 280u);
    }
  }
  // An unknown type only reaches the trace.
  GameActor* a = Actor(id++, 1002);
  GameActor* t = Actor(id++, 1002);
  ActorSkillRecord r;
  r.actionType = 3;
  r.targetId = int32_t(t->m_gid);
  a->SendMsg(nullptr, OM_SKILL_ACTION, reinterpret_cast<intptr_t>(&r), 0, 0);
  EXPECT_TRUE(t->m_timedMsgs.empty());
}

TEST_F(ActionTest, HitsShowTheirDigitsOnce) {
  struct Case {
    int message, job, damage, value2;
    std::vector<int32_t> kinds;  // digit-marker kinds in the order shown
    std::vector<int32_t> digits;
  };
  const Case cases[] = {
      {OM_HIT, 1002, -500, 1, {16, 16, 16}, {0, 0, 5}},  // a critical, once
      {OM_HIT, 1002, 42, 1, {14, 14}, {2, 4}},
      {OM_HIT_YELLOW, 1002, 7, 1, {16}, {7}},
      {OM_HIT, 10, 7, 1, {14}, {7}},  // a player: red, kind 14
      {OM_HIT_COMBO, 1002, 3, 6, {21, 22}, {3, 6}},
      {OM_HIT_TOTAL2, 1002, 3, 9, {22}, {9}},
  };
  uint32_t id = 9000;
  for (const Case& c : cases) {
    GameActor* t = Actor(id++, c.job);
    factories_.made.clear();
    HitNotice n;
    n.messageId = c.message;
    n.damage = c.damage;
    n.attackerId = 1;
    n.value2 = c.value2;
    t->SendMsg(nullptr, c.message, reinterpret_cast<intptr_t>(&n), 0, 0);
    std::vector<int32_t> kinds, digits;
    for (RecordedDisplayObject* d : Digits()) {
      kinds.push_back(d->kind);
      digits.push_back(d->digit);
      EXPECT_EQ(d->owner, t);
    }
    EXPECT_EQ(kinds, c.kinds) << c.message << " " << c.damage;
    EXPECT_EQ(digits, c.digits) << c.message << " " << c.damage;
    EXPECT_EQ(t->m_state, AS_HIT) << c.message;
  }
  // -29999 shows nothing; on a fight map nothing unless the account may see it.
  GameActor* t = Actor(id++, 1002);
  factories_.made.clear();
  t->SendMsg(nullptr, OM_SHOW_DAMAGE, -29999, -1, 14);
  GetActorServices().mapFlag = [](int i) { return i == 2 ? 1u : 0u; };
  t->SendMsg(nullptr, OM_SHOW_DAMAGE, 12, -1, 14);
  EXPECT_TRUE(Digits().empty());
}

TEST_F(ActionTest, DigitsStandRightToLeftAndClampToSixPlaces) {
  struct Case {
    int32_t value;
    std::vector<int32_t> digits, offsets;
  };
  const Case cases[] = {
      {123456, {6, 5, 4, 3, 2, 1}, {20, 12, 4, -4, -12, -20}},
      {-5, {0}, {0}},
      {1234567, {9, 9, 9, 9, 9, 9}, {20, 12, 4, -4, -12, -20}},
      {10, {0, 1}, {4, -4}},
  };
  GameActor* a = Actor(9500, 1002);
  for (const Case& c : cases) {
    factories_.made.clear();
    a->ShowDigits(c.value, 0xFF00FF00u, 14);
    std::vector<int32_t> digits, offsets;
    for (RecordedDisplayObject* d : Digits()) {
      digits.push_back(d->digit);
      offsets.push_back(d->offset);
      EXPECT_EQ(d->m_color, 0xFF00FF00u);
    }
    EXPECT_EQ(digits, c.digits) << c.value;
    EXPECT_EQ(offsets, c.offsets) << c.value;
  }
  // A new running total takes the old one's digits away; other digits stay.
  const size_t before = a->m_attachedObjects.size();
  factories_.made.clear();
  a->ShowDigits(12, -1, 22);
  ASSERT_EQ(Digits().size(), 2u);
  EXPECT_FLOAT_EQ(Digits()[0]->m_zoom, 0.5f);
  a->ShowDigits(3, -1, 22);
  EXPECT_EQ(Digits().size(), 1u);  // the two removed from the world
  EXPECT_EQ(a->m_attachedObjects.size(), before + 1);
  // A total's digit that ends by itself tells its owner as it is deleted; the next total must
  // not reach for it again (here it stays alive, so reaching for it would delete it).
  a->SendMsg(Digits()[0], OM_MARKER_GONE, 0, 0, 0);
  a->ShowDigits(7, -1, 22);
  EXPECT_EQ(Digits().size(), 2u);
  EXPECT_EQ(a->m_attachedObjects.size(), before + 1);
}

TEST_F(ActionTest, MissesMarkTheAttackerOrShowTheDodge) {
  GameActor* monster = Actor(9600, 1002);
  GameActor* player = Actor(kOwnId, 10);
  HitNotice n;
  n.messageId = OM_HIT;
  n.damage = 0;
  n.attackerId = 9600;
  // The local player dodging under status 19: the dodge effect, no marker.
  g_session.m_activeStatuses = {19};
  player->SendMsg(nullptr, OM_HIT, reinterpret_cast<intptr_t>(&n), 0, 0);
  EXPECT_TRUE(player->HasEffect(336));
  EXPECT_TRUE(factories_.Made("marker").empty());
  // Without it the attacker shows the miss marker (-1 for a monster).
  g_session.m_activeStatuses.clear();
  player->SendMsg(nullptr, OM_HIT, reinterpret_cast<intptr_t>(&n), 0, 0);
  ASSERT_EQ(factories_.Made("marker").size(), 1u);
  EXPECT_EQ(factories_.Made("marker")[0]->kind, -1);
  EXPECT_EQ(factories_.Made("marker")[0]->owner, monster);
  // A zero hit marks the struck actor itself.
  n.messageId = OM_HIT_ZERO;
  n.damage = 50;
  monster->SendMsg(nullptr, OM_HIT_ZERO, reinterpret_cast<intptr_t>(&n), 0, 0);
  ASSERT_EQ(factories_.Made("overhead").size(), 1u);
  EXPECT_EQ(factories_.Made("overhead")[0]->kind, 13);
}

TEST_F(ActionTest, FlinchFollowsTheMotionFactor) {
  struct Case {
    int32_t job, state;
    int message;
    float factor;
    int32_t wantState;
    float wantSpeed, wantLoop;
  };
  const Case cases[] = {
      {1002, AS_STAND, OM_HIT, 0.5f, AS_HIT, 0.5f, 1.0f},
      {1002, AS_STAND, OM_HIT, 2.0f, AS_HIT, -1, 2.0f},
      {1002, AS_STAND, OM_HIT_NO_FLINCH, 0.5f, AS_STAND, -1, -1},
      {10, AS_ATTACK, OM_HIT, 0.5f, AS_ATTACK, -1, -1},  // a player keeps attacking
      {1002, AS_STAND, OM_HIT, 0.0f, AS_HIT, -1, 1.0f},  // a zero factor keeps the speed
  };
  uint32_t id = 9700;
  for (const Case& c : cases) {
    GameActor* t = Actor(id++, c.job);
    if (c.state == AS_ATTACK) t->SetState(AS_ATTACK);
    const float speed = t->m_motionSpeed;
    HitNotice n;
    n.messageId = c.message;
    n.damage = 5;
    n.motionFactor = c.factor;
    n.effectId2 = 122;  // a quarter turn
    t->m_heading = 300;
    t->SendMsg(nullptr, c.message, reinterpret_cast<intptr_t>(&n), 0, 0);
    EXPECT_EQ(t->m_state, c.wantState) << c.job << " " << c.factor;
    if (c.wantSpeed >= 0) EXPECT_FLOAT_EQ(t->m_motionSpeed, c.wantSpeed);
    if (c.wantState == AS_HIT && c.wantSpeed < 0 && c.wantLoop == 1.0f)
      EXPECT_GT(t->m_motionSpeed, 0.0f);
    if (c.wantLoop >= 0) EXPECT_FLOAT_EQ(t->m_loopLimit, c.wantLoop);
    EXPECT_FLOAT_EQ(t->m_heading, 30.0f);  // 300 + 90 wraps at 360
    (void)speed;
  }
}

TEST_F(ActionTest, SlotsShowOnceAndHideByDetaching) {
  struct Case {
    int on, off;
    int32_t kind;
    DisplaySlot slot;
  };
  const Case cases[] = {
      {OM_ICE_ON, OM_ICE_OFF, 3, DS_ICE},           {OM_CURSE_ON, OM_CURSE_OFF, 6, DS_CURSE},
      {OM_STUN_ON, OM_STUN_OFF, 8, DS_STUN},        {OM_SILENCE_ON, OM_SILENCE_OFF, 9, DS_SILENCE},
      {OM_MARK10_ON, OM_MARK10_OFF, 10, DS_MARK10}, {OM_MARK11_ON, OM_MARK11_OFF, 11, DS_MARK11},
      {OM_EMOTION2_ON, OM_EMOTION2_OFF, 2, DS_EMOTION2}, {OM_SHOW_MARK, OM_HIDE_MARK, 31, DS_MARK},
  };
  GameActor* a = Actor(9800, 1002);
  for (const Case& c : cases) {
    factories_.made.clear();
    a->SendMsg(nullptr, c.on, 0, 0, 0);
    a->SendMsg(nullptr, c.on, 0, 0, 0);
    ASSERT_EQ(factories_.Made("overhead").size(), 1u) << c.on;
    RecordedDisplayObject* o = factories_.Made("overhead")[0];
    EXPECT_EQ(o->kind, c.kind);
    EXPECT_EQ(o->owner, a);
    EXPECT_EQ(a->m_displaySlots[c.slot], o);
    a->SendMsg(nullptr, c.off, 0, 0, 0);
    EXPECT_EQ(a->m_displaySlots[c.slot], nullptr);
    EXPECT_EQ(o->Count(OM_DETACH), 1);
    // The detached object reports its end; then it is off the attached list.
    a->SendMsg(o, OM_MARKER_GONE, 0, 0, 0);
    EXPECT_EQ(std::count(a->m_attachedObjects.begin(), a->m_attachedObjects.end(), o), 0);
  }
  // One-shot kinds attach every time.
  factories_.made.clear();
  for (int m : {OM_ICE_SHATTER, OM_SMOKE_PUFF, OM_MARK12, OM_MARK13, OM_MARK22, OM_MARK22})
    a->SendMsg(nullptr, m, 0, 0, 0);
  std::vector<int32_t> kinds;
  for (RecordedDisplayObject* o : factories_.Made("overhead")) kinds.push_back(o->kind);
  EXPECT_EQ(kinds, (std::vector<int32_t>{4, 5, 12, 13, 22, 22}));
}

TEST_F(ActionTest, AFrozenActorThatDiesShattersItsIce) {
  GameActor* a = Actor(9810, 1002);
  a->SetOptionState(2, 0, 0, false);
  ASSERT_NE(a->m_displaySlots[DS_ICE], nullptr);
  RecordedDisplayObject* ice = factories_.Made("overhead").back();
  factories_.made.clear();
  a->SetState(AS_DEAD);
  EXPECT_EQ(a->m_state, AS_DEAD);
  EXPECT_EQ(a->m_displaySlots[DS_ICE], nullptr);
  EXPECT_EQ(ice->Count(OM_DETACH), 1);
  std::vector<int32_t> kinds;
  for (RecordedDisplayObject* o : factories_.Made("overhead")) kinds.push_back(o->kind);
  EXPECT_EQ(kinds, std::vector<int32_t>{4}) << "the shatter, once";
}

TEST_F(ActionTest, AHitActorStopsTheSecondEffectOfItsTargetTheLocalPlayerToo) {
  for (const uint32_t targetId : {uint32_t(kOwnId), 9821u}) {
    SCOPED_TRACE(targetId);
    GameActor* target = Actor(targetId, targetId == kOwnId ? 0 : 1002);
    target->SendMsg(nullptr, OM_EFFECT2_START, 41, 10, 0);
    ASSERT_NE(target->m_effectSlot2, nullptr);
    GameActor* hit = Actor(9822 + targetId % 7, 1002);
    hit->m_targetGid = int32_t(targetId);
    hit->SetState(AS_HIT);
    EXPECT_EQ(hit->m_state, AS_HIT);
    EXPECT_EQ(target->m_effectSlot2, nullptr);
  }
}

TEST_F(ActionTest, CartAndFalconKindsByOptionAndJob) {
  struct Case {
    int32_t job, option, kind;
  };
  const Case carts[] = {
      {23, 0x8, 21},   {23, 0x8 | 0x20, 1}, {4045, 0x8, 30}, {4028, 0x8, 25}, {10, 0x8, 1},
      {4033, 0x80, 26}, {10, 0x80, 16},     {4041, 0x100, 27}, {10, 0x200, 18}, {10, 0x400, 19},
  };
  uint32_t id = 9900;
  for (const Case& c : carts) {
    GameActor* a = Actor(id++, c.job);
    factories_.made.clear();
    a->m_option = c.option;
    a->SendMsg(nullptr, OM_CART_ON, 0, 0, 0);
    ASSERT_EQ(factories_.Made("overhead").size(), 1u) << c.job;
    EXPECT_EQ(factories_.Made("overhead")[0]->kind, c.kind) << c.job << " " << c.option;
  }
  // Nothing while hidden.
  GameActor* hidden = Actor(id++, 10);
  factories_.made.clear();
  hidden->m_option = 0x8 | 0x2;
  hidden->SendMsg(nullptr, OM_CART_ON, 0, 0, 0);
  EXPECT_TRUE(factories_.Made("overhead").empty());
  const Case falcons[] = {{4012, 0, 23}, {4034, 0, 24}, {4050, 0, 32}, {11, 0, 14}};
  for (const Case& c : falcons) {
    GameActor* a = Actor(id++, c.job);
    factories_.made.clear();
    a->SendMsg(nullptr, OM_FALCON_ON, 0, 0, 0);
    ASSERT_EQ(factories_.Made("overhead").size(), 1u);
    EXPECT_EQ(factories_.Made("overhead")[0]->kind, c.kind);
    EXPECT_FLOAT_EQ(factories_.Made("overhead")[0]->m_motionSpeed, 6.0f);
  }
  // An option change that turns the cart on shows it; the falcon bit the falcon.
  GameActor* a = Actor(id++, 10);
  factories_.made.clear();
  ActorOptionRecord o;
  o.option = 0x8 | 0x10;
  a->SendMsg(nullptr, OM_SET_OPTION, reinterpret_cast<intptr_t>(&o), 0, 0);
  EXPECT_NE(a->m_displaySlots[DS_CART], nullptr);
  EXPECT_NE(a->m_displaySlots[DS_FALCON], nullptr);
}

TEST_F(ActionTest, SleepShowsItsMarkAndReturnsToTheStateBefore) {
  for (const int32_t before : {int32_t(AS_STAND), int32_t(AS_SIT)}) {
    GameActor* a = Actor(10000 + uint32_t(before), 1002);
    a->SetState(before);
    a->SendMsg(nullptr, OM_SLEEP_ON, 0, 0, 0);
    EXPECT_EQ(a->m_state, AS_SLEEP);
    ASSERT_NE(a->m_displaySlots[DS_SLEEP], nullptr);
    a->SendMsg(nullptr, OM_SLEEP_OFF, 0, 0, 0);
    EXPECT_EQ(a->m_state, before);
    EXPECT_EQ(a->m_displaySlots[DS_SLEEP], nullptr);
  }
}

TEST_F(ActionTest, AuraByJobAndOption) {
  struct Case {
    int32_t job, option;
    std::vector<int32_t> effects;
  };
  const Case cases[] = {
      {4001, 1, {362, 362, 397, 398}}, {4001, 0, {362, 362}}, {23, 1, {362, 362, 397, 398}},
      {1330, 1, {}},                   {1640, 1, {362, 362}}, {1700, 1, {362, 362, 200, 201}},
      {1002, 1, {202, 202, 200, 201}}, {1002, 0, {202, 202}},
  };
  uint32_t id = 11000;
  for (const Case& c : cases) {
    g_session.m_auraOption = c.option;
    GameActor* a = Actor(id++, c.job);
    a->SendMsg(nullptr, OM_AURA, 0, 0, 0);
    a->SendMsg(nullptr, OM_AURA, 0, 0, 0);  // shown once
    std::vector<int32_t> ids;
    for (const EffectObject* e : a->m_effects) ids.push_back(e->GetEffectId());
    EXPECT_EQ(ids, c.effects) << c.job << " " << c.option;
    EXPECT_EQ(a->m_auraShown, 1);
  }
  g_session.m_auraOption = 1;
  GameActor* hidden = Actor(id++, 1002);
  hidden->m_option = 0x2;
  hidden->SendMsg(nullptr, OM_AURA, 0, 0, 0);
  EXPECT_TRUE(hidden->m_effects.empty());
}

TEST_F(ActionTest, StatusesStartAndClearTheirEffects) {
  GameActor* a = Actor(12000, 1002);
  struct Case {
    int32_t status;
    std::vector<int32_t> on;
  };
  const Case cases[] = {
      {2, {166}}, {86, {203, 166}}, {103, {367, 474}}, {165, {418, 544}}, {263, {586}},
  };
  for (const Case& c : cases) {
    a->SendMsg(nullptr, OM_STATUS, c.status, 1, 0);
    a->SendMsg(nullptr, OM_STATUS, c.status, 1, 0);  // on again: still one of each
    for (int32_t e : c.on)
      EXPECT_EQ(std::count_if(a->m_effects.begin(), a->m_effects.end(),
                              [e](const EffectObject* o) { return o->GetEffectId() == e; }),
                1)
          << c.status << " " << e;
    a->SendMsg(nullptr, OM_STATUS, c.status, 0, 0);
    for (int32_t e : c.on) EXPECT_FALSE(a->HasEffect(e)) << c.status << " " << e;
  }
  // Status 29 holds the actor lying until it ends.
  a->SendMsg(nullptr, OM_STATUS, 29, 1, 0);
  EXPECT_EQ(a->m_isStateLocked, 1);
  a->SetState(AS_WALK);
  EXPECT_NE(a->m_state, AS_WALK);
  a->SendMsg(nullptr, OM_STATUS, 29, 0, 0);
  EXPECT_EQ(a->m_isStateLocked, 0);
  EXPECT_EQ(a->m_state, AS_STAND);
  // The food statuses speak in a balloon.
  a->SendMsg(nullptr, OM_STATUS, 278, 1, 0);
  EXPECT_NE(a->m_balloonWnd, nullptr);
  EXPECT_TRUE(a->HasEffect(456));
}

TEST_F(ActionTest, DarkeningStatusesDarkenOnlyForTheLocalPlayer) {
  GameActor* me = Actor(kOwnId, 10);
  GameActor* other = Actor(12600, 10);
  for (int32_t status : {149, 160}) {
    g_weather.ClearDark();
    other->SendMsg(nullptr, OM_STATUS, status, 1, 0);
    EXPECT_FALSE(g_weather.m_isDark) << status;
    me->SendMsg(nullptr, OM_STATUS, status, 1, 0);
    EXPECT_TRUE(g_weather.m_isDark) << status;
    other->SendMsg(nullptr, OM_STATUS, status, 0, 0);
    EXPECT_TRUE(g_weather.m_isDark) << status;
    me->SendMsg(nullptr, OM_STATUS, status, 0, 0);
    EXPECT_FALSE(g_weather.m_isDark) << status;
  }
  // The end of 149 also takes its effect off the local player.
  me->LaunchEffect(424, {0, 0, 0}, 0);
  ASSERT_TRUE(me->HasEffect(424));
  me->SendMsg(nullptr, OM_STATUS, 149, 0, 0);
  EXPECT_FALSE(me->HasEffect(424));
}

TEST_F(ActionTest, CastingBarEndReportsProgressOnce) {
  qftest::ScriptedServer server;
  ASSERT_TRUE(GetServerConnection()->Connect(server.Address()));
  ASSERT_TRUE(server.Accept());
  GameActor* me = Actor(kOwnId, 10);
  GameActor* other = Actor(12500, 10);
  g_session.m_isProgressReport = 1;
  other->SendMsg(nullptr, OM_CAST_BEGIN, 1000, 0, 0);
  other->SendMsg(nullptr, OM_CAST_END, 0, 0, 0);  // not the local player: nothing sent
  me->SendMsg(nullptr, OM_CAST_BEGIN, 1000, 0, 0);
  ASSERT_NE(me->m_castBarWnd, nullptr);
  // The bar ends by itself once its time is past.
  kit_.clock.Advance(1001);
  me->UpdateOverheadWindows();
  EXPECT_EQ(me->m_castBarWnd, nullptr);
  me->SendMsg(nullptr, OM_CAST_END, 0, 0, 0);
  EXPECT_EQ(g_session.m_isProgressReport, 0);
  ASSERT_TRUE(server.WaitForBytes(2));
  EXPECT_EQ(server.Received(), (qftest::Bytes{0xF1, 0x02}));
  GetServerConnection()->Close();
  GetServerConnection()->ResetBuffers();
}

TEST_F(ActionTest, GroundSkillsPlaceTheirEffectAtTheCell) {
  struct Case {
    int32_t skill, level, effect;
  };
  const Case cases[] = {{21, 1, 30}, {89, 1, 89}, {478, 3, 497}, {478, 7, 498}, {478, 10, 499},
                        {483, 1, 223}};
  GameActor* a = Actor(13000, 10);
  for (const Case& c : cases) {
    const size_t before = world_.m_objectList.size();
    ActorGroundSkillRecord r;
    r.skillId = c.skill;
    r.level = c.level;
    r.x = 8;
    r.y = 9;
    a->SendMsg(nullptr, OM_GROUND_SKILL_ACTION, reinterpret_cast<intptr_t>(&r), 0, 0);
    ASSERT_EQ(world_.m_objectList.size(), before + 1) << c.skill;
    auto* o = dynamic_cast<AttachedDisplayObject*>(world_.m_objectList.back());
    ASSERT_NE(o, nullptr);
    EXPECT_FLOAT_EQ(o->m_pos.x, Centre(8, 9).x);
    EXPECT_FLOAT_EQ(o->m_pos.z, Centre(8, 9).z);
    EXPECT_TRUE(o->HasEffect(c.effect)) << c.skill;
    EXPECT_EQ(a->m_targetGid, 0);
  }
  // The assault's sound is placed below the listener.
  int assaults = 0;
  for (const auto& sound : kit_.sounds) {
    if (sound.name != "assulter_attack.wav") continue;
    ++assaults;
    EXPECT_FLOAT_EQ(sound.x, 0);
    EXPECT_FLOAT_EQ(sound.y, -150);
    EXPECT_FLOAT_EQ(sound.z, 0);
  }
  EXPECT_EQ(assaults, 3);
  // Skill 264 slides the user to the cell.
  ActorGroundSkillRecord r;
  r.skillId = 264;
  r.x = 9;
  r.y = 5;
  a->SendMsg(nullptr, OM_GROUND_SKILL_ACTION, reinterpret_cast<intptr_t>(&r), 0, 0);
  EXPECT_EQ(a->m_state, AS_WALK);
  EXPECT_EQ(a->m_cellX, 9);
  EXPECT_EQ(a->m_isMotionFrozen, 1);
}

TEST_F(ActionTest, MonsterProjectilesByJob) {
  struct Case {
    int32_t job;
    const char* what;
  };
  for (const Case c : {Case{1020, "monsterAttack"}, Case{1959, "monsterAttack"},
                       Case{1016, "projectile"}, Case{6020, "projectile"}, Case{1002, ""}}) {
    factories_.calls.clear();
    GameActor* a = Actor(14000 + uint32_t(c.job), c.job);
    a->LaunchMonsterProjectile(77, 28.0f);
    if (!*c.what) {
      EXPECT_TRUE(factories_.calls.empty());
      continue;
    }
    ASSERT_EQ(factories_.calls.size(), 1u) << c.job;
    EXPECT_EQ(factories_.calls[0].what, c.what);
    EXPECT_EQ(factories_.calls[0].target, 77u);
    EXPECT_EQ(factories_.calls[0].job, c.job);
  }
}

TEST_F(ActionTest, EmotionsAndTheMissMarkerOption) {
  GameActor* a = Actor(15000, 1002);
  a->SendMsg(nullptr, OM_EMOTION, 34, 0, 0);
  a->SendMsg(nullptr, OM_EMOTION, 34, 0, 0);  // the persistent one exists once
  a->SendMsg(nullptr, OM_EMOTION, 5, 0, 0);
  a->SendMsg(nullptr, OM_EMOTION, 5, 0, 0);
  ASSERT_EQ(factories_.Made("emotion").size(), 3u);
  RecordedDisplayObject* persistent = factories_.Made("emotion")[0];
  EXPECT_EQ(a->m_displaySlots[DS_PERSISTENT_EMOTION], persistent);
  a->SendMsg(nullptr, OM_PERSISTENT_EMOTION_OFF, 0, 0, 0);
  EXPECT_EQ(a->m_displaySlots[DS_PERSISTENT_EMOTION], nullptr);
  EXPECT_EQ(factories_.Made("emotion").size(), 2u);  // removed from the world
  g_session.m_bMakeMissEffect = 0;
  a->SendMsg(nullptr, OM_SHOW_MARKER, -1, 0, 0);
  EXPECT_TRUE(factories_.Made("marker").empty());
  g_session.m_bMakeMissEffect = 1;
  a->SendMsg(nullptr, OM_SHOW_MARKER, -1, 0, 0);
  EXPECT_EQ(factories_.Made("marker").size(), 1u);
}

TEST_F(ActionTest, PickPriorityByKindGuildAndPreference) {
  struct Case {
    int32_t job, entryClass, guild;
    bool flagA, inverted;
    float priority;
    int32_t kind;
  };
  const Case cases[] = {
      {10, 0, 5, true, false, 100, 0},    {10, 0, 6, true, false, 400, 0},
      {10, 0, 5, true, true, 400, 0},     {10, 0, 6, true, true, 100, 0},
      {10, 0, 6, false, false, 100, 0},   {10, 0, 6, false, true, 400, 0},
      {100, 0, 0, false, false, 200, 0},  {100, 0, 0, false, true, 100, 0},
      {1002, 100, 0, false, true, 50, 3}, {1002, 0, 0, false, false, 400, 0},
      {1002, 0, 0, false, true, 200, 0},  {6001, 0, 0, false, true, 200, 4},
      {7000, 0, 0, false, false, 0, 0},
  };
  GameActor* me = Actor(kOwnId, 10);
  me->m_guildId = 5;
  g_pickTree.Build(0, 0, 0, 640, 480);
  uint32_t id = 16000;
  for (const Case& c : cases) {
    GameActor* a = Actor(id++, c.job);
    a->m_entryClass = c.entryClass;
    a->m_guildId = c.guild;
    a->m_petState = 9;
    GetActorServices().mapFlag = [&c](int i) { return i == 1 && c.flagA ? 1u : 0u; };
    GetActorServices().pickPreferenceInverted = [&c] { return c.inverted; };
    g_pickTree.Clear();
    g_pickTree.Build(0, 0, 0, 640, 480);
    a->AddPickBox(PickBox{100, 100, 110, 200}, 105, 150);
    ASSERT_EQ(g_pickTree.m_rects.size(), 1u);
    const PickRect& r = *g_pickTree.m_rects[0];
    EXPECT_FLOAT_EQ(r.m_priorityA, c.priority) << c.job << " " << c.guild << c.inverted;
    EXPECT_EQ(r.m_type, c.kind) << c.job;
    EXPECT_EQ(r.m_id, int32_t(a->m_gid));
    EXPECT_EQ(r.m_extra, 9);
    // A sprite narrower than the minimum grows on both sides.
    EXPECT_FLOAT_EQ(r.m_right - r.m_left, 40.0f);
    EXPECT_FLOAT_EQ(r.m_bottom - r.m_top, 100.0f);
    EXPECT_EQ(a->m_screenX, 105);
  }
  g_pickTree.Clear();
}

// Two monsters drawn over each other: a click picks the one in front (the larger 1/w), whichever
// registered first.
TEST_F(ActionTest, AClickInACrowdPicksTheActorInFront) {
  GetActorServices().mapFlag = [](int) { return 0u; };
  GetActorServices().pickPreferenceInverted = [] { return false; };
  GameActor* front = Actor(18000, 1002);
  GameActor* back = Actor(18001, 1002);
  for (bool frontFirst : {true, false}) {
    g_pickTree.Clear();
    g_pickTree.Build(0, 0, 0, 640, 480);
    const PickBox nearBox{100, 100, 160, 200, 1.0f / 200}, farBox{100, 100, 160, 200, 1.0f / 300};
    if (frontFirst) front->AddPickBox(nearBox, 130, 150);
    back->AddPickBox(farBox, 130, 150);
    if (!frontFirst) front->AddPickBox(nearBox, 130, 150);
    const PickRect* hit = g_pickTree.HitTest(130, 150);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->m_id, int32_t(front->m_gid)) << frontFirst;
  }
  g_pickTree.Clear();
}

}  // namespace

namespace {

TEST_F(ActionTest, OwnPetTalksWithAQuarterChance) {
  SeedGameRand(24);
  g_session.m_petActorId = 17000;
  int talks = 0;
  for (int i = 0; i < 80; ++i) {
    GameActor* pet = Actor(17000, 1002);
    pet->m_entryClass = 100;
    mode_.sent.clear();
    pet->m_petTalkTime = kit_.clock.TimeMs() - 3001;
    pet->OnProcess();
    EXPECT_EQ(pet->m_petTalkTime, 0u);
    const int n = mode_.Count(161);
    EXPECT_TRUE(n == 0 || n == 2);
    if (n == 2) ++talks;
    byId_.erase(17000);
  }
  EXPECT_GT(talks, 8);
  EXPECT_LT(talks, 35);
  // Another player's pet, or a talk time not yet 3000 ms old, says nothing.
  GameActor* other = Actor(17001, 1002);
  other->m_entryClass = 100;
  GameActor* own = Actor(17000, 1002);
  own->m_entryClass = 100;
  own->m_petTalkTime = kit_.clock.TimeMs() - 1000;
  mode_.sent.clear();
  for (int i = 0; i < 40; ++i) {
    other->m_petTalkTime = kit_.clock.TimeMs() - 5000;
    other->OnProcess();
    own->OnProcess();
  }
  EXPECT_EQ(mode_.Count(161), 0);
  g_session.m_petActorId = 0;
}

}  // namespace

namespace {

// Found by the actor message fuzz target: a queued notice carrying another message's id (here
// the skill action, whose record is larger) was delivered as that message and read past the
// notice. Only hit messages and the attack pose are delivered; the rest are dropped.
TEST_F(ActionTest, AQueuedNoticeIsDeliveredOnlyAsAHitOrTheAttackPose) {
  GameActor* a = Actor(18000, 1002);
  HitNotice n;
  n.dueTime = int32_t(kit_.clock.TimeMs());
  n.damage = 5;
  for (int id : {int(OM_SKILL_ACTION), int(OM_ACTION), int(OM_SET_OPTION), int(OM_HIT)}) {
    n.messageId = id;
    a->SendMsg(nullptr, OM_QUEUE_HIT, reinterpret_cast<intptr_t>(&n), 0, 0);
  }
  a->ProcessTimedMsgs();
  EXPECT_TRUE(a->m_timedMsgs.empty());
  EXPECT_EQ(a->m_state, AS_HIT);  // only the hit was shown
  EXPECT_EQ(a->m_option, 0);
}

}  // namespace

namespace {

// Found by the actor message fuzz target: the faster re-plan of a move already over multiplied
// a hostile speed by 10 in 32 bits. It is computed in 64 bits now (the sanitizer build checks).
TEST_F(ActionTest, AReplanOfAHugeSpeedDoesNotOverflow) {
  constexpr int32_t kSpeed = 892679477;
  GameActor* a = Placed(2, 2, kSpeed);
  // Started so long ago (on the wrapping clock) that two steps at that speed are over.
  Move(*a, kit_.clock.TimeMs() - 2u * uint32_t(kSpeed) - 1000u, 2, 2, 4, 2);
  ASSERT_GE(a->m_path.m_cells.size(), 2u);
  EXPECT_EQ(a->m_moveStartTime, g_session.GetServerTime());
}

}  // namespace

namespace {

// Found by the actor message fuzz target: an entry's direction code far outside 0-7 overflowed
// the heading's product; every code now gives a heading in [0, 360), 0-7 as before.
TEST_F(ActionTest, EntryDirectionsGiveHeadingsInRange) {
  struct Case {
    int32_t dir;
    float heading;
  };
  for (const Case c : {Case{0, 180}, Case{4, 0}, Case{7, 135}, Case{-1628360523, -1},
                       Case{INT32_MAX, -1}, Case{INT32_MIN, -1}}) {
    GameActor* a = Actor(19000, 1002);
    ActorEntryRecord e{};
    e.actorId = 19000;
    e.job = 1002;
    e.cellX = e.cellY = 3;
    e.dir = c.dir;
    a->SendMsg(nullptr, OM_PLACE_AT_CELL, reinterpret_cast<intptr_t>(&e), 0, 0);
    EXPECT_GE(a->m_heading, 0.0f) << c.dir;
    EXPECT_LT(a->m_heading, 360.0f) << c.dir;
    if (c.heading >= 0) EXPECT_FLOAT_EQ(a->m_heading, c.heading) << c.dir;
  }
}

}  // namespace

namespace {

TEST_F(ActionTest, TheOwnCompanionsVanishWithTheirRecords) {
  GameActor* homun = Actor(20000, 6001);
  GameActor* merc = Actor(20001, 6020);
  GameActor* stranger = Actor(20002, 6002);
  g_session.m_homun.actorId = 20000;
  g_session.m_homun.inSight = 1;
  g_session.m_homun.command = {1, 2, 3, 4, 5, 6};
  g_session.m_merc.actorId = 20001;
  g_session.m_merc.inSight = 1;
  stranger->SendMsg(nullptr, OM_DIE_VANISH, 0, 0, 0);
  EXPECT_EQ(g_session.m_homun.inSight, 1);
  EXPECT_EQ(g_session.m_merc.actorId, 20001);
  homun->SendMsg(nullptr, OM_DIE_VANISH, 0, 0, 0);
  EXPECT_EQ(g_session.m_homun.inSight, 0);
  EXPECT_EQ(g_session.m_homun.command[0], 0);
  merc->SendMsg(nullptr, OM_DIE_VANISH, 0, 0, 0);
  EXPECT_EQ(g_session.m_merc.actorId, 0);
  EXPECT_EQ(g_session.m_merc.inSight, 0);
  g_session.m_homun = CompanionBlock();
  g_session.m_merc = CompanionBlock();
}

TEST_F(ActionTest, AVanishedTargetIsNoLongerTheCompanionsTarget) {
  GameActor* prey = Actor(20010, 1002);
  GameActor* other = Actor(20011, 1002);
  g_session.m_homun.targetId = 20010;
  g_session.m_merc.targetId = 20010;
  other->SendMsg(nullptr, OM_DIE_VANISH, 0, 0, 0);
  EXPECT_EQ(g_session.m_homun.targetId, 20010);
  prey->SendMsg(nullptr, OM_DIE_VANISH, 0, 0, 0);
  EXPECT_EQ(g_session.m_homun.targetId, 0);
  EXPECT_EQ(g_session.m_merc.targetId, 0);
  g_session.m_homun = CompanionBlock();
  g_session.m_merc = CompanionBlock();
}

}  // namespace

namespace {

// Hit, status and option sounds stand where the actor stands as heard from the local player, on
// the ground plane: a fight far from the map's centre is heard as well as one near it.
TEST_F(ActionTest, HitStatusAndOptionSoundsArePlacedFromThePlayer) {
  kit_.playerPos = {1000, 7, -500};
  TestActor* a = Actor(2000, 1002);
  a->m_pos = {1030, -40, -520};
  kit_.sounds.clear();
  HitNotice n;
  n.damage = 10;
  a->ShowHit(OM_HIT, n);
  a->ApplyStatus(134, true);
  a->SetOptionState(0, OPT_SIGHT, 0, true);
  ASSERT_EQ(kit_.sounds.size(), 3u) << testing::PrintToString(kit_.SoundNames());
  for (const auto& s : kit_.sounds) {
    SCOPED_TRACE(s.name);
    EXPECT_FLOAT_EQ(s.x, 30);
    EXPECT_FLOAT_EQ(s.y, 0);
    EXPECT_FLOAT_EQ(s.z, -20);
  }
}

}  // namespace

namespace {

// An overhead chat balloon takes the text style its actor's entry gave it; the player's own takes
// the session's style from the map server, a signed byte.
TEST_F(ActionTest, BalloonsTakeTheirTextStyle) {
  const int32_t savedFont = g_session.m_balloonFont;
  g_session.m_balloonFont = 0xFE;
  TestActor* other = Actor(2001, 1002);
  other->m_textStyle = 3;
  TestActor* own = Actor(kOwnId, 0);
  own->m_textStyle = 5;
  for (auto [actor, style] : {std::pair<TestActor*, int>{other, 3}, {own, -2}}) {
    actor->SendMsg(nullptr, OM_SHOW_BALLOON, reinterpret_cast<intptr_t>("hello"), 0, 0);
    auto* box = dynamic_cast<UIAlignedTextBox*>(actor->m_balloonWnd);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->m_fontStyle, style);
  }
  g_session.m_balloonFont = savedFont;
}

}  // namespace
