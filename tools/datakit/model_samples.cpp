// The sample models, effect, textures and the generated model map.
#include "datakit/model_samples.h"

#include <cmath>
#include <cstdio>

#include "datakit/bitmap_writer.h"
#include "datakit/client_info_writer.h"
#include "datakit/map_writer.h"

namespace datakit {

namespace {

// Vertex and texture corners are separate lists, so one vertex can carry different texture corners
// in different faces. The slot picks an entry of the node's own texture list, not of the model's:
// the roof uses slot 0 of {1}.
RsmFaceDesc SampleFace(uint16_t a, uint16_t b, uint16_t c, uint16_t ta, uint16_t tb, uint16_t tc,
                 uint16_t slot, int32_t group) {
  RsmFaceDesc f;
  f.v[0] = a, f.v[1] = b, f.v[2] = c;
  f.t[0] = ta, f.t[1] = tb, f.t[2] = tc;
  f.slot = slot;
  f.group = group;
  return f;
}

// Row-major checkerboard. Integer division gives the cell number, and an odd sum of cells takes a:
// with cell 4, pixel (5, 0) gives 1 + 0 and takes a, while (0, 0) takes b. The cell size must not
// be 0.
std::vector<uint32_t> Pattern(int n, uint32_t a, uint32_t b, int cell) {
  std::vector<uint32_t> px(size_t(n) * size_t(n));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      px[size_t(y) * size_t(n) + size_t(x)] = ((x / cell + y / cell) % 2) ? a : b;
  return px;
}

}  // namespace

RsmDesc ModelSamples::House() {
  // Model space has y growing downwards, as the world does: the floor at y 0, the roof above it
  // at negative y. Faces keep the winding the world draws as front faces.
  RsmDesc d;
  d.animLength = 1000;
  d.shadeType = 2;
  d.textures = {"sample\\wall.bmp", "sample\\roof.bmp"};
  d.mainNode = "base";
  RsmNodeDesc base;
  base.name = "base";
  base.textures = {0};
  base.vertices = {{-1, 0, -1}, {1, 0, -1}, {1, -2, -1}, {-1, -2, -1},
                   {-1, 0, 1},  {1, 0, 1},  {1, -2, 1},  {-1, -2, 1}};
  base.texVertices = {
      {0xFFFFFFFF, 0, 1}, {0xFFFFFFFF, 1, 1}, {0xFFFFFFFF, 1, 0}, {0xFFFFFFFF, 0, 0}};
  // Four walls, two triangles each, each wall its own smoothing group (flat sides).
  const uint16_t walls[4][4] = {{0, 1, 2, 3}, {1, 5, 6, 2}, {5, 4, 7, 6}, {4, 0, 3, 7}};
  // Each quad is cut along its first diagonal: wall {1, 5, 6, 2} becomes triangles 1, 5, 6 and 1,
  // 6, 2. Keeping the corner order in both halves keeps their winding the same.
  for (int w = 0; w < 4; ++w) {
    const uint16_t* q = walls[w];
    base.faces.push_back(SampleFace(q[0], q[1], q[2], 0, 1, 2, 0, w));
    base.faces.push_back(SampleFace(q[0], q[2], q[3], 0, 2, 3, 0, w));
  }
  base.rotKeys = {{0, 0, 0, 0, 1}};
  RsmNodeDesc roof;
  roof.name = "roof";
  roof.parent = "base";
  roof.textures = {1};
  roof.pos = {0, -2, 0};
  roof.vertices = {
      {-1.2f, 0, -1.2f}, {1.2f, 0, -1.2f}, {1.2f, 0, 1.2f}, {-1.2f, 0, 1.2f}, {0, -1.2f, 0}};
  roof.texVertices = {{0xFFFFFFFF, 0, 1}, {0xFFFFFFFF, 1, 1}, {0xFFFFFFFF, 0.5f, 0}};
  // Corner s, its neighbour and the apex, vertex 4, make one side. The modulo closes the ring: s =
  // 3 gives 3, 0, 4.
  for (uint16_t s = 0; s < 4; ++s)
    roof.faces.push_back(SampleFace(s, uint16_t((s + 1) % 4), 4, 0, 1, 2, 0, 1));
  // A rotation quaternion holds the sine and cosine of half the angle, so a turn of pi / 4 needs
  // pi / 8 here.
  const float half = float(M_PI) / 8;  // 45 degrees about y
  roof.rotKeys = {{0, 0, std::sin(half), 0, std::cos(half)}};
  d.nodes = {base, roof};
  // The height is the walls' 2 plus the roof's 1.2. The centre lies half of that above the floor,
  // at y -1.6.
  d.boxes = {{{2, 3.2f, 2}, {0, -1.6f, 0}, {0, 0, 0}, 1}};
  return d;
}

StrDesc ModelSamples::Spark() {
  StrDesc d;
  d.headerValues[0] = 30;  // frames per second
  d.headerValues[1] = 20;  // frames
  StrLayerDesc layer;
  layer.textures = {"spark"};
  StrKeyDesc first;
  // The corners run row by row, not round the edge: (-32, -32), (32, -32), (-32, 32), (32, 32).
  first.x[0] = first.x[2] = -32;
  first.x[1] = first.x[3] = 32;
  first.y[0] = first.y[1] = -32;
  first.y[2] = first.y[3] = 32;
  first.color[0] = 255, first.color[1] = 220, first.color[2] = 120, first.color[3] = 255;
  // Copying the first key keeps corners and colour equal, so only the values set below change. Its
  // frame must agree with the frame total in the header values.
  StrKeyDesc last = first;
  last.frame = 20;
  last.angle = 256;
  last.color[3] = 0;
  layer.keys = {first, last};
  d.layers = {layer};
  return d;
}

std::vector<SampleFile> ModelSamples::Files() {
  std::vector<uint32_t> spark(32 * 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // The centre of 32 pixels lies between pixels 15 and 16, hence 15.5.
      const float dx = float(x) - 15.5f, dy = float(y) - 15.5f;
      // Corner pixels are about 21.9 from the centre, which would make the value negative. The
      // clamp keeps the conversion to unsigned below defined.
      const float v = std::fmax(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy) / 16.0f);
      const uint32_t c = uint32_t(255.0f * v);
      spark[size_t(y) * 32 + size_t(x)] = 0xFF000000u | c << 16 | c << 8 | (c / 2);
    }
  // The paths must match the names the descriptions use: "sample\wall.bmp" in the house is stored
  // under texture/ with a forward slash.
  return {
      {"model/sample/house.rsm", ModelWriter::Rsm(House())},
      {"texture/sample/wall.bmp",
       BitmapWriter::Bmp24(16, 16, Pattern(16, 0xFFC08040, 0xFF904020, 4))},
      {"texture/sample/roof.bmp",
       BitmapWriter::Bmp24(16, 16, Pattern(16, 0xFF3050A0, 0xFF203070, 2))},
      {"texture/effect/spark.str", StrWriter::Str(Spark())},
      {"texture/effect/spark.bmp", BitmapWriter::Bmp24(32, 32, spark)},
  };
}

