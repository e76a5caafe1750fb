/*
 * Builds the demo's skill tables and a few fight sounds and effects in memory, each as a path with
 * its bytes. DemoSkills holds one shared list of skills, which DemoSkillTables turns into the rows
 * of the name, description, SP and tree tables, adding two swordman skills of its own. A skill's
 * identifier is the key that joins those tables, so each must get the same spelling.
 * DemoFightFiles works apart from the skills: it makes its sounds from tones and takes its effect
 * from EffectKit.
 */
#include "datakit/demo_fight_kit.h"

#include "datakit/effect_kit.h"
#include "datakit/table_writer.h"
#include "datakit/wave_writer.h"

namespace datakit {

const std::vector<KitSkill>& DemoSkills() {
  // clang-format off
  static const std::vector<KitSkill> skills = {
      {1, "NV_BASIC", "Basic_Skill", {"Basic Skill", "Sitting, trading and chat rooms."},
       0, 9, 9, {}, 0, 0},
      {19, "MG_FIREBOLT", "Fire_Bolt",
       {"Fire Bolt", "Target: an enemy", "Calls down one fire arrow a level."},
       1, 3, 10, {12, 14, 16, 18, 20, 22, 24, 26, 28, 30}, 9, 1},
      {18, "MG_FIREWALL", "Fire_Wall",
       {"Fire Wall", "Target: the ground", "Raises a wall of fire three cells wide."},
       2, 2, 10, {40, 40, 40, 40, 40, 40, 40, 40, 40, 40}, 9, 2},
      {8, "SM_ENDURE", "Endure",
       {"Endure", "Target: oneself", "Keeps standing through blows for a while."},
       4, 1, 10, {10, 10, 10, 10, 10, 10, 10, 10, 10, 10}, 0, 3},
      {41, "MC_VENDING", "Vending",
       {"Vending", "Target: oneself", "Opens a shop of the cart's goods to the passers-by."},
       4, 5, 10, {30, 30, 30, 30, 30, 30, 30, 30, 30, 30}, 0, 4},
  };
  // clang-format on
  return skills;
}

std::vector<SampleFile> DemoSkillTables() {
  std::vector<std::vector<std::string>> names, amounts;
  std::vector<std::string> descriptions;
  std::vector<SkillTreeViewSkill> tree;
  for (const KitSkill& s : DemoSkills()) {
    names.push_back({s.identifier, s.name});
    descriptions.push_back(std::string(s.identifier) + "#");
    for (const std::string& line : s.description) descriptions.push_back(line);
    // A skill without SP costs, such as NV_BASIC, gets no row in this table.
    if (!s.spByLevel.empty()) {
      std::vector<std::string> row = {s.identifier};
      for (int sp : s.spByLevel) row.push_back(std::to_string(sp));
      // Closes the row after the last level: MG_FIREBOLT gives its identifier, the ten values 12
      // to 30, then "@".
      row.push_back("@");
      amounts.push_back(row);
    }
    tree.push_back({s.identifier, s.treePosition, {}, s.maxLevel});
  }
  // The swordman's own skills (the novice's come with it through JobInheritList.txt), placed after
  // the novice's cells; the knight builds on the swordman.
  const struct {
    const char* identifier;
    const char* name;
    std::vector<std::string> description;
    int position;
  } swordman[] = {
      {"SM_BASH", "Bash", {"Bash", "Target: an enemy", "A heavy blow with the weapon."}, 5},
      {"SM_PROVOKE", "Provoke", {"Provoke", "Target: an enemy", "Draws an enemy's anger."}, 6},
  };
  std::vector<SkillTreeViewSkill> swordmanTree;
  // These share the name and description tables with the skills above but go into a tree of their
  // own. They get no SP row.
  for (const auto& s : swordman) {
    names.push_back({s.identifier, s.name});
    descriptions.push_back(std::string(s.identifier) + "#");
    for (const std::string& line : s.description) descriptions.push_back(line);
    // The 10 is the highest level, in the place where the novice's rows pass maxLevel.
    swordmanTree.push_back({s.identifier, s.position, {}, 10});
  }
  auto bytes = [](const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
  };
  // The job names in the tree must match those in JobInheritList.txt, where each pair gives a job
  // and then the one it builds on.
  return {{"skillnametable.txt", bytes(TextTableText(names))},
          {"skilldesctable2.txt", bytes(CrLfLines(descriptions))},
          {"leveluseskillspamount.txt", bytes(TextTableText(amounts))},
          {"skilltreeview.txt",
           bytes(SkillTreeViewText({{"NOVICE", tree}, {"SWORDMAN", swordmanTree}}))},
          {"JobInheritList.txt",
           bytes(JobInheritListText({{"SWORDMAN", "NOVICE"}, {"KNIGHT", "SWORDMAN"}}))}};
}

std::vector<SampleFile> DemoFightFiles() {
  std::vector<SampleFile> out;
  // Four hit sounds, numbered from 1 in their file names. The formula sets them apart by steps of
  // 30: 210, 240, 270 and 300.
  for (int i = 1; i <= 4; ++i)
    out.push_back({"wav/_hit_fist" + std::to_string(i) + ".wav",
                   WritePcmWave(22050, 1, 16, MakeTone(22050, 1, 1500, 180.0 + 30.0 * i, 9000))});
  out.push_back(
      {"wav/levelup.wav", WritePcmWave(22050, 1, 16, MakeTone(22050, 1, 8000, 660.0, 7000))});
  // Hands out the bytes of JobLvUP.str again under the name angel.str. If the kit has no file with
  // exactly that path, nothing is added and no error is raised.
  for (const KitFile& f : EffectKit())
    if (f.path == "texture/effect/JobLvUP.str")
      out.push_back({"texture/effect/angel.str", f.bytes});
  return out;
}

}  // namespace datakit
