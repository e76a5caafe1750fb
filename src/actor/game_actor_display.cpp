// GameActor: what it shows over and around itself. The display objects that the game mode makes
// (carts, falcons, emotions, status and message marks, markers), the aura, the status effects,
// the overhead windows (text balloon, casting bar) that follow it on the screen, the slide, the
// party mark, the sight effects and the screen pick record with its priority.
#include <algorithm>
#include <cmath>

#include "actor/actor_messages.h"
#include "actor/actor_predicates.h"
#include "actor/actor_services.h"
#include "actor/game_actor.h"
#include "actor/skill_effects.h"
#include "effect/effect_object.h"
#include "effect/weather_manager.h"
#include "core/app_services.h"
#include "core/mode_manager.h"
#include "engine/renderer.h"
#include "game/game_mode.h"
#include "net/server_connection.h"
#include "platform/clock.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "ui/controls/ui_gauge.h"
#include "ui/controls/ui_text_box.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/ui_question_wnds.h"
#include "windows/social/ui_chat_room_wnd.h"
#include "windows/social/ui_signs.h"
#include "world/pick_tree.h"

namespace {

constexpr uint32_t kBalloonMs = 5000;

// The session holds the account id as a signed number, so it is cast before the comparison with
// the unsigned gid.
bool IsOwn(uint32_t gid) { return gid == uint32_t(g_session.m_accountId); }

intptr_t DisplayArg(const void* p) { return reinterpret_cast<intptr_t>(p); }

bool InJobs(int32_t job, std::initializer_list<int32_t> jobs) {
  return std::find(jobs.begin(), jobs.end(), job) != jobs.end();
}

// The cart's display kind by the whole option word (a single cart bit and nothing else) and
// the drawn job; any other word shows the plain cart.
int32_t CartKind(int32_t option, int32_t job) {
  // These three jobs take their own kinds, 25 to 29, in place of the plain ones. For instance
  // option 0x80 gives 26 for job 4028 and 16 for job 4012, while 0x88 matches no case and gives 1
  // whatever the job.
  const bool baby = InJobs(job, {4028, 4033, 4041});
  switch (option) {
    case 0x8:
      // Jobs 23 and 4045 have a special kind for this bit only; under the four other cart bits
      // they get the same kinds as ordinary jobs.
      return job == 23 ? 21 : job == 4045 ? 30 : baby ? 25 : 1;
    case 0x80:
      return baby ? 26 : 16;
    case 0x100:
      return baby ? 27 : 17;
    case 0x200:
      return baby ? 28 : 18;
    case 0x400:
      return baby ? 29 : 19;
    default:
      return 1;
  }
}

// Jobs without a case of their own share kind 14, so a new job needs an entry here only if its
// object must differ.
int32_t FalconKind(int32_t job) {
  switch (job) {
    case 4012:
      return 23;
    case 4034:
      return 24;
    case 4050:
      return 32;
    case 4051:
      return 33;
    case 4052:
      return 34;
    default:
      return 14;
  }
}

// A status that starts an effect: each step clears the effect (or stops it once) and, while the
// status is on, starts it again, sending it level message 44 with the two values when given.
struct StatusStep {
  int32_t effect;
  // kAll stops copies until HasEffect no longer finds one, so a repeated "on" does not pile them
  // up. kOnce sends a single stop message, and kNone sends none, which leaves a running copy in
  // place when the status ends or is set again.
  enum Clear : uint8_t { kNone, kAll, kOnce } clear;
  bool startWhenOn;
  int32_t levelA, levelB;  // levelA 0: no level message
};
struct StatusRow {
  std::initializer_list<int32_t> ids;
  StatusStep steps[2];
  // ApplyStatus reads just this many entries of steps. The count must match the steps written in
  // the row, since an unused second step is zero-filled and would otherwise be treated as effect
  // 0.
  int stepCount;
};
// The first row that lists the status ends the search and also ends ApplyStatus, so an id placed
// here no longer reaches the switch in that method. Steps run in the order written: status 121
// going on stops 395 once, clears 396 and starts 396 again.
const StatusRow kStatusRows[] = {
    {{2, 161}, {{166, StatusStep::kAll, true, 65535, 130}}, 1},
    {{25, 188}, {{166, StatusStep::kAll, true, 65535, 128}}, 1},
    {{31}, {{166, StatusStep::kAll, true, 65535, 169}}, 1},
    {{68}, {{166, StatusStep::kAll, true, 65535, 250}}, 1},
    {{86}, {{203, StatusStep::kAll, true, 0, 0}, {166, StatusStep::kAll, true, 65534, 128}}, 2},
    {{87, 235}, {{254, StatusStep::kAll, true, 0, 0}}, 1},
    {{95}, {{453, StatusStep::kAll, false, 0, 0}}, 1},
    {{103}, {{367, StatusStep::kAll, true, 0, 0}, {474, StatusStep::kAll, true, 0, 0}}, 2},
    {{105}, {{369, StatusStep::kOnce, true, 0, 0}}, 1},
    {{107}, {{368, StatusStep::kAll, true, 0, 0}}, 1},
    {{110}, {{375, StatusStep::kAll, false, 0, 0}}, 1},
    {{113}, {{382, StatusStep::kAll, true, 0, 0}}, 1},
    {{121}, {{395, StatusStep::kOnce, false, 0, 0}, {396, StatusStep::kAll, true, 0, 0}}, 2},
    {{122}, {{396, StatusStep::kAll, true, 0, 0}}, 1},
    {{123}, {{394, StatusStep::kAll, true, 0, 0}}, 1},
    {{153}, {{419, StatusStep::kAll, true, 0, 0}}, 1},
    {{159}, {{546, StatusStep::kNone, true, 0, 0}}, 1},
    {{165, 166, 167, 232},
     {{418, StatusStep::kAll, true, 0, 0}, {544, StatusStep::kAll, true, 0, 0}},
     2},
    {{198}, {{601, StatusStep::kAll, true, 0, 0}}, 1},
    {{200, 201}, {{604, StatusStep::kAll, true, 0, 0}}, 1},
    {{207}, {{617, StatusStep::kAll, true, 0, 0}}, 1},
    {{263}, {{586, StatusStep::kAll, true, 0, 0}}, 1},
};

// The messages that show and hide a display slot with a numbered kind.
struct SlotMessages {
  int on, off;
  DisplaySlot slot;
  int32_t kind;
};
// HandleDisplayMsg looks here before its own switch. Each "on" message fills a slot and each "off"
// message empties it, so one slot holds at most one object of that kind.
constexpr SlotMessages kSlotMessages[] = {
    {OM_EMOTION2_ON, OM_EMOTION2_OFF, DS_EMOTION2, 2}, {OM_ICE_ON, OM_ICE_OFF, DS_ICE, 3},
    {OM_CURSE_ON, OM_CURSE_OFF, DS_CURSE, 6},          {OM_STUN_ON, OM_STUN_OFF, DS_STUN, 8},
    {OM_SILENCE_ON, OM_SILENCE_OFF, DS_SILENCE, 9},    {OM_MARK10_ON, OM_MARK10_OFF, DS_MARK10, 10},
    {OM_MARK11_ON, OM_MARK11_OFF, DS_MARK11, 11},      {OM_SHOW_MARK, OM_HIDE_MARK, DS_MARK, 31},
};
// The messages that attach a one-shot object of a kind.
struct OneShotMessage {
  int message;
  int32_t kind;
};
// These objects get no slot: a repeated message attaches another one, and there is no matching
// "off" message here.
constexpr OneShotMessage kOneShotMessages[] = {
    {OM_ICE_SHATTER, 4}, {OM_SMOKE_PUFF, 5}, {OM_MARK12, 12}, {OM_MARK13, 13}, {OM_MARK22, 22},
};

// A new sign over a character, created at its size and listed with the window manager.
UIWindow* PushSign(UIWindow* sign) {
  sign->Create(kSignWidth, kSignHeight);
  windowMgr.PushWindow(sign);
  return sign;
}

// A sign centred over the actor's screen point, lifted by 110 of 480 screen rows.
void PlaceSign(UIWindow* sign, int screenX, int screenY) {
  // The lift scales with the window height: on a screen 960 rows high it is 960 * 110 / 480 = 220
  // rows.
  sign->Move(screenX - kSignWidth / 2, screenY - windowMgr.ScreenHeight() * 110 / 480);
}

// The balloon texts of the food statuses 277-281.
const char* const kFoodBalloons[] = {"FLEE UP!", "ATK UP!", "HP UP!", "SP UP!", "DEX UP!"};

}  // namespace

