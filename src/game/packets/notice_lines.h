// The steps the notice packets share: the chat lines of a notice, the notice balloon with a text
// of the handler's own, item names by id and the ranking tables of ten names with their points.
#pragma once

#include <cstdint>
#include <string>

#include "net/packet_view.h"

class GameMode;
class ItemInfo;

namespace notice {

// The chat colours of the notices (0x00BBGGRR).
constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0x0000FF, kYellow = 0xFFFF00, kCyan = 0x00FFFF;
// The 24-byte name fields of the packets.
constexpr uint32_t kNameBytes = 24;
// The window message that has a list window rebuild its list.
constexpr int kWndRefreshList = 60;

// The text of the message id as a chat line (UIMGR_CHATLINE, kind 0).
void Line(GameMode& mode, int32_t msgId, uint32_t colour);

// The line as UIMGR_CHATLINE and UIMGR_CHATLINE2 (kind 0); `showChat` first brings the chat
// window up.
void BothLines(GameMode& mode, const std::string& text, uint32_t colour, bool showChat);
// The notice balloon with `text` (72 bytes a line): its time restarts, it is made when absent,
// takes the font height when given (0: its own) and the colour (0x00BBGGRR).
void Balloon(GameMode& mode, const std::string& text, uint32_t colour, int32_t fontHeight);
// The whole name of an item record.
std::string FullName(const ItemInfo& item);
// The identified display name of an item id ("" outside the item table).
std::string DisplayName(int32_t itemId);

// One ranking table: the header, the ten lines of names (24 bytes each from offset 2) and points
// (int32 each from offset 242), the footer. False, nothing shown, for a packet shorter than that.
struct RankTable {
  const char* header;
  const char* footer;
  uint32_t frameColour;
  uint32_t lineColour;
};
bool ShowRankTable(GameMode& mode, PacketView packet, const RankTable& table);
// One line of the table: rank 10 goes without the leading blank of ranks 1 to 9.
std::string RankLine(int rank, const std::string& name, int32_t points);

}  // namespace notice
