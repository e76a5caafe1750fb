// The skinned model resource and the animation cache over the skeletal-model layer.
#include "engine/formats/granny_model_res.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <cstdlib>
#include <cstring>

#include "core/app_services.h"
#include "core/error_msg.h"
#include "core/file.h"
#include "core/resource_manager.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "platform/message_box.h"
#include "session/session.h"

// Loads skeletal models and their animations and produces posed vertices for drawing. A
// C3dGrannyModelRes holds its file, an instance of the file's first model and the converted
// textures. PlayAnimation fetches an animation from g_grannyAnimCache by slot and motion,
// UpdatePose samples the running controls into a pose, and GetMeshVertices returns a mesh under
// that pose, so they are called in that order. The cache fills its table on demand and keeps its
// files until Clear, because the table points into them.
C3dGrannyAnimCache g_grannyAnimCache;

namespace {

C3dGrannyModelRes s_prototype{C3dGrannyModelRes::PrototypeTag{}};

// The job whose resource name is each slot's model file (motion 0).
constexpr int32_t kSlotJobs[C3dGrannyAnimCache::kUsedSlots] = {1288, 722,  1324, 1000, 1000,
                                                               1000, 1000, 1286, 1285, 1287};
// The stand entry never reaches a file name, since GetAnimation builds that name from the slot's
// job.
const char* const kMotionNames[C3dGrannyAnimCache::kUsedMotions] = {"stand", "move", "attack",
                                                                    "dead", "damage"};

bool VersionsOk() {
  if (granny::VersionsMatch(2, 1, 0, 5)) return true;
  ShowErrorMsg("doesn't match the .h file used during compilation");
  return false;
}

// The file's bytes in the layer; a missing file is `*missing`.
granny::File* ReadFile(const char* path, bool* missing, granny::Status* why) {
  File f;
  *missing = !f.Open(path, File::kModeRead);
  *why = granny::Status::kCorrupt;
  // The status already has a defined value here, so Load can read it before it tests for a missing
  // file.
  if (*missing) return nullptr;
  return granny::ReadEntireFileFromMemory({f.GetBuf(), f.GetSize()}, why);
}

// A file the layer cannot read at all fails quietly, with this one line: the player cannot mend
// it, and a box at start-up (the guild flag) or per skeletal actor would stop the game.
void TraceUnsupported(const char* path) {
  plat::WriteDiagnostic(std::string("skeletal model: ") + (path ? path : "") +
                        ": format not supported, not loaded");
}

// Both loaders call this last, after textures, indices and rigid vertices have been copied out of
// the file.
void FreeSections(granny::File* file) {
  for (int section : {1, 2, 4, 5}) granny::FreeFileSection(file, section);
}

// The instance of `model` and its mesh records; `full` adds rigid copies and material textures.
std::unique_ptr<GrannyInstanceRecord> Instantiate(const granny::Model* model, int* maxBones,
                                                  std::vector<GrannyTexEntry>* textures) {
  if (!model || !model->skeleton) return nullptr;
  auto record = std::make_unique<GrannyInstanceRecord>();
  const int bones = granny::GetBoneCount(model->skeleton);
  // The maximum only grows here; the caller sizes its local pose from it afterwards.
  if (bones > *maxBones) *maxBones = bones;
  record->instance = granny::InstantiateModel(model);
  record->worldPose = granny::NewWorldPose(bones);
  const granny::Skeleton* skeleton = granny::GetSourceSkeleton(record->instance);
  for (const granny::Mesh* mesh : model->meshes) {
    GrannyMeshRecord& m = record->meshes.emplace_back();
    m.mesh = mesh;
    // The model's own skeleton is both source and target at first; RebindMeshes can replace the
    // target later.
    m.binding = granny::NewMeshBinding(mesh, skeleton, skeleton);
    m.indices.resize(size_t(granny::GetMeshIndexCount(mesh)));
    granny::CopyMeshIndices(mesh, 2, m.indices.data());
    if (granny::MeshIsRigid(mesh)) {
      // A rigid mesh needs no deforming per frame, so its vertices are converted once, here. The
      // animation cache passes no textures and skips this copy.
      if (textures) {
        m.rigidVertices.resize(size_t(granny::GetMeshVertexCount(mesh)));
        granny::CopyMeshVertices(mesh, granny::VertexType::kPNT332, m.rigidVertices.data());
      }
    } else {
      m.deformer =
          granny::NewMeshDeformer(granny::GetMeshVertexType(mesh), granny::VertexType::kPNT332, 2);
      // A mesh without a deformer stays in the list, so mesh numbers do not shift; GetMeshVertices
      // returns null for it.
      if (!m.deformer)
        ShowErrorMsg("Granny didn't find a matching deformer for the vertex format used by mesh");
    }
    if (!textures) continue;
    for (const granny::Material* material : mesh->materials) {
      const granny::Texture* t = granny::GetMaterialTextureByType(material, 2);
      GrannyTexEntry* found = nullptr;
      for (GrannyTexEntry& e : *textures)
        if (t && e.fileName == t->fileName) {
          found = &e;
          break;
        }
      // Null is stored too, so that a triangle group's materialIndex still selects the matching
      // entry. The pointers refer into the caller's vector, which must be complete before this
      // call and must not grow afterwards.
      m.materialTextures.push_back(found);
    }
  }
  return record;
}

// Bindings and deformers go before the instance and pose they work with. An empty record is
// skipped, so Reset can run on an object that never loaded.
void FreeRecord(std::unique_ptr<GrannyInstanceRecord>& record) {
  if (!record) return;
  for (GrannyMeshRecord& m : record->meshes) {
    granny::FreeMeshBinding(m.binding);
    granny::FreeMeshDeformer(m.deformer);
  }
  granny::FreeModelInstance(record->instance);
  granny::FreeWorldPose(record->worldPose);
  record.reset();
}

CTexture* ConvertTexture(const granny::Texture* t) {
  const int w = t->width, h = t->height;
  // The limit also bounds the buffer below: 4096 x 4096 pixels of 4 bytes are 64 MiB.
  if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return nullptr;
  std::vector<uint32_t> pixels(size_t(w) * size_t(h));
  if (!granny::CopyTextureImage(t, 0, 0, granny::kRGBA8888, w, h, w * 4, pixels.data()))
    return nullptr;
  const bool alpha = granny::TextureHasAlpha(t);
  // R, G, B, A bytes read as a little-endian word are 0xAABBGGRR: swapping red and blue gives
  // the 0xAARRGGBB the texture takes.
  for (uint32_t& p : pixels) {
    // Bytes 11 22 33 FF read as 0xFF332211 and become 0xFF112233; alpha and green stay in place.
    p = (p & 0xFF00FF00u) | (p & 0xFFu) << 16 | (p >> 16 & 0xFFu);
    if (!alpha) p |= 0xFF000000u;
  }
  // Images with alpha give up colour depth for 4 alpha bits; opaque ones keep 5 bits per colour
  // channel.
  return CreateTextureFromPixels(w, h, pixels.data(), alpha ? TF_ARGB4444 : TF_ARGB1555, false);
}

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

// Keeps the first three values of each row of a 4 x 4 matrix and drops elements 3, 7, 11 and 15;
// the translation comes from elements 12 to 14.
matrix CutMatrix(const float* m) {
  matrix out;
  out.m11 = m[0], out.m12 = m[1], out.m13 = m[2];
  out.m21 = m[4], out.m22 = m[5], out.m23 = m[6];
  out.m31 = m[8], out.m32 = m[9], out.m33 = m[10];
  out.m41 = m[12], out.m42 = m[13], out.m43 = m[14];
  return out;
}

// A screen coordinate as an unsigned integer exceeds `limit`; negative and non-finite values
// always do.
bool Exceeds(float v, int limit) {
  // These tests must precede the cast, which is undefined for values that uint32_t cannot hold.
  // NaN fails the first comparison and counts as exceeding.
  if (!(v >= 0.0f) || v >= 4294967295.0f) return true;
  return uint32_t(v) > uint32_t(limit);
}

}  // namespace

