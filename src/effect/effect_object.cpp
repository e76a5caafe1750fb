// EffectObject: the duration and .str tables, launch, the per-update frame, messages, primitive
// spawning and the end.
#include "effect/effect_object.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <set>
#include <string>

#include "actor/actor_messages.h"
#include "actor/actor_services.h"
#include "actor/render_object.h"
#include "core/game_random.h"
#include "core/resource_manager.h"
#include "effect/effect_dispatch.h"
#include "effect/effect_env.h"
#include "engine/formats/str_res.h"
#include "game/game_mode.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"

// Carries an effect from launch to end. Init ties it to an owner and looks up its duration and
// .str animation by id; Update then runs the step for the current frame and returns false once the
// effect is over. Messages from outside change its level, offsets and duration or cut its links in
// between. The destructor undoes the changes on the owner and breaks every link: handles,
// primitives, owner and animation. Those links are raw pointers, so each side has to tell the
// other before it goes.
EffectPrimitive* g_lastPrimitive = nullptr;
// A reference into the session, so a change of the setting there is seen by the next Init; nonzero
// picks the smaller animations.
int32_t& g_minimalEffects = g_session.m_minEffect[0];

namespace {

// Runs of equal durations: the last id of the run and its frames.
struct DurationRun {
  // Inclusive; a run starts one past the lastId of the row before it.
  int16_t lastId;
  int32_t frames;
};
// Rows must rise by lastId and end at the last id, since ids beyond the final row would keep 0
// frames. For example {7, 50} followed by {9, 80} gives ids 8 and 9 80 frames each.
constexpr DurationRun kDurationRuns[] = {
    {5, 50},         {6, 100},        {7, 50},         {9, 80},         {10, 100},
    {11, 80},        {12, 40},        {13, 9999},      {14, 50},        {15, 100},
    {16, 40},        {17, 30},        {19, 50},        {21, 100},       {22, 270},
    {23, 999},       {24, 100},       {25, 40},        {26, 160},       {27, 150},
    {28, 100},       {29, 200},       {30, 104},       {31, 160},       {32, 100},
    {33, 200},       {39, 100},       {41, 999},       {42, 150},       {43, 100},
    {44, 50},        {45, 100},       {46, 180},       {47, 250},       {48, 130},
    {51, 50},        {52, 40},        {53, 50},        {59, 40},        {60, 200},
    {63, 250},       {68, 999},       {69, 9999},      {70, 999},       {71, 250},
    {72, 500},       {74, 250},       {78, 999},       {82, 250},       {88, 999},
    {92, 9999},      {94, 250},       {95, 150},       {97, 9999},      {99, 250},
    {100, 70},       {102, 9999},     {104, 999},      {105, 250},      {111, 9999},
    {112, 999},      {113, 9999},     {114, 350},      {116, 250},      {117, 100},
    {120, 250},      {121, 40},       {123, 250},      {124, 9999},     {125, 250},
    {127, 9999},     {128, 250},      {131, 9999},     {132, 250},      {135, 9999},
    {136, 80},       {137, 350},      {138, 8000},     {139, 9999},     {140, 250},
    {141, 9999},     {142, 250},      {144, 999},      {145, 32797},    {151, 999},
    {152, 100},      {158, 999},      {160, 9999},     {161, 0},        {163, 99999999},
    {164, 9999},     {165, 1000},     {166, 9999},     {168, 999},      {169, 9999},
    {170, 999},      {171, 9999},     {179, 100},      {180, 50},       {183, 9999},
    {184, 0},        {195, 9999},     {196, 150},      {197, 9999},     {198, 0},
    {199, 9999},     {202, 99999999}, {203, 99999},    {211, 100},      {212, 500},
    {214, 9999},     {215, 500},      {217, 200},      {220, 199},      {221, 150},
    {222, 200},      {225, 300},      {227, 999},      {228, 999999},   {230, 99999999},
    {231, 999},      {232, 99999},    {233, 99999999}, {238, 999},      {242, 29999},
    {243, 9999},     {246, 499},      {247, 999},      {248, 200},      {249, 499},
    {250, 9999},     {251, 150},      {252, 200},      {253, 100},      {254, 99999999},
    {260, 999},      {266, 300},      {267, 16},       {276, 300},      {294, 29999},
    {296, 999},      {297, 99999999}, {300, 300},      {301, 99999999}, {302, 99999},
    {303, 300},      {304, 200},      {306, 90},       {307, 36000},    {308, 200},
    {309, 299},      {311, 300},      {313, 100},      {314, 200},      {315, 9999},
    {316, 200},      {319, 9999},     {320, 100},      {321, 99999999}, {324, 36000},
    {325, 100},      {327, 340},      {328, 1000},     {329, 100},      {330, 200},
    {332, 300},      {335, 99999999}, {338, 200},      {339, 100},      {340, 3000},
    {341, 9999},     {343, 1000},     {344, 100},      {346, 99999999}, {347, 9999},
    {348, 1000},     {357, 99999999}, {360, 4000},     {361, 300},      {362, 99999999},
    {364, 100},      {365, 300},      {366, 200},      {367, 60},       {369, 99999},
    {370, 19999},    {372, 200},      {373, 50},       {374, 29999},    {375, 99999},
    {379, 200},      {380, 100},      {382, 99999999}, {385, 200},      {386, 250},
    {389, 200},      {390, 250},      {391, 150},      {393, 200},      {394, 99999},
    {398, 99999999}, {402, 200},      {403, 100},      {405, 29999},    {408, 200},
    {412, 300},      {414, 50},       {417, 100},      {419, 99999999}, {423, 99999},
    {424, 99999999}, {425, 100},      {426, 14},       {427, 99999999}, {431, 200},
    {432, 300},      {433, 3000},     {434, 50},       {435, 100},      {436, 200},
    {437, 3000},     {438, 100},      {440, 300},      {441, 60},       {442, 9999},
    {443, 30},       {444, 100},      {445, 500},      {446, 35},       {448, 340},
    {449, 60},       {450, 999},      {451, 100},      {452, 250},      {453, 99999},
    {454, 60},       {455, 1500},     {457, 100},      {458, 35},       {461, 100},
    {462, 200},      {463, 300},      {465, 100},      {466, 50},       {473, 300},
    {484, 99999999}, {486, 99999},    {487, 200},      {490, 400},      {492, 100},
    {493, 120},      {494, 499},      {495, 300},      {496, 200},      {499, 250},
    {500, 120},      {501, 100},      {502, 200},      {503, 500},      {504, 999999},
    {505, 200},      {509, 100},      {510, 1000},     {511, 10},       {512, 300},
    {513, 3000},     {514, 300},      {516, 99999999}, {517, 29999},    {518, 200},
    {519, 100},      {520, 499},      {521, 120},      {522, 2000},     {536, 300},
    {537, 200},      {538, 120},      {539, 300},      {540, 50},       {541, 300},
    {542, 200},      {543, 500},      {544, 99999999}, {547, 200},      {550, 60},
    {552, 100},      {555, 200},      {556, 50},       {560, 99999999}, {561, 2000},
    {562, 99999999}, {563, 200},      {564, 60},       {568, 100},      {569, 60},
    {571, 100},      {575, 300},      {580, 100},      {581, 180},      {582, 200},
    {583, 50},       {585, 100},      {586, 99999999}, {589, 100},      {591, 200},
    {592, 99999999}, {598, 100},      {600, 200},      {601, 999999},   {602, 60},
    {603, 50},       {604, 99999},    {605, 2},        {612, 100},      {616, 200},
    {617, 9999},     {618, 300},      {619, 250},      {620, 29999},    {622, 200},
    {623, 300},      {624, 200},      {626, 60},       {627, 300},      {628, 200},
    {629, 999999},   {633, 100},      {634, 23},       {636, 100},      {637, 200},
    {642, 23},       {649, 100},      {651, 99999999}, {654, 50},       {655, 99999999},
    {656, 40},       {664, 50},       {665, 200},      {666, 100},      {667, 99999999},
    {668, 28},       {669, 70},       {670, 28},       {672, 29999},    {673, 99999999},
    {674, 29999},    {675, 200},      {676, 300},      {677, 50},       {680, 99999999},
    {681, 36000},    {686, 100},      {698, 99999999}, {699, 100},      {700, 36000},
    {703, 99999999}, {707, 100},      {708, 9999},     {709, 70},       {712, 99999999},
    {713, 9999},
};

// Expands the runs into one entry per id while compiling, so a lookup is a plain index. A lastId
// beyond the table would write outside the array, which a constant expression rejects, so such a
// row fails to build.
constexpr auto BuildDurationTable() {
  struct Table {
    int32_t frames[kEffectIdCount] = {};
  } t;
  // Declared outside the loop over the runs, so each run carries on where the last one stopped. A
  // row whose lastId does not rise fills nothing.
  int id = 0;
  for (const DurationRun& run : kDurationRuns)
    for (; id <= run.lastId; ++id) t.frames[id] = run.frames;
  return t;
}
constexpr auto kDurations = BuildDurationTable();
// Id 713 is the last one, so a table that stops short fails here; 161 is a run of a single id with
// 0 frames between two of other lengths, so a shifted row there shows too.
static_assert(kDurations.frames[713] == 9999 && kDurations.frames[161] == 0);

// The ids that also step in frames without a world tick, sorted.
constexpr int16_t kPerFrameIds[] = {25,  37,  49,  51,  52,  53,  147, 152, 200, 201, 202, 203, 228,
                                    254, 312, 313, 320, 325, 328, 362, 397, 398, 418, 436, 437, 438,
                                    441, 454, 467, 468, 469, 470, 471, 472, 473, 488, 489, 490, 503,
                                    504, 506, 523, 524, 525, 526, 527, 528, 529, 530, 531, 532, 533,
                                    534, 535, 536, 590, 603, 629, 678, 679, 680};
// Guards the count only. The ascending order that the binary search in IsPerFrameEffect needs has
// to be kept by hand.
static_assert(std::size(kPerFrameIds) == 61);

// The .str animations by id (UTF-8; names with %d take a random number).
struct StrName {
  int16_t id;
  const char* name;
  // Used when minimal effects are on; null means the full animation plays in both settings.
  const char* minimal = nullptr;
  // True marks the name as a format with one %d. It must match the name, because only these names
  // are passed to snprintf as the format.
  bool random = false;
};
// Rows must stay in ascending id order, as FindStrName searches by halving. An id without a row
// has no animation, which is not an error.
const StrName kStrNames[] = {
    {10, "Maemor.str", "memor_min.str"},
    {13, "SafetyWall.str"},
    {23, "StoneCurse.str"},
    {25, "Firewall%d.str", nullptr, true},
    {29, "Lightning.str"},
    {30, "ThunderStorm.str"},
    {40, "Cross.str"},
    {41, "Angelus.str", "jong_mini.str"},
    {49, "FireHit%d.str", nullptr, true},
    {52, "WindHit%d.str", nullptr, true},
    {64, "ArrowShot.str"},
    {65, "Invenom.str"},
    {66, "Cure.str", "cure_min.str"},
    {67, "Provoke.str"},
    {68, "Mvp.str"},
    {69, "SkidTrap.str"},
    {70, "Brandish.str"},
    {75, "Gloria.str", "gloria_min.str"},
    {76, "Magnificat.str", "magnificat_min.str"},
    {77, "Resurrection.str", "resurrection_min.str"},
    {78, "Recovery.str"},
    {83, "Sanctuary.str"},
    {84, "Impositio.str"},
    {85, "LexAeterna.str", "lexaeterna_min.str"},
    {86, "Aspersio.str"},
    {87, "LexDivina.str"},
    {88, "Suffragium.str", "suffragium_min.str"},
    {89, "StormGust.str"},
    {90, "Lord.str"},
    {91, "Benedictio.str"},
    {92, "Meteor%d.str", nullptr, true},
    {95, "Quagmire.str"},
    {96, "FirePillar.str"},
    {97, "FirePillarBomb.str"},
    {101, "RepairWeapon.str"},
    {102, "CrashEarth.str"},
    {103, "WeaponPerfection.str", "WeaponPerfection_min.str"},
    {104, "MaximizePower.str", "maximize_min.str"},
    {106, "BlastMine.str"},
    {107, "Claymore.str"},
    {108, "Freezing.str"},
    {109, "Bubble%d.str", nullptr, true},
    {110, "GasPush.str"},
    {111, "Spring.str"},
    {112, "Kyrie.str", "kyrie_min.str"},
    {113, "Magnus.str"},
    {124, "VenomDust.str"},
    {126, "PoisonReact_1st.str"},
    {127, "PoisonReact.str"},
    {129, "VenomSplasher.str"},
    {130, "TwoHand.str"},
    {131, "AutoCounter.str"},
    {133, "Freeze.str"},
    {134, "Freezed.str"},
    {135, "IceCrash.str"},
    {136, "slowp.str"},
    {139, "SandMan.str"},
    {141, "Pneuma%d.str", nullptr, true},
    {143, "SonicBlow.str"},
    {144, "Brandish2.str"},
    {145, "ShockWave.str"},
    {146, "ShockWaveHit.str"},
    {147, "EarthHit.str"},
    {148, "Pierce.str"},
    {149, "Bowling.str"},
    {150, "SpearStab.str"},
    {151, "SpearBoomerang.str"},
    {152, "HolyHit.str"},
    {153, "Concentration.str"},
    {154, "bs_RefineSuccess.str"},
    {155, "bs_RefineFailed.str"},
    {156, "JobChange.str"},
    {157, "LevelUP.str"},
    {158, "JobLvUP.str"},
    {167, "TamingSuccess.str"},
    {168, "TamingFailed.str"},
    {169, "EnergyCoat.str"},
    {170, "CartRevolution.str"},
    {181, "MentalBreak.str"},
    {182, "magical.str"},
    {183, "sui_explosion.str"},
    {185, "suicide.str"},
    {186, "yunta_1.str"},
    {187, "yunta_2.str"},
    {188, "yunta_3.str"},
    {189, "yunta_4.str"},
    {190, "yunta_5.str"},
    {191, "homing.str"},
    {192, "poison.str"},
    {193, "silence.str"},
    {194, "stun.str"},
    {195, "StoneCurse.str"},
    {197, "sleep.str"},
    {199, "Pong%d.str", nullptr, true},
    {204, "빨간포션.str"},
    {205, "주홍포션.str"},
    {206, "노란포션.str"},
    {207, "하얀포션.str"},
    {208, "파란포션.str"},
    {209, "초록포션.str"},
    {210, "fruit.str"},
    {211, "fruit_.str"},
    {213, "Deffender.str"},
    {214, "Keeping.str"},
    {218, "집중.str"},
    {219, "각성.str"},
    {220, "버서크.str"},
    {234, "spell.str"},
    {235, "디스펠.str"},
    {244, "매직로드.str"},
    {245, "holy_cross.str"},
    {246, "shield_charge.str"},
    {248, "providence.str"},
    {250, "TwoHand.str"},
    {251, "devotion.str"},
    {255, "enc_fire.str"},
    {256, "enc_ice.str"},
    {257, "enc_wind.str"},
    {258, "enc_earth.str"},
    {268, "steal_coin.str"},
    {269, "strip_weapon.str"},
    {270, "strip_shield.str"},
    {271, "strip_armor.str"},
    {272, "strip_helm.str"},
    {273, "연환.str"},
    {305, "p_success.str"},
    {306, "p_failed.str"},
    {311, "loud.str"},
    {315, "SafetyWall.str"},
    {337, "JobLvUP.str"},
    {369, "TwoHand.str"},
    {371, "angel.str"},
    {372, "devil.str"},
    {390, "melt.str"},
    {391, "cart.str"},
    {392, "sword.str"},
    {406, "소울번.str"},
    {407, "사람효과.str"},
    {440, "asum.str"},
    {491, "찹쌀떡.str"},
    {492, "ramadan.str"},
    {507, "mapae.str"},
    {508, "itempokjuk.str"},
    {565, "moonlight_1.str"},
    {566, "moonlight_2.str"},
    {567, "moonlight_3.str"},
    {568, "h_levelup.str"},
    {569, "defense.str"},
    {593, "food_str.str"},
    {594, "food_int.str"},
    {595, "food_vit.str"},
    {596, "food_agi.str"},
    {597, "food_dex.str"},
    {598, "food_luk.str"},
    {603, "FireHit%d.str", nullptr, true},
    {608, "cook_suc.str"},
    {609, "cook_fail.str"},
    {612, "itempokjuk.str"},
    {635, "fire dragon.str"},
    {636, "icy.str"},
    {646, "트랙킹.str"},
    {649, "불스아이.str"},
    {668, "dfear.str"},
    {669, "wideb.str"},
    {670, "dfear.str"},
    {677, "cwound.str"},
    {699, "flower_leaf.str"},
    {704, "mobile_ef02.str"},
    {705, "mobile_ef01.str"},
    {706, "mobile_ef03.str"},
    {708, "storm_min.str"},
    {709, "pokjuk_jap.str"},
};

// The random number of a "%d" name: 1-2 for 25, 1-4 for 109, 1-3 for the others.
int RandomStrNumber(int32_t id) {
  // For id 49 the remainder is 0, 1 or 2, and adding 1 gives a file from FireHit1.str to
  // FireHit3.str. A wider range needs animation files to match.
  const int range = id == 25 ? 2 : id == 109 ? 4 : 3;
  return GameRand() % range + 1;
}

// Ids outside the table are reported once each per run.
void TraceUnknownId(int32_t id) {
  if (!effect_link::FirstReport(id)) return;
  // Large enough for any id: the fixed words take 34 characters and the longest 32-bit number 11.
  char text[64];
  std::snprintf(text, sizeof text, "effect id %d has no duration or step", int(id));
  effect_link::Trace(text);
}

}  // namespace

