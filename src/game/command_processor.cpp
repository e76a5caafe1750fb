// GameMode::ProcessCommand: one command by its id (0 to 192), from a chat word, a hot key, the
// command list window or the chat window's send key. Most commands switch an option and report it
// as a chat line or hand a request to the game mode's messages; a few do local work (the help
// listing, turning the character, the chat log, the companion AI trace file).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/client_info.h"
#include "core/game_random.h"
#include "core/mode_manager.h"
#include "core/option_services.h"
#include "core/text_util.h"
#include "effect/weather_manager.h"
#include "engine/sound.h"
#include "game/chat_commands.h"
#include "game/chat_messages.h"
#include "game/command_processor.h"
#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "game/requests/request_messages.h"
#include "game/requests/request_writer.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/language/language.h"
#include "ui/ui_hot_keys.h"
#include "ui/ui_window_mgr.h"
#include "world/world.h"
#include "world/world_object.h"

namespace {

// Game-mode messages 98 and 168 have no handler; the commands send them all the same.
constexpr int32_t MM_SWITCH_98 = 98, MM_SIGNED_VALUE_168 = 168;

constexpr int32_t WID_CHATROOMMAKEWND = 27;
constexpr int32_t WID_TIPOFTHEDAYWND = 38;
constexpr int kOptionReloadMsg = 60;  // the option window reads the options again
constexpr int kActorToggleSit = 30, kActorToggleStand = 31;

// Colours keep red in the lowest byte, so 0xFFFF is yellow.
constexpr uint32_t kCmdOptionColour = 0x64FFFF;
constexpr uint32_t kCmdHelpColour = 0xFFFF64;
constexpr uint32_t kCmdWarningColour = 0xFFFF;
// The trade answer's line for a partner that is not there, in the trade answers' red.
constexpr int32_t kNoSuchTradePartnerMsg = 71;
constexpr uint32_t kTradeRefusedColour = 0xFF;
constexpr uint32_t kCmdAltColour = 0x6E96FF;
constexpr uint32_t kCmdGreetingColour = 0x1EFFFF;

constexpr uint16_t PACKET_CZ_WHISPER_EXCLUDE = 0x00CF;
constexpr uint16_t PACKET_CZ_WHISPER_EXCLUDE_ALL = 0x00D0;
constexpr uint16_t PACKET_CZ_REQ_WHISPER_EXCLUDE_LIST = 0x00D3;
constexpr uint16_t PACKET_CZ_REQ_PVP_INFO = 0x020F;
constexpr uint16_t PACKET_CZ_EFFECT_SETTING = 0x021D;
constexpr uint16_t PACKET_CZ_INVITE_ANSWER = 0x02C8;

// Option switches: the word, the message shown when it is now 1 and when now 0, and whether the
// option window re-reads the options and whether the chat window is brought up.
struct CommandOptionRow {
  // The same id picks the row here and the option's storage in CommandOptionWord; ToggleOption
  // needs both and does nothing when either is missing.
  int32_t command;
  int32_t onMsg, offMsg;
  bool reloadOptions, showChat;
};
// ProcessCommand looks here before its switch, so a case for an id in this table would never be
// reached. Options with further work, such as 8, 60 and 107, are therefore kept out and have a
// case of their own.
constexpr CommandOptionRow kCommandOptionRows[] = {
    {7, 32, 31, true, true},  // the word is "music paused": 1 when it stops
    {10, 29, 30, false, true},    {11, 27, 28, true, false},    {45, 273, 274, true, true},
    {46, 271, 272, true, true},   {47, 276, 277, true, true},   {53, 317, 318, false, true},
    {54, 319, 320, false, true},  {105, 701, 702, false, true}, {106, 711, 712, false, true},
    {108, 717, 718, true, true},  {112, 730, 731, false, true}, {113, 733, 734, false, true},
    {119, 765, 766, false, true}, {120, 768, 769, false, true}, {134, 785, 786, false, true},
    {135, 805, 806, false, true}, {140, 850, 851, false, true}, {147, 908, 909, false, true},
    {163, 1023, 1024, false, true}, {164, 1044, 1045, false, true},
    {166, 1108, 1109, false, true}, {173, 1273, 1274, false, true},
    {185, 1365, 1366, false, true},
};

// A null result tells ProcessCommand that the id is not a plain option and has to be looked up
// further.
const CommandOptionRow* FindCommandOptionRow(int32_t command) {
  for (const CommandOptionRow& row : kCommandOptionRows)
    if (row.command == command) return &row;
  return nullptr;
}

// The emotion number of an emotion command, or -1.
int32_t CommandEmotion(int32_t command) {
  // Both ends belong to the span, and emotion is the number given to the first command.
  struct Span {
    int32_t first, last, emotion;
  };
  // Within a span the number rises with the command: 125 lies in the span from 122 and gives 36 +
  // 3 = 39. Command 79 has a span of its own because its emotion, 14, comes before the 15 of
  // command 66. The spans do not overlap, so their order does not matter.
  static constexpr Span kSpans[] = {{29, 41, 0},   {79, 79, 14},   {66, 78, 15},
                                    {80, 85, 28},  {122, 133, 36}, {153, 158, 52},
                                    {170, 170, 65}, {174, 179, 68}, {186, 192, 74}};
  for (const Span& s : kSpans)
    if (command >= s.first && command <= s.last) return s.emotion + (command - s.first);
  return -1;
}

// Message ids in the order in which ShowHelp prints them, which is why they are not sorted.
constexpr int32_t kHelpListing[] = {
    177, 33,  34,  35,  36,  37,  38,  39,  40,  41,  42,   43,  44,  45,  46,  107, 132,
    133, 134, 135, 137, 138, 139, 48,  108, 140, 141, 142,  154, 155, 156, 157, 158, 173,
    211, 275, 313, 757, 321, 349, 736, 852, 907, 727, 728,  710, 715, 771, 735, 724, 767,
    784, 918, 804, 787, 788, 795, 796, 924, 923, 849, 729,  732, 700, 716, 770, 1043, 1107,
    925};

void ShowChatWindow() { windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0); }