C3dGrannyModelRes::C3dGrannyModelRes(PrototypeTag) {
  GetResourceManager()->RegisterType("gr2", "model\\3dmob\\", this);
}

bool C3dGrannyModelRes::Load(const char* path) {
  Reset();
  if (!VersionsOk()) return false;
  m_animCache = &g_grannyAnimCache;
  m_numModels = m_maxBoneCount = 0;
  m_textures.clear();

  // The slot is the number after the first underscore in the whole path, up to four characters or
  // the next dot: "guildflag90_1.gr2" gives 1. Text that is not a number gives 0, and a path
  // without an underscore is refused.
  const char* underscore = path ? std::strchr(path, '_') : nullptr;
  if (!underscore) return false;
  char digits[5] = {};
  for (int i = 0; i < 4 && underscore[1 + i] && underscore[1 + i] != '.'; ++i)
    digits[i] = underscore[1 + i];
  m_animSlot = std::atoi(digits);

  bool missing = false;
  granny::Status why;
  m_file = ReadFile(path, &missing, &why);
  // Remembered for OnLoadError, which then writes one trace line in place of the base class's
  // handling.
  m_unsupported = !m_file && why == granny::Status::kUnsupported;
  if (missing) {
    ShowErrorMsg((std::string("Cannot find File : ") + path).c_str());
    return false;
  }
  if (!m_file) {
    if (why != granny::Status::kUnsupported)
      ShowErrorMsg("Unable to load file .gr2 (C3dGrannyModelRes :: Load)");
    return false;
  }

  bool ok = false;
  const granny::FileInfo* info = granny::GetFileInfo(m_file);
  if (!info) {
    ShowErrorMsg("Unable to access file data .gr2");
  } else {
    m_fileName = path;
    // Textures come before the model because Instantiate matches materials to these entries by
    // file name. An entry is added even when its image is not converted.
    for (const granny::Texture* t : info->textures) {
      GrannyTexEntry& e = m_textures.emplace_back();
      e.fileName = t->fileName;
      if (t->type != granny::kColorMapTexture || t->imageCount != 1)
        ShowErrorMsg("This sample only works with single-image : ColorMapTextureType textures");
      else
        e.texture = ConvertTexture(t);
    }
    // This counts all models in the file, although only the first is instantiated.
    m_numModels = int(info->models.size());
    if (!info->models.empty()) {
      m_instance = Instantiate(info->models[0], &m_maxBoneCount, &m_textures);
      m_firstModel = info->models[0];
    }
    m_firstSkeleton = info->skeletons.empty() ? nullptr : info->skeletons[0];
    // UpdatePose samples into this pose, so it must have room for the bones of the instance passed
    // there.
    m_localPose = granny::NewLocalPose(m_maxBoneCount);
    ok = true;
  }
  FreeSections(m_file);
  if (m_instance)
    for (const GrannyMeshRecord& m : m_instance->meshes)
      if (granny::GetMeshIndexCount(m.mesh) / 3 > kMaxTriangles)
        ShowErrorMsg("too many vertex granny model!");
  m_centerOffset[0] = m_centerOffset[1] = m_centerOffset[2] = 0;
  // With equal radii the rectangle from GetScreenRect does not depend on the viewing direction.
  m_radius1 = m_radius2 = 10.0f;
  return ok;
}

