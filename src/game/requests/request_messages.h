// The game-mode message ids of the player's requests (walking, skills, items, NPCs, shops, trade,
// parties, guilds, friends, chat rooms, companions, mail, auctions and the rest), with their
// arguments; GameMode::SendMsg hands each to the request handler of its subject
// (game/requests/*.cpp). The ids that game_mode_messages.h and the hot keys (ui_hot_keys.h:
// MM_REQ_EMOTION, MM_WHEEL_UP, MM_WHEEL_DOWN) name are not repeated here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ui/ui_hot_keys.h"

enum GameRequestMessage : int32_t {
  MM_CONTACTNPC = 10,                   // NPC record
  MM_REQ_DISCONNECT_CHARACTER = 14,     // account id
  MM_REQ_DISCONNECT_ALL = 15,
  MM_REQ_DROP_ITEM = 16,                // index, count
  MM_DRAG_INVENTORY_ITEM = 17,          // index, count
  MM_WEAR_EQUIP = 20,                   // index, location
  MM_TAKEOFF_EQUIP = 21,                // slot
  MM_DRAG_EQUIPPED_ITEM = 22,           // location
  MM_DROP_DRAGGED_COUNT = 23,           // count
  MM_REQ_NEXT_DIALOG = 24,              // NPC id
  MM_CHOOSE_MENU = 25,                  // choice, NPC id
  MM_REQ_RESTART = 27,                  // kind
  MM_USE_ITEM = 29,                     // index
  MM_REQ_STATUS_UP2 = 31,
  MM_REQ_STATUS_UP = 32,                // status id, amount
  MM_REQ_USER_COUNT = 34,
  MM_EMOTION_DONE = 35,
  MM_DRAG_ITEM_RECORD = 36,             // item record
  MM_REQ_BUY = 37,
  MM_REQ_SELL = 38,
  MM_SELECT_SELL = 40,                  // NPC id
  MM_SELECT_BUY = 41,                   // NPC id
  MM_CLOSE_NPC_WINDOWS = 43,
  MM_DRAG_PURCHASE_ITEM = 44,           // item id text, price, index
  MM_DRAG_SELL_ITEM = 45,               // item id text, price, index
  MM_REQ_CREATE_CHATROOM = 48,          // settings record
  MM_REQ_CHANGE_CHATROOM = 49,          // settings record
  MM_REQ_JOIN_CHATROOM = 50,            // room id, password
  MM_REQ_CHATROOM_ROLE = 51,            // name, role
  MM_REQ_CHATROOM_EXPEL = 52,           // name
  MM_REQ_LEAVE_CHATROOM = 53,
  MM_REQ_EXCHANGE = 54,                 // account id
  MM_ANSWER_EXCHANGE = 55,              // answer
  MM_EXCHANGE_ADD_ITEM = 56,            // index, count
  MM_EXCHANGE_OK = 57,
  MM_CANCEL_EXCHANGE = 58,
  MM_COMMIT_EXCHANGE = 59,
  MM_DRAG_STORAGE_ITEM = 60,            // index, count
  MM_MOVE_TO_STORAGE = 61,              // index, count
  MM_MOVE_FROM_STORAGE = 62,            // index, count
  MM_CLOSE_STORAGE = 63,
  MM_MAKE_PARTY = 64,                   // party name
  MM_REQ_PARTY_INVITE_BY_NAME = 65,     // name
  MM_ANSWER_PARTY_INVITE = 66,          // party id, accept
  MM_REQ_LEAVE_PARTY = 67,
  MM_REQ_EXPEL_PARTY_MEMBER = 68,       // name
  MM_DRAG_INVENTORY_ITEM2 = 73,         // index
  MM_REQ_SKILL_UP = 74,                 // skill id
  MM_USE_SKILL = 76,                    // skill id, target id, level
  MM_USE_SKILL_ON_GROUND = 77,          // ground-skill record
  MM_ARM_SKILL = 79,                    // mode, skill record, level
  MM_REQ_STOP_ACTION = 80,
  MM_DRAG_SKILL = 81,                   // id, name, level
  MM_SELECT_WARP = 82,                  // map name, skill id
  MM_REQ_MEMO = 83,
  MM_MOVE_TO_CART = 84,                 // index, count
  MM_MOVE_FROM_CART = 85,               // index, count
  MM_MOVE_STORAGE_TO_CART = 86,         // index, count
  MM_MOVE_CART_TO_STORAGE = 87,         // index, count
  MM_REQ_CART_OFF = 88,
  MM_DRAG_CART_ITEM = 89,               // index
  MM_REQ_CLOSE_STORE = 90,
  MM_REQ_OPENSTORE = 91,                // title, open
  MM_REQ_VENDING_BUY = 92,              // vendor id
  MM_DRAG_SHOP_MIRROR_ITEM = 93,        // index
  MM_DRAG_SHOP_SALE_ITEM = 94,          // index
  MM_REQ_VENDING_LIST = 95,             // vendor id
  MM_DRAG_ITEM_RECORD2 = 96,            // item record
  MM_DRAG_VENDING_ITEM = 97,            // item id text, price, index
  MM_SKILL_SHOUT = 99,                  // skill id, actor, actor id
  MM_WEAR_EQUIP_ARROW = 100,            // index, location
  MM_QUIT_REQUEST = 101,
  MM_CLOSE_DIALOG = 102,                // NPC id
  MM_GM_CREATE = 104,                   // name
  MM_GM_MAP_MOVE = 105,                 // map name, x, y
  MM_REQ_PARTY_SETTING = 109,           // value
  MM_INPUT_NUMBER = 112,                // NPC id, number
  MM_REQ_UPLOAD_EMBLEM = 115,           // data, size
  MM_REQ_CHANGE_MEMBER_POSITIONS = 116,
  MM_REQ_CHANGE_POSITION_INFO = 117,
  MM_REQ_GUILD_MENU = 118,
  MM_REQ_DISBAND_GUILD = 119,           // guild name
  MM_REQ_GUILD_INFO = 120,              // page
  MM_REQ_GUILD_MEMBER_INFO = 122,       // account id
  MM_REQ_LEAVE_GUILD = 123,             // reason
  MM_REQ_EXPEL_GUILD_MEMBER = 124,      // member ids, reason
  MM_REQ_CREATE_GUILD = 125,            // guild name
  MM_USE_SKILL_FROM_LIST = 126,         // skill record, level
  MM_ANSWER_GUILD_INVITE = 127,         // guild id, answer
  MM_REQ_GUILD_INVITE = 128,            // account id
  MM_GIVE_MANNER_POINT = 130,           // account id, type, value
  MM_REQ_GUILD_NOTICE = 131,            // guild id, subject, notice
  MM_REQ_GUILD_ALLY = 132,              // account id
  MM_ANSWER_GUILD_ALLY = 133,           // account id, answer
  MM_REQ_IDENTIFY = 134,                // index
  MM_REQ_COMPOSITION_LIST = 136,        // card index
  MM_REQ_ITEM_COMPOSITION = 137,        // card index, item index
  MM_REQ_GUILD_OPPOSITION = 138,        // account id
  MM_REQ_GUILD_ALLY_REMOVE = 140,       // guild id, relation
  MM_REQ_QUIT = 141,
  MM_REQ_MAKE_ITEM = 143,               // item id, materials
  MM_USE_SKILL_ON_GROUND_TEXT = 144,    // ground-skill record with text
  MM_REQ_CART_OFF2 = 145,
  MM_REQ_CART_OFF3 = 146,
  MM_DRAG_ITEM_BY_ID = 147,             // item id text
  MM_REQ_PICKUP_ITEM = 149,             // ground item id
  MM_REQ_ACTION = 150,                  // action, target id
  MM_REQ_MOVE = 151,                    // x, y
  MM_REQ_CHANGE_DIR = 152,              // body direction, head direction
  MM_GUILD_MEMBER_STATUS = 153,         // name, online
  MM_GM_SWITCH = 155,                   // on
  MM_GM_SET_CELL = 156,                 // x, y, flag
  MM_GM_HIDE = 157,                     // option
  MM_REQ_PET_RENAME = 158,              // name
  MM_LISTSELECT90_ANSWER = 159,         // index
  MM_REQ_1A8 = 160,                     // value
  MM_REQ_PET_EMOTION = 161,             // emotion id
  MM_SLOT_MACHINE_RESULT = 162,         // value
  MM_REQ_PET_COMMAND = 163,             // command
  MM_CHAT_BAN_REDUCE = 164,             // minutes
  MM_CHAT_BAN_ADD = 165,                // minutes
  MM_LISTSELECT94_ANSWER = 166,         // index
  MM_REQ_CHANGE_CART = 167,             // cart kind
  MM_GM_BY_NAME = 169,                  // name
  MM_GM_BY_NAME2 = 170,                 // name
  MM_GM_BY_NAME3 = 171,                 // name
  MM_GM_BY_NAME4 = 172,                 // name
  MM_REQ_BILLING_INFO = 175,
  MM_LISTSELECT99_ANSWER = 177,         // value
  MM_INPUT_STRING = 178,                // NPC id, text
  MM_REQ_MEMBER_NAME = 180,             // id
  MM_REQUEST104_ANSWER = 181,           // answer
  MM_REQ_PARTY_SETTINGS = 182,          // party name, option 1, option 2
  MM_REQ_TURN_WHILE_SITTING = 183,
  MM_REQUEST105_ANSWER = 187,           // answer
  MM_REQ_REPAIR_ITEM = 188,             // repair record
  MM_ANSWER_FRIEND_REQUEST = 189,       // account id, char id, accept
  MM_REQ_REMOVE_FRIEND = 190,           // account id, char id
  MM_GM_BY_NAME5 = 191,                 // name
  MM_GM_BY_NAME6 = 192,                 // name
  MM_REQ_PLAYER_REQUEST = 193,          // account id
  MM_REQ_BLACKSMITH_RANK = 194,
  MM_REQ_ALCHEMIST_RANK = 195,
  MM_REQ_WEAPON_REFINE = 196,           // index
  MM_REQ_TAEKWON_RANK = 197,
  MM_REQ_HOMUN_COMMAND = 198,           // command
  MM_REQ_HOMUN_RENAME = 199,            // name
  MM_REQ_MERC_COMMAND = 200,            // command
  MM_REQ_SLAYER_RANK = 201,
  MM_DRAG_SKILL2 = 203,                 // id, name, level
  MM_HOMUN_AI_MESSAGE = 204,
  MM_REQUEST119_ANSWER = 205,           // answer
  MM_REQ_OPEN_MAILBOX = 206,
  MM_REQ_SEND_MAIL = 207,               // receiver, title, body
  MM_REQ_MAIL_RESET_ATTACH = 208,       // kind
  MM_REQ_READ_MAIL = 209,               // mail id
  MM_REQ_MAIL_ATTACH = 210,             // index, count
  MM_REQ_DELETE_MAIL = 211,             // mail id
  MM_REQ_MAIL_RETURN = 212,             // mail id, sender name
  MM_REQ_MAIL_GET_ITEM = 213,           // mail id: take out the attachment
  MM_DRAG_MAIL_ITEM = 214,
  MM_REQ_AUCTION_RESET = 215,           // kind
  MM_REQ_AUCTION_ADD_ITEM = 216,        // index, count
  MM_REQ_AUCTION_CREATE = 217,          // price, buy price, hours
  MM_REQ_AUCTION_CANCEL = 218,          // auction id
  MM_REQ_AUCTION_BID = 219,             // auction id, price
  MM_REQ_AUCTION_SEARCH = 220,          // kind, value, page
  MM_REQ_AUCTION_OWN_LIST = 221,        // kind
  MM_REQ_AUCTION_CLOSE = 222,           // auction id
  MM_LISTSELECT94_ANSWER2 = 223,        // index, value
  MM_CLOSE_SHOP_WINDOWS = 261,
  MM_REQ_279 = 262,
  MM_REQ_MISC_RANK_4050 = 263,
  MM_REQ_MISC_RANK_4051 = 264,
  MM_REQ_CASHSHOP_BUY = 265,            // points
  MM_ESCAPE_MENU_REQUEST = 266,
  MM_DRAG_SKILL3 = 267,                 // id, name, level
  MM_REQ_MISC_RANK_4052 = 268,
  MM_REQ_SHORTCUT_CHANGE = 269,         // slot
};

