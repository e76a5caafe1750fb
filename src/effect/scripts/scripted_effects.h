// ScriptedEffects: the effect scripts, the routines of EffectScripts that the effect-id dispatch
// calls, each a member taking its effect. One list per group of scripts (the group's source file
// defines them); the dispatch runs this set unless another one is installed.
#pragma once

#include "effect/effect_scripts.h"

// Hit flashes, heal and support auras, bolts and missiles, strikes, walls and portals, map
// decorations and snow.
#define QF_SCRIPTS_HIT_FLASHES(X) \
  X(PlayEffect0, V)               \
  X(PlayHit2, I) X(PlayHit3, V) X(PlayHit4, V) X(PlayHit5, V) X(PlayHit6, V) X(PlayRingBlue, V)
// Each list is a macro that applies the macro X to its rows, and a row holds a member name and a
// signature code. The code is pasted onto QF_EFFECT_RESULT_ and QF_EFFECT_PARAMS_, so it picks
// both the return type and the parameters after the effect. A new script needs a row, a virtual of
// the same name and signature in EffectScripts, and a definition. Without the row the definition
// does not compile, without the virtual the override fails, and without the definition the link
// fails.
#define QF_SCRIPTS_AURAS(X)                                                                      \
  X(PlayHeal, V)                                                                                 \
  X(PlayHeal2, V) X(PlayRingYellow, V) X(PlayEffect9, V) X(PlayEndure, V) X(PlayDetoxication, V) \
      X(PlayIncagidex, V) X(PlayIncagility, V) X(PlayDecagility, V) X(PlayBlessing, V)
#define QF_SCRIPTS_BOLTS(X)                                                     \
  X(PlayFireArrows, V)                                                          \
  X(PlayIcearrow, V) X(PlaySoulstrike, I) X(PlayFireBall, V) X(PlayEffect27, V) \
      X(PlayFrostdiver2, V) X(PlayNapalmbeat, V) X(PlayEffect33, V)
// Every row but the last needs its closing backslash. If one is lost the macro ends there and the
// remaining rows become stray code at file scope, which does not compile; an extra one on the last
// row would pull the next #define into this macro.
#define QF_SCRIPTS_STRIKES(X) \
  X(PlayBash, V)              \
  X(PlayMagnumbreak, V) X(PlaySteal, V) X(PlaySight, V) X(PlaySight2, V) X(PlayThunderstorm2, V)
// Numbered relatives of these names sit in other lists: PlayTeleportation2 in the cast rings,
// PlayTeleportation3, PlayReadyportal2 and PlaySafetywall2 in the guard rings. They are separate
// members with signatures of their own, so a new argument for one does not reach the others.
#define QF_SCRIPTS_WALLS(X)                                                                        \
  X(PlaySafetywall, B)                                                                             \
  X(PlayMaemor, B) X(PlayTeleportation, V) X(PlayReadyportal, V) X(PlayEffect36, V) X(PlayAqua, V) \
      X(PlayFirering, V) X(PlayEffect51, V)
// A name with a given code may stand in one list only, because a second row would declare the same
// member twice and the class would not compile. Moving a row to another list changes nothing in
// the class that results.
#define QF_SCRIPTS_DECORATIONS(X)                                                              \
  X(PlayChimneySmoke, V)                                                                       \
  X(PlayEffect45, V) X(PlaySand1, V) X(PlayTorch01, V) X(PlayPondWater, V) X(PlayChristmas, V) \
      X(SpawnSnow, V)

// Ring, disc, aura and light set-ups.
#define QF_SCRIPTS_SETUPS(X)                                                                     \
  X(SpawnEndlessRing, SI)                                                                        \
  X(PlayMjin2, S) X(SpawnSuperAura, II) X(SpawnSuperAura2, II) X(PlayMjin22, SI) X(PlayMjin23, S) \
      X(SpawnSparkleDisc, SI) X(SpawnImpactDecal, SII) X(PlayMjin222, SII) X(SpawnGhostLights, I) \
          X(PlayWhitelight2, S) X(PlayTCasting, S)
// Portal, guard and wind rings.
#define QF_SCRIPTS_GUARD_RINGS(X)                                                         \
  X(PlayTeleportation3, S)                                                                \
  X(PlayKyrieGuard, SI) X(PlayBlackMaximizePowerSwordBic, S) X(PlayReadyportal2, V)       \
      X(PlayPortal, V) X(PlaySafetywall2, S) X(PlayWindWalk, I) X(PlayEffect317, I)       \
          X(PlayEffect561, I)
