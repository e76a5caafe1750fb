// The skeletal-model run-time over backend content, and the null backend.
#include "platform/model.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace plat::granny {

// Loads model files through a replaceable backend, then poses and skins their content. The usual
// path is file, model instance, controls playing animations, SetModelClock, SampleModelAnimations
// into a local pose, BuildWorldPose into matrices, and DeformVertices through a mesh binding. Time
// comes from the instance's clock, which moves only when the caller sets it. Instances and
// controls borrow the file's content, so the file must outlive their use. Each File remembers the
// backend that read it, so it is freed by that one even after SetBackend has switched.
struct File {
  Backend* backend;
  const FileInfo* info;
};

// One playing animation. Its instance lists it and deletes it in FreeModelInstance, so a caller's
// pointer is dead after that. startClock is on the instance's clock, and 0 loops means endless.
struct Control {
  ModelInstance* instance;
  const Animation* animation;
  float startClock;
  int loops = 1;
  bool active = true;
};

struct ModelInstance {
  const Model* model;
  float clock = 0;
  std::vector<Control*> controls;
};

struct LocalPose {
  std::vector<Transform> bones;
};

struct WorldPose {
  std::vector<float> world;      // 16 per bone
  std::vector<float> composite;  // 16 per bone
};

// Indexed by a mesh's bone binding, giving the bone's index in the target skeleton.
struct MeshBinding {
  std::vector<int> toBones;
};

struct MeshDeformer {
  VertexType in;
};

namespace {

class NullBackend : public Backend {
 public:
  const FileInfo* Read(std::span<const uint8_t>, Status* why) override {
    if (why) *why = Status::kUnsupported;
    return nullptr;
  }
  void Free(const FileInfo*) override {}
};

NullBackend g_null;
// Never null, because SetBackend puts g_null in place of null; ReadEntireFileFromMemory relies on
// that.
Backend* g_backend = &g_null;

void Identity(float* m) {
  std::memset(m, 0, 16 * sizeof(float));
  m[0] = m[5] = m[10] = m[15] = 1;
}

// out = a x b (4x4, row vectors); out may not alias.
void Multiply(float* out, const float* a, const float* b) {
  // With row vectors the product applies a first and b second, which is why callers write local x
  // parent.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a[4 * r + k] * b[4 * k + c];
      out[4 * r + c] = s;
    }
}

// Scale, then rotation, then translation, as one row-vector matrix.
void Compose(const Transform& t, float* m) {
  const float x = t.orientation[0], y = t.orientation[1], z = t.orientation[2],
              w = t.orientation[3];
  // Expects a unit quaternion. The rows are the images of the axes: for 90 degrees about z (z = w
  // = 0.7071) the first row is (0, 1, 0), so x turns to y.
  const float rot[9] = {1 - 2 * (y * y + z * z), 2 * (x * y + z * w),     2 * (x * z - y * w),
                        2 * (x * y - z * w),     1 - 2 * (x * x + z * z), 2 * (y * z + x * w),
                        2 * (x * z + y * w),     2 * (y * z - x * w),     1 - 2 * (x * x + y * y)};
  for (int r = 0; r < 3; ++r) {
    // Scaling whole rows applies the scale along the bone's own axes, before the rotation.
    for (int c = 0; c < 3; ++c) m[4 * r + c] = t.scale[r] * rot[3 * r + c];
    m[4 * r + 3] = 0;
  }
  m[12] = t.position[0];
  m[13] = t.position[1];
  m[14] = t.position[2];
  m[15] = 1;
}

