// The game packets that bring actors into sight and take them out: the thirteen entry layouts
// (four generations of a standing, a new and a walking entry, and the short spawn), the
// effect-state bits turned into persistent effects, the vanish notice and the sprite change.
//
// Every entry layout is one run of fields from offset 2, little-endian (see EntryFieldsOf):
//   [object kind 1 (0x0078, 0x007c, 0x022c, 0x02ec)] actor id 4, speed 2, body state 2, health
//   state 2, option 2 (4 from generation 3), then job 2, head 2, weapon 2 (4 from generation 2:
//   shield in the high word), lower headgear 2 (the spawn: head, weapon, lower headgear, job),
//   [walking: move start tick 4], [generation 1 and the spawn: shield 2], upper headgear 2,
//   middle headgear 2, head palette 2, body palette 2, head direction 2, [not the spawn: guild
//   id 4, emblem version 2, manner 2, effect state 2 (4 from generation 3)], karma 1, sex 1,
//   packed position 3 (walking: packed move 6), x size 1, y size 1, [standing: state 1],
//   [not the spawn: level 2], [generation 4: font 2].
//   0x0080 vanish (7): actor id 2, kind byte 6. 0x00c3 sprite change (8): actor id 2, part 6,
//   value 7.
#include <algorithm>
#include <array>

#include "actor/actor_entry_record.h"
#include "actor/actor_messages.h"
#include "actor/actor_predicates.h"
#include "session/tables/per_class_tables.h"
#include "actor/player_character.h"
#include "actor/world_object.h"
#include "core/client_info.h"
#include "effect/effect_object.h"
#include "engine/formats/gat_res.h"
#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "session/tables/talk_tables.h"
#include "ui/ui_window_mgr.h"
#include "world/world.h"

// The record of an actor walking into sight (the actor's own name for it).
using ActorWalkEntryRecord = ActorMovingEntry;