// Ground marks and status icons, ice and stone spikes, hunter traps, wizard bursts, assassin and
// poison effects, light bursts, rings, the animation cue routines and caster auras.
#define QF_SCRIPTS_MARKS(X)                                                     \
  X(PlayLockon128, V)                                                           \
  X(PlayLockon1282, V)                                                          \
  X(PlayParty, V) X(PlayMagicViolet2, V) X(PlayEffect137, V) X(PlayMagicRed, V) \
      X(PlayEffect164, V)
// Codes may be mixed freely within a list, as each row carries its own: PlayEarthSpike has I,
// PlayStormgust has B and the rest have V. PlayFrostdiver here and PlayFrostdiver2 among the bolts
// are two different members.
#define QF_SCRIPTS_SPIKES(X)  \
  X(PlayEarthSpike, I)        \
  X(PlayWizardEarthspike2, V) \
  X(PlayWizardIcewall, V) X(PlayFrostdiver, V) X(PlayEffect132, V) X(PlayStormgust, B)
// A // comment cannot go between rows: the backslashes join the lines before comments are
// stripped, so it would swallow every row after it. Notes belong above the #define.
#define QF_SCRIPTS_TRAPS(X)                                                    \
  X(PlayShockwaveTrap, I)                                                      \
  X(PlayThunderPlasma, I)                                                      \
  X(PlayHunterFlasher, V) X(PlayHunterRemovetrap, V) X(PlayHunterBlitzbeat, V) \
      X(PlayHunterDetecting, V)
// Case counts in these names: PlayFireball2 has a small b, while PlayFireBall among the bolts has
// a capital one. A row spelled differently from the base class overrides nothing, and the compiler
// rejects it instead of quietly leaving the base routine in use.
#define QF_SCRIPTS_WIZARD_BURSTS(X)                                                          \
  X(PlayWizardSightrasher, V)                                                                \
  X(PlayFireball2, V)                                                                        \
  X(PlayWizardWaterballChulung, V) X(PlayWizardWaterballChulung2, V) X(PlayWizardFireIvy, V) \
      X(PlayEffect216, V) X(PlayEffect217, V)
// The spelling Assasin is part of the member names, so a rename has to change the base class, the
// row, the definition and the callers together.
#define QF_SCRIPTS_POISON(X)     \
  X(PlayAssasinEnchantpoison, V) \
  X(PlayAssasinEnchantpoison3, V) X(PlayEffect171, V) X(PlayAssasinSonicblow, V)
// PlayBash2 belongs with PlayBash among the strikes and PlayBash3 among the crosses. Search for
// the row to find where a script is declared, since its full declaration appears only once the
// macros are expanded.
#define QF_SCRIPTS_LIGHT_BURSTS(X) \
  X(PlayBash2, V)                  \
  X(PlayBlackAdrenalinerush, V)    \
  X(PlayStonecurse2, V) X(PlayBlackOverthrust, V) X(PlayEffect215, V) X(PlayCross, B)
// Rows stand side by side without commas because each one expands to a whole declaration with its
// own semicolon. Another macro that takes (name, sig) can be passed as X to build something else
// from the same rows.
#define QF_SCRIPTS_RINGS(X)                                                                        \
  X(PlayEffect61, V)                                                                               \
  X(PlayEffect71, V)                                                                               \
  X(PlayEffect72, V) X(PlayEffect73, V) X(PlayEffect81, V) X(PlayEffect140, V) X(PlayEffect180, V) \
      X(PlayChimneySmoke2, V)
// All seven rows carry B, so QF_EFFECT_RESULT_B and QF_EFFECT_PARAMS_B settle their shape. A
// change to either also reaches the B rows among the walls, spikes, light bursts, caster auras and
// waterfalls.
#define QF_SCRIPTS_STR_CUES(X)                                                      \
  X(PlayProvoke, B)                                                                 \
  X(PlayAspersio, B)                                                                \
  X(PlayLexdivina, B) X(PlayLord, B) X(PlayRepairweapon, B) X(PlayMaximizepower, B) \
      X(PlayKyrie, B)
// PlayFocus is the one row in all the lists with the code FI. A code that is new to the lists
// needs both its result and its parameter macro defined before the class below; otherwise the
// pasted name stays an unknown identifier and the class does not compile.
#define QF_SCRIPTS_CASTER_AURAS(X) \
  X(PlayFocus, FI)                 \
  X(PlayBerserk, B) X(PlayCartrevolution, B) X(SpawnTintedAfterimages, V)
// Casting rings and bands.
#define QF_SCRIPTS_CAST_RINGS(X)                                                                  \
  X(PlayCastRing, ISI)                                                                            \
  X(PlayRedCastCircle, S) X(PlayEffect441, V) X(PlayEffect454, V) X(PlayEffect367, V)             \
      X(PlayColourRing, SI) X(PlayFirewall2, SI) X(PlayTComfortMagic, SII) X(PlayEffect222, S)    \
          X(PlayEffect223, SI) X(PlayEffect261, SI) X(PlayEffect231, SI) X(PlayProvidence, SI)    \
              X(SpawnSpinningRing, SIII) X(PlayEffect514, S) X(PlayTeleportation2, SI)            \
                  X(PlayEffect343, SFF) X(PlayTwirl, SI)
