// DemoMapScene: a game-mode scene whose map server is the demo map, run in the test: the client's
// requests reach it through the scripted server's connection and its answers go back the same
// way, so the client sees exactly what the demo server sends.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "support/game_mode_scene.h"
#include "testserver/demo_map.h"

namespace qftest {

// What the demo map sent, kept.
class KeptAnswers : public testserver::Peer {
 public:
  void Send(const testserver::Bytes& bytes) override { kept.push_back(bytes); }
  void Close() override {}
  std::vector<testserver::Bytes> kept;
};

class DemoMapScene : public GameModeScene {
 protected:
  static testserver::Request DemoRequest(uint16_t id, testserver::Bytes bytes) {
    WriteU16(bytes.data(), id);
    return {testserver::kMap, id, bytes};
  }
  // The demo map entered (still) with the account at (x, y) and its map entry answered: the other
  // actors, the ground item and the stall's sign left out, so only the player's own things
  // arrive. False when a packet could not be sent.
  bool EnterDemoMap(uint32_t accountId, int x, int y) {
    demoMap.SetStill(true);
    demoMap.Enter(accountId, "Hero", x, y);
    KeptAnswers entry;
    demoMap.OnRequest(DemoRequest(0x007d, testserver::Bytes(2)), entry);
    for (const testserver::Bytes& b : entry.kept) {
      const uint16_t id = ReadU16(b.data());
      if (id != 0x0078 && id != 0x009d && id != 0x0131 && !server->Send(b)) return false;
    }
    return true;
  }
  // The client's requests of `id` so far (waiting for the first) answered by the demo map, the
  // answers sent on; then the mode's packets are polled until `done` holds.
  template <typename Done>
  bool AnswerDemo(GameMode& mode, uint16_t id, Done done) {
    const std::vector<Bytes> asked = WaitForRequests(id);
    if (asked.empty()) {
      ADD_FAILURE() << "no request " << std::hex << id;
      return false;
    }
    server->ClearReceived();
    KeptAnswers answers;
    for (const Bytes& b : asked) demoMap.OnRequest(DemoRequest(id, b), answers);
    for (const testserver::Bytes& b : answers.kept)
      if (!server->Send(b)) return false;
    return PollUntil(mode, done);
  }

  // A chat line of the player ("Name : text"), answered by the demo map (the chat echoes left
  // out); then the mode's packets are polled until `done` holds.
  template <typename Done>
  bool SayToDemo(GameMode& mode, const std::string& text, Done done) {
    testserver::Bytes said(4 + text.size() + 1);
    WriteU16(&said[2], uint16_t(said.size()));
    std::memcpy(&said[4], text.data(), text.size());
    KeptAnswers answers;
    demoMap.OnRequest(DemoRequest(0x00f3, said), answers);
    for (const testserver::Bytes& b : answers.kept) {
      const uint16_t id = ReadU16(b.data());
      if (id != 0x008d && id != 0x008e && !server->Send(b)) return false;
    }
    return PollUntil(mode, done);
  }

  testserver::DemoMap demoMap{nullptr};
};

}  // namespace qftest
