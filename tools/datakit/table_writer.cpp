// Text-table writers of the data kit.
#include "datakit/table_writer.h"

#include "datakit/client_info_writer.h"
#include "platform/codepage.h"

namespace datakit {

// Builds the client's text tables in memory, each function returning the whole text for its caller
// to store. TextTableText passes its rows to EtcInfoText and ClassNameTableText goes through it in
// turn, while the other writers place their own separators and line ends.
std::string TextTableText(const std::vector<std::vector<std::string>>& lines) {
  return EtcInfoText(lines);  // the same '#' and CR LF layout
}

std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

std::string MapInfoTableText(const std::vector<std::vector<int>>& records) {
  std::string out;
  for (const auto& record : records) {
    for (size_t i = 0; i < record.size(); ++i) {
      if (i > 0) out += ' ';
      out += std::to_string(record[i]);
    }
    out += "\r\n";
  }
  return out;
}

std::string SkillTreeViewText(
    const std::vector<std::pair<std::string, std::vector<SkillTreeViewSkill>>>& sections) {
  std::string out;
  for (const auto& [job, skills] : sections) {
    out += job + "\r\n{\r\n";
    for (const SkillTreeViewSkill& s : skills) {
      out += s.identifier + "#" + std::to_string(s.position) + "#";
      // Each number brings its own '#', so the entry ends in one whichever branch follows:
      // position 3, links 1 and 2 and level 5 give "ID#3#1#2#5@".
      for (int l : s.linked) out += std::to_string(l) + "#";
      // Level 0 is written like any other; a negative one means no level.
      if (s.maxLevel >= 0) {
        out += std::to_string(s.maxLevel) + "@\r\n";
      } else {
        // With links present it is the last link's '#' that goes: "ID#3#1#2@".
        out.pop_back();  // "ID#pos@": the position ends the entry
        out += "@\r\n";
      }
    }
    out += "}\r\n";
  }
  return out;
}

std::string JobInheritListText(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::string out;
  for (const auto& [job, base] : pairs) out += job + "#" + base + "#\r\n";
  return out;
}

std::string TipOfTheDayText(const std::vector<std::vector<std::string>>& tips) {
  std::string out;
  for (const auto& tip : tips) {
    // LF stands between a tip's lines but not after the last, which the '#' follows directly. An
    // empty tip still writes its '#'.
    for (size_t i = 0; i < tip.size(); ++i) out += tip[i] + (i + 1 < tip.size() ? "\n" : "");
    out += "#\n";
  }
  return out;
}

std::string ClassNameTableText(const std::vector<ClassNameEntry>& rows) {
  std::vector<std::vector<std::string>> lines;
  // The name alone needs converting, as the tag and the number are ASCII.
  for (const ClassNameEntry& row : rows)
    lines.push_back({row.headgear ? "HEADGEAR" : "CLASS", std::to_string(row.id),
                     plat::codepage::Utf8ToCp(row.name, 949)});
  return TextTableText(lines);
}

// Names stay in UTF-8 here because ClassNameTableText does the conversion.
std::vector<ClassNameEntry> DemoClassNames() {
  return {{false, 47, "1_M_01"},   {false, 66, "1_F_01"},    {false, 1004, "Hornet"},
          {true, 1, "_고글"},      {true, 5, "_꽃머리띠"},   {true, 17, "_리본"},
          {true, 20, "_산타모자"}, {true, 40, "_헬름"},      {true, 73, "_요정의귀"},
          {true, 82, "_눈가리개"}, {true, 270, "_프로펠라_"}};
}

}  // namespace datakit
