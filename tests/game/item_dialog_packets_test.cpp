// The item dialog packets through the pump: the selection lists (copies of their entries, empty
// lists, partial entries), the service results with their inventory changes and effects, the
// item-use answer of the player and of others, the equipped ammunition and the refused actions.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/deal_packet_fixture.h"

namespace qftest {
namespace {

// Builds raw packets, passes them to Feed and reads back what the handlers left: the messages
// recorded per window in windows_, the chat lines and boxes of deal_, the effects of player_ and
// the items held in g_session. The static helpers lay out list bodies and build the item names
// that expected lines contain. Recorders and inventory keep their contents from one Feed to the
// next within a test, so many cases clear chat, windows or effects first, and several tables
// depend on the order of their rows.
class ItemDialogPackets : public DealPacketTest {
 protected:
  // Values stand two bytes apart from offset 4, after the id and length. A trailing of 1 adds half
  // a value, which must not be read as an entry; the literal holds two bytes with its terminator,
  // so trailing can be 2 at most.
  static std::vector<uint8_t> Indexes(uint16_t id, std::initializer_list<uint16_t> values,
                                      size_t trailing = 0) {
    PacketBuilder b = PacketBuilder::Variable(id);
    size_t at = 4;
    for (uint16_t v : values) {
      b.U16(at, v);
      at += 2;
    }
    if (trailing) b.Raw(at, "\x09", trailing);
    return b.Build();
  }
  // The write at offset 12 of an entry reaches its last byte, so the final entry is whole. With
  // count 2 the second entry starts at 17 and holds -11, then 1102 at 19 and 0xA1 at 29.
  static std::vector<uint8_t> Entries13(uint16_t id, int count) {
    PacketBuilder b = PacketBuilder::Variable(id);
    for (int i = 0; i < count; ++i) {
      const size_t at = 4 + 13 * size_t(i);
      b.I16(at, int16_t(-10 - i)).U16(at + 2, uint16_t(1101 + i)).U8(at + 12, uint8_t(0xA0 + i));
    }
    return b.Build();
  }
  std::string PlayerName(int32_t itemId) {
    ItemInfo item;
    item.SetItemName(itemId);
    item.m_isIdentified = 1;
    char name[ItemInfo::kNameBufferSize] = {};
    return item.GetFullName(name);
  }
};

TEST_F(ItemDialogPackets, AppraisalAndCombinationListsNameTheHeldItems) {
  Give(3, 1101, 1);
  Give(5, 2301, 1);
  deal_.m_compositionCardIndex = 11;
  const struct {
    uint16_t id;
    int window;
    std::vector<int> ids;
  } cases[] = {
      {0x0177, WID_ITEMIDENTIFYWND, {75, 31, 31, 60}},
      {0x017b, WID_ITEMCOMPOSITIONWND, {75, 77, 31, 31, 60}},
  };
  for (const auto& c : cases) {
    // Index 8 is not held and the extra byte is half an index, so just 3 and 5 give rows.
    Feed(Indexes(c.id, {3, 8, 5}, 1));
    EXPECT_EQ(windows_.MessageIds(c.window), c.ids) << c.id;
    std::vector<std::pair<std::string, intptr_t>> rows;
    for (const WindowMsg& m : windows_.Of(c.window))
      if (m.message == 31) rows.push_back({m.data, m.a[1]});
    EXPECT_EQ(rows, (std::vector<std::pair<std::string, intptr_t>>{{"1101", 3}, {"2301", 5}}));
  }
  EXPECT_EQ(windows_.Of(WID_ITEMCOMPOSITIONWND)[1].a[0], 11);
}

TEST_F(ItemDialogPackets, ItemChoiceListsOpenOnlyWithEntries) {
  const struct {
    uint16_t id;
    int window;
  } cases[] = {
      {0x018d, WID_ITEMSELECTWND}, {0x01fc, WID_ITEMSELECTWND107}, {0x0221, WID_ITEMSELECTWND111}};
  for (const auto& c : cases) {
    deal_.boxes.clear();
    // Seven bytes are too few for one entry in all three layouts, 8 bytes for 0x018d and 13 for
    // the other two, so box 424 is shown in place of the window.
    Feed(PacketBuilder::Variable(c.id).Raw(4, "\x01\x02\x03\x04\x05\x06\x07", 7).Build());
    EXPECT_EQ(deal_.boxes, (std::vector<int32_t>{424})) << c.id << ": a partial entry is none";
    EXPECT_FALSE(Open(c.window)) << c.id;
  }
  // Making: the product ids.
  Feed(PacketBuilder::Variable(0x018d).U16(4, 501).U16(12, 502).U16(18, 0).Build());
  // The entries lie 8 bytes apart, at 4 and 12. The zero written at 18 stretches the packet to 20
  // bytes so that the second entry is complete.
  std::vector<intptr_t> products;
  for (const WindowMsg& m : windows_.Of(WID_ITEMSELECTWND)) products.push_back(m.a[0]);
  EXPECT_EQ(products, (std::vector<intptr_t>{501, 502}));
  // Repair: a copy of each 13-byte entry, taken while the packet's buffer is gone.
  Feed(Entries13(0x01fc, 2));
  const auto& repairs = windows_.Of(WID_ITEMSELECTWND107);
  ASSERT_EQ(repairs.size(), 2u);
  EXPECT_EQ(repairs[1].data.size(), 13u);
  EXPECT_EQ(uint8_t(repairs[1].data[2]), 1102 & 0xff);
  EXPECT_EQ(uint8_t(repairs[1].data[12]), 0xA1);
  EXPECT_NE(repairs[0].a[0], 0);
  // Refining: (item id, value); the window is not made again.
  windowMgr.MakeWindow(WID_ITEMSELECTWND111);
  Feed(Entries13(0x0221, 2));
  EXPECT_EQ(windows_.MadeCount(WID_ITEMSELECTWND111), 1);
  const auto& refines = windows_.Of(WID_ITEMSELECTWND111);
  ASSERT_EQ(refines.size(), 2u);
  // The fields change places on the way: the id from offset 2 comes first, the value from offset 0
  // second.
  EXPECT_EQ(refines[0].a[0], 1101);
  EXPECT_EQ(refines[0].a[1], -10);
  // A second making list replaces the first window.
  Feed(PacketBuilder::Variable(0x018d).U16(4, 503).U16(10, 0).Build());
  EXPECT_EQ(windows_.MadeCount(WID_ITEMSELECTWND), 2);
}

TEST_F(ItemDialogPackets, SelectionListsAndAutoSpells) {
  Feed(Indexes(0x01ad, {7, 9}, 1));
  std::vector<std::pair<int, std::string>> got;
  // Message 34 carries a number and the others text, so both are flattened to strings to compare
  // the order of all messages at once.
  for (const WindowMsg& m : windows_.Of(WID_LISTSELECTWND94))
    got.push_back({m.message, m.message == 34 ? std::to_string(m.a[0]) : m.data});
  EXPECT_EQ(got,
            (std::vector<std::pair<int, std::string>>{{75, ""}, {31, "7"}, {31, "9"}, {34, "2"}}));
  windows_.Clear();
  // In this packet the first value is not a row: 4 goes into message 34, sent before the rows 5
  // and 6.
  Feed(Indexes(0x025a, {4, 5, 6}));
  got.clear();
  for (const WindowMsg& m : windows_.Of(WID_LISTSELECTWND94))
    got.push_back({m.message, m.message == 34 ? std::to_string(m.a[0]) : m.data});
  EXPECT_EQ(got,
            (std::vector<std::pair<int, std::string>>{{75, ""}, {34, "4"}, {31, "5"}, {31, "6"}}));

  Feed(PacketBuilder(0x01cd, 30).Build());
  EXPECT_FALSE(Open(WID_LISTSELECTWND99)) << "seven empty ids";
  // Offsets 6 and 26 are the second and the seventh id. The empty slots between them are skipped,
  // and 0xFFFFFFFF arrives as -1, so a negative id is not taken for an empty one.
  Feed(PacketBuilder(0x01cd, 30).U32(6, 14).U32(26, 0xFFFFFFFF).Build());
  std::vector<intptr_t> spells;
  for (const WindowMsg& m : windows_.Of(WID_LISTSELECTWND99)) spells.push_back(m.a[0]);
  EXPECT_EQ(spells, (std::vector<intptr_t>{14, -1}));
}

TEST_F(ItemDialogPackets, AppraisalCombinationAndRepairResults) {
  ItemInfo sword = Item(3, 1101, 1, 4);
  sword.m_isIdentified = 0;
  g_session.AddInventoryItem(sword);
  // Results 1, 0 and 2 in turn: a refusal in red, a success, and a value without a line, so three
  // packets leave two lines.
  Feed(PacketBuilder(0x0179, 5).U16(2, 3).U8(4, 1).Build());
  Feed(PacketBuilder(0x0179, 5).U16(2, 3).U8(4, 0).Build());
  Feed(PacketBuilder(0x0179, 5).U16(2, 3).U8(4, 2).Build());
  EXPECT_EQ(deal_.Lines(), (std::vector<std::string>{Msg(492) + "/ff", Msg(491) + "/ffff00"}));
  EXPECT_EQ(g_session.GetInventoryItem(3).m_isIdentified, 1);

  // The card goes into the first free card word; a target without one still uses the card up.
  const struct {
    std::array<int32_t, 4> cards, after;
  } cases[] = {{{4001, 0, 0, 0}, {4001, 4002, 0, 0}}, {{1, 2, 3, 4}, {1, 2, 3, 4}}};
  for (const auto& c : cases) {
    ItemInfo target = Item(5, 1102, 1, 4);
    target.m_cards = c.cards;
    g_session.UpdateInventoryItem(target);
    // Two cards are given so that one must remain; removing the whole stack would show.
    Give(6, 4002, 2, 6);
    Feed(PacketBuilder(0x017d, 7).U16(2, 5).U16(4, 6).U8(6, 0).Build());
    EXPECT_EQ(g_session.GetInventoryItem(5).m_cards, c.after);
    EXPECT_EQ(Held(6), 1);
    g_session.DecItem(6, 10);
  }
  deal_.chat.clear();
  Feed(PacketBuilder(0x017d, 7).U16(2, 5).U16(4, 6).U8(6, 1).Build());
  Feed(PacketBuilder(0x017d, 7).U16(2, 5).U16(4, 77).U8(6, 0).Build());  // no card: line only
  EXPECT_EQ(deal_.Lines(), (std::vector<std::string>{Msg(494) + "/ff", Msg(493) + "/ffff00"}));

  deal_.chat.clear();
  for (uint8_t r : {0, 1, 2}) Feed(PacketBuilder(0x01fe, 5).U16(2, 3).U8(4, r).Build());
  EXPECT_EQ(deal_.Lines(), (std::vector<std::string>{Msg(813) + "/ffff00", Msg(814) + "/ff"}));
}

TEST_F(ItemDialogPackets, RefineAndMakingResultsShowTheirEffects) {
  Give(4, 1101, 1, 4);
  const struct {
    // The level is the new refining level itself, not a change to it: the stored value goes 5, 4,
    // 9 over the rows.
    int16_t result, level;
    std::vector<std::string> lines;
    std::vector<int32_t> effects;
  } refines[] = {
      {0, 5, {Msg(498) + "/ffff00"}, {154}}, {1, 4, {Msg(499) + "/ffff00"}, {155}}, {5, 9, {}, {}}};
  for (const auto& r : refines) {
    deal_.chat.clear();
    player_->DetachEffects();
    Feed(PacketBuilder(0x0188, 8).I16(2, r.result).U16(4, 4).I16(6, r.level).Build());
    EXPECT_EQ(deal_.Lines(), r.lines) << r.result;
    EXPECT_EQ(player_->EffectIds(), r.effects) << r.result;
    EXPECT_EQ(g_session.GetInventoryItem(4).m_refiningLevel, r.level) << "stored for every result";
  }

  const std::string made = FormatMsgStr(431, {PlayerName(501).c_str()});
  const std::string failed = FormatMsgStr(430, {PlayerName(501).c_str()});
  const struct {
    // Results 2 and 3 share the lines of 0 and 1 and differ in their effects alone, 305 and 306
    // instead of 154 and 155.
    int16_t result;
    std::vector<int32_t> effects;
    std::string line;
  } makes[] = {{0, {154}, made + "/ffff00"},
               {1, {155}, failed + "/ff"},
               {2, {305}, made + "/ffff00"},
               {3, {306}, failed + "/ff"}};
  for (const auto& m : makes) {
    deal_.chat.clear();
    player_->DetachEffects();
    Feed(PacketBuilder(0x018f, 6).I16(2, m.result).U16(4, 501).Build());
    EXPECT_EQ(player_->EffectIds(), m.effects) << m.result;
    EXPECT_EQ(deal_.Lines(), (std::vector<std::string>{m.line})) << m.result;
  }
  // A potion effect still shown is stopped before it starts again.
  player_->DetachEffects();
  Feed(PacketBuilder(0x018f, 6).I16(2, 2).U16(4, 501).Build());
  Feed(PacketBuilder(0x018f, 6).I16(2, 2).U16(4, 501).Build());
  EXPECT_EQ(player_->Of(OM_STOP_EFFECT).size(), 1u);
}

TEST_F(ItemDialogPackets, WeaponRefineLinesFormatOnlyTheirOwnConversions) {
  // The %n and %d in 913 have no argument behind them. Given to printf, that text would read
  // arguments that do not exist, and %n would write through one, so just %s may be replaced.
  LoadNumberedMsgTable(kit_, {{911, "%s done"}, {913, "%n %s %d%"}}, SERVICE_KOREA + 1);
  const std::string name = PlayerName(1101);
  const struct {
    // Values past 3 add no line, up to the largest unsigned one, which as a signed number would be
    // -1 and slip under an upper bound.
    uint32_t result;
    std::vector<std::string> lines;
  } cases[] = {{0, {name + " done/ffff00"}},
               {1, {Msg(912) + "/cdcd00"}},
               {2, {"%n " + name + " %d%/c8c8ff"}},
               {3, {Msg(914) + "/c8c8ff"}},
               {4, {}},
               {0xFFFFFFFF, {}}};
  for (const auto& c : cases) {
    deal_.chat.clear();
    Feed(PacketBuilder(0x0223, 8).U32(2, c.result).U16(6, 1101).Build());
    EXPECT_EQ(deal_.Lines(), c.lines) << c.result;
  }
}

TEST_F(ItemDialogPackets, ItemUseByThePlayerAndByOthers) {
  auto* other = new RecordingActor();
  other->m_gid = 3100;
  world_.m_actorList.push_back(other);
  world_.m_objectList.push_back(other);
  Give(2, 501, 5);
  // The user's id at 6 decides whose use it is. The amount at 10 is what remains of the stack, not
  // the number used.
  const auto use = [](uint32_t user, int16_t remaining, uint8_t result) {
    return PacketBuilder(0x01c8, 13)
        .U16(2, 2)
        .U16(4, 501)
        .U32(6, user)
        .I16(10, remaining)
        .U8(12, result)
        .Build();
  };
  const struct {
    const char* label;
    std::vector<uint8_t> packet;
    // The rows run in order on one stack of 5. Another's use leaves both the stack and the pending
    // flag; a refusal frees the flag but its remaining amount of 1 is ignored; 30 is above the 4
    // held and removes nothing; 0 removes the entry, which Held reports as -1.
    int32_t held, pending;
  } cases[] = {
      {"another player's use", use(3100, 0, 1), 5, 1},
      {"refused", use(kOwnId, 1, 0), 5, 0},
      {"used one", use(kOwnId, 4, 1), 4, 0},
      {"more remaining than held", use(kOwnId, 30, 1), 4, 0},
      {"used up", use(kOwnId, 0, 1), -1, 0},
  };
  for (const auto& c : cases) {
    deal_.m_isUseItemPending = 1;
    Feed(c.packet);
    EXPECT_EQ(Held(2), c.held) << c.label;
    EXPECT_EQ(deal_.m_isUseItemPending, c.pending) << c.label;
  }
  // The use's effect replaces every copy of it the user still shows: one remains.
  other->LaunchEffect(204, vector3d{0, 0, 0}, 0);
  other->LaunchEffect(204, vector3d{0, 0, 0}, 0);
  Feed(use(3100, 0, 1));
  const std::vector<int32_t> ids = other->EffectIds();
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 204), 1);
}

