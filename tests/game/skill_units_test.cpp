// Skill units through the pump: first sight alternating for others' units and always for the
// player's own (one id kept), types below 45, text boards sent twice, removal, balloons with an
// unterminated text, trap activation by type and cell changes at the grid's edges.
#include <gtest/gtest.h>

#include "actor/text_board_actor.h"
#include "game/skill_packet_fixture.h"

namespace qftest {
namespace {

// Feeds raw skill-unit packets through the pump and checks what reaches the units, the world's
// lookup and the mode's list of unit ids. Units and boards that the handlers create come from the
// fixture's makers and are noted in units_ and boards_, while PlaceUnit puts a unit in the world
// without touching those vectors. The entry built here always carries 1 in its last byte, so a
// changing shown value cannot come from the packet.
std::vector<uint8_t> UnitEntry(uint32_t unit, uint32_t creator, uint8_t type, int16_t x = 5,
                               int16_t y = 6) {
  return PacketBuilder(0x011f, 16)
      .U32(2, unit)
      .U32(6, creator)
      .I16(10, x)
      .I16(12, y)
      .U8(14, type)
      .U8(15, 1)
      .Build();
}

// The text field runs from byte 17 to the packet's end at 97, so an 80-character text fills it and
// leaves no terminator.
std::vector<uint8_t> BoardEntry(uint32_t unit, std::string_view text, int16_t x, int16_t y,
                                uint8_t hasText = 1) {
  return PacketBuilder(0x01c9, 97)
      .U32(2, unit)
      .U32(6, 1234)
      .I16(10, x)
      .I16(12, y)
      .U8(14, 200)
      .U8(16, hasText)
      .Text(17, text, 80)
      .Build();
}

// A text board that draws nothing.
class QuietBoard : public TextBoardActor {
 public:
  // Counting instead of drawing shows how often a new text caused a rebuild.
  void BuildTexture() override { ++builds; }
  int builds = 0;
};

class SkillUnits : public SkillPacketTest {
 protected:
  void SetUp() override {
    SkillPacketTest::SetUp();
    // The makers are replaced before any packet is fed, so each unit the handlers make is a
    // recording one.
    skill_.m_objectMakers.skillUnit = [this]() -> SkillUnitActor* {
      auto* u = new RecordingUnit();
      units_.push_back(u);
      return u;
    };
    skill_.m_objectMakers.textBoard = [this]() -> SkillUnitActor* {
      auto* b = new QuietBoard();
      boards_.push_back(b);
      return b;
    };
    // The tests compare this list whole, so it has to start empty.
    skill_.m_skillUnitIds.clear();
  }
  std::vector<RecordingUnit*> units_;
  std::vector<QuietBoard*> boards_;
};

TEST_F(SkillUnits, FirstSightAlternatesForOthersAndStaysForOwnUnits) {
  // Three identical entries give first sight, repeat, first sight: shown is 1, 0, 1, and the id is
  // in the list after the third.
  for (int i = 0; i < 3; ++i) Feed(UnitEntry(kUnitId, 1234, 126));
  ASSERT_EQ(units_.size(), 1u);  // made once, found after
  std::vector<int> shown;
  for (const SkillUnitEntry& e : units_[0]->entries) shown.push_back(e.shown);
  EXPECT_EQ(shown, (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(skill_.m_skillUnitIds, (std::list<uint32_t>{kUnitId}));
  // The player's own unit is seen for the first time on every entry; its id is kept once.
  for (int i = 0; i < 3; ++i) Feed(UnitEntry(kUnitId + 1, kOwnId, 126));
  ASSERT_EQ(units_.size(), 2u);
  for (const SkillUnitEntry& e : units_[1]->entries) EXPECT_EQ(e.shown, 1);
  EXPECT_EQ(std::count(skill_.m_skillUnitIds.begin(), skill_.m_skillUnitIds.end(), kUnitId + 1), 1);
  const SkillUnitEntry& e = units_[1]->entries.back();
  EXPECT_EQ(e.unitId, int32_t(kUnitId + 1));
  EXPECT_EQ(e.creatorId, kOwnId);
  EXPECT_EQ(e.kind, 126);
  EXPECT_EQ(e.cellX, 5);
  EXPECT_EQ(e.cellY, 6);
  EXPECT_EQ(world_.FindSkillUnit(kUnitId + 1), units_[1]);
}

TEST_F(SkillUnits, TypesBelow45AreNotMadeButAnExistingUnitIsTold) {
  Feed(UnitEntry(kUnitId, 1234, 44));
  EXPECT_TRUE(units_.empty());
  EXPECT_EQ(world_.FindSkillUnit(kUnitId), nullptr);
  // This unit bypasses the maker, so units_ stays empty until the board entry below adds its
  // single unit.
  RecordingUnit* placed = PlaceUnit(kUnitId + 1);
  Feed(UnitEntry(kUnitId + 1, 1234, 44));
  EXPECT_EQ(placed->entries.size(), 1u);
  // 0x01c9 without a text is an ordinary entry.
  Feed(BoardEntry(kUnitId + 2, "ignored", 3, 3, 0));
  EXPECT_EQ(units_.size(), 1u);
  EXPECT_TRUE(boards_.empty());
}

TEST_F(SkillUnits, ATextBoardSentTwiceIsOneBoard) {
  Feed(BoardEntry(kUnitId, "hello", 4, 5));
  // The second entry has to reuse the board, replacing both text and cell; exactly 80 characters
  // must come back although nothing ends them.
  Feed(BoardEntry(kUnitId, std::string(80, 'y'), 7, 8));  // no terminator in the field
  ASSERT_EQ(boards_.size(), 1u);
  QuietBoard* b = boards_[0];
  EXPECT_EQ(world_.FindSkillUnit(kUnitId), b);
  EXPECT_EQ(b->m_text, std::string(80, 'y'));
  EXPECT_EQ(b->m_boardCellX, 7);
  EXPECT_EQ(b->m_boardCellY, 8);
  EXPECT_EQ(b->builds, 2);
  // Boards stay out of the id list that ordinary units enter on first sight.
  EXPECT_TRUE(skill_.m_skillUnitIds.empty());
  // One disappear takes it away.
  Feed(PacketBuilder(0x0120, 6).U32(2, kUnitId).Build());
  EXPECT_EQ(world_.FindSkillUnit(kUnitId), nullptr);
  Feed(PacketBuilder(0x0120, 6).U32(2, kUnitId).Build());  // already gone: nothing
}

TEST_F(SkillUnits, BalloonsAndTrapActivation) {
  RecordingUnit* unit = PlaceUnit(kUnitId);
  Feed(PacketBuilder(0x0191, 86).U32(2, kUnitId).Text(6, std::string(80, 'z'), 80).Build());
  ASSERT_EQ(unit->Count(SkillUnitActor::kMsgBalloon), 1u);
  Feed(PacketBuilder(0x0191, 86).U32(2, 999).Text(6, "nobody", 80).Build());
  struct Case {
    int32_t type;
    bool activated;
  };
  // 138 and 154 lie just outside the activated range, 139 and 153 are its two ends. The packet
  // carries only the unit id, so the type is set on the unit itself.
  for (const Case& c : {Case{138, false}, Case{139, true}, Case{153, true}, Case{154, false}}) {
    // Messages from the balloon and from earlier cases would otherwise add to the count.
    unit->msgs.clear();
    unit->SetJobId(c.type);
    Feed(PacketBuilder(0x01ac, 6).U32(2, kUnitId).Build());
    EXPECT_EQ(unit->Count(SkillUnitActor::kMsgShow), c.activated ? 1u : 0u) << c.type;
  }
}

TEST_F(SkillUnits, CellChangesInsideTheGridOnly) {
  struct Case {
    int16_t x, y;
    bool inside;
  };
  const Case cases[] = {{-1, 0, false},    {0, 0, true},         {kGrid - 1, 0, true},
                        {kGrid, 0, false}, {0, kGrid - 1, true}, {0, kGrid, false},
                        {0, -1, false},    {-32768, 5, false}};
  for (const Case& c : cases) {
    // With every cell back at 0, a 5 found afterwards can only come from this packet.
    for (AttrCell& cell : attr_.m_cells) cell.attr = 0;
    Feed(PacketBuilder(0x0192, 24).I16(2, c.x).I16(4, c.y).I16(6, 5).Build());
    int changed = 0;
    // The whole grid is scanned because a bad coordinate could change some other cell, which a
    // look at one position would miss.
    for (const AttrCell& cell : attr_.m_cells) changed += cell.attr == 5;
    EXPECT_EQ(changed, c.inside ? 1 : 0) << c.x << "," << c.y;
    if (c.inside) {
      // The count shows that one cell changed; this shows it was the right one.
      EXPECT_EQ(attr_.GetCell(c.x, c.y)->attr, 5);
    }
  }
}

}  // namespace
}  // namespace qftest
