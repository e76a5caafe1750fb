// UIMonsterInfoWnd (window 77): one server report on a monster (level, hit points, defences,
// size, race, element and the nine element modifiers) with the monster's picture. Every report
// opens a window of its own; OK closes it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ui/ui_frame_wnd.h"

// Window message of the report: a1 points at the 29 bytes of the report packet.
enum : int32_t { UM_MONSTER_REPORT = 79 };

// The report as the packet lays it out (29 bytes, little-endian), read field by field.
struct MonsterReport {
  static constexpr size_t kSize = 29;
  uint16_t classId = 0;
  int16_t level = 0;
  int16_t size = 0;
  int32_t hp = 0;
  int16_t defence = 0;
  int16_t race = 0;
  int16_t magicDefence = 0;
  int16_t element = 0;
  std::array<uint8_t, 9> modifiers{};

  // Reads the kSize bytes at `bytes`.
  static MonsterReport Read(const uint8_t* bytes);
};

class UIMonsterInfoWnd : public UIFrameWnd {
 public:
  ~UIMonsterInfoWnd() override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  // The texts of the value column: size, race and element ("" outside their tables).
  std::string SizeText() const;
  std::string RaceText() const;
  std::string ElementText() const;
  // The sprite name of the monster's picture ("" when the class id is outside the class-name
  // table).
  std::string PictureName() const;

  bool m_hasReport = false;
  MonsterReport m_report;

 private:
  void DrawPicture();
};