// Exposes the array inside kDurations under a name of its own, without a copy and with its size
// kept in the type.
const int32_t (&g_effectDurationTable)[kEffectIdCount] = kDurations.frames;

// Turns the two special levels of OM_SET_LEVEL into a tint. A pair that matches no case returns
// with set left alone, and SendMsg then changes nothing. For example level 65535 with preset 169
// gives (180, 180, 250), while level 65535 with preset 1 gives no tint.
TintPreset DecodeTintPreset(intptr_t level, intptr_t preset) {
  TintPreset t;
  auto colour = [&t](float r, float g, float b) {
    t.set = true;
    t.colour = {r, g, b};
  };
  if (level == 65535) {
    switch (preset) {
      case 128:
        colour(250, 150, 150);
        break;
      case 130:
      case 250:
        colour(200, 200, 0);
        break;
      case 169:
        colour(180, 180, 250);
        break;
      case 243:
        colour(250, 250, 250);
        // The only preset that also makes SendMsg take a new duration from the message's third
        // argument.
        t.setsDuration = true;
        break;
      default:
        break;
    }
  } else if (level == 65534) {
    // These channels are negative, unlike those of level 65535, so the two kinds can still be told
    // apart once they are stored.
    if (preset == 128) colour(-1, -1, -1);
    if (preset == 130) colour(-2, -2, -2);
  }
  return t;
}