namespace {

enum EntryField : uint8_t {
  kFieldKind,
  kFieldId,
  kFieldSpeed,
  kFieldBodyState,
  kFieldHealthState,
  kFieldOption,
  kFieldJob,
  kFieldHead,
  kFieldWeapon,
  kFieldHeadgearBottom,
  kFieldTick,
  kFieldShield,
  kFieldHeadgearTop,
  kFieldHeadgearMid,
  kFieldHeadPalette,
  kFieldBodyPalette,
  kFieldHeadDir,
  kFieldGuildId,
  kFieldEmblemVersion,
  kFieldManner,
  kFieldEffectState,
  kFieldKarma,
  kFieldSex,
  kFieldPosition,  // 3 packed bytes
  kFieldMove,      // 6 packed bytes
  kFieldXSize,
  kFieldYSize,
  kFieldState,
  kFieldLevel,
  kFieldFont,
  kEntryFieldCount,
};

enum class EntryForm : uint8_t { kStand, kNew, kWalk, kSpawn };

struct EntryLayout {
  uint16_t id;
  int32_t generation;  // 1-4; the spawn counts as 1
  EntryForm form;
  bool hasKind;
};

constexpr EntryLayout kEntryLayouts[] = {
    {0x0078, 1, EntryForm::kStand, true},  {0x0079, 1, EntryForm::kNew, false},
    {0x007b, 1, EntryForm::kWalk, false},  {0x007c, 1, EntryForm::kSpawn, true},
    {0x01d8, 2, EntryForm::kStand, false}, {0x01d9, 2, EntryForm::kNew, false},
    {0x01da, 2, EntryForm::kWalk, false},  {0x022a, 3, EntryForm::kStand, false},
    {0x022b, 3, EntryForm::kNew, false},   {0x022c, 3, EntryForm::kWalk, true},
    {0x02ee, 4, EntryForm::kStand, false}, {0x02ed, 4, EntryForm::kNew, false},
    {0x02ec, 4, EntryForm::kWalk, true},
};

const EntryLayout* FindEntryLayout(uint16_t id) {
  for (const EntryLayout& l : kEntryLayouts)
    if (l.id == id) return &l;
  return nullptr;
}

struct FieldRun {
  EntryField field;
  uint8_t width;
};

// The layout's fields in their order from offset 2.
std::vector<FieldRun> EntryFieldsOf(const EntryLayout& l) {
  const bool spawn = l.form == EntryForm::kSpawn;
  const uint8_t wide = l.generation >= 3 ? 4 : 2;
  std::vector<FieldRun> f;
  if (l.hasKind) f.push_back({kFieldKind, 1});
  f.insert(f.end(), {{kFieldId, 4}, {kFieldSpeed, 2}, {kFieldBodyState, 2},
                     {kFieldHealthState, 2}, {kFieldOption, wide}});
  if (spawn)
    f.insert(f.end(), {{kFieldHead, 2}, {kFieldWeapon, 2}, {kFieldHeadgearBottom, 2},
                       {kFieldJob, 2}});
  else
    f.insert(f.end(), {{kFieldJob, 2}, {kFieldHead, 2},
                       {kFieldWeapon, uint8_t(l.generation >= 2 ? 4 : 2)},
                       {kFieldHeadgearBottom, 2}});
  if (l.form == EntryForm::kWalk) f.push_back({kFieldTick, 4});
  if (l.generation == 1) f.push_back({kFieldShield, 2});
  f.insert(f.end(), {{kFieldHeadgearTop, 2}, {kFieldHeadgearMid, 2}, {kFieldHeadPalette, 2},
                     {kFieldBodyPalette, 2}, {kFieldHeadDir, 2}});
  if (!spawn)
    f.insert(f.end(), {{kFieldGuildId, 4}, {kFieldEmblemVersion, 2}, {kFieldManner, 2},
                       {kFieldEffectState, wide}});
  f.insert(f.end(), {{kFieldKarma, 1}, {kFieldSex, 1}});
  f.push_back(l.form == EntryForm::kWalk ? FieldRun{kFieldMove, 6} : FieldRun{kFieldPosition, 3});
  f.insert(f.end(), {{kFieldXSize, 1}, {kFieldYSize, 1}});
  if (l.form == EntryForm::kStand) f.push_back({kFieldState, 1});
  if (!spawn) f.push_back({kFieldLevel, 2});
  if (l.generation == 4) f.push_back({kFieldFont, 2});
  return f;
}

// The values of one entry: 16-bit fields sign-extended, bytes unsigned, 32-bit fields as they are.
struct EntryValues {
  std::array<int32_t, kEntryFieldCount> v{};
  uint8_t position[3] = {};
  uint8_t move[6] = {};
  int32_t operator[](EntryField f) const { return v[f]; }
};

// False when the packet is shorter than its layout.
bool ReadEntry(const PacketView& p, const EntryLayout& l, EntryValues* out) {
  uint32_t offset = 2;
  for (const FieldRun& r : EntryFieldsOf(l)) {
    if (!p.Has(offset, r.width)) return false;
    bool ok = true;
    if (r.field == kFieldPosition || r.field == kFieldMove) {
      std::string bytes;
      ok = p.Bytes(offset, r.width, bytes);
      std::copy(bytes.begin(), bytes.end(), r.field == kFieldMove ? out->move : out->position);
    } else if (r.width == 1) {
      uint8_t b = 0;
      ok = p.U8(offset, b);
      out->v[r.field] = b;
    } else if (r.width == 2) {
      int16_t h = 0;
      ok = p.I16(offset, h);
      out->v[r.field] = h;
    } else {
      ok = p.I32(offset, out->v[r.field]);
    }
    if (!ok) return false;
    offset += r.width;
  }
  return true;
}

// The guild id a generation-1 entry carries in its upper and middle headgear (both unsigned).
int32_t GuildIdOfHeadgears(const EntryValues& e) {
  return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(e[kFieldHeadgearTop]))
                               << 16) |
                              static_cast<uint16_t>(e[kFieldHeadgearMid]));
}

int32_t ClampToGrid(int32_t v, int32_t hi) { return std::max(0, std::min(v, hi)); }

ActorEntryRecord StandRecordOf(const EntryValues& e) {
  ActorEntryRecord r{};
  const PosDir pos = UnpackPosDir(e.position);
  r.actorId = e[kFieldId];
  r.job = e[kFieldJob];
  r.sex = e[kFieldSex];
  r.cellX = pos.x;
  r.cellY = pos.y;
  r.dir = pos.dir;
  r.speed = e[kFieldSpeed];
  r.xSize = e[kFieldXSize];
  r.ySize = e[kFieldYSize];
  r.head = e[kFieldHead];
  r.weapon = e[kFieldWeapon];
  r.headgearBottom = e[kFieldHeadgearBottom];
  r.state = e[kFieldState];
  r.bodyState = e[kFieldBodyState];
  r.healthState = e[kFieldHealthState];
  r.option = e[kFieldOption];
  r.karma = e[kFieldKarma];
  r.shield = e[kFieldShield];
  r.headgearTop = e[kFieldHeadgearTop];
  r.headgearMid = e[kFieldHeadgearMid];
  r.headPalette = e[kFieldHeadPalette];
  r.bodyPalette = e[kFieldBodyPalette];
  r.headDir = e[kFieldHeadDir];
  r.guildId = e[kFieldGuildId];
  r.emblemVersion = e[kFieldEmblemVersion];
  r.manner = e[kFieldManner];
  r.effectState = e[kFieldEffectState];
  return r;
}

