// Small services of the game mode that handlers and the frame call: the overlay windows that
// follow an actor, the sound, chat line and effect of an item use, sounds repeated at an
// interval, the party list's pending name requests, the follow clocks and a few inventory tests.
#include "game/overlays.h"

#include <algorithm>

#include "actor/actor_messages.h"
#include "actor/actor_predicates.h"
#include "actor/game_actor.h"
#include "core/client_info.h"
#include "engine/wave_res.h"
#include "game/game_mode.h"
#include "game/requests/request_messages.h"
#include "platform/clock.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_marker_wnd.h"
#include "ui/ui_window_mgr.h"
#include "world/world.h"
#include "world/world_object.h"

namespace {

// Maps item ids to effects and sounds, plays them on the user, attaches overlay windows to actors
// and keeps timed work going for sounds and party names. PlayItemUseFeedback finds the user first,
// then takes its effects and sound from GetItemUseFeedback. Both overlay attachers pass through
// MayShowOverlay and allow one window of their kind per actor. Repeated sounds are registered by
// AddRepeatSound and played by PlayRepeatSounds, which has to be called regularly because nothing
// here runs on its own timer.
constexpr size_t kMaxRepeatSounds = 32;

// Both ends of the range are included. With step 1 the effect follows the id: 12030 in the row
// 12028 to 12033 gives 576 + 2 = 578.
struct ItemUseSpan {
  int32_t first, last;
  int32_t effect;     // 0: none; with `step`, the first of a run of effects
  const char* sound;  // null: none
  int32_t step;       // 1: effect + (id - first)
};

// The item-use table: item id ranges, effect and sound.
constexpr ItemUseSpan kItemUseSpans[] = {
    {501, 501, 204, nullptr, 0},
    {507, 507, 204, nullptr, 0},
    {545, 545, 204, nullptr, 0},
    {569, 569, 204, nullptr, 0},
    {578, 578, 204, nullptr, 0},
    {598, 598, 204, nullptr, 0},
    {502, 502, 205, nullptr, 0},
    {579, 579, 205, nullptr, 0},
    {599, 599, 205, nullptr, 0},
    {503, 503, 206, nullptr, 0},
    {508, 508, 206, nullptr, 0},
    {546, 546, 206, nullptr, 0},
    {11500, 11500, 206, nullptr, 0},
    {504, 504, 207, nullptr, 0},
    {509, 509, 207, nullptr, 0},
    {547, 547, 207, nullptr, 0},
    {555, 557, 207, nullptr, 0},
    {11501, 11501, 207, nullptr, 0},
    {11503, 11503, 207, nullptr, 0},
    {505, 505, 208, nullptr, 0},
    {510, 510, 208, nullptr, 0},
    {11502, 11502, 208, nullptr, 0},
    {11504, 11504, 208, nullptr, 0},
    {506, 506, 209, nullptr, 0},
    {511, 511, 209, nullptr, 0},
    {512, 513, 210, nullptr, 0},
    {515, 516, 210, nullptr, 0},
    {531, 532, 210, nullptr, 0},
    {534, 535, 210, nullptr, 0},
    {548, 550, 210, nullptr, 0},
    {574, 574, 210, nullptr, 0},
    {582, 582, 210, nullptr, 0},
    {682, 682, 210, nullptr, 0},
    {514, 514, 211, nullptr, 0},
    {533, 533, 211, nullptr, 0},
    {568, 568, 211, nullptr, 0},
    {607, 607, 211, nullptr, 0},
    {680, 680, 211, nullptr, 0},
    {683, 683, 211, nullptr, 0},
    {517, 521, 7, nullptr, 0},
    {526, 526, 7, nullptr, 0},
    {528, 530, 7, nullptr, 0},
    {536, 544, 7, nullptr, 0},
    {551, 553, 7, nullptr, 0},
    {562, 567, 7, nullptr, 0},
    {570, 572, 7, nullptr, 0},
    {575, 577, 7, nullptr, 0},
    {580, 581, 7, nullptr, 0},
    {583, 586, 7, nullptr, 0},
    {663, 663, 7, nullptr, 0},
    {522, 522, 0, "_heal_effect.wav", 0},
    {523, 523, 0, "effect\\EF_Blessing.wav", 0},
    {554, 554, 491, "_heal_effect.wav", 0},
    {12122, 12124, 491, "_heal_effect.wav", 0},
    {12195, 12198, 491, "_heal_effect.wav", 0},
    {12238, 12239, 491, "_heal_effect.wav", 0},
    {558, 558, 364, nullptr, 0},
    {561, 561, 364, nullptr, 0},
    {12237, 12237, 364, nullptr, 0},
    {559, 560, 363, nullptr, 0},
    {11701, 11701, 363, nullptr, 0},
    {573, 573, 509, nullptr, 0},
    {596, 597, 509, nullptr, 0},
    {12234, 12234, 509, nullptr, 0},
    {645, 645, 218, nullptr, 0},
    {14509, 14509, 218, nullptr, 0},
    {656, 656, 219, nullptr, 0},
    {14510, 14510, 219, nullptr, 0},
    {657, 657, 220, nullptr, 0},
    {14511, 14511, 220, nullptr, 0},
    {662, 662, 507, "effect\\mapae.wav", 0},
    {12262, 12262, 507, "effect\\mapae.wav", 0},
    {684, 684, 261, nullptr, 0},
    {685, 685, 492, nullptr, 0},
    {12016, 12016, 519, "effect\\fast.wav", 0},
    {12017, 12017, 38, nullptr, 0},
    {12018, 12018, 508, "effect\\itempokjuk.wav", 0},
    {12023, 12023, 545, "effect\\qf2effect.wav", 0},
    {12027, 12027, 0, "wraith_die.wav", 0},
    {12028, 12033, 576, nullptr, 1},
    {12034, 12034, 0, "ork_warrior_breath.wav", 0},
    {12118, 12118, 603, "evil_cloud_hermit_attack.wav", 0},
    {12119, 12119, 51, "evil_cloud_hermit_attack.wav", 0},
    {12120, 12120, 147, "evil_cloud_hermit_attack.wav", 0},
    {12121, 12121, 52, "evil_cloud_hermit_attack.wav", 0},
    {12131, 12131, 612, nullptr, 0},
    {12310, 12311, 699, nullptr, 0},
    {12315, 12315, 338, nullptr, 0},
    {12316, 12318, 705, nullptr, 1},
    {12326, 12326, 709, nullptr, 0},
    {12928, 12928, 86, nullptr, 0},
    {14546, 14550, 682, nullptr, 1},
};

// 12250 to 12255 give these effects in order.
constexpr int32_t kItemUseScrollEffects[] = {593, 596, 594, 597, 598, 595};

// The elemental converters: effect by item id, or 0.
int32_t ElementConverterEffect(int32_t item) {
  // A row matches its inclusive range or the one extra id in single. Item 12043 falls in 12041 to
  // 12045 and gives 593, as does 12202.
  struct Converter {
    int32_t first, last, single, effect;
  };
  static constexpr Converter kConverters[] = {
      {12041, 12045, 12202, 593}, {12071, 12075, 12202, 593}, {12046, 12050, 12204, 594},
      {12076, 12080, 12204, 594}, {12051, 12055, 12207, 595}, {12081, 12085, 12207, 595},
      {12056, 12060, 12203, 596}, {12086, 12090, 12203, 596}, {12061, 12065, 12205, 597},
      {12091, 12095, 12205, 597}, {12066, 12070, 12206, 598}, {12096, 12100, 12206, 598}};
  for (const Converter& c : kConverters)
    if ((item >= c.first && item <= c.last) || item == c.single) return c.effect;
  return 0;
}

// A true result makes GetItemUseFeedback skip the converter lookup, so the effect already chosen
// stands.
bool KeepsOwnUseEffect(int32_t item) {
  return item == 684 || item == 685 || item == 12120 || (item >= 12315 && item <= 12318) ||
         item == 12326 || item == 12928;
}

bool IsOverlayHidden(const GameActor* actor) {
  const int32_t o = actor->m_option;
  return OptBit(o, 6) || OptBit(o, 2) || OptBit(o, 1);
}

}  // namespace