// Letter pictures, sparks and electric arcs.
#define QF_SCRIPTS_LETTERS(X)                                                                     \
  X(PlayAsuraLetters, I)                                                                          \
  X(PlaySoulLetters, I) X(PlayHanmoonLetter, S) X(PlayTWhirlwindKick, SI) X(SpawnWhiteFlash, I)   \
      X(PlayEffect428, I) X(PlayEffect429, I) X(PlayEffect430, I) X(PlayTElectric, II)            \
          X(PlayElec1, II) X(PlayIncagility2, V)
// Falling petals, ghosts, angels and particle sprites.
#define QF_SCRIPTS_PETALS(X) \
  X(SpawnSakura, V)          \
  X(SpawnMapleLeaves, V) X(PlayFirearrow2, V) X(PlayGhost, I) X(SpawnAngelFeathers, II) \
      X(PlayEffect378, V) X(PlayEffect383, V)
// Fog, clouds and fireworks.
#define QF_SCRIPTS_FOG(X)                                                                        \
  X(SpawnFogLayers, I)                                                                           \
  X(SpawnFireworksBurst, V) X(PlayFireworksSound, V) X(SpawnCloudPuffs, SI) X(PlayEffect703, SI) \
      X(PlayEffect232, V) X(PlaySoulChange, V) X(PlaySoulChange2, V) X(PlayEffect224, V)
// Thrown, dropped and scattered pictures.
#define QF_SCRIPTS_THROWN(X)                                                              \
  X(ThrowItemIcon, SI)                                                                    \
  X(SpawnItemIconShower, I) X(SpawnDroppingPicture, SI) X(SpawnRadialBurst, SII)          \
      X(ThrowBoomerang, S) X(PlayCruShieldBoomerang3, S) X(PlayEffect309, V) X(PlayEmpShock, S)
// Waterfalls, magic rings and sparkles.
#define QF_SCRIPTS_WATERFALLS(X)                                                              \
  X(SpawnWaterfall, SIII)                                                                     \
  X(SpawnWaterfall2, III) X(SpawnWaterSpray, II) X(PlayJoblvup2, I) X(PlayMagicBlue, I)       \
      X(PlayTSound1, I) X(PlayWedding, S) X(SpawnBlueSparks, S) X(PlayEffect410, SI)          \
          X(PlayShieldCharge, B)
// Floating pictures, gemstones and ground marks.
#define QF_SCRIPTS_FLOATING(X)                                                               \
  X(SpawnFloatingIcons, SI)                                                                  \
  X(SpawnPictureBillboard, SI) X(SpawnDustClouds, I) X(PlaySafeline2, SI) X(PlaySafeline, SI) \
      X(PlayEffect374, SI) X(SpawnGroundPicture, SI) X(PlayEffect517, S)                     \
          X(SpawnFootprint, SI) X(SpawnGroundMark, SI)
// Body glows, poison fog, white lights and stone spikes.
#define QF_SCRIPTS_GLOWS(X)                                                                     \
  X(SpawnBodyGlow, I)                                                                           \
  X(SpawnPoisonFog, I) X(PlayEffect340, S) X(PlayWhitelight, SI) X(PlayWhitelight3, SI)         \
      X(PlayEffect522, V)

// Crosses, hit flashes, lens flares, shock waves, slashes, speed lines and strikes.
#define QF_SCRIPTS_CROSSES(X)                                                                   \
  X(PlayCruGrandCross, II)                                                                      \
  X(PlayCruGrandCross2, I) X(PlayBash3, V) X(PlayRogStealCoin, S) X(PlaySubdueTiger, SI)        \
      X(PlayEffect262, SI) X(PlayEffect276, SI) X(PlayApocalipsAttack, I) X(PlayChainCrush, I) \
          X(SpawnLineStreaks, I) X(PlayKiCannon, V) X(PlayMeteorAssault, I)                     \
              X(PlayRogBackStap, V) X(PlayMagicTarget, V)

// Sparkle bursts and lightning columns.
#define QF_SCRIPTS_BURSTS(X)                                                                  \
  X(PlayEffect310, V)                                                                         \
  X(PlayAbsorb2, SI) X(PlayTWarmMagic, SI) X(PlayThunderBall0001, SI) X(PlayEffect312, SI)    \
      X(PlayHealBurst, SI) X(SpawnLightningColumn, I)
