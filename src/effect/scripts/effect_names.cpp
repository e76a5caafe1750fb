// The effect resource names (UTF-8 here, code page 949 once converted).
#include "effect/scripts/effect_names.h"

#include <array>
#include <cstdio>
#include <string>

#include "session/tables/code_page_text.h"

namespace {

using K = EffectResKind;
using R = EffectRes;

// Each row holds the id, the resource kind, the UTF-8 path and the number of numbered variants.
// The position of a row is its index, so a new id needs its row at the same place as its
// enumerator. A count above 0 means the path is a printf pattern that must hold exactly one int
// conversion, numbered from 1: "asura1%d" with 6 stands for asura11 to asura16. With a count of 0
// the path is used as it stands. Sprite rows carry no extension, because the .spr and .act endings
// are added during conversion.
constexpr EffectResRow kRows[] = {
    {R::kLens1, K::kTexture, "effect\\lens1.tga", 0},
    {R::kLens2, K::kTexture, "effect\\lens2.tga", 0},
    {R::kRingBlue, K::kTexture, "effect\\ring_blue.tga", 0},
    {R::kAlphaDown, K::kTexture, "effect\\alpha_down.tga", 0},
    {R::kRingYellowUpper, K::kTexture, "EFFECT\\RING_YELLOW.TGA", 0},
    {R::kRingYellow, K::kTexture, "effect\\ring_yellow.tga", 0},
    {R::kDexAgiUp, K::kTexture, "effect\\dex_agi_up.bmp", 0},
    {R::kAgiUp, K::kTexture, "effect\\agi_up.bmp", 0},
    {R::kSlow, K::kTexture, "effect\\slow.bmp", 0},
    {R::kAcCenter2, K::kTexture, "effect\\ac_center2.tga", 0},
    {R::kEndure, K::kTexture, "effect\\endure.tga", 0},
    {R::kFireArrowFrames, K::kTexture, "effect\\불화살%d.tga", 6},
    {R::kIceArrow, K::kTexture, "effect\\icearrow.tga", 0},
    {R::kIce, K::kTexture, "effect\\ice.tga", 0},
    {R::kExplosionFrames, K::kTexture, "effect\\폭발%d.TGA", 8},
    {R::kAlphaCenterUpper, K::kTexture, "EFFECT\\alpha_center.tga", 0},
    {R::kAlphaCenter, K::kTexture, "effect\\alpha_center.tga", 0},
    {R::kBigExplosion, K::kTexture, "effect\\대폭발.tga", 0},
    {R::kFireRing, K::kTexture, "effect\\FireRing.tga", 0},
    {R::kSmoke, K::kTexture, "effect\\smoke.tga", 0},
    {R::kPondWater, K::kTexture, "effect\\pond_water.bmp", 0},
    {R::kSand1, K::kTexture, "effect\\sand1.bmp", 0},
    {R::kParticle1, K::kSprite, "이팩트\\particle1", 0},
    {R::kParticle2, K::kSprite, "이팩트\\particle2", 0},
    {R::kParticle4, K::kSprite, "이팩트\\particle4", 0},
    {R::kParticle5, K::kSprite, "이팩트\\particle5", 0},
    {R::kParticle6, K::kSprite, "이팩트\\particle6", 0},
    {R::kParticle7, K::kSprite, "이팩트\\particle7", 0},
    {R::kBlessingSprite, K::kSprite, "이팩트\\축복", 0},
    {R::kFireBallSprite, K::kSprite, "이팩트\\fireball", 0},
    {R::kShadow, K::kSprite, "Shadow", 0},
    {R::kSightSprite, K::kSprite, "이팩트\\Sight", 0},
    {R::kThunderStormSprite, K::kSprite, "이팩트\\썬더스톰", 0},
    {R::kCoinSprite, K::kSprite, "이팩트\\동전", 0},
    {R::kAquaSprite, K::kSprite, "이팩트\\성수뜨기", 0},
    {R::kChimneySmokeSprite, K::kSprite, "이팩트\\굴뚝연기", 0},
    {R::kTorchSprite, K::kSprite, "이팩트\\torch_01", 0},
    {R::kChristmasSprite, K::kSprite, "이팩트\\크리스마스", 0},
    {R::kSnowSprite, K::kSprite, "이팩트\\ef_snow", 0},
    {R::kWaveHit2, K::kWave, "effect\\EF_hit2.wav", 0},
    {R::kWaveHit3, K::kWave, "effect\\EF_hit3.wav", 0},
    {R::kWaveHit4, K::kWave, "effect\\EF_hit4.wav", 0},
    {R::kWaveHit5, K::kWave, "effect\\EF_hit5.wav", 0},
    {R::kWaveHit6, K::kWave, "effect\\EF_hit6.wav", 0},
    {R::kWaveHeal, K::kWave, "_heal_effect.wav", 0},
    {R::kWaveEndure, K::kWave, "effect\\EF_Endure.wav", 0},
    {R::kWaveDetoxication, K::kWave, "effect\\EF_Detoxication.wav", 0},
    {R::kWaveIncAgiDex, K::kWave, "effect\\EF_IncAgiDex.wav", 0},
    {R::kWaveIncAgility, K::kWave, "effect\\EF_IncAgility.wav", 0},
    {R::kWaveDecAgility, K::kWave, "effect\\EF_DecAgility.wav", 0},
    {R::kWaveBlessing, K::kWave, "effect\\EF_Blessing.wav", 0},
    {R::kWaveFireArrowVariants, K::kWave, "effect\\EF_FireArrow%d.wav", 3},
    {R::kWaveIceArrowVariants, K::kWave, "effect\\EF_IceArrow%d.wav", 3},
    {R::kWaveSoulStrike, K::kWave, "effect\\EF_SoulStrike.wav", 0},
    {R::kWaveFireBall, K::kWave, "effect\\EF_FireBall.wav", 0},
    {R::kWaveFrostDiver2, K::kWave, "effect\\EF_FrostDiver2.wav", 0},
    {R::kWaveNapalmBeat, K::kWave, "effect\\EF_NapalmBeat.wav", 0},
    {R::kWaveBash, K::kWave, "effect\\EF_Bash.wav", 0},
    {R::kWaveMagnumBreak, K::kWave, "effect\\EF_MagnumBreak.wav", 0},
    {R::kWaveSteal, K::kWave, "effect\\EF_Steal.wav", 0},
    {R::kWaveThunderStorm, K::kWave, "effect\\EF_ThunderStorm.wav", 0},
    {R::kWaveGlassWall, K::kWave, "effect\\EF_GlassWall.wav", 0},
    {R::kWaveTeleportation, K::kWave, "effect\\EF_Teleportation.wav", 0},
    {R::kWaveReadyPortal, K::kWave, "effect\\EF_ReadyPortal.wav", 0},
    {R::kWaveAqua, K::kWave, "effect\\EF_Aqua.wav", 0},
    {R::kWaveFistShake, K::kWave, "effect\\mon_아수라 패황권.wav", 0},
    {R::kWaveNinjaThrow, K::kWave, "effect\\닌자_던지기.wav", 0},
    {R::kWaveFireWall, K::kWave, "effect\\EF_FireWall.wav", 0},
    {R::kWaveStoneCurse, K::kWave, "_stonecurse.wav", 0},
    {R::kWaveWideConfuse, K::kWave, "amon_ra_die01.wav", 0},
    {R::kWaveWideSleep, K::kWave, "effect\\widesleep.wav", 0},
    {R::kThunderCenter, K::kTexture, "effect\\thunder_center.bmp", 0},
    {R::kPok1, K::kTexture, "effect\\pok1.tga", 0},
    {R::kPok3, K::kTexture, "effect\\pok3.tga", 0},
    {R::kThunderBall2, K::kTexture, "effect\\thunder_ball_0002.bmp", 0},
    {R::kThunderBall3, K::kTexture, "effect\\thunder_ball_0003.bmp", 0},
    {R::kMeteoCometB, K::kTexture, "effect\\meteo_comet_b.bmp", 0},
    {R::kMeteoCometC, K::kTexture, "effect\\meteo_comet_c.bmp", 0},
    {R::kGuardK2, K::kTexture, "effect\\guardK2.tga", 0},
    {R::kA01, K::kTexture, "effect\\a01.bmp", 0},
    {R::kCloud11, K::kTexture, "effect\\cloud11.tga", 0},
    {R::kRingRed, K::kTexture, "effect\\ring_red.tga", 0},
    {R::kMagicViolet, K::kTexture, "effect\\magic_violet.tga", 0},
    {R::kBlueIvy, K::kTexture, "effect\\blue_ivy.bmp", 0},
    {R::kSuperFrames, K::kTexture, "effect\\super%d.bmp", 5},
    {R::kGhost, K::kTexture, "effect\\ghost.bmp", 0},
    {R::kFreezingCircle, K::kTexture, "effect\\freezing_circle.bmp", 0},
    {R::kWhitelight, K::kTexture, "effect\\whitelight.tga", 0},
    {R::kThunderstormParticle, K::kTexture, "effect\\썬더스톰파티클.tga", 0},
    {R::kRingWhite, K::kTexture, "effect\\ring_white.tga", 0},
    {R::kRingPurple, K::kTexture, "effect\\ring_purple.tga", 0},
    {R::kGuardK, K::kTexture, "effect\\guardK.tga", 0},
    {R::kWhite02, K::kTexture, "effect\\white02.bmp", 0},
    {R::kThunderBall1, K::kTexture, "effect\\thunder_ball_0001.bmp", 0},
    {R::kWind270, K::kTexture, "effect\\270바람.tga", 0},
    {R::kWing003, K::kTexture, "effect\\wing003.bmp", 0},
    {R::kFireIvy, K::kTexture, "effect\\fire_ivy.bmp", 0},
    {R::kRingBlack, K::kTexture, "effect\\ring_black.tga", 0},
    {R::kMjin2, K::kTexture, "effect\\mjin2.tga", 0},
    {R::kMjin, K::kTexture, "effect\\mjin.tga", 0},
    {R::kMagicCircle1Frames, K::kTexture, "effect\\마법진1-%d.bmp", 3},
    {R::kMagicCircle2Frames, K::kTexture, "effect\\마법진2-%d.bmp", 3},
    {R::kGlow04, K::kTexture, "effect\\glow04.bmp", 0},
    {R::kPikapika2, K::kTexture, "effect\\pikapika2.bmp", 0},
    {R::kExplosive128, K::kTexture, "effect\\explosive_1_128.bmp", 0},
    {R::kBbbb, K::kTexture, "effect\\bbbb.bmp", 0},
    {R::kMpa3, K::kTexture, "effect\\mpa3.tga", 0},
    {R::kInnerForceSprite, K::kSprite, "이팩트\\침투경_", 0},
    {R::kWinkSprite, K::kSprite, "이팩트\\wink", 0},
    {R::kFvoiceSprite, K::kSprite, "이팩트\\fvoice", 0},
    {R::kDemonstrationSprite, K::kSprite, "이팩트\\데몬스트레이션", 0},
    {R::kCconfineSprite, K::kSprite, "이팩트\\cconfine", 0},
    {R::kStopSprite, K::kSprite, "이팩트\\스톱", 0},
    {R::kVallentineSprite, K::kSprite, "이팩트\\vallentine", 0},
    {R::kVallentine05Sprite, K::kSprite, "이팩트\\05vallentine", 0},
    {R::kFastSprite, K::kSprite, "이팩트\\fast", 0},
    {R::kQf2EffectSprite, K::kSprite, "이팩트\\qf2effect", 0},
    {R::kNamedSprite0, K::kSprite, "이팩트\\캐슬링", 0},
    {R::kNamedSprite1, K::kSprite, "이팩트\\블러드러스트", 0},
    {R::kNamedSprite2, K::kSprite, "이팩트\\item_thunder", 0},
    {R::kNamedSprite3, K::kSprite, "이팩트\\item_cloud", 0},
    {R::kNamedSprite4, K::kSprite, "이팩트\\item_curse", 0},
    {R::kNamedSprite5, K::kSprite, "이팩트\\item_zzz", 0},
    {R::kNamedSprite6, K::kSprite, "이팩트\\item_rain", 0},
    {R::kNamedSprite7, K::kSprite, "이팩트\\m_ef01", 0},
    {R::kNamedSprite8, K::kSprite, "이팩트\\m_ef02", 0},
    {R::kNamedSprite9, K::kSprite, "이팩트\\m_ef03", 0},
    {R::kNamedSprite10, K::kSprite, "이팩트\\m_ef04", 0},
    {R::kNamedSprite11, K::kSprite, "이팩트\\m_ef05", 0},
    {R::kNamedSprite12, K::kSprite, "이팩트\\m_ef06", 0},
    {R::kNamedSprite13, K::kSprite, "이팩트\\m_ef07", 0},
    {R::kNamedSprite14, K::kSprite, "이팩트\\합격_", 0},
    {R::kNamedSprite15, K::kSprite, "이팩트\\그림자베기", 0},
    {R::kNamedSprite16, K::kSprite, "이팩트\\다다미", 0},
    {R::kNamedSprite17, K::kSprite, "이팩트\\안개베기", 0},
    {R::kNamedSprite18, K::kSprite, "이팩트\\일섬", 0},
    {R::kNamedSprite19, K::kSprite, "이팩트\\화염진", 0},
    {R::kNamedSprite20, K::kSprite, "이팩트\\데스페라도", 0},
    {R::kNamedSprite21, K::kSprite, "이팩트\\라이트닝스피어", 0},
    {R::kNamedSprite22, K::kSprite, "이팩트\\블라인드스피어", 0},
    {R::kNamedSprite23, K::kSprite, "이팩트\\포이즌스피어", 0},
    {R::kNamedSprite24, K::kSprite, "이팩트\\프리징스피어", 0},
    {R::kNamedSprite25, K::kSprite, "이팩트\\플레어스피어", 0},
    {R::kNamedSprite26, K::kSprite, "이팩트\\래피드샤워", 0},
    {R::kNamedSprite27, K::kSprite, "이팩트\\매지컬불릿", 0},
    {R::kNamedSprite28, K::kSprite, "이팩트\\스프레드", 0},
    {R::kNamedSprite29, K::kSprite, "이팩트\\트래킹", 0},
    {R::kNamedSprite30, K::kSprite, "이팩트\\트리플액션", 0},
    {R::kNamedSprite31, K::kSprite, "이팩트\\어스퀘이크", 0},
    {R::kNamedSprite32, K::kSprite, "이팩트\\폭죽_러브", 0},
    {R::kNamedSprite33, K::kSprite, "이팩트\\폭죽_화이트데이", 0},
    {R::kNamedSprite34, K::kSprite, "이팩트\\폭죽_발렌타인", 0},
    {R::kNamedSprite35, K::kSprite, "이팩트\\폭죽_생일", 0},
    {R::kNamedSprite36, K::kSprite, "이팩트\\폭죽_크리스마스", 0},
    {R::kNamedSprite37, K::kSprite, "이팩트\\mobile_ef04", 0},
    {R::kWaveAbsorb, K::kWave, "effect\\흡기.wav", 0},
    {R::kWaveKyrieGuard, K::kWave, "effect\\kyrie_guard.wav", 0},
    {R::kWaveSwordBic, K::kWave, "effect\\black_maximize_power_sword_bic.wav", 0},
    {R::kWavePortal, K::kWave, "effect\\EF_Portal.wav", 0},
    {R::kWaveFingerFlick, K::kWave, "effect\\mon_탄지신통.wav", 0},
    {R::kWaveInnerForce, K::kWave, "effect\\mon_침투경.wav", 0},
    {R::kWaveBloodLust, K::kWave, "effect\\h_blood_lust.wav", 0},
    {R::kWaveFireHit, K::kWave, "effect\\ef_firehit.wav", 0},
    {R::kWaveItemFireworks, K::kWave, "effect\\itempokjuk.wav", 0},
    {R::kWaveVallentine, K::kWave, "effect\\vallentine.wav", 0},
    {R::kWaveMagicRod, K::kWave, "effect\\sage_magic rod.wav", 0},
    {R::kWavePermeterAttack, K::kWave, "permeter_attack.wav", 0},
    {R::kLockOn128, K::kTexture, "effect\\LockOn128.tga", 0},
    {R::kParty, K::kTexture, "effect\\party.tga", 0},
    {R::kCurse, K::kTexture, "effect\\curse.bmp", 0},
    {R::kMagicGreen, K::kTexture, "effect\\magic_green.tga", 0},
    {R::kMagicRed, K::kTexture, "effect\\magic_red.tga", 0},
    {R::kStone, K::kTexture, "effect\\stone.bmp", 0},
    {R::kThunderPang, K::kTexture, "effect\\thunder_pang.bmp", 0},
    {R::kPokjukD, K::kTexture, "effect\\pokjuk_d.bmp", 0},
    {R::kPlazmaBlastA, K::kTexture, "effect\\thunder_plazma_blast_a.bmp", 0},
    {R::kPlazmaBlastB, K::kTexture, "effect\\thunder_plazma_blast_b.bmp", 0},
    {R::kThunderBallA, K::kTexture, "effect\\thunder_ball_a.bmp", 0},
    {R::kThunderBallB, K::kTexture, "effect\\thunder_ball_b.bmp", 0},
    {R::kThunderBallC, K::kTexture, "effect\\thunder_ball_c.bmp", 0},
    {R::kThunderBallD, K::kTexture, "effect\\thunder_ball_d.bmp", 0},
    {R::kThunderBallE, K::kTexture, "effect\\thunder_ball_e.bmp", 0},
    {R::kThunderBallF, K::kTexture, "effect\\thunder_ball_f.bmp", 0},
    {R::kTwirlSoft, K::kTexture, "effect\\twirl_soft.bmp", 0},
    {R::kFashasha, K::kTexture, "effect\\fashasha.tga", 0},
    {R::kWaterOutA, K::kTexture, "effect\\water_out_a.bmp", 0},
    {R::kWaterOutB, K::kTexture, "effect\\water_out_b.bmp", 0},
    {R::kWaterOutC, K::kTexture, "effect\\water_out_c.bmp", 0},
    {R::kRingLiner, K::kTexture, "effect\\ring_liner.tga", 0},
    {R::kParticle3, K::kSprite, "이팩트\\particle3", 0},
    {R::kSpearSprite, K::kSprite, "이팩트\\창", 0},
    {R::kWaterballSprite, K::kSprite, "이팩트\\Waterball", 0},
    {R::kPoisonHitSprite, K::kSprite, "이팩트\\PoisonHit", 0},
    {R::kDarkBreathSprite, K::kSprite, "이팩트\\DarkBreath", 0},
    {R::kWaveEarthSpike, K::kWave, "effect\\wizard_earthspike.wav", 0},
    {R::kWaveIceWall, K::kWave, "effect\\wizard_icewall.wav", 0},
    {R::kWaveFrostDiver, K::kWave, "effect\\EF_FrostDiver.wav", 0},
    {R::kWaveStormGust, K::kWave, "effect\\wizard_stormgust.wav", 0},
    {R::kWaveShockwaveTrap, K::kWave, "effect\\hunter_shockwavetrap.wav", 0},
    {R::kWaveFlasher, K::kWave, "effect\\hunter_flasher.wav", 0},
    {R::kWaveRemoveTrap, K::kWave, "effect\\hunter_removetrap.wav", 0},
    {R::kWaveBlitzBeatFirst, K::kWave, "effect\\hunter_blitzbeat_1st.wav", 0},
    {R::kWaveBlitzBeat, K::kWave, "effect\\hunter_blitzbeat.wav", 0},
    {R::kWaveDetecting, K::kWave, "effect\\hunter_detecting.wav", 0},
    {R::kWaveSightrasher, K::kWave, "effect\\wizard_sightrasher.wav", 0},
    {R::kWaveWaterball, K::kWave, "effect\\wizard_waterball_chulung.wav", 0},
    {R::kWaveFireIvy, K::kWave, "effect\\wizard_fire_ivy.wav", 0},
    {R::kWaveEnchantPoison, K::kWave, "effect\\assasin_enchantpoison.wav", 0},
    {R::kWavePoisonAttack, K::kWave, "effect\\EF_PoisonAttack.wav", 0},
    {R::kWaveSonicBlow, K::kWave, "effect\\assasin_sonicblow.wav", 0},
    {R::kWaveCloaking, K::kWave, "effect\\assasin_cloaking.wav", 0},
    {R::kWaveAdrenalineRushA, K::kWave, "effect\\black_adrenalinerush_a.wav", 0},
    {R::kWaveAdrenalineRushB, K::kWave, "effect\\black_adrenalinerush_b.wav", 0},
    {R::kWaveStoneCurseHit, K::kWave, "effect\\EF_StoneCurse.wav", 0},
    {R::kWaveOverthrust, K::kWave, "effect\\black_overthrust.wav", 0},
    {R::kWaveSignum, K::kWave, "effect\\EF_Signum.wav", 0},
    {R::kWaveConcentration, K::kWave, "effect\\ac_concentration.wav", 0},
    {R::kRingJadu, K::kTexture, "effect\\ring_jadu.tga", 0},
    {R::kRingBrown, K::kTexture, "effect\\ring_brown.tga", 0},
    {R::kTwirl, K::kTexture, "effect\\twirl.bmp", 0},
    {R::kWaveBeginSpell, K::kWave, "effect\\EF_BeginSpell.wav", 0},
    {R::kAsura, K::kTexture, "effect\\asura%d.tga", 6},
    {R::kAsuraLarge, K::kTexture, "effect\\asura1%d.tga", 6},
    {R::kSoulS, K::kTexture, "effect\\soul_s.tga", 0},
    {R::kSoulO, K::kTexture, "effect\\soul_o.tga", 0},
    {R::kSoulU, K::kTexture, "effect\\soul_u.tga", 0},
    {R::kSoulL, K::kTexture, "effect\\soul_l.tga", 0},
    {R::kSoulI, K::kTexture, "effect\\soul_i.tga", 0},
    {R::kSoulN, K::kTexture, "effect\\soul_n.tga", 0},
    {R::kSoulK, K::kTexture, "effect\\soul_k.tga", 0},
    {R::kHanmoon, K::kTexture, "effect\\hanmoon%d.tga", 7},
    {R::kStorm2, K::kTexture, "effect\\storm2.tga", 0},
    {R::kElec1, K::kTexture, "effect\\elec1.tga", 0},
    {R::kSakuraSprite, K::kSprite, "이팩트\\sakura01", 0},
    {R::kMapleSprite, K::kSprite, "이팩트\\단풍", 0},
    {R::kGhostSprite, K::kSprite, "이팩트\\유령", 0},
    {R::kBatSprite, K::kSprite, "이팩트\\박쥐", 0},
    {R::kAngelSprite, K::kSprite, "이팩트\\천사", 0},
    {R::kAngelWingSprite, K::kSprite, "이팩트\\천사날개", 0},
    {R::kFeather1Sprite, K::kSprite, "이팩트\\깃털1", 0},
    {R::kFeather2Sprite, K::kSprite, "이팩트\\깃털2", 0},
    {R::kFeather3Sprite, K::kSprite, "이팩트\\깃털3", 0},
    {R::kRobedAngelSprite, K::kSprite, "이팩트\\한복천사", 0},
    {R::kRobedAngelWingSprite, K::kSprite, "이팩트\\한복천사(날개)", 0},
    {R::kFog, K::kTexture, "effect\\fog%d.tga", 3},
    {R::kCloud, K::kTexture, "effect\\cloud%d.tga", 4},
    {R::kPok2, K::kTexture, "effect\\pok2.tga", 0},
    {R::kAlphaUpper, K::kTexture, "effect\\alpha_upper.tga", 0},
    {R::kWaveFireworks, K::kWave, "effect\\폭죽.wav", 0},
    {R::kEmptyBottleIcon, K::kTexture, "유저인터페이스\\item\\빈병.bmp", 0},
    {R::kWhiteHerbIcon, K::kTexture, "유저인터페이스\\item\\하얀허브.bmp", 0},
    {R::kWhiteSlimPotionIcon, K::kTexture, "유저인터페이스\\item\\화이트슬림포션.bmp", 0},
    {R::kFireBottleIcon, K::kTexture, "유저인터페이스\\item\\화염병.bmp", 0},
    {R::kAcidBottleIcon, K::kTexture, "유저인터페이스\\item\\염산병.bmp", 0},
    {R::kAlcoholIcon, K::kTexture, "유저인터페이스\\item\\알코올.bmp", 0},
    {R::kShieldBoomerang, K::kTexture, "effect\\shield_boomerang.bmp", 0},
    {R::kWaveShieldBoomerang, K::kWave, "effect\\cru_shield boomerang.wav", 0},
    {R::kWaterfall1, K::kTexture, "effect\\waterfall1%d.tga", 3},
    {R::kWaterfall3, K::kTexture, "effect\\waterfall3%d.tga", 3},
    {R::kWaterDrop, K::kTexture, "effect\\waterp1.tga", 0},
    {R::kFreezeSmall, K::kTexture, "effect\\freeze_a_small.bmp", 0},
    {R::kMagicBlue, K::kTexture, "effect\\magic_blue.tga", 0},
    {R::kWaveWedding, K::kWave, "effect\\wedding.wav", 0},
    {R::kRedGem, K::kTexture, "effect\\레드젬스톤.bmp", 0},
    {R::kBlueGem, K::kTexture, "effect\\블루젬스톤.bmp", 0},
    {R::kYellowGem, K::kTexture, "effect\\옐로우젬스톤.bmp", 0},
    {R::kMelodyA, K::kTexture, "effect\\melody_a.bmp", 0},
    {R::kMelodyB, K::kTexture, "effect\\melody_b.bmp", 0},
    {R::kSpellLetter, K::kTexture, "effect\\spell_%02d.bmp", 8},
    {R::kDust, K::kTexture, "effect\\dust%02d.bmp", 9},
    {R::kTorchRed, K::kTexture, "effect\\torch_red%02d.bmp", 13},
    {R::kTorchGreen, K::kTexture, "effect\\torch_green%02d.bmp", 13},
    {R::kTorchViolet, K::kTexture, "effect\\torch_violet%02d.bmp", 13},
    {R::kFullBody, K::kTexture, "effect\\fullb.tga", 0},
    {R::kPoisonFog, K::kTexture, "effect\\poison_f.bmp", 0},
    {R::kPeong, K::kTexture, "effect\\peong%d.tga", 3},
    {R::kWhite01, K::kTexture, "effect\\white01.bmp", 0},
    {R::kCoinA, K::kTexture, "effect\\coin_a.bmp", 0},
    {R::kShieldPicture, K::kTexture, "effect\\shield.bmp", 0},
    {R::kSwordPicture, K::kTexture, "effect\\sword.bmp", 0},
    {R::kLine3, K::kTexture, "effect\\line3.tga", 0},
    {R::kLine3Yellow, K::kTexture, "effect\\line3y.tga", 0},
    {R::kShockwaveC, K::kTexture, "effect\\shockwave_c.bmp", 0},
    {R::kSlash01, K::kTexture, "effect\\slash01.tga", 0},
    {R::kPurpleSlash, K::kTexture, "effect\\purpleslash.tga", 0},
    {R::kWaveCruGrandCross, K::kWave, "effect\\cru_grand cross.wav", 0},
};
// Stops the build when an enumerator is added without a row, or a row without an enumerator. The
// accessors rely on this, since they use an id directly as an index. A matching size alone would
// still let two rows trade places, which is why the order is checked separately below.
static_assert(std::size(kRows) == size_t(EffectRes::kCount));

// Compares each row's id with its own position, so the first mismatch makes the result false. If
// the rows for ids 4 and 5 were swapped, position 4 would hold id 5 and the check would fail
// there. A duplicated id fails as well, because one value cannot equal two positions. It is
// constexpr so that the whole walk happens while compiling and costs nothing at run time.
constexpr bool InOrder() {
  for (size_t i = 0; i < std::size(kRows); ++i)
    if (size_t(kRows[i].id) != i) return false;
  return true;
}
// Without this guarantee a lookup would still succeed but quietly return another resource's name,
// which is much harder to notice than a failed build.
static_assert(InOrder(), "rows follow EffectRes");

// The upper limit for a row's variant count, which also sizes the array in each converted row. The
// largest count in the table is 13, used by the three torch patterns, so two more fit before this
// has to grow. Raising it adds a string to each row, including the many rows that have no
// variants.
constexpr int kMaxVariants = 15;
// Checks only the upper limit. A zero or negative count passes, and the code below treats both as
// a plain name. It does not look at the path text either, so whoever adds a pattern has to make
// sure that its conversion and its count belong together.
constexpr bool VariantsFit() {
  for (const EffectResRow& row : kRows)
    if (row.variants > kMaxVariants) return false;
  return true;
}
static_assert(VariantsFit(), "numbered patterns hold at most kMaxVariants names");

// Turns an id into a row index that is always within the table. A value outside it, including
// kCount itself, falls back to row 0, which is the kLens1 texture, so callers get a real name
// rather than an out-of-range read. Both the converted table and the raw rows are indexed through
// here, which keeps the two in step for such ids too.
size_t Index(EffectRes id) { return size_t(id) < std::size(kRows) ? size_t(id) : 0; }

// The converted forms, made once per row on first use.
struct Names {
  // The plain name and its two sprite file forms. They are stored as strings rather than joined on
  // request, because the accessors hand out pointers into them and a temporary would be gone by
  // the time the caller read it.
  std::string name, spr, act;
  // Indexed directly by the variant number, hence the extra element: slot 0 is never filled, and
  // slots 1 to the row's count hold the finished names. Slots above the count stay empty strings,
  // so a reader has to limit the number before indexing.
  std::array<std::string, kMaxVariants + 1> variants;
};

// Returns the converted forms of one row, with the whole table built on the first call for any id.
// The returned reference points into a static table that is never changed afterwards, so pointers
// taken from it stay valid until static objects are destroyed at exit. The build does not look at
// the row's kind: a texture row gets .spr and .act names too, and it is up to the caller to ask
// for the form that suits the resource.
const Names& Converted(EffectRes id) {
  // The lambda exists so that a const table can be filled by loops. As the initializer of a
  // function-local static it runs once, and the language makes other threads wait if they arrive
  // while it is still running. Building on first use also means that Korean is not called from
  // here during start-up unless some other initializer asks for a name.
  static const auto table = [] {
    std::array<Names, std::size(kRows)> t;
    for (size_t i = 0; i < std::size(kRows); ++i) {
      // The conversion comes first because all the other forms are made from its result, so they
      // share the same code page. It expects UTF-8 bytes, and the table uses ordinary narrow
      // literals, so the compiler has to keep those as UTF-8 for the Korean folder and file names
      // to come out right.
      t[i].name = Korean(kRows[i].utf8);
      // For a sprite row such as "Shadow" this gives "Shadow.spr", and the next line gives
      // "Shadow.act". A row whose path already has an extension would end up with two, which is
      // why sprite paths are listed without one.
      t[i].spr = t[i].name + ".spr";
      t[i].act = t[i].name + ".act";
      // Numbers start at 1, matching the slots in the array. For kDust, with a count of 9, the
      // names run from dust01.bmp to dust09.bmp. Rows with a count of 0 never enter the loop, so
      // their text is never used as a format string. The second condition repeats the compile-time
      // limit at the point where the array is written, and keeps the index within bounds on its
      // own.
      for (int n = 1; n <= kRows[i].variants && n < int(t[i].variants.size()); ++n) {
        char text[128];
        // The converted name itself is the format string, so its one conversion must accept an
        // int; a %s there would be undefined behaviour. Converting before formatting does no harm
        // to the pattern, because the second byte of a two-byte character in code page 949 is
        // never a percent sign. A result of 128 bytes or more would be cut short rather than
        // overrun the buffer, and the shortened name would then be stored.
        std::snprintf(text, sizeof text, t[i].name.c_str(), n);
        t[i].variants[size_t(n)] = text;
      }
    }
    return t;
  }();
  // The id passes through Index only here, after the table exists, so an id outside the enum still
  // builds the table and then reads row 0.
  return table[Index(id)];
}

}  // namespace