// Later steps replace the effects of earlier ones, so their order matters: scroll list, table row,
// the pair for 684, then the converters. An id that matches nothing returns no effects and a null
// sound.
ItemUseFeedback GetItemUseFeedback(int32_t item) {
  ItemUseFeedback out;
  // The range test keeps the index within the six entries: 12252 gives index 2, effect 594.
  if (item >= 12250 && item <= 12255) out.effects = {kItemUseScrollEffects[item - 12250]};
  for (const ItemUseSpan& s : kItemUseSpans) {
    if (item < s.first || item > s.last) continue;
    // A row with effect 0 leaves the list as it was, so item 522 yields a sound alone.
    if (s.effect > 0) out.effects = {s.effect + (s.step ? item - s.first : 0)};
    if (s.sound) out.sound = s.sound;
    // The first matching row wins, so a new row that overlaps an earlier one has no effect on the
    // shared ids.
    break;
  }
  if (item == 684) out.effects = {261, 220};
  if (!KeepsOwnUseEffect(item)) {
    // Only the effects are replaced; a sound taken from the table stays.
    if (const int32_t e = ElementConverterEffect(item)) out.effects = {e};
  }
  return out;
}

// An administrator's actor never gets an overlay, even when the viewer is an administrator. For
// other actors an administrator's account sees overlays on hidden ones too, while ordinary
// accounts do not.
bool GameMode::MayShowOverlay(const GameActor* actor) const {
  if (!actor || IsAdminAid(actor->m_gid)) return false;
  return IsAdminAid(uint32_t(g_session.m_accountId)) || !IsOverlayHidden(actor);
}

