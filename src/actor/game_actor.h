// GameActor: the abstract base of every creature standing in the world (players, NPCs, monsters,
// pets, companions). It adds identity (game id, job, sex), walking on server-timed paths, the
// state machine, the option word, timed self-messages, the companions' command records and the
// overhead display objects it owns. Concrete actors implement OnProcess and call ProcessState.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "actor/actor_gid.h"
#include "actor/render_object.h"
#include "world/path_finder.h"

class CompanionAiController;
struct SessionActorFacts;
class UIWindow;

// The companions' command record: what the player told a homunculus or mercenary to do.
struct AiCommandRecord {
  int32_t type = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t level = 0;
  int32_t skillId = 0;
  int32_t targetId = 0;
};

// The record of a hit to show later: delivered to the actor as message `messageId` at `dueTime`.
struct HitNotice {
  int32_t messageId = 0;
  int32_t damage = 0;  // negative: a critical hit (-29999 never)
  int32_t dueTime = 0;
  int32_t attackerId = 0;
  int32_t slideX = -1, slideY = -1;
  int32_t effectId = 0;
  int32_t effectId2 = 0;  // -2 silent, 122 a quarter turn, 184/198 the tint of 96/97
  int32_t value2 = 0;
  float motionFactor = 0;
};
static_assert(sizeof(HitNotice) == 40, "ten 32-bit fields");

// The entry of an actor that is walking: twenty-eight 32-bit fields.
struct ActorMovingEntry {
  int32_t gid, job, sex, startTime;
  int32_t srcX, srcY, subX, subY, dstX, dstY;
  int32_t speed, entryClass, weapon, headgearBottom;
  int32_t bodyState, healthState, option, petState;
  int32_t shield, headgearTop, headgearMid, objectType;
  int32_t bodyPalette, unused;
  int32_t guildId, emblemVersion, propertyB1, propertyB2;
};

// The option record: body state, option word, health state, pet state.
struct ActorOptionRecord {
  int32_t bodyState = 0, option = 0, healthState = 0, petState = 0;
};

// An attack from the action packet (OM_ACTION).
struct ActorActionRecord {
  int32_t damage = 0, damage2 = 0, actionType = 0, targetId = 0, unused = 0, count = 1;
  int32_t slideX = -1, slideY = -1;
  int32_t attackDelay = 0, damageDelay = 0;  // ms
};

// A skill used on a target (OM_SKILL_ACTION).
struct ActorSkillRecord {
  int32_t skillId = 0, damage = 0, actionType = 0, targetId = 0, unused = 0, level = 0, count = 1;
  int32_t slideX = -1, slideY = -1;
  int32_t attackDelay = 0, damageDelay = 0;
};

// A skill used on a cell (OM_GROUND_SKILL_ACTION).
struct ActorGroundSkillRecord {
  int32_t skillId = 0, unused = 0, x = 0, y = 0, level = 0;
};

// The display objects an actor shows at most once, in slot order.
enum DisplaySlot : int {
  DS_FALCON,
  DS_CART,
  DS_EMOTION2,
  DS_ICE,
  DS_CURSE,
  DS_SLEEP,
  DS_STUN,
  DS_SILENCE,
  DS_MARK10,
  DS_MARK11,
  DS_PERSISTENT_EMOTION,
  DS_MARK,
  DS_COUNT
};

// Actor states (m_state); 16-28 and 30-42 are scripted poses.
enum ActorState : int32_t {
  AS_STAND = 0,
  AS_WALK = 1,
  AS_ATTACK = 2,
  AS_DEAD = 3,
  AS_HIT = 4,
  AS_PICKUP = 5,
  AS_SIT = 6,
  AS_ATTACK_STANDING = 7,
  AS_CAST = 8,
  AS_ATTACK2 = 9,
  AS_SLEEP = 10,
  AS_ACTION32 = 11,
  AS_ACTION40 = 12,
  AS_CAST_POSE = 13,
};

class GameActor : public RenderObject {
 public:
  static constexpr uint32_t kNoGid = 0xFFFFFFFFu;