// A null object is ignored, so callers can pass a factory's result straight in. The object is put
// in the list before it hears OM_ATTACH, with this actor as the sender.
void GameActor::AttachDisplayObject(WorldObject* object) {
  if (!object) return;
  m_attachedObjects.push_back(object);
  object->SendMsg(this, OM_ATTACH, 0, 0, 0);
}

// A filled slot keeps its object, even if the kind now asked for is different; to change the kind,
// call HideSlot first. The slot also stays empty when no factory is installed or the factory
// returns null, so a later call can try again.
void GameActor::ShowSlot(DisplaySlot slot, int32_t kind) {
  if (m_displaySlots[slot]) return;
  const auto& make = GetActorServices().addOverheadObject;
  WorldObject* object = make ? make(kind, this) : nullptr;
  if (!object) return;
  m_displaySlots[slot] = object;
  AttachDisplayObject(object);
}

void GameActor::HideSlot(DisplaySlot slot) {
  WorldObject* object = m_displaySlots[slot];
  if (!object) return;
  // The slot is emptied before the message goes out, so a second hide finds nothing to do and a
  // new ShowSlot can fill it at once.
  m_displaySlots[slot] = nullptr;
  object->SendMsg(nullptr, OM_DETACH, 0, 0, 0);
}

void GameActor::ShowOneShot(int32_t kind) {
  const auto& make = GetActorServices().addOverheadObject;
  AttachDisplayObject(make ? make(kind, this) : nullptr);
}

