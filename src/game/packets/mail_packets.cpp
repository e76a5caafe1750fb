// The mailbox: the list (0x0240), the opened mail (0x0242), the answers to taking out the
// attachment (0x0245), sending (0x0249), attaching (0x0255), deleting (0x0257) and returning
// (0x0274), the new-mail notice (0x024a) and opening or closing the mailbox (0x0260).
//
//   0x0240 (variable): 2 len, 4 count, 8 records of 73: mail id, 40-byte title, read flag,
//                      24-byte sender, 4 bytes kept
//   0x0242 (variable): 2 len, 4 mail id, 8 40-byte title, 48 24-byte sender, 72 kept, 76 zeny,
//                      80 item count, 84 item id, 86 type, 88-90 flags, 91 four cards, 99 text
//   0x0245, 0x0249 (3): 2 result      0x024a (70): 2 mail id, 6 40-byte title, 46 24-byte sender
//   0x0255 (5): 2 index, 4 result     0x0257, 0x0274 (8): 2 mail id, 6 result (int16)
//   0x0260 (6): 2 action
#include <algorithm>
#include <cstring>
#include <string>

#include "game/game_mode.h"
#include "game/packets/notice_lines.h"
#include "game/requests/request_messages.h"
#include "session/mail_auction_records.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/ui_window_mgr.h"

namespace {

constexpr uint32_t kMailRecord = 73, kMailListAt = 8;
constexpr uint32_t kTitleBytes = 40, kSenderBytes = 24;
constexpr uint32_t kContentHeader = 99, kOpenedMailAt = 4, kOpenedTitleAt = 4;
constexpr uint32_t kNewMailColour = 0x4FC6FE;
constexpr int kWndDropAttachment = 104, kWndSendRefused = 105, kReadWndCommand = 119;

void RefreshMailWindow() {
  if (UIWindow* w = windowMgr.WindowOf(WID_MAILWRITEWND))
    w->SendMsg(nullptr, notice::kWndRefreshList, 0, 0, 0, 0);
}

}  // namespace

void GameMode::OnMailList(PacketView packet) {
  uint32_t count = 0;
  if (!packet.U32(4, count)) return;
  Session& s = g_session;
  s.m_mailList.clear();
  if (count != 0) {
    if (!windowMgr.WindowOf(WID_MAILWRITEWND) || packet.Size() == kMailListAt) return;
    // Only the records the packet holds.
    count = std::min(count, (packet.Size() - kMailListAt) / kMailRecord);
    for (uint32_t i = 0; i < count; ++i) {
      std::string bytes;
      MailListEntry mail;
      if (!packet.Bytes(kMailListAt + kMailRecord * i, kMailRecord, bytes) ||
          !DecodeMailHeader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &mail))
        break;
      s.m_mailList.push_back(mail);
    }
  }
  RefreshMailWindow();
}

void GameMode::OnMailContent(PacketView packet) {
  uint32_t mailId = 0;
  std::string record, text;
  // Shorter than its header the mail has no text and no whole record: dropped.
  if (packet.Size() < kContentHeader || !packet.U32(4, mailId) ||
      !packet.Bytes(kOpenedMailAt, kOpenedMailSize, record) ||
      !packet.Text(kContentHeader, packet.Size() - kContentHeader, text))
    return;
  Session& s = g_session;
  std::memcpy(s.m_openedMail.data(), record.data(), kOpenedMailSize);
  if (s.m_openedMail[kOpenedTitleAt] == 0) std::memcpy(&s.m_openedMail[kOpenedTitleAt], "     ", 6);
  if (UIWindow* w = windowMgr.MakeWindow(WID_MAILREADWND))
    w->SendMsg(nullptr, notice::kWndRefreshList, intptr_t(text.size()),
               reinterpret_cast<intptr_t>(text.c_str()), 0, 0);
  for (MailListEntry& mail : s.m_mailList) {
    if (mail.mailId != mailId) continue;
    mail.isRead = 1;
    RefreshMailWindow();
    break;
  }
}

