// PrimitiveFixture: primitives spawned by a bare effect into the test's object list, drawn
// through the renderer on the recording drawing device, with a fixed camera 100 units back.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "actor/game_actor.h"
#include "effect/effect_object.h"
#include "effect/primitives/effect_primitive.h"
#include "effect_fixture.h"
#include "engine/3d_device.h"
#include "engine/renderer.h"
#include "engine/texture_cache.h"
#include "platform/testing/recording_gpu.h"

namespace qftest {

// An actor that only stands where a test puts it.
class StandingActor : public GameActor {
 public:
  bool OnProcess() override { return true; }
};

class PrimitiveFixture : public EffectFixture {
 protected:
  void SetUp() override {
    EffectFixture::SetUp();
    plat::gpu::DeviceConfig config;
    config.displayWidth = config.clientWidth = 640;
    config.displayHeight = config.clientHeight = 480;
    gpu = std::make_unique<plat::testing::ScopedRecordingGpu>(config);
    DisplayModeDesc mode{640, 480, 32, 60};
    ASSERT_EQ(
        g_3dDevice.Init(&window, nullptr, &IID_IDirect3DHALDevice, &mode, DEVF_BACKBUFFER | 4), 0);
    gpu->Device()->recording = false;
    renderer = g_3dDevice.CreateRenderer();
    g_renderer = renderer;
    view = g_identityMatrix;
    view.m43 = 100;
    effect = new EffectObject();
    effect->m_duration = 100000;
    kit.objects.push_back(effect);
  }
  void TearDown() override {
    EffectFixture::TearDown();
    // Textures the kinds looked up go before the device.
    g_textureCache.DestroyAll();
    if (renderer) g_3dDevice.DestroyRenderer(renderer);
    renderer = nullptr;
    g_renderer = nullptr;
    g_3dDevice.Release();
    gpu.reset();
  }

  EffectPrimitive* Spawn(int32_t id, vector3d offset = {0, 0, 0}) {
    return effect->SpawnPrimitive(id, offset);
  }
  // A primitive of the kind that lives on (a long duration) with part 0 live.
  EffectPrimitive* Make(int32_t id) {
    EffectPrimitive* p = Spawn(id);
    EXPECT_NE(p, nullptr) << id;
    if (!p) return nullptr;
    p->m_duration = 100000;
    p->m_parts[0].m_active = 1;
    return p;
  }
  // n updates, none of which may end the primitive.
  void Run(EffectPrimitive*& p, int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(Tick(p));
  }
  // One world update of the primitive; a finished one is deleted as the world does (and the
  // pointer cleared).
  bool Tick(EffectPrimitive*& p) {
    if (p->Update()) return true;
    kit.objects.remove(p);
    delete p;
    p = nullptr;
    return false;
  }
  // Updates until the primitive ends or n updates ran; the updates run.
  int TickUntilEnd(EffectPrimitive*& p, int n) {
    int done = 0;
    while (p && done < n) {
      ++done;
      Tick(p);
    }
    return done;
  }
  // A world point projected with the fixture's camera.
  TLVertex Project(const vector3d& at) {
    TLVertex v{};
    const float point[3] = {at.x, at.y, at.z};
    renderer->ProjectVertex(point, &view.m11, &v);
    return v;
  }
  // The faces one render queues.
  size_t Faces(EffectPrimitive* p) {
    renderer->ResetLists();
    p->Render(view);
    return Queued();
  }
  // The faces queued since the lists were last reset.
  size_t Queued() const {
    size_t n = renderer->m_opaqueList.size() + renderer->m_groundBaseList.size() +
               renderer->m_lightMapList.size() + renderer->m_customBlendList.size();
    for (auto* l :
         {&renderer->m_transZWriteList, &renderer->m_transList, &renderer->m_transOverlayList,
          &renderer->m_addZWriteList, &renderer->m_addList, &renderer->m_addOverlayList})
      n += l->size();
    return n;
  }

  std::unique_ptr<plat::testing::ScopedRecordingGpu> gpu;
  int window = 0;
  CRenderer* renderer = nullptr;
  matrix view{};
  EffectObject* effect = nullptr;
};

}  // namespace qftest
