// Writers of the client's text tables for tests and the demo data folder: '#'-separated tables,
// CR LF line files and the whitespace-separated map information script.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace datakit {

// A '#'-separated table: every field ends with '#', every line with CR LF.
std::string TextTableText(const std::vector<std::vector<std::string>>& lines);
// Lines joined with CR LF after each one (a line can hold its own '#' marks).
std::string CrLfLines(const std::vector<std::string>& lines);
// MapInfoTable.scp: one record of numbers per line, blank-separated, CR LF line ends.
std::string MapInfoTableText(const std::vector<std::vector<int>>& records);

// One skill of a skilltreeview.txt section: identifier, cell, linked cells, maximum level (a
// negative level writes an entry without one, which keeps the previous entry's).
struct SkillTreeViewSkill {
  std::string identifier;
  int position = 0;
  std::vector<int> linked;
  int maxLevel = -1;
};
// skilltreeview.txt: each job name on its own line, "{", one entry per line, "}".
std::string SkillTreeViewText(
    const std::vector<std::pair<std::string, std::vector<SkillTreeViewSkill>>>& sections);
// The tips of the day: each tip's lines ended by LF, the tip by '#' and a LF.
std::string TipOfTheDayText(const std::vector<std::vector<std::string>>& tips);
// classnametable.txt: one "CLASS#id#name#" or "HEADGEAR#id#name#" row per line, the names
// (UTF-8 here) in code page 949.
struct ClassNameEntry {
  bool headgear = false;
  int id = 0;
  std::string name;
};
std::string ClassNameTableText(const std::vector<ClassNameEntry>& rows);
// The demo's rows: its NPCs, its monster and the headgears its characters wear.
std::vector<ClassNameEntry> DemoClassNames();
// JobInheritList.txt: one "JOB#BASE#" pair per line.
std::string JobInheritListText(const std::vector<std::pair<std::string, std::string>>& pairs);

}  // namespace datakit
