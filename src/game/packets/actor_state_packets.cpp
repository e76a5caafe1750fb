// The game packets that change how actors stand and look after their entry: body state, option
// bits and health state; effect states; status effects with their chat lines for the player and
// online party members; the later look change; spirit spheres; the freeze of two actors; a class
// change; one value change; and the player's base stats with their bonuses.
//
// Layouts (little-endian):
//   0x0119 state (13): actor 2, body state 6 (i16), health state 8 (i16), option 10 (i16), PK
//     flag 12.   0x0229 state (15): as 0x0119 with the option 10 (u32), PK flag 14.
//   0x028a effect state (18): actor 2, option 6, level 10, effect state 14.
//   0x0196 status (9): type 2 (i16), actor 4, state 8 (1 started, 0 ended).
//   0x01d7 look (11): actor 2, part 6, value 7 (u32).
//   0x01d0 / 0x01e1 spheres (8): actor 2, count 6 (i16).
//   0x01d1 freeze (14): source 2, target 6, flag 10.
//   0x01b0 class (11): actor 2, class 7.   0x01ab value (12): actor 2, type 6 (u16), value 8.
//   0x0141 stat (14): stat 2 (13-18), base 6, bonus 10.
#include <algorithm>
#include <cstdint>
#include <string>

#include "actor/actor_messages.h"
#include "actor/actor_predicates.h"
#include "actor/actor_services.h"
#include "actor/game_actor.h"
#include "actor/local_player.h"
#include "actor/skill_unit_actor.h"
#include "effect/effect_object.h"
#include "game/game_mode.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/ui_window.h"
#include "ui/ui_window_mgr.h"
#include "world/world.h"