// The window manager gets a pointer into the caller's string, which may be a temporary that ends
// with the statement.
void AddOptionLine(const std::string& text, uint32_t colour) {
  windowMgr.SendMsg(UIMGR_CHATLINE, reinterpret_cast<intptr_t>(text.c_str()), colour, 0, 0);
}

// Does nothing while the option window is closed.
void ReloadOptionWindow() {
  if (UIWindow* w = windowMgr.WindowOf(WID_OPTIONWND))
    w->SendMsg(nullptr, kOptionReloadMsg, 0, 0, 0, 0);
}

}  // namespace

// Returns the address of the live value, so switching and reading share one place. Some options
// are fields or globals of their own; the other ids index m_commandOptions. Commands 8 and 60 have
// a case here, so ProcessCommand uses their pointers without a null test.
int32_t* CommandOptionWord(int32_t command) {
  Session& s = g_session;
  switch (command) {
    case 7: return &s.bgmIsPaused;
    case 8: return &s.isEffectOn;
    case 11: return &g_isSoundOn;
    case 45: return &s.m_monsterSnapOn_Skill;
    case 46: return &s.m_monsterSnapOn_NoSkill;
    case 47: return &s.m_isItemSnap;
    case 53: return &s.m_bMakeMissEffect;
    case 54: return &g_isFixedCamera;
    case 60: return &s.FOG;
    case 108: return &s.m_isNoCtrl;
    case 112: return &s.m_showSkillFailure;
    case 113: return &s.m_actorMsgSwitch;
    case 134: return &s.m_isBattleMode;
    case 140: return &s.m_isWindowSnap;
    case 163: return &s.onHoUserAI;
    case 164: return &s.m_showFriendLogin;
    case 173: return &s.onMerUserAI;
    default:
      // The lower bound matters because a negative id would turn into a huge index in the cast to
      // size_t.
      if (command >= 0 && command < int32_t(s.m_commandOptions.size()))
        return &s.m_commandOptions[size_t(command)];
      return nullptr;
  }
}

