// The notice packets' shared steps: chat lines, the notice balloon, item names and rank tables.
#include "game/packets/notice_lines.h"

#include <cstdio>

#include "game/game_mode.h"
#include "platform/clock.h"
#include "session/item_info.h"
#include "session/tables/msg_string_table.h"
#include "ui/ui_window_mgr.h"

namespace notice {

namespace {

constexpr uint32_t kRankNameBytes = 24;
// The ten names fill bytes 2 to 241 (2 + 10 * 24 = 242), so the points start right behind them and
// end at 282. Rank 3, at index 2, has its name at 50 and its points at 250.
constexpr uint32_t kRankNamesAt = 2, kRankPointsAt = 242;
constexpr int kRankCount = 10;

}  // namespace

void Line(GameMode& mode, int32_t msgId, uint32_t colour) {
  mode.SendChatMsg(UIMGR_CHATLINE, GetMsgStr(msgId), colour, 0, 0);
}

void BothLines(GameMode& mode, const std::string& text, uint32_t colour, bool showChat) {
  if (showChat) mode.SendChatMsg(UIMGR_SHOWCHAT, "", 0, 0, 0);
  mode.SendChatMsg(UIMGR_CHATLINE, text, colour, 0, 0);
  mode.SendChatMsg(UIMGR_CHATLINE2, text, colour, 0, 0);
}

void Balloon(GameMode& mode, const std::string& text, uint32_t colour, int32_t fontHeight) {
  mode.m_noticeBalloonTime = plat::TimeMs();
  NoticeBoxText box;
  box.text = text;
  box.textColour = colour;
  // Zero leaves the height unset, and ShowNoticeBox then skips SetFontHeight, so a balloon already
  // up keeps the height of an earlier notice.
  if (fontHeight) box.fontHeight = fontHeight;
  mode.ShowNoticeBox(box);
}

std::string FullName(const ItemInfo& item) {
  char name[ItemInfo::kNameBufferSize] = {};
  return item.GetFullName(name);
}

std::string DisplayName(int32_t itemId) {
  ItemInfo item;
  item.SetItemName(itemId);
  // Zeroed so that the returned text is ended even if nothing gets written.
  char name[ItemInfo::kNameBufferSize] = {};
  item.PrintDisplayName(name, sizeof name);
  return name;
}

std::string RankLine(int rank, const std::string& name, int32_t points) {
  char line[96];
  // The name is a value here, never a format; the packet's 24 bytes arrive terminated.
  std::snprintf(line, sizeof line,
                rank < kRankCount ? " [ %d ] %16s  :  %4d POINT" : "[ %d ] %16s  :  %4d POINT",
                rank, name.c_str(), points);
  return line;
}

bool ShowRankTable(GameMode& mode, PacketView packet, const RankTable& table) {
  std::string names[kRankCount];
  int32_t points[kRankCount] = {};
  // All rows are read before the first line is sent, so a short packet cannot leave half a table
  // in the chat.
  for (uint32_t i = 0; i < uint32_t(kRankCount); ++i) {
    if (!packet.Text(kRankNamesAt + i * kRankNameBytes, kRankNameBytes, names[i]) ||
        !packet.I32(kRankPointsAt + i * 4, points[i]))
      return false;
  }
  mode.SendChatMsg(UIMGR_CHATLINE, table.header, table.frameColour, 0, 0);
  // Empty names still get their line.
  for (int i = 0; i < kRankCount; ++i)
    mode.SendChatMsg(UIMGR_CHATLINE, RankLine(i + 1, names[i], points[i]), table.lineColour, 0, 0);
  mode.SendChatMsg(UIMGR_CHATLINE, table.footer, table.frameColour, 0, 0);
  return true;
}

}  // namespace notice
