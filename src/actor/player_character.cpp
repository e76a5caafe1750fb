// PlayerCharacter: the eight layers and their names, the appearance of both entry layouts, the
// weapon rules (kinds, view ids, two hands, the jobs that show none) and the game-master bodies.
#include "actor/player_character.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

#include "actor/actor_messages.h"
#include "actor/actor_predicates.h"
#include "core/client_info.h"
#include "core/resource_manager.h"
#include "engine/formats/act_res.h"
#include "engine/formats/imf_res.h"
#include "engine/formats/pal_res.h"
#include "engine/formats/spr_res.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_gauge.h"
#include "ui/ui_window_mgr.h"

// The old resource is released first, so any failed load leaves the layer empty. The name is
// stored only on success, so name() tells what is really loaded and not what was asked for. The
// AddRef here is paired with the Release in Reset; a resource of another type fails the cast and
// counts as missing.
template <typename T>
T* LayerRes<T>::Load(const std::string& name) {
  Reset();
  // A missing layer is no error: the layer stays empty without a message.
  if (name.empty() || !GetResourceManager()->Exists(name.c_str())) return nullptr;
  m_res = dynamic_cast<T*>(GetResourceManager()->GetRes(name.c_str()));
  if (!m_res) return nullptr;
  m_res->AddRef();
  m_name = name;
  return m_res;
}

template <typename T>
void LayerRes<T>::Reset() {
  if (m_res) m_res->Release();
  m_res = nullptr;
  m_name.clear();
}

// The member bodies are defined in this source file, so other units can link only the types
// instantiated here; a new layer type needs its own line.
template class LayerRes<CSprRes>;
template class LayerRes<CActRes>;
template class LayerRes<CImfRes>;
template class LayerRes<CPaletteRes>;

namespace {

bool InList(int32_t v, std::initializer_list<int32_t> list) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

// A row of a name table, or null outside it (an empty row counts as missing).
const char* TableRow(const std::vector<const char*>& table, int32_t index) {
  if (index < 0 || index >= int32_t(table.size())) return nullptr;
  const char* row = table[size_t(index)];
  return row && row[0] ? row : nullptr;
}

// The body jobs of the costume option bits 12, 16 and 18; 0 for none.
int32_t CostumeJob(int32_t option) {
  // The first set bit wins: with bits 12 and 18 both set the body is 22.
  if (IsOptBit12(option)) return 22;
  if (IsOptBit16(option)) return 26;
  if (IsOptBit18(option)) return 27;
  return 0;
}

bool IsMagicianLine(int32_t job) {
  return InList(job, {2, 9, 16, 4003, 4010, 4017, 4025, 4032, 4039});
}
bool IsThiefLine(int32_t job) { return InList(job, {6, 4007, 4029}); }
bool IsAssassinJob(int32_t job) { return InList(job, {12, 4013, 4035}); }
bool IsTaekwonJob(int32_t job) { return job >= 4046 && job <= 4048; }

// The shown weapon kind of a one-handed weapon by job.
int32_t MapWeaponKind(int32_t job, int32_t kind) {
  // Job 2 turns kind 5 into 10. Job 6 turns 6, 7 and 8 into 2, job 12 does so only for 7 and 8 and
  // keeps 6, and job 17 shows 6 as 1.
  if (IsMagicianLine(job) && kind == 5) kind = 10;
  if (IsThiefLine(job)) {
    if (kind >= 6 && kind <= 8) kind = 2;
  } else if (InList(job, {12, 17, 4013, 4018, 4035, 4040}) && (kind == 7 || kind == 8)) {
    kind = 2;
  }
  if (InList(job, {17, 4018, 4040}) && kind == 6) kind = 1;
  return kind;
}

// The game-master layer names: true with `out` set (possibly "" for an emptied layer) when the
// layer is replaced.
bool GameMasterLayer(int layer, int32_t sex, bool special, bool act, std::string* out) {
  const bool male = sex == 1;
  const char* ext = act ? ".Act" : ".Spr";
  const char* body = male ? (special ? "인간족\\몸통\\남\\운영자2_남" : "인간족\\몸통\\남\\운영자_남")
                          : (special ? "인간족\\몸통\\여\\운영자2_여" : "인간족\\몸통\\여\\운영자_여");
  const char* sword = male ? (special ? "인간족\\운영자\\운영자2_남_검" : "인간족\\운영자\\운영자_남_검")
                           : (special ? "인간족\\운영자\\운영자2_여_검" : "인간족\\운영자\\운영자_여_검");
  switch (layer) {
    case PL_BODY:
      *out = std::string(Korean(body)) + ext;
      return true;
    case PL_WEAPON:
      *out = std::string(Korean(sword)) + ext;
      return true;
    case PL_WEAPON_GLOW:
      // The glow is replaced by an empty name, so no glow is drawn beside the game-master sword.
      out->clear();
      return true;
    default:
      // The caller's name is left as it was, so heads, headgears and shields load normally.
      return false;
  }
}

}  // namespace