// Gives a at t = 0 and b at t = 1; position and scale blend linearly, component by component.
Transform Blend(const Transform& a, const Transform& b, float t) {
  Transform out;
  for (int i = 0; i < 3; ++i) {
    out.position[i] = a.position[i] + (b.position[i] - a.position[i]) * t;
    out.scale[i] = a.scale[i] + (b.scale[i] - a.scale[i]) * t;
  }
  // Spherical blend along the shorter arc; nearly equal orientations blend linearly.
  float dot = 0;
  for (int i = 0; i < 4; ++i) dot += a.orientation[i] * b.orientation[i];
  // q and -q are the same rotation, so flipping b when the dot product is negative avoids turning
  // the long way round.
  const float sign = dot < 0 ? -1.0f : 1.0f;
  dot *= sign;
  float wa = 1 - t, wb = t;
  // Near-equal orientations would divide by a sine close to zero, and rounding could push dot
  // above 1, where acos gives NaN. At dot = 0 and t = 0.5 both weights are 0.7071.
  if (dot < 0.9995f) {
    const float theta = std::acos(dot);
    wa = std::sin((1 - t) * theta) / std::sin(theta);
    wb = std::sin(t * theta) / std::sin(theta);
  }
  float length = 0;
  for (int i = 0; i < 4; ++i) {
    out.orientation[i] = a.orientation[i] * wa + sign * b.orientation[i] * wb;
    length += out.orientation[i] * out.orientation[i];
  }
  // Linear weights shorten the quaternion, and Compose needs unit length; a zero result is left as
  // it is.
  length = std::sqrt(length);
  if (length > 0)
    for (float& q : out.orientation) q /= length;
  return out;
}

// The track must have at least one key, which SampleModelAnimations checks first. Times outside
// the keys hold the first or last one.
Transform SampleTrack(const TransformTrack& track, float time) {
  const auto& keys = track.keys;
  if (time <= keys.front().time) return keys.front().transform;
  if (time >= keys.back().time) return keys.back().transform;
  // Finds the first key later than time. The two tests above ensure that it and its predecessor
  // exist. With keys at 0, 1 and 3, time 1.5 lies between the last two and blends at 0.25.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const TransformTrack::Key& k) { return t < k.time; });
  const auto& b = *next;
  const auto& a = *(next - 1);
  const float span = b.time - a.time;
  return Blend(a.transform, b.transform, span > 0 ? (time - a.time) / span : 0);
}

// The control's time within its animation at the instance's clock, and whether its loops are done.
float LocalTime(const Control* c, bool* done) {
  const float duration = c->animation->duration;
  // Before its start a control stays at time 0, since the elapsed time is not allowed below zero.
  const float elapsed = std::max(0.0f, c->instance->clock - c->startClock);
  *done = c->loops > 0 && elapsed >= duration * float(c->loops);
  // Also keeps fmod from dividing by zero, which would give NaN.
  if (!(duration > 0)) return 0;
  // Finished controls stay on the final pose instead of wrapping to the start. With duration 2 and
  // 3 loops, elapsed 5 gives time 1, while elapsed 6 gives 2, where fmod would give 0.
  if (*done) return duration;
  return std::fmod(elapsed, duration);
}

}  // namespace

void SetBackend(Backend* backend) { g_backend = backend ? backend : &g_null; }

bool VersionsMatch(int, int, int, int) { return true; }

File* ReadEntireFileFromMemory(std::span<const uint8_t> bytes, Status* why) {
  Status status = Status::kOk;
  const FileInfo* info = g_backend->Read(bytes, &status);
  // Keeps the status in step with the result: null content is never reported as kOk but becomes
  // kCorrupt, and content that was returned is reported as kOk whatever status the backend set.
  if (why) *why = info ? Status::kOk : (status == Status::kOk ? Status::kCorrupt : status);
  if (!info) return nullptr;
  return new File{g_backend, info};
}

const FileInfo* GetFileInfo(File* file) { return file ? file->info : nullptr; }
void FreeFileSection(File*, int) {}

void FreeFile(File* file) {
  if (!file) return;
  // The backend must still exist here, and pointers taken from the FileInfo must not be used
  // afterwards.
  file->backend->Free(file->info);
  delete file;
}

ModelInstance* InstantiateModel(const Model* model) {
  // Refusing a model without a skeleton lets the sampling code dereference the skeleton untested.
  return model && model->skeleton ? new ModelInstance{model, 0, {}} : nullptr;
}

void FreeModelInstance(ModelInstance* instance) {
  if (!instance) return;
  for (Control* c : instance->controls) delete c;
  delete instance;
}

const Skeleton* GetSourceSkeleton(const ModelInstance* instance) {
  return instance ? instance->model->skeleton : nullptr;
}

int GetBoneCount(const Skeleton* skeleton) { return skeleton ? int(skeleton->bones.size()) : 0; }

void SetModelClock(ModelInstance* instance, float seconds) {
  if (instance) instance->clock = seconds;
}

