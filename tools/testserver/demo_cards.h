// The demo character's cards and books as the demo map keeps them (demo_cards.cpp): the data
// kit's hornet cards and fen almanac, carried from map entry at indexes clear of the dealing's
// and the gear's (bought gear counts up from 46). A card used is answered with the gear it can go
// into (a weapon with a free slot, not worn) and the one chosen takes it. The almanac is read
// from its information window, which needs nothing of the map. A chat line naming the appraisal
// hands over two magnifiers and an unappraised, damaged buckler (a piece of the gear); the
// magnifier used lists what is unappraised and the one chosen is appraised. One naming the
// repairs lists the damaged gear, and the piece chosen is repaired. A chat line naming the refining
// lists the weapons in the bag to refine; the one chosen goes up a level, to kMostRefine.
#pragma once

#include <cstdint>
#include <map>

namespace testserver {

struct DemoCards {
  static constexpr uint16_t kCard = 80, kBook = 81, kMagnifier = 82, kBuckler = 83;
  static constexpr int32_t kStartCards = 2, kMagnifiers = 2;
  // Refining succeeds up to this level; a weapon there is not refined further.
  static constexpr uint8_t kMostRefine = 4;
  struct Thing {
    uint16_t itemId = 0;
    uint8_t type = 0;
    int32_t count = 0;
  };
  std::map<uint16_t, Thing> things = StartThings();
  bool appraisalGiven = false;  // the magnifier and the buckler handed over (once)

  static std::map<uint16_t, Thing> StartThings();
};

}  // namespace testserver
