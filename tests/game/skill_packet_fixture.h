// The skill packets' fixture: the packet handlers' world and pump, with a mode that keeps every
// mode message whole and every chat line, the sounds played, and actors, monsters and skill
// units placed by hand. The monster-skill table is given in XML by the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "actor/skill_unit_actor.h"
#include "datakit/client_info_writer.h"
#include "game/packet_handler_fixture.h"
#include "game/requests/request_messages.h"
#include "session/tables/code_page_text.h"
#include "session/tables/msg_string_table.h"
#include "support/packet_builder.h"

namespace qftest {

struct ModeMsg {
  int32_t message;
  intptr_t a, b, c;
};

struct SeenLine {
  int message;
  std::string text;
  uint32_t colour;
  int kind;
};

class SkillMode : public RecordingGameMode {
 public:
  int SendMsg(int32_t message, intptr_t a, intptr_t b, intptr_t c) override {
    all.push_back({message, a, b, c});
    return RecordingGameMode::SendMsg(message, a, b, c);
  }
  void SendChatMsg(int message, const std::string& text, uint32_t colour, int kind,
                   intptr_t) override {
    lines.push_back({message, text, colour, kind});
  }
  std::vector<ModeMsg> Of(int32_t message) const {
    std::vector<ModeMsg> out;
    for (const ModeMsg& m : all)
      if (m.message == message) out.push_back(m);
    return out;
  }
  // The texts of the UIMGR_CHATLINE lines.
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const SeenLine& l : lines)
      if (l.message == UIMGR_CHATLINE) out.push_back(l.text);
    return out;
  }
  std::vector<ModeMsg> all;
  std::vector<SeenLine> lines;
};

// A skill unit that keeps what it was sent (and then does what a unit does).
class RecordingUnit : public SkillUnitActor {
 public:
  int SendMsg(WorldObject* sender, int message, intptr_t a, intptr_t b, intptr_t c) override {
    msgs.push_back({message, a, b, c});
    if (message == kMsgEntry && a) entries.push_back(*reinterpret_cast<const SkillUnitEntry*>(a));
    if (message == kMsgSkillHit && a) hits.push_back(*reinterpret_cast<const SkillUnitNotice*>(a));
    return SkillUnitActor::SendMsg(sender, message, a, b, c);
  }
  size_t Count(int message) const {
    size_t n = 0;
    for (const ModeMsg& m : msgs) n += m.message == message;
    return n;
  }
  std::vector<ModeMsg> msgs;
  std::vector<SkillUnitEntry> entries;
  std::vector<SkillUnitNotice> hits;
};

class SkillPacketTest : public PacketHandlerTest {
 protected:
  static constexpr uint32_t kMonsterId = 5001, kPlayerId = 5002, kUnitId = 7001;
  static constexpr int32_t kPoring = 1002;

  void SetUp() override {
    PacketHandlerTest::SetUp();
    if (g_session.GetJobName(kPoring)[0] == '\0') g_session.FillClassNames();
    skill_.m_world = &world_;
    skill_.SetConnection(&connection_);
    g_modeMgr.m_curMode = &skill_;
    savedFailure_ = g_session.m_showSkillFailure;
    GetActorServices().playWave = [this](const char* name, float x, float y, float z, int, int,
                                         float) {
      waves_.push_back({name, x, y, z});
    };
  }
  void TearDown() override {
    g_session.m_showSkillFailure = savedFailure_;
    g_session.m_monsterSkillInfoDoc.Parse(std::string());
    skill_.m_world = nullptr;
    PacketHandlerTest::TearDown();
  }
  void Feed(const std::vector<uint8_t>& bytes) {
    connection_.Feed(bytes);
    skill_.PollPackets();
  }
  RecordingActor* Place(uint32_t id, int32_t job, int32_t cellX = 10, int32_t cellY = 10) {
    auto* a = new RecordingActor();
    a->m_gid = id;
    a->SetJobId(job);
    skill_.CellToWorld(cellX, cellY, &a->m_pos.x, &a->m_pos.z);
    world_.m_objectList.push_back(a);
    world_.m_actorList.push_back(a);
    a->DetachEffects();  // what its own set-up started is not the handlers'
    return a;
  }
  RecordingUnit* PlaceUnit(uint32_t id, int32_t kind = 126) {
    auto* u = new RecordingUnit();
    u->m_unitId = id;
    u->SetJobId(kind);
    world_.m_objectList.push_back(u);
    world_.m_skillList.push_back(u);
    return u;
  }
  // The monster-skill table: for each (class name, skill id, action, loop) a row.
  struct MonsterSkillRow {
    const char* className;
    int32_t skillId, action, loop;
  };
  void SetMonsterSkills(const std::vector<MonsterSkillRow>& rows) {
    datakit::XmlNode root("Monster_Action_Table");
    for (const MonsterSkillRow& r : rows) {
      datakit::XmlNode* monster = nullptr;
      for (datakit::XmlNode& n : root.children)
        if (n.name == r.className) monster = &n;
      if (!monster) monster = &root.Add(r.className);
      monster->Add("_" + std::to_string(r.skillId))
          .With("action", std::to_string(r.action))
          .With("loopType", std::to_string(r.loop));
    }
    ASSERT_TRUE(g_session.m_monsterSkillInfoDoc.Parse(root.ToXml()));
  }

  SkillMode skill_;
  std::vector<PlayedWave> waves_;

 private:
  int32_t savedFailure_ = 1;
};

}  // namespace qftest