void SampleModelAnimations(ModelInstance* instance, int first, int count, LocalPose* pose) {
  if (!instance || !pose) return;
  const Skeleton& skeleton = *instance->model->skeleton;
  // Clipped to both the skeleton and the pose, so a short pose is filled only as far as it
  // reaches. A negative first still counts towards the end: first -2 with count 5 covers bones 0
  // to 2.
  const int end = std::min({first + count, int(skeleton.bones.size()), int(pose->bones.size())});
  for (int b = std::max(first, 0); b < end; ++b) {
    const Bone& bone = skeleton.bones[size_t(b)];
    Transform sum{};
    sum.scale[0] = sum.scale[1] = sum.scale[2] = 0;
    sum.orientation[3] = 0;
    int drivers = 0;
    for (const Control* c : instance->controls) {
      if (!c->active) continue;
      for (const TransformTrack& track : c->animation->tracks) {
        // A track without keys is passed over, so a later track for the same bone can still drive
        // it.
        if (track.boneName != bone.name || track.keys.empty()) continue;
        // Not used to skip the control: one that has run its loops keeps driving its bones with
        // the final pose until it is made inactive or freed.
        bool done;
        const Transform t = SampleTrack(track, LocalTime(c, &done));
        // Blending by 1/n keeps a running mean. Positions 3, 6 and 9 give 3, then 4.5, then 6.
        ++drivers;
        // Running blend: the n-th driver gets weight 1/n.
        sum = drivers == 1 ? t : Blend(sum, t, 1.0f / float(drivers));
        // One control counts once per bone, even if its animation names the bone in several
        // tracks.
        break;
      }
    }
    // Bones no active control drives get the rest pose, so nothing stays from the previous sample.
    pose->bones[size_t(b)] = drivers ? sum : bone.local;
  }
}

void FreeCompletedModelControls(ModelInstance*) {}

LocalPose* NewLocalPose(int boneCount) {
  auto* pose = new LocalPose;
  pose->bones.resize(size_t(std::max(boneCount, 0)));
  return pose;
}

void FreeLocalPose(LocalPose* pose) { delete pose; }

WorldPose* NewWorldPose(int boneCount) {
  auto* pose = new WorldPose;
  const size_t n = size_t(std::max(boneCount, 0)) * 16;
  pose->world.resize(n);
  pose->composite.resize(n);
  // Starting from identity means a bone not yet built leaves its vertices where they are.
  for (size_t b = 0; b < n; b += 16) {
    Identity(&pose->world[b]);
    Identity(&pose->composite[b]);
  }
  return pose;
}

void FreeWorldPose(WorldPose* pose) { delete pose; }

// Runs in bone order because a child multiplies by its parent's finished world matrix. When first
// is above 0, parents before it are taken from what the pose already holds, so they must have been
// built earlier.
void BuildWorldPose(const Skeleton* skeleton, int first, int count, const LocalPose* local,
                    const float* offset4x4, WorldPose* world) {
  if (!skeleton || !local || !world) return;
  const int end = std::min({first + count, int(skeleton->bones.size()), int(local->bones.size()),
                            int(world->world.size() / 16)});
  float m[16];
  for (int b = std::max(first, 0); b < end; ++b) {
    const Bone& bone = skeleton->bones[size_t(b)];
    Compose(local->bones[size_t(b)], m);
    float* out = &world->world[size_t(b) * 16];
    // A parent that isn't earlier in the list has no finished matrix yet, so such a bone is
    // handled as a root.
    if (bone.parent >= 0 && bone.parent < b)
      Multiply(out, m, &world->world[size_t(bone.parent) * 16]);
    else if (offset4x4)
      Multiply(out, m, offset4x4);
    else
      std::memcpy(out, m, sizeof m);
    // The inverse rest matrix takes a vertex from model space into the bone's space, and the world
    // matrix brings it back posed. In the rest pose without an offset the two cancel.
    Multiply(&world->composite[size_t(b) * 16], bone.inverseWorld, out);
  }
}

const float* GetWorldPoseComposite4x4Array(const WorldPose* pose) {
  return pose && !pose->composite.empty() ? pose->composite.data() : nullptr;
}

const float* GetWorldPoseComposite4x4(const WorldPose* pose, int bone) {
  if (!pose || bone < 0 || size_t(bone) * 16 >= pose->composite.size()) return nullptr;
  return &pose->composite[size_t(bone) * 16];
}