PlayerCharacter::PlayerCharacter() {
  m_guildId = 0;
  m_emblemVersion = 0;
}

PlayerCharacter::~PlayerCharacter() {
  if (m_spBarWnd) windowMgr.PostDeleteWindow(m_spBarWnd);
  m_spBarWnd = nullptr;
}

// ---- layers ----

CSprRes* PlayerCharacter::SetLayerSpr(int layer, const char* name) {
  if (layer < 0 || layer >= PL_COUNT) return nullptr;
  std::string asked = name ? name : "";
  // Every sprite layer is loaded through here, so the replacement wins over whatever name is asked
  // for, an empty one included. It reads m_sex, which must therefore be set before the layers are
  // loaded.
  if (IsYellowAid(m_gid)) GameMasterLayer(layer, m_sex, IsSpecialAccount(m_gid), false, &asked);
  return m_layerSpr[layer].Load(asked);
}

CActRes* PlayerCharacter::SetLayerAct(int layer, const char* name) {
  if (layer < 0 || layer >= PL_COUNT) return nullptr;
  std::string asked = name ? name : "";
  if (IsYellowAid(m_gid)) GameMasterLayer(layer, m_sex, IsSpecialAccount(m_gid), true, &asked);
  return m_layerAct[layer].Load(asked);
}

// A layer that failed to load gives an empty name. Together with SetLayerSprNames this can save
// and restore a look, since an empty name clears the layer again.
std::array<std::string, PL_COUNT> PlayerCharacter::GetLayerSprNames() const {
  std::array<std::string, PL_COUNT> names;
  for (int i = 0; i < PL_COUNT; ++i) names[size_t(i)] = m_layerSpr[i].name();
  return names;
}

std::array<std::string, PL_COUNT> PlayerCharacter::GetLayerActNames() const {
  std::array<std::string, PL_COUNT> names;
  for (int i = 0; i < PL_COUNT; ++i) names[size_t(i)] = m_layerAct[i].name();
  return names;
}

// The names pass through SetLayerSpr, so the game-master replacement is applied again for this
// actor's own id and sex.
void PlayerCharacter::SetLayerSprNames(const std::array<std::string, PL_COUNT>& names) {
  for (int i = 0; i < PL_COUNT; ++i) SetLayerSpr(i, names[size_t(i)].c_str());
}

void PlayerCharacter::SetLayerActNames(const std::array<std::string, PL_COUNT>& names) {
  for (int i = 0; i < PL_COUNT; ++i) SetLayerAct(i, names[size_t(i)].c_str());
}

CSprRes* PlayerCharacter::GetLayerSpr(int layer) const {
  return layer >= 0 && layer < PL_COUNT ? m_layerSpr[layer].get() : nullptr;
}

CActRes* PlayerCharacter::GetLayerAct(int layer) const {
  return layer >= 0 && layer < PL_COUNT ? m_layerAct[layer].get() : nullptr;
}

// ---- names ----

namespace {
// "인간족\<weapon folder><sex suffix>" of a job and sex, or "" when a table lacks them.
std::string WeaponStem(int32_t job, int32_t sex) {
  const char* folder = TableRow(g_session.m_weaponJobPaths, JobIndex(job));
  const char* suffix = TableRow(g_session.m_sexSuffixes, sex);
  if (job < 0 || !folder || !suffix) return "";
  return std::string(Korean("인간족\\")) + folder + suffix;
}
const char* GlowSuffix() { return Korean("_검광"); }
}  // namespace

