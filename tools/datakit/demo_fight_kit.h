// What the demo's fighting needs of the data kit: the character's skills, one list that the demo
// map server's skill list and the skill tables (names, descriptions, SP amounts and the skill
// tree of the novice) both come from, so that what the server grants the skill window can name
// and draw; and the sounds of blows and the sound and clip of a level up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "datakit/model_samples.h"

namespace datakit {

struct KitSkill {
  int32_t id;
  const char* identifier;
  const char* name;  // the shown name (underscores for blanks)
  std::vector<std::string> description;
  uint32_t targetType;  // 0 passive, 1 an actor, 2 the ground, 4 oneself
  int level, maxLevel;
  std::vector<int> spByLevel;  // the SP cost of each level (empty: none shown)
  int range;
  int treePosition;
};

// The novice's skills of the demo: the basic skill, a bolt on a target, a fire wall on the
// ground, a guard on oneself and the vending of the cart's goods.
const std::vector<KitSkill>& DemoSkills();

// skillnametable.txt, skilldesctable2.txt, leveluseskillspamount.txt and skilltreeview.txt of
// those skills (the tree under "NOVICE"), with the swordman's bash and provoke under "SWORDMAN",
// and JobInheritList.txt (the swordman builds on the novice, the knight on the swordman), so every
// job the demo's bodies show has a tree.
std::vector<SampleFile> DemoSkillTables();

// The sounds of bare-handed blows ("wav/_hit_fist1.wav" to 4) and of a level up
// ("wav/levelup.wav"), each a short tone of its own, and the level up's clip
// ("texture/effect/angel.str", the kit's job level-up clip under that name).
std::vector<SampleFile> DemoFightFiles();

}  // namespace datakit
