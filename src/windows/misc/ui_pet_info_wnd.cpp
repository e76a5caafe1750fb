// The pet information window.
#include "windows/misc/ui_pet_info_wnd.h"

#include <cstring>
#include <string>

#include "core/resource_manager.h"
#include "engine/formats/bitmap_res.h"
#include "game/requests/request_messages.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "session/tables/talk_tables.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_list_box.h"
#include "ui/ui_message_box.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/dialog_frame.h"
#include "windows/misc/monster_picture.h"
#include "windows/misc/ui_hud_windows.h"

namespace {

// Shows the session's pet values and turns clicks into requests to the game mode. The window keeps
// no pet data of its own: drawing reads the session each time, and a rename writes the new name
// back there. The command button opens a separate list window, which reports the chosen row
// through UM_COMBOBOX_SELECTED to RunCommand. Returning the pet to its egg clears the session's
// pet and deletes this window, so it has to be the last step of a command.
constexpr int32_t kPetNameTooLong = 682, kPetRenameAsk = 683, kPetFeedAsk = 601;
// In the order shown on screen. RunCommand receives the row number, so a change of order here
// needs the same change in its cases.
constexpr int32_t kPetCommandLines[4] = {592, 593, 595, 594};
constexpr int32_t kPetTitle = 584, kPetName = 407, kPetLevel = 408, kPetFullness = 585,
                  kPetIntimacy = 586, kPetAccessory = 597, kPetWorn = 598, kPetNotWorn = 600;
constexpr int32_t kPetCmdFeed = 1, kPetCmdPerform = 2, kPetCmdToEgg = 3, kPetCmdTakeOff = 4;
constexpr int kPetNameBytes = 24;
constexpr int kPetCommandButton = 202, kPetRenameButton = 118, kPetCloseButton = 135;
constexpr int kPetTextListWnd = 26, kPetInventoryWnd = 8;
// The text list window's messages.
constexpr int kPetListAdd = 31, kPetListSelect = 40, kPetListTarget = 83;
const dlg::WordRow kFullnessWords[] = {{10, 667}, {25, 668}, {75, 669}, {90, 670}, {100, 671}};
const dlg::WordRow kIntimacyWords[] = {{100, 672}, {250, 673}, {750, 669}, {900, 674}, {1000, 675}};
const dlg::WordRow kLowIntimacyWords[] = {{20, 1022}, {40, 1021}, {100, 672}};
constexpr int32_t kPetUnknownWord = 676;

bool NameGiven() { return g_session.m_petWndFlag != 0; }

}  // namespace

int32_t PetFullnessWord(int32_t fullness) {
  return dlg::WordFor(fullness, 0, kFullnessWords, kPetUnknownWord);
}

// For job 4051 an intimacy of 30 is looked up in the finer table and 101 in the common one. Both
// tables give message 672 in their row for 100, so the wording meets at the border.
int32_t PetIntimacyWord(int32_t intimacy, int32_t ownJob) {
  // The taekwon jobs read the lowest intimacy in finer words.
  if (ownJob >= 4050 && ownJob <= 4052 && intimacy >= 0 && intimacy <= 100)
    return dlg::WordFor(intimacy, 0, kLowIntimacyWords, kPetUnknownWord);
  return dlg::WordFor(intimacy, 0, kIntimacyWords, kPetUnknownWord);
}

UIPetInfoWnd::~UIPetInfoWnd() = default;

