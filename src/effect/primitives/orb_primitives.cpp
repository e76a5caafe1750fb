// The orbs, walls, fireworks, glows and fog tiles: a wandering orb of light with a core (32),
// upright walls between two ground points (48), fireworks that rise, burst and fall with a
// short trail (52), a glow around a body (71), a sliding field of fog tiles (72) and a ring of
// columns drawn in ten passes (74).
#include "effect/primitives/effect_primitive.h"
#include "effect/primitives/primitive_math.h"

namespace {

// Moves and draws six kinds of glowing effect, each registered as an update and a render. The
// update ages the live parts and changes their angles, alpha or points; the render turns those
// values into quads, with negative y pointing up. Kinds 32, 52, 71 and 72 share the camera angles
// held in parts 0 and 1: FaceCamera stores them in the update and RotateQuadX reads them in the
// render, so the update has to run first. Kinds 48 and 74 build their shapes from ground points
// without that rotation.
constexpr uint8_t kBurstRising = 0, kBurstFalling = 1;
// Measured in the part's own age. A spark bursts at age 155 with alpha 250 and then loses at least
// 1 an update, so it has been dark since about age 405 when it starts over.
constexpr int32_t kBurstRestartAge = 2000;
constexpr int kOrbPasses = 10;
// Index of the last height that kind 74 reads from m_param; the walk stops raising its column
// here, so it stays inside the 21 heights.
constexpr int kLastColumn = 20;

// Four ground-plane corners at radius r, at h + 90i.
void SquareCorners(float r, int64_t h, vector3d (&c)[4]) {
  // r runs from the centre to a corner, so it is half the diagonal and not half the side.
  for (int i = 0; i < 4; ++i) {
    const int64_t a = h + 90 * i;
    c[i] = {r * prim::TableCos(a), 0, r * prim::TableSin(a)};
  }
}

}  // namespace

// The two functions of a kind belong together: the render reads m_param slots, angles and points
// with the meaning its own update gives them, and another kind uses the same fields differently.
void RegisterOrbPrimitives(PrimitiveTable& t) {
  t.Register(PRIM_THUNDER_CENTER, &EffectPrimitive::UpdateType32, &EffectPrimitive::RenderType32);
  t.Register(PRIM_SAFELINE_GLOW, &EffectPrimitive::UpdateType48, &EffectPrimitive::RenderType48);
  t.Register(PRIM_FIREWORKS, &EffectPrimitive::UpdateType52, &EffectPrimitive::RenderType52);
  t.Register(PRIM_BODY_GLOW, &EffectPrimitive::UpdateType71, &EffectPrimitive::RenderType71);
  t.Register(PRIM_POISON_FOG, &EffectPrimitive::UpdateType72, &EffectPrimitive::RenderType72);
  t.Register(PRIM_GLOW_ORB, &EffectPrimitive::UpdateType74, &EffectPrimitive::RenderType74);
}

// Only part 0 is the orb; part 1 serves just as the store for the camera pitch. The position is
// rebuilt from angles on each update instead of being added up, so it cannot drift away from the
// effect.
bool EffectPrimitive::UpdateType32() {
  prim::FaceCamera(*this);
  prim::FollowEffect(*this);
  PrimitivePart& p = m_parts[0];
  if (p.m_active != 1) return true;
  prim::AgePart(p);
  if (p.m_age < 201) prim::AddAlpha(p, 1);
  // Three pairs of a wandering angle and its turning point, in slots 0 to 5. Their sines give the
  // small irregular sway on x, z and y.
  for (int i = 0; i < 6; i += 2) prim::SweepAngles(p.m_param[i], p.m_param[i + 1]);
  // Texture slot 0 circles by one degree an update, other slots only on even ages and so at half
  // the speed.
  if (p.m_texSlot == 0 || p.m_age % 2 == 0) {
    p.m_param[6] += 1;
    if (p.m_param[6] >= 360) p.m_param[6] -= 360;
  }
  const float sa = prim::TableSin(prim::Deg(p.m_param[0]));
  const float sb = prim::TableSin(prim::Deg(p.m_param[2]));
  const float sc = prim::TableSin(prim::Deg(p.m_param[4]));
  const int32_t o = prim::Deg(p.m_param[6]);
  const bool tight = p.m_param[10] == 1.0f;
  const float f = tight ? 0.7f : p.m_texSlot == 0 ? 1.0f : 0.5f;
  const float orbit = tight ? 5.5f : 7.0f;
  // Sway plus a flat circle. With slot 0 and no tight flag x stays within 1 + 7 = 8 of the centre,
  // with the tight flag within 0.7 + 5.5 = 6.2.
  p.m_pos = {f * sa + orbit * prim::TableSin(o), f * sc, f * sb + orbit * prim::TableCos(o)};
  p.m_pos.y += p.m_param[7];
  prim::StepPulse(p.m_param[8], float(5 + prim::Rand(5)));
  return true;
}