// The walking record, field by field in its order (the actor names some fields its own way:
// entryClass is the head, petState the karma, objectType the head palette, unused the head
// direction, propertyB1 and B2 the manner and the effect state).
ActorWalkEntryRecord WalkRecordOf(const EntryValues& e) {
  ActorWalkEntryRecord r{};
  const MoveData m = UnpackMoveData(e.move);
  r.gid = e[kFieldId];
  r.job = e[kFieldJob];
  r.sex = e[kFieldSex];
  r.startTime = e[kFieldTick];
  r.srcX = m.startX;
  r.srcY = m.startY;
  r.subX = m.subX;
  r.subY = m.subY;
  r.dstX = m.destX;
  r.dstY = m.destY;
  r.speed = e[kFieldSpeed];
  r.entryClass = e[kFieldHead];
  r.weapon = e[kFieldWeapon];
  r.headgearBottom = e[kFieldHeadgearBottom];
  r.bodyState = e[kFieldBodyState];
  r.healthState = e[kFieldHealthState];
  r.option = e[kFieldOption];
  r.petState = e[kFieldKarma];
  r.shield = e[kFieldShield];
  r.headgearTop = e[kFieldHeadgearTop];
  r.headgearMid = e[kFieldHeadgearMid];
  r.objectType = e[kFieldHeadPalette];
  r.bodyPalette = e[kFieldBodyPalette];
  r.unused = e[kFieldHeadDir];
  r.guildId = e[kFieldGuildId];
  r.emblemVersion = e[kFieldEmblemVersion];
  r.propertyB1 = e[kFieldManner];
  r.propertyB2 = e[kFieldEffectState];
  return r;
}

constexpr int32_t kPortalEffect = 344;
constexpr int32_t kPetAccessoryHead = 100;
constexpr int32_t kCompanionMark = 9;

// Messages of an actor already in sight and of one just made, by form and generation.
int UpdateMessage(const EntryLayout& l) {
  if (l.form == EntryForm::kWalk) return l.generation == 1 ? OM_PLACE_MOVING : OM_PLACE_MOVING2;
  return l.generation == 1 ? OM_PLACE_AT_CELL : OM_PLACE_AT_CELL2;
}
int CreateMessage(const EntryLayout& l) {
  if (l.form == EntryForm::kWalk) return l.generation == 1 ? OM_SETUP_MOVING : OM_SETUP_MOVING2;
  return l.generation == 1 ? OM_SETUP_AT_CELL : OM_SETUP_AT_CELL2;
}
// The second argument of the creating message: 1 the spawn (translucent), 2 a new entry (the
// portal), 0 otherwise.
int CreateAppearance(const EntryLayout& l) {
  return l.form == EntryForm::kSpawn ? 1 : l.form == EntryForm::kNew ? 2 : 0;
}

// Launches the effect unless one with its id is attached already.
EffectObject* LaunchIfAbsent(GameActor* actor, int32_t effectId) {
  if (actor->HasEffect(effectId)) return nullptr;
  return actor->LaunchEffect(effectId, vector3d{0, 0, 0}, 0);
}

void StopEffects(GameActor* actor, std::initializer_list<int32_t> ids) {
  for (int32_t id : ids) actor->SendMsg(nullptr, OM_STOP_EFFECT, id, 0, 0);
}

void StopAllOf(GameActor* actor, int32_t effectId) {
  while (actor->HasEffect(effectId)) actor->SendMsg(nullptr, OM_STOP_EFFECT, effectId, 0, 0);
}

void ApplyDarkTint(GameActor* actor) {
  actor->m_isColorLocked = 1;
  actor->SetColor(-1, 64, 64, 64);
}

// Two decoded layouts differ from the ordinary packet whose fields they carry: the sixth
// standing one also carries the text style, tells player characters with the later appearance
// messages and marks tracked members; the fifth walking one has no font and stores the level
// after the update message.
enum class EntryVariant : uint8_t { kOrdinary, kStandEntry6, kMoveEntry5 };

// The game mode that handles one entry: the steps shared by every layout.
void HandleEntry(GameMode& mode, const EntryLayout& l, EntryValues e,
                 EntryVariant variant = EntryVariant::kOrdinary);

}  // namespace