// An id outside the table gets 1 frame instead of an out-of-range read. Update raises the frame
// before comparing, so such an effect ends with its first counted update.
int32_t EffectDuration(int32_t effectId) {
  if (effectId < 0 || effectId >= kEffectIdCount) return 1;
  return kDurations.frames[effectId];
}

bool IsPerFrameEffect(int32_t effectId) {
  return std::binary_search(std::begin(kPerFrameIds), std::end(kPerFrameIds), effectId);
}

namespace {
// Null when the id has no row. The search stops at the first row whose id is not below the wanted
// one, which may be a larger id: 11 lands on the row of 13. Hence the test for equality, made
// after the test for the end so that no row past the table is read.
const StrName* FindStrName(int32_t effectId) {
  const auto* row = std::lower_bound(std::begin(kStrNames), std::end(kStrNames), effectId,
                                     [](const StrName& r, int32_t id) { return r.id < id; });
  return row == std::end(kStrNames) || row->id != effectId ? nullptr : row;
}
}  // namespace

// Gives the name as the table holds it, in UTF-8 and with any %d unfilled; EffectStrName makes the
// loadable name. An id without a row gives "", and a row without a minimal name falls back to the
// full one: id 13 is SafetyWall.str either way.
const char* EffectStrPattern(int32_t effectId, bool minimal) {
  const StrName* row = FindStrName(effectId);
  if (!row) return "";
  return minimal && row->minimal ? row->minimal : row->name;
}