void GameActor::ShowCart() {
  // A hidden or cloaked actor gets no cart. The call is dropped and not remembered, so OM_CART_ON
  // has to be sent again once the actor is visible.
  if (IsOptHide(m_option) || IsOptCloak(m_option)) return;
  ShowSlot(DS_CART, CartKind(m_option, GetJob()));
}

void GameActor::ShowFalcon() {
  ShowSlot(DS_FALCON, FalconKind(GetJob()));
  // The slot may still be empty after ShowSlot. dynamic_cast of a null pointer gives null, so that
  // case, like an object of another type, skips the speed setting.
  if (auto* falcon = dynamic_cast<GameObject*>(m_displaySlots[DS_FALCON]))
    falcon->m_motionSpeed = 6.0f;
}

void GameActor::ShowAura() {
  // The value 99 marks the aura as already started and keeps repeated OM_AURA messages from
  // stacking effects. An invisible, hidden or cloaked actor returns before the mark is set, so a
  // later message can still start the aura.
  if (m_auraState == 99 || IsInvisible(m_option) || IsOptHide(m_option) || IsOptCloak(m_option))
    return;
  m_auraState = 99;
  const int32_t job = GetJob();
  const bool full = g_session.m_auraOption == 1;
  // The ring effects (first two) and, with the option on, the two extra ones.
  int32_t effects[4] = {0, 0, 0, 0};
  int count = 0;
  // The ring id fills two entries, so the ring is launched twice. The extra ids are stored in
  // either case, but count decides whether the loop below reaches them.
  const auto use = [&](int32_t ring, int32_t extra1, int32_t extra2, bool extras) {
    effects[0] = effects[1] = ring;
    effects[2] = extra1;
    effects[3] = extra2;
    count = extras ? 4 : 2;
  };
  // The order of the tests matters, because the later ranges overlap the earlier ones. Job 1732 is
  // caught by the second test and gets nothing, 1640 gets ring 362 twice without extras, and 1700
  // falls through to 362 with 200 and 201 when the option is on. Jobs below 1638 that no earlier
  // test took use ring 202.
  if (job > 4000 || job == 23)
    use(362, 397, 398, full);
  else if ((job >= 1324 && job <= 1363) || job == 1732 || (job >= 1938 && job <= 1955))
    count = 0;
  else if (job >= 1638 && job <= 1663)
    use(362, 0, 0, false);
  else if (job >= 1638)
    use(362, 200, 201, full);
  else
    use(202, 200, 201, full);
  for (int i = 0; i < count; ++i) LaunchEffect(effects[i], {0, 0, 0}, 0);
  // Set even for the jobs that launch no effect. ShowSteps reads it to decide whether to send
  // OM_AURA again.
  m_auraShown = 1;
}

void GameActor::ClearEffect(int32_t effectId) {
  // Each stop detaches one; bounded in case an effect refuses to go.
  for (int guard = 0; guard < 64 && HasEffect(effectId); ++guard)
    SendMsg(nullptr, OM_STOP_EFFECT, effectId, 0, 0);
}