void EffectPrimitive::RenderType32(const matrix& view) {
  int count = 0;
  const PrimitivePart& p = m_parts[0];
  if (!prim::Drawn(p)) return;
  const bool brown = p.m_texSlot == 1;
  // One pulse is added to both radii, so it shows twice as strongly on the core. With m_size 10
  // the halo runs from 9.5 to 10.5 and the core from 4.5 to 5.5.
  const float pulse = p.m_size * 0.05f * prim::TableSin(prim::Deg(p.m_param[8]));
  // The halo, then the core at half the radius.
  for (bool halo : {true, false}) {
    const float r = (halo ? p.m_size : 0.5f * p.m_size) + pulse;
    // The diamond is laid out flat around the origin and rotated there; the orb's position is
    // added afterwards, as rotating later would swing the orb around the primitive.
    vector3d c[4] = {{r, 0, 0}, {0, 0, r}, {-r, 0, 0}, {0, 0, -r}};
    RotateQuadX(c[0], c[1], c[2], c[3], m_parts[0].m_angle, m_parts[1].m_angle);
    for (vector3d& corner : c) prim::AddTo(corner, p.m_pos);
    const prim::Rgb rgb = halo ? (brown ? prim::Rgb{68, 42, 30} : prim::Rgb{0, 0, 255})
                               : (brown ? prim::Rgb{255, 255, 255} : prim::Rgb{255, 255, 0});
    AddElementQuadFlat(&count, p.m_alpha, c[0], c[1], c[2], c[3], view, 0, 0, 0, rgb.red, rgb.green,
                       rgb.blue, 0.0f, 1.0f, 0.0f, 1.0f);
  }
}

bool EffectPrimitive::UpdateType48() {
  prim::FollowEffect(*this);
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    prim::Turn(p.m_spin, p.m_param[0] == 1.0f ? 4 : 2);
    // The wall height swings between 10 and 30: a spin of 90 gives 30, a spin of 270 gives 10.
    // Kind 1 turns by 4 and so breathes twice as fast as the others.
    p.m_height = prim::TableSin(p.m_spin) * 10 + 20;
  }
  return true;
}

// The wall stands on the line from m_pos to m_offset. Only x and z of these points are used: the
// foot lies at y 0 and the top at -h.
void EffectPrimitive::RenderType48(const matrix& view) {
  int count = 0;
  for (const PrimitivePart& p : m_parts) {
    if (!prim::Drawn(p)) continue;
    const float kind = p.m_param[0], h = p.m_height;
    const prim::Rgb rgb = kind == 1.0f   ? prim::Rgb{255, 155, 155}
                          : kind == 2.0f ? prim::Rgb{155, 255, 155}
                          : kind == 3.0f ? prim::Rgb{255, 255, 100}
                          : kind == 4.0f ? prim::Rgb{255, 150, 150}
                                         : prim::Rgb{255, 255, 255};
    const bool blended = kind == 1.0f || kind == 2.0f;
    AddElementQuadFlat(&count, p.m_alpha, {p.m_pos.x, 0, p.m_pos.z},
                       {p.m_offset.x, 0, p.m_offset.z}, {p.m_offset.x, -h, p.m_offset.z},
                       {p.m_pos.x, -h, p.m_pos.z}, view, blended ? 1 : 0, 0, 0, rgb.red, rgb.green,
                       rgb.blue, 0.0f, 1.0f, 0.0f, 1.0f);
  }
}

