// The demo map's quests as the quest windows show them: the records of questID2display.txt (id,
// title, list icon, detail picture, long text, summary) and the icon pictures they name.
#pragma once

#include <string>
#include <vector>

namespace datakit {

struct QuestDisplay {
  int id = 0;
  std::string title, icon, picture, text, summary;
};

// The quest held at map entry (7000: meet the guide) and the guide's hunt (7001).
const std::vector<QuestDisplay>& DemoQuests();
// questID2display.txt of `quests`.
std::string QuestDisplayTableText(const std::vector<QuestDisplay>& quests);
// The icon and picture names of `quests`, each once.
std::vector<std::string> QuestPictureNames(const std::vector<QuestDisplay>& quests);

}  // namespace datakit
