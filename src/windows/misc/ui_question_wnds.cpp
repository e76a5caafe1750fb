// The question windows: layout, the open messages, the identity line of a trade request and the
// answers.
#include "windows/misc/ui_question_wnds.h"

#include <cstdio>
#include <cstring>

#include "core/client_info.h"
#include "core/mode.h"
#include "core/mode_manager.h"
#include "engine/formats/bitmap_res.h"
#include "game/requests/request_messages.h"
#include "net/server_connection.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_list_box.h"
#include "ui/ui_message_box.h"
#include "ui/ui_skin_mgr.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/dialog_frame.h"

namespace {

// Puts a question on a message box, keeps the ids that came with it, and turns the button press
// into an answer for the current mode. Apart from the shop's buy-or-sell choice, one class serves
// every window through a table: the constructor looks up the row, the row's open message runs
// Open, which fills in the text and stored values, and OK or Cancel runs Answer, which reads them
// back. The open message therefore has to arrive before a button is pressed. The row's answer kind
// picks the branch in both Open and Answer, so a new kind needs a case in each.
constexpr uint16_t kPacketWearEquip = 0x00A9;
constexpr int32_t kMsgChooseDeal = 92;
constexpr int32_t kMsgTradeRequest = 93;
constexpr int32_t kMsgDesignateType10 = 1263;
constexpr int32_t kDesignateSpecialType = 10;
constexpr int32_t kAdoptConfirmWnd = 110;
constexpr int kPlainLineLength = 138;  // the text list's outlined form of 38-byte lines
constexpr size_t kFriendTextBytes = 128;
// One letter per decimal digit value.
constexpr char kIdentityLetters[] = "QWERTASDFG";

// Four rows share UM_OPEN_REQUEST, so the open message alone does not tell which question is
// meant; the window id does, and it must stay unique because the lookup takes the first match. The
// 0 for window 145 is not sent, as its answer goes out as a packet.
const QuestionRow kQuestionRows[] = {
    {32, UM_OPEN_EXCHANGE, kMsgTradeRequest, MM_ANSWER_EXCHANGE, QuestionAnswer::kExchange},
    {35, UM_OPEN_PARTY_INVITE, 94, MM_ANSWER_PARTY_INVITE, QuestionAnswer::kIdAccept},
    {70, UM_OPEN_GUILD_INVITE, 377, MM_ANSWER_GUILD_INVITE, QuestionAnswer::kIdAccept},
    {72, UM_OPEN_GUILD_ALLY, 393, MM_ANSWER_GUILD_ALLY, QuestionAnswer::kIdAccept},
    {104, UM_OPEN_PROPOSAL, 737, MM_REQUEST104_ANSWER, QuestionAnswer::kIdAccept},
    {105, UM_OPEN_REQUEST, 794, MM_REQUEST105_ANSWER, QuestionAnswer::kAdoptRequest},
    {110, UM_OPEN_REQUEST, 888, MM_REQUEST105_ANSWER, QuestionAnswer::kAdoptConfirm},
    {119, UM_OPEN_REQUEST, 1028, MM_REQUEST119_ANSWER, QuestionAnswer::kDesignate},
    {145, UM_OPEN_REQUEST, 1327, 0, QuestionAnswer::kEquipBind},
    {109, UM_OPEN_FRIEND_REQUEST, 818, MM_ANSWER_FRIEND_REQUEST, QuestionAnswer::kFriend},
};

// Message arguments carry C strings as integers. Null becomes an empty string, since building a
// std::string from a null pointer is undefined.
std::string ArgText(intptr_t a) {
  const char* text = reinterpret_cast<const char*>(a);
  return text ? text : "";
}

}  // namespace

std::string EncodeIdentityDigits(uint32_t charId) {
  std::string letters;
  // Digits come off the low end, so each letter goes in at the front to keep reading order: 1203
  // yields R, QR, EQR, then WEQR.
  for (; charId != 0; charId /= 10) letters.insert(letters.begin(), kIdentityLetters[charId % 10]);
  return letters;
}

std::string ExchangeIdentityLine(int32_t charId, int32_t level, int32_t serviceType) {
  if (charId < 1 || level < 1 || level > 99) return "";
  std::string line = "PN : " + EncodeIdentityDigits(uint32_t(charId));
  // Drops the whole letter part but keeps the level: id 1203 at level 45 gives "     Lv.45" here
  // and "PN : WEQR     Lv.45" under a service type with no special case.
  if (serviceType == SERVICE_INDONESIA) line.clear();
  line += serviceType == SERVICE_BRAZIL ? "     Nv." : "     Lv.";
  line += std::to_string(level);
  return line;
}

const QuestionRow* FindQuestionRow(int32_t windowId) {
  for (const QuestionRow& row : kQuestionRows)
    if (row.windowId == windowId) return &row;
  // Window ids without a row give null; a found row points into the static table and stays valid
  // for the whole run.
  return nullptr;
}