// The service looks the word up at each call, so it reports the current value; an id without a
// word reads as 0.
void RegisterCommandOptionServices() {
  GetOptionServices().getCommandToggle = [](int32_t command) {
    const int32_t* word = CommandOptionWord(command);
    return word ? *word : 0;
  };
}

// Turns a null array or a null entry into "", so callers can compare or convert the result
// directly, and a missing number reads as 0. The array must reach at least to index i. The result
// points into the caller's text and lives no longer than that.
const char* CommandArg(const char* const* args, int i) {
  return args && args[i] ? args[i] : "";
}

// The value is flipped first, so the sound, the message and the option window all follow the new
// state. Any nonzero value counts as on and becomes 0.
void GameMode::ToggleOption(int32_t command) {
  const CommandOptionRow* row = FindCommandOptionRow(command);
  int32_t* word = CommandOptionWord(command);
  if (!row || !word) return;
  *word = *word == 0 ? 1 : 0;
  if (command == 7) {
    // Zero now means no longer paused, so the map's music is started again by name.
    if (*word == 0) PlayStream(m_bgmName.c_str());
    else StopStream();
  }
  if (row->showChat) ShowChatWindow();
  AddOptionLine(GetMsgStr(*word ? row->onMsg : row->offMsg), kCmdOptionColour);
  if (row->reloadOptions) ReloadOptionWindow();
}

