// The native functions of the companion scripts: what the companion sees (actors, values,
// commands) and its orders (move, attack, skills), sent as requests or game-mode messages. Each
// function's upvalue is its controller; a companion id must be that controller's own companion.
// Lua errors unwind with longjmp: work that needs C++ objects happens in helpers that return
// before the next Lua call.
#include <lua.hpp>

#include <cstring>

#include "actor/actor_predicates.h"
#include "actor/ai/companion_ai_controller.h"
#include "actor/game_actor.h"
#include "core/byte_order.h"
#include "core/mode_manager.h"
#include "engine/formats/gat_res.h"
#include "engine/text_drawer.h"
#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "net/server_connection.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "session/tables/per_class_tables.h"
#include "session/tables/skill_tables.h"
#include "ui/controls/ui_gauge.h"
#include "world/world.h"
#include "world/world_object.h"

namespace {

constexpr int32_t kAiMsgSkillOnActor = 76;   // a: skill, b: target id, c: level
constexpr int32_t kAiMsgSkillOnGround = 77;  // a: int32_t[4] {skill, x, y, level}
constexpr int32_t kAiMoveRange = 24;         // Manhattan cells a Move may reach
constexpr int32_t kAiMaxCell = 1023;         // the 10-bit cells of the move request

CompanionAiController* AiSelf(lua_State* L) {
  return static_cast<CompanionAiController*>(lua_touserdata(L, lua_upvalueindex(1)));
}

// luaL_checknumber raises a Lua error for an argument that is not a number, and that leaves the
// calling function at once. Arguments are therefore read before a request is built or sent.
int32_t AiArg(lua_State* L, int index) { return AiNumberToInt32(luaL_checknumber(L, index)); }

World* AiWorld() {
  GameMode* gm = g_modeMgr.GetGameMode();
  return gm ? gm->m_world : nullptr;
}

uint32_t AiOwnId() { return uint32_t(g_session.m_accountId); }

// The local player for the own id, another actor by id, or null.
GameActor* AiActor(int32_t id) {
  World* world = AiWorld();
  if (!world) return nullptr;
  if (uint32_t(id) == AiOwnId()) return world->m_player;
  return world->FindActor(uint32_t(id));
}

bool AiHidden(const GameActor* a) {
  return IsInvisible(a->m_option) || IsOptHide(a->m_option) || IsOptCloak(a->m_option);
}

// The controller's own companion when `id` names it and it is in the world, else null.
GameActor* AiOwnCompanion(lua_State* L, int32_t id) {
  const int32_t own = AiSelf(L)->CompanionId();
  // The session id is 0 when there is no companion; without the first test a script's id 0 would
  // match it.
  if (own == 0 || id != own) return nullptr;
  World* world = AiWorld();
  return world ? world->FindActor(uint32_t(id)) : nullptr;
}

bool AiCellOf(const GameActor* a, int32_t* x, int32_t* y) {
  GameMode* gm = g_modeMgr.GetGameMode();
  return gm && gm->WorldToCell(a->m_pos.x, a->m_pos.z, x, y);
}

// A cell the move and ground requests can carry: inside the map and within 10 bits.
bool AiCellInMap(int32_t x, int32_t y) {
  World* world = AiWorld();
  if (!world || !world->m_attr) return false;
  return x >= 0 && y >= 0 && x < world->m_attr->m_width && y < world->m_attr->m_height &&
         x <= kAiMaxCell && y <= kAiMaxCell;
}

bool AiSkillAllowed(int32_t skill) {
  // Both ends of each range are included: 8016 and 8201 pass, 8017 and 8200 do not. One test
  // serves both companion kinds.
  return (skill >= 8001 && skill <= 8016) || (skill >= 8201 && skill <= 8240);
}

void AiModeMsg(int32_t message, intptr_t a, intptr_t b = 0, intptr_t c = 0) {
  // Without a game mode the message is dropped.
  if (GameMode* gm = g_modeMgr.GetGameMode()) gm->SendMsg(message, a, b, c);
}

bool AiBusyState(const GameActor* a) {
  // True means that the companion can take a skill order, whatever the name suggests: the two
  // skill functions send their order only while it stands, walks or is being hit.
  return a->m_state == AS_STAND || a->m_state == AS_WALK || a->m_state == AS_HIT;
}

int32_t AiSkillRange(int kind, int32_t skill) {
  const SkillInfo info = kind == 0 ? g_session.GetHomunSkill(skill) : g_session.GetMercSkill(skill);
  // A skill without a valid record counts as range 1, so GetV still returns a usable number.
  return info.m_isValid ? info.m_range : 1;
}

// The program's last TraceAI text and the line it appends to "TraceAI.txt" in the game folder.
std::string& AiLastTrace() {
  static std::string text;
  return text;
}

void AiWriteTrace(const char* text, size_t size) {
  // Only a repeat of the text just before is dropped: the texts a, a, b, a write three lines. The
  // sizes are compared first, so memcmp stays inside both buffers.
  if (AiLastTrace().size() == size && std::memcmp(AiLastTrace().data(), text, size) == 0) return;
  AiLastTrace().assign(text, size);
  DebugTrace("%s\n", AiLastTrace().c_str());
  const plat::LocalTime t = plat::GetLocalTime();
  char stamp[128];
  std::snprintf(stamp, sizeof stamp, Korean("%d년 %d월 %d일 %d시 %d분 %d초 "), t.year, t.month,
                t.day, t.hour, t.minute, t.second);
  std::string line = stamp;
  // Appended by size, so zero bytes inside the script's text reach the file, whereas the debug
  // trace above stops at the first one.
  line.append(text, size);
  line += "\r\n";
  plat::fs::OsFile file;
  if (!file.OpenAppend("TraceAI.txt") || !file.Write(line.data(), uint32_t(line.size())))
    DebugTrace("Read Failed");
}

// ---- the functions ----

int AiGetActors(lua_State* L) {
  // The result is an array counted from 1: the ids in the world's actor list, then the player's
  // own id last. With two actors in the list it has three entries; without a world it holds the
  // own id alone.
  lua_newtable(L);
  int n = 0;
  if (World* world = AiWorld()) {
    for (GameActor* a : world->m_actorList) {
      lua_pushnumber(L, double(a->m_gid));
      lua_rawseti(L, -2, ++n);
    }
  }
  lua_pushnumber(L, double(AiOwnId()));
  lua_rawseti(L, -2, ++n);
  return 1;
}

int AiTrace(lua_State* L) {
  // The text goes through "%s", so a percent sign in it is not taken for a format.
  DebugTrace("%s", luaL_checkstring(L, 1));
  return 0;
}

int AiGetTick(lua_State* L) {
  lua_pushnumber(L, double(plat::TimeMs()));
  return 1;
}

int AiSkillGround(lua_State* L) {
  const int32_t id = AiArg(L, 1), level = AiArg(L, 2), skill = AiArg(L, 3);
  const int32_t x = AiArg(L, 4), y = AiArg(L, 5);
  GameActor* companion = AiOwnCompanion(L, id);
  if (!companion || !AiSkillAllowed(skill) || !AiCellInMap(x, y)) return 0;
  if (AiBusyState(companion)) {
    // The record lives in this stack frame and the message carries only its address, so the
    // receiver has to finish with it before SendMsg returns.
    int32_t record[4] = {skill, x, y, level};
    AiModeMsg(kAiMsgSkillOnGround, reinterpret_cast<intptr_t>(record));
  }
  // Sent also when the companion's state held the skill back, but not when the id, skill or cell
  // was refused above.
  AiModeMsg(MM_SET_ATTACK_FLAG, 0);
  return 0;
}

int AiIsMonster(lua_State* L) {
  const int32_t id = AiArg(L, 1);
  const GameActor* a = AiActor(id);
  // An unknown id and a hidden actor both give 0. The script gets a number in either case, not
  // nil.
  int result = 0;
  if (a) {
    const int32_t job = a->GetJob();
    bool candidate = false;
    if (job >= 1001 && job <= 2007 && a->m_entryClass != 100) {
      candidate = a->m_objectType != 9;
    } else if (IsPlayerJob(job)) {
      const World* world = AiWorld();
      const uint32_t* flags = world ? world->m_mapFlags : nullptr;
      // Flags 0 and 3 take precedence over flag 1: with either set, a player counts unless in the
      // own party, and guilds are not looked at. With none of the three set, no player counts.
      if (flags && (flags[0] || flags[3])) {
        candidate = g_session.GetPartyMember(int32_t(a->m_gid)).m_isValid == 0;
      } else if (flags && flags[1]) {
        // Guild id 0 means no guild. Without the first test, two players without a guild would
        // pass as members of the same one.
        candidate = a->m_guildId == 0 || a->m_guildId != g_session.m_guildId;
      }
    }
    result = candidate && !AiHidden(a) ? 1 : 0;
  }
  lua_pushnumber(L, result);
  return 1;
}

int AiTraceAI(lua_State* L) {
  // Tested before the argument is read, so with tracing off even a call with a wrong argument
  // returns without an error.
  if (!g_session.m_isAiTrace) return 0;
  size_t size = 0;
  // The pointer belongs to the Lua string at index 1, which stays on the stack and keeps it valid
  // during AiWriteTrace. That helper builds C++ strings but calls no Lua function, so no longjmp
  // can skip their destructors.
  const char* text = luaL_checklstring(L, 1, &size);
  AiWriteTrace(text, size);
  return 0;
}

int AiMoveToOwner(lua_State* L) {
  const int32_t id = AiArg(L, 1);
  if (!AiOwnCompanion(L, id)) return 0;
  uint8_t packet[6];
  WriteU16(packet, 0x0234);
  WriteU32(packet + 2, uint32_t(id));
  SendFixedRequest(packet, sizeof packet);
  return 0;
}

int AiMove(lua_State* L) {
  const int32_t id = AiArg(L, 1), x = AiArg(L, 2), y = AiArg(L, 3);
  GameActor* companion = AiOwnCompanion(L, id);
  int32_t cx = 0, cy = 0;
  if (!companion || !AiCellOf(companion, &cx, &cy) || !AiCellInMap(x, y)) return 0;
  const int64_t dx = int64_t{x} - cx, dy = int64_t{y} - cy;
  // The limit is inclusive. From cell (100, 100) a move to (112, 112) is 24 cells and is sent,
  // while (113, 112) is 25 and is dropped.
  if ((dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy) > kAiMoveRange) return 0;
  uint8_t packet[9];
  WriteU16(packet, 0x0232);
  WriteU32(packet + 2, uint32_t(id));
  // Packs x and y as two 10-bit numbers, high bits first, with the last four bits 0. Cell (101,
  // 200) becomes 0x19, 0x4C, 0x80. AiCellInMap has already refused values above 1023, whose upper
  // bits would be lost here.
  packet[6] = uint8_t(x >> 2);
  packet[7] = uint8_t((x << 6) | ((y >> 4) & 0x3F));
  packet[8] = uint8_t(y << 4);
  SendFixedRequest(packet, sizeof packet);
  return 0;
}

int AiReadCommand(lua_State* L, bool reserved) {
  const int32_t id = AiArg(L, 1);
  GameActor* companion = AiOwnCompanion(L, id);
  // Returning no value gives the script nil instead of a table when the id is not this
  // controller's companion.
  if (!companion) return 0;
  const int kind = AiSelf(L)->Kind();
  AiCommandRecord* source = reserved ? companion->GetAiResMsg(kind) : companion->GetAiMsg(kind);
  if (!source) return 0;
  // Copied by value because source points at the actor's own record, which the Set call below
  // overwrites.
  const AiCommandRecord r = *source;
  AiCommandRecord cleared = r;
  // Clearing the type hands a command out once: the next read returns a table holding just 0 until
  // a new command is stored. The other fields keep their values.
  cleared.type = 0;
  if (reserved) {
    companion->SetAiResMsg(cleared, kind);
  } else {
    companion->SetAiMsg(cleared, kind);
  }
  // The first element is the type and the rest depends on it. A type 3 command on target 2000
  // gives {3, 2000}, and type 8 gives {8, level, skill, x, y}. Type 0 and types without a case
  // give the type alone.
  int32_t values[5] = {r.type};
  int count = 1;
  switch (r.type) {
    case 1:
    case 4:
    case 5:
      values[1] = r.x, values[2] = r.y, count = 3;
      break;
    case 3:
      values[1] = r.targetId, count = 2;
      break;
    case 7:
      values[1] = r.level, values[2] = r.skillId, values[3] = r.targetId, count = 4;
      break;
    case 8:
      values[1] = r.level, values[2] = r.skillId, values[3] = r.x, values[4] = r.y, count = 5;
      break;
    default:
      break;
  }
  lua_createtable(L, count, 0);
  for (int i = 0; i < count; ++i) {
    // Lua arrays start at 1, hence the index i + 1 below.
    lua_pushnumber(L, values[i]);
    lua_rawseti(L, -2, i + 1);
  }
  return 1;
}

int AiGetMsg(lua_State* L) { return AiReadCommand(L, false); }
int AiGetResMsg(lua_State* L) { return AiReadCommand(L, true); }

int AiSkillObject(lua_State* L) {
  const int32_t id = AiArg(L, 1), level = AiArg(L, 2), skill = AiArg(L, 3);
  const int32_t targetId = AiArg(L, 4);
  GameActor* companion = AiOwnCompanion(L, id);
  if (!companion || !AiSkillAllowed(skill)) return 0;
  const GameActor* target = AiActor(targetId);
  // A hidden target is refused unless it is the player, so a companion can still use a skill on
  // its hidden owner.
  if (target && uint32_t(targetId) != AiOwnId() && AiHidden(target)) return 0;
  // An unknown target or an unsuitable state skips only the skill; the attack flag message still
  // follows.
  if (target && AiBusyState(companion)) AiModeMsg(kAiMsgSkillOnActor, skill, targetId, level);
  AiModeMsg(MM_SET_ATTACK_FLAG, 0);
  // The script sees 1 for a support skill and nil for other skills and for refused calls.
  if (!IsSupportSkill(skill)) return 0;
  lua_pushnumber(L, 1);
  return 1;
}

// The companion's HP and SP values (8 HP, 9 SP, 10 maximum HP, 11 maximum SP) for the player's
// id or this kind's companion; -1 for any other id.
int32_t AiPoints(int kind, int32_t value, int32_t id) {
  GaugeValues v;
  if (uint32_t(id) == AiOwnId()) {
    v = {g_session.m_hp, g_session.m_maxHp, g_session.m_sp, g_session.m_maxSp};
  } else if (id != 0 && id == (kind == 0 ? g_session.m_homun.actorId : g_session.m_merc.actorId)) {
    v = ReadGaugeSource(kind == 0 ? kGaugeHomunculus : kGaugeMercenary);
  } else {
    return -1;
  }
  switch (value) {
    case 8:
      return v.hp;
    case 9:
      return v.sp;
    case 10:
      return v.maxHp;
    // Stands for value 11, since AiGetV passes only 8 to 11.
    default:
      return v.maxSp;
  }
}

int AiGetV(lua_State* L) {
  // The arguments are the value number and an actor id; value 6 also reads a skill as the third.
  // Each case pushes its results and returns how many there are, so 0 means that the script gets
  // nil.
  const int kind = AiSelf(L)->Kind();
  const int32_t value = AiArg(L, 1);
  const int32_t id = AiArg(L, 2);
  const GameActor* a = AiActor(id);
  const CompanionBlock& block = kind == 0 ? g_session.m_homun : g_session.m_merc;
  switch (value) {
    case 0:
      lua_pushnumber(L, double(AiOwnId()));
      return 1;
    case 1: {
      int32_t x = -1, y = -1;
      const bool own = uint32_t(id) == AiOwnId();
      // Sets both to -1 even if the conversion wrote one of them before it failed. The player's
      // own cell is given even while hidden.
      if (!a || (!own && AiHidden(a)) || !AiCellOf(a, &x, &y)) x = y = -1;
      lua_pushnumber(L, x);
      lua_pushnumber(L, y);
      return 2;
    }
    case 2:
      // Copies the topmost argument, so GetV(2, id) gives the id back.
      lua_pushvalue(L, lua_gettop(L));
      return 1;
    case 3:
      lua_pushnumber(L, a ? a->m_state : -1);
      return 1;
    case 4:
      lua_pushnumber(L, a && block.aiValue != 0 ? block.aiValue : -1);
      return 1;
    case 5:
      lua_pushnumber(L, !a || (kind == 1 && a->m_state == AS_DEAD) ? -1 : a->m_targetGid);
      return 1;
    case 6:
      lua_pushnumber(L, AiSkillRange(kind, AiArg(L, 3)));
      return 1;
    case 7:
      if (kind != 0) return 0;
      // Job 6001 gives 1 and job 6016 gives 16.
      lua_pushnumber(L, a ? a->GetJob() % 6000 : -1);
      return 1;
    case 8:
    case 9:
    case 10:
    case 11:
      lua_pushnumber(L, AiPoints(kind, value, id));
      return 1;
    case 12: {
      if (kind != 1) return 0;
      const int32_t job = a ? a->GetJob() : 0;
      // Jobs 6018 to 6047 map to 2 to 31; any other job gives 1, and an unknown id -1.
      lua_pushnumber(L, !a ? -1 : (job >= 6018 && job <= 6047 ? job - 6016 : 1));
      return 1;
    }
    default:
      return 0;
  }
}

// The previous attack order of each variant, for the whole program.
uint32_t g_aiLastAttack[2] = {0, 0};

int AiAttack(lua_State* L) {
  const int kind = AiSelf(L)->Kind();
  const int32_t id = AiArg(L, 1), targetId = AiArg(L, 2);
  const int32_t other = kind == 0 ? g_session.m_merc.actorId : g_session.m_homun.actorId;
  // Keeps one companion of the player from attacking the other. An id of 0 means that there is no
  // other.
  if (other != 0 && targetId == other) return 0;
  if (!AiOwnCompanion(L, id)) return 0;
  const GameActor* target = AiActor(targetId);
  if (!target || AiHidden(target)) return 0;
  const int32_t interval =
      kind == 0 ? g_session.m_homun.attackInterval : g_session.m_merc.attackInterval;
  const uint32_t now = plat::TimeMs();
  // The signed difference stays right when the clock wraps. The interval must be exceeded: after
  // an order at 10000 with an interval of 500, a call at 10500 is refused and one at 10501 passes.
  if (int32_t(now - (g_aiLastAttack[kind] + uint32_t(interval))) <= 0) return 0;
  uint8_t packet[11];
  WriteU16(packet, 0x0233);
  WriteU32(packet + 2, uint32_t(id));
  WriteU32(packet + 6, uint32_t(targetId));
  packet[10] = 0;
  SendFixedRequest(packet, sizeof packet);
  // Moved on only when a request goes out, so refused calls do not lengthen the wait.
  g_aiLastAttack[kind] = now;
  return 0;
}

}  // namespace

bool CompanionAiController::RegisterAiFunctions() {
  const luaL_Reg shared[] = {
      {"GetActors", AiGetActors},   {"Trace", AiTrace},         {"GetTick", AiGetTick},
      {"SkillGround", AiSkillGround}, {"IsMonster", AiIsMonster}, {"TraceAI", AiTraceAI},
      {"MoveToOwner", AiMoveToOwner}, {"Move", AiMove},           {"GetMsg", AiGetMsg},
      {"GetResMsg", AiGetResMsg},   {"SkillObject", AiSkillObject}};
  // Stops at the first failure; LoadAiScript then closes the state, so no script runs with part of
  // its functions.
  for (const luaL_Reg& r : shared)
    if (!m_sandbox.Register(r.name, r.func, this)) return false;
  // GetV and Attack choose their session data by kind, and AiAttack also indexes its two-element
  // time array with it, so other kinds must not get them.
  if (m_kind != 0 && m_kind != 1) return true;
  return m_sandbox.Register("GetV", AiGetV, this) && m_sandbox.Register("Attack", AiAttack, this);
}

// Test seam: the attack orders' previous times start again at 0.
void ResetCompanionAiAttackTimes() { g_aiLastAttack[0] = g_aiLastAttack[1] = 0; }
