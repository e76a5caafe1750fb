// The game packets of skill units on the ground: a unit comes into sight (a skill unit, or a
// text board for a unit that carries a text), goes, shows a text balloon or goes off as a trap;
// and a single ground cell changes its attribute.
//
// Layouts (little-endian): 0x011f (16): unit 2, creator 6 (32-bit), cell x 10, cell y 12
// (16-bit), unit type 14, visibility 15 (not read). 0x01c9 (97): as 0x011f, then has-text 16 and
// the text 17 (80 bytes). 0x0120 and 0x01ac (6): unit 2. 0x0191 (86): unit 2, text 6 (80 bytes).
// 0x0192 (24): cell x 2, cell y 4, attribute 6 (16-bit), map name 8 (not read).
#include <algorithm>
#include <cstdint>
#include <string>

#include "actor/skill_unit_actor.h"
#include "actor/text_board_actor.h"
#include "engine/formats/gat_res.h"
#include "game/game_mode.h"
#include "session/session.h"
#include "world/world.h"

namespace {

// Unit types below this one are not shown as objects of their own.
constexpr int32_t kFirstShownUnitType = 45;
// The traps that show when they go off.
constexpr int32_t kFirstTrapType = 139, kLastTrapType = 153;
constexpr uint32_t kUnitTextSize = 80;

}  // namespace

SkillUnitActor* GameMode::MakeSkillUnit(bool textBoard) {
  if (textBoard)
    return m_objectMakers.textBoard ? m_objectMakers.textBoard() : new TextBoardActor();
  return m_objectMakers.skillUnit ? m_objectMakers.skillUnit() : new SkillUnitActor();
}

void GameMode::AddSkillUnit(SkillUnitActor* unit) {
  m_world->AddObject(unit);
  m_world->m_skillList.push_back(unit);
}

void GameMode::EnterSkillUnit(uint32_t unitId, uint32_t creatorId, int16_t x, int16_t y,
                              uint8_t type) {
  if (!m_world) return;
  SkillUnitActor* unit = m_world->FindSkillUnit(unitId);
  // Another player's unit alternates between first sight and a renewed sight; the player's own
  // units are always seen for the first time. One entry per id is kept.
  bool firstSight = true;
  if (creatorId != uint32_t(g_session.m_accountId)) {
    auto seen = std::find(m_skillUnitIds.begin(), m_skillUnitIds.end(), unitId);
    if (seen != m_skillUnitIds.end()) {
      m_skillUnitIds.erase(seen);
      firstSight = false;
    }
  }
  if (firstSight &&
      std::find(m_skillUnitIds.begin(), m_skillUnitIds.end(), unitId) == m_skillUnitIds.end())
    m_skillUnitIds.push_back(unitId);
  if (!unit) {
    if (type < kFirstShownUnitType) return;
    unit = MakeSkillUnit(false);
    if (!unit) return;
    AddSkillUnit(unit);
  }
  SkillUnitEntry e;
  e.unitId = int32_t(unitId);
  e.creatorId = int32_t(creatorId);
  e.kind = type;
  e.cellX = x;
  e.cellY = y;
  e.shown = firstSight ? 1 : 0;
  unit->SendMsg(nullptr, SkillUnitActor::kMsgEntry, reinterpret_cast<intptr_t>(&e), 0, 0);
}

void GameMode::OnSkillUnitEntry(PacketView packet) {
  uint32_t unitId = 0, creatorId = 0;
  int16_t x = 0, y = 0;
  uint8_t type = 0;
  if (!packet.U32(2, unitId) || !packet.U32(6, creatorId) || !packet.I16(10, x) ||
      !packet.I16(12, y) || !packet.U8(14, type))
    return;
  EnterSkillUnit(unitId, creatorId, x, y, type);
}

void GameMode::OnSkillUnitEntry2(PacketView packet) {
  uint32_t unitId = 0, creatorId = 0;
  int16_t x = 0, y = 0;
  uint8_t type = 0, hasText = 0;
  std::string text;
  if (!packet.U32(2, unitId) || !packet.U32(6, creatorId) || !packet.I16(10, x) ||
      !packet.I16(12, y) || !packet.U8(14, type) || !packet.U8(16, hasText) ||
      !packet.Text(17, kUnitTextSize, text))
    return;
  if (hasText != 1) {
    EnterSkillUnit(unitId, creatorId, x, y, type);
    return;
  }
  if (!m_world) return;
  // A board sent again is the same board with its new text and cell.
  SkillUnitActor* found = m_world->FindSkillUnit(unitId);
  auto* board = dynamic_cast<TextBoardActor*>(found);
  if (!board) {
    if (found) m_world->RemoveSkillUnit(unitId);
    board = static_cast<TextBoardActor*>(MakeSkillUnit(true));
    if (!board) return;
    AddSkillUnit(board);
    board->SendMsg(nullptr, TextBoardActor::kMsgSetUnitId, intptr_t(unitId), 0, 0);
  }
  board->SendMsg(nullptr, TextBoardActor::kMsgSetText, reinterpret_cast<intptr_t>(text.c_str()), x,
                 y);
}

void GameMode::OnSkillUnitDisappear(PacketView packet) {
  uint32_t unitId = 0;
  if (!packet.U32(2, unitId) || !m_world) return;
  m_world->RemoveSkillUnit(unitId);
}

void GameMode::OnSkillUnitText(PacketView packet) {
  uint32_t unitId = 0;
  std::string text;
  if (!packet.U32(2, unitId) || !packet.Text(6, kUnitTextSize, text) || !m_world) return;
  if (SkillUnitActor* unit = m_world->FindSkillUnit(unitId))
    unit->SendMsg(nullptr, SkillUnitActor::kMsgBalloon, reinterpret_cast<intptr_t>(text.c_str()), 0,
                  0);
}

void GameMode::OnSkillUnitActivated(PacketView packet) {
  uint32_t unitId = 0;
  if (!packet.U32(2, unitId) || !m_world) return;
  SkillUnitActor* unit = m_world->FindSkillUnit(unitId);
  if (!unit || unit->GetJob() < kFirstTrapType || unit->GetJob() > kLastTrapType) return;
  unit->SendMsg(nullptr, SkillUnitActor::kMsgShow, 0, 0, 0);
}

void GameMode::OnCellChange(PacketView packet) {
  int16_t x = 0, y = 0, type = 0;
  if (!packet.I16(2, x) || !packet.I16(4, y) || !packet.I16(6, type)) return;
  C3dAttr* attr = m_world ? m_world->m_attr : nullptr;
  if (!attr || x < 0 || y < 0 || x >= attr->m_width || y >= attr->m_height) return;
  const size_t cell = size_t(y) * size_t(attr->m_width) + size_t(x);
  if (cell < attr->m_cells.size()) attr->m_cells[cell].attr = type;
}
