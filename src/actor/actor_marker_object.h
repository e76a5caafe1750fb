// ActorMarkerObject: a sprite shown with an actor or at a place for a while: emotions, status
// marks, the cart and the falcon following their owner, rising messages and digits, the barrier
// guard. Its kind decides how it follows its owner, how it moves and fades, and when it ends; it
// tells its owner when it is deleted.
#pragma once

#include <cstdint>

#include "actor/actor_messages.h"
#include "actor/render_object.h"

class ActorMarkerObject : public RenderObject {
 public:
  // Messages of the markers.
  enum : int {
    kMsgPlace = 14,       // a: const vector3d*; b: const MarkerPicture* or 0; c: action (1000 loops)
    kMsgSetKind = 22,     // a: the owner's account id; b: the kind
    kMsgFlyTo = 29,       // a: const vector3d* point (the falcon)
    kMsgMarkerGone = 48,  // sent to the owner on deletion
    kMsgOwnerGone = 49,
    kMsgAttach = 50,      // the sender becomes the owner
    kMsgDetach = 53,
    kMsgShowNumber = 64,  // a: const vector3d*; b: digit; c: horizontal shift
  };
  static constexpr int kLoopingAction = 1000;
  static constexpr int32_t kLoopingState = 10000;

  ActorMarkerObject();
  ~ActorMarkerObject() override;

  bool OnProcess() override;
  int SendMsg(WorldObject* sender, int message, intptr_t a, intptr_t b, intptr_t c) override;

  GameObject* m_owner = nullptr;
  float m_dirX = 0;
  float m_bounce = 0;
  float m_dirZ = 0;
  float m_startX = 0, m_stepY = 0, m_startZ = 0;
  int32_t m_ownerId = 0;
  int32_t m_isDone = 0;
  float m_walked = 0;
  float m_startY = 1.0f;
  float m_baseZoom = 1.0f;
  int32_t m_ticks = 0;
  int32_t m_kind = 0;
  int32_t m_isFlying = 0;
  int32_t m_isPerched = 1;

 private:
  bool IsLooping() const { return m_prevState == kLoopingState; }
  int FrameCount() const;
  void Follow();
  void FollowCart();
  void FollowFalcon();
  // False when the marker's animation has ended.
  bool Animate(float t);
  void AnimateFalcon();
  void Drift(float t, float step);
  void SetAlpha(float alpha);
};