// Gives the path as listed, in code page 949. For a numbered row this is the raw pattern, such as
// "fog%d.tga" with its folder, and not a file that can be opened; EffectResVariant gives the
// usable names. The pointer belongs to the static table, so callers may keep it but must not free
// it or write through it.
const char* EffectResName(EffectRes id) { return Converted(id).name.c_str(); }
// Meaningful for sprite rows only, together with the .act form below, since the two endings are
// added to the same base path and therefore name a matching pair.
const char* EffectSprName(EffectRes id) { return Converted(id).spr.c_str(); }
const char* EffectActName(EffectRes id) { return Converted(id).act.c_str(); }

// Picks one numbered name and accepts any int for n, so callers can pass a counter without
// checking it against the row. An id outside the table is handled as well: names and count both
// come from row 0, which has no variants, so the result is that row's plain name.
const char* EffectResVariant(EffectRes id, int n) {
  const Names& names = Converted(id);
  const int count = kRows[Index(id)].variants;
  // Rows without variants ignore n and give their plain name, so a caller can use this function
  // for any row. The test must come before the clamp: with a count of 0 the clamp would lead to
  // slot 1 or slot 0, and both are empty for such a row.
  if (count <= 0) return names.name.c_str();
  // Limits n to 1 through count, which are the filled slots. For kFog, with 3 variants, 0 and -5
  // both become 1 and give fog1.tga, 2 stays as it is, and 9 becomes 3 and gives fog3.tga. Numbers
  // past the end therefore repeat the last picture and do not wrap around to the first.
  n = n < 1 ? 1 : n > count ? count : n;
  return names.variants[size_t(n)].c_str();
}

// Gives access to the raw rows for callers that need to walk the whole list. The names here are
// still UTF-8 and the numbered ones are still patterns, unlike what the accessors above return.
// The count pointer is written without a check, so it must not be null.
const EffectResRow* EffectResRows(size_t* count) {
  *count = std::size(kRows);
  // The rows are constant static data, so the pointer stays valid for the whole run and nothing
  // has to be released. Calling this does not build the converted table.
  return kRows;
}
