// The demo character's gear, status and companions as the demo map keeps them (demo_gear.cpp):
// the pieces it carries beside the dealing's inventory (the data kit's sword, helm and jacket,
// the hornet egg; an incubator and pet food that a chat line naming the pet hands over), what it
// wears and how it looks for that, its six stats and the points left to raise them, the pet
// hatched from the egg and the homunculus companion called by a chat line.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace testserver {

// Whether `said` holds `word` (lower case) as a word of its own, in any case.
bool SaysWord(const std::string& said, const std::string& word);

struct DemoGear {
  struct Piece {
    uint16_t itemId = 0;
    uint8_t type = 0;
    uint16_t location = 0;  // where it can be worn (0: not wearable)
    uint16_t worn = 0;      // where it is worn now
    int32_t count = 1;
    uint16_t cards[4] = {};  // the card item ids compounded on it (0: a free word)
    bool identified = true;
    uint8_t refine = 0;  // the refine level
    bool damaged = false;
  };
  // The inventory indexes of the pieces (the incubator and the food once handed over): clear of
  // the dealing's indexes, which count up from 2.
  static constexpr uint16_t kSword = 40, kHelm = 41, kJacket = 42, kEgg = 43, kIncubator = 44,
                            kFood = 45;
  static constexpr uint32_t kPetId = 130001, kCompanionId = 140001;
  static constexpr uint16_t kPetJob = 1004, kCompanionJob = 6001;
  static constexpr int kStartStatusPoints = 48;

  std::map<uint16_t, Piece> pieces = StartPieces();
  // The look parts as the look-change packet numbers them (2 weapon, 4 top headgear) and their
  // values; a part taken off is 0.
  std::map<uint8_t, uint32_t> looks;
  int stats[6] = {5, 5, 5, 5, 5, 5};  // STR, AGI, VIT, INT, DEX, LUK
  int statusPoints = kStartStatusPoints;
  // The incubator and the food handed over; the pet: out of its egg, its name, fullness (0-100),
  // intimacy (0-1000) and cell.
  bool petThingsGiven = false, petOut = false, petRenamed = false;
  std::string petName = "Buzz";
  int petHunger = 40, petIntimacy = 250, petX = 0, petY = 0;
  // The companion: called, its cell and fullness.
  bool companionCalled = false;
  int companionX = 0, companionY = 0, companionHunger = 50;

  // The wearable pieces and the egg.
  static std::map<uint16_t, Piece> StartPieces();
  // The points that raising a stat of `value` by one costs.
  static int RaiseCost(int value) { return 2 + (value - 1) / 10; }
};

}  // namespace testserver