// The name is the stem, the weapon's table name, the glow suffix if asked for, and the extension.
// When a table row is missing the result is empty, and loading an empty name clears the layer.
std::string PlayerCharacter::WeaponName(int32_t job, int32_t sex, int32_t kind, bool glow,
                                        bool act) {
  const std::string stem = WeaponStem(job, sex);
  const char* weapon = TableRow(g_session.m_weaponNames, kind);
  if (stem.empty() || !weapon) return "";
  return stem + weapon + (glow ? GlowSuffix() : "") + (act ? ".act" : ".spr");
}

// View id 1201 gives the stem followed by "_1201.act", or "_1201", the glow suffix and ".act" for
// the glow. Ids of 0 or less have no file name.
std::string PlayerCharacter::WeaponViewName(int32_t job, int32_t sex, int32_t viewId, bool glow,
                                            bool act) {
  const std::string stem = WeaponStem(job, sex);
  if (stem.empty() || viewId <= 0) return "";
  return stem + "_" + std::to_string(viewId) + (glow ? GlowSuffix() : "") + (act ? ".act" : ".spr");
}

std::string PlayerCharacter::BodyLightName(int32_t job, int32_t sex, bool act) {
  const std::string stem = WeaponStem(job, sex);
  if (stem.empty()) return "";
  return stem + Korean("_발광") + (act ? ".act" : ".spr");
}

// Kinds 0, 8 to 15, 19 to 24 and those above 30 have no glow, and the loaders clear the glow layer
// for them.
bool PlayerCharacter::IsGlowKind(int32_t kind) {
  return (kind >= 1 && kind <= 7) || (kind >= 16 && kind <= 18) || (kind >= 25 && kind <= 30);
}

// m_weapon holds a small kind after SetWeapon but a view id after SetWeaponView. Values from 0 to
// 31 are taken as the kind itself: 11 stays 11, while 1201 is looked up.
int32_t PlayerCharacter::WeaponKindOf(int32_t weapon) {
  return weapon >= 0 && weapon < 32 ? weapon : GetWeaponKind(weapon);
}

// ---- appearance ----

void PlayerCharacter::SetJob(int32_t job) {
  // These jobs exist for one sex only. m_sex itself is changed, before any name is built, so the
  // head, weapon and headgear names made later agree with the body.
  if ((job == 19 || job == 4020 || job == 4042) && m_sex == 0) m_sex = 1;
  if ((job == 20 || job == 4021 || job == 4043) && m_sex == 1) m_sex = 0;
  m_shadowZoom = g_session.GetShadowScale(job);
  const int32_t costume = CostumeJob(m_option);
  const int32_t bodyJob = costume ? costume : job;
  SetLayerAct(PL_BODY, g_session.GetBodyActName(bodyJob, m_sex).c_str());
  SetLayerSpr(PL_BODY, g_session.GetBodySprName(bodyJob, m_sex).c_str());
  // Frame counts, delays and sounds follow the body.
  SetActRes(m_layerAct[PL_BODY].name().c_str());
  // Both calls take the name the layer really loaded, not the one requested, so a game-master body
  // carries over to the base resources too.
  SetSprRes(m_layerSpr[PL_BODY].name().c_str());
}

void PlayerCharacter::SetHead(int32_t head) {
  m_head = head;
  const int32_t job = GetJob();
  SetLayerAct(PL_HEAD, g_session.GetHeadActName(job, &m_head, m_sex).c_str());
  SetLayerSpr(PL_HEAD, g_session.GetHeadSprName(job, &m_head, m_sex).c_str());
}

namespace {
// The names depend on the job, head and sex, so all three must be set before a headgear is loaded;
// both SetAppearance paths keep that order.
void LoadAccessory(PlayerCharacter* pc, int layer, int32_t id) {
  const int32_t job = pc->GetJob();
  pc->SetLayerAct(layer, g_session.GetAccessoryActName(job, &pc->m_head, pc->m_sex, id).c_str());
  pc->SetLayerSpr(layer, g_session.GetAccessorySprName(job, &pc->m_head, pc->m_sex, id).c_str());
}
}  // namespace

void PlayerCharacter::SetAccessoryBottom(int32_t id) {
  m_accessoryBottom = id;
  LoadAccessory(this, PL_HEADGEAR_BOTTOM, id);
}

void PlayerCharacter::SetAccessoryMid(int32_t id) {
  m_accessoryMid = id;
  LoadAccessory(this, PL_HEADGEAR_MID, id);
}