// Writes the name to load into out, cut to fit and terminated, or an empty string when the id has
// no animation. With size 0 nothing is written at all. Names with a number draw a new one on each
// call, so two calls for one id may give different files; call once and keep the result.
const char* EffectStrName(int32_t effectId, bool minimal, char* out, size_t size) {
  if (size == 0) return out;
  out[0] = '\0';
  const StrName* row = FindStrName(effectId);
  if (!row) return out;
  // Converted before the formatting, so that out and the resource lookup in LoadStr see the same
  // encoding.
  const char* name = Korean(minimal && row->minimal ? row->minimal : row->name);
  if (row->random)
    std::snprintf(out, size, name, RandomStrNumber(effectId));
  else
    std::snprintf(out, size, "%s", name);
  return out;
}

// Points the handle at another effect, or at none with null. Each effect keeps its handles in a
// singly linked list threaded through m_next, so the handle must leave the old list before it
// joins the new one. The destructor walks that list to clear handles that are still set.
void EffectHandle::Set(EffectObject* effect) {
  // Without this, setting the same effect again would only unlink the handle and put it back.
  if (effect == m_effect) return;
  if (m_effect) {
    // h points at the link itself, either the effect's m_handles or some handle's m_next, so
    // removing the first entry needs no case of its own.
    for (EffectHandle** h = &m_effect->m_handles; *h; h = &(*h)->m_next) {
      if (*h == this) {
        *h = m_next;
        break;
      }
    }
  }
  m_next = nullptr;
  m_effect = effect;
  if (effect) {
    // Joins at the front, which takes constant time; the order of the handles carries no meaning
    // here.
    m_next = effect->m_handles;
    effect->m_handles = this;
  }
}

