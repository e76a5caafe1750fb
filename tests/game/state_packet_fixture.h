// The fixture of the actor-state, recovery, pet, companion and equipment-list packets: the packet
// handlers' world with a mode that records its chat lines and messages, the numbered message
// table ("m<n>", with texts of the test's own), actors placed by hand and the sounds played.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/packet_handler_fixture.h"
#include "support/numbered_msg_table.h"
#include "support/packet_builder.h"

namespace qftest {

struct ModeChatLine {
  int message = 0;
  std::string text;
  uint32_t colour = 0;
  int kind = 0;
};

class StateMode : public RecordingGameMode {
 public:
  void SendChatMsg(int message, const std::string& text, uint32_t colour, int kind,
                   intptr_t) override {
    chat.push_back({message, text, colour, kind});
  }
  // The lines added (UIMGR_CHATLINE), in order.
  std::vector<ModeChatLine> Lines() const {
    std::vector<ModeChatLine> out;
    for (const ModeChatLine& c : chat)
      if (c.message == UIMGR_CHATLINE) out.push_back(c);
    return out;
  }
  std::vector<ModeChatLine> chat;
};

class StatePacketTest : public PacketHandlerTest {
 protected:
  void SetUp() override {
    PacketHandlerTest::SetUp();
    state_.m_world = &world_;
    state_.SetConnection(&connection_);
    state_.m_entryActorFactory = mode_.m_entryActorFactory;
    g_modeMgr.m_curMode = &state_;
    savedServices_ = GetActorServices();
    GetActorServices().playWave = [this](const char* name, float x, float y, float z, int, int,
                                         float) {
      waves_.push_back({name, x, y, z});
    };
  }
  void TearDown() override {
    GetActorServices() = savedServices_;
    ResetMsgStringTable();
    state_.m_world = nullptr;
    PacketHandlerTest::TearDown();
  }
  // Message texts of the test's own (every other id n is "m<n>").
  void Messages(const std::map<int, std::string>& own) {
    TempGameRoot root;
    LoadNumberedMsgTable(root, own, SERVICE_KOREA + 1);
  }
  void Feed(const Bytes& b) {
    connection_.Feed(b);
    state_.PollPackets();
  }
  // An actor of the world placed by hand.
  RecordingActor* Place(uint32_t id, int32_t job = 1002) {
    auto* a = new RecordingActor(job, true);
    a->m_gid = id;
    a->SetJobId(job);
    world_.m_objectList.push_back(a);
    world_.m_actorList.push_back(a);
    return a;
  }
  int Count(const RecordingActor* a, int message) const { return int(a->Of(message).size()); }

  StateMode state_;
  std::vector<PlayedWave> waves_;

 private:
  ActorServices savedServices_;
};

}  // namespace qftest