// An id is tried in a fixed order: the option rows, the emotion spans, then the switch. The
// arguments may be null. Option sets come back into this method through MM_PROCESS_COMMAND, once
// for each option.
void GameMode::ProcessCommand(int32_t command, const char* const* args) {
  // Compares the id as it came in, before the Vietnam rule below can change it, and before the
  // command list window is told to redraw.
  for (CommandState& state : g_session.m_commandStates)
    if (state.msgId == command) state.value = state.value == 0 ? 1 : 0;
  if (UIWindow* list = windowMgr.WindowOf(WID_COMMANDLISTWND)) list->Invalidate();
  // Becomes command 3, so the player sees message 95 instead of a user count.
  if (GetServiceType() == SERVICE_VIETNAM && command == 6) command = kChatCommandUnknown;
  // 192 is the last emotion command; a higher limit is needed before a new id above it can work.
  if (command < 0 || command > 192) return;
  if (FindCommandOptionRow(command)) {
    ToggleOption(command);
    return;
  }
  const int32_t emotion = CommandEmotion(command);
  if (emotion >= 0) {
    SendMsg(MM_REQ_EMOTION, emotion, 0, 0);
    return;
  }
  const char* text = CommandArg(args, 0);
  auto send = [this](int32_t message, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0) {
    SendMsg(message, a, b, c);
  };
  // Passes the address of the caller's text, not a copy, so it is good only while the command is
  // being processed.
  auto textArg = [text] { return reinterpret_cast<intptr_t>(text); };
  switch (command) {
    case 0: RouteChatInput(false); return;
    case 50: RouteChatInput(true); return;
    case 1: case 87: case 90: case 91: case 102: case 103: {
      // The position in this array is the broadcast kind, so the order must stay: 87 is at index 1
      // and sends the player's name with a local broadcast, 102 is at index 4 and sends the "blue"
      // prefix.
      static constexpr int32_t kBroadcastIds[] = {1, 87, 90, 91, 102, 103};
      const int32_t kind = int32_t(std::find(std::begin(kBroadcastIds), std::end(kBroadcastIds),
                                             command) - std::begin(kBroadcastIds));
      send(MM_BROADCAST, kind);
      return;
    }
    case 3: AddOptionLine(GetMsgStr(95), kCmdWarningColour); return;
    case 4: send(MM_REQ_DISCONNECT_CHARACTER, 0); return;
    case 5: send(MM_REQ_DISCONNECT_ALL); return;
    case 6: send(MM_REQ_USER_COUNT); return;
    case 8: {
      int32_t* word = CommandOptionWord(8);
      *word = *word == 0 ? 1 : 0;
      // The Christmas maps' snow follows the switch.
      if (std::strcmp(m_mapName, "xmas_fild01.rsw") == 0 || std::strcmp(m_mapName, "xmas.rsw") == 0) {
        // The word has already been flipped, so nonzero means the effects have just been switched
        // on.
        if (*word)
          g_weather.StartSnow();
        else
          g_weather.StopSnow();
      }
      ShowChatWindow();
      AddOptionLine(GetMsgStr(*word ? 23 : 24), kCmdOptionColour);
      // The packet holds the opposite of the word: 0 when effects are on, 1 when they are off.
      RequestWriter(PACKET_CZ_EFFECT_SETTING).U32(2, *word ? 0 : 1).Send();
      return;
    }
    case 9: ShowWhere(); return;
    case 12: case 13: SetVolumeCommand(command == 13, text); return;
    case 14: ShowHelp(); return;
    case 15: RequestWriter(PACKET_CZ_REQ_WHISPER_EXCLUDE_LIST).Send(); return;
    case 16: case 17:
      m_isWhisperExcludeReqPending = 1;
      RequestWriter(PACKET_CZ_WHISPER_EXCLUDE_ALL).U8(2, command == 16 ? 0 : 1).Send();
      // For 17 the local lists are emptied at once, without waiting for an answer.
      if (command == 17) {
        g_session.ClearIgnoredIds();
        g_session.ClearExcludedNames();
      }
      return;
    case 18: case 19:
      m_isWhisperExcludeReqPending = 1;
      m_whisperExcludeName = text;
      if (m_whisperExcludeName.size() > 24) return;
      // The name fills bytes 2 to 25 and the choice follows at 26: 0 for command 18, 1 for 19.
      RequestWriter(PACKET_CZ_WHISPER_EXCLUDE)
          .Chars(2, m_whisperExcludeName.c_str(), 24)
          .U8(26, command == 18 ? 0 : 1)
          .Send();
      return;
    case 21: case 22:
      if (m_world && m_world->m_player)
        m_world->m_player->SendMsg(nullptr, command == 22 ? kActorToggleSit : kActorToggleStand, 0,
                                   0, 0);
      return;
    case 23:
      // With neither shop window open, the chat room window is made. An open shop of the player's
      // own gives message 587. When only the shop-making window is open, MM_REQ_OPENSTORE goes out
      // with 0.
      if (!windowMgr.WindowOf(WID_MERCHANTSHOPMAKEWND) &&
          !windowMgr.WindowOf(WID_MERCHANTITEMMYSHOPWND))
        windowMgr.MakeWindow(WID_CHATROOMMAKEWND);
      else if (windowMgr.WindowOf(WID_MERCHANTITEMMYSHOPWND))
        windowMgr.ErrorMsg(GetMsgStr(587));
      else
        send(MM_REQ_OPENSTORE, 0);
      return;
    case 24: send(MM_REQ_LEAVE_CHATROOM); return;
    case 25:
      // The request needs an id but the player types a name, so the names learnt so far are
      // searched for an exact match. Id 0 is passed over, and the first match is taken.
      for (const auto& [id, names] : m_actorNameCache) {
        if (id != 0 && names.texts[0] == text) {
          send(MM_REQ_EXCHANGE, intptr_t(id));
          return;
        }
      }
      // A name the client has not learnt (no character of it was pointed at) is not silently
      // dropped: the player is told as the server's answer for no such character tells it.
      ShowChatWindow();
      AddOptionLine(GetMsgStr(kNoSuchTradePartnerMsg), kTradeRefusedColour);
      return;
    case 26: send(MM_MAKE_PARTY, textArg()); return;
    case 27: send(MM_REQ_LEAVE_PARTY); return;
    case 28: send(MM_REQ_EXPEL_PARTY_MEMBER, textArg()); return;
    // Gives one of the emotions 58 to 63, which no span in CommandEmotion covers.
    case 159: send(MM_REQ_EMOTION, 58 + GameRand() % 6); return;
    case 42:
      // Works as a switch: if there was no window to delete, one is made.
      if (!windowMgr.DeleteWindow(WID_TIPOFTHEDAYWND)) windowMgr.MakeWindow(WID_TIPOFTHEDAYWND);
      return;
    case 43: send(MM_REQ_MEMO); return;
    case 44: {
      // Lowercased in a copy, so "ON" works like "on"; a word other than these two sends nothing.
      std::string word = text;
      StrToLower(word);
      if (word == "off") send(MM_SWITCH_98, 0);
      else if (word == "on") send(MM_SWITCH_98, 1);
      return;
    }
    case 48: send(MM_GM_CREATE, textArg()); return;
    case 49:
      // A missing coordinate reads as 0 through CommandArg and atoi.
      send(MM_GM_MAP_MOVE, textArg(), std::atoi(CommandArg(args, 1)),
           std::atoi(CommandArg(args, 2)));
      return;
    case 51: windowMgr.SendMsg(6, 0, 0, 0, 0); return;
    case 52: windowMgr.SendMsg(7, 0, 0, 0, 0); return;
    case 115: windowMgr.SendMsg(17, 0, 0, 0, 0); return;
    case 116: windowMgr.SendMsg(18, 0, 0, 0, 0); return;
    case 55: send(MM_REQ_CREATE_GUILD, textArg()); return;
    case 56: send(MM_REQ_DISBAND_GUILD, textArg()); return;
    case 57:
      // SendGroupChat takes its text from the chat input, so the argument has to be placed there
      // first, replacing what was typed.
      windowMgr.m_chatText = text;
      send(MM_GUILD_CHAT);
      return;
    case 60: {
      // Has its own case because the scene must be told through ApplyFog besides the change of the
      // option.
      int32_t* fog = CommandOptionWord(60);
      *fog = *fog == 0 ? 1 : 0;
      ApplyFog(*fog);
      AddOptionLine(*fog ? "Fog On" : "Fog Off", kCmdOptionColour);
      ReloadOptionWindow();
      return;
    }
    case 61: send(MM_GM_SWITCH, 0); return;
    case 62: send(MM_GM_SWITCH, 1); return;
    case 63:
      send(MM_GM_SET_CELL, std::atoi(CommandArg(args, 0)), std::atoi(CommandArg(args, 1)),
           std::atoi(CommandArg(args, 2)));
      return;
    case 64: {
      int32_t& emblems = g_session.m_commandOptions[64];
      // The line is chosen from the old value, before the flip: 1 prints "Guild Emblem Off" and
      // then becomes 0.
      AddOptionLine(emblems ? "Guild Emblem Off" : "Guild Emblem On", kCmdWarningColour);
      emblems = emblems ? 0 : 1;
      return;
    }
    case 86:
      ShowChatWindow();
      AddOptionLine(GetMsgStr(605), kCmdHelpColour);
      AddOptionLine(GetMsgStr(548), kCmdHelpColour);
      // Both ranges include their last id, giving 19 and then 11 lines.
      for (int32_t id = 555; id <= 573; ++id) AddOptionLine(GetMsgStr(id), kCmdHelpColour);
      for (int32_t id = 772; id <= 782; ++id) AddOptionLine(GetMsgStr(id), kCmdHelpColour);
      return;
    case 88: {
      // The local bit 0x40 is flipped before the request, and the 64 sent along is that same bit.
      const bool hidden = (g_session.m_optionBits & 0x40) != 0;
      if (hidden) g_session.m_optionBits &= ~0x40;
      else g_session.m_optionBits |= 0x40;
      send(MM_GM_HIDE, 64);
      return;
    }
    // Steps through 0, 1, 2, 3 and back to 0, whereas command 92 only switches between 0 and 1 and
    // turns any other position into 0.
    case 89: m_nameBalloonPos = (m_nameBalloonPos + 1) % 4; return;
    case 92: m_nameBalloonPos = m_nameBalloonPos == 0 ? 1 : 0; return;
    case 93: send(MM_SIGNED_VALUE_168, std::atoi(text)); return;
    // Shares its message with command 93 and differs in the sign: "5" is sent as -5.
    case 94: send(MM_SIGNED_VALUE_168, -std::atoi(text)); return;
    case 95: send(MM_GM_BY_NAME, textArg()); return;
    case 96: send(MM_GM_BY_NAME2, textArg()); return;
    case 97: send(MM_GM_BY_NAME3, textArg()); return;
    case 98: send(MM_GM_BY_NAME4, textArg()); return;
    case 142: send(MM_GM_BY_NAME5, textArg()); return;
    case 143: send(MM_GM_BY_NAME6, textArg()); return;
    case 101: send(MM_REQ_BILLING_INFO); return;
    case 104: ToggleChatAutoSave(); return;
    case 107: {
      // Kept out of the option rows because the new value must also be handed to SetNameFontStyle.
      int32_t& font = g_session.m_commandOptions[107];
      font = font ? 0 : 1;
      SetNameFontStyle(font, font);
      ShowChatWindow();
      AddOptionLine(GetMsgStr(font ? 722 : 723), kCmdOptionColour);
      return;
    }
    case 109: TurnHead(); return;
    case 110: case 111: TurnBody(command == 110 ? 45.0f : -45.0f); return;
    // The options are flipped, not set: if 112 is on and 107 off before, 112 is off and 107 on
    // afterwards.
    case 114: RunOptionSet({112, 107, 108, 140}); return;
    case 121: RunOptionSet({119, 120}); return;
    case 137: RunOptionSet({112, 107, 108, 119, 120, 140}); return;
    case 165: RunOptionSet({112, 107, 108, 140, 164, 134, 166}); return;
    case 118: {
      int32_t& lightMap = g_session.m_commandOptions[118];
      lightMap = lightMap ? 0 : 1;
      // The weather manager keeps its own flag, which has to follow the option.
      g_weather.m_modelGroundLight = lightMap != 0;
      return;
    }
    case 141:
      if (MapFlag(World::kMapFlagPvp))
        RequestWriter(PACKET_CZ_REQ_PVP_INFO)
            .U32(2, uint32_t(g_session.m_accountId))
            .U32(6, uint32_t(g_session.m_charId))
            .Send();
      return;
    case 144: {
      int32_t& fixed = g_session.m_commandOptions[144];
      // The line is chosen before the flip, and the option means a fixed screen: 1 prints "ON" for
      // random screens and becomes 0.
      AddOptionLine(fixed ? "RANDOM LOADING SCREEN ON" : "RANDOM LOADING SCREEN OFF", kCmdAltColour);
      fixed = fixed ? 0 : 1;
      return;
    }
    case 145: send(MM_REQ_BLACKSMITH_RANK); return;
    case 146: send(MM_REQ_ALCHEMIST_RANK); return;
    case 151: send(MM_REQ_TAEKWON_RANK); return;
    case 160: send(MM_REQ_SLAYER_RANK); return;
    case 167: send(MM_REQ_MISC_RANK_4050); return;
    case 169: send(MM_REQ_MISC_RANK_4051); return;
    case 171: send(MM_REQ_MISC_RANK_4052); return;
    case 148:
      for (int i = 0; i < 32; ++i) send(MM_GM_CREATE, reinterpret_cast<intptr_t>("LEVEL"));
      return;
    case 149:
      for (int i = 0; i < 5; ++i) {
        send(MM_GM_CREATE, reinterpret_cast<intptr_t>("SPPOINT"));
        send(MM_GM_CREATE, reinterpret_cast<intptr_t>("JOBLEVEL"));
      }
      return;
    case 150: GreetFriends(text); return;
    case 152:
      g_session.m_autoReplyOn = g_session.m_autoReplyOn ? 0 : 1;
      // The window is made only when the reply is switched on, while message 943 appears both
      // ways. While it is on, SendWhisper does not refuse repeated whispers.
      if (g_session.m_autoReplyOn) windowMgr.MakeWindow(WID_OKWND116);
      ShowChatWindow();
      AddOptionLine(GetMsgStr(943), kCmdOptionColour);
      return;
    case 161: ToggleAiTrace(); return;
    case 162: send(MM_HOMUN_AI_MESSAGE); return;
    case 180:
      // For other accounts the command ends without a message.
      if (!IsAdminAid(uint32_t(g_session.m_accountId))) return;
      m_copyNameMode = m_copyNameMode ? 0 : 1;
      AddOptionLine(m_copyNameMode ? "Copy_Name_On!!" : "Copy_Name_Off!!", kCmdOptionColour);
      return;
    case 181: case 182:
      RequestWriter(PACKET_CZ_INVITE_ANSWER).U8(2, command == 181 ? 0 : 1).Send();
      return;
    case 183: send(MM_REQ_PARTY_INVITE_BY_NAME, textArg()); return;
    // Asks for the opposite of the stored option but does not change the option here.
    case 184: send(MM_REQ_EQUIP_OPEN, g_session.m_commandOptions[184] == 0 ? 1 : 0); return;
    default:
      // 2, 20, 58, 59, 65, 99, 100, 117, 136, 138, 139, 168, 172 and the rest: nothing.
      return;
  }
}

