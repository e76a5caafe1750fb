// The fixture of the notice, request, quest, mail and auction packets: the dealing packets'
// world, pump and chat recording, with the real notice balloon (a window of the window manager,
// removed after the test), recording windows for the windows these packets open, a fixed calendar
// time and time zone for the dates they print, and the session state they write put back.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/deal_packet_fixture.h"
#include "platform/clock.h"
#include "ui/controls/ui_text_box.h"

namespace qftest {

class NoticeMode : public DealMode {
 public:
  void ShowNoticeBox(const NoticeBoxText& notice) override {
    noticeBoxes.push_back(notice);
    GameMode::ShowNoticeBox(notice);
  }
  UIAlignedTextBox* Balloon() const { return static_cast<UIAlignedTextBox*>(m_noticeBalloon); }
  // The balloon's lines joined by '|' ("" without a balloon).
  std::string BalloonText() const {
    std::string out;
    if (!Balloon()) return out;
    for (const std::string& line : Balloon()->m_lines) out += (out.empty() ? "" : "|") + line;
    return out;
  }
  // The chat lines of one kind of message, as "text/colour".
  std::vector<std::string> LinesOf(int message) const {
    std::vector<std::string> out;
    for (const ChatMsg& m : chat)
      if (m.message == message) out.push_back(m.text + "/" + Hex(m.colour));
    return out;
  }
};

inline const std::vector<int> kNoticeWindows = {
    WID_BOOKWND,
    WID_MAILWRITEWND,
    WID_MAILREADWND,
    WID_AUCTIONWND,
    WID_ITEMSHOPWND,
    WID_ITEMPURCHASEWND,
    104,
    105,
    119,
    WID_WARPLISTWND,
    WID_MONSTERINFOWND,
    WID_NUMBERINPUTWND,
    WID_NUMBERINPUTWND100,
};

// The texts the windows are handed: the book id and the mail text and proposer names.
inline std::string DecodeNoticeArgs(int id, int message, const intptr_t* a) {
  if (id == WID_BOOKWND && message == 94) return RecordingWindows::Text(a[0]);
  if (id == WID_MAILREADWND && message == 60) return RecordingWindows::Bytes(a[1], size_t(a[0]));
  if ((id == 104 || id == 105) && (message == 90 || message == 91))
    return RecordingWindows::Text(a[1]);
  if (id == WID_WARPLISTWND && message == 27) return RecordingWindows::Text(a[0]);
  if (id == WID_MONSTERINFOWND && message == 79) return RecordingWindows::Bytes(a[0], 29);
  return "";
}

class NoticePacketTest : public PacketHandlerTest {
 protected:
  // 2026-03-04 05:06:07 UTC; the tests read local times in UTC.
  static constexpr int64_t kNow = 1772600767;

  void SetUp() override {
    PacketHandlerTest::SetUp();
    const char* tz = std::getenv("TZ");
    savedTz_ = tz ? tz : "";
    hadTz_ = tz != nullptr;
    setenv("TZ", "UTC", 1);
    tzset();
    plat::SetCalendarTimeSource([] { return kNow; });
    LoadNumberedMsgTable(kit_, {}, SERVICE_KOREA + 1);
    mode_.m_world = nullptr;
    notice_.m_world = &world_;
    notice_.SetConnection(&connection_);
    g_modeMgr.m_curMode = &notice_;
    savedScreenW_ = windowMgr.ScreenWidth();
    savedScreenH_ = windowMgr.ScreenHeight();
    windowMgr.SetScreenSize(800, 600);
  }
  void TearDown() override {
    if (notice_.m_noticeBalloon) windowMgr.RemoveWindow(notice_.m_noticeBalloon);
    notice_.m_noticeBalloon = nullptr;
    notice_.m_world = nullptr;
    windowMgr.SetScreenSize(savedScreenW_, savedScreenH_);
    plat::SetCalendarTimeSource(nullptr);
    if (hadTz_)
      setenv("TZ", savedTz_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
    PacketHandlerTest::TearDown();
  }
  void Feed(const std::vector<uint8_t>& bytes) {
    connection_.Feed(bytes);
    notice_.PollPackets();
  }
  static std::string Msg(int id) { return GetMsgStr(id); }
  // An actor of the world (a monster's class), placed by hand.
  RecordingActor* AddActor(uint32_t id) {
    auto* a = new RecordingActor(1002, true);
    a->m_gid = id;
    world_.m_objectList.push_back(a);
    world_.m_actorList.push_back(a);
    return a;
  }

  NoticeMode notice_;
  RecordingWindows windows_{kNoticeWindows, &DecodeNoticeArgs};

 private:
  std::string savedTz_;
  bool hadTz_ = false;
  int savedScreenW_ = 0, savedScreenH_ = 0;
};

}  // namespace qftest