void GameMode::OnActorEntry(PacketView packet) {
  const EntryLayout* layout = FindEntryLayout(packet.Id());
  EntryValues values;
  if (!layout || !ReadEntry(packet, *layout, &values)) return;
  HandleEntry(*this, *layout, values);
}

void GameMode::OnActorStandEntry(PacketView packet) { OnActorEntry(packet); }
void GameMode::OnActorNewEntry(PacketView packet) { OnActorEntry(packet); }
void GameMode::OnActorMoveEntry(PacketView packet) { OnActorEntry(packet); }
void GameMode::OnActorSpawn(PacketView packet) { OnActorEntry(packet); }
void GameMode::OnActorStandEntry2(PacketView packet) { OnActorEntry(packet); }
void GameMode::OnActorNewEntry2(PacketView packet) { OnActorEntry(packet); }
void GameMode::OnActorMoveEntry2(PacketView packet) { OnActorEntry(packet); }
void GameMode::OnActorStandEntry3(PacketView packet) { OnActorEntry(packet); }
void GameMode::OnActorNewEntry3(PacketView packet) { OnActorEntry(packet); }
void GameMode::OnActorMoveEntry3(PacketView packet) { OnActorEntry(packet); }
void GameMode::OnActorStandEntry4(PacketView packet) { OnActorEntry(packet); }
void GameMode::OnActorNewEntry4(PacketView packet) { OnActorEntry(packet); }
void GameMode::OnActorMoveEntry4(PacketView packet) { OnActorEntry(packet); }

// The decoded alternative layouts carry the fields of 0x0078 (standing) and 0x02ec (walking) and
// follow their steps.
namespace {

EntryValues ValuesOfStand(const StandEntryFields& f) {
  EntryValues e;
  e.v[kFieldKind] = f.objectKind;
  e.v[kFieldId] = static_cast<int32_t>(f.actorId);
  e.v[kFieldSpeed] = f.speed;
  e.v[kFieldBodyState] = f.bodyState;
  e.v[kFieldHealthState] = f.healthState;
  e.v[kFieldOption] = f.option;
  e.v[kFieldJob] = f.job;
  e.v[kFieldHead] = f.head;
  e.v[kFieldWeapon] = f.weapon;
  e.v[kFieldHeadgearBottom] = f.headgearBottom;
  e.v[kFieldShield] = f.shield;
  e.v[kFieldHeadgearTop] = f.headgearTop;
  e.v[kFieldHeadgearMid] = f.headgearMid;
  e.v[kFieldHeadPalette] = f.headPalette;
  e.v[kFieldBodyPalette] = f.bodyPalette;
  e.v[kFieldHeadDir] = f.headDir;
  e.v[kFieldGuildId] = static_cast<int32_t>(f.guildId);
  e.v[kFieldEmblemVersion] = f.emblemVersion;
  e.v[kFieldManner] = f.manner;
  e.v[kFieldEffectState] = f.effectState;
  e.v[kFieldKarma] = f.karma;
  e.v[kFieldSex] = f.sex;
  std::copy(std::begin(f.position), std::end(f.position), e.position);
  e.v[kFieldXSize] = f.xSize;
  e.v[kFieldYSize] = f.ySize;
  e.v[kFieldState] = f.state;
  e.v[kFieldLevel] = f.level;
  e.v[kFieldFont] = f.extra;
  return e;
}

EntryValues ValuesOfMove(const MoveEntryFields& f) {
  EntryValues e;
  e.v[kFieldKind] = f.objectKind;
  e.v[kFieldId] = static_cast<int32_t>(f.actorId);
  e.v[kFieldSpeed] = f.speed;
  e.v[kFieldBodyState] = f.bodyState;
  e.v[kFieldHealthState] = f.healthState;
  e.v[kFieldOption] = static_cast<int32_t>(f.option);
  e.v[kFieldJob] = f.job;
  e.v[kFieldHead] = f.head;
  e.v[kFieldWeapon] = static_cast<int32_t>(f.weapon);
  e.v[kFieldHeadgearBottom] = f.headgearBottom;
  e.v[kFieldTick] = static_cast<int32_t>(f.serverTick);
  e.v[kFieldHeadgearTop] = f.headgearTop;
  e.v[kFieldHeadgearMid] = f.headgearMid;
  e.v[kFieldHeadPalette] = f.headPalette;
  e.v[kFieldBodyPalette] = f.bodyPalette;
  e.v[kFieldHeadDir] = f.headDir;
  e.v[kFieldGuildId] = static_cast<int32_t>(f.guildId);
  e.v[kFieldEmblemVersion] = f.emblemVersion;
  e.v[kFieldManner] = f.manner;
  e.v[kFieldEffectState] = static_cast<int32_t>(f.effectState);
  e.v[kFieldKarma] = f.karma;
  e.v[kFieldSex] = f.sex;
  std::copy(std::begin(f.move), std::end(f.move), e.move);
  e.v[kFieldXSize] = f.xSize;
  e.v[kFieldYSize] = f.ySize;
  e.v[kFieldLevel] = f.level;
  e.v[kFieldFont] = f.font;
  return e;
}

}  // namespace

