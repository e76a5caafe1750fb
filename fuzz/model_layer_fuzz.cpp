// libFuzzer target for the skeletal-model layer's load path: the bytes go to the null backend
// (which must refuse them as unsupported) and to the in-memory test backend; any file that loads
// is instantiated, posed, animated and deformed mesh by mesh. Run with fuzz/run.sh
// model_layer_fuzz.
#include <cstdlib>
#include <vector>

#include "platform/model.h"
#include "platform/testing/test_model_backend.h"

namespace granny = plat::granny;

// Each input runs twice, first with no backend set and then with the test backend. A wrong refusal
// aborts, which libFuzzer records as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Starts as kOk so that a refusal that leaves the status unwritten also fails the check below.
  granny::Status why = granny::Status::kOk;
  granny::SetBackend(nullptr);
  if (granny::ReadEntireFileFromMemory({data, size}, &why) || why != granny::Status::kUnsupported)
    std::abort();
  plat::testing::TestModelBackend backend;
  granny::File* file = granny::ReadEntireFileFromMemory({data, size}, &why);
  // Most inputs may end here: a refused file is a normal result, and there is nothing to free yet.
  if (!file) return 0;
  const granny::FileInfo* info = granny::GetFileInfo(file);
  for (const granny::Model* model : info->models) {
    granny::ModelInstance* instance = granny::InstantiateModel(model);
    const granny::Skeleton* skeleton = granny::GetSourceSkeleton(instance);
    const int bones = granny::GetBoneCount(skeleton);
    for (const granny::Animation* a : info->animations)
      granny::SetControlLoopCount(granny::PlayControlledAnimation(0, a, instance), 2);
    granny::LocalPose* local = granny::NewLocalPose(bones);
    granny::WorldPose* world = granny::NewWorldPose(bones);
    // The clock is set before sampling, so the pose is taken 0.3 into animations started at 0.
    granny::SetModelClock(instance, 0.3f);
    granny::SampleModelAnimations(instance, 0, bones, local);
    // Needs the local pose sampled just above; the deformer below then reads its matrices from
    // this world pose.
    granny::BuildWorldPose(skeleton, 0, bones, local, nullptr, world);
    for (const granny::Mesh* mesh : model->meshes) {
      granny::MeshBinding* binding = granny::NewMeshBinding(mesh, skeleton, skeleton);
      granny::MeshDeformer* deformer = granny::NewMeshDeformer(
          granny::GetMeshVertexType(mesh), granny::VertexType::kPNT332, 2);
      // Sized to exactly the mesh's vertex count, so a write past the end lands outside the
      // allocation.
      std::vector<granny::PNT332Vertex> out(size_t(granny::GetMeshVertexCount(mesh)));
      granny::DeformVertices(deformer, granny::GetMeshBindingToBoneIndices(binding),
                             granny::GetWorldPoseComposite4x4Array(world), int(out.size()),
                             granny::GetMeshVertices(mesh), out.data());
      std::vector<uint16_t> indices(size_t(granny::GetMeshIndexCount(mesh)));
      // The 2 is the bytes per index and must match the uint16_t elements.
      granny::CopyMeshIndices(mesh, 2, indices.data());
      granny::FreeMeshDeformer(deformer);
      granny::FreeMeshBinding(binding);
    }
    granny::FreeWorldPose(world);
    granny::FreeLocalPose(local);
    granny::FreeModelInstance(instance);
  }
  for (const granny::Texture* t : info->textures) {
    // Widened before multiplying so large sizes do not overflow int; 64 by 32 gives 8192 bytes, in
    // rows of 256.
    std::vector<uint8_t> image(size_t(t->width) * size_t(t->height) * 4);
    granny::CopyTextureImage(t, 0, 0, granny::kRGBA8888, t->width, t->height, t->width * 4,
                             image.data());
  }
  // Freed last, since the models, meshes and textures used above are reached through the file's
  // info.
  granny::FreeFile(file);
  return 0;
}
