// TextBoardActor: the text's layout on the 384 x 384 picture and its drawing on the ground.
#include "actor/text_board_actor.h"

#include <cstring>

#include "core/mode_manager.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"
#include "game/game_mode.h"
#include "world/ground.h"
#include "world/world.h"

namespace {

// Turns a text message into a picture once and draws that picture each frame. SendMsg stores the
// text and cell, then calls BuildTexture, which copies the laid-out letters and records the
// player's heading; Render spreads the result over 18 x 18 ground cells. The object owns
// m_texture, while m_alphabet stays with the cache.
constexpr int kBoardCell = 32;
constexpr int kBoardCells = 18;

}  // namespace

TextBoardActor::~TextBoardActor() { FreeTexture(); }

void TextBoardActor::FreeTexture() {
  delete m_texture;
  // Cleared so that a repeated call, or the destructor after it, deletes nothing twice.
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
    // Letters must fit whole: x 352 with width 32 ends exactly at 384 and is drawn.
    if (g.x < 0 || g.y < 0 || g.x + g.width > kSize || g.y + kBoardCell > kSize) continue;
    // Glyph 27 is read from cell (3, 3), pixel (96, 96).
    if (m_alphabet)
      m_texture->CopyFrom(m_alphabet, (g.glyph % 8) * kBoardCell, (g.glyph / 8) * kBoardCell,
                          kBoardCell, kBoardCell, g.x, g.y, g.width, kBoardCell);
  }
  GameMode* gm = g_modeMgr.GetGameMode();
  // Taken once, so later turns of the player leave the board still.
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

void TextBoardActor::Render(const matrix& view) {
  GameMode* gm = g_modeMgr.GetGameMode();
  Ground* ground = gm && gm->m_world ? gm->m_world->m_ground.get() : nullptr;
  if (!ground || !m_texture) return;
  for (int i = 0; i < kBoardCells; ++i)
    for (int j = 0; j < kBoardCells; ++j) {
      float uv[4][2];
      CellUv(i, j, m_boardHeading, uv);
      // The offsets run from -9 to 8 around the board's cell.
      ground->RenderCellTexture(view, m_boardCellX + j - 9, m_boardCellY + i - 9, 0xFFFFFFFF,
                                m_texture, uv);
    }
}
