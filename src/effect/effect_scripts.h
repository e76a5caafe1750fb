// EffectScripts: the per-effect routines that the effect-id dispatch calls, one virtual per
// routine with its own arguments (the effect first). Every base routine does nothing; the
// routines that report their end return true, so such an effect runs until its duration. The
// scripted effects (effect/scripts) override the routines built so far and run unless a test or
// tool installs another subclass (SetEffectScripts).
#pragma once

#include <cstdint>

// Turns one list of routine names into three things that have to agree: the numbers that step rows
// carry, the virtual methods that do the work, and the name strings in effect_scripts.cpp. The
// signature letters of an entry pick its parameter list and result type by token pasting, so
// adding a routine with a known signature takes one new entry. A row names its routine by
// EffectRoutine, and the call goes to the object GetEffectScripts returns. That object is shared
// by the effects, so the effect to work on is passed to each routine as its first argument.
class EffectObject;

// Every routine as X(name, signature). Signatures: V none, B none returning bool, I int, II, III,
// S a name (code-page bytes, never null), SI, SII, SIII, ISI, SFF, FI (F a float).
#define QF_EFFECT_ROUTINES(X) \
  X(PlayAbsorb2, SI) X(PlayApocalipsAttack, I) X(PlayAqua, V) X(PlayArrowVulcan, V) \
  X(PlayAspersio, B) X(PlayAssasinEnchantpoison, V) X(PlayAssasinEnchantpoison3, V) \
  X(PlayAssasinSonicblow, V) X(PlayAsuraLetters, I) X(PlayBash, V) X(PlayBash2, V) X(PlayBash3, V) \
  X(PlayBerserk, B) X(PlayBlackAdrenalinerush, V) X(PlayBlackMaximizePowerSwordBic, S) \
  X(PlayBlackOverthrust, V) X(PlayBlessing, V) X(PlayBlessing2, SII) X(PlayBlueIvy2, V) \
  X(PlayCartrevolution, B) X(PlayCastRing, ISI) X(PlayChainCrush, I) X(PlayChimneySmoke, V) \
  X(PlayChimneySmoke2, V) X(PlayChristmas, V) X(PlayColourRing, SI) X(PlayCross, B) \
  X(PlayCruGrandCross, II) X(PlayCruGrandCross2, I) X(PlayCruShieldBoomerang3, S) \
  X(PlayDecagility, V) X(PlayDemonstration, V) X(PlayDetoxication, V) X(PlayEarthSpike, I) \
  X(PlayEffect0, V) X(PlayEffect132, V) X(PlayEffect137, V) X(PlayEffect140, V) \
  X(PlayEffect164, V) X(PlayEffect171, V) X(PlayEffect180, V) X(PlayEffect215, V) \
  X(PlayEffect216, V) X(PlayEffect217, V) X(PlayEffect222, S) X(PlayEffect223, SI) \
  X(PlayEffect224, V) X(PlayEffect231, SI) X(PlayEffect232, V) X(PlayEffect261, SI) \
  X(PlayEffect262, SI) X(PlayEffect27, V) X(PlayEffect276, SI) X(PlayEffect309, V) \
  X(PlayEffect310, V) X(PlayEffect312, SI) X(PlayEffect317, I) X(PlayEffect321, S) \
  X(PlayEffect33, V) X(PlayEffect340, S) X(PlayEffect343, SFF) X(PlayEffect36, V) \
  X(PlayEffect367, V) X(PlayEffect374, SI) X(PlayEffect378, V) X(PlayEffect383, V) \
  X(PlayEffect410, SI) X(PlayEffect428, I) X(PlayEffect429, I) X(PlayEffect430, I) \
  X(PlayEffect436, S) X(PlayEffect437, S) X(PlayEffect441, V) X(PlayEffect45, V) \
  X(PlayEffect454, V) X(PlayEffect487, S) X(PlayEffect51, V) X(PlayEffect514, S) \
  X(PlayEffect517, S) X(PlayEffect522, V) X(PlayEffect552, S) X(PlayEffect561, I) \
  X(PlayEffect61, V) X(PlayEffect703, SI) X(PlayEffect71, V) X(PlayEffect72, V) X(PlayEffect73, V) \
  X(PlayEffect81, V) X(PlayEffect9, V) X(PlayElec1, II) X(PlayEmpShock, S) X(PlayEndure, V) \
  X(PlayEventSprites, I) X(PlayFireArrows, V) X(PlayFireBall, V) X(PlayFirearrow2, V) \
  X(PlayFireball2, V) X(PlayFirering, V) X(PlayFirewall2, SI) X(PlayFireworksSound, V) \
  X(PlayFocus, FI) X(PlayFrostdiver, V) X(PlayFrostdiver2, V) X(PlayGhost, I) \
  X(PlayHanmoonLetter, S) X(PlayHeal, V) X(PlayHeal2, V) X(PlayHealBurst, SI) X(PlayHit2, I) \
  X(PlayHit22, V) X(PlayHit3, V) X(PlayHit4, V) X(PlayHit5, V) X(PlayHit6, V) \
  X(PlayHunterBlitzbeat, V) X(PlayHunterDetecting, V) X(PlayHunterFlasher, V) \
  X(PlayHunterRemovetrap, V) X(PlayIcearrow, V) X(PlayIncagidex, V) X(PlayIncagility, V) \
  X(PlayIncagility2, V) X(PlayJoblvup2, I) X(PlayKiCannon, V) X(PlayKyrie, B) \
  X(PlayKyrieGuard, SI) X(PlayLexdivina, B) X(PlayLockon128, V) X(PlayLockon1282, V) \
  X(PlayLord, B) X(PlayMaemor, B) X(PlayMagicBlue, I) X(PlayMagicRed, V) X(PlayMagicRod, V) \
  X(PlayMagicTarget, V) X(PlayMagicViolet2, V) X(PlayMagnumbreak, V) X(PlayMaximizepower, B) \
  X(PlayMeteorAssault, I) X(PlayMjin2, S) X(PlayMjin22, SI) X(PlayMjin222, SII) X(PlayMjin23, S) \
  X(PlayMonFingerFlick, V) X(PlayNamedSprite, I) X(PlayNapalmbeat, V) X(PlayParty, V) \
  X(PlayPermeterAttack, S) X(PlayPondWater, V) X(PlayPortal, V) X(PlayProvidence, SI) \
  X(PlayProvoke, B) X(PlayReadyportal, V) X(PlayReadyportal2, V) X(PlayRedCastCircle, S) \
  X(PlayRepairweapon, B) X(PlayRingBlue, V) X(PlayRingYellow, V) X(PlayRogBackStap, V) \
  X(PlayRogStealCoin, S) X(PlaySafeline, SI) X(PlaySafeline2, SI) X(PlaySafetywall, B) \
  X(PlaySafetywall2, S) X(PlaySand1, V) X(PlaySharpShooting, V) X(PlayShieldCharge, B) \
  X(PlayShockwaveTrap, I) X(PlaySight, V) X(PlaySight2, V) X(PlaySkillSprite, I) \
  X(PlaySoulChange, V) X(PlaySoulChange2, V) X(PlaySoulLetters, I) X(PlaySoulstrike, I) \
  X(PlayStatusSprite, I) X(PlaySteal, V) X(PlayStonecurse2, V) X(PlayStormgust, B) \
  X(PlaySubdueTiger, SI) X(PlayTCasting, S) X(PlayTComfortMagic, SII) X(PlayTElectric, II) \
  X(PlayTEnergyRelease, I) X(PlayTFlyingKick2, SI) X(PlayTMagicReflect, S) X(PlayTSound1, I) \
  X(PlayTWarmMagic, SI) X(PlayTWhirlwindKick, SI) X(PlayTWindMagic, S) X(PlayTWindRelease, S) \
  X(PlayTeleportation, V) X(PlayTeleportation2, SI) X(PlayTeleportation3, S) \
  X(PlayThunderBall0001, SI) X(PlayThunderPlasma, I) X(PlayThunderstorm2, V) \
  X(PlayThunderstormParticle, V) X(PlayTorch01, V) X(PlayTwirl, SI) X(PlayWedding, S) \
  X(PlayWhitelight, SI) X(PlayWhitelight2, S) X(PlayWhitelight3, SI) X(PlayWindBlade, SI) \
  X(PlayWindWalk, I) X(PlayWing003, S) X(PlayWizardEarthspike2, V) X(PlayWizardFireIvy, V) \
  X(PlayWizardFirePillarB, SI) X(PlayWizardIcewall, V) X(PlayWizardSightrasher, V) \
  X(PlayWizardWaterballChulung, V) X(PlayWizardWaterballChulung2, V) X(SendMessage179, I) \
  X(SpawnAfterimages, V) X(SpawnAngelFeathers, II) X(SpawnBlueSparks, S) X(SpawnBodyGlow, I) \
  X(SpawnCloudPuffs, SI) X(SpawnDroppingPicture, SI) X(SpawnDustClouds, I) X(SpawnEndlessRing, SI) \
  X(SpawnFireworksBurst, V) X(SpawnFloatingIcons, SI) X(SpawnFogLayers, I) X(SpawnFootprint, SI) \
  X(SpawnGhostLights, I) X(SpawnGroundMark, SI) X(SpawnGroundPicture, SI) X(SpawnImpactDecal, SII) \
  X(SpawnItemIconShower, I) X(SpawnIvyRing, SII) X(SpawnLightningColumn, I) X(SpawnLineStreaks, I) \
  X(SpawnMapleLeaves, V) X(SpawnPictureBillboard, SI) X(SpawnPoisonFog, I) \
  X(SpawnRadialBurst, SII) X(SpawnSakura, V) X(SpawnSnow, V) X(SpawnSparkleDisc, SI) \
  X(SpawnSpinningRing, SIII) X(SpawnSuperAura, II) X(SpawnSuperAura2, II) \
  X(SpawnTintedAfterimages, V) X(SpawnWaterSpray, II) X(SpawnWaterfall, SIII) \
  X(SpawnWaterfall2, III) X(SpawnWhiteFlash, I) X(ThrowBoomerang, S) X(ThrowItemIcon, SI)

