// The demo map's fighting: the character's skill list at map entry; attacks on the monster
// answered with the blow and its damage (and a small blow back); the bolt cast on an actor, the
// fire wall laid on the ground and the guard put on oneself, each announced by its cast and
// taking effect once the cast time has passed; the wall's units and the guard's status ending
// after a while; the monster dying, giving experience (and at the thresholds a level), and
// coming back.
#include <algorithm>
#include <cstring>
#include <string>

#include "core/byte_order.h"
#include "datakit/demo_fight_kit.h"
#include "testserver/demo_map.h"

namespace testserver {

namespace {

// Requests.
constexpr uint16_t kUseSkill = 0x0072, kGroundSkill = 0x0113, kStopAction = 0x0118,
                   kAction = 0x0190;
// Answers.
constexpr uint16_t kVanish = 0x0080, kNotifyAct = 0x008a, kStatusIntValue = 0x00b0,
                   kStatusLong = 0x00b1, kSkillList = 0x010f, kNotifyGroundSkill = 0x0117,
                   kNotifySkill = 0x011a, kUnitEntry = 0x011f, kUnitGone = 0x0120,
                   kSkillCast = 0x013e, kStatus = 0x0196, kSkillAct2 = 0x01de;
// Status ids.
constexpr uint16_t kVarBaseExp = 1, kVarJobExp = 2, kVarHp = 5, kVarMaxHp = 6, kVarStatusPoints = 9,
                   kVarBaseLevel = 11, kVarNextBaseExp = 22, kVarNextJobExp = 23, kVarJobLevel = 55;
// The bolts, answered on an actor of the map with one hit a level.
constexpr uint16_t kBoltSkills[] = {14, 19, 20};
// Levels in requests come from the client, so Level() holds them to 1..10 before they set the
// hits, the cast time or what is sent back.
constexpr int kMaxSkillLevel = 10;
constexpr uint16_t kFireWall = 18, kEndure = 8;
constexpr uint8_t kFireWallUnit = 127;
constexpr int16_t kEndureStatus = 1;
constexpr uint32_t kFireProperty = 3;
// Attack actions: one blow, or blows until the target dies or the character stops.
constexpr uint8_t kActAttack = 0, kActAttackOn = 7;
// Timings (ms).
constexpr uint32_t kBlowMs = 1000, kRespawnMs = 6000, kWallMs = 8000, kEndureMs = 10000,
                   kEndureCastMs = 500, kWallCastMs = 600;
// The motion times the blows carry.
constexpr uint32_t kAttackMotion = 600, kDamageMotion = 400;
// Experience a level up gives in status points and maximum hit points.
constexpr int32_t kLevelStatusPoints = 3, kLevelMaxHp = 12;

// Starts a packet of `size` bytes with its id in the first two. The rest is zero, and the senders
// below rely on that for the fields they leave out. `size` must be at least 2 and cover every
// offset written afterwards.
Bytes FightPacket(uint16_t id, size_t size) {
  Bytes b(size, 0);
  WriteU16(b.data(), id);
  return b;
}

// Both forms are 8 bytes with a 32-bit value at offset 4; `wide` changes just the packet id.
// Experience goes out wide, while levels, status points and hit points do not.
Bytes StatusValue(uint16_t var, int32_t value, bool wide) {
  Bytes b = FightPacket(wide ? kStatusLong : kStatusIntValue, 8);
  WriteU16(&b[2], var);
  WriteU32(&b[4], uint32_t(value));
  return b;
}

int Level(uint16_t level) { return std::clamp(int(level), 1, kMaxSkillLevel); }

// 300 ms and 200 more a hit: one hit takes 500 ms, ten take 2300. The same number goes into the
// cast announcement and the schedule, so the bolt lands when the announced cast is over.
uint32_t BoltCastMs(int hits) { return 300 + 200 * uint32_t(hits); }

bool IsBolt(uint16_t skill) {
  return std::find(std::begin(kBoltSkills), std::end(kBoltSkills), skill) != std::end(kBoltSkills);
}

}  // namespace

// maxHp is raised to at least 1 first, since std::clamp needs a lower bound that is not above the
// upper one. hp then lies in 1..maxHp: a character brought in with 0 hit points starts with 1.
// Strike counts on this when it limits a hit to hp - 1.
void DemoMap::SetCharacter(int baseLevel, int32_t hp, int32_t maxHp) {
  m_combat.baseLevel = std::max(baseLevel, 1);
  m_combat.maxHp = std::max(maxHp, 1);
  m_combat.hp = std::clamp(hp, 1, m_combat.maxHp);
}

void DemoMap::SendCombatEntry(Peer& peer) const {
  const std::vector<datakit::KitSkill>& skills = datakit::DemoSkills();
  // Four bytes of header and 37 a skill, so three skills make 115 bytes. The length must match
  // what the loop writes, as `at` is not checked against the end.
  Bytes b = FightPacket(kSkillList, 4 + 37 * skills.size());
  WriteU16(&b[2], uint16_t(b.size()));
  size_t at = 4;
  for (const datakit::KitSkill& s : skills) {
    WriteU16(&b[at], uint16_t(s.id));
    WriteU32(&b[at + 2], s.targetType);
    WriteU16(&b[at + 6], uint16_t(s.level));
    // Levels count from 1 and the list from 0: level 3 reads entry 2. A skill with a filled list
    // therefore needs a level between 1 and the list's length; an empty list means no cost.
    const int sp = s.spByLevel.empty() ? 0 : s.spByLevel[size_t(s.level - 1)];
    WriteU16(&b[at + 8], uint16_t(sp));
    WriteU16(&b[at + 10], uint16_t(s.range));
    // The name's field is 24 bytes, 12 to 35 of the entry. Copying at most 23 leaves its last byte
    // zero, which ends the string.
    std::memcpy(&b[at + 12], s.identifier, std::min<size_t>(std::strlen(s.identifier), 23));
    b[at + 36] = 0;  // no skill points to raise it with
    at += 37;
  }
  peer.Send(b);
}

// Returns true for the four request ids handled here, even if the request is too short or its
// target cannot be hit, and false for other ids. A blow is struck at once; a skill is announced at
// once, but its effect waits in m_combat.due until OnCombatTick finds it due.
bool DemoMap::OnCombatRequest(const Request& r, Peer& peer) {
  const Bytes& p = r.bytes;
  Actor& monster = m_actors[kMonster];
  // The event gets the Peer of the tick that runs it, so the closures need not hold on to the one
  // that sent the request.
  auto schedule = [this](uint32_t afterMs, std::function<void(Peer&)> run) {
    m_combat.due.push_back({m_tick + afterMs, std::move(run)});
  };
  auto cast = [&](uint32_t target, int x, int y, uint16_t skill, uint32_t property,
                  uint32_t castMs) {
    Bytes b = FightPacket(kSkillCast, 24);
    WriteU32(&b[2], m_accountId);
    WriteU32(&b[6], target);
    WriteU16(&b[10], uint16_t(x));
    WriteU16(&b[12], uint16_t(y));
    WriteU16(&b[14], skill);
    WriteU32(&b[16], property);
    WriteU32(&b[20], castMs);
    peer.Send(b);
  };
  switch (r.id) {
    case kAction: {
      if (p.size() < 19) return true;
      const uint32_t target = ReadU32(&p[5]);
      const uint8_t action = p[18];
      Log("map: 0x0190 action " + std::to_string(action) + " on id=" + std::to_string(target));
      if (action != kActAttack && action != kActAttackOn) return true;
      if (!AtHome() || target != monster.id || !monster.present) return true;
      // The target is set before Strike, because Strike clears it when the blow kills. Set
      // afterwards, it would name a dead monster. A single blow sets 0, which also ends a repeated
      // attack that was running.
      m_combat.attackTarget = action == kActAttackOn ? target : 0;
      m_combat.nextBlowMs = m_tick + kBlowMs;
      Strike(peer);
      return true;
    }
    case kStopAction:
      Log("map: 0x0118 stop");
      // Ends the repeated blows only. A cast already announced stays in the queue and still takes
      // effect.
      m_combat.attackTarget = 0;
      return true;
    case kUseSkill: {
      if (p.size() < 25) return true;
      const uint16_t level = ReadU16(&p[6]), skill = ReadU16(&p[10]);
      const uint32_t target = ReadU32(&p[21]);
      Log("map: 0x0072 skill " + std::to_string(skill) + " level " + std::to_string(level) +
          " on id=" + std::to_string(target));
      if (skill == kEndure && target == m_accountId) {
        cast(target, 0, 0, skill, 0, kEndureCastMs);
        schedule(kEndureCastMs, [this, level](Peer& to) { Endure(to, Level(level)); });
        return true;
      }
      // The map's actors stand on the home map only.
      if (!IsBolt(skill) || !AtHome()) return true;
      const auto on = std::find_if(m_actors.begin(), m_actors.end(), [target](const Actor& a) {
        return a.id == target && a.present;
      });
      // An unknown or absent target gets no cast at all. The target is looked up again in
      // BoltLands, since it may die or the character may leave during the cast time.
      if (on == m_actors.end()) return true;
      const int hits = Level(level);
      cast(target, 0, 0, skill, kFireProperty, BoltCastMs(hits));
      schedule(BoltCastMs(hits),
               [this, skill, hits, target](Peer& to) { BoltLands(to, skill, hits, target); });
      return true;
    }
    case kGroundSkill: {
      if (p.size() < 22) return true;
      const uint16_t level = ReadU16(&p[5]), skill = ReadU16(&p[9]);
      const int x = ReadU16(&p[12]), y = ReadU16(&p[20]);
      Log("map: 0x0113 skill " + std::to_string(skill) + " level " + std::to_string(level) +
          " at " + std::to_string(x) + "," + std::to_string(y));
      // LayWall puts units at x - 1, x and x + 1, so x stops one cell short of each end: 1..1022
      // keeps all three within 0..1023. y has no neighbours to allow for and may use the full
      // range.
      if (skill != kFireWall || x < 1 || y < 0 || x > 1022 || y > 1023) return true;
      cast(0, x, y, skill, kFireProperty, kWallCastMs);
      schedule(kWallCastMs,
               [this, skill, level, x, y](Peer& to) { LayWall(to, skill, Level(level), x, y); });
      return true;
    }
    default:
      return false;
  }
}

// One blow of the character and, if the monster survives, one back. Called for the first blow by
// the attack request and for the following ones by OnCombatTick. When there is nothing to hit it
// clears the target, so that the repeated attack ends by itself.
void DemoMap::Strike(Peer& peer) {
  Actor& monster = m_actors[kMonster];
  if (!AtHome() || !monster.present || m_combat.monsterHp <= 0) {
    m_combat.attackTarget = 0;
    return;
  }
  std::uniform_int_distribution<int> spread(0, 4);
  // 14 to 18 at base level 1, so a monster with its full 60 hit points falls at the fourth or
  // fifth blow.
  const int32_t damage = 12 + 2 * m_combat.baseLevel + spread(m_random);
  Bytes b = FightPacket(kNotifyAct, 29);
  WriteU32(&b[2], m_accountId);
  WriteU32(&b[6], monster.id);
  WriteU32(&b[10], m_tick);
  WriteU32(&b[14], kAttackMotion);
  WriteU32(&b[18], kDamageMotion);
  WriteU16(&b[22], uint16_t(damage));
  WriteU16(&b[24], 1);
  b[26] = 0;  // a blow
  peer.Send(b);
  // Hurt returns true when this blow killed, and a dead monster does not hit back.
  if (Hurt(peer, damage)) return;
  // The monster hits back, never hard enough to fell the character.
  std::uniform_int_distribution<int> back(2, 4);
  // With 3 hit points left the hit is at most 2. With 1 left it is 0: the blow is still shown to
  // the client, but the hit points stay as they are and are not sent.
  const int32_t hit = std::min(back(m_random), m_combat.hp - 1);
  Bytes a = FightPacket(kNotifyAct, 29);
  WriteU32(&a[2], monster.id);
  WriteU32(&a[6], m_accountId);
  WriteU32(&a[10], m_tick);
  WriteU32(&a[14], kAttackMotion);
  WriteU32(&a[18], kDamageMotion);
  WriteU16(&a[22], uint16_t(hit));
  WriteU16(&a[24], 1);
  peer.Send(a);
  if (hit <= 0) return;
  m_combat.hp -= hit;
  peer.Send(StatusValue(kVarHp, m_combat.hp, false));
}

// Takes hit points off the monster for blows and bolts alike, and returns true if that killed it.
// Call it only while the monster is present: with its hit points already at 0, it would count a
// second kill, give experience again and queue another return.
bool DemoMap::Hurt(Peer& peer, int32_t damage) {
  m_combat.monsterHp -= damage;
  if (m_combat.monsterHp > 0) return false;
  m_combat.monsterHp = 0;
  m_combat.attackTarget = 0;
  ++m_combat.kills;
  Actor& monster = m_actors[kMonster];
  Log("map: " + monster.name + " killed: " + std::to_string(DemoCombat::kKillBaseExp) +
      " base and " + std::to_string(DemoCombat::kKillJobExp) + " job experience");
  Bytes died = FightPacket(kVanish, 7);
  WriteU32(&died[2], monster.id);
  died[6] = 1;
  peer.Send(died);
  monster.present = false;
  CountKill(peer, monster.job);  // toward the guide's hunt
  GainExperience(peer);
  // The closure looks the monster up again when it runs, instead of holding a reference for six
  // seconds.
  m_combat.due.push_back({m_tick + kRespawnMs, [this](Peer& to) {
                            // The body leaves, and the monster stands there again.
                            Actor& m = m_actors[kMonster];
                            // The state is restored before the map is checked. Otherwise a
                            // character away at that moment would come home to a monster that
                            // stays dead, as nothing else here brings it back.
                            m.present = true;
                            m_combat.monsterHp = DemoCombat::kMonsterMaxHp;
                            // Away on another map, the home map's entries show it there.
                            if (!AtHome()) return;
                            // The body has to vanish before the new entry is sent, because both
                            // carry the same actor id.
                            Bytes gone = FightPacket(kVanish, 7);
                            WriteU32(&gone[2], m.id);
                            to.Send(gone);
                            to.Send(StandEntry(m));
                            Log("map: " + m.name + " stands again");
                          }});
  return true;
}

// Adds a kill's experience, turns it into levels and sends the new numbers. At base level 1 the
// next level needs 50: two kills give 60, so level 2 begins with 10 of the 70 it needs. Three
// kills give exactly the 60 that job level 1 needs, and exactly enough is enough.
void DemoMap::GainExperience(Peer& peer) {
  DemoCombat& c = m_combat;
  c.baseExp += DemoCombat::kKillBaseExp;
  c.jobExp += DemoCombat::kKillJobExp;
  bool baseUp = false, jobUp = false;
  while (c.baseExp >= DemoCombat::NextBaseExp(c.baseLevel)) {
    // The cost is that of the level being left, so it comes off before the level goes up. The loop
    // lets one gain carry over several levels.
    c.baseExp -= DemoCombat::NextBaseExp(c.baseLevel);
    ++c.baseLevel;
    m_gear.statusPoints += kLevelStatusPoints;  // the points the gear's stat raises spend
    c.maxHp += kLevelMaxHp;
    baseUp = true;
  }
  while (c.jobExp >= DemoCombat::NextJobExp(c.jobLevel)) {
    c.jobExp -= DemoCombat::NextJobExp(c.jobLevel);
    ++c.jobLevel;
    jobUp = true;
  }
  // Sent after both loops, so that the experience and the next threshold belong to the same, final
  // level.
  peer.Send(StatusValue(kVarBaseExp, c.baseExp, true));
  peer.Send(StatusValue(kVarJobExp, c.jobExp, true));
  peer.Send(StatusValue(kVarNextBaseExp, DemoCombat::NextBaseExp(c.baseLevel), true));
  peer.Send(StatusValue(kVarNextJobExp, DemoCombat::NextJobExp(c.jobLevel), true));
  if (baseUp) {
    Log("map: " + m_name + " reached base level " + std::to_string(c.baseLevel));
    c.hp = c.maxHp;
    peer.Send(StatusValue(kVarBaseLevel, c.baseLevel, false));
    peer.Send(StatusValue(kVarStatusPoints, m_gear.statusPoints, false));
    peer.Send(StatusValue(kVarMaxHp, c.maxHp, false));
    peer.Send(StatusValue(kVarHp, c.hp, false));
  }
  if (jobUp) {
    Log("map: " + m_name + " reached job level " + std::to_string(c.jobLevel));
    peer.Send(StatusValue(kVarJobLevel, c.jobLevel, false));
  }
}

// The end of a bolt's cast. If the target has gone or the character has left the home map
// meanwhile, the bolt is dropped without a packet.
void DemoMap::BoltLands(Peer& peer, uint16_t skill, int hits, uint32_t target) {
  const auto on = std::find_if(m_actors.begin(), m_actors.end(),
                               [target](const Actor& a) { return a.id == target && a.present; });
  if (on == m_actors.end() || !AtHome()) return;
  // The total of all hits: level 5 gives 60, which kills a monster at full hit points in one cast.
  const int32_t damage = 12 * hits;
  Bytes b = FightPacket(kSkillAct2, 33);
  WriteU16(&b[2], skill);
  WriteU32(&b[4], m_accountId);
  WriteU32(&b[8], target);
  WriteU32(&b[12], m_tick);
  WriteU32(&b[16], 300);  // the caster's motion
  WriteU32(&b[20], 200);  // the target's flinch
  WriteU32(&b[24], uint32_t(damage));
  WriteU16(&b[28], uint16_t(hits));
  WriteU16(&b[30], uint16_t(hits));
  b[32] = 8;  // a hit a level
  peer.Send(b);
  // A test watching the client waits for this line rather than for the cast time.
  Log("map: skill " + std::to_string(skill) + " lands on id=" + std::to_string(target) + " for " +
      std::to_string(damage) + " damage");
  // Only the monster has hit points. The other actors are shown the hit and lose nothing.
  if (target == m_actors[kMonster].id) Hurt(peer, damage);
}

// Announces the skill, then adds its units and queues their removal. Neither the map nor the
// actors are looked at: the wall is shown but harms nobody.
void DemoMap::LayWall(Peer& peer, uint16_t skill, int level, int x, int y) {
  Bytes ground = FightPacket(kNotifyGroundSkill, 18);
  WriteU16(&ground[2], skill);
  WriteU32(&ground[4], m_accountId);
  WriteU16(&ground[8], uint16_t(level));
  WriteU16(&ground[10], uint16_t(x));
  WriteU16(&ground[12], uint16_t(y));
  WriteU32(&ground[14], m_tick);
  peer.Send(ground);
  // Three units across the cell, gone together.
  std::vector<uint32_t> units;
  for (int dx = -1; dx <= 1; ++dx) {
    // Ids count up from wall to wall, so walls that stand at the same time share none. The first
    // wall takes 160001 to 160003.
    const uint32_t id = m_combat.nextUnitId++;
    units.push_back(id);
    Bytes u = FightPacket(kUnitEntry, 16);
    WriteU32(&u[2], id);
    WriteU32(&u[6], m_accountId);
    WriteU16(&u[10], uint16_t(x + dx));
    WriteU16(&u[12], uint16_t(y));
    u[14] = kFireWallUnit;
    u[15] = 1;
    peer.Send(u);
  }
  // The ids are captured by copy, since the local vector is gone when the event runs 8 seconds
  // later.
  m_combat.due.push_back({m_tick + kWallMs, [units](Peer& to) {
                            for (uint32_t id : units) {
                              Bytes gone = FightPacket(kUnitGone, 6);
                              WriteU32(&gone[2], id);
                              to.Send(gone);
                            }
                          }});
}

void DemoMap::Endure(Peer& peer, int level) {
  Bytes used = FightPacket(kNotifySkill, 15);
  WriteU16(&used[2], kEndure);
  WriteU16(&used[4], uint16_t(level));
  WriteU32(&used[6], m_accountId);
  WriteU32(&used[10], m_accountId);
  used[14] = 1;
  peer.Send(used);
  // The same status packet switches the icon both ways: 1 in the last byte here, 0 in the one
  // OnCombatTick sends at the end.
  Bytes on = FightPacket(kStatus, 9);
  WriteU16(&on[2], uint16_t(kEndureStatus));
  WriteU32(&on[4], m_accountId);
  on[8] = 1;
  peer.Send(on);
  // A second guard while the first lasts only moves its end.
  m_combat.buffEndMs = m_tick + kEndureMs;
}

// Runs what has come due: the next blow, the guard's end, then the queue. Times are compared by
// the signed difference, which stays right when the 32-bit tick wraps: due at 0xFFFFFFF0 and now
// 0x10 gives 32, so it is due. This holds for times less than 2^31 ms apart.
void DemoMap::OnCombatTick(Peer& peer) {
  DemoCombat& c = m_combat;
  if (c.attackTarget != 0 && int32_t(m_tick - c.nextBlowMs) >= 0) {
    // Counted from this tick and not from the blow's due time, so a late tick gives one blow and
    // not several to catch up.
    c.nextBlowMs = m_tick + kBlowMs;
    Strike(peer);
  }
  if (c.buffEndMs != 0 && int32_t(m_tick - c.buffEndMs) >= 0) {
    c.buffEndMs = 0;
    Bytes off = FightPacket(kStatus, 9);
    WriteU16(&off[2], uint16_t(kEndureStatus));
    WriteU32(&off[4], m_accountId);
    peer.Send(off);
  }
  // Events run in the order they fall due; one may add others.
  while (true) {
    // Of events due at the same time, min_element picks the one queued first. On an empty queue it
    // returns end(), which must be tested before atMs is read.
    auto next = std::min_element(c.due.begin(), c.due.end(), [](const auto& a, const auto& b) {
      return int32_t(a.atMs - b.atMs) < 0;
    });
    if (next == c.due.end() || int32_t(m_tick - next->atMs) < 0) break;
    // The event is moved out and erased before it runs. Running it may push to c.due, as a bolt
    // that kills does, and that could invalidate `next` and move the function while it executes.
    std::function<void(Peer&)> run = std::move(next->run);
    c.due.erase(next);
    run(peer);
  }
}

}  // namespace testserver
