// The game packets that put other people's words on the screen: public chat and its echo,
// whispers and their answers, broadcasts, emotions, the players-online count, the whisper
// exclusion answers, the disconnect-character answer, the disconnect notice and the name replies.
//
// Layouts (little-endian; a variable packet's length is the one the framing gave it, and every
// text ends at the packet's end or its first zero byte, whichever comes first):
//   0x008d chat: actor id 4, text 8.. (the speaker's name, " : ", the words)
//   0x008e own chat echo: text 4..          0x009a broadcast: text 4..
//   0x0097 whisper: sender's name 4 (24 bytes), text 28..
//   0x0098 whisper answer (3): result 2     0x00c0 emotion (7): actor id 2, emotion 6
//   0x00c2 players online (6): count 2     0x00cd disconnect-character answer (3): result 2
//   0x00d1 / 0x00d2 exclusion answers (4): type 2, result 3
//   0x00d4 exclusion list: names of 24 bytes from 4
//   0x0081 disconnect notice (3): code 2
//   0x0095 / 0x0194 names (30): id 2, name 6 (24 bytes); 0x0195 (102): id 2, four texts of 24
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "actor/actor_messages.h"
#include "actor/world_object.h"
#include "core/client_info.h"
#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "login/login_requests.h"
#include "net/server_connection.h"
#include "platform/clock.h"
#include "platform/settings.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/ui_pet_info_wnd.h"
#include "world/world.h"

namespace {

// The line buffer of chat and whispers: longer texts are cut to it.
constexpr size_t kLineBufferSize = 256;
constexpr size_t kBroadcastLimit = 1023;

constexpr uint32_t kWhite = 0xffffff, kYellow = 0xffff, kLightBlue = 0xffff00, kOwnGreen = 0xff00,
                   kDarkGreen = 0x7800, kDarkGrey = 0x222222;
constexpr int kKindPlain = 0, kKindChat = 1, kKindWhisper = 2, kKindBroadcast = 13;
constexpr int32_t kAutoReplyMsg = 941;
constexpr int32_t kDefaultDebugAccountId = 100025;
// Game-mode messages of the chat sending and the guild windows.
constexpr int32_t kWhisperMsg = 11;             // a: receiver name; the text is the chat line
constexpr int32_t kGuildMemberStatusMsg = 153;  // a: name, b: the waiting notice

// The text from `offset` to the packet's end, ended at its first zero byte and cut to `limit`.
std::string TextToEnd(const PacketView& p, uint32_t offset, size_t limit) {
  std::string text;
  if (offset >= p.Size() || !p.Bytes(offset, p.Size() - offset, text)) return "";
  text.resize(std::min(std::strlen(text.c_str()), limit));
  return text;
}

std::string Lower4(const std::string& text) {
  std::string prefix = text.substr(0, 4);
  for (char& c : prefix) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return prefix;
}

// A 0x00RRGGBB colour text of six hexadecimal digits as the GDI value 0x00BBGGRR (0 when the
// digits are not all there).
uint32_t ColourOfHex(const std::string& digits) {
  if (digits.size() < 6) return 0;
  uint32_t rgb = 0;
  for (size_t i = 0; i < 6; ++i) {
    const int c = std::tolower(static_cast<unsigned char>(digits[i]));
    const int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (v < 0) return 0;
    rgb = rgb << 4 | static_cast<uint32_t>(v);
  }
  return ((rgb & 0xff) << 16) | (rgb & 0xff00) | ((rgb >> 16) & 0xff);
}

std::string ChatMsgText(int32_t id) { return GetMsgStr(id); }

// "speaker : text" as "text : speaker" where the service writes right to left (split at the
// first " : "; a line without one stays as it is).
std::string RightToLeftOrder(const std::string& line) {
  if (GetServiceType() != SERVICE_UAE || !g_session.m_isRightToLeft) return line;
  const size_t split = line.find(" : ");
  if (split == std::string::npos) return line;
  return line.substr(split + 3) + " : " + line.substr(0, split);
}

// The debug account of the disconnect notice's code names (deployment setting).
int32_t DebugAccountId() {
  uint32_t id = kDefaultDebugAccountId;
  if (auto key = plat::SettingsKey::Open(kDeploymentKey)) key->QueryDword("DebugAccountId", id);
  return static_cast<int32_t>(id);
}

}  // namespace