// The parameter lists of the signatures, after the effect.
#define QF_EFFECT_PARAMS_V
#define QF_EFFECT_PARAMS_B
// The comma belongs to the list because the macro is pasted directly after the effect parameter. V
// and B are empty, so no stray comma is left for them: an II entry becomes name(EffectObject&
// effect, int32_t, int32_t), a V entry name(EffectObject& effect). Without the comma the
// declaration below would not compile.
#define QF_EFFECT_PARAMS_I , int32_t
#define QF_EFFECT_PARAMS_II , int32_t, int32_t
#define QF_EFFECT_PARAMS_III , int32_t, int32_t, int32_t
#define QF_EFFECT_PARAMS_S , const char*
#define QF_EFFECT_PARAMS_SI , const char*, int32_t
#define QF_EFFECT_PARAMS_SII , const char*, int32_t, int32_t
#define QF_EFFECT_PARAMS_SIII , const char*, int32_t, int32_t, int32_t
// The letters give the argument order. ISI takes a number, the name and a number, so
// Call(R::PlayCastRing, 45, "effect\\ring_yellow.tga", 1) puts 45 before the texture, while SII
// starts with the name.
#define QF_EFFECT_PARAMS_ISI , int32_t, const char*, int32_t
#define QF_EFFECT_PARAMS_SFF , const char*, float, float
#define QF_EFFECT_PARAMS_FI , float, int32_t
#define QF_EFFECT_RESULT_V void
// B is the one signature with a result. A new signature needs a line in both groups here and a
// QF_EFFECT_BODY_ macro in effect_scripts.cpp, whose body has to return a value if the result is
// not void.
#define QF_EFFECT_RESULT_B bool
#define QF_EFFECT_RESULT_I void
#define QF_EFFECT_RESULT_II void
#define QF_EFFECT_RESULT_III void
#define QF_EFFECT_RESULT_S void
#define QF_EFFECT_RESULT_SI void
#define QF_EFFECT_RESULT_SII void
#define QF_EFFECT_RESULT_SIII void
#define QF_EFFECT_RESULT_ISI void
#define QF_EFFECT_RESULT_SFF void
#define QF_EFFECT_RESULT_FI void

