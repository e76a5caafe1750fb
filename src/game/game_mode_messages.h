// The game-mode message ids that GameMode::SendMsg handles itself (arguments in the comments).
#pragma once

#include <cstdint>

#include "actor/actor_messages.h"  // the actor messages world input sends

enum GameModeMessage : int32_t {
  MM_SHOW_TARGET_POINTER = 4,  // a, b: x and z (float bits); c: marker value
  MM_HIDE_TARGET_POINTER = 5,  // a: ticks until hidden
  MM_GET_MAP_NAME = 9,         // a: const char** set to the map name
  MM_SET_ACTOR_CELL = 12,      // a: actor id; b, c: cell
  MM_REMOVE_ACTOR_CELL = 13,   // a: actor id
  MM_DROP_DRAGGED = 18,        // a, b: the mouse position
  MM_CANCEL_DRAG = 19,
  MM_SET_ATTACK_FLAG = 28,     // a: flag (0 also clears the held targets)
  MM_SET_PARTY_MARK = 69,      // a: account id; b, c: cell
  MM_REMOVE_PARTY_MARK = 70,   // a: account id
  MM_CLEAR_PARTY_MARKS = 71,
  MM_RESET_SKILL_USE = 78,  // the skill targeting mode, id and level back to 0
  MM_REPLAY_BGM = 103,
  MM_REQ_GUILD_EMBLEM = 121,  // a: guild id
  MM_GET_SKILL_USE_MODE = 108,
  MM_GET_SKILL_USE_LEVEL = 110,
  MM_SHOW_IMAGE = 113,          // a: bitmap name; b: position
  MM_SET_POPUP_MENU_NAME = 114,  // a: name
  MM_START_SHAKE = 135,         // a: 1 for the long shake
  MM_QUEUE_GUILD_EMBLEM = 139,  // a: guild id
  MM_SET_SHAKE = 148,           // a, b, c: float* amplitudes
  MM_RETURN_TO_LOGIN = 154,
  MM_SET_GUILD_MARK = 184,      // a: account id; b, c: cell
  MM_REMOVE_GUILD_MARK = 185,   // a: account id
  MM_CLEAR_GUILD_MARKS = 186,
  MM_REQ_EQUIP_OPEN = 270,
};
