// The dispatch steps of the scripts that change their owner, and the teardowns that undo the
// change when the effect goes for any reason (its end, its removal, its owner's end).
#pragma once

class EffectObject;

namespace fx {

// Cloaking: the owner see-through (alpha 50) on every update, the alpha it had kept first.
bool CloakOwner(EffectObject& e, bool mainRange);
// The owner's alpha as cloaking found it.
void UncloakOwner(EffectObject& e);
// Berserk's red tint taken off an owner that still wears it.
void ClearBerserkTint(EffectObject& e);
// The owner given back the colour a tint of the effect found on it (the afterimages, the
// tinting windows of the step rows).
void RestoreOwnerColour(EffectObject& e);
// The effect at its owner's position.
bool FollowOwnerStep(EffectObject& e, bool mainRange);

}  // namespace fx