void C3dGrannyModelRes::OnLoadError(const char* name) {
  if (m_unsupported)
    TraceUnsupported(name);
  else
    Resource::OnLoadError(name);
}

void C3dGrannyModelRes::Reset() {
  // The instance goes first, since its mesh records point into both the texture list and the file;
  // the file is freed after everything that refers to it.
  FreeRecord(m_instance);
  for (GrannyTexEntry& e : m_textures) delete e.texture;
  m_textures.clear();
  granny::FreeLocalPose(m_localPose);
  m_localPose = nullptr;
  granny::FreeFile(m_file);
  m_file = nullptr;
  m_firstModel = nullptr;
  m_firstSkeleton = nullptr;
}

granny::Control* C3dGrannyModelRes::PlayAnimation(int motion, granny::ModelInstance* instance,
                                                  granny::Control* current, int loopCount) {
  // An existing control is only switched on again, and motion and loopCount are ignored. To change
  // motion, the caller stops the old control and passes null.
  if (current) {
    granny::SetControlActive(current, true);
    return current;
  }
  if (!m_animCache) return nullptr;
  const granny::Animation* animation = m_animCache->GetAnimation(m_animSlot, motion);
  if (!animation) return nullptr;
  granny::Control* control = granny::PlayControlledAnimation(0.0f, animation, instance);
  if (control) granny::SetControlLoopCount(control, loopCount);
  return control;
}

