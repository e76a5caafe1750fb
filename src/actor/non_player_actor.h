// NonPlayerActor: every actor that is neither a player character nor a 3D model: NPCs (jobs up to
// 999), monsters and pets (1000-6000, from 6048), homunculi (6001-6016, 6047) and mercenaries
// (6017-6046, drawn with a human body). It picks its sprite folder and the actions of each state
// by that range, gives four special NPC jobs (45 portal, 104 effect fountain, 111 invisible pick
// area, 139 nothing) their own rules, floats an HP bar and a companion bar, drives the player's
// own homunculus and mercenary by their AI scripts and marks the companions' designated target.
#pragma once

#include <cstdint>
#include <string>

#include "actor/game_actor.h"

class UIHpSpBar2;
class UIHpSpBar3;

// The kind of a non-player job.
enum class NpcKind { kNpc, kMonster, kHomunculus, kMercenary };
NpcKind GetNpcKind(int32_t job);
// The sprite and action file names of a non-player job's resource name ("" for an empty name).
std::string NpcSpriteName(int32_t job, const char* resourceName, const char* extension);

class NonPlayerActor : public GameActor {
 public:
  // Job 111's pick area stops doubling at this size.
  static constexpr int32_t kMaxPickSize = 4096;

  NonPlayerActor();
  ~NonPlayerActor() override;

  bool OnProcess() override;
  int SendMsg(WorldObject* sender, int message, intptr_t a, intptr_t b, intptr_t c) override;
  void Render(const matrix& view) override;
  void SetState(int32_t state) override;
  void ReportCell() override;
  void ReportSelf() override;
  void SetJobAndSex(int32_t job, int32_t sex) override;
  void SetJob(int32_t job) override;
  void ChangeClass(int32_t classId, int32_t value) override;

  uint32_t m_effectTime = 0;
  int32_t m_isPortalEffectOn = 0;
  UIHpSpBar3* m_companionBar = nullptr;
  UIHpSpBar2* m_hpBar = nullptr;

 private:
  // True for the jobs 45, 104, 111 and 139, which have no sprite and report no cell.
  bool IsSpecialJob() const;
  // The AI controller of a companion kind: created, loaded and run on successive ticks.
  void RunCompanionAi(int kind);
  void PlaceBar(UIWindow* bar, bool withPixelRatio);
  // Projects the position for the pick area of jobs 45 and 111.
  void AddProjectedPickBox(const matrix& view, float halfWidth, float halfHeight);
  void PlayPetPerformance();
};
