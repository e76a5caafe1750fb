// C3dWorldRes: a map's world file (".rsw"): the ground and altitude file names, water and sun
// light, the placed models, sound sources and effect emitters, and (version 2.1) the model tree.
// It only holds data; the world scene builds the map from it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math/vector3d.h"
#include "core/resource.h"
#include "world/model_tree_node.h"

struct WorldModelInfo {
  std::string m_name;      // up to 39 characters; empty in files older than 1.3
  std::string m_fileName;  // up to 79
  std::string m_nodeName;  // up to 79
  vector3d m_pos{};
  vector3d m_rot{};
  vector3d m_scale{};
  int32_t m_animType = 0;
  int32_t m_blockType = 0;
  float m_animSpeed = 1.0f;
};

struct WorldSoundInfo {
  std::string m_name;      // up to 79 characters
  std::string m_waveName;  // up to 79
  vector3d m_pos{};
  float m_volume = 0.0f;
  int32_t m_width = 0;
  int32_t m_height = 0;
  float m_range = 0.0f;
  float m_cycle = 4.0f;  // repeat interval in seconds
};

struct WorldEffectInfo {
  std::string m_name;  // up to 79 characters
  vector3d m_pos{};
  int32_t m_type = 0;        // effect id
  float m_emitSpeed = 0.0f;  // period
  float m_param[4] = {};
};

class C3dWorldRes : public Resource {
 public:
  static constexpr uint32_t kNameField = 40;
  static constexpr uint32_t kLongNameField = 80;

  C3dWorldRes() = default;
  struct PrototypeTag {};
  explicit C3dWorldRes(PrototypeTag);
  ~C3dWorldRes() override { Reset(); }

  Resource* Clone() override { return new C3dWorldRes(); }
  // False for a missing file (silently), a wrong magic ("Invalid Format") and an unsupported
  // version ("C3dWorldRes :: Unsupported Version"). A file cut short loads what it holds; the
  // fields and records it no longer holds whole keep their defaults.
  bool Load(const char* path) override;
  // Frees the model, sound and effect records and the model tree; names and numbers stay.
  void Reset() override;

  std::string m_gndFile;
  std::string m_attrFile;
  std::string m_srcFile;  // the further file name, kept for tools
  float m_waterLevel = 0.0f;
  int32_t m_waterType = 0;
  float m_waveHeight = 1.0f;
  float m_waveSpeed = 2.0f;
  float m_wavePitch = 50.0f;
  int32_t m_waterAnimSpeed = 3;
  int32_t m_lightLongitude = 45;
  int32_t m_lightLatitude = 45;
  vector3d m_lightDir{0.0f, 1.0f, 0.0f};
  vector3d m_diffuseCol{1.0f, 1.0f, 1.0f};
  vector3d m_ambientCol{0.3f, 0.3f, 0.3f};
  uint8_t m_verMajor = 0;
  uint8_t m_verMinor = 0;
  // Handed to the game mode as they stand.
  int32_t m_groundBounds[4] = {-500, 500, -500, 500};
  std::vector<WorldModelInfo> m_models;
  std::vector<WorldEffectInfo> m_effects;
  std::vector<WorldSoundInfo> m_sounds;
  std::unique_ptr<ModelTreeNode> m_tree;  // version 2.1 only

 private:
  void ReadHeader(File& f);
  void ReadObjects(File& f);
};
