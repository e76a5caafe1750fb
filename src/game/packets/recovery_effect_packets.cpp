// The game packets of healing, revival and one-shot effects on actors: the player's HP and SP
// recovery, a resurrection, effects by code, by id and with a coloured number, the wedding
// effect, the links of the protective skill, sounds at an actor and the player-versus-player
// ranks.
//
// Layouts (little-endian):
//   0x013d recovery (6): variable 2 (i16; 5 HP, 7 SP), amount 4 (i16).
//   0x0148 resurrection (8): actor 2.
//   0x019b effect by code (10): actor 2, code 6.   0x01f3 effect (10): actor 2, effect 6.
//   0x0284 effect with a number (14): actor 2, effect 6, value 10 (i32).
//   0x01ea wedding (6): actor 2.   0x01cf links (28): source 2, five targets 6.
//   0x01d3 sound (35): wave name 2 (24 bytes), act 26, interval 27, actor 31.
//   0x019a rank (14): actor 2, rank 6, total 10.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "actor/actor_messages.h"
#include "actor/actor_predicates.h"
#include "actor/actor_services.h"
#include "actor/game_actor.h"
#include "actor/local_player.h"
#include "actor/player_character.h"
#include "core/client_info.h"
#include "core/file.h"
#include "effect/effect_object.h"
#include "game/game_mode.h"
#include "platform/clock.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "world/world.h"

namespace {

constexpr uint32_t kHpColour = 0xFF00FF00, kSpColour = 0xFF0000FF;
constexpr int32_t kNumberKind = 114;
constexpr int32_t kRankEffect = 159, kDevotionEffect = 232, kWeddingEffect = 347;
constexpr int kDevotionSlots = 5;
constexpr uint32_t kRankColour = 0xFFFF;
constexpr uint32_t kWaveNameSize = 24;

// `value` + `amount`, held inside the 32-bit range.
int32_t SaturatingAdd(int32_t value, int64_t amount) {
  return int32_t(std::clamp<int64_t>(int64_t(value) + amount, std::numeric_limits<int32_t>::min(),
                                     std::numeric_limits<int32_t>::max()));
}

// Adds to the player's HP or SP; the status is redrawn only when the value changed.
void AddToPlayerValue(int32_t* value, int64_t amount) {
  const int32_t before = *value;
  *value = SaturatingAdd(before, amount);
  if (*value != before) g_session.RefreshStatus();
}

// The effects a server may name are those of the effect table; any other id launches nothing.
EffectObject* LaunchTableEffect(GameActor* actor, int64_t effectId) {
  if (!actor || effectId < 0 || effectId >= kEffectIdCount) return nullptr;
  return actor->LaunchEffect(int32_t(effectId), vector3d{0, 0, 0}, 0);
}

// The effect of a small effect code (-1: none).
int32_t CodeEffect(uint32_t code) {
  static constexpr int32_t kByCode[] = {371, 158, 155, 154, -1, 305, 306, 338, 337, 582};
  return code < std::size(kByCode) ? kByCode[code] : -1;
}

// The colour of a number that the effect id shows (0: the id shows none).
uint32_t NumberColour(uint32_t effectId) {
  switch (effectId) {
    case 331:
    case 657:
      return kHpColour;
    case 332:
    case 658:
      return kSpColour;
    case 659:
      return 0xFFFF0000;
    case 660:
      return 0xFFFF00FF;
    case 661:
      return 0xFF000000;
    case 662:
      return 0xFFFFFFFF;
    case 663:
      return 0xFFFFFF00;
    case 664:
      return 0xFFFF55B1;
    default:
      return 0;
  }
}

bool IsListedNumberEffect(uint32_t effectId) {
  return effectId == 331 || effectId == 332 || (effectId >= 657 && effectId <= 664);
}

// A wave name from a packet: a bare file name of the wave folder, no path of any kind.
bool IsBareWaveName(const std::string& name) {
  if (name.empty() || name.find_first_of("\\/:") != std::string::npos) return false;
  if (name.find("..") != std::string::npos) return false;
  return IsSafeDataName(name);
}

}  // namespace

void GameMode::OnRecovery(PacketView packet) {
  int16_t var = 0, amount = 0;
  if (!packet.I16(2, var) || !packet.I16(4, amount)) return;
  if (var != 5 && var != 7) return;
  const bool hp = var == 5;
  AddToPlayerValue(hp ? &g_session.m_hp : &g_session.m_sp, amount);
  LocalPlayer* player = Player();
  if (!player) return;
  player->SendMsg(nullptr, OM_SHOW_DAMAGE, amount, hp ? kHpColour : kSpColour, kNumberKind);
  player->LaunchEffect(hp ? 331 : 332, vector3d{0, 0, 0}, 0);
}

void GameMode::OnResurrection(PacketView packet) {
  uint32_t id = 0;
  if (!packet.U32(2, id)) return;
  if (GameActor* actor = FindWorldActor(id)) actor->SendMsg(nullptr, OM_RESURRECTION, 0, 0, 0);
  if (id != uint32_t(g_session.m_accountId)) return;
  if (LocalPlayer* player = Player()) player->SendMsg(nullptr, OM_RESURRECTION, 0, 0, 0);
  m_isBusy = 0;
  m_blockRequests = 0;
}

void GameMode::OnNotifyEffect(PacketView packet) {
  uint32_t id = 0, code = 0;
  if (!packet.U32(2, id) || !packet.U32(6, code)) return;
  // The local player is not in the world's list: a notice about the player shows nothing.
  const int32_t effect = CodeEffect(code);
  if (effect >= 0) LaunchTableEffect(FindWorldActor(id), effect);
}

