// The view-relative direction of the world objects.
#include "actor/world_object.h"

#include "actor/actor_services.h"

// Turns a heading into an angle relative to the camera, then into one of eight 45-degree
// directions; without a camera both results are 0.
bool GetCameraRelativeAngle(float heading, float* angle) {
  float yaw = 0;
  if (!actor_link::CameraYaw(&yaw)) {
    *angle = 0;
    return false;
  }
  float d = -yaw - heading;
  while (d < 0) d += 360.0f;
  while (d >= 360.0f) d -= 360.0f;
  *angle = d;
  return true;
}

int WorldObject::GetViewDirection(float heading) {
  float d = 0;
  if (!GetCameraRelativeAngle(heading, &d)) return 0;
  const int k = static_cast<int>(d * 0.022222223f);
  // Rounding can lift an angle just below 360 to 8, hence the cap.
  return k > 7 ? 7 : k;
}
