// SkillUnitActor: entry and kind changes, trap models in the bins, the kind's effects, damage
// passed on from the unit's skill, the balloon and the pick rectangle.
#include "actor/skill_unit_actor.h"

#include <algorithm>

#include "actor/actor_messages.h"
#include "actor/actor_services.h"
#include "actor/ground_item.h"
#include "core/game_random.h"
#include "core/mode_manager.h"
#include "core/resource_manager.h"
#include "effect/effect_object.h"
#include "engine/formats/rsm_res.h"
#include "engine/renderer.h"
#include "game/game_mode.h"
#include "platform/clock.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "ui/controls/ui_text_box.h"
#include "ui/ui_window_mgr.h"
#include "world/world.h"
#include "world/world_model.h"

namespace {

constexpr int32_t kUnitDefaultKind = 126;
// This kind has no row in the trap table, so ChangeKind relies on the effect remembered from the
// unit's entry.
constexpr int32_t kUnitTrapGoneOff = 140;
constexpr int32_t kUnitPortal = 128;
// AddPickBox adds this to the depth it hands over with the pick rectangle.
constexpr float kUnitPickBonus = 350;

// Null when there is no game mode, so callers check the result before using it.
World* UnitWorld() {
  GameMode* gm = g_modeMgr.GetGameMode();
  return gm ? gm->m_world : nullptr;
}

// The look of each kind: ranges of kinds mapped to consecutive effects.
struct UnitLookRow {
  // Both ends of the range belong to it. The offset matters only for repeating looks: it is how
  // many ticks before the end of the effect the next copy starts.
  int32_t first, last, effect;
  SkillUnitLook::Mode mode;
  int32_t offset;
};
// A range gives each kind its own effect by its distance from the first: kind 156 in the row 154
// to 157 shows 239 + 2 = 241.
constexpr UnitLookRow kUnitLooks[] = {
    {126, 126, 315, SkillUnitLook::kRepeating, 7}, {127, 127, 25, SkillUnitLook::kRepeating, 7},
    {129, 129, 316, SkillUnitLook::kRepeating, 8}, {130, 130, 91, SkillUnitLook::kRepeating, 8},
    {131, 131, 319, SkillUnitLook::kLasting, 0},   {132, 132, 318, SkillUnitLook::kLasting, 0},
    {135, 135, 138, SkillUnitLook::kLasting, 0},   {136, 136, 97, SkillUnitLook::kRepeating, 8},
    {141, 141, 74, SkillUnitLook::kLasting, 0},    {142, 142, 95, SkillUnitLook::kRepeating, 20},
    {146, 146, 171, SkillUnitLook::kLasting, 0},   {154, 157, 239, SkillUnitLook::kLasting, 0},
    {158, 159, 278, SkillUnitLook::kLasting, 0},   {160, 165, 280, SkillUnitLook::kLasting, 0},
    {166, 166, 277, SkillUnitLook::kLasting, 0},   {167, 175, 286, SkillUnitLook::kLasting, 0},
    {177, 177, 302, SkillUnitLook::kLasting, 0},   {178, 178, 341, SkillUnitLook::kRepeating, 8},
    {179, 179, 370, SkillUnitLook::kLasting, 0},   {180, 180, 374, SkillUnitLook::kLasting, 0},
    {182, 182, 405, SkillUnitLook::kLasting, 0},   {183, 183, 404, SkillUnitLook::kLasting, 0},
    {184, 184, 522, SkillUnitLook::kLasting, 0},   {185, 185, 517, SkillUnitLook::kLasting, 0},
    {187, 187, 620, SkillUnitLook::kLasting, 0},   {188, 188, 631, SkillUnitLook::kLasting, 0},
    {189, 189, 634, SkillUnitLook::kRepeating, 7}, {190, 194, 638, SkillUnitLook::kRepeating, 7},
    {195, 195, 74, SkillUnitLook::kLasting, 0},    {196, 196, 74, SkillUnitLook::kLasting, 0},
    {197, 197, 138, SkillUnitLook::kLasting, 0},   {199, 199, 674, SkillUnitLook::kLasting, 0},
    {200, 200, 671, SkillUnitLook::kLasting, 0},   {201, 201, 672, SkillUnitLook::kLasting, 0},
};

struct UnitTrapRow {
  int32_t kind;
  const char* model;  // UTF-8 under "외부소품\"
  // The effect started when the trap changes to kind 140; -1 means none.
  int32_t trapEffect;
};
constexpr UnitTrapRow kUnitTraps[] = {
    {143, "트랩03_3", 106}, {144, "트랩02", -1},    {145, "트랩01", -1},   {147, "트랩03", -1},
    {148, "트랩03_6", -1},  {149, "트랩03_4", 139}, {150, "트랩03_5", 99}, {151, "트랩03_2", 108},
    {152, "트랩04", 107},   {153, "트랩05", -1},
};

const UnitTrapRow* TrapRow(int32_t kind) {
  for (const UnitTrapRow& r : kUnitTraps)
    if (r.kind == kind) return &r;
  return nullptr;
}

}  // namespace

