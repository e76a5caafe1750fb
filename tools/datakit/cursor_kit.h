// The game's mouse cursors ("cursors.spr" and "cursors.act"): the pictures of the cursor actions
// the modes choose (the arrow, the hand over what can be clicked, the sword over a monster and the
// rest) and the walk marker the world puts on the clicked ground (action 3).
#pragma once

#include <vector>

#include "datakit/model_samples.h"

namespace datakit {

// "sprite/cursors.spr" and "sprite/cursors.act", 12 actions: 0 the arrow, 1 the arrow with a
// speech balloon (over an NPC), 2 the pointing hand (over clickable controls; it presses while the
// button is held), 3 the ground's walk marker (a pulsing ring), 4 the turning arrows (turning the
// camera), 5 the sword (attacking), 6 and 8 the arrow, 7 the arrow with a swirl (over a warp
// portal), 9 the grabbing hand (over a ground item), 10 the red aim (aiming a skill) and 11 the
// green aim (a support skill or an attack on a companion). Each picture's hot spot is the mouse
// point: the arrow's and the sword's tip, the hand's finger tip, the aim's and the marker's centre.
std::vector<SampleFile> CursorSprites();

}  // namespace datakit
