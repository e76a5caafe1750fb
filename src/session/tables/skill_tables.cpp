// Skill tables: the identifier tables, the three text tables and the fixed skill predicates.
#include "session/tables/skill_tables.h"

#include <cstring>

#include "session/tables/code_page_text.h"
#include "session/tables/skill_id_names.h"

// Identifier tables built in code turn the names found in three text files into skill ids, and
// Load collects what the files say about each id in a map of entries. The name file creates the
// entries; the description and SP files only add to them, so it has to be read first. Look-ups for
// an id without an entry get a shared fallback. The free functions at the end work on this one
// global object.
SkillTables g_skillTables;

namespace {

constexpr int32_t kGuildBase = 10000, kGuildCount = 16;
constexpr int32_t kHomunBase = 8000, kHomunCount = 17;
constexpr int32_t kMercBase = 8200, kMercCount = 41;
constexpr size_t kReservedSkills = 2048;

void Fill(std::vector<const char*>& table, size_t count, const char* filler, const SkillRun* begin,
          const SkillRun* end, int32_t base) {
  // The filler goes into every slot first, so ids outside the runs still hold a string for the
  // strcmp in Find. A run names consecutive ids: with base 8000, a run starting at 8003 with three
  // names fills slots 3, 4 and 5.
  table.assign(count, filler);
  for (const SkillRun* run = begin; run != end; ++run) {
    int32_t id = run->first - base;
    for (const char* name : run->names) table[id++] = name;
  }
}

int32_t Find(const std::vector<const char*>& table, const char* name) {
  for (size_t i = 0; i < table.size(); ++i) {
    if (std::strcmp(table[i], name) == 0) return static_cast<int32_t>(i);
  }
  return -1;
}

}  // namespace

void SkillTables::FillSkillIdNames() {
  Fill(m_skillIdNames, kCharacterSkills, "Skill not defined !!", std::begin(kCharacterSkillRuns),
       std::end(kCharacterSkillRuns), 0);
  // Must follow Fill, which resets every slot. GetSkillIdName hands out slot 0 for an id it cannot
  // place.
  m_skillIdNames[0] = "Zero Skill";
}
void SkillTables::FillGuildSkillIdNames() {
  Fill(m_guildSkillIdNames, kGuildCount, "", std::begin(kGuildSkillRuns), std::end(kGuildSkillRuns),
       kGuildBase);
}
void SkillTables::FillHomunSkillIdNames() {
  Fill(m_homunSkillIdNames, kHomunCount, "SKILL-UNKNOWN", std::begin(kHomunSkillRuns),
       std::end(kHomunSkillRuns), kHomunBase);
}
void SkillTables::FillMercSkillIdNames() {
  Fill(m_mercSkillIdNames, kMercCount, "SKILL-UNKNOWN", std::begin(kMercSkillRuns),
       std::end(kMercSkillRuns), kMercBase);
}

// An id between the tables ends at slot 0: 8100 is 100 past the homunculus base, beyond its 17
// slots, and still below 8200.
const char* SkillTables::GetSkillIdName(int32_t id) const {
  auto in = [&](const std::vector<const char*>& t, int32_t base) {
    return id >= base && static_cast<size_t>(id - base) < t.size();
  };
  if (id >= 1 && in(m_skillIdNames, 0)) return m_skillIdNames[id];
  if (in(m_guildSkillIdNames, kGuildBase)) return m_guildSkillIdNames[id - kGuildBase];
  if (in(m_homunSkillIdNames, kHomunBase)) return m_homunSkillIdNames[id - kHomunBase];
  if (in(m_mercSkillIdNames, kMercBase)) return m_mercSkillIdNames[id - kMercBase];
  return m_skillIdNames.empty() ? "Zero Skill" : m_skillIdNames[0];
}