// A text argument of a message (a NUL-ended text, or null).
inline const char* TextArg(intptr_t a) { return reinterpret_cast<const char*>(a); }
// The name fields of the requests (character, party, guild and pet names).
constexpr size_t kNameFieldSize = 24;

// The skill being armed may be used on other players (world input ranks players above monsters
// in the pick boxes while exactly one of this and the Shift flag is set); set by MM_ARM_SKILL,
// cleared by MM_RESET_SKILL_USE and map entry.
extern int32_t g_supportSkillArmed;

// The ground-skill records that MM_USE_SKILL_ON_GROUND and MM_USE_SKILL_ON_GROUND_TEXT point to.
struct GroundSkillRecord {
  int32_t skillId = 0, x = 0, y = 0, level = 0;
};
struct GroundSkillTextRecord {
  int32_t skillId = 0, x = 0, y = 0, level = 0;
  const char* text = nullptr;
};

// The NPC that MM_CONTACTNPC points to: its id, its job (45: a warp portal) and the contact
// kind byte the request carries.
struct NpcContactRecord {
  int32_t npcId = 0;
  int32_t job = 0;
  int32_t kind = 0;
};

// The chat-room settings that MM_REQ_CREATE_CHATROOM and MM_REQ_CHANGE_CHATROOM point to.
struct ChatRoomSettingsRecord {
  const char* title = nullptr;
  const char* password = nullptr;
  int32_t isPublic = 0;
  int32_t value2 = 0;
  int32_t limit = 0;
  int32_t value4 = 0;
};
