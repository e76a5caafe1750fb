// The skill-tree tables: their loading through the file layer, the look-ups
// and the build of the two tree lists for the character's job chain.
#include "session/tables/skill_tree_tables.h"

#include <algorithm>
#include <cstring>

#include "core/file.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "session/tables/msg_string_table.h"
#include "session/tables/skill_tables.h"

namespace {

// The character skill id of an identifier: exact match over ids 0-2118, else -1.
int32_t CharacterSkillIdOf(const std::string& identifier) {
  const auto& names = g_skillTables.m_skillIdNames;
  // SkillTables::Load fills these names. While the table is still empty, every identifier gives
  // -1.
  for (size_t i = 0; i < names.size() && i < size_t(Session::kSkillTableSize); ++i)
    if (names[i] && identifier == names[i]) return static_cast<int32_t>(i);
  return -1;
}

void ToUpperAscii(std::string* s) {
  for (char& c : *s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

// The whole file through the file layer; false when it does not open.
bool ReadWhole(const char* name, std::vector<uint8_t>* out) {
  File f;
  if (!f.Open(name, File::kModeRead)) return false;
  const uint8_t* p = f.GetBuf();
  // The bytes are copied out because f ends with this call.
  out->assign(p, p + f.GetSize());
  return true;
}

}  // namespace

int32_t Session::LoadSkillTreeView() {
  // Cleared before the read, so a file that does not open leaves an empty table and not the former
  // one.
  m_skillTreeTable.clear();
  std::vector<uint8_t> bytes;
  if (!ReadWhole("skilltreeview.txt", &bytes)) return 0;
  ParseSkillTreeView(bytes.data(), bytes.size(), CharacterSkillIdOf, &m_skillTreeTable);
  return 1;
}

// The chain starts with the job itself: if KNIGHT builds on SWORDMAN and SWORDMAN on NOVICE, the
// result is KNIGHT, SWORDMAN, NOVICE.
std::vector<std::string> Session::JobLineage(std::string job) const {
  constexpr size_t kMaxLineage = 64;
  std::vector<std::string> chain;
  while (!job.empty() && chain.size() < kMaxLineage) {
    // The map compares keys exactly, so the name is brought to upper case before each look-up.
    ToUpperAscii(&job);
    // A job already in the chain ends the walk, so inherit pairs that form a loop cannot repeat.
    if (std::find(chain.begin(), chain.end(), job) != chain.end()) break;
    chain.push_back(job);
    auto next = m_jobInheritTable.find(job);
    if (next == m_jobInheritTable.end()) break;
    job = next->second;
  }
  return chain;
}

int32_t Session::LoadJobInheritList() {
  m_jobInheritTable.clear();
  std::vector<uint8_t> bytes;
  if (!ReadWhole("JobInheritList.txt", &bytes)) return 0;
  ParseJobInheritList(bytes.data(), bytes.size(), &m_jobInheritTable);
  return 1;
}

const SkillTreeEntry* Session::FindSkillTreeEntry(const std::string& job, int32_t skillId) const {
  auto [first, last] = m_skillTreeTable.equal_range(job);
  // Equal keys of a multimap keep their insertion order, so a skill listed twice in a section is
  // answered by its first entry.
  for (auto it = first; it != last; ++it)
    if (it->second.skillId == skillId) return &it->second;
  return nullptr;
}

bool Session::IsSkillTreePosition(int32_t list, int32_t position) const {
  if (list < 0 || list > 1) return false;
  const auto& positions = m_skillTreePositions[size_t(list)];
  return std::find(positions.begin(), positions.end(), position) != positions.end();
}

void Session::BuildSkillTree() {
  std::string name = GetJobName(GetJob());
  // Returns before the lists are cleared, so a job without a name leaves the former tree in place.
  if (name.empty()) return;
  auto is = [&](const char* text) { return text && name == text; };
  // These jobs' names come from the message table and can differ by language, so they are mapped
  // to fixed keys for the look-ups below.
  if (is(GetMsgStr(1117)) || is(GetMsgStr(1118)))
    name = "TAEKWON";
  else if (is(Korean("拳聖")) || is(GetMsgStr(1119)) || is(GetMsgStr(1120)))
    name = "STAR";
  else if (is(Korean("소울링커")) || is(GetMsgStr(1121)) || is(GetMsgStr(1122)))
    name = "LINKER";

  const std::vector<std::string> chain = JobLineage(name);

  for (auto& list : m_skillTreeLists) list.clear();
  for (auto& list : m_skillTreePositions) list.clear();
  for (const std::string& job : chain) {
    auto base = m_jobInheritTable.find(job);
    // List 0 takes NOVICE and the jobs built directly on it, list 1 the rest. With the pairs
    // SWORDMAN to NOVICE and KNIGHT to SWORDMAN, SWORDMAN goes to list 0 and KNIGHT to list 1.
    const bool firstJob = job == "NOVICE" || (base != m_jobInheritTable.end() && base->second == "NOVICE");
    const size_t list = firstJob ? 0 : 1;
    auto [first, last] = m_skillTreeTable.equal_range(job);
    for (auto it = first; it != last; ++it) {
      const SkillTreeEntry& e = it->second;
      const SkillTreeEntry* placed = FindSkillTreeEntry(job, e.skillId);
      if (!placed) placed = &e;
      SkillInfo record;
      record.m_isValid = 1;
      record.m_skillId = e.skillId;
      record.m_idName = e.identifier.c_str();
      record.m_treePosition = placed->position;
      record.m_maxLevel = placed->maxLevel;
      record.m_linkedPositions = placed->linkedPositions;
      m_skillTreeLists[list].push_back(std::move(record));
      m_skillTreePositions[list].push_back(placed->position);
    }
  }
  // Only the positions are sorted. The records stay in chain order, so the two lists no longer
  // match item by item.
  for (auto& list : m_skillTreePositions) list.sort();
}