namespace {

// What a status row says: a message, no text (the row still shows and reaches the player's
// actor), or silent (only the status object is refreshed).
constexpr int32_t kNoText = 0, kSilent = -1;

// The range includes both ends, so a single type is written with first equal to last. The msgId is
// either a line for GetMsgStr or kNoText.
struct StatusTextRow {
  int16_t first, last;
  int32_t msgId;
};

// Start lines (state 1), by status type; the types of no row are silent.
constexpr StatusTextRow kStartTexts[] = {
    {2, 2, 463},         {37, 40, 463},       {68, 68, 463},       {161, 161, 463},
    {6, 6, 469},         {7, 7, 620},         {8, 8, 622},         {9, 9, 624},
    {10, 10, 626},       {12, 12, 209},       {41, 42, 209},       {13, 13, 210},
    {14, 14, 630},       {15, 15, 465},       {16, 16, 467},       {17, 17, 470},
    {64, 64, 470},       {18, 18, 472},       {19, 19, 474},       {20, 20, 632},
    {21, 21, 634},       {22, 22, 636},       {23, 23, 638},       {147, 147, 638},
    {24, 24, 476},       {25, 25, 478},       {188, 188, 478},     {26, 26, 480},
    {30, 30, 646},       {31, 31, 648},       {32, 32, 650},       {33, 33, 652},
    {241, 241, 1231},    {271, 271, 1231},    {242, 242, 1233},    {272, 272, 1233},
    {243, 243, 1235},    {273, 273, 1235},    {244, 244, 1239},    {274, 274, 1239},
    {245, 245, 1237},    {275, 275, 1237},    {246, 246, 1241},    {276, 276, 1241},
    {247, 247, 1243},    {248, 248, 1245},    {249, 249, 1247},    {251, 251, 1250},
    {252, 252, 1251},    {253, 253, 1252},    {312, 312, 1383},    {29, 29, kNoText},
    {182, 182, kNoText}, {260, 260, kNoText}, {0, 1, kNoText},     {3, 5, kNoText},
    {11, 11, kNoText},   {27, 28, kNoText},   {34, 34, kNoText},   {54, 57, kNoText},
    {61, 61, kNoText},   {86, 87, kNoText},   {95, 95, kNoText},   {97, 98, kNoText},
    {103, 105, kNoText}, {107, 107, kNoText}, {110, 110, kNoText}, {112, 118, kNoText},
    {120, 125, kNoText}, {130, 130, kNoText}, {132, 135, kNoText}, {137, 137, kNoText},
    {139, 139, kNoText}, {141, 141, kNoText}, {143, 143, kNoText}, {145, 145, kNoText},
    {149, 149, kNoText}, {152, 153, kNoText}, {156, 160, kNoText}, {165, 167, kNoText},
    {169, 171, kNoText}, {181, 181, kNoText}, {184, 184, kNoText}, {186, 186, kNoText},
    {191, 191, kNoText}, {197, 201, kNoText}, {203, 236, kNoText}, {238, 240, kNoText},
    {250, 250, kNoText}, {254, 259, kNoText}, {261, 270, kNoText}, {282, 282, kNoText},
    {286, 286, kNoText}, {289, 296, kNoText}, {300, 302, kNoText}, {313, 314, kNoText},
};

// End lines (state 0), by status type; the types of no row are silent.
constexpr StatusTextRow kEndTexts[] = {
    {2, 2, 464},         {37, 39, 464},       {68, 68, 464},       {161, 161, 464},
    {6, 6, 471},         {17, 17, 471},       {64, 64, 471},       {7, 7, 621},
    {8, 8, 623},         {9, 9, 625},         {10, 10, 627},       {12, 12, 210},
    {40, 42, 210},       {13, 13, 209},       {14, 14, 631},       {15, 15, 466},
    {16, 16, 468},       {18, 18, 473},       {19, 19, 475},       {20, 20, 633},
    {21, 21, 635},       {22, 22, 637},       {23, 23, 639},       {147, 147, 639},
    {24, 24, 477},       {25, 25, 479},       {188, 188, 479},     {26, 26, 481},
    {30, 30, 647},       {31, 31, 649},       {241, 241, 1232},    {271, 271, 1232},
    {242, 242, 1234},    {272, 272, 1234},    {243, 243, 1236},    {273, 273, 1236},
    {244, 244, 1240},    {274, 274, 1240},    {245, 245, 1238},    {275, 275, 1238},
    {246, 246, 1242},    {276, 276, 1242},    {247, 247, 1244},    {248, 248, 1246},
    {249, 249, 1248},    {29, 29, kNoText},   {253, 253, kNoText}, {260, 260, kNoText},
    {0, 1, kNoText},     {3, 5, kNoText},     {11, 11, kNoText},   {27, 28, kNoText},
    {32, 34, kNoText},   {54, 57, kNoText},   {86, 87, kNoText},   {95, 95, kNoText},
    {97, 98, kNoText},   {103, 105, kNoText}, {107, 107, kNoText}, {110, 110, kNoText},
    {112, 118, kNoText}, {120, 125, kNoText}, {130, 130, kNoText}, {132, 135, kNoText},
    {137, 137, kNoText}, {139, 139, kNoText}, {141, 141, kNoText}, {143, 143, kNoText},
    {145, 145, kNoText}, {149, 149, kNoText}, {152, 153, kNoText}, {156, 160, kNoText},
    {165, 167, kNoText}, {169, 171, kNoText}, {181, 182, kNoText}, {184, 184, kNoText},
    {186, 186, kNoText}, {191, 191, kNoText}, {197, 201, kNoText}, {203, 236, kNoText},
    {238, 240, kNoText}, {250, 252, kNoText}, {254, 259, kNoText}, {261, 270, kNoText},
    {282, 282, kNoText}, {286, 286, kNoText}, {289, 296, kNoText}, {300, 302, kNoText},
    {312, 314, kNoText},
};

// Scans the table from the top and returns the msgId of the first row whose range holds the type,
// so a new row that overlaps an earlier one is never reached for the shared types. The array size
// N is deduced, so the tables can grow without a separate count. Type 40 gives 463 from the start
// table, through the row 37 to 40, but 210 from the end table, through the row 40 to 42. Type 35
// is in no row and gives kSilent.
template <size_t N>
int32_t StatusText(const StatusTextRow (&rows)[N], int32_t type) {
  for (const StatusTextRow& r : rows)
    if (type >= r.first && type <= r.last) return r.msgId;
  return kSilent;
}

constexpr uint32_t kStartColour = 0xFFFF00, kEndColour = 0xFF;
constexpr int kKindOwnStatus = 7, kKindPartyStatus = 9;
constexpr int32_t kPartyStatusPrefix = 1275;
constexpr int32_t kPlayerStatusEffect = 164;  // EF_PLAYER_STATUS
// The status display shows at most this many instances of one type (the stacking types 40
// and 42 are the only ones that can stand twice).
constexpr size_t kMaxStatusInstances = 16;
constexpr int kEquipWndRefresh = 60;

// Decides in OnStatusEffect whether a status packet first clears the type from the list. Types 40
// and 42 keep their entries, so several starts can add up and an end can take away just one.
bool IsStackingStatus(int32_t type) { return type == 40 || type == 42; }

// Drops every entry of the type and keeps the order of the rest. A list without the type stays as
// it was.
void RemoveAll(std::vector<int32_t>* list, int32_t type) {
  list->erase(std::remove(list->begin(), list->end(), type), list->end());
}

// Takes away one instance only, so the other entries of a stacking type stay. The test against
// end() is needed because erasing end() is undefined.
void RemoveFirst(std::vector<int32_t>* list, int32_t type) {
  auto it = std::find(list->begin(), list->end(), type);
  if (it != list->end()) list->erase(it);
}

// The player's status effect object (attached to the local player at its creation) shows the
// list again.
void RefreshStatusObject(LocalPlayer* player) {
  if (!player) return;
  // Empty slots are skipped, and the search stops at the first effect with the status id, so one
  // object gets the message. If the player has no such effect, nothing happens.
  for (EffectObject* e : player->m_effects)
    if (e && e->GetEffectId() == kPlayerStatusEffect) {
      e->SendMsg(player, OM_SET_LEVEL, 1, 0, 0);
      return;
    }
}

// A body palette of 0 or 1 follows the job: 1 for the jobs 4001-4007.
int32_t JobBodyPalette(int32_t job) { return job >= 4001 && job <= 4007 ? 1 : 0; }

// The sphere effect of an actor's job.
int32_t SphereEffect(int32_t job) { return job == 4038 ? 504 : job == 24 ? 629 : 228; }

}  // namespace

