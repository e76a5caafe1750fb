// The demo map's guide and quests. A talk with the guide is a greeting page, then a menu: a gift
// (two herbs), the hunt (taken, its count told, or reported once done for money), a number and a
// name asked for and said back on the next page, and a farewell. The character holds one quest at
// entry, done when it first talks to the guide; the hunt counts the monsters its kills report.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "testserver/demo_map.h"

namespace testserver {

namespace {

// Requests.
constexpr uint16_t kTalkToNpc = 0x0090, kChooseMenu = 0x00b8, kNextPage = 0x00b9,
                   kInputNumber = 0x0143, kCloseDialog = 0x0146, kInputText = 0x01d5,
                   kQuestActiveRequest = 0x02b6;
// Answers.
constexpr uint16_t kNpcSay = 0x00b4, kNpcNext = 0x00b5, kNpcClose = 0x00b6, kNpcMenu = 0x00b7,
                   kAskNumber = 0x0142, kAskText = 0x01d4, kQuestList = 0x02b1,
                   kQuestMissions = 0x02b2, kQuestAdd = 0x02b3, kQuestDelete = 0x02b4,
                   kQuestHunted = 0x02b5, kQuestActive = 0x02b7;
// The gift: two of the herbs the demo's tables name.
constexpr uint16_t kGiftItem = 501;
constexpr int32_t kGiftCount = 2;
// A quest's record in the quest list and in the hunts' list; a hunt.
constexpr size_t kQuestBytes = 5, kMissionBytes = 104, kHuntBytes = 30, kHuntNameBytes = 24;
constexpr size_t kMostTextBytes = 200;
// The menu's entries, in the order the client numbers them from 1.
constexpr const char* kMenu = "A gift, please:A task for me:Guess my number:Learn my name:Farewell";
enum Choice : uint8_t { kGift = 1, kTask, kNumber, kName, kFarewell };

Bytes NpcPacket(uint16_t id, size_t size) {
  Bytes b(size, 0);
  WriteU16(b.data(), id);
  return b;
}

// A packet of one id (an NPC's or a quest's) after its own.
Bytes WithId(uint16_t id, uint32_t of) {
  Bytes b = NpcPacket(id, 6);
  WriteU32(&b[2], of);
  return b;
}

// A variable packet of the NPC: length, NPC id, then the text and its terminator.
Bytes NpcText(uint16_t id, uint32_t npc, const std::string& text) {
  Bytes b = NpcPacket(id, 8 + text.size() + 1);
  WriteU16(&b[2], uint16_t(b.size()));
  WriteU32(&b[4], npc);
  std::memcpy(&b[8], text.data(), text.size());
  return b;
}

// The hunt fields from `at`: the end time (none), the hunt count and the hunts.
void PutHunts(Bytes& b, size_t at, uint32_t questId, const DemoMap::Quest& q,
              const std::string& mobName) {
  if (questId != DemoMap::kHuntQuest) return;
  WriteU16(&b[at + 4], 1);
  const size_t hunt = at + 6;
  WriteU32(&b[hunt], uint32_t(DemoMap::kHuntJob));
  WriteU16(&b[hunt + 4], uint16_t(q.hunted));
  std::memcpy(&b[hunt + 6], mobName.data(), std::min(mobName.size(), kHuntNameBytes - 1));
}

// The name of the monster the hunt is for.
std::string HuntName(const std::vector<DemoMap::Actor>& actors) {
  for (const DemoMap::Actor& a : actors)
    if (a.job == DemoMap::kHuntJob) return a.name;
  return "Hornet";
}

// The text the client sent: up to its terminator, cut to a length the pages can show.
std::string TextOf(const Bytes& p, size_t at) {
  if (p.size() <= at) return {};
  std::string text(p.begin() + std::ptrdiff_t(at), p.end());
  text.resize(std::min(std::strlen(text.c_str()), kMostTextBytes));
  return text;
}

}  // namespace

void DemoMap::SendQuestEntry(Peer& peer) const {
  Bytes list = NpcPacket(kQuestList, 8 + kQuestBytes * m_quests.size());
  WriteU16(&list[2], uint16_t(list.size()));
  WriteU32(&list[4], uint32_t(m_quests.size()));
  Bytes missions = NpcPacket(kQuestMissions, 8 + kMissionBytes * m_quests.size());
  WriteU16(&missions[2], uint16_t(missions.size()));
  WriteU32(&missions[4], uint32_t(m_quests.size()));
  size_t at = 8, mission = 8;
  for (const auto& [id, q] : m_quests) {
    WriteU32(&list[at], id);
    list[at + 4] = q.active ? 1 : 0;
    at += kQuestBytes;
    WriteU32(&missions[mission], id);
    PutHunts(missions, mission + 8, id, q, HuntName(m_actors));
    mission += kMissionBytes;
  }
  peer.Send(list);
  peer.Send(missions);
}

void DemoMap::CountKill(Peer& peer, int16_t job) {
  for (auto& [id, q] : m_quests) {
    if (id != kHuntQuest || job != kHuntJob || q.hunted >= kHuntGoal) continue;
    ++q.hunted;
    Log("map: quest " + std::to_string(id) + " hunted " + std::to_string(q.hunted) + " of " +
        std::to_string(kHuntGoal));
    Bytes b = NpcPacket(kQuestHunted, 16);
    WriteU16(&b[2], uint16_t(b.size()));
    WriteU16(&b[4], 1);
    WriteU32(&b[6], id);
    WriteU32(&b[10], uint32_t(job));
    WriteU16(&b[14], uint16_t(q.hunted));
    peer.Send(b);
  }
}

bool DemoMap::OnNpcRequest(const Request& r, Peer& peer) {
  if (m_actors.size() <= kGuide) return false;  // not entered yet
  // The guide stands on the home map; the quest window's switch works on every map.
  if (!AtHome() && r.id != kQuestActiveRequest) return false;
  const Bytes& p = r.bytes;
  const uint32_t guide = m_actors[kGuide].id;
  const std::string& name = m_actors[kGuide].name;
  const auto say = [&](const std::string& text) { peer.Send(NpcText(kNpcSay, guide, text)); };
  const auto npcAt = [&p](size_t at) { return p.size() >= at + 4 ? ReadU32(&p[at]) : 0; };
  const std::string id = "id=" + std::to_string(guide);
  switch (r.id) {
    case kTalkToNpc: {
      if (npcAt(2) != guide) return false;
      Log("map: 0x0090 talk to " + id);
      say("[" + name + "]");
      if (m_quests.erase(kMeetQuest)) {
        peer.Send(WithId(kQuestDelete, kMeetQuest));
        say("You found me: that quest is done.");
      }
      say("Well met, " + m_name + ". I keep the roads of this valley.");
      peer.Send(WithId(kNpcNext, guide));
      m_talk = Talk::Greeting;
      return true;
    }
    case kNextPage: {
      if (npcAt(2) != guide) return false;
      Log("map: 0x00b9 next page " + id);
      if (m_talk == Talk::Greeting) {
        say("How can I help you?");
        peer.Send(NpcText(kNpcMenu, guide, kMenu));
        m_talk = Talk::Menu;
      } else if (m_talk == Talk::AskNumber) {
        peer.Send(WithId(kAskNumber, guide));
        m_talk = Talk::Number;
      } else if (m_talk == Talk::AskText) {
        peer.Send(WithId(kAskText, guide));
        m_talk = Talk::Text;
      }
      return true;
    }
    case kChooseMenu: {
      if (npcAt(2) != guide) return false;
      const uint8_t choice = p.size() >= 7 ? p[6] : 0;
      Log("map: 0x00b8 menu " + id + " choice " + std::to_string(choice));
      if (m_talk == Talk::Menu) OnGuideChoice(choice, peer);
      return true;
    }
    case kInputNumber: {
      if (npcAt(2) != guide) return false;
      const int32_t number = p.size() >= 10 ? int32_t(ReadU32(&p[6])) : 0;
      Log("map: 0x0143 number " + id + " " + std::to_string(number));
      if (m_talk != Talk::Number) return true;
      say("You said " + std::to_string(number) + ". Twice that is " +
          std::to_string(int64_t{number} * 2) + ".");
      peer.Send(WithId(kNpcClose, guide));
      m_talk = Talk::Done;
      return true;
    }
    case kInputText: {
      if (npcAt(4) != guide) return false;
      const std::string text = TextOf(p, 8);
      Log("map: 0x01d5 text " + id + " \"" + text + "\"");
      if (m_talk != Talk::Text) return true;
      say("Welcome to the valley, " + text + ".");
      peer.Send(WithId(kNpcClose, guide));
      m_talk = Talk::Done;
      return true;
    }
    case kCloseDialog: {
      if (npcAt(2) != guide) return false;
      Log("map: 0x0146 close " + id);
      m_talk = Talk::None;
      return true;
    }
    case kQuestActiveRequest: {
      const uint32_t quest = npcAt(2);
      const uint8_t active = p.size() >= 7 ? p[6] : 0;
      Log("map: 0x02b6 quest " + std::to_string(quest) + " active " + std::to_string(active));
      auto it = m_quests.find(quest);
      if (it == m_quests.end()) return true;
      it->second.active = active == 1;
      Bytes b = NpcPacket(kQuestActive, 7);
      WriteU32(&b[2], quest);
      b[6] = it->second.active ? 1 : 0;
      peer.Send(b);
      return true;
    }
    default:
      return false;
  }
}

void DemoMap::OnGuideChoice(uint8_t choice, Peer& peer) {
  const uint32_t guide = m_actors[kGuide].id;
  const auto say = [&](const std::string& text) { peer.Send(NpcText(kNpcSay, guide, text)); };
  const auto close = [&] {
    peer.Send(WithId(kNpcClose, guide));
    m_talk = Talk::Done;
  };
  switch (choice) {
    case kGift:
      say("Take these herbs for the road.");
      GiveItem(peer, kGiftItem, kGiftCount);
      close();
      return;
    case kTask: {
      auto it = m_quests.find(kHuntQuest);
      if (it == m_quests.end()) {
        const Quest q;
        m_quests[kHuntQuest] = q;
        Bytes b = NpcPacket(kQuestAdd, 17 + 3 * kHuntBytes);
        WriteU32(&b[2], kHuntQuest);
        b[6] = 1;
        PutHunts(b, 11, kHuntQuest, q, HuntName(m_actors));
        peer.Send(b);
        say("Hornets trouble the road. Hunt " + std::to_string(kHuntGoal) +
            " of them and come back to me.");
      } else if (it->second.hunted < kHuntGoal) {
        say("You have hunted " + std::to_string(it->second.hunted) + " of " +
            std::to_string(kHuntGoal) + " hornets.");
      } else {
        m_quests.erase(it);
        peer.Send(WithId(kQuestDelete, kHuntQuest));
        say("Well hunted! Here is your reward.");
        AddZeny(peer, kHuntReward);
      }
      close();
      return;
    }
    case kNumber:
      say("Think of a number, any number, and tell me.");
      peer.Send(WithId(kNpcNext, guide));
      m_talk = Talk::AskNumber;
      return;
    case kName:
      say("And what is your name, traveller?");
      peer.Send(WithId(kNpcNext, guide));
      m_talk = Talk::AskText;
      return;
    case kFarewell:
      say("Safe roads.");
      close();
      return;
    default:  // cancelled, or no entry of the menu
      close();
      return;
  }
}

}  // namespace testserver