// Each id goes through the full command path, so it prints its own message and updates its command
// state. A list must not contain the id of the set that runs it, or the calls would never end.
// Without a current mode, this object takes the messages.
void GameMode::RunOptionSet(std::initializer_list<int32_t> commands) {
  Mode* mode = g_modeMgr.GetCurMode();
  if (!mode) mode = this;
  for (int32_t command : commands) mode->SendMsg(MM_PROCESS_COMMAND, command, 0, 0);
}

void GameMode::ShowWhere() {
  if (!m_world || !m_world->m_player) return;
  int32_t x = 0, y = 0;
  // The ground plane is x and z, so the height y is left out.
  WorldToCell(m_world->m_player->m_pos.x, m_world->m_player->m_pos.z, &x, &y);
  std::string file = m_mapName;
  // Drops the four characters of the extension: "xmas.rsw" is shown as "xmas". A shorter name is
  // kept as it is.
  if (file.size() >= 4) file.resize(file.size() - 4);
  char line[256];
  std::snprintf(line, sizeof line, "%s(%s) : %d, %d", g_session.GetMapDisplayName(m_mapName),
                file.c_str(), x, y);
  ShowChatWindow();
  AddOptionLine(line, kCmdOptionColour);
  if (GetServiceType() != SERVICE_GERMANY)
    windowMgr.SendMsg(UIMGR_CHATLINE2, reinterpret_cast<intptr_t>(line), kCmdOptionColour, 0, 0);
}

