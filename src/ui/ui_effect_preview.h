// The effect preview (Ctrl+P for accounts with permission 8): plays every numbered effect on the
// player's own character in turn, with growing then shrinking pauses, while the game goes on.
// There is no thread: each preview is a timed task that the window manager's per-frame processing
// steps on the main thread, where the world and the actors live.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// What the preview does to the player actor; the actor issues fill it. `available` answers whether
// the game mode is current and has a world with a player (unset: never, so a preview ends at once).
struct EffectPreviewTarget {
  std::function<bool()> available;
  std::function<void(int32_t effectId)> stopEffect;    // OM_STOP_EFFECT (109) to the player
  std::function<void(int32_t effectId)> launchEffect;  // RenderObject::LaunchEffect (id, 0, 0)
};
EffectPreviewTarget& GetEffectPreviewTarget();

// Starts one more preview (several run side by side, each with its own state).
void StartEffectPreview();
// Steps every running preview whose pause is over (on plat::TimeMs); ends those whose player is
// gone. Called once per frame by UIWindowMgr::OnProcess.
void RunEffectPreviews();
size_t RunningEffectPreviews();
// Ends every preview (a new manager, tests).
void StopEffectPreviews();