// Statuses found in kStatusRows are handled entirely by the table; the switch covers those that
// need more than clearing and starting effects. Some of its cases do not look at the on argument
// and act the same way on both changes, and several act only for the local player's actor.
void GameActor::ApplyStatus(int32_t status, bool on) {
  const vector3d none{0, 0, 0};
  const bool local = IsOwn(m_gid);
  for (const StatusRow& row : kStatusRows) {
    if (std::find(row.ids.begin(), row.ids.end(), status) == row.ids.end()) continue;
    for (int i = 0; i < row.stepCount; ++i) {
      const StatusStep& s = row.steps[i];
      // Clearing comes before starting and happens on both changes, so "on" replaces the old copy
      // and "off" just removes it.
      if (s.clear == StatusStep::kAll) ClearEffect(s.effect);
      if (s.clear == StatusStep::kOnce) SendMsg(nullptr, OM_STOP_EFFECT, s.effect, 0, 0);
      if (on && s.startWhenOn) {
        WorldObject* e = LaunchEffect(s.effect, none, 0);
        if (e && s.levelA) e->SendMsg(this, OM_EFFECT_LEVEL, s.levelA, s.levelB, 0);
      }
    }
    return;
  }
  switch (status) {
    case 29:
      // Lying still: the state is held until the status ends.
      if (on) {
        m_isStateLocked = 1;
        SetAction(64, 4, 1);
        m_isMotionFrozen = 1;
      } else {
        // Ending the status undoes the lock and the motion freeze. It also sets m_collectPickBox,
        // without which AddPickBox would register no rectangle for this actor.
        m_isStateLocked = 0;
        m_state = AS_STAND;
        m_isLyingFlat = 0;
        m_collectPickBox = 1;
        SetState(AS_STAND);
        m_isMotionFrozen = 0;
      }
      break;
    case 34:
      if (local) {
        if (on) {
          // The screen effect is global, hence the check for the local player. Going off sets only
          // the frame count to 0 and leaves the kind as it was.
          g_screenEffectKind = 2;
          g_screenEffectFrames = 10000;
        } else {
          g_screenEffectFrames = 0;
        }
      }
      break;
    case 97:
      if (on) {
        // Effect 655 is started just once however often the status is reported on. When it goes
        // off, one 656 is launched for each copy of 655 stopped, with the same bound of 64 as
        // ClearEffect.
        if (!HasEffect(655)) LaunchEffect(655, none, 0);
      } else {
        for (int guard = 0; guard < 64 && HasEffect(655); ++guard) {
          SendMsg(nullptr, OM_STOP_EFFECT, 655, 0, 0);
          LaunchEffect(656, none, 0);
        }
      }
      break;
    case 133:
      // The test has to come before the stop message, which takes 442 away: 443 is launched only
      // if 442 was still running.
      if (HasEffect(442)) LaunchEffect(443, none, 0);
      SendMsg(nullptr, OM_STOP_EFFECT, 442, 0, 0);
      break;
    case 134:
      actor_link::PlayWaveFromPlayer(Korean("effect\\T_벽튕김.wav"), m_pos);
      LaunchEffect(426, none, 0);
      if (HasEffect(442)) SendMsg(nullptr, OM_STOP_EFFECT, 442, 0, 0);
      break;
    case 149:
      // The local player's sky darkens while it lasts; its effect goes with it.
      if (!local) break;
      if (on) {
        g_weather.SetDark();
      } else {
        g_weather.ClearDark();
        ClearEffect(424);
      }
      break;
    case 160:
      if (!local) break;
      if (on)
        g_weather.SetDark();
      else
        g_weather.ClearDark();
      break;
    case 152:
      if (local) {
        const int32_t level = g_session.GetSkill(441).m_level;
        // Each skill level has its own effect id, 475 for level 1 up to 484 for level 10, so level
        // 3 launches 477. If that effect is already running, neither 487 nor the sound is started
        // again.
        if (level >= 1 && level <= 10 && !HasEffect(474 + level)) {
          LaunchEffect(474 + level, none, 0);
          LaunchEffect(487, none, 0);
          actor_link::PlayWave("effect\\_blind.wav", 0, -100, 0, 250, 40, 1.0f);
        }
      }
      break;
    case 264:
      if (local) {
        g_screenEffectKind = 1;
        g_screenEffectFrames = 1;
      }
      break;
    case 277:
    case 278:
    case 279:
    case 280:
    case 281:
      // The index is the distance from 277, so status 279 shows the third text, "HP UP!". The
      // array and these case labels must be extended together. Colour 0 leaves the text box's
      // colour alone.
      ShowBalloon(kFoodBalloons[status - 277], 0);
      LaunchEffect(456, none, 0);
      break;
    default:
      break;
  }
}

// An actor has one balloon window, made on first use. A new text replaces the old one in the same
// window and restarts its display time, while a null or empty text leaves a balloon already on
// show untouched.
void GameActor::ShowBalloon(const char* text, uint32_t colour) {
  if (!text || !*text) return;
  m_balloonTime = plat::TimeMs();
  auto* box = static_cast<UIAlignedTextBox*>(m_balloonWnd);
  if (!box) {
    box = new UIAlignedTextBox();
    box->Create(8, 8);
    windowMgr.PushWindow(box);
    m_balloonWnd = box;
  }
  // The own balloon takes the style the map server gave the session (a signed byte).
  box->m_fontStyle = m_gid == uint32_t(g_session.m_accountId) ? int16_t(int8_t(g_session.m_balloonFont)) : m_textStyle;
  box->SetText(text, '#');
  if (colour) box->m_textColor = colour;
  // The size is copied after SetText, so that it belongs to the new text. UpdateOverheadWindows
  // uses these copies to centre the balloon and keep it on the screen.
  m_balloonWidth = box->m_w;
  m_balloonHeight = box->m_h;
  box->Move(m_screenX - m_balloonWidth / 2, m_screenY - windowMgr.ScreenHeight() * 110 / 480);
}