void GameMode::SendChatMsg(int message, const std::string& text, uint32_t colour, int kind,
                           intptr_t extra) {
  GetWindowMgr().SendMsg(message, reinterpret_cast<intptr_t>(text.c_str()), colour, kind, extra);
}

void GameMode::ShowChatLine(const std::string& text, uint32_t colour, int kind, intptr_t extra) {
  SendChatMsg(UIMGR_SHOWCHAT, "", 0, 0, 0);
  SendChatMsg(UIMGR_CHATLINE, text, colour, kind, extra);
}

bool GameMode::IsChatRoomOpen() const {
  return GetWindowMgr().GetWindow(WID_CHATROOMWND) != nullptr;
}

void GameMode::OnNotifyChat(PacketView packet) {
  uint32_t id = 0;
  if (!packet.U32(4, id) || g_session.IsIgnoredActor(id)) return;
  std::string line = RightToLeftOrder(TextToEnd(packet, 8, kLineBufferSize - 1));
  if (line.size() > kLineBufferSize - 1) line.resize(kLineBufferSize - 1);
  if (IsChatRoomOpen()) {
    SendChatMsg(UIMGR_CHATROOMLINE, line, kDarkGrey, 0, 0);
  } else {
    if (IsYellowAid(id)) {
      const int32_t service = GetServiceType();
      SendChatMsg(UIMGR_CHATLINE, line,
                  service == 5    ? kLightBlue
                  : service == 10 ? 0x1d8dff
                                  : kYellow,
                  kKindChat, 0);
    } else if (const int32_t special = GetSpecialAidColor(id)) {
      SendChatMsg(UIMGR_CHATLINE, line, static_cast<uint32_t>(special), kKindPlain, 0);
    } else if (!g_session.HideOthersChat() && !g_session.HideOthersChat2()) {
      SendChatMsg(UIMGR_CHATLINE, line, kWhite, kKindChat, 0);
    }
    if (GameActor* speaker = FindWorldActor(id))
      speaker->SendMsg(nullptr, OM_SHOW_BALLOON, reinterpret_cast<intptr_t>(line.c_str()), 0, 0);
  }
  LogChatLine(line);
}

void GameMode::OnNotifyOwnChat(PacketView packet) {
  std::string line = RightToLeftOrder(TextToEnd(packet, 4, kLineBufferSize - 1));
  if (line.size() > kLineBufferSize - 1) line.resize(kLineBufferSize - 1);
  if (IsChatRoomOpen()) {
    SendChatMsg(UIMGR_CHATROOMLINE, line, kDarkGreen, 0, 0);
  } else {
    SendChatMsg(UIMGR_CHATLINE, line, kOwnGreen, kKindChat, 0);
    if (m_world && m_world->m_player)
      m_world->m_player->SendMsg(nullptr, OM_SHOW_BALLOON, reinterpret_cast<intptr_t>(line.c_str()),
                                 0, 0);
  }
  LogChatLine(line);
}