// Shared by both state packets, which differ only in the width of the option and so in the place
// of the PK flag. All fields are read before anything is stored, so a failed read leaves the
// session and the actor untouched.
void GameMode::ReadActorStateChange(PacketView packet, bool wideOption) {
  uint32_t id = 0;
  int16_t body = 0, health = 0;
  int32_t option = 0;
  uint8_t pk = 0;
  if (!packet.U32(2, id) || !packet.I16(6, body) || !packet.I16(8, health)) return;
  if (wideOption) {
    if (!packet.I32(10, option) || !packet.U8(14, pk)) return;
  } else {
    int16_t narrow = 0;
    if (!packet.I16(10, narrow) || !packet.U8(12, pk)) return;
    // The widening keeps the sign: 0x0008 stays 8, but 0x8000 becomes 0xFFFF8000 in the 32-bit
    // option.
    option = narrow;
  }
  GameActor* actor = nullptr;
  // For the player's own id the session is updated first and does not depend on the actor: if
  // Player() gives null, the three values are still kept and only the message to the actor is left
  // out.
  if (id == uint32_t(g_session.m_accountId)) {
    g_session.m_bodyState = body;
    g_session.m_healthState = health;
    g_session.m_optionBits = option;
    if (UIWindow* w = GetWindowMgr().WindowOf(WID_EQUIPWND))
      w->SendMsg(nullptr, kEquipWndRefresh, 0, 0, 0, 0);
    // An option without a cart empties the cart items and closes their window together, so the
    // window can't stay open over a cleared list. This runs on each such packet for the player,
    // not only when the cart is lost.
    if (!HasCart(option)) {
      g_session.ClearCartItems();
      GetWindowMgr().DeleteWindow(WID_MERCHANTITEMWND);
    }
    actor = Player();
  } else {
    actor = FindWorldActor(id);
  }
  if (!actor) return;
  // The record lives on the stack and its address is sent as an integer, so it is valid only while
  // SendMsg runs. A receiver that needs the values later must copy them.
  ActorOptionRecord record;
  record.bodyState = body;
  record.option = option;
  record.healthState = health;
  record.petState = pk;
  actor->SendMsg(nullptr, OM_SET_OPTION, reinterpret_cast<intptr_t>(&record), 0, 0);
}

void GameMode::OnActorStateChange(PacketView packet) { ReadActorStateChange(packet, false); }
void GameMode::OnActorStateChange2(PacketView packet) { ReadActorStateChange(packet, true); }

void GameMode::OnEffectStateChange(PacketView packet) {
  uint32_t id = 0;
  int32_t option = 0, level = 0, state = 0;
  if (!packet.U32(2, id) || !packet.I32(6, option) || !packet.I32(10, level) ||
      !packet.I32(14, state))
    return;
  ApplyEffectState(id, option, level, state);
}