int32_t SkillTables::FindSkillIdByName(const char* name, int32_t hint) const {
  if (name == nullptr) return 0;
  // Load passes the id it found last, so a repeated character identifier is settled without a
  // search. The hint is not tried against the other three tables.
  if (hint >= 0 && static_cast<size_t>(hint) < m_skillIdNames.size() &&
      std::strcmp(m_skillIdNames[hint], name) == 0) {
    return hint;
  }
  int32_t i = Find(m_guildSkillIdNames, name);
  if (i >= 0) return kGuildBase + i;
  if ((i = Find(m_homunSkillIdNames, name)) >= 0) return kHomunBase + i;
  if ((i = Find(m_mercSkillIdNames, name)) >= 0) return kMercBase + i;
  if ((i = Find(m_skillIdNames, name)) >= 0) return i;
  return 0;
}

const SkillTableEntry& SkillTables::GetSkillTableEntry(int32_t id) const {
  auto it = m_entries.find(id);
  return it != m_entries.end() ? it->second : m_fallback;
}

const char* SkillTables::GetSkillDisplayName(int32_t id) const {
  const SkillTableEntry& entry = GetSkillTableEntry(id);
  if (entry.m_displayName != nullptr) return entry.m_displayName;
  return m_fallback.m_displayName != nullptr ? m_fallback.m_displayName : "";
}

const std::vector<const char*>& SkillTables::GetSkillDescription(int32_t id) const {
  return GetSkillTableEntry(id).m_description;
}

const std::vector<int32_t>& SkillTables::GetSkillSpTable(int32_t id) const {
  // The two zeros serve an entry that has no amounts. After a load, an id without an entry gets
  // the fallback's list instead, which holds at least one 0.
  static const std::vector<int32_t> zeros(2, 0);
  const SkillTableEntry& entry = GetSkillTableEntry(id);
  return entry.m_spAmounts.empty() ? zeros : entry.m_spAmounts;
}

bool SkillTables::HasSkillDescription(int32_t id) const {
  // The flags end at id 8240, so guild ids from 10000 give false. They are derived from the SP
  // amounts, not from the description lines.
  if (id < 0 || static_cast<size_t>(id) >= m_spFlags.size()) return false;
  return m_spFlags[id] != 0;
}

// Lines for an id without an entry go to the fallback, which the end of the load replaces.
SkillTableEntry& SkillTables::EntryForLoad(int32_t id) {
  auto it = m_entries.find(id);
  return it != m_entries.end() ? it->second : m_fallback;
}