// One value shared by all units; of the kinds, only the portal's look depends on it.
bool SkillUnitActor::s_portalMap = false;

SkillUnitLook GetSkillUnitLook(int32_t kind, bool portalMap) {
  // The portal is answered before the table, which has no row for it. A kind found in neither gets
  // the default look.
  if (kind == kUnitPortal) return {SkillUnitLook::kRepeating, portalMap ? 317 : 36, 8};
  for (const UnitLookRow& r : kUnitLooks)
    if (kind >= r.first && kind <= r.last) return {r.mode, r.effect + (kind - r.first), r.offset};
  return {};
}

// Null for each kind that is not in the trap table, which callers use as the sign that there is no
// model to load. Kind 145 gives "외부소품\트랩01.rsm".
const char* SkillUnitActor::GetModelName(int32_t kind) {
  const UnitTrapRow* row = TrapRow(kind);
  if (!row) return nullptr;
  return Korean((std::string("외부소품\\") + row->model + ".rsm").c_str());
}

// The leading colons select the free function; without them the method would call itself.
int32_t SkillUnitActor::EffectDuration(int32_t effectId) { return ::EffectDuration(effectId); }

// A unit starts hidden and without a pick rectangle. Its entry decides on both, and kMsgShow can
// reveal it later.
SkillUnitActor::SkillUnitActor() {
  SetJobId(kUnitDefaultKind);
  m_collectPickBox = 0;
  m_isBodyShown = 0;
}

SkillUnitActor::~SkillUnitActor() { DropModel(); }

void SkillUnitActor::DropModel() {
  if (m_model) {
    // The world's tree holds a pointer to the model, so the model leaves the tree before it is
    // deleted.
    if (World* world = UnitWorld()) world->m_modelTree.Remove(m_model, 0);
    delete m_model;
    m_model = nullptr;
  }
  // The detached effect no longer tells this unit when it ends: it leaves the unit's list here,
  // or the list would keep it after the world deleted it.
  if (m_unitEffect) {
    m_unitEffect->SendMsg(this, OM_DETACH_OWNER, 0, 0, 0);
    m_effects.remove(m_unitEffect);
  }
  m_unitEffect = nullptr;
}

void SkillUnitActor::PlaySound(const char* name) {
  actor_link::PlayWaveFromPlayer(name, m_pos);
}

