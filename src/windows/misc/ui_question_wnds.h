// The question windows on the message-box picture: the NPC shop's buy-or-sell choice (25) and the
// requests of other players and of the game (32, 35, 70, 72, 104, 105, 110, 119, 145, 109). Each
// puts one question and turns the answer into a mode message (145 sends its packet itself), then
// closes itself. Windows 32 and later are one table-driven class: a row gives the open message,
// the text, the answer message and how the answer is built.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/ui_frame_wnd.h"

class UIMessageTextList;
struct WndInfo;

// Open messages (window messages) of the question windows.
enum : int32_t {
  UM_OPEN_EXCHANGE = 50,        // 32: name, character id, level
  UM_OPEN_PARTY_INVITE = 56,    // 35: party id, party name
  UM_OPEN_GUILD_INVITE = 73,    // 70: guild id, guild name
  UM_OPEN_GUILD_ALLY = 74,      // 72: requester id, guild name
  UM_OPEN_PROPOSAL = 90,        // 104: id, proposer name
  UM_OPEN_REQUEST = 91,         // 105: id, name; 110: id; 119: type; 145: index, location
  UM_OPEN_FRIEND_REQUEST = 95,  // 109: account id, character id, name
};

// Button ids of window 25.
enum : int32_t { ID_SHOP_SELL = 157, ID_SHOP_BUY = 158 };

// The identity line of a trade request: "PN : " and the character id's digits as letters, then
// "     Lv." (or "     Nv." under service type 12) and the level; only the level part under
// service type 6. Empty unless the id is at least 1 and the level 1 to 99.
std::string ExchangeIdentityLine(int32_t charId, int32_t level, int32_t serviceType);
// The letters of the character id's decimal digits (every digit, no leading zeros; "" for 0).
std::string EncodeIdentityDigits(uint32_t charId);

// How a row's answer is built.
enum class QuestionAnswer : uint8_t {
  kExchange,      // a1 = 3 on OK, 4 on Cancel
  kIdAccept,      // a1 = the stored id, a2 = accept
  kAdoptRequest,  // OK opens window 110; Cancel answers (id, 0)
  kAdoptConfirm,  // a1 = the stored id, a2 = accept
  kDesignate,     // OK only: a1 = the type
  kEquipBind,     // OK only: the wear request, sent by the window
  kFriend,        // a1 = account id, a2 = character id, a3 = accept
};

struct QuestionRow {
  int32_t windowId;
  int32_t openMessage;
  int32_t textMsg;  // the message shown (for 119: the one of type 10 is chosen in code)
  int32_t answerMessage;
  QuestionAnswer answer;
};
// The row of a window id, or null.
const QuestionRow* FindQuestionRow(int32_t windowId);

class UIChooseSellBuyWnd : public UIFrameWnd {
 public:
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  // Empties the text list and adds `text` cut at 38 bytes (138: the plain outlined form).
  void SetText(const std::string& text, int lineLength = 38);
  void AddText(const std::string& text, int lineLength = 38);
  const std::vector<std::string>& Lines() const;

  int32_t m_askedId = 0;
  UIMessageTextList* m_textList = nullptr;
};

class UIExchangeAcceptWnd : public UIChooseSellBuyWnd {
 public:
  explicit UIExchangeAcceptWnd(int32_t windowId = 32);
  void StoreWndInfo() override;
  void OnCreate(int w, int h) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  const QuestionRow* m_row;
  WndInfo* m_wndInfo = nullptr;
  // The second stored value: 145's equip location, 109's character id.
  int32_t m_secondId = 0;
  // 145: the item id and the bind mark seen when the window opened.
  int32_t m_itemId = 0;
  // 119's type.
  uint8_t m_designateType = 0;

 private:
  void Open(intptr_t a1, intptr_t a2, intptr_t a3);
  void Answer(bool accept);
  void Close();
};

// The named windows of the table (each its row).
class UIPartyInviteWnd : public UIExchangeAcceptWnd {
 public:
  UIPartyInviteWnd() : UIExchangeAcceptWnd(35) {}
};
class UIGuildInviteWnd : public UIExchangeAcceptWnd {
 public:
  UIGuildInviteWnd() : UIExchangeAcceptWnd(70) {}
};
class UIGuildAllyWnd : public UIExchangeAcceptWnd {
 public:
  UIGuildAllyWnd() : UIExchangeAcceptWnd(72) {}
};
class UIProposalWnd : public UIExchangeAcceptWnd {
 public:
  UIProposalWnd() : UIExchangeAcceptWnd(104) {}
};
class UIAdoptRequestWnd : public UIExchangeAcceptWnd {
 public:
  UIAdoptRequestWnd() : UIExchangeAcceptWnd(105) {}
};
class UIAdoptConfirmWnd : public UIExchangeAcceptWnd {
 public:
  UIAdoptConfirmWnd() : UIExchangeAcceptWnd(110) {}
};
class UIDesignateWnd : public UIExchangeAcceptWnd {
 public:
  UIDesignateWnd() : UIExchangeAcceptWnd(119) {}
};
class UIEquipBindWnd : public UIExchangeAcceptWnd {
 public:
  UIEquipBindWnd() : UIExchangeAcceptWnd(145) {}
};
class UIFriendRequestWnd : public UIExchangeAcceptWnd {
 public:
  UIFriendRequestWnd() : UIExchangeAcceptWnd(109) {}
};

// PACKET_CZ_REQ_WEAR_EQUIP: 0x00A9, the inventory index and the equip location, 16 bits each.
constexpr size_t kWearEquipPacketSize = 6;
void MakeWearEquipPacket(int32_t index, int32_t location, uint8_t out[kWearEquipPacketSize]);