void SkillTables::Load() {
  m_spFlags.clear();
  // Entries hold pointers to text read through m_buffers, so they are dropped before that text is
  // freed. References a caller kept from a former load end here too.
  m_entries.clear();
  m_fallback = SkillTableEntry();
  m_buffers.FreeAll();
  // The identifiers must be in place before any file is read, since FindSkillIdByName resolves the
  // items with them.
  if (m_skillIdNames.size() != static_cast<size_t>(kCharacterSkills)) FillSkillIdNames();
  if (m_guildSkillIdNames.size() != static_cast<size_t>(kGuildCount)) FillGuildSkillIdNames();
  if (m_homunSkillIdNames.size() != static_cast<size_t>(kHomunCount)) FillHomunSkillIdNames();
  if (m_mercSkillIdNames.size() != static_cast<size_t>(kMercCount)) FillMercSkillIdNames();

  std::vector<char*> items;
  items.reserve(kReservedSkills);
  int32_t current = 1;
  if (LoadTextTable(m_buffers, items, "skillnametable.txt", TEXTTABLE_FIELDS)) {
    // Items come in pairs, identifier then display name, and a lone last item is skipped. An
    // identifier that is not found resolves to 0, so its pair lands in entry 0.
    for (size_t i = 0; i + 1 < items.size(); i += 2) {
      current = FindSkillIdByName(items[i], current);
      SkillTableEntry& entry = m_entries[current];
      entry.m_idName = items[i];
      UnderscoresToBlanksInPlace(items[i + 1]);
      entry.m_displayName = items[i + 1];
    }
  }
  current = 1;
  if (LoadTextTable(m_buffers, items, "skilldesctable2.txt", TEXTTABLE_LINES)) {
    for (char* item : items) {
      const int32_t id = FindSkillIdByName(item, current);
      // A line that is an identifier selects the skill for the lines after it; id 0 marks ordinary
      // text, which is added to the skill selected last.
      if (id != 0) {
        current = id;
      } else {
        EntryForLoad(current).m_description.push_back(item);
      }
    }
  }
  current = 1;
  if (LoadTextTable(m_buffers, items, "leveluseskillspamount.txt", TEXTTABLE_FIELDS)) {
    for (char* item : items) {
      const int32_t id = FindSkillIdByName(item, current);
      if (id != 0) {
        // The "@" item carries no amount. After an identifier, the items 10, 12 and @ add 10 and
        // 12, so level 2 costs 12.
        current = id;
      } else if (std::strcmp(item, "@") != 0) {
        EntryForLoad(current).m_spAmounts.push_back(TableDecimal(item));
      }
    }
  }

  auto zero = m_entries.find(0);
  // Entry 0, if the name file created one, becomes the unknown skill and is then copied over the
  // fallback. Otherwise the fallback itself takes these values.
  SkillTableEntry& base = zero != m_entries.end() ? zero->second : m_fallback;
  base.m_description.push_back("Unknown-Skill");
  base.m_spAmounts.push_back(0);
  base.m_displayName = "Unknown-Skill";
  if (&base != &m_fallback) m_fallback = base;

  m_spFlags.reserve(kSpFlagCount);
  for (int32_t id = 0; id < kSpFlagCount; ++id) {
    // Has to come after the fallback is complete. An id without an entry reads the fallback's
    // amounts, so a flag is 0 only where a skill's own entry has none.
    m_spFlags.push_back(GetSkillTableEntry(id).m_spAmounts.empty() ? 0 : 1);
  }
}

bool IsSupportSkill(int32_t id) {
  if (id >= 2000 && id <= 2118) return true;
  struct Range {
    int32_t first, last;
  };
  static const Range kRanges[] = {
      {4, 4},     {28, 29},     {34, 35},     {53, 54},     {66, 68},   {71, 73},   {108, 108},
      {138, 139}, {231, 231},   {234, 237},   {255, 256},   {262, 262}, {280, 283}, {361, 361},
      {445, 458}, {460, 465},   {479, 479},   {494, 494},   {564, 564}, {572, 575}, {577, 577},
      {593, 593}, {621, 622},   {626, 626},   {636, 637},   {641, 643}, {645, 646}, {688, 691},
      {694, 694}, {1015, 1015}, {8226, 8231}, {8238, 8240},
  };
  for (const Range& r : kRanges) {
    // Both ends count: 29 lies in {28, 29}, while 30 lies in no range.
    if (id >= r.first && id <= r.last) return true;
  }
  return false;
}

bool ShowsSkillUseEffect(int32_t id) {
  // These are exceptions; an id not named in this function gives true, even one that no table
  // knows.
  if (id >= 11 && id <= 21) return false;
  switch (id) {
    case 27:
    case 29:
    case 30:
    case 32:
    case 33:
    case 77:
    case 86:
    case 340:
    case 690:
      return false;
    default:
      return true;
  }
}

void LoadSkillTables() { g_skillTables.Load(); }
const char* GetSkillIdName(int32_t id) { return g_skillTables.GetSkillIdName(id); }
int32_t FindSkillIdByName(const char* idName, int32_t hint) {
  return g_skillTables.FindSkillIdByName(idName, hint);
}
const SkillTableEntry& GetSkillTableEntry(int32_t id) {
  return g_skillTables.GetSkillTableEntry(id);
}
const char* GetSkillDisplayName(int32_t id) { return g_skillTables.GetSkillDisplayName(id); }
bool HasSkillDescription(int32_t id) { return g_skillTables.HasSkillDescription(id); }
