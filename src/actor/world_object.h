// WorldObject: the root of everything the world updates once a tick and draws once a frame
// (actors, items on the ground, skill units, effects, map emitters, the ground pointer).
#pragma once

#include <cstdint>

#include "core/math/matrix.h"

class WorldObject {
 public:
  virtual ~WorldObject() = default;
  // One tick; false when the object is finished and the world is to delete it.
  virtual bool OnProcess() { return true; }
  // An actor message: a, b and c are integers, floats passed bit for bit, or pointers, by message.
  // The result carries no meaning; a message a class does not handle is ignored.
  virtual int SendMsg(WorldObject* /*sender*/, int /*message*/, intptr_t /*a*/, intptr_t /*b*/,
                      intptr_t /*c*/) {
    return 0;
  }
  // Queues the object's drawing for this frame.
  virtual void Render(const matrix& /*view*/) {}
  // The direction 0-7 of a heading seen from the camera: relative angle d = -yaw - heading in
  // [0, 360), direction k covering [45k, 45k + 45). 0 while no game mode runs.
  virtual int GetViewDirection(float heading);
};

// The relative angle of a heading to the camera in [0, 360); false (and 0) without a camera.
bool GetCameraRelativeAngle(float heading, float* angle);