std::vector<SampleFile> ModelSamples::GeneratedMap(int count) {
  std::vector<SampleFile> files;
  RswDesc world;
  world.gndFile = "bench.gnd";
  world.gatFile = "bench.gat";
  uint32_t x = 12345;
  // A xorshift generator with a fixed seed, so repeated runs of one build give the same models.
  // The state must never start at 0, since it would stay there, and n must not be 0. An extra call
  // changes everything drawn after it.
  auto next = [&x](uint32_t n) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x % n;
  };
  for (int i = 0; i < count; ++i) {
    RsmDesc d;
    d.textures = {"sample\\wall.bmp", "sample\\roof.bmp"};
    d.mainNode = "n0";
    const int nodes = 1 + int(next(4));
    for (int n = 0; n < nodes; ++n) {
      RsmNodeDesc node;
      node.name = "n" + std::to_string(n);
      // A parent is drawn from the earlier nodes only, so the tree has no cycles and n0 is its
      // root. The test also keeps next from dividing by 0.
      if (n) node.parent = "n" + std::to_string(next(uint32_t(n)));
      node.textures = {0, 1};
      const int faces = 20 + int(next(181));
      // Face f uses vertices f, f + 1 and f + 2, so 20 faces need 22 vertices.
      for (int v = 0; v < faces + 2; ++v)
        node.vertices.push_back({float(next(100)) / 10, float(next(100)) / 10, float(v % 7)});
      for (int t = 0; t < 8; ++t)
        node.texVertices.push_back({0xFFFFFFFF, float(t) / 8, float(next(8)) / 8});
      // The ranges drawn here must stay within the 8 texture corners and the 2 texture slots made
      // above.
      for (int f = 0; f < faces; ++f)
        node.faces.push_back(SampleFace(uint16_t(f), uint16_t(f + 1), uint16_t(f + 2), uint16_t(next(8)),
                                  uint16_t(next(8)), uint16_t(next(8)), uint16_t(next(2)),
                                  int32_t(next(4))));
      node.posKeys = {{0, float(n), 0, 0}};
      // From no turn at frame 0 to a half turn about y at frame 100.
      node.rotKeys = {{0, 0, 0, 0, 1}, {100, 0, 1, 0, 0}};
      d.nodes.push_back(std::move(node));
    }
    char name[32];
    std::snprintf(name, sizeof name, "bench\\m%03d.rsm", i);
    std::string path = std::string("model/") + name;
    // The world refers to the model with a backslash, while the file list uses '/'. The name holds
    // a single backslash, so one replacement is enough.
    path[path.find('\\')] = '/';
    files.push_back({path, ModelWriter::Rsm(d)});
    RswObjectDesc o;
    o.name = name;
    o.fileName = name;
    // Rows of 20 models, 10 units apart: model 45 stands at x 50, z 20.
    o.pos[0] = float(i % 20) * 10;
    o.pos[2] = float(i / 20) * 10;
    world.objects.push_back(o);
  }
  files.push_back({"bench.rsw", MapWriter::Rsw(world)});
  return files;
}

// Stops at the first failure and leaves the files already written in place. An empty list
// succeeds.
bool ModelSamples::Write(const std::string& dataFolder, const std::vector<SampleFile>& files) {
  for (const SampleFile& f : files)
    if (!WriteFileBytes(dataFolder + "/" + f.name, std::string(f.bytes.begin(), f.bytes.end())))
      return false;
  return true;
}

}  // namespace datakit
