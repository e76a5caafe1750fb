// GameMode::RunPopupCommand: the choice made in one of the game mode's own popup menus (the
// right-click menus in the world and the whisper window's name menu).
#include "actor/actor_predicates.h"
#include "actor/game_actor.h"
#include "actor/local_player.h"
#include "core/client_info.h"
#include "game/game_mode.h"
#include "game/requests/request_messages.h"
#include "game/requests/request_writer.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/language/language.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/dialog_frame.h"
#include "windows/misc/ui_hud_windows.h"
#include "windows/misc/ui_input_wnds.h"
#include "windows/misc/ui_pet_info_wnd.h"

namespace {

// Turns the row picked in a popup menu into its action. The row index selects a command id from
// m_popupMenuIds, and one switch on that id acts for the stored target id, the name cached for it,
// or the name stored with the menu. Many commands go back through the game mode's own SendMsg as
// MM_ requests, while others call the window manager, the session or a companion's actor directly.
// Choices that fail a check end silently, with the menu already closed.
constexpr uint16_t kReqOtherEquipList = 0x02d6;
constexpr int kMsgAskCompanionRest = 601;
constexpr int kMsgWhisperExcluded = 102;
constexpr int32_t kAiCommandRest = 9;
constexpr int32_t kMsgReduceChatBan = 389, kMsgImposeChatBan = 390;

// Only the type is set, so the record's other words keep their defaults. The kind is 0 for the
// m_homun actor and 1 for the m_merc actor; a companion that is not found arrives as null and is
// skipped.
void SendRestCommand(GameActor* companion, int kind) {
  if (!companion) return;
  AiCommandRecord record;
  record.type = kAiCommandRest;
  companion->SetAiMsg(record, kind);
}

}  // namespace

