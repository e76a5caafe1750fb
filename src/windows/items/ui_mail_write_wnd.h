// UIMailWriteWnd (window 117): the mail box. Two modes chosen by the tabs on its left edge: the
// list of received mail, seven headers a page, and the form that writes a mail with a receiver,
// a title, a body and optionally some zeny and one item (or stack) attached.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "session/item_info.h"
#include "ui/ui_frame_wnd.h"

class UIBitmapButton;
class UIBitmapButtonEx;
class UIEditCtrlEx;
class UIMultiLineEditCtrl;
class UIStaticText;

// The mail windows' messages.
enum : int32_t {
  UM_REFRESHMAIL = 60,       // place the controls and redraw; to 118: body length, body bytes
  UM_MAIL_SHOWITEM = 101,    // the attached item into the item information window
  UM_MAIL_WRITETO = 103,     // write mode, answering the name given (or none)
  UM_MAIL_REMOVEITEM = 104,  // the attached item is dropped
  UM_MAIL_SENDREFUSED = 105,  // no such receiver: the attachment goes, the text stays
};

namespace mailbox {

constexpr int kRowsPerPage = 7;
// Where both mail windows draw the attached item's icon.
constexpr int kIconX = 249, kIconY = 333;
// The longest receiver name the 24-byte field of the request holds with its terminator.
constexpr size_t kMaxReceiverBytes = 23;
// How many pages `mails` headers fill (0 for none).
int PageCount(size_t mails);
// The zeny amount typed into the edit: its leading digits (a blank or sign ends them) held
// within 0 and `balance`, never wrapping.
int32_t ZenyAmount(const char* typed, int32_t balance);

}  // namespace mailbox

class UIMailWriteWnd : public UIFrameWnd {
 public:
  ~UIMailWriteWnd() override = default;
  void DragAndDrop(int x, int y, const DragInfo* drag) override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  void OnRBtnDown(int x, int y) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  void PlaceControls();
  // Back to an empty attachment and an unlocked send button; with `all` the title and body go
  // too and the list returns to page 1, without it the receiver box takes the focus.
  void ClearAttachedItem(bool all);

  std::array<UIBitmapButtonEx*, mailbox::kRowsPerPage> m_senderTexts{};
  std::array<UIBitmapButtonEx*, mailbox::kRowsPerPage> m_titleTexts{};
  // The full sender name of each row (the sender text's value is its row).
  std::array<std::string, mailbox::kRowsPerPage> m_rowSenders;
  UIBitmapButtonEx* m_prevText = nullptr;
  UIBitmapButtonEx* m_nextText = nullptr;
  UIEditCtrlEx* m_receiverEdit = nullptr;
  UIEditCtrlEx* m_titleEdit = nullptr;
  UIMultiLineEditCtrl* m_bodyEdit = nullptr;
  UIEditCtrlEx* m_zenyEdit = nullptr;
  UIStaticText* m_zenyText = nullptr;
  UIBitmapButton* m_inputZenyButton = nullptr;
  UIBitmapButton* m_setZenyButton = nullptr;
  UIBitmapButton* m_sendButton = nullptr;
  UIBitmapButton* m_cancelButton = nullptr;
  UIBitmapButton* m_closeButton = nullptr;
  int32_t m_mode = 0;  // 0 list, 1 write
  ItemInfo m_attached;
  int32_t m_zenyInput = 0;  // 1 while the zeny edit is open and its amount not yet set
  int32_t m_page = 1;
  int32_t m_pageCount = 0;

 private:
  void Send();
  void SetZeny();
  void PlaceRows();
  bool OverIcon(int x, int y) const;
};