void UIPetInfoWnd::OnCreate(int w, int) {
  hud::MakeSysButton(this, kPetCloseButton, "close", w - 14, 3, "Close");
  // The fallback name is written into the session itself, so the edit box and later drawing find
  // the same text. The copy stops one byte short to leave room for the terminator.
  if (g_session.m_petName[0] == '\0')
    std::strncpy(g_session.m_petName, g_session.GetJobName(g_session.m_petValueA),
                 sizeof g_session.m_petName - 1);
  m_nameEdit = new UIEditCtrlEx;
  m_nameEdit->Create(80, 16);
  // This limit is above the 23 bytes a pet name may have, so Rename checks the length itself.
  m_nameEdit->m_limit = 50;
  m_nameEdit->SetTextColor(232, 232, 232);
  m_nameEdit->SetText(g_session.m_petName);
  AddChild(m_nameEdit);
  m_renameButton = AddSkinButton(this, "btn_rewrite", kPetRenameButton, 230, 21);
  m_commandArea = new UIButtonEx;
  m_commandArea->Create(120, 18);
  m_commandArea->Move(150, 44);
  // The area and the arrow button share one id, so a click on either opens the command list.
  m_commandArea->SetId(kPetCommandButton);
  AddChild(m_commandArea);
  const std::string arrow = hud::UIPath("basic_interface\\txtbox_btn_a.bmp");
  const std::string over = hud::UIPath("basic_interface\\txtbox_btn_b.bmp");
  const std::string pressed = hud::UIPath("basic_interface\\txtbox_btn_c.bmp");
  UIBitmapButton* b =
      hud::MakeButton(this, kPetCommandButton, arrow, over, pressed, 0, 44, "Pet Command", 16, 16);
  // The width is known once the button exists, so it is made at x 0 and then set flush with x 270;
  // a width of 20 puts it at 250.
  b->Move(270 - b->m_w, 44);
  // Needs both the edit box and the rename button, so it comes after their creation.
  PlaceNameControls();
  m_defPushId = kPetCloseButton;
  m_defCancelPushId = ID_DEFAULT;
}

void UIPetInfoWnd::PlaceNameControls() {
  if (NameGiven()) {
    // The controls are moved out of sight, not deleted, so their pointers stay usable. The box is
    // 80 wide and ends at x -20.
    m_nameEdit->Move(-100, -100);
    m_renameButton->Move(-100, -100);
  } else {
    m_nameEdit->Move(135, 24);
    m_renameButton->Move(230, 21);
  }
}

void UIPetInfoWnd::StoreWndInfo() { dlg::StoreWndRect(this, m_wndInfo); }

void UIPetInfoWnd::Rename() {
  const std::string name = m_nameEdit->GetText();
  // The size is in bytes, so a double-byte character counts as two. 23 bytes pass and 24 are
  // refused.
  if (int(name.size()) >= kPetNameBytes) {
    windowMgr.ErrorMsg(GetMsgStr(kPetNameTooLong));
    return;
  }
  const std::string question = FormatMsgStr(kPetRenameAsk, {name.c_str()});
  // Only yes renames: the name can be given once.
  if (!dlg::AskYes(question.c_str())) return;
  // The message carries a pointer into the local string, which lives until this method returns.
  hud::SendModeMsg(MM_REQ_PET_RENAME, reinterpret_cast<intptr_t>(name.c_str()));
  // The name counts as given from here on, without waiting for an answer; PlaceNameControls and
  // OnDraw both follow this flag.
  g_session.m_petWndFlag = 1;
  // Clearing first keeps the tail of a longer old name from showing behind a shorter new one.
  std::memset(g_session.m_petName, 0, sizeof g_session.m_petName);
  std::memcpy(g_session.m_petName, name.data(), name.size());
  PlaceNameControls();
  Invalidate();
}

void UIPetInfoWnd::OpenCommandList() {
  UIWindow* list = windowMgr.MakeWindow(kPetTextListWnd);
  if (!list) return;
  for (int32_t line : kPetCommandLines)
    list->SendMsg(nullptr, kPetListAdd, reinterpret_cast<intptr_t>(GetMsgStr(line)), 0, 0, 0);
  list->SendMsg(nullptr, kPetListSelect, 0, 0, 0, 0);
  list->Resize(110, 64);
  // Tells the list where to report the choice; the answer comes back to this window's SendMsg.
  list->SendMsg(nullptr, kPetListTarget, WID_PETINFOWND, 0, 0, 0);
  int x = 160, y = 44;
  GetGlobalCoor(&x, &y);
  list->Move(x, y);
}

// Rows and command codes differ: row 2 sends code 4 and row 3 sends code 3. A row outside 0 to 3
// does nothing.
void UIPetInfoWnd::RunCommand(int line) {
  switch (line) {
    case 0:
      if (dlg::AskYes(GetMsgStr(kPetFeedAsk))) hud::SendModeMsg(MM_REQ_PET_COMMAND, kPetCmdFeed);
      return;
    case 1:
      hud::SendModeMsg(MM_REQ_PET_COMMAND, kPetCmdPerform);
      return;
    case 2:
      hud::SendModeMsg(MM_REQ_PET_COMMAND, kPetCmdTakeOff);
      return;
    case 3: {
      // The request goes out before ReturnPetToEgg wipes the pet from the session and deletes this
      // window.
      hud::SendModeMsg(MM_REQ_PET_COMMAND, kPetCmdToEgg);
      ReturnPetToEgg();
      return;
    }
    default:
      return;
  }
}