void SkillUnitActor::SetModel(const char* fileName) {
  // A hidden unit loads nothing. The null name of a kind without a model is accepted and leaves
  // the present model in place.
  if (!m_isBodyShown || !fileName) return;
  // The old model and the lasting effect go before the new file is looked up, so when the lookup
  // fails the unit is left without a model.
  DropModel();
  // The cast gives null when the resource is missing or of another type.
  auto* res = dynamic_cast<CRsmRes*>(GetResourceManager()->GetRes(fileName));
  World* world = UnitWorld();
  if (!res || !world) return;
  auto* model = new WorldModel();
  model->m_animSpeed = 0.33333334f;
  model->CopyVolumes(res->m_volumeBoxes);
  // The model takes a copy of the position, so the unit must have been placed before this method
  // runs.
  model->m_position = m_pos;
  model->Build(res);
  model->m_name = fileName;
  model->SetAnimFrame(3);
  // The model starts with type 0; SendMsg sets the type to 1 when the unit hits or changes its
  // kind.
  model->m_animType = 0;
  model->m_blockFlag = 0;
  model->UpdateMatrix();
  const vector3d light{0.5f, 0.7f, 0.5f}, diffuse{1, 1, 1}, ambient{0.5f, 0.5f, 0.5f};
  model->CalcLighting(&light, &diffuse, &ambient, nullptr);
  world->m_modelTree.InsertSkip(model, 0);
  // From here on the unit owns the model, and DropModel takes it out of the tree and deletes it.
  m_model = model;
}

// The order matters: visibility and position are settled before the kind is handled, because
// SetModel refuses a hidden unit and copies the position into the model.
void SkillUnitActor::ApplyEntry(const SkillUnitEntry& e) {
  m_unitId = uint32_t(e.unitId);
  m_gid = uint32_t(e.unitId);
  SetJobId(e.kind);
  // A unit not marked as shown is still visible to its creator and to the creator's party members.
  m_isBodyShown = e.shown || e.creatorId == g_session.m_accountId ||
                  g_session.GetPartyMember(e.creatorId).m_isValid != 0;
  if (GameMode* gm = g_modeMgr.GetGameMode()) gm->CellToWorld(e.cellX, e.cellY, &m_pos.x, &m_pos.z);
  float h = 0;
  if (actor_link::AltitudeHeight(m_pos.x, m_pos.z, &h)) m_pos.y = h;
  // Cleared first, so a second entry with another kind does not keep the effect of an earlier
  // trap.
  m_trapEffect = -1;
  const int32_t kind = e.kind;
  if (kind == 127) {
    m_collectPickBox = 0;
    PlaySound("effect\\EF_FireWall.wav");
  } else if (kind == 138 || kind == 141) {
    m_collectPickBox = 1;
  } else if (const UnitTrapRow* trap = TrapRow(kind)) {
    m_collectPickBox = 1;
    m_trapEffect = trap->trapEffect;
    SetModel(GetModelName(kind));
    // The check keeps a repeated entry from adding a second copy of the effect.
    if (kind == 148 && !HasEffect(145)) LaunchEffect(145, {0, 0, 0}, 0);
  } else if (kind >= 188 && kind <= 194) {
    m_collectPickBox = 0;
    // About one unit in eight plays the sound, which keeps a group of them from all sounding at
    // once.
    if (kind == 189 && GameRand() % 8 == 0) PlaySound(Korean("effect\\화염진.wav"));
  }
}

void SkillUnitActor::ChangeKind(int32_t kind) {
  SetJobId(kind);
  if (kind == kUnitPortal) PlaySound("effect\\EF_Portal.wav");
  // The job is already 140 at this point, so the effect comes from the value that ApplyEntry
  // stored. A value of -1 means there is nothing to start.
  if (kind == kUnitTrapGoneOff && m_trapEffect != -1) {
    if (EffectObject* effect = LaunchEffect(m_trapEffect, {0, 0, 0}, 0))
      effect->SendMsg(this, OM_PLACE, reinterpret_cast<intptr_t>(&m_pos), 0, 0);
  }
  m_effectTimer = kEffectTimerStart;
  // Kind 140 has no model of its own, so a trap that changes to it keeps the model it had.
  if (const char* model = GetModelName(kind)) SetModel(model);
}