// Another actor gets OM_STATUS at once, before the party and text checks, so those checks only
// decide about its chat line. For the player the order is list, status object, extra actions, chat
// line and then OM_STATUS, and a silent type stops after the status object.
void GameMode::OnStatusEffect(PacketView packet) {
  int16_t type16 = 0;
  uint32_t id = 0;
  uint8_t state = 0;
  if (!packet.I16(2, type16) || !packet.U32(4, id) || !packet.U8(8, state)) return;
  const int32_t type = type16;
  const bool own = id == uint32_t(g_session.m_accountId);
  std::string prefix;
  if (!own) {
    if (GameActor* actor = FindWorldActor(id)) actor->SendMsg(nullptr, OM_STATUS, type, state, 0);
    const PartyFriendInfo member = g_session.GetPartyMember(int32_t(id));
    // Only a valid party member whose m_state is 0 goes on to a chat line. For the rest, the
    // message to the actor was all there was to do.
    if (!member.m_isValid || member.m_state != 0) return;
    prefix = FillMessage(GetMsgStr(kPartyStatusPrefix), {member.m_name}, {});
  }
  LocalPlayer* player = own ? Player() : nullptr;
  if (own) {
    std::vector<int32_t>& list = g_session.m_activeStatuses;
    // Clearing the type first means a repeated start of an ordinary status leaves one entry, moved
    // to the end of the list, and an end leaves none. A stacking type skips this, and its end is
    // handled further down by RemoveFirst.
    if (!IsStackingStatus(type)) RemoveAll(&list, type);
    // The cap matters only for stacking types, as others have a count of 0 here. With 16 entries
    // of type 40 in the list, another start adds nothing, though its chat line still appears.
    if (state != 0 && std::count(list.begin(), list.end(), type) < int(kMaxStatusInstances))
      list.push_back(type);
  }
  // Any state other than 0 counts as a start, here and in the branches below.
  const int32_t msgId = state != 0 ? StatusText(kStartTexts, type) : StatusText(kEndTexts, type);
  if (own) RefreshStatusObject(player);
  if (msgId == kSilent) return;
  if (own) {
    // The rows that do more for the player than a line.
    std::vector<int32_t>& list = g_session.m_activeStatuses;
    if (state != 0) {
      // The frozen flag set here is cleared by the end branch for type 29. Both need the player's
      // actor, while the boss flags of types 253 and 260 change without it.
      if (type == 29 && player) {
        player->SetAction(64, 4, 1);
        player->m_isMotionFrozen = 1;
      } else if (type == 182) {
        actor_link::PlayWave("lava_golem_move.wav", 0, 0, 0, 250, 40, 1.0f);
      } else if (type == 260) {
        g_session.m_bossInfoShown = 1;
      } else if (type == 253) {
        m_isBossDetectorOn = 1;
      }
    } else {
      if (type == 12 || type == 40 || type == 42) {
        RemoveFirst(&list, type);
      } else if (type == 29 && player) {
        player->SetState(0);
        player->m_isMotionFrozen = 0;
      } else if (type == 253) {
        m_isBossDetectorOn = 0;
      } else if (type == 260) {
        g_session.m_bossInfoShown = 0;
      }
    }
  }
  const std::string text = msgId != kNoText ? GetMsgStr(msgId) : "";
  // The test is on the text before the prefix is added, so a type without text never prints a
  // party member's name alone. Texts of one character are dropped too.
  if (text.size() > 1)
    ShowChatLine(prefix + text, state != 0 ? kStartColour : kEndColour,
                 own ? kKindOwnStatus : kKindPartyStatus, 0);
  // The pointer is null for other actors, which got their message above, so nobody is told twice.
  if (player) player->SendMsg(nullptr, OM_STATUS, type, state, 0);
}