void GameMode::HandleStandEntry5(const StandEntryFields& f) {
  HandleEntry(*this, *FindEntryLayout(0x0078), ValuesOfStand(f));
}
void GameMode::HandleStandEntry6(const StandEntryFields& f) {
  HandleEntry(*this, *FindEntryLayout(0x0078), ValuesOfStand(f), EntryVariant::kStandEntry6);
}
void GameMode::HandleMoveEntry5(const MoveEntryFields& f) {
  HandleEntry(*this, *FindEntryLayout(0x02ec), ValuesOfMove(f), EntryVariant::kMoveEntry5);
}
void GameMode::HandleMoveEntry6(const MoveEntryFields& f) {
  HandleEntry(*this, *FindEntryLayout(0x02ec), ValuesOfMove(f));
}

GameActor* GameMode::MakeEntryActor(int32_t job, bool byJob) {
  if (m_entryActorFactory) return m_entryActorFactory(job, byJob);
  return byJob ? NewActorByJob(job) : new PlayerCharacter();
}

namespace {

void HandleEntry(GameMode& mode, const EntryLayout& l, EntryValues e, EntryVariant variant) {
  const bool stand6 = variant == EntryVariant::kStandEntry6;
  const bool move5 = variant == EntryVariant::kMoveEntry5;
  World* world = mode.m_world;
  if (!world) return;
  const bool walk = l.form == EntryForm::kWalk;
  const bool spawn = l.form == EntryForm::kSpawn;
  const uint32_t id = static_cast<uint32_t>(e[kFieldId]);
  const int32_t job = e[kFieldJob];
  if (walk) g_session.SyncServerTime(static_cast<uint32_t>(e[kFieldTick]));

  ActorEntryRecord stand = StandRecordOf(e);
  ActorWalkEntryRecord moving = WalkRecordOf(e);
  // A cell off the loaded grid would index it: the actor stands at the nearest cell on it.
  if (const C3dAttr* attr = world->m_attr; attr && attr->m_width > 0 && attr->m_height > 0) {
    const int32_t mx = attr->m_width - 1, my = attr->m_height - 1;
    stand.cellX = ClampToGrid(stand.cellX, mx);
    stand.cellY = ClampToGrid(stand.cellY, my);
    moving.srcX = ClampToGrid(moving.srcX, mx);
    moving.srcY = ClampToGrid(moving.srcY, my);
    moving.dstX = ClampToGrid(moving.dstX, mx);
    moving.dstY = ClampToGrid(moving.dstY, my);
  }
  const intptr_t record =
      walk ? reinterpret_cast<intptr_t>(&moving) : reinterpret_cast<intptr_t>(&stand);
  const int32_t guildOfHeadgears = GuildIdOfHeadgears(e);
  const bool emblemJob = job >= 46 && job <= 3999;
  const int32_t head = e[kFieldHead];
  const int32_t accessory = e[kFieldHeadgearBottom];
  const auto wearAccessory = [&](GameActor* actor, bool changeLook) {
    if (id == static_cast<uint32_t>(g_session.m_petActorId)) g_session.m_petAccessory = accessory;
    // Only accessories of the table change the look: an unknown id keeps the actor's own.
    if (changeLook && accessory != 0 && IsPetAccessory(accessory))
      actor->SetActRes(GetPetAccessoryActName(accessory));
  };
  // On guild-war maps players and emblem bearers show their guild's emblem (never a spawn).
  const auto attachGuildSign = [&](GameActor* actor) {
    if (spawn || !GetMapFlagA() || head == kPetAccessoryHead || mode.m_bitmapOverlays.count(id))
      return;
    if (IsPlayerJob(job) || IsEmblemBearerJob(job))
      mode.AttachBitmapOverlay(actor, e[kFieldGuildId], e[kFieldEmblemVersion]);
  };
  const auto storeLevelAndFont = [&](GameActor* actor) {
    if (move5) return;
    if (l.generation >= 3 && (l.form == EntryForm::kNew || walk)) actor->m_level = e[kFieldLevel];
    if (l.generation == 4 || stand6) actor->m_textStyle = int16_t(e[kFieldFont]);
  };
  const auto storeLevelAfterMessage = [&](GameActor* actor) {
    if (move5) actor->m_level = e[kFieldLevel];
  };

  if (GameActor* found = world->FindActor(id)) {
    GameActor* actor = found;
    if (l.generation == 1 && emblemJob && guildOfHeadgears != 0 &&
        (walk || actor->GetGuildId() == 0))
      actor->SetGuildEmblem(guildOfHeadgears, e[kFieldShield]);
    if (head == kPetAccessoryHead) wearAccessory(actor, !walk || actor->GetGuildId() == 0);
    storeLevelAndFont(actor);
    const int update =
        stand6 && GameActor::IsPlayerJobOf(actor->GetJob()) ? OM_PLACE_AT_CELL2 : UpdateMessage(l);
    actor->SendMsg(nullptr, update, record, 0, 0);
    storeLevelAfterMessage(actor);
    if (walk && l.generation >= 2 && actor->m_statusIcon == 1) {
      for (auto* marks : {&mode.m_partyMemberMarks, &mode.m_guildMemberMarks}) {
        auto it = marks->find(static_cast<int32_t>(id));
        if (it != marks->end()) {
          it->second.x = moving.dstX;
          it->second.y = moving.dstY;
        }
      }
    }
    attachGuildSign(actor);
  } else {
    const bool byJob =
        spawn || (job >= 45 && job <= 3999) || e[kFieldKind] == kCompanionMark || IsCompanionJob(job);
    if (byJob) {
      stand.sex = 0;
      moving.sex = 0;
      if (!spawn) {
        if (id == static_cast<uint32_t>(g_session.m_homun.actorId)) g_session.m_homun.inSight = 1;
        if (id == static_cast<uint32_t>(g_session.m_merc.actorId)) g_session.m_merc.inSight = 1;
      }
    }
    GameActor* actor = mode.MakeEntryActor(job, byJob);
    if (!actor) return;
    if (head == kPetAccessoryHead) wearAccessory(actor, true);
    storeLevelAndFont(actor);
    if (l.hasKind && e[kFieldKind] == kCompanionMark) actor->m_objectType = kCompanionMark;
    // The id is the actor's from its creation on, so a second entry finds it whatever the
    // entry message does with it.
    actor->m_gid = id;
    world->m_objectList.push_back(actor);
    world->m_actorList.push_back(actor);
    const int create = stand6 && !byJob ? OM_SETUP_AT_CELL2 : CreateMessage(l);
    actor->SendMsg(nullptr, create, record, CreateAppearance(l), 0);
    storeLevelAfterMessage(actor);
    if (l.generation == 1 && emblemJob && guildOfHeadgears != 0 &&
        (!walk || actor->GetGuildId() == 0))
      actor->SetGuildEmblem(guildOfHeadgears, e[kFieldShield]);
    if (l.form == EntryForm::kNew && !byJob && !IsAdminAid(id) && !IsInvisible(e[kFieldOption]))
      actor->LaunchEffect(kPortalEffect, vector3d{0, 0, 0}, 0);
    attachGuildSign(actor);
    if ((l.generation >= 2 || stand6) && (mode.m_partyMemberMarks.count(static_cast<int32_t>(id)) ||
                              mode.m_guildMemberMarks.count(static_cast<int32_t>(id))))
      actor->SetStatusIcon(1);
  }
  if (!spawn) mode.ApplyEffectState(id, e[kFieldOption], e[kFieldLevel], e[kFieldEffectState]);
}

// The effect-state bits of a player job, in the order they are tried; the first four are one
// chain (only the first set bit of them acts).
struct EffectBit {
  int32_t bit;
  int32_t effectId;
  int32_t preset;  // -1: none
};
constexpr EffectBit kAuraChain[] = {
    {0x0001, 166, 130}, {0x0002, 166, 128}, {0x0004, 166, 169}, {0x4000, 617, -1}};
constexpr EffectBit kPlayerBits[] = {
    {0x0008, 203, -1}, {0x0010, 254, -1}, {0x1000, 418, -1}, {0x2000, 419, -1},
    {0x8000, 424, -1}, {0x20000, 586, -1}, {0x10000, 655, -1}, {0x0040, 474, -1},
    {0x0100, 382, -1}, {0x0080, 368, -1}, {0x0200, 394, -1}, {0x0400, 396, -1},
};
constexpr int32_t kDarkTintBit = 0x0020;
constexpr int32_t kLastPlayerBit = 0x0800, kLastPlayerEffect = 375;

bool IsMonkJob(int32_t job) { return job == 15 || job == 4016 || job == 4038; }

}  // namespace