void GameMode::RunPopupCommand(int32_t index) {
  // The menu closes before any check, so even a refused choice leaves no menu behind.
  if (windowMgr.WindowOf(WID_POPUPMENUWND)) windowMgr.DeleteWindow(WID_POPUPMENUWND);
  if (windowMgr.WindowOf(WID_ITEMSTOREWND)) return;
  if (index < 0 || size_t(index) >= m_popupMenuIds.size()) return;
  const int32_t target = m_popupMenuTargetId;
  const auto cached = m_actorNameCache.find(uint32_t(target));
  // An id missing from the cache gives an empty name, and the commands below then run with that
  // empty string.
  const std::string name = cached != m_actorNameCache.end() ? cached->second.texts[0] : "";
  const auto send = [this](int32_t message, intptr_t a) { return SendMsg(message, a, 0, 0); };
  Session& s = g_session;
  // With ids {4, 5, 20}, index 2 selects command 20, whatever text the row shows.
  switch (m_popupMenuIds[size_t(index)]) {
    case 4:
      if (LocalPlayer* player = Player(); player && player->m_option == 2) return;
      send(MM_REQ_EXCHANGE, target);
      return;
    case 5:
      // The pointer is into the local string, which dies on return, so the receiver has to use or
      // copy the text during the call.
      send(MM_REQ_PARTY_INVITE_BY_NAME, reinterpret_cast<intptr_t>(name.c_str()));
      return;
    case 10:
      windowMgr.SendPacket0202(name.c_str());
      return;
    case 11:
      // Commands 11 and 21 take the name stored with the menu, so they need no cached actor.
      windowMgr.NotifyWhisperWindow(m_popupMenuName);
      return;
    case 12:
    case 13: {
      const bool refuse = m_popupMenuIds[size_t(index)] == 12;
      const char* args[3] = {name.c_str(), nullptr, nullptr};
      ProcessCommand(refuse ? 18 : 19, args);
      // The name and the id are added or removed together; changing one list alone would leave the
      // two disagreeing about the same player.
      if (refuse) {
        s.AddExcludedName(name);
        s.AddIgnoredId(uint32_t(target));
      } else {
        s.RemoveExcludedName(name);
        s.RemoveIgnoredId(uint32_t(target));
      }
      return;
    }
    case 20: {
      std::string remark;
      // The first match wins: an excluded guild member gets the exclusion text, not "GuildMember".
      // A name with no match and no cache entry opens with an empty remark.
      if (s.IsWhisperExcluded(name))
        remark = GetMsgStr(kMsgWhisperExcluded);
      else if (s.IsGuildMemberName(name))
        remark = "GuildMember";
      else if (cached != m_actorNameCache.end())
        remark = cached->second.texts[2];
      windowMgr.SendMsg(UIMGR_OPENWHISPER, reinterpret_cast<intptr_t>(name.c_str()),
                        reinterpret_cast<intptr_t>(remark.c_str()), 0, 0);
      return;
    }
    case 21:
      windowMgr.SendPacket0202(m_popupMenuName.c_str());
      return;
    case 22:
      send(MM_REQ_GUILD_INVITE, target);
      return;
    case 23:
    case 24: {
      // The chat-ban minutes: reduced by an account of the yellow list, imposed by an
      // administrator's; the window's OK sends the typed minutes for the menu's target.
      const bool impose = m_popupMenuIds[size_t(index)] == 24;
      const uint32_t own = uint32_t(s.m_accountId);
      // Each command has its own account test, so an administrator's account passes for 23 only if
      // IsYellowAid accepts it too.
      if (impose ? IsAdminAid(own) : IsYellowAid(own))
        OpenValueInputWnd(impose ? MM_CHAT_BAN_ADD : MM_CHAT_BAN_REDUCE,
                          impose ? kMsgImposeChatBan : kMsgReduceChatBan);
      return;
    }
    case 25:
      send(MM_REQ_GUILD_ALLY, target);
      return;
    case 26:
      send(MM_REQ_GUILD_OPPOSITION, target);
      return;
    case 28:
      send(MM_REQ_DISCONNECT_CHARACTER, target);
      return;
    case 29:
      if (dlg::AskYes(GetMsgStr(kMsgAskCompanionRest))) send(MM_REQ_PET_COMMAND, 1);
      return;
    case 30:
      send(MM_REQ_PET_COMMAND, 2);
      return;
    case 31:
      send(MM_REQ_PET_COMMAND, 3);
      ReturnPetToEgg();
      return;
    case 32:
      send(MM_REQ_PET_COMMAND, 4);
      return;
    case 33:
      send(MM_REQ_PET_COMMAND, 0);
      hud::ToggleWindow(WID_PETINFOWND);
      return;
    case 34: {
      if (!g_language) return;
      char line[160];
      // The text is cut to 159 characters plus the terminator, so a long name cannot overrun the
      // buffer.
      std::snprintf(line, sizeof line, "%s : %d (GID)", s.GetCharName(), target);
      g_language->m_text = line;
      // Equal start and end select nothing and put the caret behind the text.
      g_language->SetSelection(g_language->TextLength(), g_language->TextLength());
      return;
    }
    case 35:
      if (UIWindow* w = windowMgr.MakeWindow(WID_PENALTYINFOWND))
        w->SendMsg(nullptr, UM_SETINFO, target, 0, 0, 0);
      return;
    case 36:
      send(MM_REQ_PLAYER_REQUEST, target);
      return;
    case 37:
      send(MM_REQ_HOMUN_COMMAND, 0);
      hud::ToggleWindow(WID_HOMUNINFOWND);
      return;
    case 38:
      if (dlg::AskYes(GetMsgStr(kMsgAskCompanionRest))) send(MM_REQ_HOMUN_COMMAND, 1);
      return;
    case 39:
      SendRestCommand(FindWorldActor(s.m_homun.actorId), 0);
      return;
    case 40:
      send(MM_REQ_MERC_COMMAND, 1);
      hud::ToggleWindow(WID_MERCENARYINFOWND);
      return;
    case 41:
      SendRestCommand(FindWorldActor(s.m_merc.actorId), 1);
      return;
    case 42:
      RequestWriter(kReqOtherEquipList).U32(2, uint32_t(target)).Send();
      return;
    default:
      return;
  }
}