TEST_F(ItemDialogPackets, AmmunitionAndRefusedActions) {
  Feed(PacketBuilder(0x013c, 4).U16(2, 12).Build());
  EXPECT_EQ(g_session.m_arrowIndex, 12);
  // The wear clock is set 2000 ms back from the fake time of 100000, so the next wear request,
  // which waits 2000 ms, can go at once.
  EXPECT_EQ(deal_.m_lastWearEquipTime, 100000u - 2000u);

  const struct {
    // For kind 3 the job picks the text: 12 and 4035 give 1040, 24 gives 1175, 25 gives none and
    // job 1 gets 245. Kind 4 has no line.
    uint16_t kind;
    int32_t job;
    std::vector<std::string> lines;
  } cases[] = {
      {0, 0, {Msg(242) + "/ff"}},
      {1, 0, {Msg(243) + "/ffff64"}},
      {2, 0, {Msg(244) + "/ffff64"}},
      {3, 12, {Msg(1040) + "/ffff64"}},
      {3, 4035, {Msg(1040) + "/ffff64"}},
      {3, 24, {Msg(1175) + "/ffff64"}},
      {3, 25, {}},
      {3, 1, {Msg(245) + "/ffff64"}},
      {4, 0, {}},
  };
  for (const auto& c : cases) {
    deal_.chat.clear();
    g_session.m_job = c.job;
    Feed(PacketBuilder(0x013b, 4).U16(2, c.kind).Build());
    EXPECT_EQ(deal_.Lines(), c.lines) << c.kind << " " << c.job;
    EXPECT_EQ(deal_.ShowedChat(), !c.lines.empty());
  }
}

}  // namespace
}  // namespace qftest
