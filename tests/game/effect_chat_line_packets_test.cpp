// Effect notices through the pump that start the chat-line effects: 296 on the local player
// makes it say one line of the scream file to the server, on another player or a monster it says
// nothing; hostile notices (an unknown actor, ids past the table) start nothing and send nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datakit/effect_kit.h"
#include "game/chat_messages.h"
#include "game/packet_handler_fixture.h"
#include "support/packet_builder.h"
#include "support/request_recorder.h"

namespace qftest {
namespace {

constexpr uint32_t kOtherPlayer = 2000002, kMonster = 110000;

class EffectChatLinePackets : public PacketHandlerTest {
 protected:
  void SetUp() override {
    PacketHandlerTest::SetUp();
    for (const datakit::KitFile& f : datakit::EffectKit()) kit_.Write(f.path, f.bytes);
    char name[64] = "Hero";
    g_session.SetCharName(name);
    savedTicks_ = g_ticksThisFrame;
    g_ticksThisFrame = 1;
  }
  void TearDown() override {
    g_ticksThisFrame = savedTicks_;
    PacketHandlerTest::TearDown();
  }
  // The effect notice with an id, then the world's updates.
  void Notice(uint32_t actor, uint32_t effectId, int updates = 5) {
    Pump(PacketBuilder(0x01f3, 10).U32(2, actor).U32(6, effectId).Build());
    for (int i = 0; i < updates; ++i) {
      std::vector<WorldObject*> all(world_.m_objectList.begin(), world_.m_objectList.end());
      for (WorldObject* o : all) {
        if (o->OnProcess()) continue;
        world_.m_objectList.remove(o);
        delete o;
      }
    }
  }
  // The texts of the requests sent to the server (an id, a length, a text and its zero).
  std::vector<std::string> SentTexts() const {
    std::vector<std::string> out;
    for (const std::vector<uint8_t>& r : requests_.sent)
      if (r.size() > 4) out.emplace_back(reinterpret_cast<const char*>(&r[4]), r.size() - 5);
    return out;
  }
  int32_t savedTicks_ = 0;
  RequestRecorder requests_;
  int ChatLineMessages() const {
    int n = 0;
    for (const auto& m : mode_.messages) n += m.first == MM_SEND_FILE_LINE;
    return n;
  }
};

TEST_F(EffectChatLinePackets, OnlyTheLocalPlayerSpeaks) {
  Notice(kOwnId, 296, 30);
  EXPECT_EQ(ChatLineMessages(), 1);
  const std::vector<std::string> said = SentTexts();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].rfind("Hero : scream ", 0), 0u) << said[0];

  requests_.sent.clear();
  mode_.messages.clear();
  PlaceActor(kOtherPlayer, 0);
  PlaceActor(kMonster, 1002);
  Notice(kOtherPlayer, 296, 30);
  Notice(kMonster, 296, 30);
  Notice(kMonster, 295, 30);
  EXPECT_EQ(ChatLineMessages(), 0);
  EXPECT_TRUE(requests_.sent.empty());
}

TEST_F(EffectChatLinePackets, HostileNoticesStartNothing) {
  PlaceActor(kMonster, 1002);
  const size_t objects = world_.m_objectList.size();
  for (uint32_t effectId : {714u, 0xFFFFFFFFu, 0x7FFFFFFFu})
    Notice(kOwnId, effectId);
  Notice(999999, 296);  // nobody of that id
  Notice(0, 296);
  EXPECT_EQ(world_.m_objectList.size(), objects);
  EXPECT_EQ(ChatLineMessages(), 0);
  EXPECT_TRUE(requests_.sent.empty());
}

}  // namespace
}  // namespace qftest
