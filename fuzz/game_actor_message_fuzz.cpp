// libFuzzer target for the game actor's messages: four actors of the data kit's sprites stand on
// a small altitude grid and receive a sequence of messages with hostile record fields (unknown
// ids, cells off the grid, counts and delays of 0, negative and huge values), interleaved with
// clock steps that tick them, their display objects and their overhead windows. An actor whose
// tick asks to be removed is replaced by a new one. Nothing may crash, hang or read outside its
// memory (ASan, UBSan). Build and run with fuzz/run.sh game_actor_message_fuzz.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "actor/actor_entry_record.h"
#include "actor/actor_messages.h"
#include "actor/actor_services.h"
#include "actor/game_actor.h"
#include "core/file.h"
#include "core/mode_manager.h"
#include "core/resource_manager.h"
#include "datakit/actor_sprite_kit.h"
#include "effect/effect_object.h"
#include "engine/formats/gat_res.h"
#include "game/game_mode.h"
#include "net/game_packet_decoding.h"
#include "platform/fs.h"
#include "platform/message_box.h"
#include "platform/testing/fake_clock.h"
#include "session/session.h"
#include "support/recording_actor_factories.h"
#include "support/recording_game_mode.h"
#include "ui/ui_window_mgr.h"
#include "world/path_finder.h"
#include "world/pick_tree.h"
#include "world/world.h"

namespace {

constexpr int kSide = 12;
constexpr int kActors = 4;

class FuzzActor : public GameActor {
 public:
  bool OnProcess() override {
    ProcessTimedMsgs();
    if (!ProcessState()) return false;
    ProcessSightEffects();
    FreezeByBodyState();
    UpdateOverheadWindows();
    return true;
  }
};

// Reads the input as little-endian values; zeros once it is used up.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  bool AtEnd() const { return m_pos >= m_size; }
  uint8_t U8() { return m_pos < m_size ? m_data[m_pos++] : 0; }
  int32_t I32() {
    // A leading byte picks the kind of value: small, near a boundary, or raw.
    const uint8_t kind = U8();
    switch (kind & 3) {
      case 0:
        return int32_t(int8_t(U8()));
      case 1: {
        static const int32_t kEdges[] = {0, -1, 1, -29999, 36, 37, kSide, kSide - 1, 432, 433,
                                         INT32_MIN, INT32_MAX, 100000, -100000};
        return kEdges[U8() % (sizeof kEdges / sizeof kEdges[0])];
      }
      default: {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(U8()) << (8 * i);
        return int32_t(v);
      }
    }
  }
  void Fill(int32_t* fields, size_t count) {
    for (size_t i = 0; i < count; ++i) fields[i] = I32();
  }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_pos = 0;
};

// The ids the actors answer and those around them.
constexpr int kMessages[] = {
    OM_MOVE, OM_PLACE_AT_CELL, OM_SETUP_AT_CELL, OM_PLACE_MOVING, OM_SETUP_MOVING,
    OM_SHOW_BALLOON, OM_ACTION, OM_DIE, OM_PLACE, OM_SLIDE_TO, OM_ITEM_USED, OM_EMOTION,
    OM_EFFECT_ENDED, OM_HIT, OM_QUEUE_HIT, OM_DIE_VANISH, OM_CHATROOM_SIGN_ON,
    OM_CHATROOM_SIGN_OFF, OM_HIDE_HP_BAR, OM_MVP, OM_SKILL_ACTION, OM_GROUND_SKILL_ACTION,
    OM_HIT_NO_FLINCH, OM_SET_OPTION, OM_MARKER_GONE, OM_CART_ON, OM_CART_OFF, OM_STORE_SIGN_OFF,
    OM_STORE_SIGN_ON, OM_EMOTION2_ON, OM_EMOTION2_OFF, OM_ICE_ON, OM_ICE_OFF, OM_SET_CELL,
    OM_ICE_SHATTER, OM_SMOKE_PUFF, OM_CURSE_ON, OM_CURSE_OFF, OM_SLEEP_ON, OM_SLEEP_OFF,
    OM_STUN_ON, OM_STUN_OFF, OM_SILENCE_ON, OM_SILENCE_OFF, OM_MARK10_ON, OM_MARK10_OFF,
    OM_MARK11_ON, OM_MARK11_OFF, OM_SET_TARGET, OM_CAST_BEGIN, OM_CAST_END, OM_EFFECT1_STOP,
    OM_EFFECT1_START, OM_EFFECT2_START, OM_EFFECT2_STOP, OM_SHOW_DAMAGE, OM_SHOW_MARKER,
    OM_MARK12, OM_HIT_YELLOW, OM_HIT_ZERO, OM_MARK13, OM_HIT_TINTED, OM_HIT_TINTED2,
    OM_RESURRECTION, OM_VANISH, OM_FALCON_ON, OM_FALCON_OFF, OM_MOUNT_ON, OM_MOUNT_OFF,
    OM_ICE_OFF2, OM_ATTACK_POSE, OM_STOP_EFFECT, OM_STATUS, OM_HIT_COMBO,
    OM_PERSISTENT_EMOTION_OFF, OM_HAS_EFFECT, OM_SETUP_MOVING2, OM_PLACE_MOVING2, OM_AURA,
    OM_MISS_EFFECT, OM_SET_TINT, OM_CLEAR_TINT, OM_HIT_TOTAL, OM_QUEUE_HIT_TOTAL, OM_MARK22,
    OM_HIT_TOTAL2, OM_QUEUE_HIT_TOTAL2, OM_SHOW_MARK, OM_HIDE_MARK, 137, 200,
};