// A part waits while its age is 0 or less, climbs until age 155, then flies off as a spark. Ages
// below 1 let the parts start one after another.
bool EffectPrimitive::UpdateType52() {
  prim::FaceCamera(*this);
  prim::FollowEffect(*this);
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    if (p.m_age <= 0) continue;
    // Saved every third age and before this update's move, so the copy drawn at m_offset lags
    // behind the spark. The oldest point is overwritten first, otherwise one position would fill
    // the whole chain.
    if (p.m_age % 3 == 0) {
      // The spark's previous positions.
      p.m_goal = p.m_pos2;
      p.m_pos2 = p.m_offset;
      p.m_offset = p.m_pos;
    }
    // The flash window is 21 ages long and m_colorMode delays it. With m_colorMode 0 it covers 160
    // to 180: ages 175 and 179 show slot 1, age 177 shows slot 2 and the rest show slot 0.
    const int64_t flashFrom = int64_t(p.m_colorMode) + 160;
    if (p.m_age >= flashFrom && p.m_age <= flashFrom + 20) {
      const int32_t r = p.m_age % 20;
      p.m_colorSub = r == 15 || r == 19 ? 1 : r == 17 ? 2 : 0;
    } else {
      p.m_colorSub = 0;
    }
    prim::Turn(p.m_heading, 5);
    if (p.m_state == kBurstRising) {
      p.m_pos.y -= 0.25f;
      // From age 1 the climb takes 155 steps of 0.25, 38.75 in total. The alpha is set here
      // because the fall fades it from this value.
      if (p.m_age > 154) {
        p.m_state = kBurstFalling;
        p.m_alpha = 250;
      }
    } else if (p.m_state == kBurstFalling) {
      // In this kind m_size is the speed, not the drawn size, which is m_height. m_spin is the
      // elevation and m_tilt the azimuth. The speed shrinks by 2 percent an update, so the flight
      // covers at most about 50 times its first speed, while the constant 0.02 keeps pulling the
      // spark down.
      const float v = p.m_size, ce = prim::TableCos(p.m_spin);
      p.m_pos.y += prim::TableSin(p.m_spin) * v;
      p.m_pos.y += 0.02f;
      p.m_pos.x += ce * v * prim::TableCos(p.m_tilt);
      p.m_pos.z += ce * v * prim::TableSin(p.m_tilt);
      p.m_size = v * 0.98f;
      prim::AddAlpha(p, prim::Rand(2) == 0 ? -2 : -1, 0);
    }
    // The next flight gets a new azimuth and a new speed of at least 0.4; the elevation in m_spin
    // is kept.
    if (p.m_age > kBurstRestartAge) {
      p.m_age = 0;
      p.m_state = kBurstRising;
      p.m_tilt = int16_t(prim::Rand(360));
      p.m_pos = {m_pos.x - 15, m_pos.y, m_pos.z};
      p.m_size = float(prim::Rand(100)) * 0.004f + 0.4f;
    }
  }
  return true;
}

