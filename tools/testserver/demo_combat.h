// The demo map's fighting state: the character's levels, experience and hit points, the
// monster's hit points, the continuous attack, the self buff and the events due later (a cast
// taking effect, a skill unit's end, the monster's return).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace testserver {

class Peer;

struct DemoCombat {
  // The monster's hit points when it comes.
  static constexpr int32_t kMonsterMaxHp = 60;
  // What a kill gives.
  static constexpr int32_t kKillBaseExp = 30, kKillJobExp = 20;

  // The experience a level needs to reach the next one.
  static int32_t NextBaseExp(int level) { return 30 + 20 * level; }
  static int32_t NextJobExp(int level) { return 40 + 20 * level; }

  int baseLevel = 1, jobLevel = 1;
  int32_t baseExp = 0, jobExp = 0;
  int32_t hp = 40, maxHp = 40;
  int32_t monsterHp = kMonsterMaxHp;  // 0 while the monster is dead
  int kills = 0;
  // The monster attacked again and again (0: none) and when the next blow falls.
  uint32_t attackTarget = 0, nextBlowMs = 0;
  // The self buff's end (0: not on).
  uint32_t buffEndMs = 0;
  uint32_t nextUnitId = 160001;
  // Events in the order they fall due.
  struct Due {
    uint32_t atMs;
    std::function<void(Peer&)> run;
  };
  std::vector<Due> due;
};

}  // namespace testserver