// The control is freed here, so the caller must drop its pointer and not hand it back to
// PlayAnimation.
void C3dGrannyModelRes::StopAnimation(granny::Control* control) {
  if (!control) return;
  granny::SetControlActive(control, false);
  granny::FreeControl(control);
}

// The result is written to this resource's own world pose, whichever instance is passed. Actors
// sharing the resource overwrite each other's pose, so each must fetch its vertices before the
// next one is updated.
granny::WorldPose* C3dGrannyModelRes::UpdatePose(float seconds, granny::ModelInstance* instance) {
  if (!m_instance || !instance) return nullptr;
  const granny::Skeleton* skeleton = granny::GetSourceSkeleton(instance);
  const int bones = granny::GetBoneCount(skeleton);
  // The clock must be set before sampling, which evaluates the animations at that time.
  granny::SetModelClock(instance, seconds);
  granny::SampleModelAnimations(instance, 0, bones, m_localPose);
  granny::BuildWorldPose(skeleton, 0, bones, m_localPose, nullptr, m_instance->worldPose);
  granny::FreeCompletedModelControls(instance);
  return m_instance->worldPose;
}

const granny::PNT332Vertex* C3dGrannyModelRes::GetMeshVertices(int n, CTexture** texture,
                                                               const uint16_t** indices,
                                                               int* triangles, matrix* m,
                                                               granny::WorldPose* pose) {
  *texture = nullptr;
  // On this early return only *texture has been written; the other outputs keep their old values.
  if (!m_instance || n < 0 || n >= int(m_instance->meshes.size())) return nullptr;
  GrannyMeshRecord& r = m_instance->meshes[size_t(n)];
  if (!pose) pose = m_instance->worldPose;
  const float* composite = granny::GetWorldPoseComposite4x4Array(pose);
  const int* bones = granny::GetMeshBindingToBoneIndices(r.binding);
  const int vertexCount = granny::GetMeshVertexCount(r.mesh);
  int groups = 0;
  const granny::TriangleGroup* group = granny::GetMeshTriangleGroups(r.mesh, &groups);
  // The first triangle group's material supplies the texture for the whole mesh.
  if (groups > 0 && group[0].materialIndex >= 0 &&
      size_t(group[0].materialIndex) < r.materialTextures.size() &&
      r.materialTextures[size_t(group[0].materialIndex)])
    *texture = r.materialTextures[size_t(group[0].materialIndex)]->texture;
  *indices = r.indices.data();
  *triangles = int(r.indices.size() / 3);

  if (granny::MeshIsRigid(r.mesh)) {
    // A rigid mesh follows the first bone it is bound to: its vertices never change and the matrix
    // carries the movement. Without a bone it stays where it was modelled.
    const float* c = bones ? granny::GetWorldPoseComposite4x4(pose, bones[0]) : nullptr;
    *m = c ? CutMatrix(c) : g_identityMatrix;
    // The pivot's matrix is recorded as a side effect of fetching this mesh, so it is only as
    // recent as the last such call.
    if (m_hairPivot && Contains(r.mesh->name, "hair_pivot")) m_hairPivot->lastMatrix = *m;
    return r.rigidVertices.data();
  }
  // Deforming needs all three; unlike a rigid mesh, this one has no fallback and yields null.
  if (!r.deformer || !composite || !bones) return nullptr;
  // The caller's buffer must hold the whole mesh.
  if (!m_deformBuffer || m_deformBufferSize < size_t(vertexCount) * kVertexSize) return nullptr;
  granny::DeformVertices(r.deformer, bones, composite, vertexCount, granny::GetMeshVertices(r.mesh),
                         m_deformBuffer);
  *m = g_identityMatrix;
  // These vertices are already posed, hence the identity matrix. They live in the shared deform
  // buffer and last only until the next deformed mesh is written there.
  return static_cast<const granny::PNT332Vertex*>(m_deformBuffer);
}