void MakeWearEquipPacket(int32_t index, int32_t location, uint8_t out[kWearEquipPacketSize]) {
  // Index and location keep only their low 16 bits.
  const uint16_t words[3] = {kPacketWearEquip, uint16_t(index), uint16_t(location)};
  for (int i = 0; i < 3; ++i) {
    // Writes the low byte first whatever the host's byte order: index 5 and location 0x0102 give
    // A9 00 05 00 02 01.
    out[2 * i] = uint8_t(words[i] & 0xFF);
    out[2 * i + 1] = uint8_t(words[i] >> 8);
  }
}

// ---- UIChooseSellBuyWnd ----

void UIChooseSellBuyWnd::OnCreate(int w, int h) {
  AddSkinButton(this, "btn_buy", ID_SHOP_BUY, 144, 96);
  AddSkinButton(this, "btn_sell", ID_SHOP_SELL, 189, 96);
  AddSkinButton(this, "btn_cancel", ID_CANCEL, 234, 96);
  m_defPushId = ID_SHOP_BUY;
  m_textList = AddMsgBoxTextList(this, w - 20, h - 55);
  // Needs the text list made on the line above.
  SetText(GetMsgStr(kMsgChooseDeal));
}

void UIChooseSellBuyWnd::OnDraw() { DrawMsgBoxPicture(this); }

void UIChooseSellBuyWnd::SetText(const std::string& text, int lineLength) {
  SetMsgBoxText(m_textList, text.c_str(), lineLength);
  Invalidate();
}

void UIChooseSellBuyWnd::AddText(const std::string& text, int lineLength) {
  if (!m_textList) return;
  m_textList->SendMsg(this, UM_SETMESSAGETEXT, reinterpret_cast<intptr_t>(text.c_str()), lineLength,
                      0, 0);
  Invalidate();
}

const std::vector<std::string>& UIChooseSellBuyWnd::Lines() const {
  return MsgBoxLines(m_textList);
}

int UIChooseSellBuyWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2,
                                intptr_t a3, intptr_t a4) {
  if (message == UM_SETNAID) {
    // Has to come before Buy or Sell is pressed, because the answer carries this id.
    m_askedId = int32_t(a1);
    return 0;
  }
  if (message == UM_COMMAND && (a1 == ID_SHOP_BUY || a1 == ID_SHOP_SELL || a1 == ID_CANCEL)) {
    const int32_t answer = a1 == ID_SHOP_BUY    ? MM_SELECT_BUY
                           : a1 == ID_SHOP_SELL ? MM_SELECT_SELL
                                                : MM_CLOSE_NPC_WINDOWS;
    // The mode gets the answer while the window and the shop lists still exist; both go
    // afterwards. Cancel sends 0 in place of the stored id.
    g_modeMgr.SendMsgToCurMode(answer, answer == MM_CLOSE_NPC_WINDOWS ? 0 : m_askedId);
    windowMgr.DeleteWindow(WID_CHOOSESELLBUYWND);
    g_session.ClearShopLists();
    return 0;
  }
  // Swallows other button commands so that the frame class does not act on them.
  if (message == UM_COMMAND) return 0;
  return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
}

// ---- UIExchangeAcceptWnd and the table ----

UIExchangeAcceptWnd::UIExchangeAcceptWnd(int32_t windowId) : m_row(FindQuestionRow(windowId)) {}

void UIExchangeAcceptWnd::StoreWndInfo() { dlg::StoreWndRect(this, m_wndInfo); }

// Replaces the base layout instead of extending it, so no buy or sell button appears. The "deal"
// text stands only until the open message sets the real question.
void UIExchangeAcceptWnd::OnCreate(int w, int h) {
  AddSkinButton(this, "btn_ok", ID_OK, 189, 96);
  AddSkinButton(this, "btn_cancel", ID_CANCEL, 234, 96);
  m_defPushId = ID_OK;
  m_textList = AddMsgBoxTextList(this, w - 20, h - 55);
  SetText("deal");
}

void UIExchangeAcceptWnd::Close() { windowMgr.DeleteWindow(m_row->windowId); }

