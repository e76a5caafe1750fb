// EffectScripts: the base routines (nothing drawn; the routines that report their end say "not
// yet", so the effect runs out its duration) and the set the dispatch runs: the installed one,
// else the scripted effects.
#include "effect/effect_scripts.h"

#include "effect/scripts/scripted_effects.h"

namespace {

#define QF_EFFECT_BODY_V \
  {}
#define QF_EFFECT_BODY_B \
  { return true; }
#define QF_EFFECT_BODY_I \
  {}
#define QF_EFFECT_BODY_II \
  {}
#define QF_EFFECT_BODY_III \
  {}
#define QF_EFFECT_BODY_S \
  {}
#define QF_EFFECT_BODY_SI \
  {}
#define QF_EFFECT_BODY_SII \
  {}
#define QF_EFFECT_BODY_SIII \
  {}
#define QF_EFFECT_BODY_ISI \
  {}
#define QF_EFFECT_BODY_SFF \
  {}
#define QF_EFFECT_BODY_FI \
  {}

EffectScripts* g_installedScripts = nullptr;

const char* const kRoutineNames[] = {
#define QF_EFFECT_ROUTINE_NAME(name, sig) #name,
    QF_EFFECT_ROUTINES(QF_EFFECT_ROUTINE_NAME)
#undef QF_EFFECT_ROUTINE_NAME
};
static_assert(sizeof kRoutineNames / sizeof kRoutineNames[0] == size_t(EffectRoutine::kCount));

}  // namespace

#define QF_EFFECT_ROUTINE_DEF(name, sig)                                           \
  QF_EFFECT_RESULT_##sig EffectScripts::name(EffectObject& QF_EFFECT_PARAMS_##sig) \
      QF_EFFECT_BODY_##sig
QF_EFFECT_ROUTINES(QF_EFFECT_ROUTINE_DEF)
#undef QF_EFFECT_ROUTINE_DEF

const char* EffectRoutineName(EffectRoutine routine) {
  const auto i = size_t(routine);
  return i < size_t(EffectRoutine::kCount) ? kRoutineNames[i] : "";
}

EffectScripts& GetEffectScripts() {
  return g_installedScripts ? *g_installedScripts : GetScriptedEffects();
}

void SetEffectScripts(EffectScripts* scripts) { g_installedScripts = scripts; }
