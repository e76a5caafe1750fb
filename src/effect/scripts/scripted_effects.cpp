// The one set of scripted effects the dispatch runs by default.
#include "effect/scripts/scripted_effects.h"

EffectScripts& GetScriptedEffects() {
  static ScriptedEffects scripts;
  return scripts;
}