EffectObject::EffectObject() = default;

// The order matters: the teardown runs first, while m_owner and the rest of the effect are still
// in place, and the owner is told of the end only after that.
EffectObject::~EffectObject() {
  // Whatever the step changed on its owner is undone however the effect goes.
  effect_dispatch::RunTeardown(*this);
  while (m_handles) {
    // The next link is read before the handle is cleared. Holders find null afterwards instead of
    // a dead effect.
    EffectHandle* h = m_handles;
    m_handles = h->m_next;
    h->m_effect = nullptr;
    h->m_next = nullptr;
  }
  // The primitives go on by themselves; none may report back to this effect.
  std::list<WorldObject*> primitives;
  // The list is emptied before any message goes out, so a primitive that answers with
  // OM_DETACH_PRIMITIVE finds nothing to erase and cannot disturb the loop.
  primitives.swap(m_primitives);
  for (WorldObject* p : primitives) p->SendMsg(this, OM_DETACH_OWNER, 0, 0, 0);
  if (m_owner) m_owner->SendMsg(this, OM_EFFECT_ENDED, 0, 0, 0);
  m_owner = nullptr;
  // m_strRes holds the one counted reference; m_strClip is the same pointer without a count, so a
  // single Release covers both.
  if (m_strRes) m_strRes->Release();
  m_strRes = m_strClip = nullptr;
}