  GameActor();
  ~GameActor() override;

  bool OnProcess() override = 0;
  int SendMsg(WorldObject* sender, int message, intptr_t a, intptr_t b, intptr_t c) override;
  int GetViewDirection(float heading) override;
  void AddPickBox(const PickBox& box, int screenX, int screenY) override;
  void SetAction(int action, int ignored, int playMode) override;

  // One tick of the current state; false when the world is to remove the actor.
  virtual bool ProcessState();
  virtual void SetState(int32_t state);
  virtual void ReportCell();
  virtual void ReportSelf();
  virtual void SetJobAndSex(int32_t /*job*/, int32_t /*sex*/) {}
  virtual void SetAppearance(const int32_t* /*ten*/) {}
  virtual void SetAppearance2(const int32_t* /*eleven*/) {}
  virtual void SetJob(int32_t /*job*/) {}
  virtual void SetHead(int32_t /*style*/) {}
  virtual void SetBodyExtra(int32_t /*value*/) {}
  virtual void SetWeapon(int32_t /*weapon*/) {}
  virtual void SetWeaponView(int32_t /*word*/) {}
  virtual void SetAccessoryBottom(int32_t /*id*/) {}
  virtual void SetAccessoryTop(int32_t /*id*/) {}
  virtual void SetAccessoryMid(int32_t /*id*/) {}
  virtual void SetShield(int32_t /*id*/) {}
  virtual void SetTrailValue(int32_t /*value*/) {}
  virtual void UpdateImf() {}
  virtual void UpdateHeadPalette() {}
  virtual void UpdateBodyPalette() {}
  virtual void SetBodyPalette(int32_t /*palette*/) {}
  virtual void SetHeadPalette(int32_t /*palette*/) {}
  virtual int32_t GetWeapon() const { return -1; }
  // The walking frame from the distance walked.
  virtual void SyncFrame();
  // The frame of the current action that carries the hit ("atk" event), else count - 2.
  virtual int GetAttackFrame() const;
  // Leaves a fading copy of the current picture through the game mode.
  virtual void SpawnAfterimage();
  // Motion speed from the server's attack delay (d / 432, d in 1..432).
  virtual void SetAttackSpeed(int32_t delay);
  // A non-player actor becomes another class; players keep theirs.
  virtual void ChangeClass(int32_t /*classId*/, int32_t /*value*/) {}
  virtual void SetPropertyA(int32_t /*value*/) {}
  virtual void SetPropertyB(int32_t /*a*/, int32_t /*b*/) {}
  virtual void SetGuildEmblem(int32_t guildId, int32_t version);
  virtual int32_t GetGuildId() const { return m_guildId; }
  virtual int32_t GetEmblemVersion() const { return m_emblemVersion; }
  virtual AiCommandRecord* GetAiMsg(int kind);
  virtual void SetAiMsg(const AiCommandRecord& record, int kind);
  virtual AiCommandRecord* GetAiResMsg(int kind);
  virtual void SetAiResMsg(const AiCommandRecord& record, int kind);

  // The job to draw: the mounted form while the riding bit allows it.
  int32_t GetJob() const;
  // Stores the job in its unmounted form, then draws GetJob().
  void SetJobId(int32_t job);
  void SetSex(int32_t value) { m_sex = value & 1; }
  static bool IsPlayerJobOf(int32_t job);
  void SetStatusIcon(int32_t value) { m_statusIcon = value; }
  void SetPetState(int32_t value) { m_petState = value; }
  // Clears whichever display slot holds the object (the attached list is left alone).
  void DetachDisplayObject(WorldObject* object);
  // What the session's services tell of this actor: its id, screen point and display scale.
  void GetSessionFacts(SessionActorFacts* facts) const;
  // Whether the fading body of a vanished actor: kept out of the id look-ups.
  bool IsVanished() const { return m_vanished != 0; }

