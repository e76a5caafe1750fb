// The effect kit's .str clips played key by key as an effect plays them: every colour channel of
// every shown layer stays within 0 to 255 (a fade past nothing would wrap to full brightness, the
// channels being taken modulo 256), and each clip ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actor/actor_fixture.h"
#include "actor/render_object.h"
#include "core/math/trig_tables.h"
#include "core/resource_manager.h"
#include "datakit/effect_kit.h"
#include "effect/effect_env.h"
#include "effect/effect_object.h"
#include "engine/texture_cache.h"
#include "support/recording_device_fixture.h"

namespace {

// The clips that pulse until their effect ends, as the effects that show them want.
bool PlaysUntilItsEffectEnds(const std::string& path) {
  for (const char* name : {"Impositio.str", "LevelUP.str", "JobLvUP.str", "StoneCurse.str"})
    if (path == std::string("texture/effect/") + name) return true;
  return false;
}

class EffectKitClipsTest : public qftest::RecordingDeviceTest {
 protected:
  void SetUp() override {
    RecordingDeviceTest::SetUp();
    InitTrigTables();
    GetEffectEnv() = EffectEnv();
    GetEffectEnv().viewMatrix = [](matrix* m) {
      *m = g_identityMatrix;
      return true;
    };
    savedTicks = g_ticksThisFrame;
    g_ticksThisFrame = 1;
    owner = new RenderObject();
    owner->m_pos = {0, 0, 100};
    kit.objects.push_back(owner);
  }
  void TearDown() override {
    for (WorldObject* o : kit.objects) delete o;
    kit.objects.clear();
    GetResourceManager()->UnloadAll();
    g_textureCache.DestroyAll();
    GetEffectEnv() = EffectEnv();
    g_ticksThisFrame = savedTicks;
    RecordingDeviceTest::TearDown();
  }

  qftest::ActorFixture kit;
  RenderObject* owner = nullptr;
  int32_t savedTicks = 0;
};

TEST_F(EffectKitClipsTest, EveryClipStaysWithinItsColoursAndEnds) {
  std::vector<std::string> clips;
  for (const datakit::KitFile& f : datakit::EffectKit()) {
    kit.data.Write(f.path, f.bytes);
    if (f.path.size() > 4 && f.path.compare(f.path.size() - 4, 4, ".str") == 0)
      clips.push_back(f.path);
  }
  ASSERT_GT(clips.size(), 100u);
  for (const std::string& path : clips) {
    SCOPED_TRACE(path);
    const std::string name = path.substr(std::string("texture/effect/").size());
    // Effect 7 has no animation of its own.
    EffectObject* e = owner->LaunchEffect(7, {0, 0, 0}, 0);
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(e->LoadStr(name.c_str()));
    int32_t frame = 0;
    bool channelsHold = true;
    for (; frame < 400 && channelsHold; ++frame) {
      e->m_frame = frame;
      if (!e->StepStr(0, -80, 0)) break;
      for (int i = 1; i < e->StrLayerCount() && channelsHold; ++i) {
        if (!e->m_strLayerVisible[i]) continue;
        const StrLayerState& s = e->m_strLayerState[i];
        for (float v : {s.r, s.g, s.b, s.a})
          if (v < -0.5f || v > 255.5f) {
            ADD_FAILURE() << "layer " << i << " at frame " << frame << ": r " << s.r << " g "
                          << s.g << " b " << s.b << " a " << s.a;
            channelsHold = false;
            break;
          }
      }
    }
    if (!PlaysUntilItsEffectEnds(path)) EXPECT_LT(frame, 400) << "the clip never ends";
  }
}

}  // namespace