const float* GetWorldPose4x4(const WorldPose* pose, int bone) {
  if (!pose || bone < 0 || size_t(bone) * 16 >= pose->world.size()) return nullptr;
  return &pose->world[size_t(bone) * 16];
}

// A mesh without bindings counts as rigid too.
bool MeshIsRigid(const Mesh* mesh) { return mesh && mesh->boneBindings.size() <= 1; }
int GetMeshVertexCount(const Mesh* mesh) { return mesh ? int(mesh->vertices.size()) : 0; }
int GetMeshIndexCount(const Mesh* mesh) { return mesh ? int(mesh->indices.size()) : 0; }
VertexType GetMeshVertexType(const Mesh* mesh) {
  return mesh ? mesh->vertexType : VertexType::kUnsupported;
}
// Points at WeightedVertex records, the layout DeformVertices reads as its source.
const void* GetMeshVertices(const Mesh* mesh) { return mesh ? mesh->vertices.data() : nullptr; }

// The count pointer must be valid: it is written even for a null mesh.
const TriangleGroup* GetMeshTriangleGroups(const Mesh* mesh, int* count) {
  *count = mesh ? int(mesh->groups.size()) : 0;
  return *count ? mesh->groups.data() : nullptr;
}

// The destination needs room for GetMeshIndexCount entries; a size other than 2 writes 4 bytes
// each.
void CopyMeshIndices(const Mesh* mesh, int bytesPerIndex, void* dest) {
  if (!mesh || !dest) return;
  auto* out = static_cast<uint8_t*>(dest);
  for (uint32_t index : mesh->indices) {
    if (bytesPerIndex == 2) {
      // Clamped, not wrapped: 70000 becomes 65535, where a plain cast would give 4464.
      const uint16_t v = uint16_t(std::min<uint32_t>(index, 0xFFFF));
      std::memcpy(out, &v, 2);
      out += 2;
    } else {
      std::memcpy(out, &index, 4);
      out += 4;
    }
  }
}

// Copies vertices without applying a bone matrix, so a rigid mesh still needs its bone's transform
// when drawn. The destination takes 32 bytes per vertex, and stays untouched for other types.
void CopyMeshVertices(const Mesh* mesh, VertexType type, void* dest) {
  if (!mesh || !dest || type != VertexType::kPNT332) return;
  auto* out = static_cast<PNT332Vertex*>(dest);
  for (const WeightedVertex& v : mesh->vertices) {
    std::memcpy(out->position, v.position, sizeof out->position);
    std::memcpy(out->normal, v.normal, sizeof out->normal);
    std::memcpy(out->uv, v.uv, sizeof out->uv);
    ++out;
  }
}

MeshBinding* NewMeshBinding(const Mesh* mesh, const Skeleton*, const Skeleton* to) {
  if (!mesh || !to) return nullptr;
  auto* binding = new MeshBinding;
  for (const std::string& name : mesh->boneBindings) {
    int found = 0;
    for (size_t b = 0; b < to->bones.size(); ++b)
      if (to->bones[b].name == name) {
        found = int(b);
        break;
      }
    // Pushed for missing names too, so entries stay aligned with the mesh's bindings and its
    // vertices' bone indices.
    binding->toBones.push_back(found);
  }
  // Gives a mesh without bindings one valid entry, so reading index 0 stays in bounds.
  if (binding->toBones.empty()) binding->toBones.push_back(0);
  return binding;
}

void FreeMeshBinding(MeshBinding* binding) { delete binding; }

const int* GetMeshBindingToBoneIndices(const MeshBinding* binding) {
  return binding ? binding->toBones.data() : nullptr;
}

MeshDeformer* NewMeshDeformer(VertexType in, VertexType out, int) {
  if (out != VertexType::kPNT332 || in == VertexType::kUnsupported) return nullptr;
  return new MeshDeformer{in};
}

void FreeMeshDeformer(MeshDeformer* deformer) { delete deformer; }

