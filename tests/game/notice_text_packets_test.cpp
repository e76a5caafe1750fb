// The notice texts and account notices through the pump: the hidden-tag cut of both notice ids,
// the balloon (made once, placed, coloured, closed 20000 ms after the last notice), bounded and
// short broadcasts, the billing and play-time lines by service with a fixed local time, the
// no-encryption box and the status display's timer kinds.
#include <gtest/gtest.h>

#include "game/notice_packet_fixture.h"
#include "session/tables/code_page_text.h"
#include "support/game_packet_writer.h"

namespace qftest {
namespace {

class NoticeTextPackets : public NoticePacketTest {
 protected:
  static std::vector<uint8_t> Broadcast2(const std::string& text, uint32_t colour = 0x112233,
                                         int16_t font = 13) {
    return PacketBuilder::Variable(0x01c3)
        .U32(4, colour)
        .I16(10, font)
        .Raw(16, text.data(), text.size())
        .Build();
  }
  static std::vector<uint8_t> Billing(int32_t flags, int32_t expire, int32_t remain) {
    return PacketBuilder(0x01c1, 14).I32(2, flags).I32(6, expire).I32(10, remain).Build();
  }
  std::string OnlyLine() {
    const auto lines = notice_.LinesOf(UIMGR_CHATLINE);
    EXPECT_EQ(lines.size(), 1u);
    notice_.chat.clear();
    return lines.empty() ? "" : lines[0].substr(0, lines[0].rfind('/'));
  }
};

// Both notice ids cut the sender's tag at the first '#'; the newer one goes on at the ':' after
// it, the older one at the text's first ':' (which may stand before the '#') and keeps a '#' at
// the very start. The balloon and both chat lists get the text in the swapped
// colour, with the notice's font height.
TEST_F(NoticeTextPackets, HiddenTagCutOfBothNoticeIds) {
  const struct {
    std::string sent, by040c, by01c3;
  } cases[] = {
      {"abc", "abc", "abc"},
      {"Name#tag : hello", "Name: hello", "Name: hello"},
      {"a:b#c:d", "a:b:d", "a:b:b#c:d"},
      {"cut#here", "cut", "cut"},
      {"#abc", "", "#abc"},
      {":x#y", ":x", ":x"},
  };
  for (const auto& c : cases) {
    for (const bool older : {false, true}) {
      SCOPED_TRACE(c.sent + (older ? " 0x01c3" : " 0x040c"));
      notice_.chat.clear();
      notice_.noticeBoxes.clear();
      Feed(older ? Broadcast2(c.sent, 0x112233, 13)
                 : NoticeTextPacket(0x040c, c.sent, 13, 0x112233));
      const std::string shown = older ? c.by01c3 : c.by040c;
      ASSERT_EQ(notice_.noticeBoxes.size(), 1u);
      EXPECT_EQ(notice_.noticeBoxes[0].text, shown);
      EXPECT_EQ(notice_.LinesOf(UIMGR_CHATLINE), (std::vector<std::string>{shown + "/332211"}));
      EXPECT_EQ(notice_.LinesOf(UIMGR_CHATLINE2), (std::vector<std::string>{shown + "/332211"}));
      EXPECT_TRUE(notice_.ShowedChat());
      ASSERT_NE(notice_.Balloon(), nullptr);
      EXPECT_EQ(notice_.Balloon()->m_fontHeight, 13);
      EXPECT_EQ(notice_.Balloon()->m_textColor, 0x332211u);
    }
  }
}

// The balloon is made once, centred on an 800-wide screen at y 51, renewed by each notice and
// closed 20000 ms after the last one; the next notice makes a new one.
TEST_F(NoticeTextPackets, BalloonIsReusedAndClosedTwentySecondsAfterTheLastNotice) {
  Feed(NoticeTextPacket(0x040c, "first", 12, 0xFF0000));
  UIAlignedTextBox* balloon = notice_.Balloon();
  ASSERT_NE(balloon, nullptr);
  EXPECT_EQ(notice_.BalloonText(), "first");
  EXPECT_EQ(balloon->m_x, 400 - balloon->m_w / 2);
  EXPECT_EQ(balloon->m_y, 51);
  EXPECT_EQ(balloon->m_textColor, 0x0000FFu);

  clock_.Advance(15000);
  Feed(Broadcast2("second"));
  EXPECT_EQ(notice_.Balloon(), balloon) << "a second notice reuses the balloon";
  EXPECT_EQ(notice_.BalloonText(), "second");
  clock_.Advance(20000);
  notice_.UpdateBalloons();
  EXPECT_EQ(notice_.Balloon(), balloon) << "20000 ms counts from the last notice";
  clock_.Advance(1);
  notice_.UpdateBalloons();
  EXPECT_EQ(notice_.m_noticeBalloon, nullptr);
  windowMgr.OnProcess();  // the posted deletion
  Feed(Broadcast2("third"));
  ASSERT_NE(notice_.Balloon(), nullptr);
  EXPECT_EQ(notice_.BalloonText(), "third");
}

// Hostile broadcasts: below its header nothing is shown, at its header an empty text; a text
// longer than the 256-byte buffer is cut to 255 bytes; a zero byte ends the text.
TEST_F(NoticeTextPackets, BroadcastIsBoundedByItsLengthAndBuffer) {
  std::vector<uint8_t> shortOne = Broadcast2("");
  shortOne.pop_back();
  shortOne[2] = 15;
  Feed(shortOne);
  EXPECT_TRUE(notice_.noticeBoxes.empty());
  EXPECT_TRUE(notice_.chat.empty());

  Feed(Broadcast2(""));
  ASSERT_EQ(notice_.noticeBoxes.size(), 1u);
  EXPECT_EQ(notice_.noticeBoxes[0].text, "");

  Feed(Broadcast2(std::string(300, 'x')));
  EXPECT_EQ(notice_.noticeBoxes.back().text, std::string(255, 'x'));
  Feed(Broadcast2(std::string("ab\0cd", 5)));
  EXPECT_EQ(notice_.noticeBoxes.back().text, "ab");
}

// A font height the font layer cannot sensibly draw (the server's value, up to 32767) leaves the
// balloon's own height.
TEST_F(NoticeTextPackets, HostileFontHeightKeepsTheBalloonsOwn) {
  Feed(NoticeTextPacket(0x040c, "first", 20, 0));
  for (const int16_t height : {int16_t(30000), int16_t(65), int16_t(0), int16_t(-5)}) {
    Feed(Broadcast2("big", 0, height));
    EXPECT_EQ(notice_.Balloon()->m_fontHeight, 20) << height;
  }
  Feed(Broadcast2("ok", 0, 64));
  EXPECT_EQ(notice_.Balloon()->m_fontHeight, 64);
}

// Billing lines by service and plan at a fixed time (2026-03-04, UTC) with the expiry on
// 2026-03-14: China's own messages, the Korean texts everywhere else.
TEST_F(NoticeTextPackets, BillingLinesByServiceAndPlan) {
  const int32_t later = 1773446400, earlier = 1772000000;
  const int32_t remain = 3 * 3600 + 25 * 60 + 7;
  const struct {
    int32_t service, flags, expire, remain;
    std::string line;
  } cases[] = {
      {SERVICE_CHINA, 1, 86400 * 5 + 3, 0, "m1124"},
      {SERVICE_CHINA, 2, 0, remain, "m1125"},
      {SERVICE_CHINA, 7, 0, remain, ""},
      {SERVICE_KOREA, 2016, later, remain,
       Korean("프리미엄 정액 요금제") + std::string(" + Advanced Package")},
      {SERVICE_KOREA, 2006, later, remain,
       Korean("프리미엄 정액 요금제") + std::string(" + Exp UP + Item UP") +
           Korean(" (종료일시 : 2026/03/14 , 남은시간 : 3 시간 25 분 7 초)")},
      // Other services read the line in their own code page: English, never Korean bytes.
      {SERVICE_INDONESIA, 2008, later, 0, "Premium plan + Death Down (ends : 2026/03/14 )"},
      {SERVICE_KOREA, 2000, earlier, 61,
       Korean("프리미엄 정액 요금제") + std::string(Korean(" (남은시간 : 0 시간 1 분 1 초)"))},
      {SERVICE_KOREA, 100, later, remain,
       Korean("귀하는 혼합요금제 사용자 입니다. (종료일시 : 2026/03/14 , 남은시간 : 3 시간 25 분 7 "
              "초)")},
      {SERVICE_KOREA, 100, later, 0,
       Korean("귀하는 정액요금제 사용자 입니다. (종료일시 : 2026/03/14 )")},
      {SERVICE_KOREA, 100, later, -5, ""},
      {SERVICE_INDONESIA, 100, earlier, remain,
       "You are on a metered plan. (time left : 3 hours 25 minutes 7 seconds)"},
      {SERVICE_AMERICA, 5, later, 0, "The plan could not be asked for."},
      {SERVICE_KOREA, 100, earlier, 0, Korean("귀하는 무료요금제 사용자 입니다.")},
      {SERVICE_KOREA, 100, earlier, -1, ""},
      {SERVICE_KOREA, 1000, later, 0, Korean("PC방의 요금제 정보는 요청할 수 없습니다.")},
      {SERVICE_KOREA, 10000, later, 0, Korean("귀하는 옴브렐 2시간 무료요금제 사용자 입니다.")},
      {SERVICE_KOREA, 5, later, 0, Korean("과금정보 요청에 실패 했습니다.")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.service << " " << c.flags << " " << c.remain);
    g_clientInfo.m_serviceType = c.service;
    Feed(Billing(c.flags, c.expire, c.remain));
    const auto lines = notice_.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], c.line + "/ffffff");
    notice_.chat.clear();
  }
}