void GameMode::AttachBitmapOverlay(GameActor* actor, int32_t a, int32_t b) {
  // The null test must precede the map lookup, which reads the actor's id. An existing map entry
  // blocks a second overlay, so whoever removes the window must also erase its entry or the actor
  // can never get another.
  if (a == 0 || !actor || m_bitmapOverlays.count(actor->m_gid) || !MayShowOverlay(actor)) return;
  auto* w = new UIBitmapFrameWnd();
  w->SendMsg(nullptr, UM_SETINFO, intptr_t(actor->m_gid), a, b, 0);
  windowMgr.AddWindow(w);
  m_bitmapOverlays[actor->m_gid] = w;
}

void GameMode::AttachEnemyMark(GameActor* actor) {
  if (!actor || actor->m_enemyMarkWnd || !MayShowOverlay(actor)) return;
  auto* w = new UIEnemyMarkWnd();
  // The window receives the actor's id, not its pointer, and gets it before the window manager
  // takes it over.
  w->SendMsg(nullptr, UM_SETINFO, intptr_t(actor->m_gid), 0, 0, 0);
  windowMgr.AddWindow(w);
  actor->m_enemyMarkWnd = w;
}

void GameMode::PlayItemUseFeedback(int32_t item, uint32_t userId) {
  const bool own = userId == uint32_t(g_session.m_accountId);
  GameActor* user = nullptr;
  if (m_world) user = own ? m_world->m_player : m_world->FindActor(userId);
  // Without a user nothing happens at all: no chat line, no sound and no effect.
  if (!user) return;
  if (own) {
    static constexpr int32_t kLines[][2] = {
        {12208, 1249}, {12312, 1386}, {14532, 1384}, {14533, 1385}};
    // These lines appear for the player's own use only; the ids in the table differ, so one use
    // prints at most one.
    for (const auto& l : kLines)
      if (l[0] == item)
        windowMgr.SendMsg(UIMGR_CHATLINE, reinterpret_cast<intptr_t>(GetMsgStr(l[1])), 0xFFFF00, 7,
                          0);
  }
  const ItemUseFeedback feedback = GetItemUseFeedback(item);
  if (feedback.sound) PlayWave(feedback.sound, 0, 0, 0, 250, 40, 1.0f);
  for (int32_t effect : feedback.effects) {
    if (effect < 1) continue;
    // Every running copy goes (each message stops one), so the use leaves exactly one.
    while (user->HasEffect(effect)) user->SendMsg(nullptr, OM_STOP_EFFECT, effect, 0, 0);
    user->LaunchEffect(effect, vector3d{0, 0, 0}, 0);
  }
}