void UIExchangeAcceptWnd::Open(intptr_t a1, intptr_t a2, intptr_t a3) {
  const QuestionRow& row = *m_row;
  // A request this one replaces is never answered: the new text and ids take its place.
  switch (row.answer) {
    case QuestionAnswer::kExchange: {
      SetText("(" + ArgText(a1) + ")" + GetMsgStr(row.textMsg), kPlainLineLength);
      const std::string identity = ExchangeIdentityLine(int32_t(a2), int32_t(a3), GetServiceType());
      // Must follow SetText, which empties the list. An id or level out of range adds no second
      // line.
      if (!identity.empty()) AddText(identity, kPlainLineLength);
      return;
    }
    case QuestionAnswer::kIdAccept:
    case QuestionAnswer::kAdoptRequest:
      // Here the id comes first and the name second, unlike the trade request, which starts with
      // the name.
      m_askedId = int32_t(a1);
      SetText("(" + ArgText(a2) + ")" + GetMsgStr(row.textMsg));
      return;
    case QuestionAnswer::kAdoptConfirm:
      m_askedId = int32_t(a1);
      SetText(GetMsgStr(row.textMsg));
      return;
    case QuestionAnswer::kDesignate:
      // Kept as one byte; type 10 shows message 1263, other types the row's own text.
      m_designateType = uint8_t(a1);
      SetText(
          GetMsgStr(m_designateType == kDesignateSpecialType ? kMsgDesignateType10 : row.textMsg));
      return;
    case QuestionAnswer::kEquipBind: {
      m_askedId = int32_t(a1);
      m_secondId = int32_t(a2);
      // Remembers which item sits at the index now, so that Answer can tell if another has taken
      // its place.
      m_itemId = g_session.GetInventoryItem(m_askedId).GetItemId();
      SetText(GetMsgStr(row.textMsg));
      return;
    }
    case QuestionAnswer::kFriend: {
      m_askedId = int32_t(a1);
      m_secondId = int32_t(a2);
      // Cut on a character boundary: a half character would end the text in a stray byte.
      SetText(CutOnCharBoundary(FillMessage(GetMsgStr(row.textMsg), {ArgText(a3)}, {}),
                                kFriendTextBytes, g_codePage));
      return;
    }
  }
}

void UIExchangeAcceptWnd::Answer(bool accept) {
  const QuestionRow& row = *m_row;
  Close();
  const int32_t yes = accept ? 1 : 0;
  switch (row.answer) {
    case QuestionAnswer::kExchange:
      // Trade answers are codes, not a yes flag: 3 accepts, 4 refuses, and no id goes along.
      g_modeMgr.SendMsgToCurMode(row.answerMessage, accept ? 3 : 4, 0, 0);
      return;
    case QuestionAnswer::kIdAccept:
    case QuestionAnswer::kAdoptConfirm:
      g_modeMgr.SendMsgToCurMode(row.answerMessage, m_askedId, yes, 0);
      return;
    case QuestionAnswer::kAdoptRequest:
      // Refusing answers at once. Accepting sends nothing yet: window 110 gets the same id and
      // sends this same answer message with the final yes or no.
      if (!accept) {
        g_modeMgr.SendMsgToCurMode(row.answerMessage, m_askedId, 0, 0);
        return;
      }
      if (UIWindow* confirm = windowMgr.MakeWindow(kAdoptConfirmWnd))
        confirm->SendMsg(this, UM_OPEN_REQUEST, m_askedId, 0, 0, 0);
      return;
    case QuestionAnswer::kDesignate:
      // Cancel sends nothing to the mode; the window just closes.
      if (accept) g_modeMgr.SendMsgToCurMode(row.answerMessage, m_designateType, 0, 0);
      return;
    case QuestionAnswer::kEquipBind: {
      if (!accept) return;
      // The item at the index may have changed since the question: only the same item with its
      // bind mark is worn.
      const ItemInfo item = g_session.GetInventoryItem(m_askedId);
      // An item id of 0 is refused even when it equals the stored one, so a question opened
      // without an item id cannot lead to a wear request.
      if (item.GetItemId() != m_itemId || m_itemId == 0 || item.m_equipState != 1) return;
      uint8_t packet[kWearEquipPacketSize];
      MakeWearEquipPacket(m_askedId, m_secondId, packet);
      GetServerConnection()->Send(int(sizeof packet), packet);
      return;
    }
    case QuestionAnswer::kFriend:
      g_modeMgr.SendMsgToCurMode(row.answerMessage, m_askedId, m_secondId, yes);
      return;
  }
}

int UIExchangeAcceptWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2,
                                 intptr_t a3, intptr_t a4) {
  // Falls back to UIFrameWnd, not to the buy-or-sell parent, here and at the end. The parent would
  // treat Cancel as closing the NPC windows and let UM_SETNAID overwrite the stored id.
  if (!m_row) return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  if (message == m_row->openMessage) {
    Open(a1, a2, a3);
    return 0;
  }
  // Only the trade window takes a saved layout record; in the others m_wndInfo stays null.
  if (message == UM_SETINFO && m_row->windowId == WID_EXCHANGEACCEPTWND) {
    dlg::TakeWndInfo(this, &m_wndInfo, a1);
    return 0;
  }
  if (message == UM_COMMAND) {
    if (a1 == ID_OK || a1 == ID_CANCEL) Answer(a1 == ID_OK);
    return 0;
  }
  return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
}
