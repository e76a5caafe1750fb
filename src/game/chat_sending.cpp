// Chat sending: normal, party, guild and battle chat, whispers, broadcasts, a line of the scream
// and joke files and the empty chat packet, all taken from the window manager's chat input, and
// the client-side flood control (repeat rule, word filter, the ten-line history, strikes and the
// self-imposed ban).
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "actor/actor_predicates.h"
#include "core/client_info.h"
#include "core/file.h"
#include "core/game_random.h"
#include "game/chat_messages.h"
#include "game/game_mode.h"
#include "game/requests/request_writer.h"
#include "net/server_connection.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "session/tables/word_filter.h"
#include "ui/language/language.h"
#include "ui/ui_hot_keys.h"
#include "ui/ui_window_mgr.h"
#include "world/world.h"
#include "world/world_object.h"

namespace {

constexpr size_t kChatBuffer = 247;    // normal chat: 246 bytes of text
constexpr size_t kGroupBuffer = 256;   // party, guild, battle: 255 bytes of text
constexpr size_t kWhisperCopy = 222;   // whisper text, tag included
constexpr size_t kGuildLineLimit = 1020;
constexpr size_t kWhisperNameField = 24;
constexpr uint32_t kChatWarningColour = 0xFF;
constexpr uint32_t kChatTooFastColour = 0x6E96FF;

constexpr uint16_t PACKET_CZ_REQUEST_CHAT = 0x00F3;
constexpr uint16_t PACKET_CZ_WHISPER = 0x0096;
constexpr uint16_t PACKET_CZ_BROADCAST = 0x0099;
constexpr uint16_t PACKET_CZ_PARTY_CHAT = 0x0108;
constexpr uint16_t PACKET_CZ_MANNER_POINT = 0x0149;
constexpr uint16_t PACKET_CZ_GUILD_CHAT = 0x017E;
constexpr uint16_t PACKET_CZ_LOCAL_BROADCAST = 0x019C;
constexpr uint16_t PACKET_CZ_GUARDIAN_CALL = 0x01ED;
constexpr uint16_t PACKET_CZ_BATTLE_CHAT = 0x02DB;
constexpr uint16_t PACKET_CZ_CHAT_NUMBER = 0x0286;
// The window manager's list entry of a prompt that waits for a number typed into chat.
constexpr int32_t kChatNumberPrompt = 225;
// No address lies below the first 64 KiB.
constexpr intptr_t kLowestAddress = 0x10000;

constexpr int32_t JT_SUPER_NOVICE = 23;
constexpr int32_t JT_SUPER_BABY = 4045;

// Empty unless multi-language is on and a language is loaded, so callers can put it before a text
// without a test of their own.
std::string ChatCharsetTag() {
  return g_multiLanguage && g_language ? g_language->GetCharsetTag(0) : std::string();
}

// A variable request carrying one text and its terminating zero.
void SendChatTextRequest(uint16_t id, const std::string& text) {
  // The added one covers the closing zero: "abc" appends four bytes.
  RequestWriter w(id);
  w.Append(text.c_str(), text.size() + 1);
  w.Send();
}

// SendChat cuts this whole line to 246 bytes, so name, separator and tag use up room for the text:
// a ten-byte name without a tag leaves 233 bytes.
std::string OwnChatLine(const std::string& text) {
  return std::string(g_session.GetCharName()) + " : " + ChatCharsetTag() + text;
}

}  // namespace

// The text travels as a bare pointer inside an integer, so it must stay valid until SendMsg
// returns.
void GameMode::AddCommandChatLine(const char* text, uint32_t colour, bool showChat) {
  if (showChat) windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
  windowMgr.SendMsg(UIMGR_CHATLINE, reinterpret_cast<intptr_t>(text), colour, 0, 0);
}

// Returns a copy, so a sender may clear the input and still use what it read.
std::string GameMode::ChatInput() const { return windowMgr.m_chatText; }

void GameMode::ClearChatInput() { windowMgr.m_chatText.clear(); }

bool GameMode::IsChatMutedByStatus() const {
  // Status 107 of the own character silences every line it types.
  return HasStatus(107);
}