// The counterpart of ShowSteps. The option bits are only read, not cleared, so ShowSteps can tell
// from them which companions to bring back. Each window pointer is nulled once its deletion is
// posted, so no later call uses it.
void GameActor::HideSteps() {
  if (HasCart(m_option)) SendMsg(nullptr, OM_CART_OFF, 0, 0, 0);
  if (IsOptBit4(m_option)) SendMsg(nullptr, OM_FALCON_OFF, 0, 0, 0);
  // The emblem window goes whatever the map: it is shown only on maps with flag A anyway.
  if (m_emblemWnd) windowMgr.PostDeleteWindow(m_emblemWnd);
  m_emblemWnd = nullptr;
  if (m_enemyMarkWnd) windowMgr.PostDeleteWindow(m_enemyMarkWnd);
  m_enemyMarkWnd = nullptr;
}

void GameActor::ShowSteps() {
  if (HasCart(m_option)) SendMsg(nullptr, OM_CART_ON, 0, 0, 0);
  if (IsOptBit4(m_option)) SendMsg(nullptr, OM_FALCON_ON, 0, 0, 0);
  // The emblem is put back only for an actor with a guild on a map with flag A, and not under
  // service types 3, 8 and 9. The overlay function may be unset, in which case nothing is drawn.
  if (GetMapFlagA() && m_guildId) {
    const int32_t service = GetAppServices().ServiceType();
    if (service != 3 && service != 8 && service != 9)
      if (const auto& f = GetActorServices().attachBitmapOverlay) f(this, m_guildId, m_emblemVersion);
  }
  if (m_auraShown) SendMsg(nullptr, OM_AURA, 0, 0, 0);
}

