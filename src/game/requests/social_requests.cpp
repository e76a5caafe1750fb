// The requests of the social windows and the context menu: chat rooms, parties, guilds (with
// their emblems, notices, positions and relations) and friends; and the log-in notices of guild
// members.
#include <array>
#include <cstring>
#include <string>

#include "core/client_info.h"
#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "game/requests/request_messages.h"
#include "game/requests/request_writer.h"
#include "platform/clock.h"
#include "session/guild_info.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "session/tables/msg_string_table.h"
#include "ui/language/language.h"
#include "ui/ui_window_mgr.h"

namespace {

// One switch turns a message and its three words a, b and c into packets built with RequestWriter.
// A case sends at most one packet; a request that fails its check is dropped, some with a chat
// line or a box that tells the player. The small helpers above the switch shape the text fields
// and the packets that carry the player's own ids. Creating a party takes two messages in order:
// the first stores the name in g_session, the second sends it with the options. Edits of guild
// positions gather in g_guildInfo and leave together in one packet, after which the list is
// emptied.
constexpr uint16_t PACKET_CZ_CREATE_CHATROOM = 0x00D5;
constexpr uint16_t PACKET_CZ_CHANGE_CHATROOM = 0x00DE;
constexpr uint16_t PACKET_CZ_JOIN_CHATROOM = 0x00D9;
constexpr uint16_t PACKET_CZ_CHATROOM_ROLE = 0x00E0;
constexpr uint16_t PACKET_CZ_CHATROOM_EXPEL = 0x00E2;
constexpr uint16_t PACKET_CZ_LEAVE_CHATROOM = 0x00E3;
constexpr uint16_t PACKET_CZ_MAKE_PARTY = 0x01E8;
constexpr uint16_t PACKET_CZ_PARTY_INVITE_BY_NAME = 0x02C4;
constexpr uint16_t PACKET_CZ_PARTY_INVITE_ANSWER = 0x02C7;
constexpr uint16_t PACKET_CZ_LEAVE_PARTY = 0x0100;
constexpr uint16_t PACKET_CZ_EXPEL_PARTY_MEMBER = 0x0103;
constexpr uint16_t PACKET_CZ_PARTY_SETTING = 0x0102;
constexpr uint16_t PACKET_CZ_REQ_GUILD_MENU = 0x014D;
constexpr uint16_t PACKET_CZ_REQ_GUILD_INFO = 0x014F;
constexpr uint16_t PACKET_CZ_REQ_GUILD_EMBLEM = 0x0151;
constexpr uint16_t PACKET_CZ_GUILD_EMBLEM_UPLOAD = 0x0153;
constexpr uint16_t PACKET_CZ_GUILD_MEMBER_POSITIONS = 0x0155;
constexpr uint16_t PACKET_CZ_REQ_GUILD_MEMBER_INFO = 0x0157;
constexpr uint16_t PACKET_CZ_LEAVE_GUILD = 0x0159;
constexpr uint16_t PACKET_CZ_EXPEL_GUILD_MEMBER = 0x015B;
constexpr uint16_t PACKET_CZ_DISBAND_GUILD = 0x015D;
constexpr uint16_t PACKET_CZ_GUILD_POSITION_INFO = 0x0161;
constexpr uint16_t PACKET_CZ_CREATE_GUILD = 0x0165;
constexpr uint16_t PACKET_CZ_REQ_GUILD_INVITE = 0x0168;
constexpr uint16_t PACKET_CZ_GUILD_INVITE_ANSWER = 0x016B;
constexpr uint16_t PACKET_CZ_GUILD_NOTICE = 0x016E;
constexpr uint16_t PACKET_CZ_REQ_GUILD_ALLY = 0x0170;
constexpr uint16_t PACKET_CZ_GUILD_ALLY_ANSWER = 0x0172;
constexpr uint16_t PACKET_CZ_REQ_GUILD_OPPOSITION = 0x0180;
constexpr uint16_t PACKET_CZ_REQ_GUILD_RELATION_REMOVE = 0x0183;
constexpr uint16_t PACKET_CZ_FRIEND_ANSWER = 0x0208;
constexpr uint16_t PACKET_CZ_REMOVE_FRIEND = 0x0203;

// Age in milliseconds past which a pending join no longer blocks the next one.
constexpr uint32_t kChatRoomJoinIntervalMs = 1000;
constexpr size_t kChatRoomTitleLimit = 60;
constexpr size_t kChatRoomPasswordField = 8;

// Counts within 256 bytes, so a name too long for its field shows up as too long and can be
// refused instead of being cut without notice.
size_t NameLength(const char* name) { return RequestWriter::BoundedText(name, 256).size(); }

// A text field that begins with the 3-byte charset tag while several languages are in use: the
// tag, then at most size - 4 bytes of the text; else at most size - 1 bytes. Ended with 0.
void TaggedText(RequestWriter& w, size_t offset, const char* text, size_t size) {
  // Stays empty unless several languages are in use and a language is loaded. The sizes below are
  // computed from tag.size(), so both cases share the same code.
  std::string tag;
  if (g_multiLanguage && g_language) tag = g_language->GetCharsetTag(0);
  if (tag.size() > 3) tag.resize(3);
  // Cut on a character boundary: half a double-byte character would end the text in garbage. The
  // cut looks one byte past the limit, so that a character across it is seen whole and left out.
  const size_t limit = size - 1 - tag.size();
  // With size 40 and a 3-byte tag the limit is 36, so up to 37 bytes are looked at. A double-byte
  // character on the 36th and 37th byte is left out whole and 35 bytes remain. Without a tag the
  // limit is 39.
  const std::string body =
      CutOnCharBoundary(RequestWriter::BoundedText(text, limit + 1), limit, g_codePage);
  w.Text(offset, tag + body, size);
}

// Tests the start of the name as well as its end. The bytes A1 A1 are the full-width space of the
// East Asian double-byte code pages. The length check comes first because size() - 2 would wrap
// around for a shorter name.
bool HasFullWidthSpaceEnd(const char* name) {
  const std::string_view n = RequestWriter::BoundedText(name, 256);
  const auto isSpace = [](std::string_view two) { return two == "\xA1\xA1"; };
  return n.size() >= 2 && (isSpace(n.substr(0, 2)) || isSpace(n.substr(n.size() - 2)));
}

// The message-table text with the name in place of its first "%s" (the name is never a format).
std::string WithName(const char* format, const char* name) {
  // Works on a copy of the table's text. A text without "%s" comes back unchanged, so the name
  // does not appear in it.
  std::string text = format;
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, RequestWriter::BoundedText(name, 256));
  return text;
}

