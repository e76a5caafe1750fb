// The remaining requests: pet, homunculus and mercenary commands and renames, the mail box, the
// auction house, manner points and chat bans, the administrator requests, the answers of the list
// and request windows, the shortcut slot and the equipment-view switch. Administrator requests
// carry no authority of their own: the server decides whether the account may make them.
#include <algorithm>
#include <string>

#include "actor/game_actor.h"
#include "core/client_info.h"
#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "game/requests/request_messages.h"
#include "game/requests/request_writer.h"
#include "session/session.h"
#include "ui/ui_window_mgr.h"
#include "world/world.h"

namespace {

// The id fills the first two bytes of a request, which is why the first field is usually written
// at offset 2.
constexpr uint16_t PACKET_CZ_RENAME_PET = 0x01A5;
constexpr uint16_t PACKET_CZ_LISTSELECT90_ANSWER = 0x01A7;
constexpr uint16_t PACKET_CZ_REQ_1A8 = 0x01A8;
constexpr uint16_t PACKET_CZ_PET_EMOTION = 0x01A9;
constexpr uint16_t PACKET_CZ_PET_COMMAND = 0x01A1;
constexpr uint16_t PACKET_CZ_HOMUN_COMMAND = 0x022D;
constexpr uint16_t PACKET_CZ_RENAME_HOMUN = 0x0231;
constexpr uint16_t PACKET_CZ_MERC_COMMAND = 0x029F;
constexpr uint16_t PACKET_CZ_REQ_MAIL_LIST = 0x023F;
constexpr uint16_t PACKET_CZ_MAIL_RESET_ATTACH = 0x0246;
constexpr uint16_t PACKET_CZ_READ_MAIL = 0x0241;
constexpr uint16_t PACKET_CZ_MAIL_ATTACH = 0x0247;
constexpr uint16_t PACKET_CZ_DELETE_MAIL = 0x0243;
constexpr uint16_t PACKET_CZ_MAIL_GET_ITEM = 0x0244;
constexpr uint16_t PACKET_CZ_MAIL_RETURN = 0x0273;
constexpr uint16_t PACKET_CZ_SEND_MAIL = 0x0248;
constexpr uint16_t PACKET_CZ_AUCTION_RESET = 0x024B;
constexpr uint16_t PACKET_CZ_AUCTION_ADD_ITEM = 0x024C;
constexpr uint16_t PACKET_CZ_AUCTION_CREATE = 0x024D;
constexpr uint16_t PACKET_CZ_AUCTION_CANCEL = 0x024E;
constexpr uint16_t PACKET_CZ_AUCTION_BID = 0x024F;
constexpr uint16_t PACKET_CZ_AUCTION_SEARCH = 0x0251;
constexpr uint16_t PACKET_CZ_AUCTION_OWN_LIST = 0x025C;
constexpr uint16_t PACKET_CZ_AUCTION_CLOSE = 0x025D;
constexpr uint16_t PACKET_CZ_MANNER_POINT = 0x0149;
constexpr uint16_t PACKET_CZ_DISCONNECT_CHARACTER = 0x00CC;
constexpr uint16_t PACKET_CZ_DISCONNECT_ALL = 0x00CE;
constexpr uint16_t PACKET_CZ_GM_CREATE = 0x013F;
constexpr uint16_t PACKET_CZ_GM_MAP_MOVE = 0x0140;
constexpr uint16_t PACKET_CZ_GM_SWITCH = 0x0197;
constexpr uint16_t PACKET_CZ_GM_SET_CELL = 0x0198;
constexpr uint16_t PACKET_CZ_GM_HIDE = 0x019D;
// The first of four ids in a row, 0x01BA to 0x01BD; the by-name case below computes the other
// three from it.
constexpr uint16_t PACKET_CZ_GM_BY_NAME = 0x01BA;
constexpr uint16_t PACKET_CZ_GM_BY_NAME5 = 0x0213;
constexpr uint16_t PACKET_CZ_GM_BY_NAME6 = 0x0212;
constexpr uint16_t PACKET_CZ_REQ_BILLING_INFO = 0x01C0;
constexpr uint16_t PACKET_CZ_LISTSELECT99_ANSWER = 0x01CE;
constexpr uint16_t PACKET_CZ_REQ_MEMBER_NAME = 0x01DF;
constexpr uint16_t PACKET_CZ_REQUEST104_ANSWER = 0x01E3;
constexpr uint16_t PACKET_CZ_REQUEST105_ANSWER = 0x01F7;
constexpr uint16_t PACKET_CZ_REQUEST119_ANSWER = 0x0254;
constexpr uint16_t PACKET_CZ_SLOT_MACHINE_RESULT = 0x019F;
constexpr uint16_t PACKET_CZ_REQ_279 = 0x0279;
constexpr uint16_t PACKET_CZ_ESCAPE_MENU_REQUEST = 0x0292;
constexpr uint16_t PACKET_CZ_SHORTCUT_CHANGE = 0x02BA;
constexpr uint16_t PACKET_CZ_EQUIPWIN_OPEN = 0x02D8;

constexpr size_t kMapNameField = 16;
constexpr int32_t kAdminEmotionId = 50000;
// Stays below 32767, so a clamped value fits the signed 16-bit field it is sent in.
constexpr int32_t kMaxMannerValue = 30000;
constexpr int32_t kHomunAiCommand = 9;

// One 32-bit field after the id.
void SendU32(uint16_t id, intptr_t value) { RequestWriter(id).U32(2, uint32_t(value)).Send(); }
// Keeps only the low 16 bits, so 65537 would go out as 1; callers must pass values that fit.
void SendU16(uint16_t id, intptr_t value) { RequestWriter(id).U16(2, uint16_t(value)).Send(); }

}  // namespace