void GameMode::SetVolumeCommand(bool music, const char* text) {
  // Text that is no number counts as 0, and the rest is held to the range: "200" gives 127 and
  // "-5" gives 0.
  const int32_t volume = std::clamp(std::atoi(text), 0, 127);
  if (music) {
    g_session.m_musicVolume = volume;
    SetStreamVolume(volume);
  } else {
    // Plain and positional sounds have separate volumes, so both must be set to keep them equal.
    SetSoundVolume(volume);
    Set3dSoundVolume(volume);
  }
  char line[256];
  std::snprintf(line, sizeof line, "%s %d", GetMsgStr(music ? 26 : 25), volume);
  AddOptionLine(line, kCmdOptionColour);
  ReloadOptionWindow();
}

void GameMode::ShowHelp() {
  ShowChatWindow();
  for (int32_t id : kHelpListing) AddOptionLine(GetMsgStr(id), kCmdHelpColour);
  if (GameRand() % 10 < 4) {
    AddOptionLine(GetMsgStr(921), kCmdHelpColour);
    AddOptionLine(GetMsgStr(922), kCmdHelpColour);
  } else if (GameRand() % 5 < 2) {
    AddOptionLine(GetMsgStr(760), kCmdHelpColour);
  } else if (GameRand() % 3 < 2) {
    AddOptionLine(GetMsgStr(789), kCmdHelpColour);
  }
}

