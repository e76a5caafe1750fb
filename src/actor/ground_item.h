// GroundItem: an item lying on the map: its sprite with a shadow, a short drop arc for an item
// just dropped, a brief flash every 2208 ms, and a pick rectangle of at least a minimum size.
// The packet handlers create it, find it by its item id and remove it through the world.
#pragma once

#include <cstdint>
#include <string>

#include "actor/game_object.h"

// The record the packet handler passes with OM_ITEM_ENTRY.
struct GroundItemEntry {
  char name[32] = {};  // the item's type id in decimal; need not be terminated
  int32_t id = 0;
  int32_t cellX = 0, cellY = 0;
  int32_t subX = 0, subY = 0;  // sixteenths of a cell
  int32_t falling = 0;         // 1: just dropped, the arc runs
  int32_t count = 0;
  int32_t identified = 0;
};

// Registers a clickable rectangle in the screen pick tree, widened to at least the screen factor
// times 34 pixels each way: both priority halves `priority`, the id, kind and type given.
void InsertPickRect(const PickBox& box, float priority, int32_t id, int32_t kind, int32_t type);

class GroundItem : public GameObject {
 public:
  static constexpr int kItemEntryMsg = 4;  // OM_ITEM_ENTRY
  static constexpr uint32_t kFlashColor = 0xFFFFFF00;

  GroundItem();
  ~GroundItem() override = default;

  bool OnProcess() override;
  int SendMsg(WorldObject* sender, int message, intptr_t a, intptr_t b, intptr_t c) override;
  void Render(const matrix& view) override;
  void AddPickBox(const PickBox& box, int screenX, int screenY) override;

  // Message 183's label with the item's name and count: the message is used as a format only
  // when it holds exactly one %s followed by one %d (a table text is never trusted further).
  static std::string FormatLabel(const char* format, const char* name, int32_t count);

  std::string m_name;
  uint32_t m_itemId = 0;
  int32_t m_isFalling = 0;
  float m_fallSpeed = -0.6f;
  float m_startY = 0;
};