// Returns true when the message belongs to the display, even if nothing was changed, and false
// when the caller has to handle it elsewhere. The meaning of a, b and c depends on the message:
// numbers, or pointers passed as integers.
bool GameActor::HandleDisplayMsg(WorldObject* sender, int message, intptr_t a, intptr_t b,
                                 intptr_t c) {
  (void)c;
  const uint32_t now = plat::TimeMs();
  for (const SlotMessages& m : kSlotMessages) {
    if (message == m.on) {
      ShowSlot(m.slot, m.kind);
      return true;
    }
    // The ice slot has a second "off" message, which the table has no column for.
    if (message == m.off || (m.slot == DS_ICE && message == OM_ICE_OFF2)) {
      HideSlot(m.slot);
      return true;
    }
  }
  for (const OneShotMessage& m : kOneShotMessages) {
    if (message == m.message) {
      ShowOneShot(m.kind);
      return true;
    }
  }
  switch (message) {
    case OM_SHOW_BALLOON:
      ShowBalloon(reinterpret_cast<const char*>(a), uint32_t(b));
      return true;
    case OM_ACTION:
      // The argument is the address of a record. A null one is skipped, yet the message still
      // counts as handled.
      if (a) ProcessAction(sender, *reinterpret_cast<const ActorActionRecord*>(a));
      return true;
    case OM_SKILL_ACTION:
      if (a) ProcessSkillAction(sender, *reinterpret_cast<const ActorSkillRecord*>(a));
      return true;
    case OM_GROUND_SKILL_ACTION:
      if (a) ProcessGroundSkill(sender, *reinterpret_cast<const ActorGroundSkillRecord*>(a));
      return true;
    case OM_SLIDE_TO: {
      const int32_t x = int32_t(a), y = int32_t(b), speed = int32_t(c);
      m_moveStartTime = g_session.GetServerTime();
      // The path starts from the actor's position in the world, converted to a cell and a place
      // within it. Without a game mode the stored cell and sub-position 8, 8 stand in.
      int32_t sx = m_cellX, sy = m_cellY, subX = 8, subY = 8;
      if (GameMode* gm = g_modeMgr.GetGameMode())
        gm->WorldToSubCell(m_pos.x, m_pos.z, &sx, &sy, &subX, &subY);
      // A speed sent with the message is used as the milliseconds per cell. With 0 the pace is 55
      // while m_isSliding is set and 2 otherwise.
      const int32_t msPerCell = speed ? speed : (m_isSliding ? 55 : 2);
      if (FindPath(sx, sy, subX, subY, x, y, msPerCell)) {
        // The stored cell becomes the destination as soon as a path is found, before the actor has
        // walked there.
        m_cellX = x;
        m_cellY = y;
        SetState(AS_WALK);
        m_pathIndex = 0;
        // Without a given speed the actor keeps its heading during the move; with one, its motion
        // is frozen instead.
        if (speed == 0) {
          m_keepHeading = 1;
        } else {
          m_keepHeading = 0;
          m_isMotionFrozen = 1;
        }
      } else {
        // No way there: the companions' pending ground commands are dropped.
        for (CompanionBlock* cb : {&g_session.m_homun, &g_session.m_merc})
          if (cb->groundFlag) cb->groundX = cb->groundY = cb->groundFlag = 0;
        SetState(AS_STAND);
      }
      return true;
    }
    case OM_ITEM_USED:
      LaunchEffect(7, {0, 0, 0}, 0);
      return true;
    case OM_EMOTION: {
      const auto& make = GetActorServices().addEmotionObject;
      if (!make) return true;
      // Emotion 34 stays until OM_PERSISTENT_EMOTION_OFF, so it is kept in a slot and a second
      // request is ignored. Other emotions are attached without being remembered.
      if (a == 34) {
        if (m_displaySlots[DS_PERSISTENT_EMOTION]) return true;
        WorldObject* emotion = make(this, 34);
        m_displaySlots[DS_PERSISTENT_EMOTION] = emotion;
        AttachDisplayObject(emotion);
      } else {
        AttachDisplayObject(make(this, int32_t(a)));
      }
      return true;
    }
    case OM_CHATROOM_SIGN_ON: {
      // The window is made on the first message only. Later ones update the text of the same sign
      // and place it again.
      if (!m_chatRoomSignWnd) m_chatRoomSignWnd = PushSign(new UIChatRoomSign);
      m_chatRoomSignWnd->SendMsg(nullptr, UM_SET_ROOM_INFO, a, m_textStyle, 0, 0);
      PlaceSign(m_chatRoomSignWnd, m_screenX, m_screenY);
      return true;
    }
    case OM_STORE_SIGN_ON: {
      if (!m_shopSignWnd) m_shopSignWnd = PushSign(new UIShopSign);
      // The title is sent on every message, followed by the actor's gid, so a reused sign gets
      // both anew.
      m_shopSignWnd->SendMsg(nullptr, UM_SET_SHOP_TITLE, a, m_textStyle, 0, 0);
      m_shopSignWnd->SendMsg(nullptr, UM_SETNAID, intptr_t(int32_t(m_gid)), 0, 0, 0);
      PlaceSign(m_shopSignWnd, m_screenX, m_screenY);
      return true;
    }
    case OM_CHATROOM_SIGN_OFF:
      if (m_chatRoomSignWnd) windowMgr.PostDeleteWindow(m_chatRoomSignWnd);
      m_chatRoomSignWnd = nullptr;
      return true;
    case OM_STORE_SIGN_OFF:
      if (m_shopSignWnd) windowMgr.PostDeleteWindow(m_shopSignWnd);
      m_shopSignWnd = nullptr;
      return true;
    case OM_MVP:
      if (WorldObject* e = LaunchEffect(68, {0, 0, 0}, 0)) e->SendMsg(this, OM_ATTACH, 0, 0, 0);
      return true;
    case OM_CART_ON:
      ShowCart();
      return true;
    case OM_CART_OFF:
      HideSlot(DS_CART);
      return true;
    case OM_CAST_BEGIN: {
      if (!m_castBarWnd) {
        auto* bar = new UIHpSpBar();
        bar->Create(60, 6);
        // Half of the bar's width of 60 centres it on the actor. The lift is the one
        // UpdateOverheadWindows uses, so the bar does not jump on the next update.
        bar->Move(m_screenX - 30,
                  int(float(m_screenY) - float(windowMgr.ScreenHeight() * 81 / 480) * m_pixelRatio));
        windowMgr.PushWindow(bar);
        m_castBarWnd = bar;
      }
      // The argument a is the cast time in milliseconds. A new cast that begins while the bar is
      // showing reuses the window and just restarts both times.
      m_castEndTime = now + uint32_t(a);
      m_castStartTime = now;
      return true;
    }
    case OM_CAST_END:
      if (m_castBarWnd) windowMgr.PostDeleteWindow(m_castBarWnd);
      m_castBarWnd = nullptr;
      // Only the local player's actor reports the end, and only while a progress report is
      // pending. Clearing the flag keeps a further OM_CAST_END from sending the request again. The
      // id 0x02F1 goes out low byte first.
      if (IsOwn(m_gid) && g_session.m_isProgressReport) {
        const uint8_t request[2] = {0xF1, 0x02};  // PACKET_CZ_PROGRESS_END: the id alone
        SendFixedRequest(request, sizeof request);
        g_session.m_isProgressReport = 0;
      }
      return true;
    case OM_SHOW_DAMAGE:
      // Display only: the digits on fight maps are hidden unless the account may see them.
      if ((GetMapFlagA() || GetMapFlagB()) && !g_session.IsAdminAccount(7)) return true;
      // The value -29999 stands for no digits; the message is still handled.
      if (int32_t(a) != -29999) ShowDigits(int32_t(a), uint32_t(b), int32_t(c));
      return true;
    case OM_SHOW_MARKER:
      if (g_session.m_bMakeMissEffect)
        if (const auto& make = GetActorServices().addActorMarker)
          AttachDisplayObject(make(this, int32_t(a)));
      return true;
    case OM_FALCON_ON:
      ShowFalcon();
      return true;
    case OM_FALCON_OFF:
      HideSlot(DS_FALCON);
      return true;
    case OM_STATUS:
      ApplyStatus(int32_t(a), b != 0);
      return true;
    case OM_PERSISTENT_EMOTION_OFF:
      if (WorldObject* emotion = m_displaySlots[DS_PERSISTENT_EMOTION]) {
        m_displaySlots[DS_PERSISTENT_EMOTION] = nullptr;
        // The emotion is taken out of the slot and the attached list before it is removed, so that
        // neither is left pointing at it.
        m_attachedObjects.remove(emotion);
        emotion->SendMsg(this, OM_DETACH_OWNER, 0, 0, 0);
        actor_link::RemoveObject(emotion);
      }
      return true;
    case OM_AURA:
      ShowAura();
      return true;
    case OM_MISS_EFFECT:
      LaunchEffect(336, {0, 0, 0}, 0);
      return true;
    default:
      return false;
  }
}