void GameMode::OnWhisper(PacketView packet) {
  std::string name;
  if (!packet.Text(4, 24, name) || g_session.IsWhisperExcluded(name)) return;
  const std::string text = TextToEnd(packet, 28, kLineBufferSize - 1);
  UIWindowMgr& windows = GetWindowMgr();
  const std::string windowLine = name + " : " + text;
  if (!windows.OnNewWhisper(name.c_str(), windowLine.c_str(), kDarkGrey)) {
    std::string line;
    if (g_session.IsFriendName(name)) {
      line = "[ Friend " + name + " ] : " + text;
    } else if (g_session.IsGuildMemberName(name)) {
      line = "[ Member " + name + " ] : " + text;
    } else {
      // A name that only resembles a friend's or a member's is pointed out first.
      const int32_t warning = g_session.IsFriend(name)                ? 917
                              : g_session.IsGuildMemberNameLike(name) ? 919
                                                                      : 0;
      if (warning) {
        SendChatMsg(UIMGR_CHATLINE, ChatMsgText(warning), kYellow, kKindPlain, 0);
        SendChatMsg(UIMGR_CHATLINE2, ChatMsgText(warning), kYellow, kKindPlain, 0);
      }
      line = "( From " + name + " ) : " + text;
    }
    if (line.size() > kLineBufferSize - 1) line.resize(kLineBufferSize - 1);
    if (name != g_session.GetCharName()) {
      ShowChatLine(line, kYellow, kKindWhisper, reinterpret_cast<intptr_t>(name.c_str()));
      windows.AddWhisperNameToList(name);
      LogChatLine(line);
    }
  }
  // Any whisper that begins as an auto-reply is one: two auto-replying players would otherwise
  // whisper each other for ever.
  const std::string autoReply = ChatMsgText(kAutoReplyMsg);
  const bool isAutoReply = !autoReply.empty() && text.compare(0, autoReply.size(), autoReply) == 0;
  if (g_session.m_autoReplyOn && !isAutoReply) {
    // A whisper sends the chat line: the reply takes its place for the moment, and whatever the
    // line held stays for its own sending.
    const std::string kept = windows.m_chatText;
    windows.m_chatText = autoReply + g_session.m_autoReplyText;
    SendMsg(kWhisperMsg, reinterpret_cast<intptr_t>(name.c_str()), 0, 0);
    windows.m_chatText = kept;
  }
}

void GameMode::OnWhisperAck(PacketView packet) {
  uint8_t result = 0;
  if (!packet.U8(2, result)) return;
  const std::string& target = m_lastWhisperTarget;
  const std::string& text = m_lastWhisperText;
  UIWindowMgr& windows = GetWindowMgr();
  if (result == 0) {
    const std::string windowLine = std::string(g_session.GetCharName()) + " : " + text;
    if (windows.OnNewWhisper(target.c_str(), windowLine.c_str(), kDarkGreen)) return;
    const bool known = g_session.IsFriendName(target) || g_session.IsGuildMemberName(target);
    const std::string line =
        (known ? "[ To " + target + " ] : " : "( To " + target + " ) : ") + text;
    if (m_silentWhisperAcks > 0)
      --m_silentWhisperAcks;
    else
      ShowChatLine(line, kYellow, kKindWhisper, reinterpret_cast<intptr_t>(target.c_str()));
    LogChatLine(line);
    return;
  }
  const int32_t msgId = result == 2 ? 149 : result == 3 ? 150 : 148;
  const std::string line = "(" + target + ")" + ChatMsgText(msgId);
  if (result == 1 && m_silentWhisperAcks > 0) {
    --m_silentWhisperAcks;
    return;
  }
  if (!windows.OnNewWhisper(target.c_str(), line.c_str(), kDarkGreen))
    SendChatMsg(UIMGR_CHATLINE, line, kYellow, kKindWhisper, 0);
  // The answers past the three known ones are kept in the log as well.
  if (result > 3) LogChatLine(line);
}