// The count is the number of repeats after the first line, so the first is 0, the second 1 and the
// third equal line in a row, 2, is refused. True means the caller must stop: the warning is shown
// and the input is already cleared.
bool GameMode::IsChatRepeatTooOften(int32_t repeatCount) {
  if (GetServerType() == SERVERTYPE_GUILD || GetServiceType() == SERVICE_GERMANY ||
      repeatCount < 2)
    return false;
  AddCommandChatLine(GetMsgStr(49), kChatWarningColour, true);
  ClearChatInput();
  return true;
}

// The request names the player's own account at offset 2. Administrators and guild servers are
// exempt, so callers need not check for them.
void GameMode::ApplySelfChatBan() {
  if (IsAdminAid(uint32_t(g_session.m_accountId)) || GetServerType() == SERVERTYPE_GUILD) return;
  RequestWriter w(PACKET_CZ_MANNER_POINT);
  w.U32(2, uint32_t(g_session.m_accountId)).U8(6, 2).I16(7, 10);
  w.Send();
}

// The common gate of normal, party, guild and battle chat. On false nothing may be sent; a muted
// line stays in the input, while a filtered or repeated one is cleared. The text is cut to one
// byte less than the buffer, leaving room for the closing zero.
bool GameMode::BeginChatLine(size_t buffer, std::string* text) {
  const std::string input = ChatInput();
  if (input.empty() || IsChatMutedByStatus()) return false;
  *text = input.substr(0, buffer - 1);
  // The filter runs before the repeat count, so a filtered line changes neither the count nor
  // m_lastChatLine.
  if (g_wordFilter.HasBadWord(text->c_str())) {
    AddCommandChatLine(GetMsgStr(50), kChatWarningColour, true);
    ClearChatInput();
    return false;
  }
  // The comparison uses the cut text, so two inputs that differ only past the cut count as equal.
  // A refused line still raises the count, which keeps further copies refused until a different
  // line sets it back to 0.
  m_chatRepeatCount = *text == m_lastChatLine ? m_chatRepeatCount + 1 : 0;
  if (IsChatRepeatTooOften(m_chatRepeatCount)) return false;
  m_lastChatLine = *text;
  return true;
}