const granny::PNT332Vertex* C3dGrannyModelRes::GetRigidVertices(int n) const {
  if (!m_instance || n < 0 || n >= int(m_instance->meshes.size())) return nullptr;
  const GrannyMeshRecord& r = m_instance->meshes[size_t(n)];
  return granny::MeshIsRigid(r.mesh) ? r.rigidVertices.data() : nullptr;
}

int C3dGrannyModelRes::GetTriangleCount(int n) const {
  if (!m_instance || n < 0 || n >= int(m_instance->meshes.size())) return 0;
  return granny::GetMeshIndexCount(m_instance->meshes[size_t(n)].mesh) / 3;
}

// The first mesh whose name contains the text wins; when there is none, meshIndex keeps its old
// value.
bool C3dGrannyModelRes::FindHairPivot() {
  if (!m_hairPivot || !m_instance) return false;
  for (size_t i = 0; i < m_instance->meshes.size(); ++i)
    if (Contains(m_instance->meshes[i].mesh->name, "hair_pivot")) {
      m_hairPivot->meshIndex = int(i);
      return true;
    }
  return false;
}

// Afterwards the bone indices refer to the other model's skeleton, so GetMeshVertices needs a pose
// built on that skeleton.
void C3dGrannyModelRes::RebindMeshes(const C3dGrannyModelRes* other) {
  if (!m_instance || !other) return;
  for (GrannyMeshRecord& r : m_instance->meshes) {
    granny::FreeMeshBinding(r.binding);
    r.binding = granny::NewMeshBinding(r.mesh, m_firstSkeleton, other->m_firstSkeleton);
  }
}

bool C3dGrannyModelRes::GetScreenRect(GrannyScreenRect* out, const matrix& a, const matrix& b,
                                      const vector3d& eye) const {
  if (!g_renderer) return false;
  matrix turn, view;
  // Half a turn about z negates x and y of the centre offset, to within rounding.
  turn.MakeZRotation(3.141592f);
  const float* c = m_centerOffset;
  const vector3d turned = {c[0] * turn.m11 + c[1] * turn.m21 + c[2] * turn.m31,
                           c[0] * turn.m12 + c[1] * turn.m22 + c[2] * turn.m32,
                           c[0] * turn.m13 + c[1] * turn.m23 + c[2] * turn.m33};
  MatrixMultiply(view, b, a);
  const float x = turned.x * view.m11 + turned.y * view.m21 + turned.z * view.m31 + view.m41;
  const float y = turned.x * view.m12 + turned.y * view.m22 + turned.z * view.m32 + view.m42;
  const float z = turned.x * view.m13 + turned.y * view.m23 + turned.z * view.m33 + view.m43;
  const vector3d d = {eye.x - x, eye.y - y, eye.z - z};
  // The y share of the direction from the centre to the eye: 0 when both are level, 1 when the eye
  // is straight above or below.
  float s = std::fabs((eye.y - y) / std::sqrt(DotProduct(d, d)));
  // Catches rounding just above 1 and the NaN from 0 / 0 when the eye sits on the centre.
  if (!(s <= 1.0f)) s = 1.0f;
  // Blends the radii by that share: with m_radius1 = 10, m_radius2 = 20 and s = 0.5 the result is
  // 15; s = 1 gives m_radius1.
  const float r = m_radius2 - s * (m_radius2 - m_radius1);
  // Half the side of the square inscribed in the circle: radius 10 gives about 7.07.
  const float halfWidth = std::sqrt(m_radius1 * m_radius1 / 2);
  const float halfHeight = std::sqrt(r * r / 2);
  // A depth of 0 makes this infinite; the edges then become infinite or NaN, which Exceeds counts
  // as outside.
  const float w = 1.0f / z;
  const CRenderer& rd = *g_renderer;
  out->left = w * (x - halfWidth) * rd.m_xScale + float(rd.m_halfWidth);
  out->right = w * (x + halfWidth) * rd.m_xScale + float(rd.m_halfWidth);
  out->top = w * (y - halfHeight) * rd.m_yScale + float(rd.m_halfHeight);
  out->bottom = w * (y + halfHeight) * rd.m_yScale + float(rd.m_halfHeight);
  out->oow = w;
  // One edge within its screen range, horizontal or vertical, is enough for true, so this is a
  // coarse test.
  return !(Exceeds(out->left, rd.m_width) && Exceeds(out->right, rd.m_width) &&
           Exceeds(out->top, rd.m_height) && Exceeds(out->bottom, rd.m_height));
}