void SkillUnitActor::ShowBalloon(const char* text) {
  // An empty text changes nothing: a balloon already open stays as it is.
  if (!text || !*text) return;
  m_balloonTime = plat::TimeMs();
  auto* box = static_cast<UIAlignedTextBox*>(m_balloonWnd);
  if (!box) {
    box = new UIAlignedTextBox();
    box->Create(8, 8);
    windowMgr.PushWindow(box);
    m_balloonWnd = box;
  }
  std::string lines(text);
  // The character # stands for a line break in these texts.
  std::replace(lines.begin(), lines.end(), '#', '\n');
  box->m_lines.clear();
  size_t from = 0;
  // The comparison includes the end of the text, so a break at the very end still adds an empty
  // last line. "ab#c" gives "ab" and "c"; "ab#" gives "ab" and an empty line. When no further
  // break is found, the minimum turns the search result into the text's length.
  while (from <= lines.size()) {
    const size_t end = std::min(lines.find('\n', from), lines.size());
    box->m_lines.push_back(lines.substr(from, end - from));
    from = end + 1;
  }
  box->SetFontHeight(box->m_fontHeight);
  box->m_textColor = 0xFF8080;
  box->SetBoxColor(0);
  m_balloonWidth = box->m_w;
  m_balloonHeight = box->m_h;
  const int screenHeight = g_renderer ? g_renderer->m_height : 0;
  // The balloon is centred on the unit and raised by 110/480 of the screen height, which is 220
  // pixels on a screen 960 high. Without a renderer it is not raised.
  box->Move(m_screenX - m_balloonWidth / 2, m_screenY - screenHeight * 110 / 480);
}

void SkillUnitActor::PassOnDamage(const SkillUnitNotice& n) {
  GameActor* target = nullptr;
  // The local player is taken from the world itself; other targets are looked up by their id. A
  // target that cannot be found ends the method.
  if (n.targetId == g_session.m_accountId) {
    if (World* world = UnitWorld()) target = world->m_player;
  } else {
    target = actor_link::FindActor(uint32_t(n.targetId));
  }
  if (!target) return;
  // At least one hit, so the division below never has a zero divisor.
  const int32_t hits = std::max(n.hitCount, 1);
  const int32_t perHit = n.damage / hits;
  // Zero remains for skills without a choice of their own: skill 100 gives 0, 429 gives 583 and
  // 500 gives -1.
  int32_t action = 0;
  switch (n.skillId) {
    case 18:
      action = 49;
      break;
    case 79:
      action = 152;
      break;
    case 85:
      action = 52;
      break;
    case 89:
      action = 51;
      break;
    default:
      if (n.skillId >= 428 && n.skillId <= 430) {
        action = 583;
      } else if (n.skillId > 492) {
        action = -1;
      }
      break;
  }
  const uint32_t now = plat::TimeMs();
  for (int32_t i = 0; i < hits; ++i) {
    HitNotice h;
    h.messageId = OM_HIT;
    h.damage = perHit;
    // The hits fall due 200 ms apart, starting now: three hits come at 0, 200 and 400 ms.
    h.dueTime = int32_t(now + uint32_t(i) * 200);
    h.attackerId = int32_t(m_unitId);
    h.slideX = n.word7;
    h.slideY = n.word8;
    h.effectId = action;
    h.effectId2 = -1;
    h.value2 = n.level;
    // The factor is 1/288, so a damage motion of 288 gives 1 and 576 gives 2.
    h.motionFactor = float(n.damageMotion) * 0.0034722222f;
    // The notice is a local, so its address is good only during this call. Next to it goes the
    // running total: 100 damage in three hits is 33 each, with totals of 33, 66 and 99.
    target->SendMsg(this, OM_QUEUE_HIT, reinterpret_cast<intptr_t>(&h), perHit * (i + 1), 0);
  }
}

