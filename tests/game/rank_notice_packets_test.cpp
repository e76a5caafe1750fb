// The ranking, point, angel and sun-moon-star notices through the pump: the tables of every id
// and kind with an unterminated name and the rank-10 line, the point lines, the angel's stored
// value and balloon texts, and the sun-moon-star texts, effects and sound.
#include <gtest/gtest.h>

#include "actor/actor_services.h"
#include "game/notice_packet_fixture.h"
#include "game/packets/notice_lines.h"
#include "session/tables/code_page_text.h"

namespace qftest {
namespace {

// Adds just a packet builder to the base fixture. Tests that borrow session values or services
// save and restore them on their own.
class RankNoticePackets : public NoticePacketTest {
 protected:
  // A table of ten names: the first fills its 24 bytes, the others are "p2" ... "p10".
  static std::vector<uint8_t> Table(uint16_t id, size_t size, uint16_t kind = 0) {
    PacketBuilder b(id, size);
    for (int i = 0; i < 10; ++i) {
      // Names fill the bytes from 2 to 242 in steps of 24, and the points follow from 242 in steps
      // of 4. For i = 9 the name is at 218 and the points, 1000, are at 278.
      b.Text(2 + 24 * size_t(i), i == 0 ? std::string(24, 'A') : "p" + std::to_string(i + 1), 24);
      b.I32(242 + 4 * size_t(i), 100 * (i + 1));
    }
    // The longer form has two more bytes for the kind; in the 282-byte form there is no room and
    // `kind` is ignored.
    if (size == 284) b.U16(282, kind);
    return b.Build();
  }
};

TEST_F(RankNoticePackets, RankTablesOfEveryIdAndKind) {
  // `frame` colours the header and the footer, and `line` the ten ranks. Colours are hexadecimal
  // without leading zeros, so "50505" is 0x050505. For 0x0282 the kind selects the table.
  const struct {
    uint16_t id;
    size_t size;
    uint16_t kind;
    std::string header;
    std::string frame, line;
  } cases[] = {
      {0x0219, 282, 0, "========== BLACKSMITH RANK ============", "9b9b9b", "cdcdcd"},
      {0x021a, 282, 0, "=========== ALCHEMIST RANK =============", "9bcd9b", "cdffcd"},
      {0x0226, 282, 0, "============ TAEKWON RANK =============", "cd9b9b", "ffcdcd"},
      {0x0282, 284, 4050, "============ TAIMING RANK ===============", "9b9bcd", "cdcdff"},
      {0x0282, 284, 4051, "========== DEATHKNIGHT RANK ===========", "50505", "9b9b9b"},
      {0x0282, 284, 4052, "========== COLLECTOR RANK ===========", "9bcdcd", "cdffff"},
      {0x0238, 282, 0, "=========== SLAYER RANK ==============", "9b9b9b", "cdcdcd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " " << c.kind);
    notice_.chat.clear();
    Feed(Table(c.id, c.size, c.kind));
    const auto lines = notice_.Lines();
    // One header, ten ranks and one footer make 12, and the fixed indexes below rely on it.
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0], c.header + "/" + c.frame);
    // The unterminated name stops at its 24 bytes; rank 10 has no leading blank.
    EXPECT_EQ(lines[1], " [ 1 ] " + std::string(24, 'A') + "  :   100 POINT/" + c.line);
    // Names and points are right-aligned, so "p2" and "p10" end in the same column. The 24-letter
    // name is wider than its column and pushes the rest to the right instead of being cut.
    EXPECT_EQ(lines[2], " [ 2 ]               p2  :   200 POINT/" + c.line);
    EXPECT_EQ(lines[10], "[ 10 ]              p10  :  1000 POINT/" + c.line);
    const std::string footer(c.id == 0x0238 ? 38 : 43, '=');
    EXPECT_EQ(lines[11], footer + "/" + c.frame);
    EXPECT_FALSE(notice_.ShowedChat());
  }
  // A kind without texts of its own, and a table cut short, show nothing.
  notice_.chat.clear();
  Feed(Table(0x0282, 284, 4053));
  // The cut table goes straight to the function instead of through the pump. The view ends at 281
  // of 282 bytes, one short of rank 10's points, and the call must return false.
  std::vector<uint8_t> cut = Table(0x0219, 282);
  EXPECT_TRUE(notice_.chat.empty());
  EXPECT_FALSE(notice::ShowRankTable(notice_, PacketView(cut.data(), 281), {"", "", 0, 0}));
}

TEST_F(RankNoticePackets, PointLinesByIdAndKind) {
  // Messages 901 and 1209 get formats with two numbers, so their rows show the order of the
  // arguments. The -7 must stay signed. The other messages have no placeholders and appear as they
  // are.
  LoadNumberedMsgTable(kit_, {{901, "+%d=%d"}, {1209, "dk %d %d"}}, SERVICE_KOREA + 1);
  const struct {
    // Only 0x0280 carries a kind, at 10, and it chooses the message. An empty `line` means that no
    // chat line is expected at all, as for kind 4049.
    std::vector<uint8_t> packet;
    std::string line;
  } cases[] = {
      {PacketBuilder(0x021b, 10).I32(2, 5).I32(6, -7).Build(), "+5=-7/cdcdcd"},
      {PacketBuilder(0x021c, 10).I32(2, 5).I32(6, 7).Build(), "m902/cdffcd"},
      {PacketBuilder(0x0224, 10).I32(2, 5).I32(6, 7).Build(), "m926/ffcdcd"},
      {PacketBuilder(0x0280, 12).I32(2, 5).I32(6, 7).U16(10, 4050).Build(), "m1189/ffcdcd"},
      {PacketBuilder(0x0280, 12).I32(2, 5).I32(6, 7).U16(10, 4051).Build(), "dk 5 7/ffcdcd"},
      {PacketBuilder(0x0280, 12).I32(2, 5).I32(6, 7).U16(10, 4052).Build(), "m1264/ffcdcd"},
      {PacketBuilder(0x0280, 12).I32(2, 5).I32(6, 7).U16(10, 4049).Build(), ""},
  };
  for (const auto& c : cases) {
    notice_.chat.clear();
    Feed(c.packet);
    EXPECT_EQ(notice_.Lines(),
              c.line.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.line});
  }
}