void GameMode::OnNotifyEffect2(PacketView packet) {
  uint32_t id = 0, effectId = 0;
  if (!packet.U32(2, id) || !packet.U32(6, effectId)) return;
  LaunchTableEffect(FindActorOrPlayer(id), effectId);
}

void GameMode::OnNotifyEffect3(PacketView packet) {
  uint32_t id = 0, effectId = 0;
  int32_t value = 0;
  if (!packet.U32(2, id) || !packet.U32(6, effectId) || !packet.I32(10, value)) return;
  GameActor* actor = FindActorOrPlayer(id);
  if (!actor) return;
  const bool own = id == uint32_t(g_session.m_accountId);
  if (own && effectId == 331) AddToPlayerValue(&g_session.m_hp, value);
  if (own && effectId == 332) AddToPlayerValue(&g_session.m_sp, value);
  if (IsListedNumberEffect(effectId))
    actor->SendMsg(nullptr, OM_SHOW_DAMAGE, value, NumberColour(effectId), kNumberKind);
  LaunchTableEffect(actor, effectId);
}

void GameMode::OnWeddingEffect(PacketView packet) {
  uint32_t id = 0;
  if (!packet.U32(2, id)) return;
  if (!g_session.isEffectOn || id == 0) return;
  LaunchTableEffect(FindActorOrPlayer(id), kWeddingEffect);
}

void GameMode::OnDevotionLinks(PacketView packet) {
  uint32_t sourceId = 0;
  uint32_t targets[kDevotionSlots] = {};
  if (!packet.U32(2, sourceId)) return;
  for (int i = 0; i < kDevotionSlots; ++i)
    if (!packet.U32(6 + 4 * uint32_t(i), targets[i])) return;
  if (!g_session.isEffectOn) return;
  GameActor* source = FindActorOrPlayer(sourceId);
  if (!source) return;
  for (int i = 0; i < kDevotionSlots; ++i)
    source->SendMsg(nullptr, OM_STOP_EFFECT, kDevotionEffect, 0, 0);
  for (uint32_t target : targets) {
    if (target == 0) continue;
    if (EffectObject* e = LaunchTableEffect(source, kDevotionEffect)) {
      vector3d ends{float(sourceId), float(target), 0};
      e->SendMsg(source, OM_PLACE, reinterpret_cast<intptr_t>(&ends), 0, 0);
    }
  }
}

void GameMode::OnSound(PacketView packet) {
  std::string name;
  uint8_t act = 0;
  uint32_t interval = 0, id = 0;
  if (!packet.Text(2, kWaveNameSize, name) || !packet.U8(26, act) || !packet.U32(27, interval) ||
      !packet.U32(31, id))
    return;
  // The name reaches the file layer: a bare wave name or nothing.
  if (act > 2 || !IsBareWaveName(name)) return;
  if (act == 0) {
    float dx = 0, dz = 0;
    const LocalPlayer* player = Player();
    if (const GameActor* actor = FindWorldActor(id); actor && player) {
      dx = player->m_pos.x - actor->m_pos.x;
      dz = player->m_pos.z - actor->m_pos.z;
    }
    actor_link::PlayWave(name.c_str(), dx, 0, dz, 250, 40, 1.0f);
  } else if (act == 1) {
    AddRepeatSound(name, int32_t(id), interval);
    actor_link::PlayWave(name.c_str(), 0, 0, 0, 250, 40, 1.0f);
  } else {
    auto it = std::find_if(m_repeatSounds.begin(), m_repeatSounds.end(),
                           [&](const RepeatSound& s) { return s.name == name; });
    if (it != m_repeatSounds.end()) m_repeatSounds.erase(it);
  }
}

void GameMode::OnPvpRank(PacketView packet) {
  uint32_t id = 0, rank32 = 0, total32 = 0;
  if (!packet.U32(2, id) || !packet.U32(6, rank32) || !packet.U32(10, total32)) return;
  if (!g_session.m_mapFlagRanking && !MapFlag(World::kMapFlagPvp)) return;
  const int32_t rank = int32_t(rank32), total = int32_t(total32);
  GameActor* actor = nullptr;
  if (id == uint32_t(g_session.m_accountId)) {
    LocalPlayer* player = Player();
    if (!player) return;
    const int32_t old = g_session.m_pvpRank;
    if (rank == 1) {
      if (old != 1) g_session.m_rankOneTime = plat::TimeMs();
    } else {
      g_session.m_rankOneTime = 0;
    }
    if (rank != old) {
      int32_t msgId = 0;
      if (old > 10 && rank <= 10) msgId = 582;
      if (old <= 10 && rank > 10) msgId = 583;
      if (msgId)
        SendChatMsg(UIMGR_CHATLINE,
                    FillMessage(GetMsgStr(msgId), {g_session.GetCharName()}, {rank}), kRankColour,
                    0, 0);
      actor_link::PlayWave("effect\\number_change.wav", player->m_pos.x, 0, player->m_pos.z, 250,
                           40, 1.0f);
    }
    g_session.m_pvpTotal = total;
    g_session.m_pvpRank = rank;
    actor = player;
  } else {
    actor = FindWorldActor(id);
    if (!actor || IsOptHide(actor->m_option) || IsOptCloak(actor->m_option) ||
        IsInvisible(actor->m_option))
      return;
  }
  if (IsAdminAid(id) && !g_session.IsAdminAccount(7)) return;
  actor->SendMsg(nullptr, PlayerCharacter::OM_RANK, total, rank, 0);
  actor->SendMsg(nullptr, OM_STOP_EFFECT, kRankEffect, 0, 0);
  if (rank <= 10)
    if (EffectObject* e = actor->LaunchEffect(kRankEffect, vector3d{0, 0, 0}, 0))
      e->SendMsg(actor, OM_SET_LEVEL, rank, 0, 0);
}