// Own account id and character id at offsets 6 and 10, the request's word at 2.
void SendWithOwnIds(uint16_t id, intptr_t word) {
  // Shared by the guild invitation and the alliance request, whose packets differ only in their
  // id.
  RequestWriter(id)
      .U32(2, uint32_t(word))
      .U32(6, uint32_t(g_session.m_accountId))
      .U32(10, uint32_t(g_session.m_charId))
      .Send();
}

// Gates the emblem upload, the position changes and the disbanding. Expelling a member also
// accepts MayExpel.
bool IsGuildMaster() { return g_guildInfo.m_canEditGuild != 0; }
bool MayExpel() { return g_guildInfo.m_canPunish != 0; }

}  // namespace

// Returns true when the message is one of those handled here, even if the request was dropped, and
// false only for a message the switch does not know. The words a, b and c are plain numbers or
// pointers depending on the message, so a sender must match the casts of its case. The value in
// result is 0 for each message.
bool GameMode::SendSocialRequest(int32_t message, intptr_t a, intptr_t b, intptr_t c,
                                 int* result) {
  *result = 0;
  const uint32_t now = plat::TimeMs();
  switch (message) {
    // ---- chat rooms ----
    case MM_REQ_CREATE_CHATROOM:
    // Creating and changing share the record and the packet layout and differ in the packet id. A
    // change also needs the chat room window to be open.
    case MM_REQ_CHANGE_CHATROOM: {
      const auto* r = reinterpret_cast<const ChatRoomSettingsRecord*>(a);
      if (!r) return true;
      if (message == MM_REQ_CHANGE_CHATROOM && !windowMgr.WindowOf(WID_CHATROOMWND)) return true;
      // A view into the caller's record, not a copy, so the record has to stay valid until the
      // packet is sent.
      const std::string_view title = RequestWriter::BoundedText(r->title, kChatRoomTitleLimit);
      // The settings are kept locally before the request goes out. The fields value2 and value4
      // are stored here but are not part of the packet.
      m_chatRoomInfo.m_chatRoomTitle = title;
      m_chatRoomInfo.m_chatRoomPassword =
          RequestWriter::BoundedText(r->password, kChatRoomPasswordField);
      m_chatRoomInfo.m_chatRoomPublic = r->isPublic;
      m_chatRoomInfo.m_chatRoomValue2 = r->value2;
      m_chatRoomInfo.m_chatRoomLimit = r->limit;
      m_chatRoomInfo.m_chatRoomValue4 = r->value4;
      // The fixed fields end at byte 15 (the password starts at 7 and takes 8), and the title
      // follows as the variable tail. It is therefore appended last.
      RequestWriter(message == MM_REQ_CREATE_CHATROOM ? PACKET_CZ_CREATE_CHATROOM
                                                      : PACKET_CZ_CHANGE_CHATROOM)
          .U16(4, uint16_t(r->limit))
          .U8(6, uint8_t(r->isPublic))
          .Chars(7, r->password, kChatRoomPasswordField)
          .Append(title.data(), title.size())
          .Send();
      return true;
    }
    case MM_REQ_JOIN_CHATROOM:
      // A join sent at 5000 ms blocks another at 5900, but at 6001 the flag is dropped and the new
      // one goes out. The unsigned subtraction stays right when the clock wraps around.
      if (now - m_lastChatRoomReqTime > kChatRoomJoinIntervalMs) m_isChatRoomReqPending = 0;
      if (windowMgr.WindowOf(WID_CHATROOMWND) || m_isChatRoomReqPending) return true;
      m_isChatRoomReqPending = 1;
      m_lastChatRoomReqTime = now;
      RequestWriter(PACKET_CZ_JOIN_CHATROOM)
          .U32(2, uint32_t(a))
          .Chars(6, TextArg(b), kChatRoomPasswordField)
          .Send();
      return true;
    case MM_REQ_CHATROOM_ROLE:
      // The packet has the role word first and the name after it, the reverse of the order of a
      // and b.
      RequestWriter(PACKET_CZ_CHATROOM_ROLE).U32(2, uint32_t(b)).CText(6, TextArg(a), kNameFieldSize).Send();
      return true;
    case MM_REQ_CHATROOM_EXPEL:
      RequestWriter(PACKET_CZ_CHATROOM_EXPEL).CText(2, TextArg(a), kNameFieldSize).Send();
      return true;
    case MM_REQ_LEAVE_CHATROOM:
      if (windowMgr.WindowOf(WID_CHATROOMWND)) RequestWriter(PACKET_CZ_LEAVE_CHATROOM).Send();
      return true;

    // ---- parties ----
    case MM_MAKE_PARTY:
      if (g_session.m_mapFlag18) {  // this map forbids parties
        AddRequestChatLine(1387, 0x6E96FF, 0);
        return true;
      }
      // Someone already in a party gets no window and no message.
      if (g_session.GetPartyMemberCount() > 0) return true;
      // A name that fills the whole field would leave no byte for the ending 0, so the limit
      // itself is refused too.
      if (NameLength(TextArg(a)) >= kNameFieldSize) {
        ShowRequestBox(531);
        return true;
      }
      // Removing the window first means the player gets a new one, not one left open with earlier
      // choices.
      windowMgr.DeleteWindow(WID_PARTYSETTINGWND);
      windowMgr.MakeWindow(WID_PARTYSETTINGWND);
      // Nothing is sent yet. The name waits in the session until MM_REQ_PARTY_SETTINGS brings the
      // two options.
      g_session.m_partyName = RequestWriter::BoundedText(TextArg(a), kNameFieldSize);
      return true;
    case MM_REQ_PARTY_SETTINGS:
      // The name comes from the session, where MM_MAKE_PARTY left it; the message itself brings
      // only the option bytes in b and c.
      RequestWriter(PACKET_CZ_MAKE_PARTY)
          .Chars(2, g_session.m_partyName.c_str(), kNameFieldSize)
          .U8(26, uint8_t(b))
          .U8(27, uint8_t(c))
          .Send();
      return true;
    case MM_REQ_PARTY_INVITE_BY_NAME:
      if (NameLength(TextArg(a)) >= kNameFieldSize) {
        ShowRequestBox(531);
        return true;
      }
      RequestWriter(PACKET_CZ_PARTY_INVITE_BY_NAME).Chars(2, TextArg(a), kNameFieldSize).Send();
      return true;
    case MM_ANSWER_PARTY_INVITE:
      // A refusal forgets the inviting party's name the invitation left.
      if (b == 0)
        g_session.m_partyName.clear();
      else
        windowMgr.MakeWindow(WID_MESSENGERGROUPWND);
      // Whatever non-zero value b has, the answer is sent as exactly 1.
      RequestWriter(PACKET_CZ_PARTY_INVITE_ANSWER)
          .U32(2, uint32_t(a))
          .U8(6, b != 0 ? 1 : 0)
          .Send();
      return true;
    case MM_REQ_LEAVE_PARTY:
      RequestWriter(PACKET_CZ_LEAVE_PARTY).Send();
      return true;
    case MM_REQ_EXPEL_PARTY_MEMBER: {
      // Members who do not lead the party cannot expel, and the request is dropped without a
      // message.
      if (!g_session.m_isPartyLeader) return true;
      // The packet needs both the account id and the name. The id is looked up by this name in the
      // session's party list.
      const std::string name(RequestWriter::BoundedText(TextArg(a), 256));
      RequestWriter(PACKET_CZ_EXPEL_PARTY_MEMBER)
          .U32(2, uint32_t(g_session.GetPartyAccountIdByName(name)))
          .CText(6, name.c_str(), kNameFieldSize)
          .Send();
      return true;
    }
    case MM_REQ_PARTY_SETTING:
      RequestWriter(PACKET_CZ_PARTY_SETTING).U32(2, uint32_t(a)).Send();
      return true;

    // ---- guilds ----
    case MM_REQ_GUILD_MENU:
      RequestWriter(PACKET_CZ_REQ_GUILD_MENU).Send();
      return true;
    case MM_REQ_GUILD_INFO:
      RequestWriter(PACKET_CZ_REQ_GUILD_INFO).U32(2, uint32_t(a)).Send();
      return true;
    case MM_REQ_GUILD_EMBLEM:
      if (a == 0) return true;
      // The entry leaves the queue even when emblems are switched off and nothing is sent, so it
      // does not remain there as waiting.
      m_emblemRequestQueue.erase(int32_t(a));
      if (g_session.m_showGuildEmblems)
        RequestWriter(PACKET_CZ_REQ_GUILD_EMBLEM).U32(2, uint32_t(a)).Send();
      return true;
    case MM_REQ_GUILD_MEMBER_INFO:
      RequestWriter(PACKET_CZ_REQ_GUILD_MEMBER_INFO).U32(2, uint32_t(a)).Send();
      return true;
    case MM_REQ_UPLOAD_EMBLEM: {
      // Here a points to the emblem's bytes and b is their count. A negative count must be refused
      // before the cast to size_t, which would make it huge.
      if (!IsGuildMaster() || !a || b < 0) return true;
      // The 4 bytes are the packet's head before the data.
      if (size_t(b) + 4 > RequestWriter::kMaxRequest) return true;
      RequestWriter(PACKET_CZ_GUILD_EMBLEM_UPLOAD)
          .Append(reinterpret_cast<const uint8_t*>(a), size_t(b))
          .Send();
      return true;
    }
    case MM_REQ_CHANGE_MEMBER_POSITIONS: {
      if (!IsGuildMaster()) return true;
      // A reference, so the clear() at the end empties the shared list itself. With a limit of
      // 2048 bytes 170 changes fit (4 + 12 * 170 = 2044), while 171 need 2056 and nothing is sent.
      auto& changes = g_guildInfo.m_pendingMemberPositions;
      // A list past 2048 bytes is kept.
      if (4 + 12 * changes.size() > RequestWriter::kMaxRequest) return true;
      RequestWriter w(PACKET_CZ_GUILD_MEMBER_POSITIONS);
      // Records follow the 4-byte head without gaps: the first is at 4, the second at 16.
      size_t at = 4;
      for (const auto& [charId, change] : changes) {
        (void)charId;
        w.U32(at, uint32_t(change[0])).U32(at + 4, uint32_t(change[1]));
        w.U32(at + 8, uint32_t(change[2]));
        at += 12;
      }
      // An empty list sends no packet. Clearing after the send keeps the same changes from going
      // out again with the next request.
      if (!changes.empty()) w.Send();
      changes.clear();
      return true;
    }
    case MM_REQ_CHANGE_POSITION_INFO: {
      if (!IsGuildMaster()) return true;
      auto& changes = g_guildInfo.m_pendingPositionEdits;
      // Records of 40 bytes: 51 of them take 2044 bytes. A list that is too long stays pending, as
      // with the member positions.
      if (4 + 40 * changes.size() > RequestWriter::kMaxRequest) return true;
      RequestWriter w(PACKET_CZ_GUILD_POSITION_INFO);
      for (const auto& [positionId, record] : changes) {
        (void)positionId;
        // The record as the position window wrote it, its name ended within its 24 bytes.
        std::array<uint8_t, 40> r = record;
        // The name is the last field, bytes 16 to 39, so this is its final byte. The change is
        // made on the copy and leaves the pending record as it was.
        r[39] = 0;
        w.Append(r.data(), r.size());
      }
      if (!changes.empty()) w.Send();
      changes.clear();
      return true;
    }
    case MM_REQ_DISBAND_GUILD:
      if (!IsGuildMaster()) return true;
      // The typed name has to equal the guild's name byte for byte. Otherwise the player gets a
      // chat line and nothing is sent.
      if (RequestWriter::BoundedText(TextArg(a), 256) != g_guildInfo.m_guildName) {
        windowMgr.SendMsg(UIMGR_CHATLINE, reinterpret_cast<intptr_t>(GetMsgStr(366)), 0xFF, 4, 0);
        return true;
      }
      RequestWriter(PACKET_CZ_DISBAND_GUILD).CText(2, TextArg(a), 40).Send();
      return true;
    case MM_REQ_LEAVE_GUILD: {
      // The three ids fill bytes 2 to 13, so the 40-byte text starts at 14. The expel packet below
      // has the same layout.
      RequestWriter w(PACKET_CZ_LEAVE_GUILD);
      w.U32(2, uint32_t(g_session.m_guildId))
          .U32(6, uint32_t(g_session.m_accountId))
          .U32(10, uint32_t(g_session.m_charId));
      TaggedText(w, 14, TextArg(a), 40);
      w.Send();
      return true;
    }
    case MM_REQ_EXPEL_GUILD_MEMBER: {
      // Either right is enough.
      if (!IsGuildMaster() && !MayExpel()) return true;
      // Here a points to three 32-bit words, which go into the packet in the same order.
      const auto* words = reinterpret_cast<const int32_t*>(a);
      if (!words) return true;
      RequestWriter w(PACKET_CZ_EXPEL_GUILD_MEMBER);
      w.U32(2, uint32_t(words[0])).U32(6, uint32_t(words[1])).U32(10, uint32_t(words[2]));
      TaggedText(w, 14, TextArg(b), 40);
      w.Send();
      return true;
    }
    case MM_REQ_CREATE_GUILD: {
      // The checks run one after another and the first that fails ends the request, so a name with
      // several faults gives one message.
      const char* name = TextArg(a);
      if (HasFullWidthSpaceEnd(name)) {
        windowMgr.SendMsg(UIMGR_CHATLINE,
                          reinterpret_cast<intptr_t>("Can NOT use space in Guild Name !!"),
                          0x6E96FF, 0, 0);
        return true;
      }
      // The '#' sign is refused for the Brazilian service only.
      if (GetServiceType() == SERVICE_BRAZIL &&
          RequestWriter::BoundedText(name, 256).find('#') != std::string_view::npos) {
        ShowRequestBox(1124);
        return true;
      }
      if (NameLength(name) >= kNameFieldSize) {
        ShowRequestBox(531);
        return true;
      }
      RequestWriter(PACKET_CZ_CREATE_GUILD)
          .U32(2, uint32_t(g_session.m_charId))
          .CText(6, name, kNameFieldSize)
          .Send();
      return true;
    }
    case MM_REQ_GUILD_INVITE:
      SendWithOwnIds(PACKET_CZ_REQ_GUILD_INVITE, a);
      return true;
    case MM_ANSWER_GUILD_INVITE:
      RequestWriter(PACKET_CZ_GUILD_INVITE_ANSWER).U32(2, uint32_t(a)).U32(6, uint32_t(b)).Send();
      return true;
    case MM_REQ_GUILD_NOTICE: {
      RequestWriter w(PACKET_CZ_GUILD_NOTICE);
      w.U32(2, uint32_t(a));
      TaggedText(w, 6, TextArg(b), 60);
      // The first text takes bytes 6 to 65 and the second bytes 66 to 185. Changing one size means
      // moving the field after it.
      TaggedText(w, 66, TextArg(c), 120);
      w.Send();
      return true;
    }
    case MM_REQ_GUILD_ALLY:
      SendWithOwnIds(PACKET_CZ_REQ_GUILD_ALLY, a);
      return true;
    case MM_ANSWER_GUILD_ALLY:
      RequestWriter(PACKET_CZ_GUILD_ALLY_ANSWER).U32(2, uint32_t(a)).U32(6, uint32_t(b)).Send();
      return true;
    case MM_REQ_GUILD_OPPOSITION:
      RequestWriter(PACKET_CZ_REQ_GUILD_OPPOSITION).U32(2, uint32_t(a)).Send();
      return true;
    case MM_REQ_GUILD_ALLY_REMOVE:
      RequestWriter(PACKET_CZ_REQ_GUILD_RELATION_REMOVE)
          .U32(2, uint32_t(a))
          .U32(6, uint32_t(b))
          .Send();
      return true;
    case MM_GUILD_MEMBER_STATUS: {
      // A status other than 0 or 1 has no text and shows nothing. The same setting that hides the
      // friends' log-ins hides these lines.
      if (!g_session.m_showFriendLogin || (b != 0 && b != 1)) return true;
      // The window manager gets a pointer into this local string, which is valid only until the
      // case ends.
      const std::string line = WithName(GetMsgStr(b == 1 ? 485 : 486), TextArg(a));
      windowMgr.SendMsg(UIMGR_CHATLINE, reinterpret_cast<intptr_t>(line.c_str()), 0xFFFF00, 4, 0);
      return true;
    }

    // ---- friends ----
    case MM_ANSWER_FRIEND_REQUEST:
      RequestWriter(PACKET_CZ_FRIEND_ANSWER)
          .U32(2, uint32_t(a))
          .U32(6, uint32_t(b))
          .U32(10, uint32_t(c))
          .Send();
      return true;
    case MM_REQ_REMOVE_FRIEND:
      RequestWriter(PACKET_CZ_REMOVE_FRIEND).U32(2, uint32_t(a)).U32(6, uint32_t(b)).Send();
      return true;
    default:
      // Tells the caller that the message is not a social one and is still unhandled.
      return false;
  }
}