void GameMode::ApplyEffectState(uint32_t actorId, int32_t option, int32_t level,
                                int32_t effectState) {
  GameActor* actor = FindWorldActor(actorId);
  if (!actor) return;
  if (level == 99 && !IsInvisible(option)) actor->SendMsg(nullptr, OM_AURA, 0, 0, 0);
  const int32_t own = actor->m_option;
  const bool hidden = IsOptHide(own) || IsOptCloak(own);
  const int32_t bits = effectState;
  if (GameActor::IsPlayerJobOf(actor->GetJob())) {
    if (hidden) {
      StopEffects(actor, {203, 254, 418, 586});
      return;
    }
    for (const EffectBit& b : kAuraChain) {
      if (!(bits & b.bit)) continue;
      EffectObject* effect = LaunchIfAbsent(actor, b.effectId);
      if (effect && b.preset >= 0) effect->SendMsg(nullptr, OM_EFFECT_LEVEL, 0xffff, b.preset, 0);
      break;
    }
    for (const EffectBit& b : kPlayerBits) {
      if (!(bits & b.bit)) continue;
      if (b.bit == 0x1000) {
        // Both launched when the first is absent.
        if (!actor->HasEffect(418)) {
          actor->LaunchEffect(418, vector3d{0, 0, 0}, 0);
          actor->LaunchEffect(544, vector3d{0, 0, 0}, 0);
        }
        continue;
      }
      LaunchIfAbsent(actor, b.effectId);
    }
    if (bits & kDarkTintBit) {
      if (IsMonkJob(actor->GetJob()))
        actor->SetMotion(96, 4, 4, 96, 4, true, 99999999, false);
      ApplyDarkTint(actor);
    }
    if (bits & kLastPlayerBit) LaunchIfAbsent(actor, kLastPlayerEffect);
    return;
  }
  if (hidden) {
    StopEffects(actor, {203, 254, 418});
    return;
  }
  if (bits & kDarkTintBit) ApplyDarkTint(actor);
  if (bits & 0x2) {
    LaunchIfAbsent(actor, 420);
  } else {
    while (actor->HasEffect(420)) {
      actor->SendMsg(nullptr, OM_STOP_EFFECT, 420, 0, 0);
      actor->LaunchEffect(540, vector3d{0, 0, 0}, 0);
    }
  }
  if (bits & 0x4) LaunchIfAbsent(actor, 427); else StopAllOf(actor, 427);
  if (bits & 0x10) LaunchIfAbsent(actor, 254); else StopAllOf(actor, 254);
  if (bits & 0x10000) {
    LaunchIfAbsent(actor, 655);
  } else {
    while (actor->HasEffect(655)) {
      actor->SendMsg(nullptr, OM_STOP_EFFECT, 655, 0, 0);
      actor->LaunchEffect(656, vector3d{0, 0, 0}, 0);
    }
  }
  if (bits & 0x8000) LaunchIfAbsent(actor, 667); else StopAllOf(actor, 667);
}