  // Path from a cell and sub-cell (sixteenths) to a cell, timed from m_moveStartTime; a move
  // already over is re-planned from now at msPerCell * 10 / 13.
  bool FindPath(int sx, int sy, int subX, int subY, int dx, int dy, int msPerCell);
  // m_moveStartTime = startTime, then the path; walking on success, standing otherwise.
  void StartMove(uint32_t startTime, int sx, int sy, int subX, int subY, int dx, int dy,
                 int msPerCell);
  // Delivers the due timed messages in order.
  void ProcessTimedMsgs();
  // The fade of a vanishing actor; false once it has ended.
  bool UpdateFadeOut();
  void FreezeByBodyState();
  // Stores the body state, option word and health state and shows what changed.
  void SetOptionState(int32_t bodyState, int32_t option, int32_t healthState, bool withSound);
  void StopAura();
  // Heading towards the actor m_targetGid (the local player for the own account).
  void TurnTowardsTarget();

  // ---- action results (game_actor_actions.cpp) ----
  // The acting side: turns, plays the motion and queues a HitNotice on the target for each hit,
  // due when the own animation reaches its hit frame.
  void ProcessAction(WorldObject* sender, const ActorActionRecord& record);
  void ProcessSkillAction(WorldObject* sender, const ActorSkillRecord& record);
  void ProcessGroundSkill(WorldObject* sender, const ActorGroundSkillRecord& record);
  // The floating digits of a value (clamped to 0-999999), one marker per digit, units rightmost.
  void ShowDigits(int32_t value, uint32_t colour, int32_t kind);
  // Takes away the running-total digits (kind 22) still shown.
  void RemoveTotalDigits();
  void LaunchMonsterProjectile(uint32_t targetGid, float value);

  // ---- display objects and overhead windows (game_actor_display.cpp) ----
  // Keeps the overhead windows over the actor; every frame, from the concrete actors.
  void UpdateOverheadWindows();
  // Effect 160 over a party member of the local player on party-fight maps.
  void MarkPartyMember(int32_t accountId);
  // The periodic sight effects of the sight bits; once per tick, from the concrete actors.
  void ProcessSightEffects();
  // Appends to the attached list and sends OM_ATTACH.
  void AttachDisplayObject(WorldObject* object);

  // Scripted motions (played by GameObject::ProcessAnimation).
  void SetMotion(int action, int startFrame, int lastFrame, int endAction, int endFrame,
                 bool timed, uint32_t duration, bool loop);
  void SetMotionSequence(const int actions[5], const int frames[5], bool timed,
                         uint32_t duration, bool loop);
  void SetMotionEndTime(uint32_t ms);
  void SetMotionTickDiv(int n) { m_seqTickDiv = uint8_t(n); }