// The angel's type 100 only stores its value; the other types show in the balloon (font 14).
TEST_F(RankNoticePackets, AngelMessages) {
  LoadNumberedMsgTable(kit_, {{1195, "stat %s"}, {1196, "n %d"}}, SERVICE_KOREA + 1);
  // The stored value belongs to the shared session, so it is put back once the check is done.
  const int16_t saved = g_session.m_angelMsgValue;
  Feed(PacketBuilder(0x0285, 6).U16(2, 100).U16(4, 77).Build());
  EXPECT_EQ(g_session.m_angelMsgValue, 77);
  EXPECT_EQ(notice_.Balloon(), nullptr);
  g_session.m_angelMsgValue = saved;

  const struct {
    uint16_t type, value;
    std::string text;
  } cases[] = {
      {2, 0, "m1193"},  {3, 0, "m1194"},  {4, 1, "stat AGI"}, {4, 9, "stat LUK"}, {5, 42, "n 42"},
      {11, 0, "m1206"}, {12, 0, "m1207"}, {15, 0, "m1208"},   {6, 0, "???"},
  };
  for (const auto& c : cases) {
    Feed(PacketBuilder(0x0285, 6).U16(2, c.type).U16(4, c.value).Build());
    EXPECT_EQ(notice_.BalloonText(), c.text) << c.type;
    EXPECT_EQ(notice_.Balloon()->m_textColor, 0xc8c8ffu);
    EXPECT_EQ(notice_.Balloon()->m_fontHeight, 14);
  }
  EXPECT_TRUE(notice_.chat.empty());
}

