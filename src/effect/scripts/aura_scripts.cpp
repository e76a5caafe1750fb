// The heal and support auras (effects 7, 8, 9, 11, 14, 21, 37, 38, 42, 43): soft light columns,
// rings on the ground and sparks drifting up around the body, on frame 0 and on a period.
#include "effect/primitives/primitive_math.h"
#include "effect/scripts/script_helpers.h"
#include "effect/scripts/scripted_effects.h"

using namespace fx;

namespace {

// This tint is shared by the three columns of PlayHeal2 and the ground ring of PlayBlessing, so a
// change here recolours both.
constexpr int32_t kAuraRed = 32, kAuraGreen = 176, kAuraBlue = 232;

// Frame 0 counts as a multiple of any n, so periodic spawns also happen on the first frame,
// together with the one-time ones. n is a divisor and must not be 0.
bool Every(const EffectObject& e, int n) { return e.m_frame % n == 0; }

// A column of the alpha_down gradient fading in over 30 frames and out over the last 20.
EffectPrimitive* GlowColumn(EffectObject& e, float radius, float height, float alphaMax) {
  EffectPrimitive* p = spawn(e, PRIM_LIGHT_COLUMN);
  if (!p) return nullptr;
  p->m_duration = 100;
  p->m_outerRadius = p->m_innerRadius = radius;
  p->m_heightSize = height;
  p->m_alpha = 0;
  p->m_alphaMax = alphaMax;
  // The step is sized to reach the peak in 30 frames: a peak of 90 gives 3 a frame. The peak has
  // to be set before this line.
  p->m_alphaSpeed = p->m_alphaMax / 30;
  p->m_fadeOutFrame = p->m_duration - 20;
  setTexture(*p, EffectRes::kAlphaDown);
  return p;
}

// A spark rising from a random point on the ring of radius 3 (one draw discarded first).
void RisingSpark(EffectObject& e, int32_t duration, EffectRes sprite) {
  EffectPrimitive* p = spawn(e, PRIM_PARTICLE_SPRITE);
  if (!p) return;
  // The result is dropped, but the call still takes a number from the random sequence; without it
  // the angle below would come from a different draw.
  effectRand();
  p->m_radius = 3;
  p->m_duration = duration;
  p->m_angle = float(effectRand() % 360);
  p->m_riseSpeed = -1.2f;
  // The acceleration opposes the speed and takes away two thirds of it over the duration. With 50
  // frames it is 0.016 a frame, bringing -1.2 to -0.4, so the spark slows but never turns back.
  p->m_riseAccel = -(2.0f / 3.0f) * p->m_riseSpeed / float(p->m_duration);
  ringPlacement(*p, p->m_radius);
  p->m_size = 0.55f;
  p->m_fadeOutFrame = fadeAt(p->m_duration, 3);
  setSprite(*p, sprite);
  p->InitElements();
}

// The agility and dexterity auras: wave, picture, and the streaks' direction.
struct AgilityRow {
  EffectRes wave, picture;
  uint8_t active;  // 99: picture and streaks advance in every world update
  bool falls;      // the decrease: the picture sits lower and the streaks fall
};
constexpr AgilityRow kIncAgiDex = {EffectRes::kWaveIncAgiDex, EffectRes::kDexAgiUp, 0, false};
constexpr AgilityRow kIncAgility = {EffectRes::kWaveIncAgility, EffectRes::kAgiUp, 99, false};
constexpr AgilityRow kDecAgility = {EffectRes::kWaveDecAgility, EffectRes::kSlow, 0, true};

// Shared body of the three agility effects, which differ only in their row. Frame 0 plays the wave
// and makes one picture for the whole effect; every second frame, frame 0 included, adds a streak.
// A failed spawn of the picture doesn't stop the streaks.
void AgilityAura(EffectObject& e, const AgilityRow& row) {
  refreshScreenPos(e);
  followOwner(e);
  if (e.m_frame == 0) {
    playWaveAtEffect(e, row.wave);
    if (EffectPrimitive* p = spawn(e, PRIM_SCREEN_QUAD)) {
      p->m_duration = e.m_duration;
      if (row.falls) {
        p->m_anchorOffset.y = -80;
        p->m_angle = 180;
        p->m_speed = 1;
        // Brings the speed from 1 to exactly 0 at the end of the duration. The effect's duration
        // is the divisor, so it must be set before frame 0 runs.
        p->m_accel = -p->m_speed / float(p->m_duration);
        p->m_widthSize = 40;
        p->m_heightSize = 10;
      } else {
        p->m_angle = 0;
        p->m_speed = 1.5f;
        // The factor 1.2 takes away more than the whole speed: 1.5 passes 0 at five sixths of the
        // duration and ends at -0.3, so the motion reverses slightly at the end.
        p->m_accel = -1.2f * p->m_speed / float(p->m_duration);
        p->m_widthSize = 40;
        p->m_heightSize = 20;
      }
      p->m_alpha = 0;
      p->m_alphaMax = 200;
      p->m_alphaSpeed = p->m_alphaMax / 15;
      p->m_fadeOutFrame = p->m_duration - 15;
      setTexture(*p, row.picture);
      p->m_parts[0].m_active = row.active;
    }
  }
  // Everything below belongs to the streak, so odd frames end here.
  if (!Every(e, 2)) return;
  EffectPrimitive* p = placedStreak(e, 7);
  if (!p) return;
  if (row.falls) {
    p->m_anchorOffset.y -= 20;
    p->m_matrix.MakeXRotation(radians(-90));
    // Only the acceleration is set in this branch; the starting speed is whatever placedStreak
    // left. The rising branch does the reverse, drawing a speed from 0.20 to 0.69.
    p->m_accel = 0.015f;
  } else {
    p->m_matrix.MakeXRotation(radians(90));
    p->m_speed = float(effectRand() % 50 + 20) * 0.01f;
  }
  p->m_widthSize = float(effectRand() % 60 + 30) * 0.1f;
  p->m_heightSize = 0.18f;
  p->m_alpha = 0;
  p->m_alphaMax = 200;
  p->m_alphaSpeed = p->m_alphaMax * 0.05f;
  // The duration isn't set in this function, so the fade start depends on the one the streak
  // arrives with.
  p->m_fadeOutFrame = p->m_duration - 20;
  setTexture(*p, EffectRes::kAcCenter2);
  p->m_parts[0].m_active = row.active;
}

}  // namespace