// The routines by number, in the order of QF_EFFECT_ROUTINES.
enum class EffectRoutine : uint16_t {
// Entries count up from 0, so PlayAbsorb2 is 0 and kCount equals the number of routines.
// kRoutineNames is expanded from the same list and indexed by these values. Inserting an entry
// renumbers all that follow it, so the numbers should not be stored outside the program.
#define QF_EFFECT_ROUTINE_ENUM(name, sig) name,
  QF_EFFECT_ROUTINES(QF_EFFECT_ROUTINE_ENUM)
#undef QF_EFFECT_ROUTINE_ENUM
  kCount
};

// The routine's name ("PlayHeal"), for traces and tests.
const char* EffectRoutineName(EffectRoutine routine);

// SetEffectScripts stores a bare pointer to such an object, so it has to stay alive until another
// one, or null, is installed. A subclass overrides the routines it wants; the rest fall back to
// the empty bodies of this class and not to the scripted effects.
class EffectScripts {
 public:
  // Virtual so that deleting a subclass through an EffectScripts pointer also runs the subclass's
  // destructor.
  virtual ~EffectScripts() = default;
// X(PlayHeal, V) becomes virtual void PlayHeal(EffectObject& effect), and X(PlayCross, B) becomes
// virtual bool PlayCross(EffectObject& effect). Mark overrides with override: if the letters of an
// entry change, the compiler then reports the old method instead of leaving it as an overload that
// is not called.
#define QF_EFFECT_ROUTINE_DECL(name, sig) \
  virtual QF_EFFECT_RESULT_##sig name(EffectObject& effect QF_EFFECT_PARAMS_##sig);
  QF_EFFECT_ROUTINES(QF_EFFECT_ROUTINE_DECL)
#undef QF_EFFECT_ROUTINE_DECL
};

// The routines the dispatch calls (the scripted effects until a subclass is installed).
EffectScripts& GetEffectScripts();
// Installs routines (null: the scripted effects again); the caller keeps ownership.
void SetEffectScripts(EffectScripts* scripts);