// The remaining play time: minutes for Indonesia, minutes and seconds of the two Korean plans,
// nothing for another plan or service.
TEST_F(NoticeTextPackets, PlayTimeLeftByServiceAndPlan) {
  const struct {
    int32_t service;
    uint32_t plan, seconds;
    std::string line;
  } cases[] = {
      {SERVICE_INDONESIA, 0, 125, "Sisa waktu voucher kamu adalah 2 menit."},
      {SERVICE_KOREA, 100, 125, Korean("개인 정액제 시간이 2분 5초 남았습니다.")},
      {SERVICE_KOREA, 200, 59, Korean("개인 정량제 시간이 0분 59초 남았습니다.")},
      {SERVICE_KOREA, 300, 125, ""},
      {SERVICE_AMERICA, 100, 125, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plan);
    g_clientInfo.m_serviceType = c.service;
    Feed(PacketBuilder(0x01c2, 10).U32(2, c.plan).U32(6, c.seconds).Build());
    EXPECT_EQ(notice_.Lines(), c.line.empty() ? std::vector<std::string>{}
                                              : std::vector<std::string>{c.line + "/ffffff"});
    notice_.chat.clear();
  }
}

TEST_F(NoticeTextPackets, NoEncryptionShowsTheErrorBox) {
  MessageBoxScript boxes;
  boxes.Expect("No Packet Encryption !!!");
  Feed(PacketBuilder(0x01c7, 2).Build());
  EXPECT_TRUE(boxes.AllSeen());
}

// The status display's timer: a duration, the end of a count-down, the start of a count-up and
// the fourth kind's frames; every kind, an unknown one too, shows the timer.
TEST_F(NoticeTextPackets, TimerKinds) {
  const uint32_t now = clock_.TimeMs();
  const struct {
    uint8_t kind;
    int32_t mode, value;
  } cases[] = {
      {0, 0, 90000}, {1, 2, int32_t(now + 90000)}, {2, 1, int32_t(now - 90000)}, {3, 3, 2729},
      {7, 3, 2729},  // unchanged from the case before
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.kind));
    g_session.m_timerShown = 0;
    Feed(PacketBuilder(0x01b1, 7).U8(2, c.kind).U32(3, 90).Build());
    EXPECT_EQ(g_session.m_timerMode, c.mode);
    EXPECT_EQ(g_session.m_timerValue, c.value);
    EXPECT_EQ(g_session.m_timerShown, 1);
  }
  g_session.m_timerShown = g_session.m_timerMode = g_session.m_timerValue = 0;
}

}  // namespace
}  // namespace qftest