void GameActor::UpdateOverheadWindows() {
  const uint32_t now = plat::TimeMs();
  // The same height of 81 in 480 rows carries the balloon, the signs and the bar, scaled by
  // m_pixelRatio: on a 960-row screen with a ratio of 1.0 it is 162 rows.
  const int unit = windowMgr.ScreenHeight() * 81 / 480;
  const float lift = float(unit) * m_pixelRatio;
  const int sw = windowMgr.ScreenWidth(), sh = windowMgr.ScreenHeight();
  if (m_balloonWnd) {
    // Unsigned subtraction gives the right age even when the millisecond clock wraps round between
    // the two readings.
    if (now - m_balloonTime < kBalloonMs) {
      // The balloon may stick out by 3 pixels at each edge. With a screen 800 wide, a balloon 100
      // wide and the actor at 20, the centred position of -30 becomes -3. std::clamp needs its
      // lower bound not to exceed the upper, so the balloon may be at most 6 pixels larger than
      // the screen.
      const int x = std::clamp(m_screenX - m_balloonWidth / 2, -3, sw - m_balloonWidth + 3);
      const int y = std::clamp(int(float(m_screenY) - lift - float(m_balloonHeight)), -3,
                               sh - m_balloonHeight + 3);
      m_balloonWnd->Move(x, y);
    } else {
      windowMgr.PostDeleteWindow(m_balloonWnd);
      m_balloonWnd = nullptr;
    }
  }
  if (m_chatRoomSignWnd)
    m_chatRoomSignWnd->Move(m_screenX - 70, int(float(m_screenY) - lift - 17));
  // Raised 17 rows more than the chat room sign, so the two have different heights when both are
  // open.
  if (m_shopSignWnd) m_shopSignWnd->Move(m_screenX - 70, int(float(m_screenY) - lift - 34));
  if (m_castBarWnd) {
    // The signed difference keeps the comparison right across a clock wrap. The cast ends through
    // OM_CAST_END, so the window and the progress report are dealt with in one place; the state
    // returns to standing only if it is still the cast state.
    if (int32_t(now - m_castEndTime) > 0) {
      SendMsg(nullptr, OM_CAST_END, 0, 0, 0);
      if (m_state == AS_CAST) SetState(AS_STAND);
    } else {
      m_castBarWnd->Move(m_screenX - 30, int(float(m_screenY) - lift));
      int32_t duration = int32_t(m_castEndTime - m_castStartTime);
      if (duration < 0) duration = 1;
      const int32_t elapsed = std::min(int32_t(now - m_castStartTime), duration);
      // The hit point gauge serves as a progress bar: 500 ms into a cast of 2000 ms it is given
      // 500 of 2000, a quarter.
      static_cast<UIHpSpBar*>(m_castBarWnd)->SetHp(elapsed, duration);
    }
  }
}