void ScriptedEffects::PlayHeal(EffectObject& e) {
  followOwner(e);
  if (e.m_frame == 0) {
    e.m_duration = 100;
    GlowColumn(e, 4.5f, 35, 90);
    playWaveAtEffect(e, EffectRes::kWaveHeal);
  }
  // Minimal effects drop the sparks altogether, while the column and the wave stay. PlayHeal2
  // makes no such check.
  if (!minimalEffects() && Every(e, 9)) RisingSpark(e, 50, EffectRes::kParticle1);
}

void ScriptedEffects::PlayHeal2(EffectObject& e) {
  followOwner(e);
  if (e.m_frame == 0) {
    e.m_duration = 100;
    const float radius[3] = {2.5f, 3.5f, 4.5f}, height[3] = {15, 25, 35}, alpha[3] = {16, 32, 64};
    for (int i = 0; i < 3; ++i) {
      EffectPrimitive* p = GlowColumn(e, radius[i], height[i], alpha[i]);
      // Leaves only the loop: columns already made stay, and the wave below still plays.
      if (!p) break;
      p->m_angleSpeed = 5;
      p->m_red = kAuraRed;
      p->m_green = kAuraGreen;
      p->m_blue = kAuraBlue;
    }
    playWaveAtEffect(e, EffectRes::kWaveHeal);
  }
  if (Every(e, 2)) RisingSpark(e, 30, EffectRes::kParticle2);
}

void ScriptedEffects::PlayRingYellow(EffectObject& e) {
  // Each ring gets the full duration of the effect, so a new one starts every 20 frames while
  // earlier ones are still spreading.
  if (Every(e, 20)) {
    if (EffectPrimitive* p = spawn(e, PRIM_RING)) {
      p->m_duration = e.m_duration;
      p->m_renderFlags |= RF_OVERLAY;
      p->m_radius = 2;
      p->m_wedgeAngle = 22.5f;
      p->m_innerRadius = 10;
      p->m_pitch = 90;
      // Computed directly, not through the whole-degree table.
      p->m_matrix.MakeXRotation(p->m_pitch * 3.141592f * 0.0055555557f);
      p->m_radiusSpeed = 1.25f;
      p->m_radiusAccel = -0.5f * p->m_radiusSpeed / float(p->m_duration);
      p->m_alpha = 200;
      p->m_fadeOutFrame = fadeAt(p->m_duration, 2);
      p->InitElements();
      setTexture(*p, EffectRes::kRingYellowUpper);
    }
  }
  if (!Every(e, 2)) return;
  EffectPrimitive* p = spawn(e, PRIM_PARTICLE_SPRITE);
  if (!p) return;
  // Gives 0 or 1 with equal weight and so picks one of two orbits: radius 1 turning at 3, or
  // radius 1.7 turning at 6.
  const int k = (effectRand() % 200) / 100;
  p->m_radius = float(k) * 0.7f + 1;
  p->m_duration = 40;
  p->m_angle = float(effectRand() % 360);
  p->m_angleSpeed = float(k * 3 + 3);
  // Ranges from 0.60 down to -1.79. Negative is upward, so about three quarters of the sparks rise
  // and the rest sink. The acceleration below takes its sign from this value and halves the speed
  // either way.
  p->m_riseSpeed = float(60 - effectRand() % 240) * 0.01f;
  p->m_riseAccel = -0.5f * p->m_riseSpeed / float(p->m_duration);
  ringPlacement(*p, p->m_radius);
  p->m_size = 0.2f;
  p->m_fadeOutFrame = fadeAt(p->m_duration, 3);
  setSprite(*p, EffectRes::kParticle1);
  p->InitElements();
}