void GameMode::OnBroadcast(PacketView packet) {
  const std::string text = TextToEnd(packet, 4, kBroadcastLimit);
  const std::string prefix = Lower4(text);
  uint32_t colour = kYellow;
  std::string font;
  std::string shown = text;
  int kind = kKindPlain;
  // Each prefix is taken only where the text reaches the fields it names.
  if (prefix == "tool") {
    if (text.size() >= 10) colour = ColourOfHex(text.substr(4, 6));
    shown = text.size() > 10 ? text.substr(10) : "";
  } else if (prefix == "blue" || text.compare(0, 4, Korean("블루")) == 0) {
    shown = text.substr(std::min<size_t>(4, text.size()));
    colour = kLightBlue;
  } else if (prefix == "micc") {
    if (text.size() >= 28) font = std::string(text.substr(4, 24).c_str());
    if (text.size() >= 34) colour = ColourOfHex(text.substr(28, 6));
    shown = text.size() > 34 ? text.substr(34) : "";
  } else if (text.size() > 1 && text.find('#', 1) != std::string::npos) {
    const size_t hash = text.find('#', 1);
    const size_t colon = text.find(':', 1);
    shown = text.substr(0, hash) + (colon != std::string::npos ? text.substr(colon) : "");
  } else if (prefix == "ssss") {
    shown = text.substr(4);
    kind = kKindBroadcast;
  }
  SendChatMsg(UIMGR_SHOWCHAT, "", 0, 0, 0);
  const intptr_t fontArg = font.empty() ? 0 : reinterpret_cast<intptr_t>(font.c_str());
  SendChatMsg(UIMGR_CHATLINE, shown, colour, kind, fontArg);
  if (kind != kKindBroadcast) SendChatMsg(UIMGR_CHATLINE2, shown, colour, kind, fontArg);

  // The notice balloon shows it too; the mode closes it 20000 ms after it was last shown.
  m_noticeBalloonTime = plat::TimeMs();
  NoticeBoxText notice;
  notice.text = shown;
  notice.textColour = colour;
  ShowNoticeBox(notice);
}

void GameMode::OnEmotion(PacketView packet) {
  uint32_t id = 0;
  uint8_t emotion = 0;
  if (!packet.U32(2, id) || !packet.U8(6, emotion) || g_session.IsIgnoredActor(id)) return;
  if (GameActor* actor = FindActorOrPlayer(id)) actor->SendMsg(nullptr, OM_EMOTION, emotion, 0, 0);
}

void GameMode::OnUserCount(PacketView packet) {
  uint32_t count = 0;
  if (!packet.U32(2, count)) return;
  std::string text;
  if (GetServiceType() == 3 && !IsAdminAid(static_cast<uint32_t>(g_session.m_accountId))) {
    text = ChatMsgText(CrowdLevelMsgId(static_cast<uint16_t>(count)));
  } else {
    text = FormatCounts(ChatMsgText(178).c_str(), {static_cast<long long>(count)});
  }
  ShowChatLine(text, kYellow, kKindPlain, 0);
}

void GameMode::OnDisconnectCharacterAck(PacketView packet) {
  uint8_t result = 0;
  if (!packet.U8(2, result)) return;
  ShowChatLine(ChatMsgText(result ? 151 : 152), 0x32ff, kKindPlain, 0);
}

void GameMode::OnWhisperExcludeAck(PacketView packet) {
  uint8_t type = 0, result = 0;
  if (!packet.U8(2, type) || !packet.U8(3, result)) return;
  SendChatMsg(UIMGR_SHOWCHAT, "", 0, 0, 0);
  m_isWhisperExcludeReqPending = 0;
  if (type > 1 || result > 2) return;
  const int32_t msgId = (type == 0 ? 193 : 196) + result;
  SendChatMsg(UIMGR_CHATLINE, m_whisperExcludeName + ChatMsgText(msgId), kYellow, kKindPlain, 0);
}

void GameMode::OnWhisperExcludeAllAck(PacketView packet) {
  uint8_t type = 0, result = 0;
  if (!packet.U8(2, type) || !packet.U8(3, result)) return;
  SendChatMsg(UIMGR_SHOWCHAT, "", 0, 0, 0);
  m_isWhisperExcludeReqPending = 0;
  if (type > 1 || result > 1) return;
  SendChatMsg(UIMGR_CHATLINE, ChatMsgText(58 + type * 2 + result), kYellow, kKindPlain, 0);
}

void GameMode::OnWhisperExcludeList(PacketView packet) {
  SendChatMsg(UIMGR_SHOWCHAT, "", 0, 0, 0);
  const uint32_t count = packet.Size() >= 4 ? (packet.Size() - 4) / 24 : 0;
  SendChatMsg(UIMGR_CHATLINE, ChatMsgText(count ? 63 : 62), kLightBlue, kKindPlain, 0);
  for (uint32_t i = 0; i < count; ++i) {
    std::string name;
    if (packet.Text(4 + 24 * i, 24, name))
      SendChatMsg(UIMGR_CHATLINE, name, kLightBlue, kKindPlain, 0);
  }
}