// Launches the effect. Position and heading are copied from the owner once; later moves of the
// owner are not followed here. A null owner is accepted, but the first Update then returns false.
void EffectObject::Init(RenderObject* owner, int32_t effectId, const vector3d& offset) {
  m_effectId = effectId;
  m_owner = owner;
  if (owner) {
    m_pos = owner->m_pos;
    m_heading = owner->m_heading;
  }
  m_duration = EffectDuration(effectId);
  if (effectId < 0 || effectId >= kEffectIdCount) TraceUnknownId(effectId);
  m_offset = offset;
  char name[128];
  // The setting is read at launch, so switching it leaves running effects with the animation they
  // have.
  EffectStrName(effectId, g_minimalEffects != 0, name, sizeof name);
  // An empty name means the id has no .str. A failed load is ignored as well: the effect runs its
  // step without an animation.
  if (name[0]) LoadStr(name);
}

// Takes a counted reference to the animation and returns true, or returns false and leaves the
// current animation in place.
bool EffectObject::LoadStr(const char* name) {
  // A missing animation is traced once, not reported in a box: effects start every frame, and a
  // modal box for each would stop the game.
  if (!GetResourceManager()->Exists(name)) {
    // Shared by all effects and kept for the whole run, so each missing name is traced once
    // however many effects ask for it.
    static std::set<std::string> traced;
    if (traced.insert(name).second) {
      char text[200];
      std::snprintf(text, sizeof text, "no effect animation %s", name);
      effect_link::Trace(text);
    }
    return false;
  }
  // The cast gives null both for a failed load and for a resource of another type.
  auto* res = dynamic_cast<CStrRes*>(GetResourceManager()->GetRes(name, false));
  if (!res) return false;
  // Counted before the old one is released: if both are the same resource, its count cannot touch
  // zero in between.
  res->AddRef();
  if (m_strRes) m_strRes->Release();
  m_strRes = m_strClip = res;
  m_strLayersToFinish = CountLayersToFinish();
  return true;
}

