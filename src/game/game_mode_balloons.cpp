// GameMode's balloons over the world: the hover and target name balloons (renewed every pass or
// removed), the notice balloon's time-out, the armed skill's name and level, and the HP/SP bar
// that follows the own character.
#include <algorithm>
#include <cstdio>

#include "actor/game_actor.h"
#include "actor/ground_item.h"
#include "core/client_info.h"
#include "game/game_mode.h"
#include "platform/clock.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "session/tables/per_class_tables.h"
#include "session/tables/skill_tables.h"
#include "ui/controls/ui_name_tag.h"
#include "ui/controls/ui_text_box.h"
#include "ui/ui_window_mgr.h"
#include "world/world.h"

namespace {

// A notice balloon goes once more than this many milliseconds have passed since
// m_noticeBalloonTime, so it stays for 20 seconds.
constexpr uint32_t kNoticeBalloonMs = 20000;
constexpr int32_t kSkillBalloonColour = 0x32FF32;
// The low byte of these colours is red, as the yellow 0xFFFF and the red 0xFF below show. This
// value is thus red 0xFF, green 0xEF, blue 0x95: a pale yellow.
constexpr uint32_t kGroundItemNameColour = 0x95EFFF;

// The name colour of an actor's balloon: the yellow accounts, the accounts of a fixed colour,
// the marked ids, NPCs, monsters, everyone else white.
uint32_t NameColour(const GameActor* actor, uint32_t id, const std::vector<uint32_t>& marked) {
  const int32_t job = actor->GetJob();
  // The tests run by priority and the first match wins, so a yellow account that is also marked
  // stays yellow.
  if (IsYellowAid(id)) return 0xFFFF;
  // Zero means that the account has no fixed colour, and the tests below go on.
  if (const int32_t special = GetSpecialAidColor(id)) return uint32_t(special);
  // The marked list is searched by the actor's own m_gid, while the two tests above use the id
  // passed in.
  if (std::find(marked.begin(), marked.end(), actor->m_gid) != marked.end()) return 0x6A6DEE;
  // Jobs outside both ranges, such as 45 or 1000, fall through to white.
  if (job >= 46 && job <= 999) return 0xF7B895;
  if (job >= 1001 && job <= 3999) return 0xC3C3FF;
  return 0xFFFFFF;
}

// The text of the armed skill's balloon.
std::string SkillBalloonText(int32_t skillId) {
  switch (skillId) {
    case 10000:
      return "Capture Monster";
    case 20000:
      return "Please Marry Me";
    case 20001:
      return "Be my Baby";
    default:
      break;
  }
  // A missing name and an empty one both give the question marks, so the balloon has some text to
  // show.
  const char* name = GetSkillDisplayName(skillId);
  return name && *name ? name : "????";
}

// Builds a centred box and hands it to the window manager. The caller keeps the pointer and
// removes the box later with PostDeleteWindow.
UIAlignedTextBox* MakeSkillBalloon(const std::string& text, int screenW, int y) {
  auto* box = new UIAlignedTextBox();
  box->Create(8, 8);
  box->m_textColor = kSkillBalloonColour;
  box->SetBoxColor(0);
  box->SetText(text.c_str(), 35);
  windowMgr.AddWindow(box);
  // Centres the box with the width it has once its text is set. On a screen 1024 wide, a box of
  // 100 goes to 192 - 50 + 320 = 462 and so spans 462 to 562 around the middle at 512.
  box->Move((screenW - 640) / 2 - box->m_w / 2 + 320, y);
  return box;
}

}  // namespace

// Resolves an id to the object a balloon hangs on: the own character first, then the actors, then
// the ground items. *isCharacter is written on every path, so callers may read it even when the
// result is null.
GameObject* GameMode::BalloonObject(int32_t id, bool* isCharacter) const {
  *isCharacter = false;
  if (!m_world || id == 0) return nullptr;
  if (id == g_session.m_accountId && m_world->m_player) {
    *isCharacter = true;
    return m_world->m_player;
  }
  if (GameActor* actor = m_world->FindActor(uint32_t(id))) {
    *isCharacter = IsPlayerJob(actor->GetJob());
    return actor;
  }
  return m_world->FindGroundItem(uint32_t(id));
}

// Despite the flag members' names, 0 means "renewed since the last pass". Each pass sets the flag
// to 1 and the show methods set it back to 0; a balloon whose flag is still 1 at the next pass is
// removed.
void GameMode::RenewOrDropBalloon(UIWindow** balloon, int32_t* notRenewed, int32_t objectId) {
  if (!*balloon) return;
  if (*notRenewed) {
    // The pointer is cleared together with the posted deletion, so that no later pass moves or
    // deletes the same window again.
    windowMgr.PostDeleteWindow(*balloon);
    *balloon = nullptr;
    return;
  }
  *notRenewed = 1;
  bool character = false;
  if (GameObject* object = BalloonObject(objectId, &character))
    PlaceNameBalloon(*balloon, object->m_screenX, object->m_screenY, 1.0f, character);
}

