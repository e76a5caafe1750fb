// Server notices and account notices: the notice balloon and its chat lines (0x040c-0x0435 through
// the pump's decoder, 0x01c3), the billing notice (0x01c1), the remaining play time (0x01c2), the
// no-encryption box (0x01c7) and the status display's timer (0x01b1).
//
//   0x01c3 broadcast (variable): 2 len, 4 colour 0x00RRGGBB, 10 font height, 16 text (len - 16)
//   0x01c1 billing (14): 2 flags, 6 expire time (calendar seconds), 10 remaining seconds (int32)
//   0x01c2 play time left (10): 2 plan type (100, 200), 6 seconds (uint32)
//   0x01b1 timer (7): 2 kind (uint8), 3 value (uint32)
#include <cstdarg>
#include <cstdio>
#include <string>

#include "core/client_info.h"
#include "core/error_msg.h"
#include "game/game_mode.h"
#include "platform/clock.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_text_box.h"
#include "ui/ui_window_mgr.h"

namespace {

constexpr int kNoticeBalloonY = 51;
constexpr int32_t kMaxNoticeFontHeight = 64;
constexpr uint32_t kNoticeTextAt = 16;
constexpr size_t kBroadcastBufferSize = 256;
constexpr uint32_t kAccountLineColour = 0xFFFFFF;
constexpr int32_t kSecondsPerDay = 86400;

// The GDI colour value (0x00BBGGRR) of a 0x00RRGGBB colour.
uint32_t SwapRedAndBlue(uint32_t colour) {
  return (colour & 0xFF00FF00u) | ((colour & 0xFFu) << 16) | ((colour >> 16) & 0xFFu);
}

std::string Printed(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Printed(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

// The billing line of every service but China. Hours, minutes and seconds are those of the
// remaining seconds; the date is the local date of the expiry.
std::string BillingText(int32_t flags, int32_t expire, int32_t remain) {
  plat::LocalTime end;
  plat::ToLocalTime(expire, &end);
  const bool runs = plat::CalendarTime() < int64_t(expire);
  const int h = remain / 3600, m = remain / 60 % 60, s = remain % 60;
  const char* dateAndTime =
      ServiceText(" (종료일시 : %04d/%02d/%02d , 남은시간 : %d 시간 %d 분 %d 초)",
                  " (ends : %04d/%02d/%02d , time left : %d hours %d minutes %d seconds)");
  if (flags >= 2000 && flags <= 2016) {
    // The premium plans count their options from 2000: 2016 is the advanced package.
    const int32_t bits = flags - 2000;
    std::string text = ServiceText("프리미엄 정액 요금제", "Premium plan");
    if (bits & 0x10) return text + " + Advanced Package";
    if (bits & 0x02) text += " + Exp UP";
    if (bits & 0x04) text += " + Item UP";
    if (bits & 0x08) text += " + Death Down";
    if (runs && remain > 0)
      text += Printed(dateAndTime, end.year, end.month, end.day, h, m, s);
    else if (runs && remain == 0)
      text += Printed(ServiceText(" (종료일시 : %04d/%02d/%02d )", " (ends : %04d/%02d/%02d )"),
                      end.year, end.month, end.day);
    else if (!runs && remain > 0)
      text += Printed(ServiceText(" (남은시간 : %d 시간 %d 분 %d 초)",
                                  " (time left : %d hours %d minutes %d seconds)"),
                      h, m, s);
    return text;
  }
  switch (flags) {
    case 100:
      if (runs && remain > 0)
        return ServiceText("귀하는 혼합요금제 사용자 입니다.", "You are on a mixed plan.") +
               Printed(dateAndTime, end.year, end.month, end.day, h, m, s);
      if (runs && remain == 0)
        return Printed(ServiceText("귀하는 정액요금제 사용자 입니다. (종료일시 : %04d/%02d/%02d )",
                                   "You are on a flat-rate plan. (ends : %04d/%02d/%02d )"),
                       end.year, end.month, end.day);
      if (!runs && remain > 0)
        return Printed(
            ServiceText("귀하는 정량요금제 사용자 입니다. (남은시간 : %d 시간 %d 분 %d 초)",
                        "You are on a metered plan. (time left : %d hours %d minutes %d seconds)"),
            h, m, s);
      if (!runs && remain == 0)
        return ServiceText("귀하는 무료요금제 사용자 입니다.", "You are on a free plan.");
      return "";
    case 1000:
      return ServiceText("PC방의 요금제 정보는 요청할 수 없습니다.",
                         "The plan of an internet cafe cannot be asked for.");
    case 10000:
      return ServiceText("귀하는 옴브렐 2시간 무료요금제 사용자 입니다.",
                         "You are on the two-hour free plan.");
    default:
      return ServiceText("과금정보 요청에 실패 했습니다.", "The plan could not be asked for.");
  }
}

// The older broadcast's own cut: both the '#' and the ':' are the first of the whole text, a '#'
// at the start cuts nothing, and a ':' before the '#' brings back the text from that ':' on.
std::string Broadcast2ShownText(const std::string& text) {
  const size_t hash = text.find('#');
  if (hash == std::string::npos || hash == 0) return text;
  const size_t colon = text.find(':');
  std::string shown = text.substr(0, hash);
  if (colon != std::string::npos && colon > 0) shown += text.substr(colon);
  return shown;
}

}  // namespace

std::string GameMode::NoticeShownText(const std::string& text) {
  // '#' and ':' are never trail bytes of the double-byte code pages.
  const size_t hash = text.find('#');
  if (hash == std::string::npos) return text;
  const size_t colon = text.find(':', hash);
  return colon == std::string::npos ? text.substr(0, hash)
                                    : text.substr(0, hash) + text.substr(colon);
}

void GameMode::ShowNoticeBox(const NoticeBoxText& notice) {
  if (!m_noticeBalloon) {
    auto* made = new UIAlignedTextBox;
    made->Create(8, 8);
    windowMgr.PushWindow(made);
    m_noticeBalloon = made;
  }
  auto* box = static_cast<UIAlignedTextBox*>(m_noticeBalloon);
  box->SetText(notice.text.c_str(), notice.lineLength);
  if (notice.fontHeight) box->SetFontHeight(*notice.fontHeight);
  box->Move(NoticeBoxX(windowMgr.ScreenWidth(), box->m_w), kNoticeBalloonY);
  box->m_textColor = notice.textColour;
  if (notice.outlineColour) box->m_shadowColor = *notice.outlineColour;
  box->Invalidate();
}

void GameMode::AddNoticeChatLine(const std::string& text, uint32_t colour) {
  SendChatMsg(UIMGR_SHOWCHAT, "", 0, 0, 0);
  SendChatMsg(UIMGR_CHATLINE, text, colour, 0, 0);
  SendChatMsg(UIMGR_CHATLINE2, text, colour, 0, 0);
}

void GameMode::ShowNoticeText(const std::string& shown, int32_t fontHeight, uint32_t colour) {
  m_noticeBalloonTime = plat::TimeMs();
  NoticeBoxText notice;
  notice.text = shown;
  notice.textColour = SwapRedAndBlue(colour);
  // The height comes from the server: one the font layer cannot sensibly draw (a glyph of
  // thousands of pixels) leaves the balloon's own.
  if (fontHeight >= 1 && fontHeight <= kMaxNoticeFontHeight) notice.fontHeight = fontHeight;
  ShowNoticeBox(notice);
  AddNoticeChatLine(shown, notice.textColour);
}

void GameMode::OnBroadcast2(PacketView packet) {
  uint32_t colour = 0;
  int16_t fontHeight = 0;
  std::string text;
  if (packet.Size() < kNoticeTextAt || !packet.U32(4, colour) || !packet.I16(10, fontHeight) ||
      !packet.Text(kNoticeTextAt, packet.Size() - kNoticeTextAt, text))
    return;
  if (text.size() > kBroadcastBufferSize - 1) text.resize(kBroadcastBufferSize - 1);
  ShowNoticeText(Broadcast2ShownText(text), fontHeight, colour);
}

void GameMode::OnBillingInfo(PacketView packet) {
  int32_t flags = 0, expire = 0, remain = 0;
  if (!packet.I32(2, flags) || !packet.I32(6, expire) || !packet.I32(10, remain)) return;
  std::string text;
  if (GetServiceType() == SERVICE_CHINA) {
    if (flags == 1) text = FormatMsgStr(1124, {expire / kSecondsPerDay + 1});
    if (flags == 2) text = FormatMsgStr(1125, {remain / 3600, remain % 3600 / 60, remain % 60});
  } else {
    text = BillingText(flags, expire, remain);
  }
  SendChatMsg(UIMGR_CHATLINE, text, kAccountLineColour, 0, 0);
}

void GameMode::OnPlayTimeLeft(PacketView packet) {
  uint32_t plan = 0, seconds = 0;
  if (!packet.U32(2, plan) || !packet.U32(6, seconds)) return;
  const int minutes = int(seconds / 60), rest = int(seconds % 60);
  std::string text;
  if (GetServiceType() == SERVICE_INDONESIA) {
    text = Printed("Sisa waktu voucher kamu adalah %d menit.", minutes);
  } else if (GetServiceType() == SERVICE_KOREA && plan == 100) {
    text = Printed(Korean("개인 정액제 시간이 %d분 %d초 남았습니다."), minutes, rest);
  } else if (GetServiceType() == SERVICE_KOREA && plan == 200) {
    text = Printed(Korean("개인 정량제 시간이 %d분 %d초 남았습니다."), minutes, rest);
  } else {
    return;
  }
  SendChatMsg(UIMGR_CHATLINE, text, kAccountLineColour, 0, 0);
}

void GameMode::OnNoEncryption(PacketView) { ShowErrorMsg("No Packet Encryption !!!"); }

void GameMode::OnHudTimer(PacketView packet) {
  uint8_t kind = 0;
  uint32_t value = 0;
  if (!packet.U8(2, kind) || !packet.U32(3, value)) return;
  Session& s = g_session;
  const uint32_t now = plat::TimeMs();
  switch (kind) {
    case 0:  // a duration
      s.m_timerMode = 0;
      s.m_timerValue = int32_t(value * 1000u);
      break;
    case 1:  // the end of a count-down
      s.m_timerMode = 2;
      s.m_timerValue = int32_t(now + value * 1000u);
      break;
    case 2:  // the start of a count-up
      s.m_timerMode = 1;
      s.m_timerValue = int32_t(now - value * 1000u);
      break;
    case 3:
      s.m_timerMode = 3;
      s.m_timerValue = int32_t(value * 30u + 29u);
      break;
    default:
      break;
  }
  s.m_timerShown = 1;
}