// The clip's own count is not used as it stands. A negative one becomes 0 and a large one is cut
// to the smaller of the two limits, so loops over the layers stay inside the arrays.
int EffectObject::StrLayerCount() const {
  if (!m_strClip) return 0;
  return std::clamp(m_strClip->m_layerCnt, 0, std::min(kMaxStrLayers, CStrRes::kMaxLayers));
}

int32_t EffectObject::CountLayersToFinish() const {
  const int n = StrLayerCount();
  if (n == 0) return 0;
  // A first layer without keys is left out: 5 layers with an empty layer 0 count as 4. Only layer
  // 0 is looked at; other empty layers still count.
  return m_strClip->m_layers[0].m_keyCnt <= 0 ? n - 1 : n;
}

// Steps the effect once and returns false when it is over, either because the owner is gone, the
// main step ended it or the duration is reached.
bool EffectObject::Update() {
  if (!m_owner) return false;
  // In a frame without a world tick most effects stand still: m_frame does not move, so their
  // duration counts ticked updates only. The ids in kPerFrameIds go on and count these frames too.
  if (g_ticksThisFrame == 0 && !IsPerFrameEffect(m_effectId)) return true;
  // Clears the owner's drawing bits once they have been drawn. Resetting m_drawnOnce with them
  // keeps a second effect on the same owner from wiping the bits the first has just set.
  if (g_ticksThisFrame > 0 && m_owner->m_drawnOnce) {
    m_owner->m_sprEffects = 0;
    m_owner->m_drawnOnce = 0;
  }
  // Ids 300 to 373 and those from 491 up have their own steps, which cannot end the effect by a
  // result; 0 to 299 and 374 to 490 use the main step. A negative id runs no step but is still
  // counted, so it runs out.
  if (m_effectId >= 300 && m_effectId <= 373) {
    UpdateRange300();
  } else if (m_effectId >= 491) {
    UpdateRange491();
  } else if (m_effectId >= 0) {
    if (!RunMainStep()) return false;
  }
  ++m_frame;
  // Compared after the step, so a duration the step has just changed counts at once. With 50
  // frames starting from frame 0, the steps see frames 0 to 49 and the fiftieth update returns
  // false.
  return m_frame < m_duration;
}

