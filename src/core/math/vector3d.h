// The three-component vector of all 3D code: a point, a direction or three scale factors.
#pragma once

struct vector3d {
  float x;
  float y;
  float z;
};