bool IsHitRecordMessage(int m) {
  return IsHitMessage(m) || m == OM_QUEUE_HIT || m == OM_QUEUE_HIT_TOTAL ||
         m == OM_QUEUE_HIT_TOTAL2;
}

struct Scene {
  Scene() : clock(50000) {
    plat::SetMessageBoxHandler([](const plat::MessageBoxCall&) { return plat::kMbOk; });
    char pattern[] = "/tmp/qf-actor-fuzz-XXXXXX";
    root = mkdtemp(pattern);
    for (const datakit::KitFile& f : datakit::ActorSpriteKit()) {
      const std::filesystem::path path = std::filesystem::path(root) / "data" / f.path;
      std::filesystem::create_directories(path.parent_path());
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(f.bytes.data()), std::streamsize(f.bytes.size()));
    }
    plat::fs::SetRoot(root);
    g_readFolder = true;
    g_session.FillClassNames();
    grid.m_width = grid.m_height = kSide;
    grid.m_cellSize = 5;
    grid.m_cells.resize(size_t(kSide) * kSide);
    // A wall across the middle, with a gap.
    for (int x = 0; x < kSide - 2; ++x) grid.m_cells[size_t(6 * kSide + x)].attr = 1;
    world.m_attr = &grid;
    mode.m_world = &world;
    g_modeMgr.m_curMode = &mode;
    g_modeMgr.m_curModeType = MT_GAME;
    GetPathFinder().SetGrid(&grid);
    BindActorServices(&world, nullptr);
    factories = std::make_unique<qftest::RecordingActorFactories>(&world.m_objectList);
    GetActorServices().findActor = [this](uint32_t gid) -> GameActor* {
      for (auto& a : actors)
        if (a && a->m_gid == gid && !a->IsVanished()) return a.get();
      return nullptr;
    };
    GetActorServices().localPlayer = [this]() -> GameActor* { return actors[0].get(); };
    windowMgr.SetScreenSize(640, 480);
    g_pickTree.Build(1, 0, 0, 640, 480);
  }

  void Reset() {
    for (auto& a : actors) a.reset();
    for (WorldObject* o : world.m_objectList) delete o;
    world.m_objectList.clear();
    factories->made.clear();
    factories->calls.clear();
    mode.events.clear();
    windowMgr.RemoveAllWindows();
    g_pickTree.Clear();
    g_pickTree.Build(1, 0, 0, 640, 480);
    g_session.m_activeStatuses.clear();
    g_session.m_accountId = 1;
    g_session.SetServerTime(clock.TimeMs() + 72);
    for (int i = 0; i < kActors; ++i) actors[i] = NewActor(uint32_t(i + 1));
  }

  std::unique_ptr<FuzzActor> NewActor(uint32_t gid) {
    auto a = std::make_unique<FuzzActor>();
    a->m_gid = gid;
    a->m_moveSpeed = 150;
    return a;
  }

  // One world tick for every actor and object; the removed ones go.
  void Tick() {
    for (int i = 0; i < kActors; ++i) {
      if (!actors[i]->OnProcess()) actors[i] = NewActor(uint32_t(100 + i));
    }
    for (auto it = world.m_objectList.begin(); it != world.m_objectList.end();) {
      WorldObject* o = *it;
      if (o->OnProcess()) {
        ++it;
      } else {
        it = world.m_objectList.erase(it);
        delete o;
      }
    }
    for (auto& a : actors) a->AddPickBox(PickBox{10, 10, 20, 40}, 15, 30);
    g_pickTree.Clear();
    g_pickTree.Build(1, 0, 0, 640, 480);
  }

  plat::testing::FakeClock clock;
  std::string root;
  C3dAttr grid;
  World world;
  qftest::RecordingGameMode mode;
  std::unique_ptr<qftest::RecordingActorFactories> factories;
  std::unique_ptr<FuzzActor> actors[kActors];
};

