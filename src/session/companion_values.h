// Where the companion blocks of the session keep their values: the index of each value in
// CompanionBlock::status, for the homunculus (Session::m_homun) and the mercenary
// (Session::m_merc). The start-up values of the block give each slot its meaning (class id -1,
// level 1, maxima 999999, fullness and its maximum 100).
#pragma once

// The eight combat values come first in both blocks (indices 0 to 7).
enum HomunValue : int {
  kHomunCombatValues = 0,
  kHomunClassId = 8,  // -1: no homunculus
  kHomunLevel = 9,
  kHomunHp = 10,
  kHomunMaxHp = 11,
  kHomunSp = 12,
  kHomunMaxSp = 13,
  kHomunFullness = 14,
  kHomunIntimacy = 15,
  kHomunExp = 16,
  kHomunMaxExp = 17,
  kHomunMaxFullness = 18,
  kHomunNameFlags = 19,  // bit 0: the name was given
  kHomunAccessory = 20,
};

enum MercValue : int {
  kMercCombatValues = 0,
  kMercHp = 8,
  kMercMaxHp = 9,
  kMercClassId = 10,  // -1: no mercenary
  kMercLevel = 11,
  kMercSp = 12,
  kMercMaxSp = 13,
  kMercExpireTime = 14,  // seconds since 1970
  kMercCounter16 = 15,
  kMercCounterA = 16,
  kMercCounterB = 17,
};
