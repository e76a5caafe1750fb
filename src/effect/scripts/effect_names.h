// Every resource name the effect scripts and the skill launcher use: textures, sprites (one
// name for the .spr and .act pair), waves and the numbered patterns of both ("%d"), written in
// UTF-8 once in effect_names.cpp and handed out in the code page. The data kit walks the same
// table to write a file for each name.
#pragma once

#include <cstddef>
#include <cstdint>

enum class EffectRes : uint16_t {
  // textures
  kLens1,
  kLens2,
  kRingBlue,
  kAlphaDown,
  kRingYellowUpper,
  kRingYellow,
  kDexAgiUp,
  kAgiUp,
  kSlow,
  kAcCenter2,
  kEndure,
  kFireArrowFrames,
  kIceArrow,
  kIce,
  kExplosionFrames,
  kAlphaCenterUpper,
  kAlphaCenter,
  kBigExplosion,
  kFireRing,
  kSmoke,
  kPondWater,
  kSand1,
  // sprites
  kParticle1,
  kParticle2,
  kParticle4,
  kParticle5,
  kParticle6,
  kParticle7,
  kBlessingSprite,
  kFireBallSprite,
  kShadow,
  kSightSprite,
  kThunderStormSprite,
  kCoinSprite,
  kAquaSprite,
  kChimneySmokeSprite,
  kTorchSprite,
  kChristmasSprite,
  kSnowSprite,
  // waves
  kWaveHit2,
  kWaveHit3,
  kWaveHit4,
  kWaveHit5,
  kWaveHit6,
  kWaveHeal,
  kWaveEndure,
  kWaveDetoxication,
  kWaveIncAgiDex,
  kWaveIncAgility,
  kWaveDecAgility,
  kWaveBlessing,
  kWaveFireArrowVariants,
  kWaveIceArrowVariants,
  kWaveSoulStrike,
  kWaveFireBall,
  kWaveFrostDiver2,
  kWaveNapalmBeat,
  kWaveBash,
  kWaveMagnumBreak,
  kWaveSteal,
  kWaveThunderStorm,
  kWaveGlassWall,
  kWaveTeleportation,
  kWaveReadyPortal,
  kWaveAqua,
  kWaveFistShake,
  kWaveNinjaThrow,
  kWaveFireWall,
  kWaveStoneCurse,
  kWaveWideConfuse,
  kWaveWideSleep,
  // ground marks, spikes, traps, bursts, poison, light bursts, rings and caster auras
  kLockOn128,
  kParty,
  kCurse,
  kMagicViolet,
  kMagicGreen,
  kMagicRed,
  kStone,
  kThunderPang,
  kPokjukD,
  kPlazmaBlastA,
  kPlazmaBlastB,
  kThunderBallA,
  kThunderBallB,
  kThunderBallC,
  kThunderBallD,
  kThunderBallE,
  kThunderBallF,
  kTwirlSoft,
  kThunderCenter,
  kFashasha,
  kWaterOutA,
  kWaterOutB,
  kWaterOutC,
  kFireIvy,
  kRingLiner,
  kParticle3,
  kSpearSprite,
  kWaterballSprite,
  kPoisonHitSprite,
  kDarkBreathSprite,
  kWaveEarthSpike,
  kWaveIceWall,
  kWaveFrostDiver,
  kWaveStormGust,
  kWaveShockwaveTrap,
  kWaveFlasher,
  kWaveRemoveTrap,
  kWaveBlitzBeatFirst,
  kWaveBlitzBeat,
  kWaveDetecting,
  kWaveSightrasher,
  kWaveWaterball,
  kWaveFireIvy,
  kWaveEnchantPoison,
  kWavePoisonAttack,
  kWaveSonicBlow,
  kWaveCloaking,
  kWaveAdrenalineRushA,
  kWaveAdrenalineRushB,
  kWaveStoneCurseHit,
  kWaveOverthrust,
  kWaveSignum,
  kWaveConcentration,
  kCount
};

enum class EffectResKind : uint8_t { kTexture, kSprite, kWave };

struct EffectResRow {
  EffectRes id;
  EffectResKind kind;
  const char* utf8;  // a pattern when `variants` is above 0: "%d" takes 1 to `variants`
  int8_t variants;
};

// The name in the code page: a texture or wave name, a sprite's name without its extension, or a
// pattern.
const char* EffectResName(EffectRes id);
// A sprite's .spr and .act names.
const char* EffectSprName(EffectRes id);
const char* EffectActName(EffectRes id);
// Entry n (1 and up) of a numbered pattern, in the code page.
const char* EffectResVariant(EffectRes id, int n);
// Every row, in the order of EffectRes.
const EffectResRow* EffectResRows(size_t* count);