void ScriptedEffects::PlayEffect9(EffectObject& e) {
  if (e.m_frame == 0) {
    if (EffectPrimitive* p = spawn(e, PRIM_RING)) {
      p->m_duration = e.m_duration;
      p->m_wedgeAngle = 22.5f;
      p->m_size = 7;
      p->m_pitch = 90;
      p->m_matrix.MakeXRotation(radians(p->m_pitch));
      p->m_alpha = 128;
      p->m_fadeOutFrame = fadeAt(p->m_duration, 3);
      p->InitElements();
      setTexture(*p, EffectRes::kRingYellow);
    }
    if (EffectPrimitive* p = spawn(e, PRIM_LIGHT_COLUMN)) {
      p->m_duration = e.m_duration;
      p->m_outerRadius = p->m_innerRadius = 6;
      p->m_heightSpeed = 2;
      p->m_heightAccel = -(2.0f / 3.0f) * p->m_heightSpeed / float(p->m_duration);
      p->m_maxHeight = 50;
      p->m_alpha = 128;
      p->m_fadeOutFrame = fadeAt(p->m_duration, 3);
      setTexture(*p, EffectRes::kAlphaDown);
    }
  }
  // Minimal effects keep the streaks but make a third as many.
  if (!Every(e, minimalEffects() ? 15 : 5)) return;
  EffectPrimitive* p = placedStreak(e, 5);
  if (!p) return;
  p->m_speed = 2;
  p->m_widthSize = 7;
  p->m_heightSize = 0.25f;
  setTexture(*p, EffectRes::kAlphaDown);
  p->m_parts[0].m_active = 0;
}

void ScriptedEffects::PlayEndure(EffectObject& e) {
  refreshScreenPos(e);
  if (e.m_frame == 0) {
    playWaveAtEffect(e, EffectRes::kWaveEndure);
    if (EffectPrimitive* p = spawn(e, PRIM_SCREEN_QUAD)) {
      p->m_duration = e.m_duration;
      p->m_flags |= 2;
      p->m_anchorOffset.y = -20;
      p->m_widthSize = p->m_heightSize = 150;
      p->m_widthSpeed = p->m_heightSpeed = -5;
      // The shrinking slows to a stop over this period, 35 frames short of the duration. With a
      // duration of 85 the period is 50 and the acceleration 0.1, which brings -5 to 0.
      p->m_period = p->m_duration - 35;
      // A duration of exactly 35 frames (message 80) leaves nothing to slow down over.
      if (p->m_period != 0) {
        p->m_widthAccel = -p->m_widthSpeed / float(p->m_period);
        p->m_heightAccel = -p->m_heightSpeed / float(p->m_period);
      }
      p->m_alpha = 0;
      p->m_alphaSpeed = p->m_alphaMax * 0.05f;
      p->m_fadeOutFrame = fadeAt(p->m_duration, 3);
      setTexture(*p, EffectRes::kEndure);
      p->m_parts[0].m_active = 0;
    }
  }
  // One streak is made on each of the frames 0 to 49; later frames only let the existing ones run
  // out.
  if (e.m_frame > 49) return;
  EffectPrimitive* p = spawn(e, PRIM_SCREEN_QUAD);
  if (!p) return;
  p->m_duration = 40;
  p->m_roll = float(effectRand() % 360);
  // The roll and the angle must be equal, so that the streak is turned along the same radius it is
  // placed on below.
  p->m_angle = p->m_roll;
  p->m_speed = -4;
  // Gives 0.1 a frame, so -4 reaches 0 after 40 frames and about 80 units, less than the smallest
  // starting radius of 100.
  p->m_accel = -p->m_speed / float(p->m_duration);
  p->m_widthSize = float(effectRand() % 100 + 60) * 0.01f;
  p->m_heightSize = float(effectRand() % 20 + 30);
  p->m_alpha = 0;
  p->m_alphaSpeed = p->m_alphaMax * 0.05f;
  p->m_fadeOutFrame = fadeAt(p->m_duration, 3);
  const float r = float(effectRand() % 40 + 100);
  p->m_anchorOffset.x = prim::Sin(p->m_angle) * r;
  // Angle 0 is straight up and angles run clockwise on the screen. The extra -20 matches the
  // offset of the large picture, so the streaks surround its centre.
  p->m_anchorOffset.y = -prim::Cos(p->m_angle) * r - 20;
  setTexture(*p, EffectRes::kAlphaDown);
  p->m_parts[0].m_active = 0;
}

