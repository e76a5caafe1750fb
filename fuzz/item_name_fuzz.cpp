// libFuzzer target for item names: a random item record (type, refine, cards, flags) and random
// table texts (display names, card names, the maker's name) composed into name runs and drawn on
// one line and inside a random width, with charset codes on or off and the service's order taken
// from the input. Build and run with fuzz/run.sh item_name_fuzz.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/client_info.h"
#include "engine/text_drawer.h"
#include "platform/testing/recording_fonts.h"
#include "session/item_info.h"
#include "session/session_services.h"
#include "session/tables/item_database.h"
#include "ui/ui_window.h"
#include "windows/items/item_name_text.h"

namespace {

struct FuzzTables final : ItemNameTables {
  const ItemDbEntry& Item(int32_t) override { return item; }
  bool HasCard(int32_t id) override { return id == cardId; }
  const CardNameEntry& Card(int32_t) override { return card; }
  ItemDbEntry item;
  CardNameEntry card;
  int32_t cardId = 0;
};

class Canvas : public UIWindow {};

// The next zero-ended piece of the input (the rest when no zero is left).
std::string Piece(const uint8_t*& p, const uint8_t* end) {
  const uint8_t* start = p;
  while (p < end && *p) ++p;
  std::string s(reinterpret_cast<const char*>(start), size_t(p - start));
  if (p < end) ++p;
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 16) return 0;
  static plat::testing::RecordingFonts fonts;
  static Canvas canvas;
  static bool made = false;
  if (!made) {
    canvas.Create(320, 64);
    made = true;
  }
  static FuzzTables tables;
  static std::string display, unidentified, prefix, postfix, maker;
  const uint8_t* p = data + 16;
  const uint8_t* end = data + size;
  display = Piece(p, end);
  unidentified = Piece(p, end);
  prefix = Piece(p, end);
  postfix = Piece(p, end);
  maker = Piece(p, end);
  tables.item.m_identifiedName = display.c_str();
  tables.item.m_unidentifiedName = unidentified.c_str();
  tables.item.m_slotCount = data[3] % 5;
  tables.card.m_prefixName = prefix.c_str();
  tables.card.m_postfixName = postfix.c_str();
  SetItemNameTables(&tables);
  GetSessionServices().charNameById = [](uint32_t) { return maker; };

  static const int32_t kServices[] = {SERVICE_KOREA, SERVICE_AMERICA, SERVICE_BRAZIL,
                                      SERVICE_RUSSIA};
  g_clientInfo.m_serviceType = kServices[data[0] & 3];
  g_useCharsetCodes = (data[0] >> 2) & 1;
  g_codePage = (data[0] & 0x10) ? 949 : 1252;

  ItemInfo item;
  item.SetItemName(501 + data[1]);
  item.m_itemType = data[2] % 21;
  item.m_isIdentified = (data[0] >> 5) & 1;
  item.m_isDamaged = (data[0] >> 6) & 1;
  item.m_refiningLevel = int8_t(data[4]);
  item.m_num = int16_t(data[5] | data[6] << 8);
  for (int i = 0; i < 4; ++i) item.m_cards[size_t(i)] = int16_t(data[7 + 2 * i] | data[8 + 2 * i] << 8);
  // Card words 254 and 255 and a named card are rare in random input: take them from byte 1.
  if (data[1] & 0x80) item.m_cards[0] = (data[1] & 0x40) ? 255 : 254;
  tables.cardId = item.m_cards[0];
  const bool slots = data[0] & 0x80;
  const int width = data[15];

  ItemNameRuns runs;
  canvas.BuildItemNameRuns(item, slots, &runs);
  if (runs.length >= ItemNameRuns::kBufferSize || runs.count > ItemNameRuns::kMaxRuns) __builtin_trap();
  canvas.DrawItemText(2, 2, item, 0x000000, slots);
  canvas.DrawItemRunsInWidth(2, 30, width, runs, 0x000000, 12);
  canvas.DrawItemTextFormatted(2, 30, width, item, 0x000000, 12);
  fonts.runs.clear();
  fonts.created.clear();
  SetItemNameTables(nullptr);
  return 0;
}
