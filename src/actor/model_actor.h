// ModelActor: a player character drawn from several Granny models instead of sprites: a head
// model that carries the skeleton and the hair, body, "pt" and "le" part models bound to it. It
// turns the game actor's actions into the models' motions, runs one model clock for all of them
// and draws every mesh of every loaded part, lit by the weather's sun. Nothing in the client
// makes one; it stands beside the Granny actor, whose drawing steps it shares.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "actor/game_actor.h"
#include "actor/granny_actor.h"

class C3dGrannyModelRes;

class ModelActor : public GameActor {
 public:
  static constexpr int kMaxModels = 10;
  // The base model: the head; the part letters follow the at sign.
  static constexpr const char* kBaseModelName = "pc@hd_01.gr2";

  ModelActor();
  ~ModelActor() override;

  bool OnProcess() override;
  void Render(const matrix& view) override;
  void SetAction(int action, int ignored, int playMode) override;
  void ProcessAnimation() override;
  // The player character's ten values: job, sex, head, weapon, three headgears, shield, head
  // and body palettes.
  void SetAppearance(const int32_t* ten) override;
  void SetHead(int32_t style) override { m_head = style; }
  void SetWeapon(int32_t weapon) override { m_weapon = weapon; }
  void SetAccessoryBottom(int32_t id) override { m_accessoryBottom = id; }
  void SetAccessoryTop(int32_t id) override { m_accessoryTop = id; }
  void SetAccessoryMid(int32_t id) override { m_accessoryMid = id; }
  void SetShield(int32_t id) override { m_shield = id; }
  void UpdateImf() override;
  void UpdateHeadPalette() override;
  int32_t GetWeapon() const override { return m_weapon; }
  void SyncFrame() override {}
  int GetAttackFrame() const override { return 0; }

  // The Granny actor's motions, and action 16 gives motion 6.
  static int MotionOfAction(int action);
  // A part's model name: the two letters after the at sign replaced; the hair ("hr") keeps the
  // text up to its first "_" and ends in "99.gr2".
  static std::string PartName(const std::string& base, const char* letters);
  // One step of the display heading towards 180 - heading: 16 degrees outside a dead zone of 16.
  static float TurnDisplayHeading(float display, float heading);

  int32_t m_head = 0, m_weapon = 0, m_accessoryBottom = 0, m_accessoryTop = 0;
  int32_t m_accessoryMid = 0, m_shield = 0, m_headPalette = 0, m_bodyPalette = 0;
  std::string m_imfName, m_hairPaletteName;
  // Model 0 is the base; the others are its parts, in the order hair, body, "pt", "le".
  std::array<C3dGrannyModelRes*, kMaxModels> m_models{};
  std::array<GrannyModelHandle, kMaxModels> m_instances;
  std::array<GrannyMeshFaces, kMaxModels> m_meshFaces;
  int32_t m_modelCount = 0;
  double m_clockLast = 0;
  float m_modelClock = 0;
  float m_displayHeading = 0;
  uint8_t m_alpha = 255;
  int32_t m_motion = 0;
  uint8_t m_isFirstTick = 1;
  int32_t m_drawnFrames = 0;  // 0, 1, 2 and again
  bool m_hasHair = false;

 private:
  void ReleaseModels();
  void LoadModels();
};
