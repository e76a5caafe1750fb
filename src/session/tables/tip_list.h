// Tips of the day: one text file per service, read once into a list of tips of several lines.
#pragma once

#include <string>
#include <vector>

using Tip = std::vector<std::string>;

class TipList {
 public:
  // The tip at `index`, or the first tip for an index outside the list; loads the list on first
  // use. Null when there is no tip at all.
  const Tip* GetTip(int index);
  int Count() const { return static_cast<int>(m_tips.size()); }
  // Cuts `bytes` into tips (lines end at LF, a tip at '#'; text after the last '#' is dropped).
  void Parse(std::string bytes);
  void Reset();

  bool m_loaded = false;
  std::vector<Tip> m_tips;
};

extern TipList g_tipList;

// Reads the service's tip file into g_tipList. False when none could be opened.
bool LoadTipOfTheDay();