void GameMode::OnActorVanish(PacketView packet) {
  uint32_t id = 0;
  uint8_t kind = 0;
  if (!packet.U32(2, id) || !packet.U8(6, kind)) return;
  m_actorNameCache.erase(id);
  if (!m_world) return;
  const auto removeListed = [&] {
    if (m_world->RemoveActor(id)) SendMsg(MM_REMOVE_ACTOR_CELL, static_cast<intptr_t>(id), 0, 0);
  };
  const auto tellMessenger = [&] {
    if (UIWindow* w = GetWindowMgr().GetWindow(WID_MESSENGERGROUPWND))
      w->SendMsg(nullptr, UM_COMMAND, 34, static_cast<intptr_t>(id), 0, 0);
  };
  GameActor* actor = m_world->FindActor(id);
  switch (kind) {
    case 0:
      if (actor) {
        actor->SendMsg(nullptr, OM_VANISH, 0, 0, 0);
        SendMsg(MM_REMOVE_ACTOR_CELL, static_cast<intptr_t>(id), 0, 0);
      }
      removeListed();
      tellMessenger();
      return;
    case 1:
      if (actor) {
        if (m_attackTargetId == static_cast<int32_t>(id)) m_attackTargetId = 0;
        // The player's own pending attack on it ends too.
        if (m_world && m_world->m_player && m_world->m_player->m_targetId == int32_t(id))
          m_world->m_player->m_targetId = 0;
        actor->SendMsg(nullptr, OM_DIE_VANISH, 0, 0, 0);
        const int32_t job = actor->GetJob();
        if ((job >= 1001 && job <= 2007) || actor->m_objectType == kCompanionMark ||
            IsCompanionJob(job))
          SendMsg(MM_REMOVE_ACTOR_CELL, static_cast<intptr_t>(id), 0, 0);
      }
      if (id == static_cast<uint32_t>(g_session.m_accountId)) OnOwnDeath();
      return;
    case 2:
      if (actor) AddDisplayObject(actor->m_pos, 314, 600, 0);
      removeListed();
      return;
    case 3:
      if (actor && !IsInvisible(actor->m_option)) AddDisplayObject(actor->m_pos, 304, 300, 0);
      removeListed();
      tellMessenger();
      return;
    default:
      removeListed();
      return;
  }
}

