// The skeletal-model layer: the calls the model code makes on skinned model and animation files
// (files, models, skeletons, meshes, bindings, deformers, controls, clocks, texture copies).
//
// A backend turns a file's bytes into plain content (textures, materials, skeletons, meshes,
// models, animations); everything after that (instances, poses, animation controls, the
// linear-blend deformer writing 32-byte position-normal-UV vertices) is this layer's own run-time
// over that content. No library on this system reads the format, so the default backend is the
// null one: every file is reported unsupported. Tests install a backend that serves small
// in-memory models.
//
// Matrices are 4x4 floats for row vectors (p' = [x y z 1] x M): rows 0 to 2 the linear part,
// row 3 the translation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace plat::granny {

enum class Status { kOk, kUnsupported, kCorrupt };

enum class VertexType {
  kPNT332,       // position, normal, texture coordinates: 32 bytes
  kPWNT3432,     // position, four bone weights and indices, normal, texture coordinates
  kUnsupported,  // a layout the deformer has no path for
};

// The 32-byte vertex the deformer writes and rigid meshes are copied into.
struct PNT332Vertex {
  float position[3];
  float normal[3];
  float uv[2];
};
static_assert(sizeof(PNT332Vertex) == 32);

// A mesh vertex as content holds it; a rigid mesh's weights are unused.
struct WeightedVertex {
  float position[3];
  uint8_t boneWeights[4];  // sum 255
  uint8_t boneIndices[4];  // into the mesh's bone bindings
  float normal[3];
  float uv[2];
};

struct Transform {
  float position[3] = {0, 0, 0};
  float orientation[4] = {0, 0, 0, 1};  // quaternion x, y, z, w
  float scale[3] = {1, 1, 1};
};

enum TextureType { kColorMapTexture = 0, kCubeMapTexture = 1 };
enum MaterialMapType { kDiffuseColorMap = 2 };
enum PixelFormat { kRGBA8888 = 0 };

struct Texture {
  std::string fileName;
  int width = 0;
  int height = 0;
  int type = kColorMapTexture;
  int imageCount = 1;
  bool hasAlpha = false;
  // Image 0, mip level 0, in R, G, B, A byte order (width x height x 4 bytes).
  std::vector<uint8_t> rgba;
};

struct Material {
  struct Map {
    int type;
    const Texture* texture;
  };
  std::string name;
  std::vector<Map> maps;
};

struct Bone {
  std::string name;
  int parent = -1;         // earlier in the list, or -1 for a root
  Transform local;         // the rest pose relative to the parent
  float inverseWorld[16];  // of the rest pose
};

struct Skeleton {
  std::string name;
  std::vector<Bone> bones;
};

struct TriangleGroup {
  int materialIndex;
  int firstTriangle;
  int triangleCount;
};

struct Mesh {
  std::string name;
  VertexType vertexType = VertexType::kPWNT3432;
  std::vector<WeightedVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<TriangleGroup> groups;
  std::vector<const Material*> materials;
  std::vector<std::string> boneBindings;  // bone names; rigid meshes have one
};

struct Model {
  std::string name;
  const Skeleton* skeleton = nullptr;
  std::vector<const Mesh*> meshes;
};

struct TransformTrack {
  struct Key {
    float time;
    Transform transform;
  };
  std::string boneName;
  std::vector<Key> keys;  // ascending time
};

struct Animation {
  std::string name;
  float duration = 0;
  std::vector<TransformTrack> tracks;
};

// What a file holds. The backend owns it with the file.
struct FileInfo {
  std::vector<const Texture*> textures;
  std::vector<const Material*> materials;
  std::vector<const Skeleton*> skeletons;
  std::vector<const Mesh*> meshes;
  std::vector<const Model*> models;
  std::vector<const Animation*> animations;
};

struct File;
struct ModelInstance;
struct LocalPose;
struct WorldPose;
struct MeshBinding;
struct MeshDeformer;
struct Control;

// Reads files into content. A backend's file keeps its content alive until FreeFile.
class Backend {
 public:
  virtual ~Backend() = default;
  // Null with the reason when the bytes cannot be read.
  virtual const FileInfo* Read(std::span<const uint8_t> bytes, Status* why) = 0;
  // Frees what Read returned.
  virtual void Free(const FileInfo* info) = 0;
};

// The backend in use (the null backend unless replaced). Not owned; null restores the default.
void SetBackend(Backend* backend);

