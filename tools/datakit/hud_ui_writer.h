// HudUiWriter: the pictures of the game screen's own windows (the basic information box and its
// menu buttons, the title-bar buttons, the shortcut bar, the skill list's bars, raise buttons,
// arrows and cells, the escape menus' buttons and backgrounds, the dungeon window's title bar,
// the mini-map zoom and the level-up and quest icons) in flat colours, labelled with the login
// pictures' letter set, and skill icons for named skills.
#pragma once

#include <string>
#include <vector>

#include "datakit/model_samples.h"

namespace datakit {

class HudUiWriter {
 public:
  // The pictures, named under the data folder ("texture/유저인터페이스/...", UTF-8), with an icon
  // "item/<name>.bmp" for each skill identifier in `skillIcons`.
  static std::vector<SampleFile> Pictures(const std::vector<std::string>& skillIcons = {});
  // The sprite a dragged skill shows under the cursor, "sprite/아이템/<name>.spr" and ".act",
  // the icon's picture centred on the pointer.
  static std::vector<SampleFile> SkillDragSprites(const std::vector<std::string>& skills);
};

}  // namespace datakit