// Registering the same name and actor again updates the interval and restarts the wait instead of
// adding an entry. The first play comes one interval later: registered at 5000 with 2000, it is
// due at 7000.
void GameMode::AddRepeatSound(const std::string& name, int32_t actorId, uint32_t interval) {
  const uint32_t now = plat::TimeMs();
  for (RepeatSound& s : m_repeatSounds) {
    if (s.name == name && s.actorId == actorId) {
      s.interval = interval;
      s.next = now + interval;
      return;
    }
  }
  // One entry per sound and actor, and a bound on the whole list.
  if (m_repeatSounds.size() >= kMaxRepeatSounds) m_repeatSounds.erase(m_repeatSounds.begin());
  m_repeatSounds.push_back({name, actorId, interval, now + interval});
}

void GameMode::PlayRepeatSounds() {
  const uint32_t now = plat::TimeMs();
  for (RepeatSound& s : m_repeatSounds) {
    // The signed difference survives the wrap of the 32-bit clock: now 0x10 against next
    // 0xFFFFFFF0 gives 32, which is due. This holds while the two lie less than 2^31 ms apart.
    if (int32_t(now - s.next) < 0) continue;
    if (s.actorId != 0) {
      GameActor* actor = m_world ? m_world->FindActor(uint32_t(s.actorId)) : nullptr;
      const LocalPlayer* own = m_world ? m_world->m_player : nullptr;
      // An actor out of sight is silent, but its entry stays and its time still advances, so the
      // sound resumes when the actor is found again.
      if (actor && own)
        PlayWave(s.name.c_str(), own->m_pos.x - actor->m_pos.x, 0, own->m_pos.z - actor->m_pos.z,
                 250, 40, 1.0f);
    } else {
      PlayWave(s.name.c_str(), 0, 0, 0, 250, 40, 1.0f);
    }
    // Counting from now rather than from the old due time means a long pause causes one play, not
    // a burst of missed ones.
    s.next = now + s.interval;
  }
}

void GameMode::RefreshPartyNames() {
  const uint32_t now = plat::TimeMs();
  for (auto& [id, asked] : g_session.m_accountNameRequests) {
    // A request is repeated only after more than 1000 ms; exactly 1000 still waits. Entries are
    // not removed here, so asking goes on while they remain.
    if (now - asked <= 1000) continue;
    SendMsg(MM_REQ_MEMBER_NAME, id, 0, 0);
    asked = now;
  }
  for (PartyFriendInfo& member : g_session.m_partyMembers) {
    // Names are matched to members by id; a member without a match keeps its present name.
    for (const auto& [id, name] : g_session.m_accountNames)
      if (id == member.m_charId) member.m_name = name;
  }
}

// Passing -1 leaves that clock unchanged, so (5000, -1) sets the step time alone.
void GameMode::SetFollowClocks(int32_t step, int32_t lost) {
  if (step != -1) g_followStepTime = uint32_t(step);
  if (lost != -1) g_followLostTime = uint32_t(lost);
}

bool GameMode::IsMarkedId(uint32_t id) const {
  return std::find(m_markedIds.begin(), m_markedIds.end(), id) != m_markedIds.end();
}

bool GameMode::HasInventoryItem(int32_t itemId) const {
  return g_session.GetInventoryItemById(itemId).m_num > 0;
}

// Used both by the hot key callback and by OnOwnDeath to choose the death window. The item must be
// held and the first three map flags must all be 0; with no world loaded, holding the item is
// enough.
bool GameMode::CheckSpecialItem() const {
  if (!HasInventoryItem(7621)) return false;
  if (!m_world) return true;
  return m_world->m_mapFlags[0] == 0 && m_world->m_mapFlags[1] == 0 && m_world->m_mapFlags[2] == 0;
}