// The look is applied twice for the player, first to the session's copy and then to the actor. For
// others only the actor changes. The session part runs even if Player() gives null.
void GameMode::OnSpriteChange2(PacketView packet) {
  uint32_t id = 0, value = 0;
  uint8_t part = 0;
  if (!packet.U32(2, id) || !packet.U8(6, part) || !packet.U32(7, value)) return;
  // A value of 0x000204B1 gives low 1201 and high 2. The shift is done on the unsigned value, so
  // high is between 0 and 65535 and never negative.
  const int32_t whole = int32_t(value), low = int32_t(value & 0xFFFF), high = int32_t(value >> 16);
  GameActor* actor = nullptr;
  if (id == uint32_t(g_session.m_accountId)) {
    Session& s = g_session;
    // The own look, kept in the order kinds 1, 2, 8, 7, 6, 3, 4, 5.
    switch (part) {
      case 0:
        s.m_job = whole;
        // A stored body palette of 0 or 1 is recomputed from the new job, while 2 or more is kept.
        // With palette 0, a change to job 4002 stores 1; with palette 5 it stays 5.
        if (s.m_spriteParts[3] < 2) s.m_spriteParts[3] = JobBodyPalette(whole);
        s.InvalidateAllWindows();
        s.RefreshJobSkillTree();
        break;
      case 1:
        s.m_spriteParts[0] = whole;
        break;
      case 2:
        s.m_spriteParts[1] = whole;
        // The high half goes to its own slot only when GetWeaponKind finds no weapon kind for it
        // and the low half is not 0. Otherwise that slot keeps its old value.
        if (low != 0 && GetWeaponKind(high) == -1) s.m_spriteParts[2] = high;
        break;
      case 3:
        s.m_spriteParts[5] = whole;
        break;
      case 4:
        s.m_spriteParts[6] = whole;
        break;
      case 5:
        s.m_spriteParts[7] = whole;
        break;
      case 6:
        s.m_spriteParts[4] = whole;
        break;
      case 7:
        s.m_spriteParts[3] = whole;
        break;
      // Part 9 ends up here and changes nothing in the session, but it still reaches the actor
      // below.
      default:
        break;
    }
    actor = Player();
  } else {
    actor = FindWorldActor(id);
    if (!actor) {
      // An id that matches no actor may belong to a skill unit, which reacts only to part 0. The
      // return is needed either way, as there is no actor to change.
      SkillUnitActor* unit = m_world ? m_world->FindSkillUnit(id) : nullptr;
      if (unit && part == 0) unit->SendMsg(nullptr, OM_SKILLUNIT_JOB, whole, 0, 0);
      return;
    }
  }
  if (!actor) return;
  switch (part) {
    case 0:
      actor->SetJobId(whole);
      // Same rule as for the session, tested on the actor's own value. The three updates follow
      // once both job and palette are set.
      if (actor->m_usePalName < 2) actor->SetBodyPalette(JobBodyPalette(whole));
      actor->UpdateImf();
      actor->UpdateHeadPalette();
      actor->UpdateBodyPalette();
      return;
    case 1:
      actor->SetHead(whole);
      actor->UpdateImf();
      actor->UpdateHeadPalette();
      return;
    case 2: {
      // These jobs carry a weapon in each hand: the whole word names both.
      const int32_t job = actor->m_job;
      actor->SetWeaponView(job == 12 || job == 4013 || job == 4035 ? whole : low);
      // The high half becomes the shield if it has no weapon kind, so a second weapon is not
      // passed on as one. A value below 0x10000 has a high half of 0, and the shield is then set
      // to 0 without regard to its kind.
      if (GetWeaponKind(high) == -1 || value < 0x10000) actor->SetShield(high);
      return;
    }
    case 3:
      actor->SetAccessoryBottom(whole);
      return;
    case 4:
      actor->SetAccessoryTop(whole);
      return;
    case 5:
      actor->SetAccessoryMid(whole);
      return;
    case 6:
      actor->SetHeadPalette(whole);
      return;
    case 7:
      actor->SetBodyPalette(whole);
      return;
    case 9:
      actor->SetTrailValue(whole);
      return;
    default:
      return;
  }
}