Scene& GetScene() {
  static Scene* scene = new Scene();
  return *scene;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Scene& s = GetScene();
  s.Reset();
  Reader in(data, size);
  int steps = 0;
  while (!in.AtEnd() && ++steps < 400) {
    const uint8_t op = in.U8();
    if (op >= 240) {
      // A clock step of up to 16 s, then a tick.
      s.clock.Advance(uint32_t(in.U8()) * 64 + uint32_t(op - 240));
      s.Tick();
      continue;
    }
    GameActor* target = s.actors[op % kActors].get();
    const int message = kMessages[in.U8() % (sizeof kMessages / sizeof kMessages[0])];
    WorldObject* sender = nullptr;
    const uint8_t who = in.U8();
    if (who & 1) sender = s.actors[(who >> 1) % kActors].get();
    if (message == OM_MARKER_GONE && !target->m_attachedObjects.empty())
      sender = target->m_attachedObjects.front();
    // Records are sent whole (their holders always pass a full record); plain values otherwise.
    int32_t fields[32] = {};
    in.Fill(fields, 28);
    intptr_t a = fields[0], b = fields[1], c = fields[2];
    std::string text;
    ChatRoomInfo room;
    int32_t effectQuery = fields[3];
    switch (message) {
      case OM_MOVE:
      case OM_PLACE_AT_CELL:
      case OM_SETUP_AT_CELL:
      case OM_PLACE_MOVING:
      case OM_SETUP_MOVING:
      case OM_PLACE_MOVING2:
      case OM_SETUP_MOVING2:
      case OM_ACTION:
      case OM_SKILL_ACTION:
      case OM_GROUND_SKILL_ACTION:
      case OM_SET_OPTION:
        a = reinterpret_cast<intptr_t>(fields);
        b = fields[28 % 32] & 3;
        break;
      case OM_CHATROOM_SIGN_ON:  // the sign reads the room as the game mode passes it
        room.m_chatRoomTitle.assign(reinterpret_cast<const char*>(fields),
                                    size_t(uint8_t(fields[4])) % 100);
        room.m_chatRoomPublic = fields[5] % 4;
        room.m_chatRoomValue2 = fields[6];
        room.m_chatRoomLimit = fields[7];
        room.m_chatRoomValue4 = fields[8];
        a = reinterpret_cast<intptr_t>(&room);
        break;
      case OM_SHOW_BALLOON:
      case OM_STORE_SIGN_ON:
        text.assign(reinterpret_cast<const char*>(fields), size_t(uint8_t(fields[4])) % 100);
        a = reinterpret_cast<intptr_t>(text.c_str());
        break;
      case OM_HAS_EFFECT:
        a = reinterpret_cast<intptr_t>(&effectQuery);
        break;
      case OM_PLACE:
        a = reinterpret_cast<intptr_t>(fields);
        break;
      case OM_EFFECT_ENDED:
        // Only a dying effect reports its end (from its destructor): end one as the world does.
        if (!target->m_effects.empty() && (who & 2)) {
          WorldObject* effect = target->m_effects.front();
          s.world.m_objectList.remove(effect);
          delete effect;
          continue;
        }
        break;
      default:
        if (IsHitRecordMessage(message)) {
          // The notice's motion factor is a float: keep it a finite number.
          const float factor = float(int16_t(fields[9])) / 64.0f;
          std::memcpy(&fields[9], &factor, sizeof factor);
          a = reinterpret_cast<intptr_t>(fields);
        }
        break;
    }
    target->SendMsg(sender, message, a, b, c);
  }
  // Whatever the messages did, the actors keep ticking until their queues are empty.
  for (int i = 0; i < 50; ++i) {
    s.clock.Advance(500);
    s.Tick();
  }
  return 0;
}
