// The actor messages sent with WorldObject::SendMsg that the object bases, the effects and the
// game actor handle.
#pragma once

enum ActorMessage : int {
  OM_MOVE = 0,              // a: ActorMoveRecord*
  OM_POINTER_SHOW = 1,      // a: two floats (x, z); b: non-zero for a red marker
  OM_POINTER_HIDE = 2,      // a: ticks until hidden, 0 at once
  OM_PLACE_AT_CELL = 3,     // a: ActorEntryRecord*
  OM_SETUP_AT_CELL = 4,     // a: ActorEntryRecord*; b: appearance (1 translucent, 2 effect 344)
  OM_PLACE_MOVING = 5,      // a: ActorMovingEntry* (also 123)
  OM_SETUP_MOVING = 6,      // a: ActorMovingEntry* (also 122)
  OM_REQ_ATTACK = 10,       // to the local player: a target id; b: 1 single, 0 continuous
  OM_DIE = 12,
  OM_PLACE = 14,            // a: a position or an entry record (markers: b MarkerPicture*,
                            // c the action)
  OM_INPUT_RELEASED = 15,   // to the local player: the left button was released in the world
  OM_TURN_TO_CELL = 16,     // a, b: cell
  OM_WALK_TO_CELL = 17,     // a, b: cell
  OM_PICKUP_ITEM = 18,      // a: ground item id
  OM_SLIDE_TO = 19,         // a, b: cell; c: ms per cell (0: a push)
  OM_SET_MARKER_KIND = 22,  // a: the owner's account id; b: the marker kind
  OM_EFFECT_ENDED = 23,     // sender: the effect that ended
  OM_DETACH_OWNER = 24,     // the effect forgets its owner
  OM_HIT = 26,              // a: HitNotice* (also the other hit messages below)
  OM_QUEUE_HIT = 27,        // a: HitNotice*; b: running total (non-zero: delivered as 111)
  OM_DIE_VANISH = 28,
  OM_HIT_NO_FLINCH = 39,
  OM_USE_SKILL_ON_ACTOR = 41,  // a: target id; b: skill id; c: the skill-use word
  OM_SET_OPTION = 43,       // a: ActorOptionRecord*
  OM_SET_LEVEL = 44,        // to an effect: a level, b its value
  OM_MARKER_GONE = 48,      // sender: the display object
  OM_OWNER_GONE = 49,
  OM_ATTACH = 50,
  OM_DETACH = 53,
  OM_SET_CELL = 61,         // a, b: cell
  OM_USE_SKILL_ON_CELL = 65,   // a: skill id; b, c: cell
  OM_SLEEP_ON = 69,
  OM_SLEEP_OFF = 70,
  OM_SET_DURATION = 80,     // a: duration in frames
  OM_SET_TARGET = 81,       // a: game id
  OM_CAST_BEGIN = 82,       // a: duration in ms
  OM_CAST_END = 83,
  OM_EFFECT1_STOP = 84,
  OM_EFFECT1_START = 85,    // a: effect id, b: duration in frames
  OM_EFFECT2_START = 86,    // a: effect id, b: duration in frames
  OM_EFFECT2_STOP = 87,
  OM_SET_SKILL_LEVEL = 90,     // a: level
  OM_HIT_YELLOW = 93,
  OM_HIT_ZERO = 94,
  OM_HIT_TINTED = 96,
  OM_HIT_TINTED2 = 97,
  OM_RESURRECTION = 98,
  OM_VANISH = 99,
  OM_USE_SKILL_ON_UNIT = 103,  // a: unit id; b: the skill-use block (mode, id, aux, level)
  OM_ATTACK_POSE = 108,
  OM_STOP_EFFECT = 109,     // a: effect id
  OM_HIT_COMBO = 111,
  OM_HAS_EFFECT = 120,      // a: int* holding an effect id; -1 written when attached
  OM_SETUP_MOVING2 = 122,
  OM_PLACE_MOVING2 = 123,
  OM_SET_TINT = 128,        // a, b, c: red, green, blue
  OM_CLEAR_TINT = 129,
  OM_HIT_TOTAL = 130,
  OM_QUEUE_HIT_TOTAL = 131,   // a: HitNotice*; b: total (non-zero: delivered as 130)
  OM_HIT_TOTAL2 = 133,
  OM_QUEUE_HIT_TOTAL2 = 134,  // a: HitNotice*; b: total (non-zero: delivered as 133)
  // Sent by the game packet handlers.
  OM_SHOW_BALLOON = 7,       // a: text
  OM_ACTION = 11,            // a: ActionRecord*
  OM_ITEM_USED = 20,         // the local player used a healing item
  OM_EMOTION = 21,           // a: emotion
  OM_STAND = 8,              // the actor stops and stands
  OM_STOP_ATTACK = 13,       // the local player drops its attack or follow target
  OM_SKILLUNIT_JOB = 47,     // a: the skill unit's new job
  OM_SET_HEAD_DIR = 100,     // a: head direction
  OM_SETUP_AT_CELL2 = 121,   // as OM_SETUP_AT_CELL, from the later entry layouts
  OM_PLACE_AT_CELL2 = 124,   // as OM_PLACE_AT_CELL, from the later entry layouts
  OM_LEVEL_AURA = 126,       // the level aura
};

// The picture OM_PLACE gives a marker: its sprite and action file names (code page 949).
struct MarkerPicture {
  const char* sprName;
  const char* actName;
};

// The record of an action notice, handed to the acting actor with OM_ACTION: ten 32-bit fields.
struct ActionRecord {
  int32_t damage = 0;
  int32_t damage2 = 0;
  int32_t kind = 0;
  int32_t targetId = 0;
  int32_t serverTick = 0;
  int32_t count = 1;     // hits the damage is split into (at least 1)
  int32_t extra1 = -1;   // handed on to the target
  int32_t extra2 = -1;
  int32_t attackMotion = 0;  // ms
  int32_t damageMotion = 0;  // ms
};
