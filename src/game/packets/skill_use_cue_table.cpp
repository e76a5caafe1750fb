// The per-skill cues of the skill-use notice as data: for each skill (or group of skills) what
// is launched on the user and the target, which sounds play, screen shakes, motions, numbers and
// the few cues that need their own step. Effects are named by their EF_ names where they have one
// and resolved through the effect dispatch's names; sound names are UTF-8 literals converted to
// the code page when played.
#include <string>
#include <unordered_map>

#include "actor/actor_messages.h"
#include "effect/effect_dispatch.h"
#include "game/packets/skill_use_cues.h"

namespace skill_cues {

namespace {

// Bits for a row's `needs` field; kNeedsBoth is 3. GetTable unpacks them into needsS and needsT,
// and OnNotifySkill then drops the whole row when a required actor is absent. A row with 0 still
// starts without its actors: PlayCue skips just the cues whose own actor is null and plays the
// others.
constexpr uint8_t kNeedsS = 1, kNeedsT = 2, kNeedsBoth = kNeedsS | kNeedsT;

// The -1 marks an effect that is still known by name alone. GetTable replaces it with the id from
// EffectIdOf before a row can be looked up. The fields after `name` keep their defaults from Cue.
Cue Fx(Who who, const char* name) { return {CueOp::kEffect, who, -1, name}; }
// With a null name, GetTable's name pass leaves the given id as it is.
Cue Fx(Who who, int32_t id) { return {CueOp::kEffect, who, id, nullptr}; }
// Restart sends one stop message before launching, so a repeated use renews the effect instead of
// adding a second one. RemoveAll is the cue that keeps stopping until none is left.
Cue Restart(Who who, const char* name) { return {CueOp::kRestart, who, -1, name}; }
Cue Restart(Who who, int32_t id) { return {CueOp::kRestart, who, id, nullptr}; }
// Launched on `who`, then placed at the target's position.
Cue FxAtT(Who who, const char* name) { return {CueOp::kEffectAtTarget, who, -1, name}; }
// The launch needs `who`, the placing needs the target. When the notice has no target, the effect
// is still launched on `who` and no place message follows.
Cue FxAtT(Who who, int32_t id) { return {CueOp::kEffectAtTarget, who, id, nullptr}; }
// Launched on `who`, then placed at (0, the target's game id, 0).
Cue FxWithTargetId(Who who, const char* name) {
  // Without a target the id component is 0. The rows that launch on S this way ask for kNeedsBoth,
  // so there the id comes from an existing target.
  return {CueOp::kEffectWithTargetId, who, -1, name};
}
// When the actor already has the effect nothing is launched and the remembered last effect stays
// unchanged, so a Level cue placed after this one would reach an earlier effect of the same row.
Cue FxUnlessHas(Who who, const char* name) { return {CueOp::kEffectUnlessHas, who, -1, name}; }
// Works by id alone, so a name cannot be given here. It launches nothing: row 425 follows it with
// Fx of the same id to renew effect 461, while row 426 uses it to end 445 after launching 446.
Cue RemoveAll(Who who, int32_t id) { return {CueOp::kRemoveAll, who, id, nullptr}; }
// The last launched effect takes a level (0: the notice's level).
Cue Level(int32_t level) { return {CueOp::kLevel, Who::kNone, level, nullptr}; }
// `y` is the height passed to the sound player, for example -150 for skill 420. `who` does not
// move the sound: it is a condition, so Wave(name, 0, T) is skipped when there is no target, while
// the default kNone plays in any case.
Cue Wave(const char* name, float y = 0, Who who = Who::kNone) {
  // The effect is 0 and not -1 on purpose. GetTable looks up each name that comes with -1, and a
  // sound file name must not go through the effect names.
  Cue c{CueOp::kWave, who, 0, name};
  c.y = y;
  return c;
}
// Needs two actors when played: the target, through Who::kT, and the own player, from whom the
// offset is measured. If either is absent there is no sound.
Cue WaveAtTarget(const char* name) { return {CueOp::kWaveAtTarget, Who::kT, 0, name}; }
// The shake itself goes to the game mode, not to an actor. Passing S or T merely makes it depend
// on that actor being there.
Cue Shake(Who who = Who::kNone) { return {CueOp::kShake, who, 0, nullptr}; }
// The colour travels in the signed `effect` field: 0xFF0000FF is stored as -16776961, and PlayCue
// casts it back to uint32_t to get the same bits. The number shown is the notice's raw value, not
// the clamped level.
Cue Number(uint32_t colour) { return {CueOp::kNumber, Who::kT, int32_t(colour), nullptr}; }
// The message id is stored in `effect`, and the null name keeps GetTable from touching it. The
// argument has to be set separately because it lies behind `y` in Cue.
Cue Msg(Who who, int32_t message, int32_t arg = 0) {
  Cue c{CueOp::kMessage, who, message, nullptr};
  c.arg = arg;
  return c;
}
// The parameters stand in the order in which PlayCue hands them to SetMotion, and the motion is
// put on the user only. `timed` and `loop` are flags, where anything but 0 counts as true.
Cue Motion(int16_t a, int16_t b, int16_t c, int16_t d, int16_t e, int16_t timed, int16_t duration,
           int16_t loop) {
  Cue m{CueOp::kMotion, Who::kS, 0, nullptr};
  // Index 5 is the timed flag, 6 the duration and 7 the loop flag. PlayCue reads them by index, so
  // a change of order here has to be made there too.
  m.motion = {a, b, c, d, e, timed, duration, loop};
  return m;
}
// The kind is carried as a number in `effect` and cast back in PlayCue. Because the cue has
// Who::kNone, PlayCue checks no actor for it; each case of PlaySpecialCue tests the actors it
// uses.
Cue Special(SpecialCue kind) { return {CueOp::kSpecial, Who::kNone, int32_t(kind), nullptr}; }

// Builds the raw table; names are not yet resolved and needsS and needsT are still false, so
// GetTable has to finish the rows. The cues of a row play in the order written, which matters
// where one builds on another: Level must follow the launch it applies to, and RemoveAll before Fx
// renews an effect, while the reverse order would stop the new one.
std::vector<CueRow> BuildRows() {
  // Own stands for the user only when that is the own player, so the effects 295 and 296 of skills
  // 318 and 326 are not launched for other users.
  const Who S = Who::kS, T = Who::kT, Own = Who::kOwnSource;
  const uint32_t kRed = 0xFF0000FF, kGreen = 0xFF00FF00;
  // Each row holds its id ranges, its `needs` bits and its cues. Both ends of a range count: {234,
  // 237} covers 234, 235, 236 and 237. The row starting with 445 has five ranges and serves 1 + 12
  // + 2 + 1 + 4 = 20 skills. Keep an id in one row, since the index takes the first row that names
  // it and ignores later ones.
  std::vector<CueRow> t = {
      {{{6, 6}}, 0, {Fx(T, "EF_PROVOKE")}},
      {{{7, 7}}, 0, {Fx(S, "EF_MAGNUMBREAK")}},
      {{{8, 8}}, 0, {Fx(S, "EF_ENDURE")}},
      {{{9, 9}}, 0, {Special(SpecialCue::kNumberAtLeastOne)}},
      {{{16, 16}}, 0, {Fx(T, "EF_STONECURSE"), WaveAtTarget("_stonecurse.wav")}},
      {{{28, 28}, {334, 334}, {8001, 8001}}, 0, {Special(SpecialCue::kHeal), Number(kGreen)}},
      {{{29, 29}, {690, 690}, {8240, 8240}}, 0, {Fx(T, "EF_INCAGILITY")}},
      {{{30, 30}}, 0, {Fx(T, "EF_DECAGILITY")}},
      {{{31, 31}}, 0, {Fx(S, "EF_AQUA")}},
      {{{32, 32}}, 0, {Fx(S, "EF_CROSS")}},
      {{{33, 33}}, 0, {Fx(S, "EF_ANGELUS")}},
      {{{34, 34}, {689, 689}, {8239, 8239}}, 0, {Fx(T, "EF_BLESSING")}},
      {{{35, 35}}, 0, {Fx(T, "EF_CURE")}},
      {{{45, 45}}, 0, {Fx(S, "EF_CONCENTRATION")}},
      {{{50, 50}}, 0, {Fx(T, "EF_STEAL")}},
      {{{53, 53}}, 0, {Fx(T, "EF_DETOXICATION")}},
      {{{54, 54}}, 0, {Fx(T, "EF_RESURRECTION"), Special(SpecialCue::kPlayerRevival)}},
      {{{60, 60}, {495, 495}}, 0, {Restart(S, "EF_TWOHAND")}},
      {{{61, 61}}, 0, {Special(SpecialCue::kProgress)}},
      {{{66, 66}}, 0, {Fx(T, "EF_IMPOSITIO")}},
      {{{67, 67}}, 0, {Fx(T, "EF_SUFFRAGIUM")}},
      {{{68, 68}}, 0, {Fx(T, "EF_ASPERSIO")}},
      {{{71, 71}}, 0, {Special(SpecialCue::kKoreaSlowPoison)}},
      {{{72, 72}}, 0, {Fx(T, "EF_RECOVERY")}},
      {{{73, 73}, {8238, 8238}}, 0, {Fx(S, "EF_KYRIE")}},
      {{{74, 74}, {8222, 8222}}, 0, {Fx(S, "EF_MAGNIFICAT")}},
      {{{75, 75}}, 0, {Fx(S, "EF_GLORIA")}},
      {{{76, 76}}, 0, {Fx(T, "EF_LEXDIVINA")}},
      {{{78, 78}}, 0, {Fx(T, "EF_LEXAETERNA")}},
      {{{81, 81}}, 0, {Fx(S, "EF_WIZARD_SIGHTRASHER")}},
      {{{88, 88}}, 0, {Fx(T, "EF_FROSTDIVER2")}},
      {{{108, 108}}, 0, {Fx(T, "EF_REPAIRWEAPON")}},
      {{{111, 111}, {459, 459}}, 0, {Fx(S, "EF_BLACK_ADRENALINERUSH")}},
      {{{112, 112}}, 0, {Fx(T, "EF_WEAPONPERFECTION")}},
      {{{113, 113}, {486, 486}}, 0, {Restart(S, "EF_BLACK_OVERTHRUST")}},
      {{{114, 114}}, 0, {Fx(S, "EF_MAXIMIZEPOWER")}},
      {{{124, 124}}, 0, {Fx(Who::kUnit, "EF_HUNTER_REMOVETRAP")}},
      {{{131, 131}}, kNeedsS, {Fx(Who::kUnit, "EF_SPRING"), Special(SpecialCue::kFalconToUnit)}},
      {{{138, 138}, {141, 141}}, 0, {Fx(T, "EF_ASSASIN_ENCHANTPOISON_2")}},
      {{{139, 139}}, 0, {Fx(T, "EF_POISONREACT_1ST")}},
      {{{142, 142}}, 0, {Fx(S, 309)}},
      {{{155, 155}}, 0, {Fx(S, "EF_LOUD")}},
      {{{157, 157}}, 0, {Fx(S, "EF_ENERGYCOAT")}},
      {{{162, 162}}, 0, {Fx(S, "EF_RING_BLUE")}},
      {{{163, 163}}, 0, {Fx(S, "EF_RING_BROWN")}},
      {{{164, 164}}, 0, {Fx(S, "EF_RING_RED")}},
      {{{165, 165}}, 0, {Fx(S, "EF_RING_YELLOW_2")}},
      {{{166, 166}}, 0, {Fx(S, "EF_RING_PURPLE")}},
      {{{167, 167}}, 0, {Fx(S, "EF_RING_WHITE")}},
      {{{168, 168}}, 0, {Fx(S, "EF_RING_BLACK")}},
      {{{169, 169}}, 0, {Fx(S, "EF_RING_JADU")}},
      {{{173, 173}, {8016, 8016}}, 0, {Fx(S, "EF_SUI_EXPLOSION")}},
      {{{175, 175}}, kNeedsS, {Special(SpecialCue::kSuicideAtSource)}},
      {{{196, 196}}, 0, {Fx(S, 215)}},
      {{{201, 201}}, 0, {Fx(S, "EF_KEEPING")}},
      {{{205, 205}}, 0, {Fx(S, "EF_DEFFENDER")}},
      {{{211, 211}}, 0, {FxAtT(T, "EF_ROG_STEAL_COIN"), Fx(T, "EF_STEAL_COIN")}},
      {{{214, 214}}, 0, {Fx(S, 276)}},
      {{{215, 215}, {343, 343}}, 0, {Fx(T, "EF_STRIP_WEAPON")}},
      {{{216, 216}}, 0, {Fx(T, "EF_STRIP_SHIELD")}},
      {{{217, 217}}, 0, {Fx(T, "EF_STRIP_ARMOR")}},
      {{{218, 218}}, 0, {Fx(T, "EF_STRIP_HELM")}},
      {{{231, 231}}, kNeedsBoth, {FxAtT(S, "EF_EMPTY_POTION_BOTTLE"), Level(0)}},
      {{{234, 237}}, 0, {Fx(T, "EF_APOCALIPS_ATTACK")}},
      // Message 127 starts the guard effect on the actor.
      {{{249, 249}, {356, 356}, {8204, 8204}, {8220, 8220}}, 0, {Msg(S, OM_MISS_EFFECT)}},
      {{{252, 252}}, 0, {Fx(S, 252)}},
      {{{255, 255}}, 0, {Fx(S, "EF_DEVOTION")}},
      {{{256, 256}}, 0, {Fx(T, "EF_PROVIDENCE")}},
      {{{257, 257}, {8219, 8219}}, 0, {Fx(S, 222)}},
      {{{258, 258}}, 0, {Restart(S, "EF_TWOHAND_2")}},
      {{{262, 262}}, 0, {Fx(S, "EF_ABSORB")}},
      {{{268, 268}},
       kNeedsS,
       {Wave("effect\\mon_맹룡과강.wav"), Shake(), Restart(S, "EF_MON_STEEL_BODY"), Fx(S, 261),
        Motion(96, 0, 0, 96, 0, 1, 20, 0)}},
      {{{269, 269}}, 0, {Motion(96, 3, 3, 96, 3, 1, 3000, 0)}},
      {{{270, 270}},
       kNeedsS,
       {Shake(), Wave("effect\\mon_폭기.wav"), Restart(S, "EF_SUPER_AURA"), Fx(S, 261),
        Motion(96, 1, 2, 96, 2, 1, 1000, 0)}},
      {{{276, 276}}, 0, {Fx(S, "EF_MAGIC_ROD")}},
      {{{277, 277}}, 0, {Fx(T, "EF_SPELL")}},
      {{{280, 280}}, 0, {Fx(T, "EF_ENC_FIRE")}},
      {{{281, 281}}, 0, {Fx(T, "EF_ENC_ICE")}},
      {{{282, 282}}, 0, {Fx(T, "EF_ENC_WIND")}},
      {{{283, 283}}, 0, {Fx(T, "EF_ENC_EARTH")}},
      {{{289, 289}}, 0, {Fx(T, "EF_DISPEL")}},
      // The songs and dances.
      {{{306, 306}}, 0, {Wave("effect\\자장가.wav")}},
      {{{307, 307}}, 0, {Wave("effect\\김서방돈.wav")}},
      {{{308, 308}}, 0, {Wave("effect\\영원의 혼돈.wav")}},
      {{{309, 309}}, 0, {Wave("effect\\전장의.wav")}},
      {{{310, 310}}, 0, {Wave("effect\\니벨룽겐의 반지.wav")}},
      {{{311, 311}}, 0, {Wave("effect\\로키.wav")}},
      {{{312, 312}}, 0, {Wave("effect\\심연속으로.wav")}},
      {{{313, 313}}, 0, {Wave("effect\\불사신.wav")}},
      {{{320, 320}}, 0, {Wave("effect\\석양의 어쌔신.wav")}},
      {{{321, 321}}, 0, {Wave("effect\\브라기의 시.wav")}},
      {{{322, 322}}, 0, {Wave("effect\\이둔의 사과.wav")}},
      {{{327, 327}}, 0, {Wave("effect\\흥얼거림.wav")}},
      {{{328, 328}}, 0, {Wave("effect\\나를잊지말아요.wav")}},
      {{{329, 329}}, 0, {Wave("effect\\행운의.wav")}},
      {{{330, 330}}, 0, {Wave("effect\\당신을 위한 서비스.wav")}},
      {{{318, 318}}, 0, {Motion(96, 4, 5, 96, 4, 1, 1800, 1), Fx(Own, 295)}},
      {{{326, 326}}, 0, {Motion(96, 0, 0, 96, 0, 1, 1200, 0), Fx(Own, 296)}},
      {{{335, 335}}, 0, {Fx(T, "EF_ABSORB"), Number(kRed)}},
      {{{342, 342}}, 0, {Fx(T, "EF_CCONFINE")}},
      {{{349, 349}}, kNeedsS, {Wave("effect\\mon_폭기.wav"), Fx(S, 455)}},
      {{{350, 350}, {506, 506}}, 0, {Fx(S, "EF_INCAGILITY_2")}},
      {{{355, 355}},
       0,
       {Restart(S, 367), Restart(S, 474), Motion(32, 0, 5, 32, 5, 1, 1000, 0),
        Wave("effect\\오라 블레이드.wav", 0, S)}},
      {{{357, 357}}, 0, {Restart(S, "EF_TWOHAND_3")}},
      {{{359, 360}, {8206, 8206}}, 0, {Restart(S, 368), Shake(), Wave("effect\\버서크.wav")}},
      {{{361, 361}, {691, 691}}, 0, {Fx(T, 375), Fx(T, "EF_ASUM")}},
      {{{364, 364}}, kNeedsBoth, {Motion(88, 0, 3, 88, 3, 1, 1000, 0), FxAtT(S, 378), Fx(T, 379)}},
      {{{366, 366}}, 0, {Restart(T, 382), Wave("effect\\마법력 증폭.wav")}},
      {{{373, 373}}, 0, {Fx(S, 383)}},
      {{{374, 374}},
       kNeedsBoth,
       {FxWithTargetId(S, "EF_SOUL_CHANGE"), Fx(S, 385), Fx(T, 385), Fx(S, "EF_HUMAN_EFFECT"),
        Fx(T, "EF_HUMAN_EFFECT")}},
      {{{375, 375}}, 0, {Fx(T, "EF_SOUL_BURN"), Fx(T, "EF_MAGIC_CRASH")}},
      {{{378, 378}}, 0, {Fx(S, "EF_ASSASIN_ENCHANTPOISON_3")}},
      {{{380, 380}}, 0, {Fx(S, "EF_HUNTER_DETECTING_2")}},
      {{{383, 383}}, 0, {Fx(S, "EF_WIND_WALK")}},
      {{{384, 384}}, 0, {Fx(S, "EF_MELT")}},
      {{{387, 387}}, 0, {Fx(S, "EF_CART")}},
      {{{390, 390}}, 0, {Fx(S, "EF_SWORD")}},
      // Message 63 attaches the smoke display object.
      {{{389, 389}}, 0, {Msg(S, OM_SMOKE_PUFF)}},
      {{{395, 395}}, 0, {FxUnlessHas(S, "EF_FIRE_IVY"), Wave("effect\\달빛.wav")}},
      {{{396, 396}}, kNeedsBoth, {FxWithTargetId(S, "EF_SOUL_CHANGE_2"), Fx(S, 396), Fx(T, 396)}},
      {{{402, 402}}, 0, {Fx(T, "EF_SWORDMAN_PROVOKE")}},
      {{{403, 403}, {8004, 8004}}, 0, {Fx(S, "EF_PRIEST_SUFFRAGIUM")}},
      {{{406, 406}}, 0, {Fx(S, "EF_METEOR_ASSAULT")}},
      {{{408, 408}}, 0, {Fx(T, "EF_BLESSING_2")}},
      {{{411, 411}}, 0, {Special(SpecialCue::kRunningStance)}},
      {{{413, 413}}, 0, {Fx(S, "EF_T_WHIRLWIND_KICK")}},
      {{{420, 420}}, 0, {Wave("effect\\T_낙법.wav", -150)}},
      {{{425, 425}},
       kNeedsS,
       {Wave("effect\\T_바람방출.wav"), RemoveAll(S, 461), Fx(S, 461),
        Special(SpecialCue::kSpiritByLevel)}},
      {{{426, 426}}, 0, {Fx(S, 446), RemoveAll(S, 445)}},
      {{{428, 430}}, kNeedsBoth, {Restart(S, 418), Restart(S, 544), Fx(S, "EF_T_WARM_MAGIC")}},
      {{{431, 433}}, 0, {Restart(S, "EF_T_COMFORT_MAGIC"), Fx(S, 543)}},
      {{{434, 434}}, 0, {Wave("effect\\T_등록.wav", 0, T), Restart(T, 543)}},
      {{{444, 444}}, kNeedsS, {Wave("effect\\T_변신.wav"), Shake()}},
      {{{445, 445}, {447, 458}, {460, 461}, {494, 494}, {572, 575}},
       0,
       {FxWithTargetId(T, "EF_T_CASTING"), Restart(T, 424)}},
      {{{446, 446}}, kNeedsBoth, {FxAtT(S, "EF_BERSERK_POTION"), Level(4), Fx(T, "EF_BERSERK")}},
      {{{462, 462}},
       0,
       {Wave("effect\\priest_resurrection.wav", 0, T), Fx(T, 543), Fx(T, "EF_MAGIC_BLUE")}},
      {{{463, 463}}, 0, {Wave("effect\\T_보조마법.wav", 0, T), Fx(T, 543)}},
      {{{464, 464}}, 0, {Wave("effect\\T_치잉.wav", 0, T), Fx(T, 542)}},
      {{{465, 465}}, 0, {Wave("effect\\T_마법반사.wav", 0, T), Restart(T, 419), Fx(T, 542)}},
      {{{470, 470}}, 0, {Wave("effect\\T_슈웃.wav", -50, T), Restart(T, 420), Fx(T, "EF_M_EF07")}},
      {{{471, 471}}, 0, {Wave("effect\\T_공격력.wav", 0, T), Restart(T, 427)}},
      {{{472, 472}},
       0,
       {Wave("effect\\T_방어형.wav", 0, T), Shake(T), Restart(T, "EF_MON_STEEL_BODY"), Fx(T, 261)}},
      {{{475, 475}}, 0, {Fx(S, "EF_BLACK_MAXIMIZE_POWER_SWORD_BIC")}},
      {{{476, 476}}, 0, {FxAtT(T, "EF_SUBDUE_TIGER")}},
      {{{479, 479}}, 0, {Fx(T, "EF_APOCALIPS_ATTACK"), Fx(T, 500)}},
      {{{482, 482}}, 0, {Fx(T, 521), Wave("effect\\마법력 증폭.wav")}},
      {{{487, 487}}, 0, {Fx(S, 500), Wave("effect\\ac_concentration.wav")}},
      {{{488, 488}}, 0, {Wave("effect\\헤르모드의 지팡이.wav")}},
      {{{489, 489}}, 0, {Wave("effect\\priest_slowpoison.wav", 0, T), Fx(T, 500)}},
      {{{493, 493}}, 0, {Wave("effect\\T_피링.wav", -100)}},
      {{{500, 500}}, 0, {Wave("effect\\플립.wav")}},
      {{{508, 508}}, 0, {Wave("effect\\크래커.wav")}},
      {{{527, 527}}, 0, {Wave("effect\\다다미뒤집기.wav")}},
      {{{504, 504}}, 0, {Fx(S, 625)}},
      {{{505, 505}, {517, 517}}, 0, {Fx(S, 626)}},
      {{{513, 513}}, 0, {FxAtT(T, "EF_DISARM")}},
      {{{516, 516}}, 0, {Fx(S, "EF_DESPERADO")}},
      {{{539, 539}}, 0, {Fx(S, "EF_ICY")}},
      {{{541, 541}}, 0, {Fx(S, "EF_THUNDERSTORM_2")}},
      {{{536, 536}}, 0, {Fx(T, "EF_FIRE_DRAGON")}},
      {{{555, 555}}, 0, {Msg(S, OM_SMOKE_PUFF), Msg(T, OM_SMOKE_PUFF), Fx(T, "EF_PORTAL")}},
      {{{578, 578}}, 0, {Fx(S, "EF_BERSERK")}},
      {{{692, 692}}, kNeedsS, {Wave("effect\\2008cat.wav")}},
      {{{693, 693}}, 0, {Fx(T, "EF_FLOWER_LEAF")}},
      {{{694, 694}}, 0, {Fx(T, "EF_BENEDICTIO")}},
      {{{695, 695}}, kNeedsS, {Wave("dream_device_edq.wav")}},
      {{{1002, 1002}}, 0, {Fx(S, 599)}},
      {{{1005, 1005}}, 0, {Fx(T, "EF_HIT6_2")}},
      {{{1008, 1008}}, 0, {Fx(T, "EF_ENC_ICE")}},
      {{{1010, 1010}},
       kNeedsBoth,
       {Motion(96, 4, 5, 96, 4, 1, 1800, 1), Wave("amon_ra_die01.wav"),
        FxAtT(S, "EF_MON_INNER_FORCE_2")}},
      {{{1011, 1011}},
       kNeedsBoth,
       {Msg(S, OM_EMOTION, 30), Wave("effect\\vallentine.wav"), FxAtT(S, "EF_MON_INNER_FORCE_3")}},
      {{{1013, 1013}}, kNeedsS, {Wave("effect\\ef_entry.wav")}},
      {{{1017, 1017}}, 0, {Fx(T, "EF_ENC_EARTH")}},
      {{{1018, 1018}}, 0, {Fx(T, "EF_ENC_FIRE")}},
      {{{1019, 1019}}, 0, {Fx(T, "EF_ENC_WIND")}},
      {{{8002, 8002}}, 0, {Fx(S, "EF_INCAGILITY_2"), Fx(T, "EF_INCAGILITY_2")}},
      {{{8005, 8005}},
       0,
       {Wave("effect\\h_castling.wav"), Fx(S, "EF_CASTLING"), Fx(T, "EF_CASTLING")}},
      {{{8006, 8006}},
       0,
       {Wave("effect\\h_defence.wav"), Fx(S, "EF_DEFENSE"), Fx(T, "EF_DEFENSE")}},
      {{{8008, 8008}}, 0, {Fx(S, "EF_BLOOD_LUST")}},
      {{{8010, 8011}}, 0, {Fx(S, 564)}},
  };
  return t;
}

// The rows together with an index that points into them. The pointers hold as long as the vector
// keeps its buffer, so no row may be added or removed once the index is filled. Moving a Table
// keeps them valid; a copy's index would still point into the rows of the original.
struct Table {
  std::vector<CueRow> rows;
  // Several ids may lead to the same row, one entry for each id in its ranges.
  std::unordered_map<int32_t, const CueRow*> bySkill;
};

// Builds the table on the first call and returns that same object afterwards, so row pointers
// handed out by FindCueRow stay valid until the program's statics are destroyed.
const Table& GetTable() {
  static const Table table = [] {
    Table t;
    t.rows = BuildRows();
    // This pass changes the rows in place and runs before they are indexed; afterwards the table
    // is const.
    for (CueRow& row : t.rows) {
      // The bit test becomes a bool: needs 1 sets needsS alone, 2 needsT alone, 3 both.
      row.needsS = row.needs & kNeedsS;
      row.needsT = row.needs & kNeedsT;
      // Only a cue with a name and effect -1 is resolved. Sounds carry a name as well but have
      // effect 0, so they pass unchanged. A name that EffectIdOf does not find leaves -1 in place.
      for (Cue& c : row.cues)
        if (c.name && c.effect == -1) c.effect = EffectIdOf(c.name);
    }
    // Goes through the finished rows by reference, since the address of the stored row is what the
    // index keeps. emplace does not overwrite, so for an id listed twice the earlier row stays.
    for (const CueRow& row : t.rows)
      for (const IdRange& r : row.ids)
        for (int32_t id = r.first; id <= r.last; ++id) t.bySkill.emplace(id, &row);
    // Returned by move or built in place; either way the rows keep their addresses and the index
    // remains correct.
    return t;
  }();
  return table;
}

}  // namespace

// Turns the dispatch's id-to-name function round. The result -1 is the same value that marks an
// unresolved cue. `name` must not be null, because it is made into a std::string for the search.
int32_t EffectIdOf(const char* name) {
  // Filled once, on the first call, which may come from inside GetTable's own initialisation. That
  // works because nothing here calls GetTable; if it did, the static there would be entered again
  // while still being built.
  static const std::unordered_map<std::string, int32_t> ids = [] {
    std::unordered_map<std::string, int32_t> m;
    // The range is inclusive, so 714 ids are asked for. An effect with a higher id cannot be found
    // by name until this bound is raised.
    for (int32_t id = 0; id <= 713; ++id) {
      const char* n = effect_dispatch::EffectName(id);
      // Ids without a name are left out. If two ids share a name, emplace keeps the first, which
      // is the lower id.
      if (n && *n) m.emplace(n, id);
    }
    return m;
  }();
  auto it = ids.find(name);
  return it == ids.end() ? -1 : it->second;
}

// Null is the ordinary answer for a skill without cues, and OnNotifySkill then plays nothing. The
// caller does not own the row.
const CueRow* FindCueRow(int32_t skillId) {
  const Table& t = GetTable();
  auto it = t.bySkill.find(skillId);
  return it == t.bySkill.end() ? nullptr : it->second;
}

// Goes through GetTable as well, so the rows come with effect ids resolved and needsS and needsT
// set.
const std::vector<CueRow>& AllCueRows() { return GetTable().rows; }

}  // namespace skill_cues