void UIPetInfoWnd::DrawPicture() {
  char illust[260] = {};
  GetPetIllustName(g_session.m_petValueA, illust, sizeof illust);
  if (illust[0] && GetResourceManager()->Exists(illust)) {
    // The cast gives null for a missing or non-bitmap resource, and the monster picture below is
    // drawn instead.
    if (const auto* b = dynamic_cast<const CBitmapRes*>(GetResourceManager()->GetRes(illust))) {
      DrawBitmap(5, 21, b, true);
      return;
    }
  }
  DrawMonsterPictureInBox(this, g_session.GetJobName(g_session.m_petValueA), 5, 21, 90, 134);
}

void UIPetInfoWnd::OnDraw() {
  ClearDC(dlg::Chip(2, 2));
  dlg::DrawTitleBar(this, false);
  dlg::DrawSideLines(this);
  dlg::DrawBottomCorners(this, "sysboxs_ld.bmp", "sysboxs_rd.bmp");
  auto text = [this](int x, int y, const char* t, uint32_t color = 0) {
    TextOutA(x, y, t, 0, 0, 12, color);
  };
  // Until a name is given the edit box stands in this place and shows the text itself.
  if (NameGiven()) {
    text(135, 24, g_session.m_petName, 0x00FF00);
    text(136, 24, g_session.m_petName, 0x1E1E1E);
  }
  text(5, 2, GetMsgStr(kPetTitle));
  text(100, 24, GetMsgStr(kPetName));
  text(100, 44, GetMsgStr(kPetLevel));
  text(100, 69, GetMsgStr(kPetFullness));
  text(100, 89, GetMsgStr(kPetIntimacy));
  text(135, 44, std::to_string(g_session.m_petValueB).c_str());
  text(145, 69, GetMsgStr(PetFullnessWord(g_session.m_petFullness)));
  text(145, 89, GetMsgStr(PetIntimacyWord(g_session.m_petIntimacy, g_session.GetJob())));
  const int32_t petClass = g_session.m_petValueA;
  // Without a pet class from 1000 to 2007 the command box, picture and accessory are left out; the
  // -1 set by ReturnPetToEgg falls here too.
  if (petClass < 1000 || petClass > 2007) return;
  DrawBox(160, 44, 110, 18, 0xFAE6E6);
  const char* command = "< Command >";
  // Centred on x 206: a text 80 pixels wide starts at 166.
  text(206 - GetTextWidth(command, 0, 0, 12, 0) / 2, 48, command);
  DrawPicture();
  text(100, 119, GetMsgStr(kPetAccessory));
  text(100, 139, GetMsgStr(g_session.m_petAccessory == 0 ? kPetNotWorn : kPetWorn));
}

int UIPetInfoWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                          intptr_t a4) {
  switch (message) {
    case UM_ENTER:
      return 0;
    case UM_COMMAND:
      if (a1 == kPetRenameButton) Rename();
      if (a1 == kPetCloseButton) windowMgr.DeleteWindow(WID_PETINFOWND);
      if (a1 == kPetCommandButton) OpenCommandList();
      return 0;
    case UM_SETINFO:
      dlg::TakeWndInfo(this, &m_wndInfo, a1);
      return 0;
    case UM_COMBOBOX_SELECTED:
      RunCommand(int(a1));
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}

void ReturnPetToEgg() {
  // The egg loses its pet-out mark, when the session knows which egg it is.
  if (g_session.m_petEggIndex != -1) {
    ItemInfo egg = g_session.GetInventoryItem(g_session.m_petEggIndex);
    // The lookup result is a local copy. It is written back only if it really carries the egg's
    // index, so no other item is changed.
    if (egg.m_itemIndex == g_session.m_petEggIndex) {
      egg.m_isDamaged = 0;
      g_session.UpdateInventoryItem(egg);
    }
  }
  // Cleared even when the egg was not found; with -1 a second call skips the inventory step.
  g_session.m_petEggIndex = -1;
  g_session.m_petValueA = -1;
  if (UIWindow* inventory = windowMgr.WindowOf(kPetInventoryWnd)) inventory->Invalidate();
  windowMgr.DeleteWindow(WID_PETINFOWND);
}