// The sun, moon and star notices: texts by type and which, the monster's class name for an empty
// name, the reminder's effect and sound, the other types' effects.
TEST_F(RankNoticePackets, SunMoonStarNotices) {
  // The "hunt" cases need a class name for 1002, so the names are filled in if they are not there
  // yet.
  if (g_session.GetJobName(1002)[0] == '\0') g_session.FillClassNames();
  const std::string poring = g_session.GetJobName(1002);
  // With an empty class name, the cases for 1002 and for the nameless 999999 would expect the same
  // text and the fallback would go untested.
  ASSERT_FALSE(poring.empty());
  LoadNumberedMsgTable(kit_, {{838, "moon %s %s"}, {844, "hunt %s %s"}, {927, "%s at %d"}},
                       SERVICE_KOREA + 1);
  std::vector<std::string> waves;
  auto& services = GetActorServices();
  const auto savedWave = services.playWave;
  // The stub records each call as one string: name, position, far and near distance, volume. The
  // numbers are cut to integers for comparison.
  services.playWave = [&](const char* name, float x, float y, float z, int far, int near,
                          float volume) {
    waves.push_back(std::string(name) + " " + std::to_string(int(x)) + "," +
                    std::to_string(int(y)) + "," + std::to_string(int(z)) + " " +
                    std::to_string(far) + " " + std::to_string(near) + " " +
                    std::to_string(int(volume)));
  };
  const std::string own = g_session.GetCharName();
  // Type 0 with `which` 3 expects a box with empty text, not a missing one. For type 20 `which` is
  // printed as a number, so 45 gives "map at 45". Type 40 prints `number`.
  const struct {
    uint8_t type, which;
    std::string name;
    uint32_t number;
    std::string text;
    std::vector<int32_t> effects;
    bool sound;
  } cases[] = {
      {0, 1, "prontera", 0, "moon " + own + " prontera", {}, false},
      {0, 3, "prontera", 0, "", {}, false},
      {10, 1, "", 1002, "hunt " + own + " " + poring, {}, false},
      {10, 1, "Named", 1002, "hunt " + own + " Named", {}, false},
      {10, 1, "", 999999, "hunt " + own + " ", {}, false},
      {1, 0, "x", 0, "m840", {543}, true},
      {11, 2, "", 1002, "m848", {543}, true},
      {20, 45, "map", 0, "map at 45", {543}, false},
      {21, 0, "x", 0, "m1190", {543}, false},
      {30, 0, "", 0, "m1033", {432}, false},
      {40, 0, "", 77, "Target HP : 77", {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.type) << " " << int(c.which) << " " << c.name);
    notice_.noticeBoxes.clear();
    // The player's effects pile up over the cases, so the count before the packet marks where this
    // case's own effects begin.
    const size_t effectsBefore = player_->EffectIds().size();
    waves.clear();
    Feed(PacketBuilder(0x020e, 32)
             .Text(2, c.name, 24)
             .U32(26, c.number)
             .U8(30, c.which)
             .U8(31, c.type)
             .Build());
    ASSERT_EQ(notice_.noticeBoxes.size(), 1u);
    EXPECT_EQ(notice_.noticeBoxes[0].text, c.text);
    EXPECT_EQ(notice_.noticeBoxes[0].textColour, 0xffc8c8u);
    const std::vector<int32_t> effects = player_->EffectIds();
    EXPECT_EQ(std::vector<int32_t>(effects.begin() + long(effectsBefore), effects.end()),
              c.effects);
    EXPECT_EQ(waves, c.sound ? std::vector<std::string>{std::string(Korean("effect\\T_피링.wav")) +
                                                        " 0,-250,0 250 40 1"}
                             : std::vector<std::string>{});
  }
  // The stub refers to the local `waves`, so it must not stay installed once this function has
  // returned.
  services.playWave = savedWave;
}

}  // namespace
}  // namespace qftest