void GameMode::OnOwnDeath() {
  if (m_world && m_world->m_player) {
    m_world->m_player->SendMsg(nullptr, OM_STOP_ATTACK, 0, 0, 0);
    m_world->m_player->SendMsg(nullptr, OM_DIE_VANISH, 0, 0, 0);
  }
  m_isBusy = 1;
  m_blockRequests = 1;
  UIWindowMgr& windows = GetWindowMgr();
  for (int id : {WID_ESCAPEMENUWND, WID_SAYDIALOGWND, WID_CHOOSEWND, WID_CHOOSESELLBUYWND,
                 WID_ITEMSHOPWND, WID_ITEMPURCHASEWND, WID_ITEMSELLWND})
    windows.DeleteWindow(id);
  if (OwnPetInSight()) SendPetReaction(3, 2);
  // The death menu: window 136 offers the special item's choice, window 19 the plain ones.
  if (GetServiceType() == 4)
    windows.ErrorMsg(GetMsgStr(695));
  else
    windows.MakeWindow(CheckSpecialItem() ? WID_ESCAPEWND : WID_ESCAPEMENU4WND);
}

void GameMode::OnSpriteChange(PacketView packet) {
  uint32_t id = 0;
  uint8_t part = 0, value8 = 0;
  if (!packet.U32(2, id) || !packet.U8(6, part) || !packet.U8(7, value8)) return;
  const int32_t value = value8;
  if (part > 8) return;
  GameActor* actor = nullptr;
  if (id == static_cast<uint32_t>(g_session.m_accountId)) {
    // The own look is kept for the next map (kinds 1, 2, 8, 7, 6, 3, 4, 5 in the session).
    Session& s = g_session;
    switch (part) {
      case 0:
        s.m_job = value;
        if (s.m_spriteParts[3] < 2) s.m_spriteParts[3] = 0;
        s.InvalidateAllWindows();
        s.RefreshJobSkillTree();
        break;
      case 1: s.m_spriteParts[0] = value; break;
      case 2: s.m_spriteParts[1] = value; break;
      case 3: s.m_spriteParts[5] = value; break;
      case 4: s.m_spriteParts[6] = value; break;
      case 5: s.m_spriteParts[7] = value; break;
      case 6: s.m_spriteParts[4] = value; break;
      case 7: s.m_spriteParts[3] = value; break;
      case 8: s.m_spriteParts[2] = value; break;
      default: break;
    }
    actor = m_world ? m_world->m_player : nullptr;
  } else {
    actor = FindWorldActor(id);
    if (!actor) {
      SkillUnitActor* unit = m_world ? m_world->FindSkillUnit(id) : nullptr;
      if (unit && part == 0) unit->SendMsg(nullptr, OM_SKILLUNIT_JOB, value, 0, 0);
      return;
    }
  }
  if (!actor) return;
  switch (part) {
    case 0:
      actor->SetJobId(value);
      if (actor->m_usePalName < 2) actor->SetBodyPalette(0);
      actor->UpdateImf();
      actor->UpdateHeadPalette();
      actor->UpdateBodyPalette();
      return;
    case 1:
      actor->SetHead(value);
      actor->UpdateImf();
      actor->UpdateHeadPalette();
      return;
    case 2: actor->SetWeapon(value); return;
    case 3: actor->SetAccessoryBottom(value); return;
    case 4: actor->SetAccessoryTop(value); return;
    case 5: actor->SetAccessoryMid(value); return;
    case 6: actor->SetHeadPalette(value); return;
    case 7: actor->SetBodyPalette(value); return;
    case 8: actor->SetShield(value); return;
    default: return;
  }
}
