// EffectEnv: the process's environment of the effect engine and its defaults (the running game
// mode, its view and the window manager's chat list).
#include "effect/effect_env.h"

#include <cstdio>
#include <string>

#include "core/mode_manager.h"
#include "effect/primitives/effect_primitive.h"
#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "platform/message_box.h"
#include "ui/ui_window_mgr.h"
#include "world/ground.h"
#include "world/view.h"
#include "world/world.h"

// Almost every effect_link function first looks in the one environment built on the first call
// here, and when the matching member is set it hands the whole call to that member. Only with an
// empty member does it turn to the game itself, usually through g_modeMgr.GetGameMode(). Without a
// game mode the actions quietly do nothing and the queries return false with their outputs
// unwritten. FirstReport is the exception: it only reads and grows the set of ids kept in the
// environment.
EffectEnv& GetEffectEnv() {
  static EffectEnv env;
  return env;
}

namespace effect_link {

void Shake(int32_t kind) {
  EffectEnv& env = GetEffectEnv();
  // Returning the void call ends the function here, so a replacement runs instead of the default
  // and not in addition to it.
  if (env.shake) return env.shake(kind);
  if (GameMode* mode = g_modeMgr.GetGameMode()) mode->SendMsg(MM_START_SHAKE, kind, 0, 0);
}

void SetShake(float a, float b, float c) {
  EffectEnv& env = GetEffectEnv();
  if (env.setShake) return env.setShake(a, b, c);
  // The amplitudes travel as addresses of this call's own parameters, which are gone once it
  // returns, so the receiver has to read them while it handles the message.
  if (GameMode* mode = g_modeMgr.GetGameMode())
    mode->SendMsg(MM_SET_SHAKE, reinterpret_cast<intptr_t>(&a), reinterpret_cast<intptr_t>(&b),
                  reinterpret_cast<intptr_t>(&c));
}

bool ViewMatrix(matrix* view) {
  EffectEnv& env = GetEffectEnv();
  if (env.viewMatrix) return env.viewMatrix(view);
  GameMode* mode = g_modeMgr.GetGameMode();
  // A game mode may have no view yet; *view then stays as it was, so the caller must test the
  // result before using the matrix.
  if (!mode || !mode->m_view) return false;
  *view = mode->m_view->m_viewMatrix;
  return true;
}

bool ViewPitch(float* pitch) {
  EffectEnv& env = GetEffectEnv();
  if (env.viewPitch) return env.viewPitch(pitch);
  GameMode* mode = g_modeMgr.GetGameMode();
  if (!mode || !mode->m_view) return false;
  *pitch = mode->m_view->m_pitch;
  return true;
}

void Notice(const char* text) {
  EffectEnv& env = GetEffectEnv();
  if (env.notice) return env.notice(text);
  // Red, in the chat list: the frame goes on.
  windowMgr.SendMsg(UIMGR_CHATLINE, reinterpret_cast<intptr_t>(text), 0x0000FF, 0, 0);
}

void Trace(const char* text) {
  EffectEnv& env = GetEffectEnv();
  if (env.trace) return env.trace(text);
  // A null text becomes an empty one, because appending a null pointer to a std::string is
  // undefined. A replacement gets the pointer unchanged, null included.
  plat::WriteDiagnostic(std::string("effect: ") + (text ? text : ""));
}

void DrawCell(const matrix& view, int cellX, int cellY, uint32_t colour, CTexture* texture,
              const float (*uv)[2]) {
  EffectEnv& env = GetEffectEnv();
  if (env.drawCell) return env.drawCell(view, cellX, cellY, colour, texture, uv);
  GameMode* mode = g_modeMgr.GetGameMode();
  if (!mode || !mode->m_world || !mode->m_world->m_ground) return;
  float corners[4][2];
  // uv must hold four corners of two floats; the local copy is writable, while the caller's points
  // stay const.
  for (int q = 0; q < 4; ++q) corners[q][0] = uv[q][0], corners[q][1] = uv[q][1];
  mode->m_world->m_ground->RenderCellTexture(view, cellX, cellY, colour, texture, corners);
}

// The insert is both test and record: second is true only when the id was not in the set yet.
bool FirstReport(int32_t effectId) { return GetEffectEnv().reportedIds.insert(effectId).second; }

void SendModeMsg(int32_t message, intptr_t a) {
  EffectEnv& env = GetEffectEnv();
  if (env.modeMessage) return env.modeMessage(message, a);
  // Goes to whichever mode is current, not only to a game mode.
  g_modeMgr.SendMsgToCurMode(message, a, 0, 0);
}

SpawnedPrimitive MakePrimitive(EffectObject* effect, int32_t primitiveId, const vector3d& offset) {
  EffectEnv& env = GetEffectEnv();
  if (env.makePrimitive) return env.makePrimitive(effect, primitiveId, offset);
  EffectPrimitive* p = MakeEffectPrimitive(effect, primitiveId, offset);
  // Both fields name the same object; a null p gives two nulls, which SpawnPrimitive reads as no
  // primitive.
  return {p, p};
}

void AddSpriteObject(const vector3d& from, const vector3d& to, float speed) {
  EffectEnv& env = GetEffectEnv();
  if (env.addSpriteObject) return env.addSpriteObject(from, to, speed);
  if (GameMode* mode = g_modeMgr.GetGameMode()) {
    SpriteObjectSetup setup;
    setup.from = from;
    setup.to = to;
    setup.speed = speed;
    mode->AddSpriteObject(setup);
  }
}

void AddDisplayObject(const vector3d& pos, int32_t effectId, int32_t lifetime, int32_t value) {
  EffectEnv& env = GetEffectEnv();
  if (env.addDisplayObject) return env.addDisplayObject(pos, effectId, lifetime, value);
  if (GameMode* mode = g_modeMgr.GetGameMode())
    mode->AddDisplayObject(pos, effectId, lifetime, value);
}

bool WorldToCell(float x, float z, int32_t* cellX, int32_t* cellY) {
  EffectEnv& env = GetEffectEnv();
  if (env.worldToCell) return env.worldToCell(x, z, cellX, cellY);
  GameMode* mode = g_modeMgr.GetGameMode();
  return mode && mode->WorldToCell(x, z, cellX, cellY);
}

bool CellToWorld(int32_t cellX, int32_t cellY, float* x, float* z) {
  EffectEnv& env = GetEffectEnv();
  if (env.cellToWorld) return env.cellToWorld(cellX, cellY, x, z);
  GameMode* mode = g_modeMgr.GetGameMode();
  return mode && mode->CellToWorld(cellX, cellY, x, z);
}

}  // namespace effect_link
