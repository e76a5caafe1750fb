// QuadFixture: reads back the quads a primitive's render wrote into its faces (quad q is faces
// 2q and 2q + 1: corners P0, P1, P2, then P3) and compares their corners with world points
// through the fixture's camera.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/game_random.h"
#include "effect/primitives/primitive_math.h"
#include "primitive_fixture.h"

namespace qftest {

class QuadFixture : public PrimitiveFixture {
 protected:
  void SetUp() override {
    PrimitiveFixture::SetUp();
    SeedGameRand(41);
  }
  static const TLVertex& Corner(const EffectPrimitive* p, int quad, int k) {
    return k < 3 ? p->m_faces[2 * quad].verts[k] : p->m_faces[2 * quad + 1].verts[0];
  }
  static uint32_t Rgb(const EffectPrimitive* p, int quad) {
    return p->m_faces[2 * quad].verts[0].diffuse & 0xFFFFFFu;
  }
  static int Alpha(const EffectPrimitive* p, int quad) {
    return int(p->m_faces[2 * quad].verts[0].diffuse >> 24);
  }
  static bool Additive(const EffectPrimitive* p, int quad) {
    return p->m_faces[2 * quad].destBlend == plat::gpu::kBlendOne;
  }
  static uint32_t Pack(int r, int g, int b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }
  // One second of world ticks (60) at `fps` drawn frames a second, as the game mode's frame runs
  // them: each frame's ticks (a frame without one still updates once), then one draw.
  void PlaySecond(EffectPrimitive*& p, int fps) {
    for (int f = 0; f < fps; ++f) {
      const int ticks = (f + 1) * 60 / fps - f * 60 / fps;
      g_ticksThisFrame = ticks;
      for (int i = 0; i < std::max(ticks, 1); ++i) ASSERT_TRUE(Tick(p));
      Faces(p);
    }
    g_ticksThisFrame = 1;
  }
  // The effects of an id in the object list, in list order.
  std::vector<EffectObject*> Launched(int32_t effectId) const {
    std::vector<EffectObject*> out;
    for (WorldObject* o : kit.objects)
      if (auto* e = dynamic_cast<EffectObject*>(o); e && e != effect && e->GetEffectId() == effectId)
        out.push_back(e);
    return out;
  }
  // Corner k of quad q lies on the world point.
  void ExpectAt(const EffectPrimitive* p, int quad, int k, const vector3d& world,
                float tolerance = 0.01f) {
    const TLVertex& v = Corner(p, quad, k);
    const TLVertex w = Project(world);
    EXPECT_NEAR(v.x, w.x, tolerance) << "quad " << quad << " corner " << k;
    EXPECT_NEAR(v.y, w.y, tolerance) << "quad " << quad << " corner " << k;
    EXPECT_NEAR(v.rhw, w.rhw, 1e-6) << "quad " << quad << " corner " << k;
  }
};

}  // namespace qftest