// The meaning of a, b and c depends on the message: some carry pointers to floats, others plain
// numbers. Pointers are read during the call and not kept. The result is 0 in every case, so a
// sender cannot tell an unknown message from a handled one.
int EffectObject::SendMsg(WorldObject* sender, int message, intptr_t a, intptr_t b, intptr_t c) {
  switch (message) {
    case OM_PLACE: {
      // Each pointer must lead to three floats; a null one leaves its offset as it was. The target
      // id has no such mark and is overwritten every time.
      if (const auto* p = reinterpret_cast<const float*>(a)) m_offset = {p[0], p[1], p[2]};
      if (const auto* p = reinterpret_cast<const float*>(b)) m_targetOffset = {p[0], p[1], p[2]};
      m_targetGid = static_cast<uint32_t>(c);
      return 0;
    }
    case OM_DETACH_OWNER:
      // Detached by someone else than the owner: the owner must not keep listing it.
      if (m_owner && sender != m_owner) m_owner->SendMsg(this, OM_EFFECT_ENDED, 0, 0, 0);
      // The effect is not deleted here; its next Update sees the missing owner and returns false.
      m_owner = nullptr;
      return 0;
    case OM_DETACH_PRIMITIVE:
      // Nonzero a lets go of all primitives, with the list emptied first as in the destructor;
      // zero means that the sender itself is leaving.
      if (a != 0) {
        std::list<WorldObject*> primitives;
        primitives.swap(m_primitives);
        for (WorldObject* p : primitives) p->SendMsg(this, OM_DETACH_OWNER, 0, 0, 0);
      } else {
        ForgetPrimitive(sender);
      }
      return 0;
    case OM_SET_LEVEL:
      // These two values are not levels: b is then a tint preset and c a duration, and m_level
      // keeps its value.
      if (a == 65535 || a == 65534) {
        const TintPreset tint = DecodeTintPreset(a, b);
        // The colour is stored in m_pos, so it replaces the position copied in Init.
        if (tint.set) m_pos = tint.colour;
        if (tint.setsDuration) m_duration = static_cast<int32_t>(c);
      } else {
        // Limited while still at full width, so a huge value becomes 50 instead of wrapping in the
        // cast. There is no lower limit: 120 becomes 50, while -3 stays -3.
        m_level = static_cast<int32_t>(std::min<intptr_t>(a, 50));
      }
      return 0;
    case OM_SET_PARAMS:
      // Reads four floats; a null pointer leaves m_param unchanged.
      if (const auto* p = reinterpret_cast<const float*>(a)) std::copy(p, p + 4, m_param);
      return 0;
    case OM_SET_DURATION:
      // Kept within 2^30 frames either way (endless effects use 10^8), so that the scripts'
      // offsets from it cannot overflow.
      m_duration = static_cast<int32_t>(std::clamp<intptr_t>(a, -kDurationLimit, kDurationLimit));
      return 0;
    default:
      return 0;
  }
}

// Only compares addresses and erases the entry; the primitive is neither read nor deleted. One
// that is not listed is ignored, which covers a late answer after the list was emptied.
void EffectObject::ForgetPrimitive(const WorldObject* primitive) {
  auto it = std::find(m_primitives.begin(), m_primitives.end(), primitive);
  if (it != m_primitives.end()) m_primitives.erase(it);
}

// Makes a primitive, lists it here and hands it to the world. Null means that none was made or
// that the world did not take it, so callers must test the result. Once the world has accepted it,
// the list here only refers to it and the destructor does not delete it.
EffectPrimitive* EffectObject::SpawnPrimitive(int32_t primitiveId, vector3d offset) {
  const SpawnedPrimitive made = effect_link::MakePrimitive(this, primitiveId, offset);
  if (!made.object) return nullptr;
  m_primitives.push_back(made.object);
  // Without a world nothing would ever update or delete it.
  if (!actor_link::AddObject(made.object)) {
    // Relies on the new primitive still being the last entry. It is unlisted before the delete, so
    // m_primitives does not hold a dead pointer.
    m_primitives.pop_back();
    delete made.object;
    return nullptr;
  }
  return made.primitive;
}