void PlayerCharacter::SetAccessoryTop(int32_t id) {
  m_accessoryTop = id;
  LoadAccessory(this, PL_HEADGEAR_TOP, id);
  // Effect 678 stands for the whole group: if it is running, all three are stopped; if not, 679
  // and 680 are left alone.
  if (HasEffect(678))
    for (int32_t effect : {678, 679, 680}) SendMsg(this, OM_STOP_EFFECT, effect, 0, 0);
}

void PlayerCharacter::SetShield(int32_t id) {
  // Ids above 2000 are turned into a shield kind, smaller values are taken as a kind already.
  // m_shield keeps the result, not the id.
  m_shield = id > 2000 ? GetShieldKind(id) : id;
  const int32_t job = GetJob();
  SetLayerAct(PL_SHIELD, g_session.GetShieldActName(job, m_sex, m_shield).c_str());
  SetLayerSpr(PL_SHIELD, g_session.GetShieldSprName(job, m_sex, m_shield).c_str());
}

namespace {
void LoadWeaponLayer(PlayerCharacter* pc, int layer, const std::string& act,
                     const std::string& spr) {
  pc->SetLayerAct(layer, act.c_str());
  pc->SetLayerSpr(layer, spr.c_str());
}
// An empty name makes the layer reset. For a game-master id SetLayerAct and SetLayerSpr put their
// own weapon name in its place, so the sword stays.
void ClearLayer(PlayerCharacter* pc, int layer) { LoadWeaponLayer(pc, layer, "", ""); }
void LoadWeaponByKind(PlayerCharacter* pc, int32_t job, int32_t kind) {
  LoadWeaponLayer(pc, PL_WEAPON, PlayerCharacter::WeaponName(job, pc->m_sex, kind, false, true),
                  PlayerCharacter::WeaponName(job, pc->m_sex, kind, false, false));
}
void LoadGlowByKind(PlayerCharacter* pc, int32_t job, int32_t kind) {
  // The layer is cleared rather than left alone, or the glow of the previous weapon would remain.
  if (!PlayerCharacter::IsGlowKind(kind)) {
    ClearLayer(pc, PL_WEAPON_GLOW);
    return;
  }
  LoadWeaponLayer(pc, PL_WEAPON_GLOW, PlayerCharacter::WeaponName(job, pc->m_sex, kind, true, true),
                  PlayerCharacter::WeaponName(job, pc->m_sex, kind, true, false));
}
}  // namespace

// This takes a weapon kind, where SetWeaponView takes a packed word of view ids. The value is
// remembered even when the job cannot use it and both layers are emptied.
void PlayerCharacter::SetWeapon(int32_t kind) {
  m_weapon = kind;
  const int32_t job = GetJob();
  if (!Session::JobCanUseWeaponType(job, kind)) {
    ClearLayer(this, PL_WEAPON);
    ClearLayer(this, PL_WEAPON_GLOW);
    return;
  }
  LoadWeaponByKind(this, job, kind);
  LoadGlowByKind(this, job, kind);
}

void PlayerCharacter::SetWeaponView(int32_t word) {
  m_weapon = word;
  const int32_t job = GetJob();
  // A costume body and jobs 4050 to 4052 leave both weapon layers as they were; only m_weapon is
  // updated.
  if (CostumeJob(m_option) || (job >= 4050 && job <= 4052)) return;
  // These jobs show no weapon; the light of their body takes the glow layer instead.
  if (IsTaekwonJob(job)) {
    ClearLayer(this, PL_WEAPON);
    LoadWeaponLayer(this, PL_WEAPON_GLOW, BodyLightName(job, m_sex, true),
                    BodyLightName(job, m_sex, false));
    return;
  }
  if (word == 0) {
    ClearLayer(this, PL_WEAPON);
    ClearLayer(this, PL_WEAPON_GLOW);
    return;
  }
  SetWeaponLayersByView(word);
}

