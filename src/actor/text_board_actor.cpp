// TextBoardActor: the text's layout on the 384 x 384 picture and its drawing on the ground.
#include "actor/text_board_actor.h"

#include <cmath>
#include <cstring>

#include "core/mode_manager.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"
#include "game/game_mode.h"
#include "world/ground.h"
#include "world/world.h"

namespace {

constexpr int kBoardCell = 32;
constexpr int kBoardLine = 36;
constexpr int kBoardCells = 18;

// The glyph and advance of a character; glyph -1 draws nothing.
void BoardGlyphOf(char ch, int previousAdvance, int32_t* glyph, int32_t* advance) {
  *glyph = -1;
  *advance = 16;
  if (ch >= 'A' && ch <= 'Z') {
    *glyph = ch - 'A', *advance = kBoardCell;
  } else if (ch >= 'a' && ch <= 'z') {
    *glyph = 26 + (ch - 'a'), *advance = kBoardCell;
  } else if (ch >= '0' && ch <= '9') {
    *glyph = 54 + (ch - '0'), *advance = kBoardCell;
  } else if (ch == '?') {
    *glyph = 53;
  } else if (ch == '!') {
    *glyph = 54;  // squeezed to 16 pixels
  } else if (ch == ' ') {
    *advance = previousAdvance;  // a space keeps the advance of the character before it
  }
}

}  // namespace

TextBoardActor::~TextBoardActor() { FreeTexture(); }

std::vector<BoardGlyph> TextBoardActor::LayOut(const std::string& text) {
  std::vector<BoardGlyph> out;
  const int n = int(text.size());
  int x = 0, y = kBoardLine * ((144 - n) / 24);
  int previous = 16;
  for (int i = 0; i < n; ++i) {
    const char ch = text[size_t(i)];
    int32_t glyph = -1, advance = 16;
    BoardGlyphOf(ch, previous, &glyph, &advance);
    if (ch == ' ') {
      // A word that would not fit starts on the next line.
      int word = 0;
      for (int k = i + 1; k < n && text[size_t(k)] != ' '; ++k) word += kBoardCell;
      if (x + word >= kSize) {
        x = 0;
        y += kBoardLine;
      }
    }
    // The picture is kSize wide: a letter that would pass its edge starts a new line.
    if (x + advance > kSize) {
      x = 0;
      y += kBoardLine;
    }
    if (glyph >= 0) out.push_back({glyph, x, y, advance});
    x += advance;
    previous = advance;
  }
  return out;
}

void TextBoardActor::FreeTexture() {
  delete m_texture;
  m_texture = nullptr;
}

void TextBoardActor::BuildTexture() {
  FreeTexture();
  m_penX = m_penY = 0;
  m_alphabet = g_textureCache.GetTexture("effect\\alpabet.bmp", false);
  m_texture = new CTexture(kSize, kSize, TF_ARGB4444);
  for (const BoardGlyph& g : LayOut(m_text)) {
    m_penX = g.x;
    m_penY = g.y;
    if (g.x + g.width > kSize || g.y + kBoardCell > kSize) continue;
    if (m_alphabet)
      m_texture->CopyFrom(m_alphabet, (g.glyph % 8) * kBoardCell, (g.glyph / 8) * kBoardCell,
                          kBoardCell, kBoardCell, g.x, g.y, g.width, kBoardCell);
  }
  GameMode* gm = g_modeMgr.GetGameMode();
  if (gm && gm->m_world && gm->m_world->m_player) m_boardHeading = gm->m_world->m_player->m_heading;
}

int TextBoardActor::SendMsg(WorldObject* sender, int message, intptr_t a, intptr_t b, intptr_t c) {
  switch (message) {
    case kMsgSetUnitId:
      m_unitId = uint32_t(a);
      return 0;
    case kMsgSetText: {
      const char* text = reinterpret_cast<const char*>(a);
      // The server's text is bounded to its 80 characters.
      m_text.assign(text ? text : "", text ? strnlen(text, kMaxText) : 0);
      m_boardCellX = int32_t(b);
      m_boardCellY = int32_t(c);
      BuildTexture();
      return 0;
    }
    default:
      return GameActor::SendMsg(sender, message, a, b, c);
  }
}

void TextBoardActor::CellUv(int i, int j, float heading, float uv[4][2]) {
  const float r = heading * 3.141592f / 180.0f;
  const float s = std::sin(r), c = std::cos(r);
  const int ps[4] = {i - 9, i - 9, i - 8, i - 8};
  const int qs[4] = {j - 9, j - 8, j - 9, j - 8};
  for (int k = 0; k < 4; ++k) {
    const float p = float(ps[k]), q = float(qs[k]);
    uv[k][0] = 1 - (s * p + c * q + 9) / 18;
    uv[k][1] = (c * p - s * q + 9) / 18;
  }
}

void TextBoardActor::Render(const matrix& view) {
  GameMode* gm = g_modeMgr.GetGameMode();
  Ground* ground = gm && gm->m_world ? gm->m_world->m_ground.get() : nullptr;
  if (!ground || !m_texture) return;
  for (int i = 0; i < kBoardCells; ++i)
    for (int j = 0; j < kBoardCells; ++j) {
      float uv[4][2];
      CellUv(i, j, m_boardHeading, uv);
      ground->RenderCellTexture(view, m_boardCellX + j - 9, m_boardCellY + i - 9, 0xFFFFFFFF,
                                m_texture, uv);
    }
}