void EffectPrimitive::RenderType52(const matrix& view) {
  int count = 0;
  for (const PrimitivePart& p : m_parts) {
    if (!prim::Drawn(p)) continue;
    // A flash shows texture slot 1 or 2; a slot the primitive does not have shows nothing.
    const uint8_t slot = p.m_colorSub;
    if (slot >= m_textures.size()) continue;
    static constexpr prim::Rgb kColours[] = {
        {70, 70, 255}, {255, 70, 70}, {70, 255, 70}, {255, 255, 90}, {255, 70, 255}};
    prim::Rgb rgb = kColours[p.m_texSlot < 4 ? p.m_texSlot : 4];
    if (slot != 0) rgb = {255, 255, 255};
    // Pass 0 draws the spark, pass 1 its trailing copy, half a unit smaller and at half the alpha.
    // A flash divides both by 4: alpha 250 becomes 62 and 31.
    for (int k = 0; k < 2; ++k) {
      vector3d c[4];
      SquareCorners(k == 0 ? p.m_height : p.m_height - 0.5f, p.m_heading, c);
      RotateQuadX(c[0], c[1], c[2], c[3], m_parts[0].m_angle, m_parts[1].m_angle);
      for (vector3d& corner : c) prim::AddTo(corner, k == 0 ? p.m_pos : p.m_offset);
      int alpha = p.m_alpha / (k + 1);
      if (slot != 0) alpha /= 4;
      AddElementQuadFlat(&count, alpha, c[0], c[1], c[2], c[3], view, 0, int8_t(slot), 1, rgb.red,
                         rgb.green, rgb.blue, 0.0f, 1.0f, 0.0f, 1.0f);
    }
  }
}

bool EffectPrimitive::UpdateType71() {
  prim::FaceCamera(*this);
  prim::FollowEffect(*this);
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    if (p.m_alpha < 255) prim::AddAlpha(p, 1);
  }
  return true;
}

void EffectPrimitive::RenderType71(const matrix& view) {
  int count = 0;
  for (const PrimitivePart& p : m_parts) {
    if (!prim::Drawn(p)) continue;
    // The inner square reaches s from the centre and the frame adds a border of 50, so s = 10
    // gives t = 60. Each frame piece takes exactly one outer corner, pinwheel fashion; overlapping
    // pieces would show brighter or darker corners.
    const float s = p.m_size, t = s + 50;
    const int32_t grey = p.m_texSlot == 1 ? 30 : 10;
    // Four quarters of the square (slot 0), then the four frame pieces (slot 1).
    const vector3d quads[8][4] = {
        {{0, 0, 0}, {0, 0, s}, {s, 0, s}, {s, 0, 0}},
        {{0, 0, 0}, {0, 0, -s}, {s, 0, -s}, {s, 0, 0}},
        {{0, 0, 0}, {0, 0, s}, {-s, 0, s}, {-s, 0, 0}},
        {{0, 0, 0}, {0, 0, -s}, {-s, 0, -s}, {-s, 0, 0}},
        {{s, 0, -s}, {t, 0, -s}, {t, 0, t}, {s, 0, t}},
        {{s, 0, s}, {s, 0, t}, {-t, 0, t}, {-t, 0, s}},
        {{-s, 0, s}, {-t, 0, s}, {-t, 0, -t}, {-s, 0, -t}},
        {{-s, 0, -s}, {-s, 0, -t}, {t, 0, -t}, {t, 0, -s}},
    };
    for (int q = 0; q < 8; ++q) {
      vector3d c[4] = {quads[q][0], quads[q][1], quads[q][2], quads[q][3]};
      RotateQuadX(c[0], c[1], c[2], c[3], m_parts[0].m_angle, m_parts[1].m_angle);
      AddElementQuadFlat(&count, p.m_alpha, c[0], c[1], c[2], c[3], view, 1, q < 4 ? 0 : 1, 0, grey,
                         grey, grey, 0.0f, 1.0f, 0.0f, 1.0f);
    }
  }
}

bool EffectPrimitive::UpdateType72() {
  prim::FaceCamera(*this);
  prim::FollowEffect(*this);
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    // The tiles stand 30 apart, so taking one spacing off the slide puts the tiles where their
    // neighbours were and the field seems to move on without a jump. A slide of 31 becomes 1.
    if (p.m_height >= 30) p.m_height -= 30;
    // The fog's colour byte also picks its fade: red fog fades in fast and out after age 65.
    if (p.m_settled[10] == 1) {
      // Starting from 0 the alpha goes 10, 20, 30, 40, 50 and stops, since 50 is no longer below
      // 46. The fade-out needs alpha above 9, so from 50 it ends at 0 and does not go negative.
      if (p.m_age < 10 && p.m_alpha < 46) prim::AddAlpha(p, 10);
      if (p.m_age > 65 && p.m_alpha > 9) prim::AddAlpha(p, -10);
    } else if (p.m_alpha < 46) {
      // Other colours climb by 5, also to 50 when starting from 0, and are not faded out here.
      prim::AddAlpha(p, 5);
    }
  }
  return true;
}

