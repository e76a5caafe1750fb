// The byte readers of skilltreeview.txt and JobInheritList.txt.
#include <algorithm>
#include <climits>

#include "session/tables/skill_tree_tables.h"

namespace {

// An optional sign and the leading digits; no digits read as 0 (saturating on overflow).
int32_t LeadingInt(const std::string& token) {
  size_t i = 0;
  bool negative = false;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
  int64_t v = 0;
  for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i)
    v = std::min<int64_t>(v * 10 + (token[i] - '0'), int64_t(INT32_MAX) + 1);
  v = negative ? -v : v;
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

void ParseSkillTreeView(const uint8_t* bytes, size_t size,
                        int32_t (*skillIdOf)(const std::string& identifier),
                        std::multimap<std::string, SkillTreeEntry>* table) {
  std::string section;
  bool inSection = false;
  size_t start = 0;  // first byte of the current token
  SkillTreeEntry entry;
  bool hasIdentifier = false;
  std::vector<std::string> linked;
  auto token = [&](size_t end) {
    return std::string(reinterpret_cast<const char*>(bytes) + start, end - start);
  };
  for (size_t i = 0; i < size; ++i) {
    const uint8_t b = bytes[i];
    switch (b) {
      case '\r':
      case '\n':
        // Outside a section a job name stays in the token across its line break.
        if (inSection || i == start) start = i + 1;
        break;
      case '{': {
        // The two bytes before "{" are taken as the header's CR LF, whatever they are.
        std::string name = token(i);
        name.resize(name.size() >= 2 ? name.size() - 2 : 0);
        section = std::move(name);
        inSection = true;
        break;
      }
      case '}':
        section.clear();
        inSection = false;
        start = i + 1;
        break;
      case '#':
        if (!hasIdentifier) {
          entry.identifier = token(i);
          hasIdentifier = true;
        } else if (entry.position == -1) {
          entry.position = LeadingInt(token(i));
        } else {
          linked.push_back(token(i));
        }
        start = i + 1;
        break;
      case '@': {
        const int32_t value = LeadingInt(token(i));
        if (entry.position == -1)
          entry.position = value;
        else
          entry.maxLevel = value;
        entry.skillId = skillIdOf ? skillIdOf(entry.identifier) : -1;
        entry.linkedPositions.clear();
        for (const std::string& l : linked) entry.linkedPositions.push_back(LeadingInt(l));
        table->emplace(section, entry);
        // The maximum level carries over to the next entry.
        entry.identifier.clear();
        entry.position = -1;
        entry.linkedPositions.clear();
        linked.clear();
        hasIdentifier = false;
        start = i + 1;
        break;
      }
      default:
        break;
    }
  }
}

void ParseJobInheritList(const uint8_t* bytes, size_t size,
                         std::map<std::string, std::string>* table) {
  size_t start = 0;
  std::string job;
  bool haveJob = false;
  for (size_t i = 0; i < size; ++i) {
    const uint8_t b = bytes[i];
    if (b == '\r' || b == '\n') {
      start = i + 1;
    } else if (b == '#') {
      std::string token(reinterpret_cast<const char*>(bytes) + start, i - start);
      start = i + 1;
      if (!haveJob) {
        job = std::move(token);
        haveJob = true;
      } else {
        table->emplace(job, std::move(token));
        haveJob = false;
      }
    }
  }
}

