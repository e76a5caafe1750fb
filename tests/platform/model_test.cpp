// The skeletal-model layer: the null backend's answers, frees that accept null, real clocks, and
// the run-time's controls, poses and deformer paths on the in-memory backend.
#include "platform/model.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/testing/test_model_backend.h"

namespace {

namespace granny = plat::granny;

// No TestModelBackend is in scope here, so the calls are answered without one: loads and
// instantiation give null, and the frees must return quietly on null.
TEST(ModelLayerTest, NullBackendReportsUnsupportedAndFreesAcceptNull) {
  EXPECT_TRUE(granny::VersionsMatch(2, 1, 0, 5));
  const uint8_t bytes[] = {'Q', 'F'};
  // Starts as kOk so that the kUnsupported check can pass only if the failed read really wrote the
  // status.
  granny::Status why = granny::Status::kOk;
  EXPECT_EQ(granny::ReadEntireFileFromMemory(bytes, &why), nullptr);
  EXPECT_EQ(why, granny::Status::kUnsupported);
  EXPECT_EQ(granny::GetFileInfo(nullptr), nullptr);
  granny::FreeFileSection(nullptr, 1);
  granny::FreeFile(nullptr);
  granny::FreeModelInstance(nullptr);
  granny::FreeControl(nullptr);
  granny::FreeLocalPose(nullptr);
  granny::FreeWorldPose(nullptr);
  granny::FreeMeshBinding(nullptr);
  granny::FreeMeshDeformer(nullptr);
  granny::FreeCompletedModelControls(nullptr);
  EXPECT_EQ(granny::InstantiateModel(nullptr), nullptr);
  EXPECT_EQ(granny::PlayControlledAnimation(0, nullptr, nullptr), nullptr);
  const double a = granny::GetSystemSeconds();
  const double b = granny::GetSystemSeconds();
  // Two reads in a row may give the same time, so zero is allowed; the fixed pair below pins the
  // unit: 3.5 - 1.0 = 2.5 seconds.
  EXPECT_GE(granny::GetSecondsElapsed(a, b), 0.0f);
  EXPECT_FLOAT_EQ(granny::GetSecondsElapsed(1.0, 3.5), 2.5f);
}

TEST(ModelLayerTest, ControlsRunTheirLoopsAtTheInstanceClock) {
  plat::testing::TestModelBackend backend;
  const auto bytes = plat::testing::TestModelBackend::File("quad anim");
  granny::Status why;
  granny::File* file = granny::ReadEntireFileFromMemory(bytes, &why);
  ASSERT_NE(file, nullptr);
  const granny::FileInfo* info = granny::GetFileInfo(file);
  granny::ModelInstance* instance = granny::InstantiateModel(info->models[0]);
  granny::SetModelClock(instance, 2.0f);
  granny::Control* c = granny::PlayControlledAnimation(0, info->animations[0], instance);
  granny::SetControlLoopCount(c, 2);
  granny::SetModelClock(instance, 2.25f);
  // The control started at clock 2.0 and one loop lasts a second, so two loops end at 4.0, and 4.0
  // - 2.25 leaves 1.75.
  EXPECT_FLOAT_EQ(granny::GetControlDurationLeft(c), 1.75f);
  // A quarter of the second loop: 22.5 degrees about z for "tip"; "root" keeps its rest pose.
  granny::SetModelClock(instance, 3.25f);
  granny::LocalPose* pose = granny::NewLocalPose(2);
  granny::SampleModelAnimations(instance, 0, 2, pose);
  granny::WorldPose* world = granny::NewWorldPose(2);
  granny::BuildWorldPose(info->skeletons[0], 0, 2, pose, nullptr, world);
  const float* tip = granny::GetWorldPose4x4(world, 1);
  // The first row is the turned x axis: cos and sin of pi/8, about 0.924 and 0.383. Element 13 is
  // the y translation, which the turn leaves at 1.
  EXPECT_NEAR(tip[0], std::cos(float(M_PI) / 8), 1e-6f);
  EXPECT_NEAR(tip[1], std::sin(float(M_PI) / 8), 1e-6f);
  EXPECT_NEAR(tip[13], 1.0f, 1e-6f);
  // Inactive controls drive nothing: the rest pose, composites the identity.
  granny::SetControlActive(c, false);
  granny::SampleModelAnimations(instance, 0, 2, pose);
  granny::BuildWorldPose(info->skeletons[0], 0, 2, pose, nullptr, world);
  const float* composite = granny::GetWorldPoseComposite4x4(world, 1);
  // In a 4x4 array the indices divisible by 5 (0, 5, 10, 15) are the diagonal.
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(composite[i], i % 5 == 0 ? 1.0f : 0.0f, 1e-6f) << i;
  granny::SetModelClock(instance, 9.0f);
  // Both loops ended at 4.0, so at clock 9.0 the time left is held at zero and does not become -5.
  EXPECT_EQ(granny::GetControlDurationLeft(c), 0.0f);
  // The pose has two bones, 0 and 1, so index 2 is one past the end and yields null.
  EXPECT_EQ(granny::GetWorldPoseComposite4x4(world, 2), nullptr);

  EXPECT_EQ(
      granny::NewMeshDeformer(granny::VertexType::kUnsupported, granny::VertexType::kPNT332, 2),
      nullptr);
  EXPECT_EQ(
      granny::NewMeshDeformer(granny::VertexType::kPWNT3432, granny::VertexType::kPWNT3432, 2),
      nullptr);
  // Holds 2 x 2 pixels of four bytes each, which is why the stride passed below is 8.
  uint8_t image[16];
  EXPECT_FALSE(granny::CopyTextureImage(nullptr, 0, 0, granny::kRGBA8888, 2, 2, 8, image));
  // The file goes last, since the instance and the skeleton came from its info.
  granny::FreeLocalPose(pose);
  granny::FreeWorldPose(world);
  granny::FreeModelInstance(instance);  // frees the control too
  granny::FreeFile(file);
  EXPECT_EQ(backend.LiveFiles(), 0);
}

}  // namespace