// BeginChatLine stops plain repeats in a row; the history below catches fast typing and copies
// that are slightly altered or mixed with other lines.
void GameMode::SendChat() {
  std::string text;
  if (!BeginChatLine(kChatBuffer, &text)) return;
  const uint32_t now = plat::TimeMs();
  const size_t length = text.size();
  // Near-duplicates: one or two bytes longer or shorter at the end.
  std::vector<std::string> variants;
  // "hello!!" (seven bytes) gives "hello!!!!", "hello!!!", "hello!" and "hello". Lines of up to
  // six bytes get no variants and later skip the strike count too.
  if (length > 6) {
    // A stored line has at most 246 bytes, so a longer variant could never match; a 245-byte text
    // gets only the one-byte extension.
    if (length + 2 < kChatBuffer) variants.push_back(text + text.substr(length - 2));
    if (length + 1 < kChatBuffer) variants.push_back(text + text.back());
    variants.push_back(text.substr(0, length - 1));
    variants.push_back(text.substr(0, length - 2));
  }
  // The history keeps the last ten lines (the oldest dropped first).
  if (m_chatHistoryCount == 10) {
    // The arrays have a spare eleventh slot, which the last round reads. It is blank, so after the
    // shift slot 9 is empty and takes the new line.
    for (int i = 0; i < 10; ++i) {
      m_chatHistory[i] = std::move(m_chatHistory[i + 1]);
      m_chatHistoryTime[i] = m_chatHistoryTime[i + 1];
    }
    m_chatHistory[10].clear();
    m_chatHistoryTime[10] = 0;
    --m_chatHistoryCount;
  }
  // The new line is stored before the checks, so it counts as one of the matches below: two
  // earlier copies are enough for three.
  m_chatHistory[m_chatHistoryCount] = text;
  m_chatHistoryTime[m_chatHistoryCount] = now;
  ++m_chatHistoryCount;

  bool ban = false;
  int matches = 0;
  // Runs one step past the last stored line, so i reaches 10 only when the history is full. A
  // strike breaks out earlier, and the ten-line checks are then skipped.
  for (int i = 0; i <= m_chatHistoryCount; ++i) {
    if (i == 10) {
      // The time from the oldest of the ten lines to this one. Under 10 seconds asks for the ban,
      // whatever the lines say.
      const uint32_t d = now - m_chatHistoryTime[0];
      if (d < 10000 && d != 0) {
        ban = true;
        break;
      }
      // From 10 up to 30 seconds the ban needs ten lines of 20 bytes or more: ten long lines in 12
      // seconds are enough, ten short ones are not.
      const bool allLong = std::all_of(m_chatHistory, m_chatHistory + 10,
                                       [](const std::string& s) { return s.size() >= 20; });
      if (d < 30000 && d != 0 && allLong) {
        AddCommandChatLine("TOO FAST CHATTING!", kChatTooFastColour, false);
        ApplySelfChatBan();
        m_chatStrikeCount = 0;
      }
      const int32_t job = g_session.m_job;
      // Slot 9 is the line just typed and slot 7 the one two before it; the line between them is
      // not compared. As this sits in the i == 10 branch, it needs a full history.
      if ((job == JT_SUPER_NOVICE || job == JT_SUPER_BABY) && m_chatHistory[7] == GetMsgStr(790) &&
          m_chatHistory[9] == GetMsgStr(793) &&
          !(m_world && m_world->m_player && m_world->m_player->m_state == 3)) {
        RequestWriter(PACKET_CZ_GUARDIAN_CALL).Send();
      }
    }
    if (length <= 6 || i > 10) continue;
    const std::string& entry = m_chatHistory[i];
    const bool same = entry == text || std::find(variants.begin(), variants.end(), entry) !=
                                           variants.end();
    // Matches older than 30 seconds do not count. The unsigned subtraction stays right when the
    // millisecond clock wraps. An oldest entry stamped with the current time rules out all
    // matches.
    if (!same || now - m_chatHistoryTime[i] >= 30000 || now == m_chatHistoryTime[0]) continue;
    if (++matches < 3) continue;
    // A strike; the third within 90 seconds asks for the ban.
    if (m_chatStrikeCount == 3) {
      m_chatStrikeTime[0] = m_chatStrikeTime[1];
      m_chatStrikeTime[1] = m_chatStrikeTime[2];
      m_chatStrikeCount = 2;
    }
    m_chatStrikeTime[m_chatStrikeCount] = now;
    if (m_chatStrikeCount >= 2 && m_chatStrikeTime[2] - m_chatStrikeTime[0] < 90000) {
      ApplySelfChatBan();
      m_chatStrikeCount = 0;
    } else if (m_chatStrikeCount < 3) {
      ++m_chatStrikeCount;
    }
    break;
  }
  if (ban) {
    ApplySelfChatBan();
    m_chatStrikeCount = 0;
  }
  // A prompt waiting for a number gets the line as that number.
  for (int32_t entry : windowMgr.m_intList)
    if (entry == kChatNumberPrompt)
      RequestWriter(PACKET_CZ_CHAT_NUMBER)
          .U16(2, uint16_t(std::strtol(text.c_str(), nullptr, 10)))
          .Send();
  // The line goes out even when a ban was asked for.
  SendChatTextRequest(PACKET_CZ_REQUEST_CHAT, OwnChatLine(text).substr(0, kChatBuffer - 1));
  ClearChatInput();
}

// A player without a guild is turned away before the input is touched, so the typed text stays.
// Otherwise the line is built before the input is cleared.
void GameMode::SendGroupChat(uint16_t packetId) {
  if (packetId == PACKET_CZ_GUILD_CHAT && g_session.m_guildId == 0) return;
  std::string text;
  if (!BeginChatLine(kGroupBuffer, &text)) return;
  const std::string line = OwnChatLine(text);
  ClearChatInput();
  if (packetId == PACKET_CZ_GUILD_CHAT && line.size() >= kGuildLineLimit) return;
  SendChatTextRequest(packetId, line);
}