// Turns one game message into at most one request built here. The meaning of a, b and c depends on
// the message: a number, or a text pointer that goes through TextArg. True means the message
// belongs to this switch, even if a check held the request back. result must point to a valid int,
// which is set to 0.
bool GameMode::SendCompanionMailRequest(int32_t message, intptr_t a, intptr_t b, intptr_t c,
                                        int* result) {
  *result = 0;
  switch (message) {
    // ---- pets and companions ----
    case MM_REQ_PET_RENAME:
      // The new name is cut to the fixed name field, so a longer one is shortened instead of
      // moving the layout.
      RequestWriter(PACKET_CZ_RENAME_PET).CText(2, TextArg(a), kNameFieldSize).Send();
      return true;
    case MM_REQ_HOMUN_RENAME:
      RequestWriter(PACKET_CZ_RENAME_HOMUN).CText(2, TextArg(a), kNameFieldSize).Send();
      return true;
    case MM_REQ_PET_EMOTION: {
      const int32_t emotion = int32_t(a);
      // An emotion of -1 stands for none: the message counts as handled and nothing is sent.
      if (emotion == -1) return true;
      // Emotions from 50000 up need an intimacy of at least 900 or an administrator account: 899 /
      // 10 is 89 and is held back, 900 / 10 is 90 and passes. Lower emotion numbers go out
      // unchecked.
      if (emotion >= kAdminEmotionId && g_session.m_petIntimacy / 10 < 90 &&
          !g_session.IsAdminAccount(3))
        return true;
      SendU32(PACKET_CZ_PET_EMOTION, a);
      return true;
    }
    case MM_REQ_PET_COMMAND:
      RequestWriter(PACKET_CZ_PET_COMMAND).U8(2, uint8_t(a)).Send();
      return true;
    case MM_REQ_HOMUN_COMMAND:
      // A zero 16-bit field comes first, so the command byte sits at 4, not at 2 as in the pet and
      // mercenary requests.
      RequestWriter(PACKET_CZ_HOMUN_COMMAND).U16(2, 0).U8(4, uint8_t(a)).Send();
      return true;
    case MM_REQ_MERC_COMMAND:
      RequestWriter(PACKET_CZ_MERC_COMMAND).U8(2, uint8_t(a)).Send();
      return true;
    case MM_HOMUN_AI_MESSAGE: {
      // Without a world the search is skipped and the actor counts as not found.
      GameActor* homun = m_world ? m_world->FindActor(uint32_t(g_session.m_homun.actorId)) : nullptr;
      // This message sends no packet; it hands a record to the actor's first AI controller. With
      // no actor or no controller there is nobody to take it, and the message still counts as
      // handled.
      if (!homun || !homun->m_aiControllers[0]) return true;
      AiCommandRecord record;
      record.type = kHomunAiCommand;
      homun->SetAiMsg(record, 0);
      return true;
    }
    case MM_LISTSELECT90_ANSWER:
      SendU16(PACKET_CZ_LISTSELECT90_ANSWER, a);
      return true;
    case MM_REQ_1A8:
      SendU16(PACKET_CZ_REQ_1A8, a);
      return true;
    case MM_SLOT_MACHINE_RESULT:
      SendU32(PACKET_CZ_SLOT_MACHINE_RESULT, a);
      return true;

    // ---- mail ----
    case MM_REQ_OPEN_MAILBOX:
      // A request without fields consists of the id alone.
      RequestWriter(PACKET_CZ_REQ_MAIL_LIST).Send();
      return true;
    case MM_REQ_MAIL_RESET_ATTACH:
      SendU16(PACKET_CZ_MAIL_RESET_ATTACH, a);
      return true;
    case MM_REQ_READ_MAIL:
      SendU32(PACKET_CZ_READ_MAIL, a);
      return true;
    case MM_REQ_MAIL_ATTACH:
      // The session notes the amount as the request goes out, without waiting for an answer.
      g_session.m_mailZeny = int32_t(b);
      RequestWriter(PACKET_CZ_MAIL_ATTACH).U16(2, uint16_t(a)).U32(4, uint32_t(b)).Send();
      return true;
    case MM_REQ_MAIL_GET_ITEM:
      SendU32(PACKET_CZ_MAIL_GET_ITEM, a);
      return true;
    case MM_REQ_DELETE_MAIL:
      SendU32(PACKET_CZ_DELETE_MAIL, a);
      return true;
    case MM_REQ_MAIL_RETURN:
      // The mail number takes bytes 2 to 5, so the name field starts at 6.
      RequestWriter(PACKET_CZ_MAIL_RETURN).U32(2, uint32_t(a)).CText(6, TextArg(b), kNameFieldSize).Send();
      return true;
    case MM_REQ_SEND_MAIL: {
      // Receiver and title cut to their fields and ended; a body past 2048 bytes is not sent.
      const std::string_view body =
          RequestWriter::BoundedText(TextArg(c), RequestWriter::kMaxRequest);
      RequestWriter w(PACKET_CZ_SEND_MAIL);
      // The receiver's field runs from 4 to 27 and the title's 40 bytes from 28 to 67, so the body
      // comes after fixed offsets whatever the lengths of the two texts.
      w.CText(4, TextArg(a), kNameFieldSize).CText(28, TextArg(b), 40);
      w.Append(body.data(), body.size()).Append("", 1);
      w.Send();
      return true;
    }

    // ---- auctions ----
    case MM_REQ_AUCTION_RESET:
      SendU16(PACKET_CZ_AUCTION_RESET, a);
      return true;
    case MM_REQ_AUCTION_ADD_ITEM:
      RequestWriter(PACKET_CZ_AUCTION_ADD_ITEM).U16(2, uint16_t(a)).U32(4, uint32_t(b)).Send();
      return true;
    case MM_REQ_AUCTION_CREATE:
      // Two 32-bit numbers and then a 16-bit one: c keeps only its low 16 bits.
      RequestWriter(PACKET_CZ_AUCTION_CREATE)
          .U32(2, uint32_t(a))
          .U32(6, uint32_t(b))
          .U16(10, uint16_t(c))
          .Send();
      return true;
    case MM_REQ_AUCTION_CANCEL:
      SendU32(PACKET_CZ_AUCTION_CANCEL, a);
      return true;
    case MM_REQ_AUCTION_BID:
      RequestWriter(PACKET_CZ_AUCTION_BID).U32(2, uint32_t(a)).U32(6, uint32_t(b)).Send();
      return true;
    case MM_REQ_AUCTION_SEARCH: {
      // Kind 5 searches by number, kind 4 by a text of at most 24 bytes (never read past it).
      RequestWriter w(PACKET_CZ_AUCTION_SEARCH);
      // The number and the text have separate places, 4 to 7 and 8 to 31, and c stays at 32 for
      // each kind. A kind other than 4 or 5 ignores b, which is then neither a number nor a text
      // to read.
      w.U16(2, uint16_t(a));
      if (a == 5) w.U32(4, uint32_t(b));
      if (a == 4) w.Chars(8, TextArg(b), kNameFieldSize);
      w.U16(32, uint16_t(c));
      w.Send();
      return true;
    }
    case MM_REQ_AUCTION_OWN_LIST:
      SendU16(PACKET_CZ_AUCTION_OWN_LIST, a);
      return true;
    case MM_REQ_AUCTION_CLOSE:
      SendU32(PACKET_CZ_AUCTION_CLOSE, a);
      return true;

    // ---- manner points and administrator requests ----
    case MM_GIVE_MANNER_POINT: {
      // On this server type no manner request is sent, though the message counts as handled.
      if (GetServerType() == SERVERTYPE_GUILD) return true;
      // Negative amounts become 0 and 40000 becomes 30000, so the 16-bit field below cannot change
      // the sign.
      const int32_t value = std::clamp(int32_t(c), 0, kMaxMannerValue);
      RequestWriter(PACKET_CZ_MANNER_POINT)
          .U32(2, uint32_t(a))
          .U8(6, uint8_t(b))
          .I16(7, int16_t(value))
          .Send();
      return true;
    }
    case MM_CHAT_BAN_REDUCE:
    case MM_CHAT_BAN_ADD: {
      const bool add = message == MM_CHAT_BAN_ADD;
      // Adding and reducing share the manner point request: the byte b is 1 to add and 0 to
      // reduce, and the amount moves from a to c. Adding 10 sends the popup target's id, 1 and 10.
      SendMsg(MM_GIVE_MANNER_POINT, m_popupMenuTargetId, add ? 1 : 0, a);
      // The local ban list follows at once, without waiting for an answer from the server.
      if (add) g_session.AddChatBan(m_popupMenuTargetId, int32_t(a));
      else g_session.RemoveChatBan(m_popupMenuTargetId, uint32_t(a));
      return true;
    }
    case MM_REQ_DISCONNECT_CHARACTER:
      SendU32(PACKET_CZ_DISCONNECT_CHARACTER, a);
      return true;
    case MM_REQ_DISCONNECT_ALL:
      RequestWriter(PACKET_CZ_DISCONNECT_ALL).Send();
      return true;
    case MM_GM_CREATE:
      // A null text sends nothing at all, not a request with an empty name.
      if (a) RequestWriter(PACKET_CZ_GM_CREATE).Chars(2, TextArg(a), kNameFieldSize).Send();
      return true;
    case MM_GM_MAP_MOVE:
      // The name always takes 16 bytes, from 2 to 17, so the two numbers stand at 18 and 20
      // however short it is.
      RequestWriter(PACKET_CZ_GM_MAP_MOVE)
          .Chars(2, TextArg(a), kMapNameField)
          .U16(18, uint16_t(b))
          .U16(20, uint16_t(c))
          .Send();
      return true;
    case MM_GM_SWITCH:
      // Only 1 switches on; 2 or -1 is sent as 0. The cell request below differs, turning each
      // non-zero c into 1.
      SendU16(PACKET_CZ_GM_SWITCH, a == 1 ? 1 : 0);
      return true;
    case MM_GM_SET_CELL:
      RequestWriter(PACKET_CZ_GM_SET_CELL)
          .U16(2, uint16_t(a))
          .U16(4, uint16_t(b))
          .U16(6, c != 0 ? 1 : 0)
          .Send();
      return true;
    case MM_GM_HIDE:
      SendU32(PACKET_CZ_GM_HIDE, a);
      return true;
    case MM_GM_BY_NAME:
    case MM_GM_BY_NAME2:
    case MM_GM_BY_NAME3:
    case MM_GM_BY_NAME4:
      // The message's distance from the first one is added to the first id: a distance of 2 gives
      // 0x01BC. The four message constants must therefore stay consecutive and in the same order
      // as the ids.
      RequestWriter(uint16_t(PACKET_CZ_GM_BY_NAME + (message - MM_GM_BY_NAME)))
          .Chars(2, TextArg(a), kNameFieldSize)
          .Send();
      return true;
    case MM_GM_BY_NAME5: {
      RequestWriter(PACKET_CZ_GM_BY_NAME5).Chars(2, TextArg(a), kNameFieldSize).Send();
      // The echoed text is cut to the same size as the name field, so the chat does not show more
      // than the request can carry.
      const std::string line = "[ " + std::string(RequestWriter::BoundedText(TextArg(a), kNameFieldSize)) + " ]";
      // The pointer is valid only while the local string lives, so it must not be kept after this
      // case ends.
      windowMgr.SendMsg(UIMGR_CHATLINE, reinterpret_cast<intptr_t>(line.c_str()), 0x6EFA9B, 0, 0);
      return true;
    }
    case MM_GM_BY_NAME6:
      RequestWriter(PACKET_CZ_GM_BY_NAME6).Chars(2, TextArg(a), kNameFieldSize).Send();
      return true;

    // ---- the rest ----
    case MM_REQ_BILLING_INFO:
      RequestWriter(PACKET_CZ_REQ_BILLING_INFO).Send();
      return true;
    case MM_LISTSELECT99_ANSWER:
      SendU32(PACKET_CZ_LISTSELECT99_ANSWER, a);
      return true;
    case MM_REQ_MEMBER_NAME:
      SendU32(PACKET_CZ_REQ_MEMBER_NAME, a);
      return true;
    case MM_REQUEST104_ANSWER:
    case MM_REQUEST105_ANSWER:
      // The two answers differ only in their id. The requester's account and character ids come
      // from the game mode, so they must still be those of the request being answered; the caller
      // supplies just the answer in b.
      RequestWriter(message == MM_REQUEST104_ANSWER ? PACKET_CZ_REQUEST104_ANSWER
                                                    : PACKET_CZ_REQUEST105_ANSWER)
          .U32(2, uint32_t(m_requesterAccountId))
          .U32(6, uint32_t(m_requesterCharId))
          .U32(10, uint32_t(b))
          .Send();
      return true;
    case MM_REQUEST119_ANSWER:
      RequestWriter(PACKET_CZ_REQUEST119_ANSWER).U8(2, uint8_t(a)).Send();
      return true;
    case MM_REQ_279:
      RequestWriter(PACKET_CZ_REQ_279).Send();
      return true;
    case MM_ESCAPE_MENU_REQUEST:
      RequestWriter(PACKET_CZ_ESCAPE_MENU_REQUEST).Send();
      return true;
    case MM_REQ_SHORTCUT_CHANGE: {
      const int32_t slot = int32_t(a);
      // The slot number indexes the array below, so one outside it is dropped before the access,
      // and the message still counts as handled.
      if (slot < 0 || slot >= Session::kShortcutSlotCount) return true;
      // The request carries what the session's slot holds now, so a caller must change the slot
      // before sending this message.
      const ShortcutSlot& s = g_session.m_shortcutSlots[size_t(slot)];
      RequestWriter(PACKET_CZ_SHORTCUT_CHANGE)
          .U16(2, uint16_t(slot))
          .U8(4, s.kind)
          .U32(5, s.id)
          .U16(9, s.count)
          .Send();
      return true;
    }
    case MM_REQ_EQUIP_OPEN:
      // The first 32-bit field is always 0, and the switch value follows at 6.
      RequestWriter(PACKET_CZ_EQUIPWIN_OPEN).U32(2, 0).U32(6, uint32_t(a)).Send();
      return true;
    default:
      // The only false result: the message is not one of this group, and nothing was sent or
      // changed except *result.
      return false;
  }
}
