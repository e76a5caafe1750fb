// TextBoardActor: a skill unit whose server text (up to 80 characters) is written on the ground
// around its cell in the letters of a bitmap alphabet, turned to the way the local player faced
// when the text arrived.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "actor/skill_unit_actor.h"

class CTexture;

// One letter of the board picture: the alphabet cell and where it goes.
struct BoardGlyph {
  int32_t glyph;   // cell (glyph % 8, glyph / 8) of the 32 x 32 cells of the alphabet
  int32_t x, y;    // the pen position
  int32_t width;   // the advance, the width it is drawn with
};

class TextBoardActor : public SkillUnitActor {
 public:
  enum : int { kMsgSetUnitId = 22, kMsgSetText = 117 };  // 117: a text, b, c: cell
  static constexpr int kSize = 384;
  static constexpr size_t kMaxText = 80;

  TextBoardActor() = default;
  ~TextBoardActor() override;

  bool OnProcess() override { return true; }
  int SendMsg(WorldObject* sender, int message, intptr_t a, intptr_t b, intptr_t c) override;
  void Render(const matrix& view) override;
  virtual void BuildTexture();
  virtual void FreeTexture();

  // The letters of a text as the picture places them, wrapping at the picture's width.
  static std::vector<BoardGlyph> LayOut(const std::string& text);
  // The texture coordinates of the four corners of ground cell (row i, column j) of the 18 x 18
  // around the centre, turned by the heading in degrees.
  static void CellUv(int i, int j, float heading, float uv[4][2]);

  int32_t m_boardCellX = 0, m_boardCellY = 0;
  CTexture* m_texture = nullptr;
  CTexture* m_alphabet = nullptr;
  std::string m_text;
  int32_t m_penX = 0, m_penY = 0;
  float m_boardHeading = 0;
};
