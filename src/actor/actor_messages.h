// The actor messages sent with WorldObject::SendMsg that the object bases and the effects handle.
#pragma once

enum ActorMessage : int {
  OM_POINTER_SHOW = 1,      // a: two floats (x, z); b: non-zero for a red marker
  OM_POINTER_HIDE = 2,      // a: ticks until hidden, 0 at once
  OM_PLACE = 14,            // a: a position or an entry record
  OM_EFFECT_ENDED = 23,     // sender: the effect that ended
  OM_DETACH_OWNER = 24,     // the effect forgets its owner
  OM_MARKER_GONE = 48,
  OM_ATTACH = 50,
  OM_DETACH = 53,
  OM_SET_DURATION = 80,     // a: duration in frames
  OM_EFFECT1_STOP = 84,
  OM_EFFECT1_START = 85,    // a: effect id, b: duration in frames
  OM_EFFECT2_START = 86,    // a: effect id, b: duration in frames
  OM_EFFECT2_STOP = 87,
  OM_STOP_EFFECT = 109,     // a: effect id
  OM_HAS_EFFECT = 120,      // a: int* holding an effect id; -1 written when attached
};
