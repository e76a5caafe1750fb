// The small world the packet fuzz targets feed: a game mode on a 16 x 16 open grid with the local
// player (account id 1000), a test-fed connection read by the real pump, and the stream builder
// that cuts the fuzz input into packets of chosen ids (the framing's lengths, variable ones from
// the input).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "actor/actor_services.h"
#include "actor/world_object.h"
#include "core/client_info.h"
#include "core/mode_manager.h"
#include "engine/formats/gat_res.h"
#include "game/game_mode.h"
#include "net/packet_length_table.h"
#include "platform/message_box.h"
#include "session/session.h"
#include "support/recording_game_mode.h"
#include "ui/ui_window_mgr.h"
#include "world/path_finder.h"
#include "world/world.h"

namespace fuzzworld {

class QuietActor : public LocalPlayer {};

constexpr int32_t kOwnId = 1000;
constexpr int kGrid = 16;

// The process-wide hooks every packet target needs once: no sound, message boxes answered at
// once, the class names.
inline void InstallQuietHooks() {
  GetWindowMgr().m_hooks.playWave = [](const char*, float, float, float, int, int, float) {};
  plat::SetMessageBoxHandler([](const plat::MessageBoxCall&) { return plat::kMbOk; });
  g_session.FillClassNames();
}

// One run's world; the destructor takes it down again (the world's objects with it).
class PacketWorld {
 public:
  explicit PacketWorld(int32_t serviceType) {
    g_clientInfo.m_serviceType = serviceType;
    g_session.m_accountId = kOwnId;
    g_session.isEffectOn = 1;
    attr.m_width = attr.m_height = kGrid;
    attr.m_cellSize = 10;
    attr.m_cells.assign(size_t(kGrid) * kGrid, AttrCell{});
    world.m_attr = &attr;
    GetPathFinder().SetGrid(&attr);
    world.m_player = new QuietActor();
    world.m_player->m_gid = kOwnId;
    world.m_objectList.push_back(world.m_player);
    world.m_hooks.makePlayer = [] { return new QuietActor(); };
    mode.m_world = &world;
    mode.SetConnection(&connection);
    g_modeMgr.m_curMode = nullptr;  // message boxes answer at once
    BindActorServices(&world, nullptr);
  }
  ~PacketWorld() {
    BindActorServices(nullptr, nullptr);
    GetPathFinder().SetGrid(nullptr);
    world.m_attr = nullptr;
    world.ClearObjects();
    mode.m_world = nullptr;
  }
  PacketWorld(const PacketWorld&) = delete;
  PacketWorld& operator=(const PacketWorld&) = delete;

  // An actor placed by hand in the world's lists.
  QuietActor* AddActor(uint32_t id, int32_t job) {
    auto* a = new QuietActor();
    a->m_gid = id;
    a->SetJobId(job);
    world.m_objectList.push_back(a);
    world.m_actorList.push_back(a);
    return a;
  }
  // One pump frame over the stream.
  void Pump(const std::vector<uint8_t>& stream) {
    connection.Feed(stream);
    mode.PollPackets();
  }

  C3dAttr attr;
  World world;
  qftest::FedConnection connection;
  qftest::RecordingGameMode mode;
};

// Appends one packet of `id` to the stream: its framing length (a variable one 4 + `bodyLength`),
// the id and the length field written, the rest taken from the input at *at on (zeros once it
// runs out). Returns where the packet starts in the stream.
inline size_t AppendPacket(std::vector<uint8_t>* stream, uint16_t id, size_t bodyLength,
                           const uint8_t* data, size_t size, size_t* at) {
  const bool variable = GetPacketLengthTable().IsVariable(id);
  const size_t length = variable ? 4 + bodyLength : size_t(GetPacketLength(id));
  const size_t start = stream->size();
  stream->resize(start + length, 0);
  uint8_t* packet = stream->data() + start;
  packet[0] = uint8_t(id);
  packet[1] = uint8_t(id >> 8);
  if (variable) {
    packet[2] = uint8_t(length);
    packet[3] = uint8_t(length >> 8);
  }
  for (size_t i = variable ? 4 : 2; i < length && *at < size; ++i) packet[i] = data[(*at)++];
  return start;
}

// The stream of the input from `at` on: each packet an id choice (a byte, modulo the id count),
// a length byte for a variable id's body, then the body from the input.
template <size_t N>
std::vector<uint8_t> PacketStream(const uint16_t (&ids)[N], const uint8_t* data, size_t size,
                                  size_t at) {
  std::vector<uint8_t> stream;
  while (at + 2 <= size) {
    const uint16_t id = ids[data[at] % N];
    const uint8_t lenByte = data[at + 1];
    at += 2;
    AppendPacket(&stream, id, lenByte, data, size, &at);
  }
  return stream;
}

}  // namespace fuzzworld