// Either restarts the sphere effect with the new count or, with keepRunning, starts it only if it
// isn't there yet. The effect id depends on the actor's current job: 504 for 4038, 629 for 24 and
// 228 for others.
void GameMode::ReadSpiritSpheres(PacketView packet, bool keepRunning) {
  uint32_t id = 0;
  int16_t count = 0;
  if (!packet.U32(2, id) || !packet.I16(6, count)) return;
  if (!g_session.isEffectOn) return;
  GameActor* actor = FindActorOrPlayer(id);
  if (!actor) return;
  const int32_t effect = SphereEffect(actor->m_job);
  // The old effect is stopped before a new one is launched, so the two do not stand side by side
  // and the new count replaces the old.
  if (!keepRunning) actor->SendMsg(nullptr, OM_STOP_EFFECT, effect, 0, 0);
  // Id 0 gets no new effect. The check comes after the stop, so without keepRunning a running
  // effect still ends.
  if (id == 0) return;
  // A hidden or cloaked actor shows no spheres: the effect is stopped in both modes, including the
  // one that otherwise leaves it running.
  if (IsOptHide(actor->m_option) || IsOptCloak(actor->m_option)) {
    actor->SendMsg(nullptr, OM_STOP_EFFECT, effect, 0, 0);
    return;
  }
  // A running effect is left as it is, so the count of this packet is not applied to it.
  if (keepRunning && actor->HasEffect(effect)) return;
  if (EffectObject* e = actor->LaunchEffect(effect, vector3d{0, 0, 0}, 0)) {
    // The count travels as the x of a vector, so 5 spheres are sent as (5, 0, 0). The vector is
    // local and its address is valid only during SendMsg.
    vector3d place{float(count), 0, 0};
    e->SendMsg(actor, OM_PLACE, reinterpret_cast<intptr_t>(&place), 0, 0);
  }
}

void GameMode::OnSpiritSpheres(PacketView packet) { ReadSpiritSpheres(packet, false); }
void GameMode::OnSpiritSpheres2(PacketView packet) { ReadSpiritSpheres(packet, true); }

void GameMode::OnActorFreeze(PacketView packet) {
  uint32_t sourceId = 0, targetId = 0, flag = 0;
  if (!packet.U32(2, sourceId) || !packet.U32(6, targetId) || !packet.U32(10, flag)) return;
  GameActor* source = FindActorOrPlayer(sourceId);
  GameActor* target = FindActorOrPlayer(targetId);
  if (flag != 0) {
    // Freezing needs both actors. If one is not found, neither is changed, so no half of the pair
    // is left frozen alone.
    if (!source || !target) return;
    source->SetMotion(96, 4, 4, 96, 4, true, 99999999, false);
    source->m_isColorLocked = 1;
    source->SetColor(-1, 64, 64, 64);
    target->m_isMotionFrozen = 1;
    target->m_isColorLocked = 1;
    target->SetColor(-1, 64, 64, 64);
    return;
  }
  // Release treats each actor on its own, so one that is still there is freed even if the other is
  // gone. It undoes what the freeze set: the motion is set again with 1 in place of 99999999, the
  // flags are cleared and the colour goes from 64 back to 255.
  if (source) {
    source->SetMotion(96, 4, 4, 96, 4, true, 1, false);
    source->m_isColorLocked = 0;
    source->SetColor(-1, 255, 255, 255);
  }
  if (target) {
    target->m_isMotionFrozen = 0;
    target->m_isColorLocked = 0;
    target->SetColor(-1, 255, 255, 255);
  }
}

void GameMode::OnClassChange(PacketView packet) {
  uint32_t id = 0, classId = 0;
  // The class is read from offset 7, and the byte at offset 6 is passed over.
  if (!packet.U32(2, id) || !packet.U32(7, classId)) return;
  if (GameActor* actor = FindWorldActor(id)) actor->ChangeClass(int32_t(classId), 0);
}

void GameMode::OnActorValueChange(PacketView packet) {
  uint32_t id = 0;
  uint16_t type = 0;
  int32_t value = 0;
  if (!packet.U32(2, id) || !packet.U16(6, type) || !packet.I32(8, value)) return;
  GameActor* actor = FindWorldActor(id);
  // Only type 4 has an effect. Other types are read and dropped.
  if (actor && type == 4) actor->SetPropertyA(value);
}

void GameMode::OnStatAndBonus(PacketView packet) {
  uint32_t type = 0;
  int32_t base = 0, bonus = 0;
  if (!packet.U32(2, type) || !packet.I32(6, base) || !packet.I32(10, bonus)) return;
  // The type is used as an index after 13 is taken off: 13 is slot 0 and 18 is slot 5. This check
  // keeps both array writes inside those six slots, so it must come before them.
  if (type < 13 || type > 18) return;
  g_session.m_stats[type - 13] = base;
  g_session.InvalidateAllWindows();
  g_session.m_statBonus[type - 13] = bonus;
  g_session.InvalidateAllWindows();
}
