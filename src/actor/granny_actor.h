// GrannyActor: an actor drawn as a skinned 3D model instead of sprites. It instantiates its
// job's model, turns the game actor's actions into the model's motions (stand, move, attack,
// dead, damage have animations), runs the model's clock, turns the model towards its heading
// and draws every mesh of the posed model as lit triangles. A dying one leaves a GrannyObject:
// a corpse that plays the death motion once and fades out over ten seconds.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "actor/game_actor.h"
#include "engine/renderer.h"
#include "platform/model.h"

class C3dGrannyModelRes;
class CTexture;

// A model instance and its animation controls, freed together (controls first).
class GrannyModelHandle {
 public:
  static constexpr int kControls = 20;

  GrannyModelHandle() = default;
  ~GrannyModelHandle() { Reset(); }
  GrannyModelHandle(const GrannyModelHandle&) = delete;
  GrannyModelHandle& operator=(const GrannyModelHandle&) = delete;

  // A new instance of the resource's first model (any earlier one freed); false without one.
  bool Instantiate(const C3dGrannyModelRes* res);
  void Reset();
  void StopControls(C3dGrannyModelRes* res);
  plat::granny::ModelInstance* Instance() const { return m_instance; }

  plat::granny::ModelInstance* m_instance = nullptr;
  std::array<plat::granny::Control*, kControls> m_controls{};
};

// The mesh faces of a posed model: one triangle list per mesh, at most 30, and per mesh the
// zero-filled buffer its deformed vertices are written into (96 bytes a triangle).
struct GrannyMeshFaces {
  static constexpr int kMaxMeshes = 30;
  static constexpr size_t kTriangleBytes = 96;
  void Build(const C3dGrannyModelRes* res);
  void Clear();
  ~GrannyMeshFaces() { Clear(); }
  std::vector<CRenderFace> faces;
  std::vector<std::vector<uint8_t>> vertices;
};

// The drawing steps the Granny actor, its corpse and the model actor share.
namespace granny_draw {
C3dGrannyModelRes* GrannyRes(const std::string& name);
// Stood up (a quarter turn for names holding "90", else a half turn), turned to the display
// heading, moved to the position.
matrix GrannyModelMatrix(const std::string& name, float heading, const vector3d& at);
vector3d Normalised(const vector3d& v);
vector3d TransformPoint(const vector3d& p, const matrix& m);
// Queues every mesh with vertices and a texture: grey shade clamp(normal . light) x scale + base,
// the given alpha; mesh 1 may take another texture; `pose` deforms meshes bound to another
// model's skeleton.
void QueueMeshes(C3dGrannyModelRes* res, GrannyMeshFaces& faces, const matrix& model,
                 const matrix& view, const vector3d& light, float scale, float base,
                 uint8_t alpha, CTexture* mesh1Texture, plat::granny::WorldPose* pose = nullptr);
// One step of a display heading towards 180 - heading: `step` degrees when more than `deadZone`
// away.
float TurnTowards(float display, float heading, float step, int deadZone);
// A tick's heading upkeep of a model actor: the heading wrapped below 360, the display heading
// set at the first tick and turned by `turn` after it.
void StepDisplayHeading(float& heading, float& display, uint8_t& firstTick,
                        float (*turn)(float display, float heading));
}  // namespace granny_draw

class GrannyActor : public GameActor {
 public:
  explicit GrannyActor(const char* modelName);
  ~GrannyActor() override;

  bool OnProcess() override;
  void Render(const matrix& view) override;
  void SetAction(int action, int ignored, int playMode) override;
  void ProcessAnimation() override;
  void SetJobAndSex(int32_t job, int32_t sex) override;
  void SyncFrame() override {}
  int GetAttackFrame() const override { return 0; }
  void SpawnAfterimage() override;
  // The guild flag's 24 x 24 emblem texture, from the guild's emblem file (zeros without one).
  CTexture* MakeEmblemTexture() const;

  // The motion of an action (0 stand, 1 move, 2 attack, 3 dead, 4 damage, 5, 11, 12).
  static int MotionOfAction(int action);
  // One step of the display heading towards 180 - heading: 6 degrees outside a dead zone of 12.
  static float TurnDisplayHeading(float display, float heading);

  CTexture* m_emblemTexture = nullptr;
  C3dGrannyModelRes* m_modelRes = nullptr;
  GrannyModelHandle m_model;
  GrannyMeshFaces m_meshFaces;
  double m_clockNow = 0, m_clockLast = 0;
  float m_modelClock = 0;
  float m_displayHeading = 0;
  uint8_t m_alpha = 255;
  int32_t m_motion = 0;
  std::string m_modelName;
  uint8_t m_isFirstTick = 1;

 private:
  // Advances the model clock by the time since the last advance times `factor`, poses the model,
  // and returns to standing once an attack has run out.
  void AdvanceClock(float factor, bool fromTick);
  void DrawMeshes(const matrix& view);
};

class GrannyObject : public WorldObject {
 public:
  static constexpr int32_t kLifeTicks = 600;

  explicit GrannyObject(const char* modelName);
  ~GrannyObject() override;
  bool OnProcess() override;
  void Render(const matrix& view) override;

  vector3d m_pos{0, 0, 0};
  C3dGrannyModelRes* m_modelRes = nullptr;
  GrannyModelHandle m_model;
  GrannyMeshFaces m_meshFaces;
  double m_clockLast = 0;
  float m_modelClock = 0;
  int32_t m_age = 0;
  float m_heading = 0;
  uint8_t m_alpha = 255;
  std::string m_modelName;
};

// The model clock's time source in seconds (the multimedia clock, so tests can drive it).
double GrannyClockSeconds();