void GameMode::OnMailGetItemAck(PacketView packet) {
  uint8_t result = 0;
  if (!packet.U8(2, result)) return;
  UIWindow* reader = windowMgr.WindowOf(WID_MAILREADWND);
  if (result == 0) {
    notice::Line(*this, 1029, notice::kWhite);
    if (reader) reader->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
  } else if (result == 1) {
    notice::Line(*this, 1030, notice::kRed);
  } else if (result == 2) {
    notice::Line(*this, 1127, notice::kRed);
    if (reader) reader->SendMsg(nullptr, UM_COMMAND, kReadWndCommand, 0, 0, 0);
  }
}

void GameMode::OnMailSendAck(PacketView packet) {
  uint8_t result = 0;
  if (!packet.U8(2, result)) return;
  g_session.m_mailSent = 0;
  g_session.m_auctionState = 0;
  if (result == 0) {
    notice::Line(*this, 1031, notice::kWhite);
    RefreshMailWindow();
    windowMgr.DeleteWindow(WID_MAILREADWND);
  } else if (result == 1) {
    notice::Line(*this, 1032, notice::kRed);
    // The mail being written loses its attachment (and unlocks its send button); its text stays.
    g_session.m_mailAttachItem = ItemInfo();
    if (UIWindow* w = windowMgr.WindowOf(WID_MAILWRITEWND))
      w->SendMsg(nullptr, kWndSendRefused, 0, 0, 0, 0);
  }
}

void GameMode::OnMailReceived(PacketView packet) {
  MailListEntry mail;
  if (!packet.U32(2, mail.mailId) || !packet.Text(6, kTitleBytes, mail.title) ||
      !packet.Text(46, kSenderBytes, mail.sender) || mail.mailId == 0)
    return;
  g_session.m_newMail = mail;
  notice::Line(*this, 1101, kNewMailColour);
  SendMsg(MM_REQ_OPEN_MAILBOX, 0, 0, 0);
}

void GameMode::OnMailAttachAck(PacketView packet) {
  int16_t index = 0;
  uint8_t result = 0;
  if (!packet.I16(2, index) || !packet.U8(4, result)) return;
  Session& s = g_session;
  if (result == 1) {
    ShowChatLine(GetMsgStr(1126), notice::kRed, 0, 0);
    if (UIWindow* w = windowMgr.WindowOf(WID_MAILWRITEWND))
      w->SendMsg(nullptr, kWndDropAttachment, 0, 0, 0, 0);
  } else if (result == 0 && index != 0) {
    s.DecItem(index, s.m_mailZeny);
  } else if (result == 0) {
    s.m_zeny -= s.m_mailZeny;
    windowMgr.InvalidateStateWindows();
  }
}

void GameMode::OnMailDeleteAck(PacketView packet) {
  uint32_t mailId = 0;
  int16_t result = 0;
  if (!packet.U32(2, mailId) || !packet.I16(6, result)) return;
  if (result != 0) {
    notice::Line(*this, 1039, notice::kRed);
    return;
  }
  notice::Line(*this, 1038, notice::kWhite);
  windowMgr.DeleteWindow(WID_MAILREADWND);
  auto& list = g_session.m_mailList;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const MailListEntry& m) { return m.mailId == mailId; }),
             list.end());
  RefreshMailWindow();
}

void GameMode::OnMailWindow(PacketView packet) {
  uint32_t action = 0;
  if (!packet.U32(2, action)) return;
  if (action == 0) {
    SendMsg(MM_REQ_OPEN_MAILBOX, 0, 0, 0);
    windowMgr.MakeWindow(WID_MAILWRITEWND);
  } else if (action == 1) {
    windowMgr.DeleteWindow(WID_MAILWRITEWND);
  }
}

void GameMode::OnMailReturnAck(PacketView packet) {
  uint32_t mailId = 0;
  int16_t result = 0;
  if (!packet.U32(2, mailId) || !packet.I16(6, result)) return;
  if (result != 0) {
    notice::Line(*this, 1177, notice::kRed);
    return;
  }
  notice::Line(*this, 1176, notice::kWhite);
  windowMgr.DeleteWindow(WID_MAILREADWND);
  SendMsg(MM_REQ_OPEN_MAILBOX, 0, 0, 0);
}
