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
  OM_SHOW_BALLOON = 7,      // a: text; b: colour (0: the default)
  OM_ACTION = 11,           // a: ActorActionRecord*; sender: the packet side
  OM_ITEM_USED = 20,
  OM_EMOTION = 21,          // a: emotion number (34: the persistent one)
  OM_FLY_TO = 29,           // to the falcon: a vector3d* point
  OM_CHATROOM_SIGN_ON = 32,  // a: the room (ChatRoomInfo)
  OM_CHATROOM_SIGN_OFF = 33,
  OM_SET_HP = 34,  // a: hp; b: max hp (a party member's bar)
  OM_HIDE_HP_BAR = 35,
  OM_MVP = 36,
  OM_SKILL_ACTION = 37,         // a: ActorSkillRecord*
  OM_GROUND_SKILL_ACTION = 38,  // a: ActorGroundSkillRecord*
  OM_EFFECT_LEVEL = 44,         // to effects: a level, b and c values
  OM_CART_ON = 51,
  OM_CART_OFF = 52,
  OM_STORE_SIGN_OFF = 54,
  OM_STORE_SIGN_ON = 55,  // a: title
  OM_EMOTION2_ON = 56,
  OM_EMOTION2_OFF = 57,
  OM_ICE_ON = 58,
  OM_ICE_OFF = 59,
  OM_ICE_SHATTER = 62,
  OM_SMOKE_PUFF = 63,
  OM_SHOW_NUMBER = 64,  // to digit markers: a vector3d* position, b digit, c horizontal offset
  OM_CURSE_ON = 67,
  OM_CURSE_OFF = 68,
  OM_STUN_ON = 71,
  OM_STUN_OFF = 72,
  OM_SILENCE_ON = 73,
  OM_SILENCE_OFF = 74,
  OM_MARK10_ON = 75,
  OM_MARK10_OFF = 76,
  OM_MARK11_ON = 78,
  OM_MARK11_OFF = 79,
  OM_SHOW_DAMAGE = 88,  // a: value, b: colour, c: digit kind
  OM_SHOW_MARKER = 89,  // a: value
  OM_MARK12 = 92,
  OM_MARK13 = 95,
  OM_FALCON_ON = 101,
  OM_FALCON_OFF = 102,
  OM_MOUNT_ON = 105,
  OM_MOUNT_OFF = 106,
  OM_ICE_OFF2 = 107,
  OM_STATUS = 110,  // a: status id, b: non-zero on
  OM_PERSISTENT_EMOTION_OFF = 118,
  OM_AURA = 126,
  OM_MISS_EFFECT = 127,
  OM_MARK22 = 132,
  OM_SHOW_MARK = 135,
  OM_HIDE_MARK = 136,
  // Sent by the game packet handlers.
  OM_STAND = 8,              // the actor stops and stands
  OM_STOP_ATTACK = 13,       // the local player drops its attack or follow target
  OM_SKILLUNIT_JOB = 47,     // a: the skill unit's new job
  OM_SET_HEAD_DIR = 100,     // a: head direction
  OM_APPROACH_TARGET = 60,   // to the local player: a: the target out of reach
  OM_SETUP_AT_CELL2 = 121,   // as OM_SETUP_AT_CELL, from the later entry layouts
  OM_PLACE_AT_CELL2 = 124,   // as OM_PLACE_AT_CELL, from the later entry layouts
};

// The hit messages a HitNotice is delivered as (its first argument).
constexpr bool IsHitMessage(int message) {
  switch (message) {
    case OM_HIT:
    case OM_HIT_NO_FLINCH:
    case OM_HIT_YELLOW:
    case OM_HIT_ZERO:
    case OM_HIT_TINTED:
    case OM_HIT_TINTED2:
    case OM_HIT_COMBO:
    case OM_HIT_TOTAL:
    case OM_HIT_TOTAL2:
      return true;
    default:
      return false;
  }
}

// The picture OM_PLACE gives a marker: its sprite and action file names (code page 949).
struct MarkerPicture {
  const char* sprName;
  const char* actName;
};