// Kick and wind sweeps.
#define QF_SCRIPTS_SWEEPS(X)                                                                  \
  X(PlayTWindMagic, S)                                                                        \
  X(PlayTWindRelease, S) X(PlayTFlyingKick2, SI) X(PlayWindBlade, SI) X(PlayTEnergyRelease, I) \
      X(PlayEffect552, S)
// Ivy, wings, pillars and arrow streaks.
#define QF_SCRIPTS_IVY_WINGS(X)                                                               \
  X(PlayEffect436, S)                                                                         \
  X(PlayEffect437, S) X(PlayTMagicReflect, S) X(PlayWing003, S) X(SpawnIvyRing, SII)          \
      X(PlayBlessing2, SII) X(PlayWizardFirePillarB, SI) X(PlayEffect321, S)                  \
          X(PlayEffect487, S) X(PlayMonFingerFlick, V) X(PlayBlueIvy2, V) X(PlayHit22, V)     \
              X(PlaySharpShooting, V) X(PlayArrowVulcan, V)
// Monster-skill, status and named sprites.
#define QF_SCRIPTS_SPRITES(X)                                                             \
  X(PlaySkillSprite, I)                                                                   \
  X(PlayDemonstration, V) X(PlayStatusSprite, I) X(PlayNamedSprite, I) X(PlayEventSprites, I)
// The perimeter attack, the magic rod, the chat line, the thunderstorm particle, afterimages.
#define QF_SCRIPTS_PERIMETER(X) \
  X(PlayMagicRod, V)            \
  X(PlayPermeterAttack, S) X(SendMessage179, I) X(PlayThunderstormParticle, V) X(SpawnAfterimages, V)

// Every list above.
#define QF_SCRIPTED_EFFECT_LISTS(X) \
  QF_SCRIPTS_HIT_FLASHES(X) \
  QF_SCRIPTS_AURAS(X) \
  QF_SCRIPTS_BOLTS(X) \
  QF_SCRIPTS_STRIKES(X) \
  QF_SCRIPTS_WALLS(X) \
  QF_SCRIPTS_DECORATIONS(X) \
  QF_SCRIPTS_SETUPS(X) \
  QF_SCRIPTS_GUARD_RINGS(X) \
  QF_SCRIPTS_BURSTS(X) \
  QF_SCRIPTS_SWEEPS(X) \
  QF_SCRIPTS_IVY_WINGS(X) \
  QF_SCRIPTS_SPRITES(X) \
  QF_SCRIPTS_PERIMETER(X) \
  QF_SCRIPTS_MARKS(X) \
  QF_SCRIPTS_SPIKES(X) \
  QF_SCRIPTS_TRAPS(X) \
  QF_SCRIPTS_WIZARD_BURSTS(X) \
  QF_SCRIPTS_POISON(X) \
  QF_SCRIPTS_LIGHT_BURSTS(X) \
  QF_SCRIPTS_RINGS(X) \
  QF_SCRIPTS_STR_CUES(X) \
  QF_SCRIPTS_CASTER_AURAS(X) \
  QF_SCRIPTS_CAST_RINGS(X) \
  QF_SCRIPTS_LETTERS(X) \
  QF_SCRIPTS_PETALS(X) \
  QF_SCRIPTS_FOG(X) \
  QF_SCRIPTS_THROWN(X) \
  QF_SCRIPTS_WATERFALLS(X) \
  QF_SCRIPTS_FLOATING(X) \
  QF_SCRIPTS_GLOWS(X) \
  QF_SCRIPTS_CROSSES(X)

// Adds no data of its own: the body is nothing but member declarations made from the lists.
// GetScriptedEffects builds one instance on its first call and hands the same one to every caller,
// so whatever an effect must remember from frame to frame belongs in the EffectObject passed in or
// in the primitives it spawns. A field added here would be shared by all the effects running at
// once.
class ScriptedEffects : public EffectScripts {
 public:
// Turns one row into one declaration: X(PlayMjin22, SI) becomes void PlayMjin22(EffectObject& e,
// const char*, int32_t) override. No comma stands between e and the parameter macro, so a macro
// such as the one for SI has to bring its own leading comma. The override has the compiler check
// every row against EffectScripts.
#define QF_SCRIPT_DECL(name, sig) \
  QF_EFFECT_RESULT_##sig name(EffectObject& e QF_EFFECT_PARAMS_##sig) override;
  // A list left out of QF_SCRIPTED_EFFECT_LISTS declares nothing here, and the definitions of its
  // scripts then fail as members the class does not have. The order of the lists is free, since
  // each routine overrides a virtual that the base class has already placed. The helper macro is
  // dropped right after use, while the list macros stay defined for files that include this
  // header.
  QF_SCRIPTED_EFFECT_LISTS(QF_SCRIPT_DECL)
#undef QF_SCRIPT_DECL
};

// The set the dispatch runs while none is installed.
EffectScripts& GetScriptedEffects();