void EffectPrimitive::RenderType72(const matrix& view) {
  int count = 0;
  for (const PrimitivePart& p : m_parts) {
    if (!prim::Drawn(p)) continue;
    const float h = p.m_height, s = p.m_size;
    // GrowColumns uses the same array as its settled flags, so a part cannot carry a fog tint and
    // grow columns at once.
    const uint8_t tint = p.m_settled[10];
    const prim::Rgb rgb = tint == 0   ? prim::Rgb{255, 255, 255}
                          : tint == 1 ? prim::Rgb{255, 0, 0}
                                      : prim::Rgb{0, 0, 255};
    // Seven by six tiles, 42 quads a part. Tiles with m_size above 30 overlap their neighbours.
    for (int a = -120; a <= 60; a += 30) {
      for (int b = -90; b <= 60; b += 30) {
        const float x = float(a) + h, z = float(b) + h;
        vector3d c[4] = {{x, -10, z}, {x + s, -10, z}, {x + s, -10, z + s}, {x, -10, z + s}};
        // The corners are still relative to the primitive's centre, so the field tilts as one
        // plane instead of tile by tile.
        RotateQuadX(c[0], c[1], c[2], c[3], m_parts[0].m_angle, m_parts[1].m_angle);
        AddElementQuadFlat(&count, p.m_alpha, c[0], c[1], c[2], c[3], view, 1, 0, 0, rgb.red,
                           rgb.green, rgb.blue, 0.0f, 1.0f, 0.0f, 1.0f);
      }
    }
  }
}

bool EffectPrimitive::UpdateType74() {
  prim::FollowEffect(*this);
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    // Runs for ages up to 10, so it adds at most 10 to the alpha the part began with.
    if (p.m_age < 11 && p.m_alpha < 100) prim::AddAlpha(p, 1);
  }
  return true;
}

// Walks the arc ten times and joins neighbouring points into slanted quads. It writes the part's
// points as it goes, which is why the part is not const here.
void EffectPrimitive::RenderType74(const matrix& view) {
  int count = 0;
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    // Whole division: an arc of 360 gives a step of 36, 11 points and 10 quads a pass; an arc
    // below 10 gives 0 and is skipped.
    const int arc = p.m_spin, step = arc / 10;
    // An arc without a whole step would never end its walk.
    if (arc < 0 || step == 0) continue;
    const float lean = prim::TableCos(p.m_tilt), rise = prim::TableSin(p.m_tilt);
    // Set outside the passes on purpose: the column counts on from pass to pass. With an arc of
    // 360 the first pass uses heights 0 to 10, the second 11 to 20, and later ones stay at 20.
    int column = 0;
    for (int pass = 0; pass < kOrbPasses; ++pass) {
      bool first = true;
      for (int d = 0; d <= arc; d += step) {
        const int64_t a = int64_t(p.m_heading) + d;
        const float ca = prim::TableCos(a), sa = prim::TableSin(a), h = p.m_param[column];
        // The current and previous points are kept in the part's four points.
        p.m_offset = p.m_pos;
        p.m_goal = p.m_pos2;
        p.m_pos = {ca * p.m_size, 0, sa * p.m_size};
        // The height is laid along the tilt: at 90 degrees the column stands straight up, at 0 it
        // lies flat and points outward.
        p.m_pos2 = {p.m_pos.x + lean * h * ca, -rise * h, p.m_pos.z + lean * h * sa};
        // At the first point of a pass the saved pair is left over from the previous pass or
        // frame, and a quad would cut across the ring. Later points have column at 1 or more, so
        // column - 1 is never negative.
        if (!first)
          AddElementQuad(&count, column - 1, p.m_alpha, p.m_offset, p.m_pos, p.m_pos2, p.m_goal,
                         view);
        first = false;
        if (column < kLastColumn) ++column;
      }
    }
  }
}
