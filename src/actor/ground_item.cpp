// GroundItem: set-up from the item entry, the drop arc and flash, drawing and the pick rectangle.
#include "actor/ground_item.h"

#include <cmath>
#include <cstring>

#include "actor/actor_services.h"
#include "core/mode_manager.h"
#include "engine/formats/gat_res.h"
#include "engine/renderer.h"
#include "game/game_mode.h"
#include "platform/clock.h"
#include "session/item_info.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "world/pick_tree.h"
#include "world/world.h"

namespace {

// Turns an item entry record into a sprite lying on the map, then animates it, draws it and makes
// it clickable. SendMsg sets position, sprite and label and stamps the start time last; from that
// stamp OnProcess works out both the flash and the fall. World y grows downwards here, so a
// smaller y is higher up. InsertPickRect is a free function and needs no GroundItem.
constexpr int kGroundItemLabel = 183;
constexpr int32_t kGroundItemPickKind = 25018;
constexpr float kGroundItemPriority = 300;

// The width and height of the altitude grid, or false without one.
bool ItemGridSize(float* width, float* height) {
  GameMode* gm = g_modeMgr.GetGameMode();
  const C3dAttr* a = gm && gm->m_world ? gm->m_world->m_attr : nullptr;
  if (!a) return false;
  *width = float(a->m_width);
  *height = float(a->m_height);
  return true;
}

}  // namespace

GroundItem::GroundItem() {
  m_collectPickBox = 1;
  m_hasShadow = 1;
  m_zoom = 1.0f;
  m_singleColor = kFlashColor;
}

int GroundItem::SendMsg(WorldObject* sender, int message, intptr_t a, intptr_t b, intptr_t c) {
  if (message != kItemEntryMsg) return GameObject::SendMsg(sender, message, a, b, c);
  const auto* e = reinterpret_cast<const GroundItemEntry*>(a);
  if (!e) return 0;
  m_itemId = uint32_t(e->id);
  float w = 0, h = 0;
  ItemGridSize(&w, &h);
  // The grid is centred on the world origin with five units to a cell: for a width of 200, cell
  // 103 and sub-cell 8 give 5 * (103 - 100 + 0.5) = 17.5.
  m_pos.x = 5.0f * (float(e->cellX) - w * 0.5f + float(e->subX) * 0.0625f);
  m_pos.z = 5.0f * (float(e->cellY) - h * 0.5f + float(e->subY) * 0.0625f);
  float ground = 0;
  actor_link::AltitudeHeight(m_pos.x, m_pos.z, &ground);
  m_pos.y = ground;
  m_isFalling = e->falling ? 1 : 0;
  if (m_isFalling) {
    m_fallSpeed = -0.6f;
    // The drop starts 15 units above the ground. m_startY has to be read after this, because
    // OnProcess measures the arc from it.
    m_pos.y = ground - 15;
  }
  m_startY = m_pos.y;

  // The name field is read within its 32 bytes.
  const std::string name(e->name, strnlen(e->name, sizeof e->name));
  // An item the tables do not name has no picture.
  const char* resName = g_session.GetItemResName(name.c_str(), e->identified != 0);
  if (resName && *resName) {
    const std::string sprite = Session::GetItemSprPath(resName);
    SetSprRes((sprite + ".spr").c_str());
    SetActRes((sprite + ".act").c_str());
  }
  ItemInfo info;
  info.m_itemName = name;
  info.m_isIdentified = e->identified ? 1 : 0;
  char fullName[ItemInfo::kNameBufferSize];
  info.GetFullName(fullName);
  m_name = FormatLabel(GetMsgStr(kGroundItemLabel), fullName, e->count);
  m_motionStartTime = plat::TimeMs();
  return 0;
}

bool GroundItem::OnProcess() {
  const float t = float(plat::TimeMs() - m_motionStartTime) / 24.0f;
  // t counts steps of 24 ms. Steps 90 and 91 of each 92 show the flash, so it lasts 48 ms, from
  // 2160 ms into the cycle.
  m_useSingleColor = int64_t(t) % 92 >= 90 ? 1 : 0;
  if (m_isFalling) {
    // With a start speed of -0.6 the item first rises about 1.1 units; over flat ground it then
    // lands at t of about 17.5, some 420 ms after the entry.
    m_pos.y = t * (0.083f * t + m_fallSpeed) + m_startY;
    float ground = 0;
    if (actor_link::AltitudeHeight(m_pos.x, m_pos.z, &ground) && m_pos.y > ground) {
      m_pos.y = ground;
      m_isFalling = 0;
    }
  }
  return true;
}

void GroundItem::Render(const matrix& view) {
  if (!m_isVisible) return;
  RenderShadow(view, 0.4f * m_zoom);
  RenderSprite(view, false);
}

void InsertPickRect(const PickBox& box, float priority, int32_t id, int32_t kind, int32_t type) {
  const int minimum = g_renderer ? int(g_renderer->GetScreenXFactor() * 34) : 34;
  auto rect = std::make_unique<PickRect>();
  float left = float(std::min(box.left, box.right)), right = float(std::max(box.left, box.right));
  float top = float(box.top), bottom = float(box.bottom);
  const int width = int(right - left), height = int(bottom - top);
  // The missing width is split over both sides so the centre stays put: 10 pixels against a
  // minimum of 34 gain 12 on each side.
  if (width < minimum) {
    right += float((minimum - width) / 2);
    left -= float((minimum - width) / 2);
  }
  if (height < minimum) {
    bottom += float((minimum - height) / 2);
    top -= float((minimum - height) / 2);
  }
  rect->m_left = left;
  rect->m_right = right;
  rect->m_top = top;
  rect->m_bottom = bottom;
  rect->m_priorityA = rect->m_priorityB = priority;
  rect->m_id = id;
  rect->m_kind = kind;
  rect->m_type = type;
  // Ownership of the rectangle passes to the pick tree here.
  g_pickTree.Insert(rect.release());
}

void GroundItem::AddPickBox(const PickBox& box, int screenX, int screenY) {
  if (m_collectPickBox)
    InsertPickRect(box, box.depth + kGroundItemPriority, int32_t(m_itemId), kGroundItemPickKind, 1);
  SetScreenPos(float(screenX), float(screenY));
}