void GameMode::TurnHead() {
  LocalPlayer* player = m_world ? m_world->m_player : nullptr;
  if (!player) return;
  // Alternates between 2 and 1; from the straight position 0 the first turn goes to 2.
  player->m_headDir = player->m_headDir == 2 ? 1 : 2;
  // Turns degrees into one of eight directions, offset by half a circle: heading 0 gives 4, 90
  // gives 6, and 180 gives 8, which wraps to 0.
  const int32_t body = ((int32_t(player->m_heading) + 180) / 45) % 8;
  SendMsg(MM_REQ_CHANGE_DIR, body, player->m_headDir, 0);
  if (player->m_state != AS_SIT) return;
  // Moves the times down one place, so the oldest falls out and slot 5 is free for this turn.
  // Turns made while not sitting return above and are not recorded.
  std::memmove(m_headTurnTime, m_headTurnTime + 1, sizeof m_headTurnTime - sizeof m_headTurnTime[0]);
  m_headTurnTime[5] = plat::TimeMs();
  const uint32_t span = m_headTurnTime[5] - m_headTurnTime[0];
  // A zero in slot 0 means fewer than six turns so far. Six turns 400 ms apart span 2000 ms and
  // send the request; 200 ms apart they span 1000 and are too quick. The times are then cleared,
  // so six new turns are needed for the next request.
  if (m_headTurnTime[0] != 0 && span > 1500 && span < 3000) {
    SendMsg(MM_REQ_TURN_WHILE_SITTING, 0, 0, 0);
    std::fill(std::begin(m_headTurnTime), std::end(m_headTurnTime), 0u);
  }
}