const granny::Animation* C3dGrannyAnimCache::GetAnimation(int slot, int motion) {
  if (slot < 0 || slot >= kUsedSlots || motion < 0 || motion >= kUsedMotions) return nullptr;
  // Only successful loads are remembered; a null entry is looked up again on the next call.
  if (m_table[slot][motion]) return m_table[slot][motion];
  char name[256];
  if (motion == GA_STAND)
    std::snprintf(name, sizeof name, "model\\3dmob\\%s", g_session.GetJobName(kSlotJobs[slot]));
  else
    std::snprintf(name, sizeof name, "model\\3dmob_bone\\%d_%s.gr2", slot, kMotionNames[motion]);
  // An empty job name leaves just the folder, which means there is no file to load.
  if (std::strcmp(name, "model\\3dmob\\") == 0 || !FileExists(name)) return nullptr;
  // Slot 1 is not loaded from here, so its entries stay null unless LoadAnimation is called for it
  // directly.
  if (slot != 1) LoadAnimation(name, slot, motion);
  return m_table[slot][motion];
}

bool C3dGrannyAnimCache::LoadAnimation(const char* path, int slot, int motion) {
  if (!VersionsOk()) return false;
  if (!path || slot < 0 || slot >= kSlots || motion < 0 || motion >= kMotions) return false;
  // These members describe only the file loaded last, while the table and m_files build up over
  // all loads.
  m_numTextures = m_numModels = m_maxBoneCount = 0;
  bool missing = false;
  granny::Status why;
  granny::File* file = ReadFile(path, &missing, &why);
  if (!file) {
    if (!missing && why == granny::Status::kUnsupported)
      TraceUnsupported(path);
    else if (!missing)
      ShowErrorMsg("Unable to load file .gr2 (C3dGrannyModelRes :: Load)");
    return false;
  }
  // Entries point into the file's content: it is kept until Clear.
  m_files.push_back(file);
  m_name = path;
  bool ok = false;
  const granny::FileInfo* info = granny::GetFileInfo(file);
  if (!info) {
    ShowErrorMsg("Unable to access file data .gr2");
  } else {
    m_numTextures = int(info->textures.size());
    m_numModels = int(info->models.size());
    // Only the latest model instance is kept. Earlier animations stay valid because their files
    // remain in m_files.
    FreeRecord(m_instance);
    if (!info->models.empty()) m_instance = Instantiate(info->models[0], &m_maxBoneCount, nullptr);
    ok = true;
    if (!info->animations.empty()) {
      // The file's own animation (the same bytes serve as the model and its animation).
      const granny::Animation* animation = nullptr;
      // An animation is accepted only if it is the file's single one and the model was
      // instantiated; otherwise the table entry becomes null and the load fails. A file with no
      // animations leaves the table alone and still succeeds.
      if (info->animations.size() == 1 && m_instance)
        animation = info->animations[0];
      else
        ShowErrorMsg("This sample only supports single-animation files");
      m_table[slot][motion] = animation;
      ok = animation != nullptr;
    }
    if (ok) {
      granny::FreeLocalPose(m_localPose);
      m_localPose = granny::NewLocalPose(m_maxBoneCount);
    }
  }
  FreeSections(file);
  return ok;
}

// The instance goes before the files its meshes point into, and the table is cleared because its
// entries would dangle. Controls still playing these animations must be stopped first.
void C3dGrannyAnimCache::Clear() {
  FreeRecord(m_instance);
  granny::FreeLocalPose(m_localPose);
  m_localPose = nullptr;
  for (granny::File* f : m_files) granny::FreeFile(f);
  m_files.clear();
  for (auto& row : m_table)
    for (auto& entry : row) entry = nullptr;
}

void DefaultAppServices::PreloadAnimation() {
  g_grannyAnimCache.Init();
  // The slot is given here rather than taken from the file name as in the model's Load.
  // GetAnimation(5, GA_STAND) then finds the entry without building a name from the job.
  g_grannyAnimCache.LoadAnimation("model\\3dmob\\guildflag90_1.gr2", 5, GA_STAND);
}