void GameMode::OnNotifyBan(PacketView packet) {
  uint8_t code = 0;
  if (!packet.U8(2, code)) return;
  ActiveConnection()->Close();
  static const char* const kCodeNames[] = {"BAN_UNFAIR",
                                           "BAN_SERVER_SHUTDOWN",
                                           "BAN_ANOTHER_LOGIN",
                                           "BAN_DETECTED_SPEEDHACK",
                                           "BAN_PC_OVERFLOW",
                                           "BAN_UNDER_AGE",
                                           nullptr,
                                           nullptr,
                                           nullptr,
                                           "BAN_IP_OVERFLOW",
                                           "BAN_PAY_OUT",
                                           nullptr,
                                           nullptr,
                                           nullptr,
                                           nullptr,
                                           "BAN_OP_FORCE"};
  std::string text;
  bool show = true;
  switch (code) {
    case 1:
      text = ChatMsgText(4);
      break;
    case 2:
      text = ChatMsgText(5);
      break;
    case 3:
      text = ChatMsgText(241);
      break;
    case 4:
      text = ChatMsgText(264);
      break;
    case 5:
      text = ChatMsgText(305);
      break;
    case 9:
      text = ChatMsgText(529);
      break;
    case 10:
      text = ChatMsgText(530);
      break;
    case 15:
      show = GetServiceType() == 4;
      if (show) text = ChatMsgText(579);
      break;
    default:
      text = ChatMsgText(3);
      break;
  }
  if (GetServiceType() == SERVICE_KOREA && g_session.m_accountId == DebugAccountId()) {
    const char* name = code < std::size(kCodeNames) ? kCodeNames[code] : nullptr;
    text = name ? name
                : "\xb8\xc5\xc4\xa1\xb5\xc7\xb4\xc2 \xbf\xa1\xb7\xaf\xc4\xda\xb5\xe5 "
                  "\xbe\xf8\xc0\xbd.";
  }
  if (show) GetWindowMgr().ErrorMsg(text.c_str());
  SendMsg(MM_RETURN_TO_LOGIN, 0, 0, 0);
}

void GameMode::OnActorNameAck(PacketView packet) {
  uint32_t id = 0;
  std::string name;
  if (!packet.U32(2, id) || !packet.Text(6, 24, name)) return;
  m_actorNameCache[id].texts[0] = name;
  ClearActorNameRequest(id);
  if (id == static_cast<uint32_t>(g_session.m_petActorId)) {
    std::snprintf(g_session.m_petName, sizeof g_session.m_petName, "%s", name.c_str());
    if (auto* w = dynamic_cast<UIPetInfoWnd*>(GetWindowMgr().GetWindow(WID_PETINFOWND)))
      if (w->m_nameEdit) w->m_nameEdit->SetText(g_session.m_petName);
  }
}

void GameMode::OnCharNameAck(PacketView packet) {
  uint32_t id = 0;
  std::string name;
  if (!packet.U32(2, id) || !packet.Text(6, 24, name)) return;
  m_charNameCache[id] = name;
  ClearCharNameRequest(id);
  auto waiting = m_charNameMisc.find(id);
  if (waiting != m_charNameMisc.end()) {
    SendMsg(kGuildMemberStatusMsg, reinterpret_cast<intptr_t>(name.c_str()),
            reinterpret_cast<intptr_t>(waiting->second.c_str()), 0);
    m_charNameMisc.erase(waiting);
  }
}

void GameMode::OnActorNameFull(PacketView packet) {
  uint32_t id = 0;
  if (!packet.U32(2, id)) return;
  ActorNameInfo info;
  for (uint32_t i = 0; i < 4; ++i)
    if (!packet.Text(6 + 24 * i, 24, info.texts[i])) return;
  m_actorNameCache[id] = info;
  ClearActorNameRequest(id);
}
