// EffectEnv: what the effect engine asks of the game mode and the rest of the client: screen
// shakes, the camera's view transform for the .str anchor, non-blocking notices and traces, and
// the maker of primitives. Unset members fall back to the running game mode (or do nothing), so
// tests and tools replace only what they watch.
#pragma once

#include <cstdint>
#include <functional>
#include <set>

#include "core/math/matrix.h"
#include "core/math/vector3d.h"

class CTexture;
class EffectObject;
class EffectPrimitive;
class WorldObject;

// A new primitive as the world keeps it and as its own type (the same object).
struct SpawnedPrimitive {
  WorldObject* object = nullptr;
  EffectPrimitive* primitive = nullptr;
};

struct EffectEnv {
  // MM_START_SHAKE to the game mode: 0 the long shake, 1 the short one.
  std::function<void(int32_t kind)> shake;
  // MM_SET_SHAKE to the game mode: the amplitudes of the next shakes.
  std::function<void(float a, float b, float c)> setShake;
  // The camera's current view transform, and its pitch in degrees; false while no camera runs.
  std::function<bool(matrix* view)> viewMatrix;
  std::function<bool(float* pitch)> viewPitch;
  // A text the player is shown without stopping the frame (a chat line), and a trace line.
  std::function<void(const char* text)> notice;
  std::function<void(const char* text)> trace;
  // A message to the running mode (the chat line of MM_SEND_FILE_LINE, 179).
  std::function<void(int32_t message, intptr_t a)> modeMessage;
  // Makes a primitive bound to the effect at its position plus the offset (not yet listed);
  // unset: an EffectPrimitive of the id's kind, none for an id without routines.
  std::function<SpawnedPrimitive(EffectObject* effect, int32_t primitiveId, const vector3d& offset)>
      makePrimitive;
  // The game mode's objects that skills start beside their effects: a flying sprite from one
  // point to another, a display object with an effect at a point, and the altitude grid's cells
  // (false while no grid is loaded).
  std::function<void(const vector3d& from, const vector3d& to, float speed)> addSpriteObject;
  std::function<void(const vector3d& pos, int32_t effectId, int32_t lifetime, int32_t value)>
      addDisplayObject;
  std::function<bool(float x, float z, int32_t* cellX, int32_t* cellY)> worldToCell;
  std::function<bool(int32_t cellX, int32_t cellY, float* x, float* z)> cellToWorld;
  // A texture over one ground cell with a colour and four corner texture points
  // (Ground::RenderCellTexture of the current world).
  std::function<void(const matrix& view, int cellX, int cellY, uint32_t colour, CTexture* texture,
                     const float (*uv)[2])>
      drawCell;
  // The ids already reported this run (invalid ids and ids without a duration are told once).
  std::set<int32_t> reportedIds;
  // The primitive ids without routines already reported this run.
  std::set<int32_t> reportedPrimitiveIds;
};

// The process's environment (empty members: the defaults).
EffectEnv& GetEffectEnv();

namespace effect_link {
void Shake(int32_t kind);
void SetShake(float a, float b, float c);
bool ViewMatrix(matrix* view);
bool ViewPitch(float* pitch);
void Notice(const char* text);
void Trace(const char* text);
void DrawCell(const matrix& view, int cellX, int cellY, uint32_t colour, CTexture* texture,
              const float (*uv)[2]);
// True the first time an id is reported this run.
bool FirstReport(int32_t effectId);
void SendModeMsg(int32_t message, intptr_t a);
SpawnedPrimitive MakePrimitive(EffectObject* effect, int32_t primitiveId, const vector3d& offset);
void AddSpriteObject(const vector3d& from, const vector3d& to, float speed);
void AddDisplayObject(const vector3d& pos, int32_t effectId, int32_t lifetime, int32_t value);
bool WorldToCell(float x, float z, int32_t* cellX, int32_t* cellY);
bool CellToWorld(int32_t cellX, int32_t cellY, float* x, float* z);
}  // namespace effect_link