void GameMode::TurnBody(float degrees) {
  LocalPlayer* player = m_world ? m_world->m_player : nullptr;
  if (!player) return;
  float heading = player->m_heading + degrees;
  // One correction is enough because a step is 45 degrees: 350 + 45 = 395 becomes 35, and 20 - 45
  // = -25 becomes 335.
  if (heading >= 360.0f) heading -= 360.0f;
  if (heading < 0.0f) heading += 360.0f;
  player->m_heading = heading;
  // Sends head direction 0 along with the body direction, while the player's m_headDir keeps its
  // value.
  SendMsg(MM_REQ_CHANGE_DIR, ((int32_t(heading) + 180) / 45) % 8, 0, 0);
}

void GameMode::GreetFriends(const char* text) {
  // An empty text is passed on as null. The text itself must not be null, which CommandArg ensures
  // for ProcessCommand.
  g_session.GreetFriends(*text ? text : nullptr);
  std::string line;
  if (!*text)
    line = "[ To Friends ] : (Hi) *^_^*";
  else if (GetServiceType() == SERVICE_KOREA)
    line = std::string("[ To Friends ] : (Hi) ") + text;
  else
    line = "[ To Friends ] : (Hi) " +
           (g_multiLanguage && g_language ? g_language->GetCharsetTag(0) : std::string()) + text;
  AddOptionLine(line, kCmdGreetingColour);
}

void GameMode::ToggleChatAutoSave() {
  // Other accounts get message 95, the same answer as for an unknown command.
  if (!g_session.IsAdminAccount(7)) {
    AddOptionLine(GetMsgStr(95), kCmdWarningColour);
    return;
  }
  g_session.m_chatLogSwitch = g_session.m_chatLogSwitch ? 0 : 1;
  if (g_session.m_chatLogSwitch) {
    // A file name is chosen at every start, so a new log does not continue an earlier file: if
    // Chat.txt exists, Chat001.txt is tried next.
    ChooseChatLogPath();
    AddOptionLine("Chatting Auto Save Start..", 0xFFFF);
  } else {
    CloseChatLog();
    AddOptionLine("Chatting Auto Save END", 0xFFFF);
  }
}

void GameMode::ToggleAiTrace() {
  int32_t& trace = g_session.m_commandOptions[161];
  trace = trace ? 0 : 1;
  ShowChatWindow();
  if (!trace) {
    AddOptionLine(GetMsgStr(957), kCmdOptionColour);
    return;
  }
  // The trace file lies in the program folder (never inside the data folder).
  plat::fs::OsFile file;
  // The file is only created and closed here; this method writes no trace text.
  if (file.CreateReadWrite("TraceAI.txt")) file.Close();
  AddOptionLine(GetMsgStr(956), kCmdOptionColour);
}