  int32_t m_cellX = 0, m_cellY = 0;
  int32_t m_moveSpeed = 0;
  int32_t m_stateActionSet = 0;
  int32_t m_isStateLocked = 0;
  int32_t m_hasPendingSound = 0;
  int32_t m_isSliding = 0;
  UIWindow* m_emblemWnd = nullptr;
  UIWindow* m_enemyMarkWnd = nullptr;
  std::string m_pendingSoundName;
  PathInfo m_path;
  uint32_t m_moveStartTime = 0;
  uint8_t m_keepHeading = 0;
  int32_t m_pathIndex = -1;
  float m_moveDistance = 0;
  uint32_t m_lastProcessTime = 0;
  uint32_t m_lastServerTime = 0;
  uint32_t m_balloonTime = 0;
  int32_t m_targetGid = 0;
  float m_attackFrame = -1.0f;
  ActorGid m_gid{this, kNoGid};
  int32_t m_job = 0;
  int32_t m_sex = 0;
  UIWindow* m_balloonWnd = nullptr;
  UIWindow* m_chatRoomSignWnd = nullptr;
  UIWindow* m_shopSignWnd = nullptr;
  UIWindow* m_castBarWnd = nullptr;
  uint32_t m_freezeMotionUntil = 0;
  uint32_t m_petTalkTime = 0;
  uint32_t m_castEndTime = 0, m_castStartTime = 0;
  int32_t m_balloonWidth = 0, m_balloonHeight = 0;
  int32_t m_xSize = 0, m_ySize = 0;
  int32_t m_entryClass = 0;
  std::list<HitNotice> m_timedMsgs;
  int32_t m_diePending = 0;
  int32_t m_auraShown = 0;
  uint8_t m_auraState = 0;
  int32_t m_bodyState = 0;
  int32_t m_option = 0;
  int32_t m_healthState = 0;
  int32_t m_petState = 0;
  float m_destX = 0, m_destZ = 0;
  int32_t m_sightCounter = 3600;
  uint32_t m_fadeOutEnd = 0;
  int32_t m_modelKind = 0;
  int32_t m_statusIcon = 0;
  int32_t m_guildId = 0;
  int32_t m_emblemVersion = 0;
  CompanionAiController* m_aiControllers[2] = {};
  uint8_t m_objectType = 4;
  uint8_t m_vanished = 0;
  AiCommandRecord m_aiMsg[2];
  AiCommandRecord m_aiResMsg[2];
  WorldObject* m_displaySlots[DS_COUNT] = {};
  std::list<WorldObject*> m_attachedObjects;
  // 100 while a pet acts on its own (the own pet, jobs 1000-2007).
  int32_t m_petMode = 0;
  // The end of the actor's talk timer (ms; a monster's talk notice sets it).
  uint32_t m_timerEnd = 0;
  void SetTimer(uint32_t ms);
  // Set by the later entry layouts: the level (the text style goes to m_textStyle).
  int32_t m_level = 0;
  // The battle team the team-change notice gave the actor.
  uint8_t m_teamId = 0;

 protected:
  // The walk along m_path at server time t; true when the actor moved.
  bool StepPath(uint32_t t);
  // The slide of the hit state towards (m_destX, m_destZ) during its first 200 ms.
  bool SlideHit(uint32_t now);
  // Enters a scripted pose 16-42.
  void EnterPose(int32_t state);
  // Hit messages and their queueing.
  void QueueHit(const HitNotice* record, int32_t total, int32_t asMessage);
  void DiePendingCheck();
  // Position at the centre of a cell, height from the altitude grid.
  void PlaceAtCell(int32_t x, int32_t y);
  // The pet's talk chance of the stand state.
  void PetTalkChance(uint32_t now);
  // The target of an action: the local player, an actor or a skill unit, and the point to face
  // (mirrored through the actor from the local player without a target).
  GameActor* FindActionTarget(int32_t targetId, vector3d* point);
  // Milliseconds until the own animation reaches the hit frame.
  int32_t HitDelay() const;
  // The picture of a delivered hit message.
  void ShowHit(int message, const HitNotice& notice);
  // The display messages; false for a message they do not answer.
  bool HandleDisplayMsg(WorldObject* sender, int message, intptr_t a, intptr_t b, intptr_t c);
  void ShowSlot(DisplaySlot slot, int32_t kind);
  void HideSlot(DisplaySlot slot);
  void ShowOneShot(int32_t kind);
  void ShowCart();
  void ShowFalcon();
  void ShowAura();
  void ApplyStatus(int32_t status, bool on);
  void ShowBalloon(const char* text, uint32_t colour);
  // The hide and show steps of the option changes.
  void HideSteps();
  void ShowSteps();
  // While the status effect E is attached, OM_STOP_EFFECT E.
  void ClearEffect(int32_t effectId);

  // Kind-22 digit markers still attached (the running totals).
  std::list<WorldObject*> m_totalDigits;
  // The local player's poison and blind looks.
  uint8_t m_poisonShown = 0, m_blindShown = 0;
};

// The option-state updates of the user's own character since the login (the login mode resets
// it): the third one re-attaches the own status effects, and a local player set up after two or
// more does so at once.
extern int32_t g_ownOptionStateCalls;

// `a` has reached `b` on the wrapping millisecond clock.
inline bool TimeReached(uint32_t a, uint32_t b) { return int32_t(a - b) >= 0; }