void PlayerCharacter::SetWeaponLayersByView(int32_t word) {
  const int32_t job = GetJob();
  // The low half is the right hand and the high half the left: 1201 * 65536 + 1202 gives right
  // 1202 and left 1201. The unsigned cast keeps a set top bit from spreading, so a high half of
  // 0xFFFF reads as 65535 and not -1.
  const int32_t right = int32_t(uint32_t(word) & 0xFFFF);
  const int32_t left = int32_t(uint32_t(word) >> 16);
  // A weapon in the left hand makes it a pair, which is drawn by its combined kind only; the files
  // by view id are not tried.
  if (GetWeaponKind(left) > 0) {
    int32_t kind = GetDualWeaponKind(right, left);
    if (IsAssassinJob(job) && (kind == 0 || kind == 7 || kind == 8)) kind = 2;
    LoadWeaponByKind(this, job, kind);
    LoadGlowByKind(this, job, kind);
    return;
  }
  const std::string viewAct = WeaponViewName(job, m_sex, right, false, true);
  int32_t kind = 0;
  // Only the action file is looked for. If the sprite file is missing, its half of the layer is
  // simply left empty.
  const bool byView = !viewAct.empty() && GetResourceManager()->Exists(viewAct.c_str());
  if (byView) {
    LoadWeaponLayer(this, PL_WEAPON, viewAct, WeaponViewName(job, m_sex, right, false, false));
    kind = MapWeaponKind(job, GetWeaponKind(word));
  } else {
    kind = GetWeaponKind(right);
    if (kind == -1 || kind == 0 || right == 1599) {
      ClearLayer(this, PL_WEAPON);
      ClearLayer(this, PL_WEAPON_GLOW);
      return;
    }
    kind = MapWeaponKind(job, kind);
    // This rule sits in the fallback by kind, so these jobs still show a weapon of kind 12 when it
    // has a file of its own view id.
    if ((job == 8 || job == 4009 || job == 4031) && kind == 12) {
      ClearLayer(this, PL_WEAPON);
      ClearLayer(this, PL_WEAPON_GLOW);
      return;
    }
    LoadWeaponByKind(this, job, kind);
  }
  if (!IsGlowKind(kind)) {
    ClearLayer(this, PL_WEAPON_GLOW);
    return;
  }
  const std::string glowAct = WeaponViewName(job, m_sex, right, true, true);
  // A glow by view id is used only with a weapon drawn by view id, so the two match; otherwise the
  // glow comes from the kind.
  if (byView && !glowAct.empty() && GetResourceManager()->Exists(glowAct.c_str()))
    LoadWeaponLayer(this, PL_WEAPON_GLOW, glowAct, WeaponViewName(job, m_sex, right, true, false));
  else
    LoadGlowByKind(this, job, kind);
}

void PlayerCharacter::SetAppearance(const int32_t* ten) {
  if (!ten) return;
  PlayerAppearance a;
  // The order is the same in both layouts: the headgears come as bottom, top, mid, not from bottom
  // to top.
  a.job = ten[0], a.sex = ten[1], a.head = ten[2], a.weapon = ten[3];
  a.headgearBottom = ten[4], a.headgearTop = ten[5], a.headgearMid = ten[6];
  a.shield = ten[7], a.headPalette = ten[8], a.bodyPalette = ten[9];
  SetAppearance(a);
}

void PlayerCharacter::SetAppearance2(const int32_t* eleven) {
  if (!eleven) return;
  PlayerAppearance a;
  a.job = eleven[0], a.sex = eleven[1], a.head = eleven[2], a.weapon = eleven[3];
  a.headgearBottom = eleven[4], a.headgearTop = eleven[5], a.headgearMid = eleven[6];
  a.shield = eleven[7], a.headPalette = eleven[8], a.bodyPalette = eleven[9];
  a.option = eleven[10];
  SetAppearance2(a);
}

// The sex comes first because the body names need it, and the job before the head, weapon and
// headgear because their names are built from it. The palettes come last, as they depend on the
// final job, sex and head.
void PlayerCharacter::SetAppearance(const PlayerAppearance& a) {
  SetSex(a.sex);
  m_head = a.head;
  m_weapon = a.weapon;
  m_accessoryBottom = a.headgearBottom;
  m_accessoryTop = a.headgearTop;
  m_accessoryMid = a.headgearMid;
  m_shield = a.shield;
  m_headPalette = a.headPalette;
  m_usePalName = a.bodyPalette;
  SetJobId(a.job);
  const int32_t costume = CostumeJob(m_option);
  // The job set last is the one the following loaders see, so with a costume the head, weapon and
  // shield names are built for the costume's job.
  SetJobId(costume ? costume : a.job);
  SetHead(m_head);
  SetWeapon(m_weapon);
  SetAccessoryBottom(m_accessoryBottom);
  SetAccessoryTop(m_accessoryTop);
  SetAccessoryMid(m_accessoryMid);
  SetShield(m_shield);
  UpdateImf();
  UpdateHeadPalette();
  UpdateBodyPalette();
}