int SkillUnitActor::SendMsg(WorldObject* sender, int message, intptr_t a, intptr_t b, intptr_t c) {
  switch (message) {
    case kMsgBalloon:
      ShowBalloon(reinterpret_cast<const char*>(a));
      return 0;
    case kMsgSkillHit:
      if (const auto* n = reinterpret_cast<const SkillUnitNotice*>(a)) PassOnDamage(*n);
      if (m_model) m_model->m_animType = 1;
      return 0;
    case kMsgEntry:
      if (const auto* e = reinterpret_cast<const SkillUnitEntry*>(a)) ApplyEntry(*e);
      return 0;
    case kMsgChangeKind:
      ChangeKind(int32_t(a));
      if (m_model) m_model->m_animType = 1;
      return 0;
    case kMsgShow:
      if (!m_isBodyShown) {
        // Set before the model is requested, because SetModel does nothing for a hidden unit. A
        // repeated message does not load the model again.
        m_isBodyShown = 1;
        SetModel(GetModelName(GetJob()));
      }
      return 0;
    default:
      return GameActor::SendMsg(sender, message, a, b, c);
  }
}

// The result of ProcessState is not used and the method returns true in every case, so the unit
// never ends itself through this value.
bool SkillUnitActor::OnProcess() {
  ProcessState();
  ProcessTimedMsgs();
  const SkillUnitLook look = GetSkillUnitLook(GetJob(), s_portalMap);
  if (look.mode == SkillUnitLook::kRepeating) {
    // An effect without a positive duration lasts: starting it again every tick would pile up
    // copies without end.
    const int32_t duration = EffectDuration(look.effectId);
    // With a duration of 40 and an offset of 8 a new copy starts once the timer reaches 32, and
    // then every 32 ticks, so it overlaps the end of the one before. The 64-bit sum keeps the
    // subtraction from overflowing.
    if (duration > 0 && int64_t{m_effectTimer} >= int64_t{duration} - look.offset) {
      m_effectTimer = 0;
      LaunchEffect(look.effectId, {0, 0, 0}, 0);
    }
    ++m_effectTimer;
  } else if (look.mode == SkillUnitLook::kLasting) {
    // An effect that ends is taken out of the list, but m_unitEffect still holds its address. The
    // pointer is therefore only compared with the list here, and used only when it is found there.
    if (!m_unitEffect || !HasEffectObject(m_unitEffect)) {
      m_unitEffect = LaunchEffect(look.effectId, {0, 0, 0}, 0);
    } else {
      // Extended in each tick, so the effect keeps running for as long as the unit is processed.
      m_unitEffect->m_duration += 21;
    }
  }
  return true;
}

void SkillUnitActor::Render(const matrix& view) {
  // A hidden unit only keeps its screen position up to date; it adds no pick rectangle.
  if (!m_isBodyShown) {
    UpdateScreenPos(view);
    return;
  }
  if (!g_renderer) return;
  const float p[3] = {m_pos.x, m_pos.y, m_pos.z};
  float sx = 0, sy = 0;
  // This call also fills m_pickDepth, which the pixel scale below and AddPickBox both use.
  g_renderer->ProjectPoint(p, &view.m11, &sx, &sy, &m_pickDepth);
  // At least 1, so the division that follows has no zero height in it.
  const float screenHeight = float(std::max(g_renderer->m_height, 1));
  const float k = g_renderer->GetPixelScale(m_pickDepth) / (screenHeight * 0.0017447917f);
  m_pixelRatio = k;
  PickBox box;
  // The box stands on the projected point, 4k wide and 2k high. With k = 5, both screen factors 1
  // and the point at (100, 200), it runs from 90 to 110 across and from 190 to 200 down.
  box.left = int(sx - 2 * k * g_renderer->GetScreenXFactor());
  box.right = int(sx + 2 * k * g_renderer->GetScreenXFactor());
  box.top = int(sy - 2 * k * g_renderer->GetScreenYFactor());
  box.bottom = int(sy);
  AddPickBox(box, ScreenCoord(sx), ScreenCoord(sy));
}

void SkillUnitActor::AddPickBox(const PickBox& box, int screenX, int screenY) {
  // Only kinds that ask for it get a pick rectangle; the screen position is set for all.
  if (m_collectPickBox)
    InsertPickRect(box, m_pickDepth + kUnitPickBonus, int32_t(m_unitId), GetJob(), 2);
  SetScreenPos(float(screenX), float(screenY));
}
