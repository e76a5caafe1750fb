// The long-damage skill act and the text packets through the pump: 32-bit damage, a null actor's
// shout, a monster without a table entry, the two target effects; coloured chat (ignored actors,
// actors out of sight, long texts), formatted messages (only "%s" takes a value, double-byte
// pairs stepped over, values bounded by the packet, four values show nothing), messages by id,
// the hunting list's bound and the divorce line.
#include <gtest/gtest.h>

#include "core/client_info.h"
#include "game/packets/skill_use_cues.h"
#include "game/skill_packet_fixture.h"
#include "support/numbered_msg_table.h"

namespace qftest {
namespace {

std::vector<uint8_t> SkillAct2(uint16_t skill, uint32_t source, uint32_t target, int32_t damage,
                               int16_t level) {
  return PacketBuilder(0x01de, 33)
      .U16(2, skill)
      .U32(4, source)
      .U32(8, target)
      .U32(12, 700)
      .U32(16, 300)
      .U32(20, 200)
      .I32(24, damage)
      .I16(28, level)
      .I16(30, 2)
      .U8(32, 8)
      .Build();
}

class LongDamageAndTexts : public SkillPacketTest {
 protected:
  void TearDown() override {
    ResetMsgStringTable();
    g_session.ClearIgnoredIds();
    SkillPacketTest::TearDown();
  }
  // Message texts of the test's own (every other id n is "m<n>").
  void Messages(const std::map<int, std::string>& own) {
    TempGameRoot root;
    LoadNumberedMsgTable(root, own, SERVICE_KOREA + 1);
  }
  std::vector<uint8_t> Formatted(uint16_t msgId, std::string_view args) {
    return PacketBuilder::Variable(0x02c2).U16(4, msgId).Append(args).Build();
  }
};

TEST_F(LongDamageAndTexts, LongDamageAct) {
  RecordingActor* other = Place(kPlayerId, 0);
  Feed(SkillAct2(5, kPlayerId, kOwnId, 1234567, 3));
  ASSERT_EQ(other->Of(OM_SKILL_ACTION).size(), 1u);
  EXPECT_EQ(other->Of(OM_SKILL_ACTION)[0].skill.damage, 1234567);
  EXPECT_EQ(other->Of(OM_SKILL_ACTION)[0].skill.slideX, -1);
  // Nobody acted: the shout still goes, with a null actor.
  Feed(SkillAct2(5, 999999, kOwnId, -1, 2));
  const std::vector<ModeMsg> shouts = skill_.Of(MM_SKILL_SHOUT);
  ASSERT_EQ(shouts.size(), 2u);
  EXPECT_EQ(shouts[1].b, 0);
  EXPECT_EQ(shouts[1].c, 2);
  // A monster whose class has no entry: no action, no shout.
  SetMonsterSkills({});
  RecordingActor* monster = Place(kMonsterId, kPoring);
  monster->actions.clear();
  Feed(SkillAct2(5, kMonsterId, kOwnId, 10, 1));
  EXPECT_EQ(skill_.Of(MM_SKILL_SHOUT).size(), 2u);
  for (const auto& a : monster->actions) EXPECT_NE(a[1], 1);
}

TEST_F(LongDamageAndTexts, TargetEffectsOfTwoSkills) {
  RecordingActor* other = Place(kPlayerId, 0);
  RecordingActor* target = Place(kMonsterId, kPoring);
  const int32_t venom = skill_cues::EffectIdOf("EF_VENOMSPLASHER");
  const int32_t devil = skill_cues::EffectIdOf("EF_DEVIL");
  Feed(SkillAct2(141, kPlayerId, kMonsterId, 10, 2));  // only at level -1
  EXPECT_TRUE(target->EffectIds().empty());
  Feed(SkillAct2(141, kPlayerId, kMonsterId, 10, -1));
  Feed(SkillAct2(662, kPlayerId, kMonsterId, 10, 1));
  Feed(SkillAct2(662, kPlayerId, kPlayerId, 10, 1));  // not on the actor itself
  Feed(SkillAct2(662, 999999, kMonsterId, 10, 1));    // nor without an acting actor
  EXPECT_EQ(target->EffectIds(), (std::vector<int32_t>{venom, devil}));
  const std::vector<int32_t> own = other->EffectIds();
  EXPECT_EQ(std::count(own.begin(), own.end(), devil), 0);
}

TEST_F(LongDamageAndTexts, ColourChat) {
  RecordingActor* other = Place(kPlayerId, 0);
  auto chat = [](uint32_t actor, uint32_t colour, std::string_view text) {
    return PacketBuilder::Variable(0x02c1).U32(4, actor).U32(8, colour).Append(text).Build();
  };
  Feed(chat(kPlayerId, 0x00112233, std::string("hi there") + '\0'));
  Feed(chat(999999, 0x00445566, "out of sight, unterminated"));
  Feed(chat(kPlayerId, 1, std::string(300, 'w')));
  g_session.AddIgnoredId(kPlayerId);
  Feed(chat(kPlayerId, 2, "ignored"));
  ASSERT_EQ(skill_.Texts(), (std::vector<std::string>{"hi there", "out of sight, unterminated",
                                                      std::string(259, 'w')}));
  EXPECT_EQ(skill_.lines[0].colour, 0x00112233u);
  ASSERT_EQ(other->Of(OM_SHOW_BALLOON).size(), 2u);
  EXPECT_EQ(other->Of(OM_SHOW_BALLOON)[0].b, 0x00112233);
}

TEST(FormatMsgTextValues, OnlyPercentSTakesAValue) {
  struct Case {
    const char* format;
    std::vector<std::string> values;
    size_t count;
    std::string want;
  };
  // "\xB0\xA1" is one double-byte character of code page 949; "\xB0%s" puts a '%' where a trail
  // byte would be: stepped over as the pair, it is no directive.
  const Case cases[] = {
      {"%s%s", {"a", "b"}, 2, "ab"},
      {"\xB0\xA1%s\xB0\xA1%s", {"x", "y"}, 2, "\xB0\xA1x\xB0\xA1y"},
      {"\xB0%s", {"x"}, 0, "\xB0%s"},
      {"%d %s %n", {"v"}, 1, "%d v %n"},
      {"100%% %s", {"v"}, 1, "100%% v"},
      {"no values", {}, 0, "no values"},
      {"%s and %s", {"only"}, 2, "only and "},
      {"%", {}, 0, "%"},
      {"%s%s%s%s", {"a", "b", "c"}, 4, "abc"},
  };
  const int32_t savedCodePage = g_codePage;
  g_codePage = 949;
  for (const Case& c : cases) {
    EXPECT_EQ(CountMsgTextValues(c.format), c.count) << c.format;
    EXPECT_EQ(FormatMsgTextValues(c.format, c.values), c.want) << c.format;
  }
  EXPECT_EQ(CountMsgTextValues(nullptr), 0u);
  g_codePage = savedCodePage;
}

TEST_F(LongDamageAndTexts, FormattedMessages) {
  Messages({{500, "%s meets %s"},
            {501, "plain text"},
            {502, "%s%s%s%s"},
            {503, "[%s|%s|%s]"},
            {504, "%d %s %n"}});
  struct Case {
    uint16_t msgId;
    std::string args;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {500, std::string("Ann\0Bob\0Cid\0", 12), {"Ann meets Bob"}},
      {501, "unused", {"plain text"}},
      {502, std::string("a\0b\0c\0d\0", 8), {}},
      // The last value runs to the packet's end when its terminator is missing.
      {503, std::string("x\0yz", 4), {"[x|yz|]"}},
      {503, "", {"[||]"}},
      {504, std::string("v\0", 2), {"%d v %n"}},
  };
  for (const Case& c : cases) {
    skill_.lines.clear();
    Feed(Formatted(c.msgId, c.args));
    EXPECT_EQ(skill_.Texts(), c.want) << c.msgId;
    for (const SeenLine& l : skill_.lines) EXPECT_EQ(l.colour, 0x00FFFFFFu);
  }
  // A line longer than 259 bytes is cut.
  skill_.lines.clear();
  Feed(Formatted(500, std::string(200, 'a') + '\0' + std::string(200, 'b')));
  ASSERT_EQ(skill_.Texts().size(), 1u);
  EXPECT_EQ(skill_.Texts()[0].size(), 259u);
}

TEST_F(LongDamageAndTexts, MessageIdsHuntingListAndDivorce) {
  Messages({{836, "%s and %s part"}});
  for (uint16_t id : {1221, 1222, 1223}) Feed(PacketBuilder(0x0291, 4).U16(2, id).Build());
  std::vector<uint32_t> colours;
  for (const SeenLine& l : skill_.lines)
    if (l.message == UIMGR_CHATLINE2) colours.push_back(l.colour);
  EXPECT_EQ(colours, (std::vector<uint32_t>{0x000000FF, 0x000000FF, 0x00FFFFFF}));
  EXPECT_EQ(skill_.Texts(), (std::vector<std::string>{"m1221", "m1222", "m1223"}));
  // The hunting list: at most 5000 bytes of its text.
  skill_.lines.clear();
  Feed(PacketBuilder::Variable(0x027a).Append(std::string(6000, 'h')).Build());
  ASSERT_EQ(skill_.Texts().size(), 3u);
  EXPECT_EQ(skill_.Texts()[1], std::string(5000, 'h'));
  EXPECT_EQ(skill_.lines[0].colour, 0x009BCD9Bu);
  EXPECT_EQ(skill_.lines[1].colour, 0x00CDFFCDu);
  skill_.lines.clear();
  Feed(PacketBuilder(0x0205, 26).Text(2, std::string(24, 'p'), 24).Build());
  ASSERT_EQ(skill_.Texts().size(), 1u);
  EXPECT_EQ(skill_.Texts()[0],
            std::string(g_session.GetCharName()) + " and " + std::string(24, 'p') + " part");
  EXPECT_EQ(skill_.lines[0].message, UIMGR_SHOWCHAT);
}

}  // namespace
}  // namespace qftest
