// CharacterAfterimage: a frozen copy of a player character at one moment (place, pose, layers,
// palettes, image-frame file) that fades by a fixed step of alpha each tick and removes itself
// when the alpha runs out. Effects leave trails of them behind moving characters.
#pragma once

#include <cstdint>

#include "actor/player_character.h"

class CharacterAfterimage : public PlayerCharacter {
 public:
  enum : int {
    OM_AFTERIMAGE_TINT = 0,   // a, b, c: red, green, blue (alpha 180, step 8)
    OM_AFTERIMAGE_ALPHA = 1,  // a: alpha mask; b: step
    OM_AFTERIMAGE_VALUE = 2,  // a: value
    OM_AFTERIMAGE_FREEZE = 3,
  };

  explicit CharacterAfterimage(const PlayerCharacter& source);

  // Takes the step from the colour word; false (delete me) once the word is below the step.
  bool OnProcess() override;
  int SendMsg(WorldObject* sender, int message, intptr_t a, intptr_t b, intptr_t c) override;
  void Render(const matrix& view) override;

  int32_t m_afterimageValue = 0;
  uint32_t m_alphaStep = 0x10000000u;
};
