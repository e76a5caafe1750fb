// The skill-tree tables: skilltreeview.txt (per job section, each skill's cell, maximum level and
// linked cells) and JobInheritList.txt (the job each job builds on), and their byte readers.
//
// skilltreeview.txt: a job name on its own line, then "{", entries "ID#pos#linked#...#max@", "}".
// JobInheritList.txt: "JOB#BASEJOB#" pairs; CR and LF are skipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct SkillTreeEntry {
  std::string identifier;
  int32_t skillId = -1;  // -1: not a character skill identifier
  int32_t position = -1;
  int32_t maxLevel = 0;
  std::vector<int32_t> linkedPositions;
};

// Reads skilltreeview.txt's bytes into `table` (added to what it holds). The section name is the
// text before "{" less a trailing CR LF; an entry without a maximum level keeps the previous
// entry's. `skillIdOf` maps an identifier to its skill id (-1 for none).
void ParseSkillTreeView(const uint8_t* bytes, size_t size,
                        int32_t (*skillIdOf)(const std::string& identifier),
                        std::multimap<std::string, SkillTreeEntry>* table);
// Reads JobInheritList.txt's bytes; a job named twice keeps its first pair.
void ParseJobInheritList(const uint8_t* bytes, size_t size,
                         std::map<std::string, std::string>* table);