void ScriptedEffects::PlayDetoxication(EffectObject& e) {
  if (!Every(e, minimalEffects() ? 15 : 5)) return;
  // Can stand after the return above because frame 0 passes either interval.
  if (e.m_frame == 0) playWaveAtEffect(e, EffectRes::kWaveDetoxication);
  static constexpr RisingSprite kBubble = {40, true, 30, 30, 0.01f,
                                           50, 40,   0,  0,  EffectRes::kParticle2};
  spawnRisingSprite(e, kBubble);
}

void ScriptedEffects::PlayIncagidex(EffectObject& e) { AgilityAura(e, kIncAgiDex); }
void ScriptedEffects::PlayIncagility(EffectObject& e) { AgilityAura(e, kIncAgility); }
void ScriptedEffects::PlayDecagility(EffectObject& e) { AgilityAura(e, kDecAgility); }

void ScriptedEffects::PlayBlessing(EffectObject& e) {
  followOwner(e);
  if (e.m_frame == 0) {
    playWaveAtEffect(e, EffectRes::kWaveBlessing);
    if (EffectPrimitive* p = spawn(e, PRIM_RING)) {
      p->m_duration = e.m_duration;
      p->m_flags |= 1;
      p->m_renderFlags |= RF_OVERLAY;
      p->m_radius = 10;
      p->m_pitch = 90;
      p->m_red = kAuraRed;
      p->m_green = kAuraGreen;
      p->m_blue = kAuraBlue;
      p->m_alpha = 0;
      p->m_alphaMax = 100;
      p->m_alphaSpeed = p->m_alphaMax / 30;
      p->m_fadeOutFrame = p->m_duration - 30;
      p->InitElements();
      setTexture(*p, EffectRes::kAlphaDown);
    }
  }
  // Holds on frames 0, 3, 6 and 9, giving four sprites whose alpha steps down through 200, 182,
  // 164 and 146.
  if (Every(e, 3) && e.m_frame < 10) {
    if (EffectPrimitive* p = spawn(e, PRIM_SPRITE)) {
      p->m_duration = e.m_duration;
      p->m_frameInterval = 2;
      p->m_alpha = float(200 - 6 * e.m_frame);
      p->m_anchorOffset = {0, -25, 0};
      setSprite(*p, EffectRes::kBlessingSprite);
      p->InitElements();
    }
  }
  if (!Every(e, 4)) return;
  EffectPrimitive* p = spawn(e, PRIM_SPRITE);
  if (!p) return;
  p->m_duration = 80;
  p->m_flags |= 0x80;
  p->m_matrix.MakeYRotation(radians(float(effectRand() % 360)));
  const float d = float(effectRand() % 7 + 2);
  // Must be worked out while the matrix holds only the random turn: the spark starts 2 to 8 units
  // out in that direction and 25 up. The rotation set afterwards is for its motion and must not
  // enter the placement.
  p->m_anchorOffset =
      prim::Add(alongRow2(p->m_matrix, d), prim::Scale(prim::Row1(p->m_matrix), -25));
  p->m_matrix.MakeXRotation(radians(-90));
  p->m_speed = float(effectRand() % 20 + 20) * 0.01f;
  // Halves the speed over the 80 frames, so a spark starting at 0.20 to 0.39 is still moving when
  // it ends.
  p->m_accel = -0.5f * p->m_speed / float(p->m_duration);
  p->m_alpha = 0;
  p->m_size = 0.5f;
  p->m_fadeOutFrame = fadeAt(p->m_duration, 5);
  p->m_alphaSpeed = p->m_alphaMax * 0.1f;
  setSprite(*p, EffectRes::kParticle6);
  p->InitElements();
}