// Keeps its own checks instead of calling BeginChatLine, because pending greetings and the auto
// reply are treated differently in the repeat rule.
void GameMode::SendWhisper(const char* receiver) {
  const std::string input = ChatInput();
  if (input.empty() || IsChatMutedByStatus()) return;
  const std::string copy = input.substr(0, kWhisperCopy);
  if (g_wordFilter.HasBadWord(copy.c_str())) {
    AddCommandChatLine(GetMsgStr(50), kChatWarningColour, true);
    ClearChatInput();
    return;
  }
  // While greeting whispers are pending the count stands still, so one greeting sent to several
  // friends is not taken for repetition.
  if (g_pendingGreetingWhispers == 0)
    m_chatRepeatCount = copy == m_lastChatLine ? m_chatRepeatCount + 1 : 0;
  if (!g_session.m_autoReplyOn && IsChatRepeatTooOften(m_chatRepeatCount)) return;
  m_lastChatLine = copy;
  // The name is cut to the width of the packet field before it is compared, and a null receiver
  // becomes an empty name. A whisper to oneself ends here with the input cleared.
  m_lastWhisperTarget = std::string(receiver ? receiver : "").substr(0, kWhisperNameField);
  if (m_lastWhisperTarget == g_session.GetCharName()) {
    ClearChatInput();
    return;
  }
  const std::string tag = ChatCharsetTag();
  // With a tag, only 219 bytes of input are taken, so a three-byte tag makes 222 again.
  std::string text = tag.empty() ? input.substr(0, kWhisperCopy) : tag + input.substr(0, 219);
  text = text.substr(0, kWhisperCopy);
  m_lastWhisperText = text;
  ClearChatInput();
  // A text that fills all 222 bytes is dropped, so the longest whisper sent has 221 bytes, tag
  // included.
  if (text.empty() || text.size() == kWhisperCopy) return;
  RequestWriter w(PACKET_CZ_WHISPER);
  // The id and the length take the first four bytes; the name fills 4 to 27 and the text follows.
  w.Chars(4, m_lastWhisperTarget.c_str(), kWhisperNameField);
  w.Append(text.c_str(), text.size() + 1);
  w.Send();
}

// The pair of kinds sets the text and the parity sets the range: 0 and 1 carry the name, 2 and 3
// the bare input, 4 and 5 the "blue" prefix. Kind 5 thus sends "blue" and the input as a local
// broadcast.
void GameMode::SendBroadcast(int32_t kind) {
  if (kind < 0 || kind > 5) return;
  const std::string input = ChatInput();
  if (input.empty()) return;
  std::string text;
  if (kind <= 1)
    text = std::string(g_session.GetCharName()) + ": " + input;
  else if (kind >= 4)
    text = "blue" + input;
  else
    text = input;
  SendChatTextRequest(kind % 2 == 0 ? PACKET_CZ_BROADCAST : PACKET_CZ_LOCAL_BROADCAST, text);
  ClearChatInput();
}

void GameMode::SendEmptyChat() {
  // The length field says 2 although four bytes go out: the peer expects this packet so.
  const uint8_t packet[4] = {uint8_t(PACKET_CZ_REQUEST_CHAT & 0xFF),
                             uint8_t(PACKET_CZ_REQUEST_CHAT >> 8), 2, 0};
  GetServerConnection()->Send(4, packet);
}

// The first argument is either a small number or the address of a file name, told apart by its
// size alone.
void GameMode::SendFileLine(intptr_t kind, intptr_t lineNumber) {
  std::string name;
  int32_t line = 0;
  if (kind == 0 || kind == 1) {
    name = kind == 0 ? "DC_scream.txt" : "BA_frostjoke.txt";
    if (GetServiceType() == SERVICE_GERMANY) name = "english\\" + name;
    line = kind == 0 ? GameRand() % 114 + 1 : GameRand() % 117 + 1;
  } else {
    // Any other value is a file name. Small numbers (a script's argument) are never addresses,
    // and the name stays among the game's data files.
    if (kind > -kLowestAddress && kind < kLowestAddress) return;
    name = reinterpret_cast<const char*>(kind);
    if (!IsSafeDataName(name)) return;
    line = int32_t(lineNumber);
  }
  File file;
  if (!file.Open(name.c_str(), File::kModeRead)) return;
  std::string text = ReadChatFileLine(file.GetBuf(), file.GetSize(), line);
  if (GetServiceType() == SERVICE_KOREA) UnscrambleText(text.data());
  // The same 246-byte limit as in normal chat, with the name included and no charset tag.
  const std::string out = (std::string(g_session.GetCharName()) + " : " + text).substr(0, 246);
  ClearChatInput();
  SendChatTextRequest(PACKET_CZ_REQUEST_CHAT, out);
}

