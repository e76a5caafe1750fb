/*
 * Holds the demo's quest records and derives two things from a list of such records: the display
 * table's text and the picture names. The functions share no state, so their order does not
 * matter, but both need the same list for table and pictures to agree.
 */
#include "datakit/demo_quests.h"

#include <algorithm>

#include "datakit/table_writer.h"

namespace datakit {

const std::vector<QuestDisplay>& DemoQuests() {
  static const std::vector<QuestDisplay> quests = {
      {7000, "Meet the guide", "road", "road",
       "Pathfinder Wren keeps the roads of this valley. She waits west of the square.",
       "Talk to Pathfinder Wren."},
      {7001, "Hornet hunt", "hunt", "hunt",
       "Hornets trouble the valley road. Hunt three of them, then tell Pathfinder Wren.",
       "Hunt 3 hornets."},
  };
  return quests;
}

std::string QuestDisplayTableText(const std::vector<QuestDisplay>& quests) {
  std::vector<std::vector<std::string>> lines;
  for (const QuestDisplay& q : quests)
    lines.push_back({std::to_string(q.id), q.title, q.icon, q.picture, q.text, q.summary});
  return TextTableText(lines);
}

std::vector<std::string> QuestPictureNames(const std::vector<QuestDisplay>& quests) {
  std::vector<std::string> names;
  // Names keep the order of first use: the demo's quests give road, then hunt.
  for (const QuestDisplay& q : quests)
    for (const std::string& name : {q.icon, q.picture})
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  return names;
}

}  // namespace datakit
