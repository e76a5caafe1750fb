// ModelWriter: the model files: position and rotation key tracks as they appear inside a model
// (a 32-bit count, then the keys), the model action text (".rma"), the 3D model (".rsm", every
// version's node, face, texture-vertex and box forms) and the vertex-animated model (".rsx").
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace datakit {

struct PosKeyDesc {
  int32_t frame;
  float x, y, z;
};

struct RotKeyDesc {
  int32_t frame;
  float x, y, z, w;
};

struct RmaActionDesc {
  int32_t number;
  int32_t a, b, c;  // written in this order after the number
  std::vector<int32_t> extra;
};

struct RmaDesc {
  // Each model name followed by the actions that use it.
  struct Group {
    std::string rsxName;
    std::vector<RmaActionDesc> actions;
  };
  std::vector<Group> groups;
  float interiorZoom = 1.0f, shadowZoom = 1.0f;
  int32_t interiorOffsetX = 0, interiorOffsetY = 0;
  int32_t interiorFrames[2] = {0, 0};
};

struct RsmFaceDesc {
  uint16_t v[3] = {0, 1, 2};
  uint16_t t[3] = {0, 0, 0};
  uint16_t slot = 0;
  int32_t twoSided = 0;
  int32_t group = 0;  // not written at version 1.1
};

struct RsmTexVertexDesc {
  uint32_t color = 0xFFFFFFFF;  // not written at version 1.1
  float u = 0, v = 0;
};

using Vec3 = std::array<float, 3>;

struct RsmNodeDesc {
  std::string name, parent;
  std::vector<int32_t> textures;  // numbers into the model's texture names
  float meshMatrix[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  Vec3 pos{0, 0, 0};
  float rotAngle = 0;
  Vec3 rotAxis{0, 0, 0};
  Vec3 scale{1, 1, 1};
  std::vector<Vec3> vertices;
  std::vector<RsmTexVertexDesc> texVertices;
  std::vector<RsmFaceDesc> faces;
  std::vector<PosKeyDesc> posKeys;  // written from version 1.5
  std::vector<RotKeyDesc> rotKeys;
  // Written instead of the true count when set (files that claim more than they hold).
  std::optional<int32_t> vertexCount, texVertexCount, faceCount;
};

struct RsmBoxDesc {
  Vec3 size{1, 1, 1}, pos{0, 0, 0}, rot{0, 0, 0};
  int32_t flag = 0;  // written from version 1.3
};

struct RsmDesc {
  uint8_t major = 1, minor = 5;
  int32_t animLength = 0, shadeType = 2;
  uint8_t alpha = 255;  // written from version 1.4
  std::vector<std::string> textures;
  std::string mainNode;
  std::vector<RsmNodeDesc> nodes;
  std::vector<PosKeyDesc> mainPosKeys;  // the main node's track before version 1.5
  std::vector<RsmBoxDesc> boxes;        // stored from version 1.2; the count always
  std::optional<int32_t> textureCount, nodeCount, boxCount;
};

// The vertex-animated model. Its magic is ours ("BXSX"; readers do not compare it).
struct RsxNodeDesc {
  std::string name, parent;
  std::vector<int32_t> textures;
  std::vector<std::vector<Vec3>> frames;  // one vertex list per frame, all of one length
  bool shared = true;
  // One set when shared, else one per frame; all of one length.
  std::vector<std::vector<RsmTexVertexDesc>> texVertices;
  std::vector<RsmFaceDesc> faces;  // the 24-byte form
  uint32_t leadingMarker = 0x12345678, trailingMarker = 0x12345678;
  std::optional<int32_t> vertexCount, texVertexCount, faceCount;
};

struct RsxDesc {
  char magic[4] = {'B', 'X', 'S', 'X'};
  uint8_t major = 1, minor = 3;
  float headerFloat = 1.5f;
  Vec3 headerVector{1, 2, 3};  // major 1, minor 2 or 3
  int32_t headerValue3 = 7;    // major 1, minor 3
  int32_t headerValue1 = 2, headerValue2 = 0;
  int32_t frameCount = 1;
  std::vector<std::string> textures;
  std::string mainNode;
  std::vector<RsxNodeDesc> nodes;
  std::optional<int32_t> textureCount, nodeCount;
};

class ModelWriter {
 public:
  // `count` is written as given when not -1 (to make tracks that claim more keys than they hold).
  static std::vector<uint8_t> PosTrack(const std::vector<PosKeyDesc>& keys, int32_t count = -1);
  static std::vector<uint8_t> RotTrack(const std::vector<RotKeyDesc>& keys, int32_t count = -1);
  static std::string Rma(const RmaDesc& desc);
  static std::vector<uint8_t> Rsm(const RsmDesc& desc);
  static std::vector<uint8_t> Rsx(const RsxDesc& desc);
};

}  // namespace datakit