// The senders read the window manager's text, not an argument, so the prefix has to be removed
// there before a message is sent. A lone '%' or '$' sends nothing and stays in the input.
void GameMode::RouteChatInput(bool alwaysNormal) {
  std::string input = ChatInput();
  bool party = false, guild = false;
  if (!input.empty() && (input[0] == '%' || input[0] == '$')) {
    if (input.size() <= 1) return;
    (input[0] == '%' ? party : guild) = true;
    windowMgr.m_chatText = input.substr(1);
  }
  const HotKeyServices& keys = GetHotKeyServices();
  auto held = [&](uint32_t vk) { return keys.keyDown ? keys.keyDown(vk) : plat::win::IsKeyDown(vk); };
  if (held(plat::win::kVkControl)) party = true;
  if (held(plat::win::kVkMenu)) guild = true;
  // Tested after the prefix is removed, so "%hi" goes out as the normal line "hi".
  if (alwaysNormal) {
    SendMsg(MM_SEND_CHAT, 0, 0, 0);
    return;
  }
  // Battle chat, when switched on, overrides the chosen target, the prefixes and the held keys.
  if (g_session.m_commandOptions[185]) {
    SendMsg(MM_BATTLE_CHAT, 0, 0, 0);
    return;
  }
  const bool inGuild = g_session.m_guildId != 0;
  const bool hasParty = g_session.GetPartyMemberCount() != 0;
  const int32_t mode = g_session.m_chatTarget;
  // With guild chat as the target, the guild prefix or key works the other way round: "$hi" goes
  // out as normal chat and "hi" to the guild. Mode 1 does the same for the party and uses normal
  // chat when there is no party. Mode 2 without a guild falls through to the later branches.
  if (mode == 2 && inGuild) {
    SendMsg(guild ? MM_SEND_CHAT : MM_GUILD_CHAT, 0, 0, 0);
  } else if (mode == 1) {
    SendMsg(party ? MM_SEND_CHAT : hasParty ? MM_PARTY_CHAT : MM_SEND_CHAT, 0, 0, 0);
  } else if (party && hasParty) {
    SendMsg(MM_PARTY_CHAT, 0, 0, 0);
  } else if (guild) {
    SendMsg(MM_GUILD_CHAT, 0, 0, 0);
  } else {
    SendMsg(MM_SEND_CHAT, 0, 0, 0);
  }
}

// False tells the caller that the message is not one of these. The meaning of a and b depends on
// the message: a is a number for a broadcast but an address for a whisper.
bool GameMode::SendChatMsg(int32_t message, intptr_t a, intptr_t b, int* result) {
  *result = 0;
  switch (message) {
    case MM_SEND_CHAT: SendChat(); return true;
    case MM_BROADCAST: SendBroadcast(int32_t(a)); return true;
    case MM_WHISPER: SendWhisper(reinterpret_cast<const char*>(a)); return true;
    case MM_PARTY_CHAT: SendGroupChat(PACKET_CZ_PARTY_CHAT); return true;
    case MM_SEND_EMPTY_CHAT: SendEmptyChat(); return true;
    case MM_GUILD_CHAT: SendGroupChat(PACKET_CZ_GUILD_CHAT); return true;
    case MM_SEND_FILE_LINE: SendFileLine(a, b); return true;
    case MM_BATTLE_CHAT: SendGroupChat(PACKET_CZ_BATTLE_CHAT); return true;
    // Here a is the command id and b the address of the argument array, or 0 for no arguments.
    case MM_PROCESS_COMMAND:
      ProcessCommand(int32_t(a), reinterpret_cast<const char* const*>(b));
      return true;
    default: return false;
  }
}