void GameMode::UpdateBalloons() {
  // 1. The hover and target balloons live one pass unless renewed.
  RenewOrDropBalloon(&m_nameBalloon, &m_nameBalloonIsHover, m_hoverId);
  // A followed actor takes precedence over the attack target as the object this balloon is placed
  // on.
  RenewOrDropBalloon(&m_targetNameBalloon, &m_targetBalloonIsHover,
                     g_followActorId ? g_followActorId : m_attackTargetId);
  // 2.
  const uint32_t now = plat::TimeMs();
  // The unsigned difference stays right when the millisecond clock wraps: a start of 0xFFFFFFF0
  // and a present time of 0x10 give 32.
  if (m_noticeBalloon && now - m_noticeBalloonTime > kNoticeBalloonMs) {
    windowMgr.PostDeleteWindow(m_noticeBalloon);
    m_noticeBalloon = nullptr;
  }
  // 3. The armed skill's name and level.
  const int screenW = windowMgr.ScreenWidth(), screenH = windowMgr.ScreenHeight();
  if (m_skillUseMode != 0) {
    // The name is rebuilt only when it is missing or the skill has changed. The height scales from
    // a 480-line layout: at 768 lines, 768 * 46 / 480 gives 73.
    if (!m_skillNameBalloon || m_skillUseId != m_lastShownSkillId) {
      if (m_skillNameBalloon) windowMgr.PostDeleteWindow(m_skillNameBalloon);
      m_skillNameBalloon =
          MakeSkillBalloon(SkillBalloonText(m_skillUseId), screenW, screenH * 46 / 480);
      m_lastShownSkillId = m_skillUseId;
    }
    // This text does not depend on the skill id, so the box survives a change of skill and goes
    // only when the mode returns to 0.
    if (!m_skillLevelBalloon)
      m_skillLevelBalloon = MakeSkillBalloon(GetMsgStr(234), screenW, screenH * 400 / 480);
  } else {
    if (m_skillNameBalloon) windowMgr.PostDeleteWindow(m_skillNameBalloon);
    if (m_skillLevelBalloon) windowMgr.PostDeleteWindow(m_skillLevelBalloon);
    m_skillNameBalloon = m_skillLevelBalloon = nullptr;
    m_lastShownSkillId = -1;
  }
  // 4. The HP/SP bar under the own character.
  if (HpSpBar() && m_world && m_world->m_player) {
    // The bar's left edge lies 30 pixels left of the character's screen point, and its drop scales
    // with the screen: 12 lines at 480, 19 at 768.
    const LocalPlayer* p = m_world->m_player;
    m_hpSpBarWnd->Move(p->m_screenX - 30, p->m_screenY + screenH * 12 / 480);
  }
}

// Must be called again between passes of UpdateBalloons for the name to stay. An id that resolves
// to nothing leaves the renewal flag alone, so a balloon already up runs out by itself.
void GameMode::ShowHoverName(int32_t id) {
  m_hoverId = id;
  bool character = false;
  GameObject* object = BalloonObject(id, &character);
  if (auto* item = dynamic_cast<GroundItem*>(object)) {
    // An item on the ground shows its label (name and count).
    CreateNameBalloon(&m_nameBalloon);
    if (auto* tag = dynamic_cast<UINameTag*>(m_nameBalloon)) {
      tag->SetName(item->m_name.c_str());
      tag->m_textColor = kGroundItemNameColour;
      // The size is read after SetName, so that it belongs to the new label.
      m_nameBalloonW = tag->m_w;
      m_nameBalloonH = tag->m_h;
      PlaceNameBalloon(tag, item->m_screenX, item->m_screenY, 1.0f, false);
    }
    m_nameBalloonIsHover = 0;
    return;
  }
  auto* actor = dynamic_cast<GameActor*>(object);
  // A warp portal (job 45) gets no name, and returning before the flag is cleared lets the
  // previous balloon expire.
  if (!actor || actor->GetJob() == 45) return;
  ShowActorNameBalloon(actor, id);
  m_nameBalloonIsHover = 0;
}

// Does not clear the renewal flag itself: ShowHoverName does so after the call, and another caller
// would have to do the same to keep the balloon.
void GameMode::ShowActorNameBalloon(GameActor* actor, int32_t id) {
  CreateNameBalloon(&m_nameBalloon);
  FillNameBalloon(m_nameBalloon, actor, id);
  // Service type 12 shows ten of its staff accounts in red on grey.
  const bool staff = id >= 1610001 && id <= 1610010 && id != 1610005 && id != 1610008;
  if (GetServiceType() == 12 && staff)
    if (auto* tag = dynamic_cast<UINameTag*>(m_nameBalloon)) {
      // Has to come after FillNameBalloon, which writes both colours itself and would overwrite
      // these.
      tag->m_textColor = 0xFF;
      tag->m_shadowColor = 0x646464;
    }
}

// The counterpart for the target balloon; it clears its own renewal flag, so one call keeps the
// balloon through the next pass.
void GameMode::ShowTargetNameBalloon(GameActor* actor, int32_t id) {
  CreateNameBalloon(&m_targetNameBalloon);
  FillNameBalloon(m_targetNameBalloon, actor, id);
  m_targetBalloonIsHover = 0;
}

void GameMode::FillNameBalloon(UIWindow* balloon, GameActor* actor, int32_t id) {
  auto* tag = dynamic_cast<UINameTag*>(balloon);
  if (!tag) return;
  tag->SetNameInfo(GetActorName(uint32_t(id)), false);
  // The guild's emblem while emblems are shown.
  std::string emblem;
  if (actor->GetGuildId() != 0 && g_session.m_showGuildEmblems)
    g_session.GetEmblemFileName(&emblem, actor->GetGuildId(), actor->GetEmblemVersion());
  // Called for each fill, even when no file name was built, because the tag may have been used for
  // another actor before.
  tag->SetEmblem(emblem.c_str());
  tag->m_textColor = NameColour(actor, uint32_t(id), m_markedIds);
  tag->m_shadowColor = 0;
  bool character = false;
  // Called only for the character flag, which PlaceNameBalloon needs; the object itself is already
  // known.
  BalloonObject(id, &character);
  PlaceNameBalloon(tag, actor->m_screenX, actor->m_screenY, 1.0f, character);
}
