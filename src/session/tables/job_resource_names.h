// The built-in name tables of jobs and classes: the name parts of actor sprite, palette and
// ".imf" files by job, sex, hair style, headgear, weapon and shield, and the class name of every
// class id. Filled in code at start-up; entries point to constant texts in code page 949. The
// NPC, monster and headgear rows that the code does not name come from "classnametable.txt".
#pragma once

#include <cstdint>
#include <vector>

// The rows of "classnametable.txt", a '#'-separated text table of three fields per row: a kind
// ("CLASS" for an NPC or monster class id, "HEADGEAR" for a headgear view id), the id in decimal
// and the name (a sprite base name, or a headgear's "_" name part, in the client's code page).
struct ClassNameRow {
  bool headgear = false;
  int32_t id = 0;
  const char* name = nullptr;  // kept until exit
};
// The rows of the table's fields; rows of another kind, with an id that is not a decimal number,
// without a name, or a partial last row are left out.
std::vector<ClassNameRow> ParseClassNameRows(const std::vector<char*>& fields);

// The row of a job in the job tables: job ids from 3951 up are shifted down by 3950.
inline int32_t JobIndex(int32_t job) { return job < 3951 ? job : job - 3950; }

class JobResourceNames {
 public:
  static constexpr int32_t kJobRows = 21068;
  static constexpr int32_t kHairStyles = 100;
  static constexpr int32_t kAccessories = 457;
  static constexpr int32_t kWeaponKinds = 31;
  static constexpr int32_t kShieldKinds = 5;
  static constexpr int32_t kClassIds = 25018;

  // Sizes the job, sex, hair, headgear, weapon and shield tables and stores their rows (the body
  // palette rows by the current service type).
  void FillJobResourceNames();
  // Sizes the class-name table and stores its rows and the service's overrides.
  void FillClassNames();
  // Fills, from "classnametable.txt", the NPC and monster class rows within the named ranges and
  // the headgear rows that the built-in rows leave at their default; every other row is kept.
  void FillClassNameFileRows(bool headgear);

  // The class name of a class id; "" for an id outside the table (or before it is filled).
  const char* GetJobName(int32_t classId) const;
  // Row `index` of a table, or its row 0 when the index lies outside it (callers index by ids
  // that come from servers).
  static const char* At(const std::vector<const char*>& table, int32_t index);

  std::vector<const char*> m_jobFolderNames;
  std::vector<const char*> m_imfJobNames;
  std::vector<const char*> m_weaponJobPaths;
  std::vector<const char*> m_bodyPaletteJobNames;
  std::vector<const char*> m_sexFolderNames;
  std::vector<const char*> m_sexSuffixes;
  std::vector<const char*> m_hairStyleNumbersMale;
  std::vector<const char*> m_hairStyleNumbersFemale;
  std::vector<const char*> m_accessoryNames;
  std::vector<const char*> m_weaponNames;
  std::vector<const char*> m_shieldNames;
  std::vector<const char*> m_classNames;
};