// The mark is used only on maps with flag 0 or 3 and is launched once: an actor that already
// carries effect 160 is left alone, and an account not in the party list gets nothing.
void GameActor::MarkPartyMember(int32_t accountId) {
  if (!actor_link::MapFlag(0) && !actor_link::MapFlag(3)) return;
  if (HasEffect(160)) return;
  for (int32_t i = 0; i < g_session.GetPartyMemberCount(); ++i) {
    if (g_session.GetPartyMemberAt(i).m_accountId == accountId) {
      LaunchEffect(160, {0, 0, 0}, 0);
      return;
    }
  }
}

void GameActor::ProcessSightEffects() {
  // The effect record is reset only after it has been drawn and when this frame runs at least one
  // tick.
  if (g_ticksThisFrame > 0 && m_drawnOnce == 1) {
    m_sprEffects = 0;
    m_drawnOnce = 0;
  }
  if (m_option == 0) {
    // With no option set the counter is held at a high value, so that a sight bit switched on
    // later starts its effect without first waiting a full duration.
    m_sightCounter = 36000;
    return;
  }
  const uint32_t now = plat::TimeMs();
  for (const int32_t effect : {22, 33}) {
    const bool bit = effect == 22 ? IsOptSight(m_option) : IsOptSight2(m_option);
    // The counter goes up by one per call and is shared by both effects. Launching 22 sets it to 0
    // before 33 is tested.
    if (bit && m_sightCounter >= GetEffectDuration(effect)) {
      m_sightCounter = 0;
      if (WorldObject* e = LaunchEffect(effect, {0, 0, 0}, 0))
        e->SendMsg(this, OM_EFFECT_LEVEL, intptr_t((now / 16) % 10 + 1), 0, 0);
    }
  }
  ++m_sightCounter;
}

void GameActor::AddPickBox(const PickBox& box, int screenX, int screenY) {
  if (m_collectPickBox) {
    // Worked out on the first call and kept for the rest of the run; without a renderer it is 40.
    static const int kMinSide = g_renderer ? int(g_renderer->GetScreenXFactor() * 40) : 40;
    const int32_t job = GetJob();
    const bool inverted = actor_link::PickPreferenceInverted();
    // Each kind of actor has two priorities, and the player's pick preference chooses between
    // them. Normally a job in 1001 to 3999 gets 400 and a player 100; inverted, they get 200 and
    // 400. A player of another guild on a map with flag A has the player values exchanged. Jobs
    // outside the ranges keep 0.
    int32_t normal = 0, swapped = 0, kind = 0;
    if (IsPlayerJob(job)) {
      const bool otherGuild = GetMapFlagA() && !IsOwnGuildId(m_guildId);
      normal = otherGuild ? 400 : 100;
      swapped = otherGuild ? 100 : 400;
    } else if (job >= 45 && job <= 999) {
      normal = 200;
      swapped = 100;
    } else if (job >= 1001 && job <= 3999) {
      if (m_entryClass == 100) {
        normal = swapped = 50;
        kind = 3;
      } else {
        normal = 400;
        swapped = 200;
      }
    } else if (IsCompanionJob(job)) {
      normal = swapped = 200;
      kind = 4;
    }
    // Comes after the job tests because it overrides their kind; the priority they chose stays.
    if (m_objectType == 9) kind = 4;
    const int32_t priority = inverted ? swapped : normal;
    // Left and right may arrive in either order and are sorted here, while top and bottom are
    // taken as given.
    int left = std::min(box.left, box.right), right = std::max(box.left, box.right);
    int top = box.top, bottom = box.bottom;
    const int width = right - left, height = bottom - top;
    // Small actors are widened evenly on both sides to stay easy to click. The halves are whole
    // numbers, so an odd gap ends one short: a width of 25 with a minimum of 40 grows by 7 on each
    // side to 39.
    if (width < kMinSide) {
      left -= (kMinSide - width) / 2;
      right += (kMinSide - width) / 2;
    }
    if (height < kMinSide) {
      top -= (kMinSide - height) / 2;
      bottom += (kMinSide - height) / 2;
    }
    auto* r = new PickRect();
    r->m_left = float(left);
    r->m_top = float(top);
    r->m_right = float(right);
    r->m_bottom = float(bottom);
    // The nearer of two overlapping actors of one kind wins.
    r->m_priorityA = r->m_priorityB = float(priority) + box.depth;
    r->m_id = int32_t(m_gid);
    r->m_kind = job;
    r->m_type = kind;
    r->m_extra = m_petState;
    g_pickTree.Insert(r);
  }
  // Outside the test on purpose of order: the screen position is updated even for an actor that
  // registers no pick rectangle.
  SetScreenPos(float(screenX), float(screenY));
}