void DeformVertices(const MeshDeformer* deformer, const int* boneIndices, const float* composite,
                    int vertexCount, const void* source, void* dest) {
  if (!deformer || !boneIndices || !composite || !source || !dest) return;
  const auto* in = static_cast<const WeightedVertex*>(source);
  auto* out = static_cast<PNT332Vertex*>(dest);
  for (int i = 0; i < vertexCount; ++i, ++in, ++out) {
    float p[3] = {0, 0, 0}, n[3] = {0, 0, 0};
    for (int k = 0; k < 4; ++k) {
      // Weight bytes summing to 255 become fractions summing to 1: 128 and 127 give about 0.502
      // and 0.498.
      const float w = float(in->boneWeights[k]) / 255.0f;
      // Slots with zero weight are skipped before their bone index is read, so that index may hold
      // anything.
      if (w == 0) continue;
      // Two lookups: the vertex's index selects a binding, and the binding gives the bone whose 16
      // floats are used. Neither is range-checked, so the binding must belong to this mesh and the
      // composites to its target skeleton.
      const float* m = composite + 16 * size_t(boneIndices[in->boneIndices[k]]);
      for (int c = 0; c < 3; ++c) {
        p[c] += w * (in->position[0] * m[c] + in->position[1] * m[4 + c] +
                     in->position[2] * m[8 + c] + m[12 + c]);
        // Normals leave out the translation row, being directions. They are not renormalised, so
        // scale or blending can change their length.
        n[c] += w * (in->normal[0] * m[c] + in->normal[1] * m[4 + c] + in->normal[2] * m[8 + c]);
      }
    }
    std::memcpy(out->position, p, sizeof p);
    std::memcpy(out->normal, n, sizeof n);
    std::memcpy(out->uv, in->uv, sizeof out->uv);
  }
}

const Texture* GetMaterialTextureByType(const Material* material, int type) {
  if (!material) return nullptr;
  for (const Material::Map& map : material->maps)
    if (map.type == type) return map.texture;
  return nullptr;
}

bool TextureHasAlpha(const Texture* texture) { return texture && texture->hasAlpha; }

bool CopyTextureImage(const Texture* texture, int image, int mip, int format, int width, int height,
                      int stride, void* dest) {
  // The byte count is checked as well as the dimensions, so the row copies can't read past the
  // stored pixels.
  if (!texture || !dest || image != 0 || mip != 0 || format != kRGBA8888 ||
      width != texture->width || height != texture->height || stride < width * 4 ||
      texture->rgba.size() != size_t(width) * size_t(height) * 4)
    return false;
  // Copies row by row because the destination may be padded: width 100 with stride 512 writes 400
  // bytes and leaves the other 112 alone.
  for (int y = 0; y < height; ++y)
    std::memcpy(static_cast<uint8_t*>(dest) + size_t(y) * size_t(stride),
                texture->rgba.data() + size_t(y) * size_t(width) * 4, size_t(width) * 4);
  return true;
}

Control* PlayControlledAnimation(float startTime, const Animation* animation,
                                 ModelInstance* instance) {
  if (!animation || !instance) return nullptr;
  // startTime is relative to the current clock. At clock 10, a value of 2 waits until 12, while
  // -0.5 begins half a second into the animation. The control starts active with one loop.
  auto* control = new Control{instance, animation, instance->clock + startTime};
  instance->controls.push_back(control);
  return control;
}

void SetControlActive(Control* control, bool active) {
  if (control) control->active = active;
}

void SetControlLoopCount(Control* control, int loops) {
  // Negative counts become 0 and so loop endlessly.
  if (control) control->loops = std::max(loops, 0);
}

void FreeControl(Control* control) {
  if (!control) return;
  auto& list = control->instance->controls;
  // Unlisted before deletion, or the instance would sample it again and later delete it twice.
  // Call this only while the instance exists.
  list.erase(std::remove(list.begin(), list.end(), control), list.end());
  delete control;
}

float GetControlDurationLeft(const Control* control) {
  if (!control) return 0;
  if (control->loops == 0) return 1e30f;
  const float total = control->animation->duration * float(control->loops);
  // Any wait before the start is included. With duration 2, 3 loops, start 1 and clock 4, 6 - 3
  // leaves 3 seconds. Pausing through SetControlActive does not stop this count.
  return std::max(0.0f, total - (control->instance->clock - control->startClock));
}

double GetSystemSeconds() {
  using namespace std::chrono;
  // The steady clock is unaffected by changes to the system time, but its zero point is arbitrary,
  // so only differences between two readings mean anything.
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Subtracts in double and narrows afterwards: near 1,000,000 seconds a float moves in steps of
// 0.0625, too coarse for frame times.
float GetSecondsElapsed(double from, double to) { return float(to - from); }

}  // namespace plat::granny
