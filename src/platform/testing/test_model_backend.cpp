// The in-memory skeletal-model backend for tests.
#include "platform/testing/test_model_backend.h"

#include <cmath>
#include <cstring>
#include <deque>
#include <sstream>

namespace plat::testing {

using namespace granny;

// Builds skeletal-model data from a text of words and keeps it alive until it is freed. Read
// checks the leading tag, then lets the words append parts to one Content, whose info points into
// its own deques; a deque keeps element addresses when it grows at the end, which a vector would
// not. Word order matters: a mesh joins the model of an earlier "quad", and a material finds its
// texture when "textures" came first. A finished Content goes into files_, where Free finds it by
// the address of its info.
struct TestModelBackend::Content {
  FileInfo info;
  // Stable storage for what the info points at.
  std::deque<Texture> textures;
  std::deque<Material> materials;
  std::deque<Skeleton> skeletons;
  std::deque<Mesh> meshes;
  std::deque<Model> models;
  std::deque<Animation> animations;
};

namespace {

constexpr char kMagic[] = "QFTESTGR2";

// The inverse of a pure shift is the identity with the shift negated: a bone at (0, 1, 0) gets
// m[13] = -1.
void InverseTranslation(float* m, float x, float y, float z) {
  std::memset(m, 0, 16 * sizeof(float));
  m[0] = m[5] = m[10] = m[15] = 1;
  m[12] = -x;
  m[13] = -y;
  m[14] = -z;
}

// The weights are shares of 255 and should add up to it: 51 and 204 mean 0.2 and 0.8. The bone
// indices are fixed at 0 and 1, so a mesh with one binding has to pass 0 for w1.
WeightedVertex Vertex(float x, float y, uint8_t w0, uint8_t w1, float u, float v) {
  WeightedVertex out{};
  out.position[0] = x;
  out.position[1] = y;
  out.boneWeights[0] = w0;
  out.boneWeights[1] = w1;
  out.boneIndices[0] = 0;
  out.boneIndices[1] = 1;
  out.normal[2] = -1;
  out.uv[0] = u;
  out.uv[1] = v;
  return out;
}

Texture MakeTexture(const char* name, bool alpha) {
  Texture t;
  t.fileName = name;
  t.width = t.height = 2;
  t.hasAlpha = alpha;
  // R, G, B, A bytes: red, green, blue, white; alpha 0 without alpha, else 0x80.
  const uint8_t px[4][3] = {{0xFF, 0, 0}, {0, 0xFF, 0}, {0, 0, 0xFF}, {0xFF, 0xFF, 0xFF}};
  for (const auto& p : px) {
    t.rgba.insert(t.rgba.end(), p, p + 3);
    t.rgba.push_back(alpha ? 0x80 : 0);
  }
  return t;
}

TransformTrack TurnTip(float degrees) {
  TransformTrack track;
  track.boneName = "tip";
  for (float t : {0.0f, 1.0f}) {
    granny::Transform x;
    x.position[1] = 1;
    // A quaternion takes half the angle, hence 360 and not 180: 90 degrees at t = 1 gives pi / 4,
    // so z and w are both about 0.707.
    const float half = t * degrees * float(M_PI) / 360.0f;
    x.orientation[2] = std::sin(half);
    x.orientation[3] = std::cos(half);
    track.keys.push_back({t, x});
  }
  return track;
}

}  // namespace

// With install false the global backend stays as it is, and installed_ keeps the destructor from
// clearing one that this object never set.
TestModelBackend::TestModelBackend(bool install) : installed_(install) {
  if (install) SetBackend(this);
}

TestModelBackend::~TestModelBackend() {
  if (installed_) SetBackend(nullptr);
}

std::vector<uint8_t> TestModelBackend::File(const std::string& words) {
  std::string text = std::string(kMagic) + " " + words;
  return std::vector<uint8_t>(text.begin(), text.end());
}

// Counts refused reads too. The result belongs to this backend and is valid until Free or the
// backend's end.
const FileInfo* TestModelBackend::Read(std::span<const uint8_t> bytes, Status* why) {
  ++reads_;
  std::string text(bytes.begin(), bytes.end());
  std::istringstream in(text);
  std::string word;
  // Empty input yields no word and is refused like a wrong tag.
  if (!(in >> word) || word != kMagic) {
    *why = Status::kCorrupt;
    return nullptr;
  }
  // Allocated on its own, so its address holds when files_ grows and moves its pointers.
  auto c = std::make_unique<Content>();
  FileInfo& info = c->info;
  Model* model = nullptr;
  // Searches the textures added so far; without a match the material is made with no map.
  auto material = [&](const char* textureName) {
    Material& m = c->materials.emplace_back();
    m.name = std::string(textureName) + "_mat";
    for (const Texture& t : c->textures)
      if (t.fileName == textureName) m.maps.push_back({kDiffuseColorMap, &t});
    info.materials.push_back(&m);
    return &m;
  };
  auto addMesh = [&](Mesh&& mesh) {
    Mesh& m = c->meshes.emplace_back(std::move(mesh));
    info.meshes.push_back(&m);
    // Before any "quad" there is no model, and the mesh is listed in the file info alone.
    if (model) model->meshes.push_back(&m);
  };
  while (in >> word) {
    if (word == "textures") {
      info.textures.push_back(&c->textures.emplace_back(MakeTexture("skin.tga", false)));
      info.textures.push_back(&c->textures.emplace_back(MakeTexture("leaf.tga", true)));
    } else if (word == "cubemap") {
      Texture t = MakeTexture("sky.tga", false);
      t.type = kCubeMapTexture;
      t.imageCount = 6;
      info.textures.push_back(&c->textures.emplace_back(std::move(t)));
    } else if (word == "quad") {
      Skeleton& s = c->skeletons.emplace_back();
      s.name = "skeleton";
      Bone root;
      root.name = "root";
      InverseTranslation(root.inverseWorld, 0, 0, 0);
      Bone tip;
      tip.name = "tip";
      // The index of root in s.bones, so the order of that list must stay.
      tip.parent = 0;
      tip.local.position[1] = 1;
      InverseTranslation(tip.inverseWorld, 0, 1, 0);
      s.bones = {root, tip};
      info.skeletons.push_back(&s);
      model = &c->models.emplace_back();
      model->name = "quad";
      model->skeleton = &s;
      info.models.push_back(model);
      Mesh m;
      m.name = "body";
      m.vertices = {Vertex(-1, 0, 255, 0, 0, 1), Vertex(1, 0, 255, 0, 1, 1),
                    Vertex(-1, 2, 0, 255, 0, 0), Vertex(1, 2, 0, 255, 1, 0),
                    Vertex(1, 1, 51, 204, 0.5f, 0.5f)};
      // Nine indices make three triangles, the count in the group below: two for the square and
      // one that uses the blended vertex 4.
      m.indices = {0, 1, 2, 2, 1, 3, 0, 4, 1};
      m.groups = {{0, 0, 3}};
      m.materials = {material("skin.tga")};
      m.boneBindings = {"root", "tip"};
      addMesh(std::move(m));
    } else if (word == "rigid") {
      Mesh m;
      m.name = "hair_pivot_01";
      m.vertexType = VertexType::kPNT332;
      m.vertices = {Vertex(0, 0, 255, 0, 0, 0), Vertex(1, 0, 255, 0, 1, 0),
                    Vertex(0, 1, 255, 0, 0, 1)};
      m.indices = {0, 1, 2};
      m.groups = {{0, 0, 1}};
      m.materials = {material("leaf.tga")};
      // Index 0 means "tip" here, not "root" as in the quad.
      m.boneBindings = {"tip"};
      addMesh(std::move(m));
    } else if (word == "oddverts" || word == "big") {
      Mesh m;
      m.name = word == "big" ? "big" : "odd";
      m.vertexType = word == "big" ? VertexType::kPWNT3432 : VertexType::kUnsupported;
      m.vertices = {Vertex(0, 0, 255, 0, 0, 0), Vertex(1, 0, 255, 0, 0, 0),
                    Vertex(0, 1, 255, 0, 0, 0)};
      // 3 * 10001 = 30003 indices, all zero: the triangle count is large while three vertices are
      // enough.
      m.indices.assign(word == "big" ? 3 * 10001 : 3, 0);
      m.boneBindings = {"root", "tip"};
      addMesh(std::move(m));
    } else if (word == "anim" || word == "anim2") {
      Animation& a = c->animations.emplace_back();
      a.name = word == "anim" ? "wave" : "nod";
      a.duration = 1.0f;
      a.tracks = {TurnTip(word == "anim" ? 90.0f : -30.0f)};
      info.animations.push_back(&a);
    } else {
      *why = Status::kCorrupt;
      return nullptr;
    }
  }
  // Reached when all words were known; a refused file is dropped whole, so LiveFiles does not
  // count it.
  files_.push_back(std::move(c));
  *why = Status::kOk;
  return &files_.back()->info;
}

// Compares addresses, so null or an unknown pointer frees nothing. The return follows the erase at
// once because the iterator is no longer valid.
void TestModelBackend::Free(const FileInfo* info) {
  for (auto it = files_.begin(); it != files_.end(); ++it)
    if (&(*it)->info == info) {
      files_.erase(it);
      return;
    }
}

}  // namespace plat::testing