void PlayerCharacter::SetAppearance2(const PlayerAppearance& a) {
  SetSex(a.sex);
  m_head = a.head;
  m_weapon = a.weapon;
  const int32_t high = int32_t(uint32_t(a.weapon) >> 16);
  // The high half of the weapon word is the left hand. It is a shield only if it has no weapon
  // kind: such a 2101 is turned into its shield kind, while a left-hand weapon gives shield 0. The
  // shield field of the appearance is not read in this layout.
  int32_t shield = GetWeaponKind(high) < 0 ? high : 0;
  if (shield > 2000) shield = GetShieldKind(shield);
  m_shield = shield;
  m_accessoryBottom = a.headgearBottom;
  m_accessoryTop = a.headgearTop;
  m_accessoryMid = a.headgearMid;
  m_headPalette = a.headPalette;
  // Palettes from 2 up are kept. 0 and 1 are replaced by job: job 4003 gets 1, job 7 gets 0, which
  // means no palette name is built.
  m_usePalName = a.bodyPalette >= 2 ? a.bodyPalette : (a.job >= 4001 && a.job <= 4007 ? 1 : 0);
  const int32_t costume = CostumeJob(a.option);
  SetJobId(a.job);
  SetJobId(costume ? costume : a.job);
  SetHead(m_head);
  // Only the assassin jobs pass the whole word and can show a pair. For the others the left hand
  // is masked off, and since SetWeaponView stores its argument, m_weapon then holds the right hand
  // alone.
  if (!costume) SetWeaponView(IsAssassinJob(a.job) ? a.weapon : int32_t(uint32_t(a.weapon) & 0xFFFF));
  SetAccessoryBottom(m_accessoryBottom);
  SetAccessoryTop(m_accessoryTop);
  SetAccessoryMid(m_accessoryMid);
  if (!costume) SetShield(m_shield);
  UpdateImf();
  UpdateHeadPalette();
  UpdateBodyPalette();
}

void PlayerCharacter::UpdateImf() { m_imfName = g_session.GetImfName(GetJob(), m_head, m_sex); }

void PlayerCharacter::UpdateHeadPalette() {
  // Palette 0 builds no name and leaves the earlier one in place; UpdateBodyPalette does the same.
  if (m_headPalette)
    m_headPaletteName = g_session.GetHairPaletteName(m_head, GetJob(), m_sex, m_headPalette);
}

void PlayerCharacter::UpdateBodyPalette() {
  if (m_usePalName) m_palName = g_session.GetBodyPaletteName(GetJob(), m_sex, m_usePalName);
}

void PlayerCharacter::SetBodyPalette(int32_t palette) {
  m_usePalName = palette;
  UpdateBodyPalette();
}

void PlayerCharacter::SetHeadPalette(int32_t palette) {
  m_headPalette = palette;
  UpdateHeadPalette();
}

void PlayerCharacter::SetAttackSpeed(int32_t delay) {
  // A delay of 0 or less would stop the motion clock.
  int32_t d = std::max(delay, 1);
  // The factor is the delay divided by 432: 216 gives 0.5 and 432 gives 1. A delay of 864 is cut
  // to 432, except with weapon kind 11, where it gives 2.
  if (WeaponKindOf(m_weapon) != 11) d = std::min(d, 432);
  m_speedFactor = float(d) * 0.0023148148f;
}

void PlayerCharacter::SetPropertyA(int32_t value) {
  // A negative value shows emotion 34; zero or more ends the persistent emotion. The message is
  // sent on every call, even when the value has not changed, and before the new value is stored.
  if (value < 0)
    SendMsg(this, OM_EMOTION, 34, 0, 0);
  else
    SendMsg(this, OM_PERSISTENT_EMOTION_OFF, 0, 0, 0);
  m_propertyA = value;
}

void PlayerCharacter::SetPropertyB(int32_t a, int32_t b) {
  SetPropertyA(a);
  m_propertyB = b;
}

// The reference is to the session's live list, so its content and iterators change with the
// session; copy it if it must outlast an update.
const std::vector<int32_t>& OwnStatusList() { return g_session.m_activeStatuses; }

bool OwnStatusActive(int32_t status) { return HasStatus(status); }
