// Pet packets through the pump: the capture, the own pet's information (an egg's pet opens the
// item information window instead), pet states with the bounded accessory table, feeding with
// the reaction table clamped to its levels, the egg list with whole records, pet talk by range
// and the monster talk timer.
#include <gtest/gtest.h>

#include <cstring>

#include "actor/actor_predicates.h"
#include "game/requests/request_messages.h"
#include "game/state_packet_fixture.h"
#include "session/tables/talk_tables.h"
#include "support/recording_windows.h"

namespace qftest {
namespace {

constexpr uint32_t kPet = 3000;

class PetPackets : public StatePacketTest {
 protected:
  void SetUp() override {
    StatePacketTest::SetUp();
    Messages({{591, "no %s"}});
    g_session.ClearInventory();
  }
  void TearDown() override {
    g_session.ClearInventory();
    g_session.m_petActorId = g_session.m_petId = 0;
    g_session.m_petValueA = -1;
    g_session.m_petValueB = 1;
    g_session.m_petFullness = g_session.m_petIntimacy = g_session.m_petValueC = 100;
    g_session.m_petAccessory = 0;
    g_session.m_petWndFlag = 0;
    std::memset(g_session.m_petName, 0, sizeof g_session.m_petName);
    g_session.m_petTalkDoc.Parse(std::string());
    g_session.m_monsterTalkValues.clear();
    g_session.FillPetReactions();
    StatePacketTest::TearDown();
  }
  static Bytes PetInfo(const std::string& name, int16_t level, int16_t hunger, int16_t intimacy,
                       uint16_t accessory) {
    PacketBuilder b(0x01a2, 37);
    b.Raw(2, name.data(), std::min<size_t>(name.size(), 24));
    return b.U8(26, 1)
        .U16(27, uint16_t(level))
        .U16(29, uint16_t(hunger))
        .U16(31, uint16_t(intimacy))
        .U16(33, accessory)
        .Build();
  }
  static Bytes PetState(uint8_t kind, uint32_t id, int32_t value) {
    return PacketBuilder(0x01a4, 11).U8(2, kind).U32(3, id).U32(7, uint32_t(value)).Build();
  }
  // The MM_REQ_PET_EMOTION arguments the mode was sent, in order.
  std::vector<intptr_t> Emotions() const {
    std::vector<intptr_t> out;
    for (const auto& [message, a] : state_.messages)
      if (message == MM_REQ_PET_EMOTION) out.push_back(a);
    return out;
  }
};

TEST_F(PetPackets, CaptureArmsTheSkillAndTheRouletteTakesTheResult) {
  RecordingWindows windows({WID_SLOTMACHINEWND});
  Feed(PacketBuilder(0x019e, 2).Build());
  EXPECT_EQ(state_.m_skillUseMode, 2);
  EXPECT_EQ(state_.m_skillUseId, 10000);
  EXPECT_EQ(state_.m_skillUseAux, 5);
  Feed(PacketBuilder(0x01a0, 3).U8(2, 1).Build());  // no roulette open: nothing
  EXPECT_EQ(windows.MadeCount(WID_SLOTMACHINEWND), 0);
  GetWindowMgr().MakeWindow(WID_SLOTMACHINEWND);
  Feed(PacketBuilder(0x01a0, 3).U8(2, 1).Build());
  Feed(PacketBuilder(0x01a0, 3).U8(2, 0).Build());
  const auto& msgs = windows.Of(WID_SLOTMACHINEWND);
  ASSERT_EQ(msgs.size(), 2u);
  EXPECT_EQ(msgs[0].message, 80);
  EXPECT_EQ(msgs[0].a[1], 7);
  EXPECT_EQ(msgs[1].a[1], 3);
}

TEST_F(PetPackets, InformationOfTheOwnPetAndOfAnEggsPet) {
  RecordingWindows windows({WID_ITEMCOLLECTIONWND}, [](int, int message, const intptr_t* a) {
    if (message != 29 || !a[0]) return std::string();
    const auto* info = reinterpret_cast<const PetEggInfo*>(a[0]);
    return info->name + " " + std::to_string(info->level) + " " + std::to_string(info->hunger);
  });
  Feed(PetInfo("Egg%s", 10005, 40, 300, 0));
  ASSERT_EQ(windows.MessageIds(WID_ITEMCOLLECTIONWND), std::vector<int>{29});
  EXPECT_EQ(windows.Of(WID_ITEMCOLLECTIONWND)[0].data, "Egg%s 5 40");
  EXPECT_EQ(g_session.m_petValueB, 1);  // the own pet untouched
  EXPECT_EQ(g_session.m_petFullness, 100);
  EXPECT_EQ(g_session.m_petName[0], '\0');
  // The own pet: the old hunger kept as the previous one; a full 24-byte name stays ended.
  Feed(PetInfo(std::string(24, 'n'), 7, 35, 450, 10001));
  EXPECT_EQ(std::string(g_session.m_petName), std::string(24, 'n'));
  EXPECT_EQ(g_session.m_petValueB, 7);
  EXPECT_EQ(g_session.m_petValueC, 100);
  EXPECT_EQ(g_session.m_petFullness, 35);
  EXPECT_EQ(g_session.m_petIntimacy, 450);
  EXPECT_EQ(g_session.m_petAccessory, 10001);
  EXPECT_EQ(g_session.m_petWndFlag, 1);
}

TEST_F(PetPackets, StatesByKind) {
  // The accessory's action file: any of the kit's actions.
  for (const datakit::KitFile& f : datakit::ActorSpriteKit())
    if (f.path.size() > 4 && f.path.compare(f.path.size() - 4, 4, ".act") == 0) {
      kit_.Write("sprite/몬스터/BAPHOMET_뼉다구모자.act", f.bytes);
      break;
    }
  RecordingActor* pet = Place(kPet, 1002);
  Feed(PetState(0, kPet, 0));
  EXPECT_EQ(g_session.m_petActorId, int32_t(kPet));
  EXPECT_EQ(g_session.m_petValueA, 1002);
  Feed(PetState(2, kPet, 20));
  EXPECT_EQ(g_session.m_petFullness, 20);
  EXPECT_EQ(g_session.m_petValueC, 100);
  Feed(PetState(1, kPet, 880));
  EXPECT_EQ(g_session.m_petIntimacy, 880);
  // An accessory outside the table changes nothing; 0 takes it off.
  g_session.m_petAccessory = 0;
  const auto actName = [pet] {
    const char* name = pet->GetActName();
    return std::string(name ? name : "");
  };
  const std::string plain = actName();
  Feed(PetState(3, kPet, 99999));
  EXPECT_EQ(g_session.m_petAccessory, 0);
  Feed(PetState(3, kPet, 10001));
  EXPECT_EQ(g_session.m_petAccessory, 10001);
  EXPECT_NE(actName(), plain);
  Feed(PetState(3, kPet, 0));
  EXPECT_EQ(g_session.m_petAccessory, 0);
  EXPECT_EQ(actName(), plain);
  Feed(PetState(4, kPet, 9));
  EXPECT_EQ(pet->m_petState, 9);
  Feed(PetState(5, kPet, 0));
  EXPECT_EQ(pet->m_petMode, 100);
  // Kinds that need the actor do nothing without it.
  Feed(PetState(3, 4444, 10001));
  Feed(PetState(9, kPet, 1));
}

TEST_F(PetPackets, FeedingReactsByClampedLevels) {
  // Hunger level of the previous hunger (26-75: 2), intimacy level of intimacy / 10 (91-100: 4).
  g_session.m_petValueA = 1002;
  g_session.m_petValueC = 50;
  g_session.m_petIntimacy = 950;
  g_session.m_petReactions[2 * 5 + 4][0] = 777;
  g_session.m_petReactions[0][0] = 111;
  Feed(PacketBuilder(0x01a3, 5).U8(2, 1).U16(3, 537).Build());
  ASSERT_EQ(Emotions().size(), 2u);
  EXPECT_EQ(Emotions()[0], MakePetTalkId(1002, 0, 2));
  EXPECT_EQ(Emotions()[1], 777);
  // Values past their ranges take level 0.
  state_.messages.clear();
  g_session.m_petValueC = 255;
  g_session.m_petIntimacy = 65535;
  Feed(PacketBuilder(0x01a3, 5).U8(2, 1).U16(3, 537).Build());
  ASSERT_EQ(Emotions().size(), 2u);
  EXPECT_EQ(Emotions()[1], 111);
  // A refusal names the food in both chat lists.
  Feed(PacketBuilder(0x01a3, 5).U8(2, 0).U16(3, 537).Build());
  ASSERT_EQ(state_.chat.size(), 2u);
  EXPECT_EQ(state_.chat[0].message, UIMGR_CHATLINE);
  EXPECT_EQ(state_.chat[1].message, UIMGR_CHATLINE2);
  EXPECT_EQ(state_.chat[0].text.rfind("no ", 0), 0u);
  EXPECT_EQ(state_.chat[0].colour, 0x1E1EF5u);
}

TEST_F(PetPackets, HomunculusFeeding) {
  RecordingActor* homun = Place(6001, 6001);
  g_session.m_homun.actorId = 6001;
  Feed(PacketBuilder(0x022f, 5).U8(2, 1).U16(3, 537).Build());
  EXPECT_EQ(g_session.m_homun.feedMark, 29);
  Feed(PacketBuilder(0x022f, 5).U8(2, 0).U16(3, 537).Build());
  EXPECT_EQ(state_.Lines().size(), 1u);
  ASSERT_EQ(homun->Of(OM_EMOTION).size(), 1u);
  EXPECT_EQ(homun->Of(OM_EMOTION)[0].a, 4);
  g_session.m_homun = CompanionBlock();
}

TEST_F(PetPackets, EggListTakesHeldItemsOfWholeRecords) {
  RecordingWindows windows({WID_LISTSELECTWND90}, [](int, int message, const intptr_t* a) {
    return message == 31 ? RecordingWindows::Text(a[0]) : std::string();
  });
  for (int index : {3, 5}) {
    ItemInfo egg;
    egg.m_itemIndex = index;
    egg.m_num = 1;
    egg.SetItemName(9001);
    g_session.AddInventoryItem(egg);
  }
  // Indexes 3, 4 (not held), 5 and a half record.
  Feed(PacketBuilder::Variable(0x01a6).U16(4, 3).U16(6, 4).U16(8, 5).U8(10, 7).Build());
  EXPECT_EQ(windows.MessageIds(WID_LISTSELECTWND90), (std::vector<int>{75, 31, 31, 60}));
  EXPECT_EQ(windows.Of(WID_LISTSELECTWND90)[2].a[1], 5);
}

TEST_F(PetPackets, TalkByRange) {
  ASSERT_TRUE(g_session.m_petTalkDoc.Parse(
      "<monster_talk_table><poring><hungry><feeding>yum</feeding></hungry></poring>"
      "</monster_talk_table>"));
  RecordingActor* pet = Place(kPet, 1002);
  g_session.m_petActorId = int32_t(kPet);
  g_session.m_actorMsgSwitch = 1;  // others' talk shown
  g_session.m_commandOptions[147] = 0;
  std::strcpy(g_session.m_petName, "Mine");
  const auto talk = [](uint32_t value) {
    return PacketBuilder(0x01aa, 10).U32(2, kPet).U32(6, value).Build();
  };
  Feed(talk(49999));
  ASSERT_EQ(pet->Of(OM_EMOTION).size(), 1u);
  EXPECT_EQ(pet->Of(OM_EMOTION)[0].a, 49999);
  Feed(talk(50000));  // class 1000, event 0, state 0
  ASSERT_EQ(state_.Lines().size(), 1u);
  EXPECT_EQ(state_.Lines()[0].text, "Mine : yum");
  EXPECT_EQ(state_.Lines()[0].colour, 0xFAFAFAu);
  EXPECT_EQ(pet->Of(OM_SHOW_BALLOON).size(), 1u);
  // "/nm2" keeps the balloon and drops the chat line; a line the table lacks shows nothing.
  g_session.m_commandOptions[147] = 1;
  Feed(talk(90000));
  g_session.m_commandOptions[147] = 0;
  EXPECT_EQ(state_.Lines().size(), 1u);
  EXPECT_EQ(pet->Of(OM_SHOW_BALLOON).size(), 2u);
  Feed(talk(50011));
  EXPECT_EQ(pet->Of(OM_SHOW_BALLOON).size(), 2u);
}

TEST_F(PetPackets, MonsterTalkTimer) {
  RecordingActor* monster = Place(kPet, 1002);
  Feed(PacketBuilder(0x01d2, 10).U32(2, kPet).U32(6, 3000).Build());
  Feed(PacketBuilder(0x01d2, 10).U32(2, kPet).U32(6, 4000).Build());
  EXPECT_EQ(g_session.m_monsterTalkValues,
            (std::vector<std::pair<int32_t, int32_t>>{{int32_t(kPet), 4000}}));
  EXPECT_EQ(monster->m_timerEnd, clock_.TimeMs() + 4000);
}

}  // namespace
}  // namespace qftest