// ---- files ----
bool VersionsMatch(int major, int minor, int customization, int build);
File* ReadEntireFileFromMemory(std::span<const uint8_t> bytes, Status* why);
const FileInfo* GetFileInfo(File* file);
// Sections are the backend's business; content stays readable until FreeFile.
void FreeFileSection(File* file, int section);
void FreeFile(File* file);

// ---- models, instances, poses ----
ModelInstance* InstantiateModel(const Model* model);
void FreeModelInstance(ModelInstance* instance);  // also frees its controls
const Skeleton* GetSourceSkeleton(const ModelInstance* instance);
int GetBoneCount(const Skeleton* skeleton);
void SetModelClock(ModelInstance* instance, float seconds);
// Bones [first, first + count) of the instance's skeleton at its clock: the rest pose, replaced by
// the active controls' tracks (weighted equally where several drive a bone).
void SampleModelAnimations(ModelInstance* instance, int first, int count, LocalPose* pose);
// Frees the instance's controls that have run their loops and that nobody holds (none made by
// PlayControlledAnimation: those are freed by FreeControl or with their instance).
void FreeCompletedModelControls(ModelInstance* instance);
LocalPose* NewLocalPose(int boneCount);
void FreeLocalPose(LocalPose* pose);
WorldPose* NewWorldPose(int boneCount);
void FreeWorldPose(WorldPose* pose);
// World and composite (inverse rest world x world) matrices of bones [first, first + count);
// `offset4x4` (or null) is applied to the roots.
void BuildWorldPose(const Skeleton* skeleton, int first, int count, const LocalPose* local,
                    const float* offset4x4, WorldPose* world);
const float* GetWorldPoseComposite4x4Array(const WorldPose* pose);
const float* GetWorldPoseComposite4x4(const WorldPose* pose, int bone);
const float* GetWorldPose4x4(const WorldPose* pose, int bone);

// ---- meshes ----
bool MeshIsRigid(const Mesh* mesh);
int GetMeshVertexCount(const Mesh* mesh);
int GetMeshIndexCount(const Mesh* mesh);
VertexType GetMeshVertexType(const Mesh* mesh);
const void* GetMeshVertices(const Mesh* mesh);
const TriangleGroup* GetMeshTriangleGroups(const Mesh* mesh, int* count);
// Indices at 2 or 4 bytes each (2: values above 65535 are cut).
void CopyMeshIndices(const Mesh* mesh, int bytesPerIndex, void* dest);
// Only into kPNT332.
void CopyMeshVertices(const Mesh* mesh, VertexType type, void* dest);

// ---- bindings and deformers ----
// The mesh's bone bindings found by name in `to` (`from` names the skeleton the mesh was made
// for); a name `to` lacks binds bone 0.
MeshBinding* NewMeshBinding(const Mesh* mesh, const Skeleton* from, const Skeleton* to);
void FreeMeshBinding(MeshBinding* binding);
const int* GetMeshBindingToBoneIndices(const MeshBinding* binding);
// Null when there is no path from `in` to `out` (only weighted or PNT332 to PNT332).
MeshDeformer* NewMeshDeformer(VertexType in, VertexType out, int mode);
void FreeMeshDeformer(MeshDeformer* deformer);
// Linear blend: each vertex's position and normal by its weighted bones' composites.
void DeformVertices(const MeshDeformer* deformer, const int* boneIndices, const float* composite,
                    int vertexCount, const void* source, void* dest);

// ---- materials and textures ----
const Texture* GetMaterialTextureByType(const Material* material, int type);
bool TextureHasAlpha(const Texture* texture);
// Image `image` at mip `mip` into `dest` (stride bytes per row); only image 0, mip 0 and
// kRGBA8888 at the texture's own size are held. False otherwise.
bool CopyTextureImage(const Texture* texture, int image, int mip, int format, int width, int height,
                      int stride, void* dest);

// ---- animation controls ----
Control* PlayControlledAnimation(float startTime, const Animation* animation,
                                 ModelInstance* instance);
void SetControlActive(Control* control, bool active);
// 0 loops for ever.
void SetControlLoopCount(Control* control, int loops);
void FreeControl(Control* control);
// Seconds until the control has run its loops at the instance's clock (a large value for ever).
float GetControlDurationLeft(const Control* control);

// ---- clocks ----
double GetSystemSeconds();
float GetSecondsElapsed(double from, double to);

}  // namespace plat::granny
