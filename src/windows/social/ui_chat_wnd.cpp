// UIChatWnd: creation, size steps, tabs, the typed line, chat lines, the drop-downs, attaching and
// detaching the log, drawing and the log saves.
#include "windows/social/ui_chat_wnd.h"

#include <algorithm>
#include <cstring>

#include "core/client_info.h"
#include "core/mode.h"
#include "core/mode_manager.h"
#include "engine/draw_surface.h"
#include "engine/formats/bitmap_res.h"
#include "game/chat_messages.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_chat_log_list.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_list_box.h"
#include "ui/controls/ui_panel.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_text_box.h"
#include "ui/ui_window_mgr.h"
#include "windows/social/chat_log_file.h"
#include "windows/social/chat_text_rules.h"
#include "windows/social/social_util.h"

namespace {

// Runs a chat window that grows upward from a fixed bottom edge in 16 steps: step 0 is the input
// bar alone, higher steps add a tab row and one of two logs. SetLines is the centre of it: the
// grow button, a drag of the grip, attaching and the restore of the saved place end there.
// Incoming lines go through SendMsg to AddChatLine, which sorts them into the logs and copies them
// to the sub windows; typed lines leave through SendTypedLine. The log not in view is parked off
// screen, so it goes on collecting lines. The attached flag lives in windowMgr, not in the window.
constexpr int kMaxStep = 15;
constexpr int kPieceBytes = 94;
constexpr int kInputLimit = 70;
constexpr int kNameLimit = 24;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kGrey = 0x8E8E8E;
constexpr uint32_t kLogBoxColor = 0x66000000u;
constexpr uint32_t kActiveTabColor = 0x66000000u;
constexpr uint32_t kInactiveTabColor = 0x99000000u;
constexpr int kMsgNormalTab = 1291, kMsgBattleTab = 1292;
constexpr int kMsgWhisperListEmpty = 192;
constexpr int kChatTargetMsgs[3] = {85, 86, 437};

// Step 0 is the bare 24-pixel bar; from step 1 on each step adds 14 pixels: step 1 is 96, step 2
// is 110 and step 15 is 292.
int HeightOfStep(int step) { return step == 0 ? 24 : 82 + 14 * step; }

}  // namespace

// OnCreate keeps the result in m_tabWidth, and the hit test, the clearing, the drawing and the
// row's buttons all work from that copy. With 71 the second tab starts at x 74 and the two buttons
// stand at 146 and 161.
int ChatTabWidth() {
  switch (GetServiceType()) {
    case SERVICE_AMERICA:
    case SERVICE_PHILIPPINE:
    case SERVICE_INDIA:
      return 110;
    case SERVICE_FRANCE:
      return 90;
    default:
      return 71;
  }
}

UIChatWnd* GetChatWnd() { return dynamic_cast<UIChatWnd*>(windowMgr.WindowOf(WID_CHATWND)); }

UIChatWnd::UIChatWnd() { m_transBox.color = kLogBoxColor; }

UIChatWnd::~UIChatWnd() = default;

UIWindow* UIChatWnd::WhisperNameCombo() { return m_whisperNameEdit; }
UIWindow* UIChatWnd::ChatLineBox() { return m_inputEdit; }
UIWindow* UIChatWnd::WhisperNameBox() { return m_whisperNameEdit; }

// The box is told by pointer comparison with the window's own two controls; a pointer to another
// control gives an empty string here and is ignored by SetBoxText.
std::string UIChatWnd::GetBoxText(UIWindow* box) {
  if (box == m_inputEdit) return m_inputEdit->GetText();
  if (box == m_whisperNameEdit) return m_whisperNameEdit->GetText();
  return {};
}

void UIChatWnd::SetBoxText(UIWindow* box, const std::string& text) {
  if (box == m_inputEdit) m_inputEdit->SetText(text.c_str());
  if (box == m_whisperNameEdit) m_whisperNameEdit->SetText(text.c_str());
}

bool UIChatWnd::LogShown() const { return windowMgr.CHATWNDSTICKON == 1 && m_state > 0; }

void UIChatWnd::OnCreate(int w, int h) {
  // A first step taken from the height, 4 at most and coarser than HeightOfStep: 96 gives 1, 292
  // gives 4. UM_SETINFO later puts the saved step in its place through SetLines.
  m_state = h <= 24 ? 0 : std::min((h - 90) / 42 + 1, 4);
  m_tabWidth = ChatTabWidth();
  m_stickButton =
      social::MakeButton(this, ID_CHAT_STICK_OFF, "stickoff", "_a.bmp", "_b.bmp", "_b.bmp");
  m_battleOptionButton = social::MakeButton(this, ID_CHAT_BATTLE_OPTION, "battle_option", "_a.bmp",
                                            "_b.bmp", "_b.bmp");
  for (int id : {WID_SUBCHATWND_ST, WID_SUBCHATWND_BT, WID_SUBCHATTOGGLEWND})
    if (!windowMgr.DeleteWindow(id)) windowMgr.MakeWindow(id);

  m_inputEdit = new UIHistoryEditCtrl;
  m_inputEdit->Create(460, 16);
  m_inputEdit->Move(110, h - 20);
  m_inputEdit->m_limit = kInputLimit;
  m_inputEdit->SetTextColor(240, 240, 240);
  AddChild(m_inputEdit);
  m_whisperNameEdit = new UIEditCtrl;
  m_whisperNameEdit->Create(90, 16);
  m_whisperNameEdit->Move(6, h - 20);
  m_whisperNameEdit->m_limit = kNameLimit;
  m_whisperNameEdit->SetTextColor(240, 240, 240);
  m_whisperNameEdit->SetBackColor(0, 0, 0);
  AddChild(m_whisperNameEdit);
  SetInputBackColor();
  m_defPushId = ID_OK;

  m_barPanel = new UIPanel;
  m_barPanel->Create(600, 24);
  m_barPanel->SetBitmap(social::BasicPic("dialog_mid.bmp").c_str());
  AddChild(m_barPanel);
  m_barButtons[0] = social::MakeButton(this, ID_CHAT_WHISPER_LIST, "", "dialog_btn0.bmp",
                                       "dialog_btn1.bmp", "dialog_btn2.bmp");
  m_barButtons[1] = social::MakeButton(this, ID_CHAT_GROW, "", "sys_base_off.bmp",
                                       "sys_base_on.bmp", "sys_base_on.bmp");
  m_barButtons[2] = social::MakeButton(this, ID_CHAT_TARGET_LIST, "", "sys_base_off.bmp",
                                       "sys_base_on.bmp", "sys_base_on.bmp");
  // The bar panel lies under the edit boxes and buttons.
  std::erase(m_children, static_cast<UIWindow*>(m_barPanel));
  // PlaceBar and SetLines use the panel through m_barPanel, so its changed position among the
  // children affects only the stacking.
  m_children.insert(m_children.begin(), m_barPanel);

  m_normalLog = new UIChatLogList;
  // A log that would be too low starts above the window: at height 96 the test is 26 >= 40, so y
  // is -70, and at 110 it is 40 >= 40, so y is 18. SetLines places it anew.
  m_normalLog->Create(5, h - 70 >= 40 ? 18 : -70, w - 8, std::max(h - 44, 14), 1);
  m_normalLog->SetId(ID_OK);
  AddChild(m_normalLog);
  m_battleLog = new UIChatLogList;
  // The battle log starts parked to the left of the window, the same place SetLines and
  // ShowActiveLog use for the log out of view.
  m_battleLog->Create(-w - 100, -100, w - 8, std::max(h - 44, 14), 1);
  m_battleLog->SetId(ID_OK);
  AddChild(m_battleLog);

  m_resizeGrip = new UIPanel;
  m_resizeGrip->Create(w - 26, 6);
  m_resizeGrip->Move(3, 16);
  m_resizeGrip->SetEdge(UIPanel::kTop);
  m_resizeGrip->SetColors(uictl::kKeyColor, uictl::kKeyColor);
  AddChild(m_resizeGrip);

  int sx = 0, sy = 0;
  GetGlobalCoor(&sx, &sy);
  // The reset also wipes the colour given in the constructor, so it is set again below. The place
  // is in screen coordinates, unlike those of the child controls.
  m_transBox = TransBoxInfo{};
  m_transBox.x = sx + 3, m_transBox.y = sy + 16, m_transBox.w = w - 6, m_transBox.h = h - 40;
  m_transBox.color = kLogBoxColor;
  windowMgr.LoadChatOption();
  windowMgr.SetFocus(m_inputEdit);
  // PlaceBar moves the edits, panel and buttons without null checks, so it has to come after they
  // are made.
  PlaceBar();
  // Passing the flag its own current value changes no step; it only brings the switch window's
  // visibility up to date.
  SetStick(windowMgr.CHATWNDSTICKON);
}

// The colour shows where a typed line goes, so this has to run after m_chatTarget changes. Targets
// other than 1 and 2 get black.
void UIChatWnd::SetInputBackColor() {
  switch (g_session.m_chatTarget) {
    case 1:
      m_inputEdit->SetBackColor(128, 0, 128);
      break;
    case 2:
      m_inputEdit->SetBackColor(0, 128, 128);
      break;
    default:
      m_inputEdit->SetBackColor(0, 0, 0);
      break;
  }
  m_inputEdit->Invalidate();
}

// Only the size of the translucent box follows here: 6 pixels narrower and 40 lower than the
// window, which ends it at the top of the 24-pixel bar. Its place is left to SetLines and
// FollowPlace.
void UIChatWnd::Resize(int w, int h) {
  UIWindow::Resize(w, h);
  m_transBox.w = w - 6;
  m_transBox.h = h - 40;
}

void UIChatWnd::Move(int x, int y) {
  UIFrameWnd::Move(x, y);
  FollowPlace();
}

void UIChatWnd::FollowPlace() {
  int sx = 0, sy = 0;
  GetGlobalCoor(&sx, &sy);
  m_transBox.x = sx + 3;
  m_transBox.y = sy + 16;
  // The switch window is sent the bottom right corner of this window, the same message SetLines
  // sends after a step change.
  if (UIWindow* toggle = windowMgr.WindowOf(WID_SUBCHATTOGGLEWND))
    toggle->SendMsg(this, UM_COMMAND, 131, m_x + m_w, m_y + m_h, 0);
}

// These four values are what UM_SETINFO reads back to restore the window. The height is stored
// too, though the restore works from the step.
void UIChatWnd::StoreWndInfo() {
  windowMgr.M_CHATWNDX = m_x;
  windowMgr.M_CHATWNDY = m_y;
  windowMgr.M_CHATWNDHEIGHT = m_h;
  windowMgr.M_CHATWNDSTATUS = m_state;
}

void UIChatWnd::SetShow(int flag) {
  m_show = flag;
  if (flag) {
    Invalidate();
    windowMgr.UpdateSnapRect(this);
  } else {
    windowMgr.RemoveSnapRect(this);
  }
  if (m_normalLog) m_normalLog->SetShow(flag);
  if (m_battleLog) m_battleLog->SetShow(flag);
  // The null checks let SetShow run before OnCreate has made the controls. SetStick is called with
  // the unchanged flag because the switch window's visibility depends on m_show as well.
  if (m_inputEdit) SetStick(windowMgr.CHATWNDSTICKON);
}

// Everything in the bar is placed from the bottom edge, so a new height needs a new call; SetLines
// makes it after Resize.
void UIChatWnd::PlaceBar() {
  const int H = m_h;
  const int tw = m_tabWidth;
  m_whisperNameEdit->Move(6, H - 20);
  m_inputEdit->Move(110, H - 20);
  m_barPanel->Move(3, H - m_barPanel->m_h);
  m_barButtons[0]->Move(97, H - 21);
  m_barButtons[1]->Move(586, H - 17);
  m_barButtons[2]->Move(572, H - 17);
  // The tab row's buttons keep their place at every step (under the input line at step 0); the
  // grip never moves from (3, 16), so at step 0 it lies over the bar's lowest rows.
  m_stickButton->Move(2 * tw + 4, 4);
  m_battleOptionButton->Move(2 * tw + 19, 4);
}

void UIChatWnd::SetLines(int step) {
  windowMgr.DeleteWindow(WID_TEXTLISTWND);
  // While this window holds the mouse capture the step stays as it is, though an open drop-down
  // has already been closed.
  if (windowMgr.GetCapture() == this) return;
  // Steps wrap at both ends: 16 becomes 0 and -1 becomes 15. StepSize relies on this, and callers
  // that must not wrap clamp first.
  if (step > kMaxStep) step = 0;
  if (step < 0) step = kMaxStep;
  m_state = step;
  Invalidate();
  const int oldH = m_h;
  const int H = HeightOfStep(step);
  Resize(m_w, H);
  // The bottom edge stays where it was: going from step 0 to step 1 the height grows from 24 to
  // 96, so the top moves up by 72. m_y is set directly, without Move, so the translucent box needs
  // the same shift.
  m_y += oldH - H;
  m_transBox.y += oldH - H;
  // Both logs are parked first and only the active one is brought back, and only while the log
  // area shows. At step 1 it gets 96 - 44 = 52 pixels from y 18, ending 2 pixels above the bar.
  for (UIChatLogList* log : {m_normalLog, m_battleLog}) log->Move(-m_w - 100, -100);
  if (LogShown()) {
    UIChatLogList* log = ActiveLog();
    log->Resize(m_w - 8, H - 44);
    log->Move(5, 18);
  }
  PlaceBar();
  if (m_show) windowMgr.UpdateSnapRect(this);
  if (UIWindow* toggle = windowMgr.WindowOf(WID_SUBCHATTOGGLEWND))
    toggle->SendMsg(this, UM_COMMAND, 131, m_x + m_w, m_y + m_h, 0);
  InvalidateTree();
}

// Moves by three steps and lands on 1, 4, 7, 10 or 13. Growing from 2 gives e = 5 and next = 5 - 2
// + 1 = 4; growing from 13 gives 16, which SetLines wraps to 0. Shrinking from 1 gives 0, and from
// 0 gives -1, which wraps to 15.
void UIChatWnd::StepSize(int grow) {
  const int d = grow == 0 ? 1 : -1;
  const int s = m_state;
  const int e = s > 0 ? s + 3 * d : d;
  int next;
  if (e > 0)
    next = e - (e % 3) + 1;
  else
    next = s > 0 ? 0 : e;
  SetLines(next);
}

// Swaps the logs by giving the active one the size and place of the other. It must run once, right
// after m_activeTab has changed: with no change the active log would take over the parked place
// and vanish from view.
void UIChatWnd::ShowActiveLog() {
  UIChatLogList* now = ActiveLog();
  UIChatLogList* other = now == m_normalLog ? m_battleLog : m_normalLog;
  now->Resize(other->m_w, other->m_h);
  now->Move(other->m_x, other->m_y);
  other->Move(-m_w - 100, -100);
  m_tabColor[0] = m_activeTab == 0 ? kActiveTabColor : kInactiveTabColor;
  m_tabColor[1] = m_activeTab == 1 ? kActiveTabColor : kInactiveTabColor;
  InvalidateTree();
}

void UIChatWnd::SetStick(int flag) {
  uint8_t& stick = windowMgr.CHATWNDSTICKON;
  if (flag != stick) {
    // The flag has to change before SetLines runs, because SetLines asks LogShown whether to place
    // a log.
    stick = uint8_t(flag ? 1 : 0);
    if (stick) {
      // Attaching returns to the normal tab. The colours are set by hand, as SetLines places the
      // active log itself and ShowActiveLog would copy a parked position.
      if (m_activeTab != 0) {
        m_activeTab = 0;
        m_tabColor[0] = kActiveTabColor;
        m_tabColor[1] = kInactiveTabColor;
      }
      // The step saved on detaching comes back; a saved 0 becomes 1, so that attaching shows a
      // log.
      SetLines(m_savedLines == 0 ? 1 : m_savedLines);
    } else {
      m_savedLines = m_state;
      SetLines(0);
    }
  }
  if (UIWindow* toggle = windowMgr.WindowOf(WID_SUBCHATTOGGLEWND)) {
    // The switch window is visible only while the log is detached and this window is shown. This
    // part runs even when the flag did not change.
    toggle->SetShow(stick == 0 && m_show ? 1 : 0);
    toggle->SendMsg(this, UM_COMMAND, 205, 0, 0, 0);
  }
  Invalidate();
}

// With width 71 the first tab takes x 1 to 69 and the second 73 to 140. While the log shows, a
// press anywhere in this strip stops here, even beside the tabs, so the base class does not see
// it.
void UIChatWnd::OnLBtnDown(int x, int y) {
  if (LogShown() && y >= 1 && y <= 20) {
    int tab = -1;
    if (x >= 1 && x <= m_tabWidth - 2) tab = 0;
    if (x >= m_tabWidth + 2 && x <= 2 * m_tabWidth - 2) tab = 1;
    if (tab >= 0 && tab != m_activeTab) {
      m_activeTab = tab;
      ShowActiveLog();
    }
    return;
  }
  UIFrameWnd::OnLBtnDown(x, y);
}

void UIChatWnd::OnMouseMove(int x, int y) { UIFrameWnd::OnMouseMove(x, y); }

void UIChatWnd::OnLBtnUp(int x, int y) { UIFrameWnd::OnLBtnUp(x, y); }

void UIChatWnd::AddChatLine(int message, const char* text, uint32_t color, int32_t kind,
                            const char* givenName) {
  if (!text) return;
  bool tooLong = false;
  std::string name = social::ChatLineSpeaker(text, kind, givenName, g_codePage, &tooLong);
  const int service = GetServiceType();
  if (tooLong && (service == SERVICE_GERMANY || service == SERVICE_VIETNAM)) return;
  // The player's own lines carry no speaker name, in the logs as well as in the copies.
  if (name == g_session.GetCharName()) name.clear();
  std::vector<std::string> pieces;
  WrapTextByWidth(text, &pieces, kPieceBytes);
  // Taken after name has its final value; the pointer holds only until this method returns.
  const intptr_t nameArg = reinterpret_cast<intptr_t>(name.c_str());
  // The sub windows get the whole text, not the wrapped pieces, and are skipped while they are not
  // open.
  auto copyTo = [&](int id) {
    if (UIWindow* sub = windowMgr.WindowOf(id))
      sub->SendMsg(this, UM_CHAT_LINE, reinterpret_cast<intptr_t>(text), color, nameArg, 0);
  };
  auto toBattle = [&] {
    for (const std::string& piece : pieces)
      m_battleLog->AddLine(piece.c_str(), color, name.c_str());
    copyTo(WID_SUBCHATWND_BT);
  };
  // A battle message goes to the battle side alone, whatever its kind and the chat options.
  if (message == UM_CHAT_LINE_BATTLE) {
    toBattle();
    return;
  }
  if (kind != CHAT_KIND_PARTY_ITEM && kind != CHAT_KIND_PARTY_STATUS) {
    for (const std::string& piece : pieces)
      m_normalLog->AddLine(piece.c_str(), color, name.c_str());
    copyTo(WID_SUBCHATWND_ST);
  }
  const auto& options = windowMgr.m_chatOptions;
  // Option kind - 1 decides the extra copy to the battle log. Kind 1 with option 0 set lands in
  // both logs; kind 8 skips the normal log, so with option 7 off it appears nowhere. Kind 0 and
  // kinds past the end of the options never get here.
  if (kind >= 1 && size_t(kind) <= options.size() && options[size_t(kind - 1)] != 0) toBattle();
}

void UIChatWnd::SendTypedLine() {
  // Enter reached the window with no box holding the keyboard (the box of a window that closed
  // had it): the input line takes it back.
  if (!windowMgr.GetFocus()) windowMgr.SetFocus(m_inputEdit);
  const std::string line = m_inputEdit->GetText();
  // The history is given the line before the checks, so a refused line is passed to it too.
  m_inputEdit->AddHistory(line.c_str());
  if (line.empty()) return;
  if (social::RefusedForService(line)) return;
  const std::string partner = m_whisperNameEdit->GetText();
  // A leading slash wins over the name box: with a partner entered, "hello" is whispered but
  // "/hello" is parsed as a command. The empty check above makes line[0] a real character.
  if (!partner.empty() && line[0] != '/') {
    social::SendWhisperLine(line, partner);
    return;
  }
  social::SendCommand(social::ParseTypedCommand(line));
}

void UIChatWnd::OpenWhisperList() {
  windowMgr.DeleteWindow(WID_TEXTLISTWND);
  m_dropDown = 0;
  if (m_whisperNames.empty()) {
    windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
    social::ChatLine(GetMsgStr(kMsgWhisperListEmpty), social::kRed);
    return;
  }
  UIWindow* list = windowMgr.MakeWindow(WID_TEXTLISTWND);
  if (!list) return;
  for (const std::string& name : m_whisperNames)
    list->SendMsg(this, UM_LIST_ADDITEM, reinterpret_cast<intptr_t>(name.c_str()), 0, 0, 0);
  // The extra empty row after the names has the index m_whisperNames.size(); OnListChoice takes it
  // as clearing the name box.
  list->SendMsg(this, UM_LIST_ADDITEM, reinterpret_cast<intptr_t>(""), 0, 0, 0);
  list->SendMsg(this, UM_LIST_SELECT, m_whisperIndex, 0, 0, 0);
  // Rows are 16 pixels high, with five at most in view: two names and the empty row give 48, four
  // or more names give 80.
  const int height = std::min(16 * (int(m_whisperNames.size()) + 1), 80);
  list->Resize(112, height);
  list->SendMsg(this, UM_LIST_SETOWNER, WID_CHATWND, 0, 0, 0);
  list->Move(m_x + 1, m_y + m_h - m_barHeight + 1 - height);
}

void UIChatWnd::OpenTargetList() {
  windowMgr.DeleteWindow(WID_TEXTLISTWND);
  m_dropDown = 1;
  UIWindow* list = windowMgr.MakeWindow(WID_TEXTLISTWND);
  if (!list) return;
  for (int msg : kChatTargetMsgs)
    list->SendMsg(this, UM_LIST_ADDITEM, reinterpret_cast<intptr_t>(GetMsgStr(msg)), 0, 0, 0);
  list->SendMsg(this, UM_LIST_SELECT, g_session.m_chatTarget, 0, 0, 0);
  list->Resize(112, 48);
  list->SendMsg(this, UM_LIST_SETOWNER, WID_CHATWND, 0, 0, 0);
  // Three rows of 16 make the 48. The list opens upward, its bottom edge one pixel below the top
  // of the bar.
  list->Move(m_x + m_w - 114, m_y + m_h - m_barHeight + 1 - 48);
}

void UIChatWnd::OnListChoice(UIWindow* sender, int row) {
  // m_dropDown tells which list the row belongs to, since both open as the same window; each
  // opener sets it.
  if (sender == m_whisperNameEdit || m_dropDown == 0) {
    const int count = int(m_whisperNames.size());
    if (row < 0 || row > count) return;
    m_whisperNameEdit->SetText(row == count ? "" : m_whisperNames[size_t(row)].c_str());
    m_whisperIndex = row;
    // The focus passes through the name box and ends on the input line, so typing can go on at
    // once.
    windowMgr.SetFocus(m_whisperNameEdit);
    windowMgr.SetFocus(m_inputEdit);
    return;
  }
  g_session.m_chatTarget = row;
  if (row >= 0 && row <= 2) SetInputBackColor();
}

void UIChatWnd::RemoveWhisperName(const char* name) {
  if (!name) return;
  auto it = std::find(m_whisperNames.begin(), m_whisperNames.end(), name);
  if (it == m_whisperNames.end()) return;
  const int index = int(it - m_whisperNames.begin());
  const int oldCount = int(m_whisperNames.size());
  m_whisperNames.erase(it);
  if (index == m_whisperIndex) {
    // Removing the selected name selects the empty row: of three names with index 1 removed, the
    // index becomes 2, just past the two left. An earlier name's removal shifts the index down by
    // one, which also keeps an already selected empty row selected.
    m_whisperIndex = oldCount - 1;
  } else if (index < m_whisperIndex) {
    --m_whisperIndex;
  }
}

int UIChatWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                       intptr_t a4) {
  const bool attached = windowMgr.CHATWNDSTICKON == 1;
  switch (message) {
    case UM_STEP_SIZE:
      if (attached) StepSize(int(a1));
      return 0;
    case UM_KEY_PAGEUP:
    case UM_KEY_PAGEDOWN:
      if (LogShown() && ActiveLog()->m_isVertScrEnabled)
        ActiveLog()->SendMsg(this, message == UM_KEY_PAGEUP ? UM_PAGE_UP : UM_PAGE_DOWN, 0, 0, 0,
                             0);
      return 0;
    case UM_RESIZE:
      // 72 to 85 gives step 1, 86 gives step 2, and less than 72 gives 0. The clamp matters: 282
      // would give 16, which SetLines would wrap to the bare bar.
      if (a1 == UIPanel::kTop && attached)
        SetLines(a3 >= 72 ? std::min(int((a3 - 72) / 14 + 1), kMaxStep) : 0);
      return 0;
    case UM_SET_CHAT_LINES:
      SetLines(int(a1));
      return 0;
    case UM_SHOW_CHAT_LOG:
      if (attached && m_state == 0) SetLines(1);
      return 0;
    case UM_SETINFO: {
      UIWindowMgr& m = windowMgr;
      const int W = m.ScreenWidth(), H = m.ScreenHeight();
      int x = m.M_CHATWNDX, y = m.M_CHATWNDY;
      // A place that would leave part of the window off the screen is replaced by the bottom left
      // corner. SetLines keeps the bottom edge, so the window still ends at the screen's bottom
      // after the step is restored.
      if (x < 0 || y < 0 || x > W - m_w || y > H - m_h) {
        x = 0, y = H - m_h;
        m.M_CHATWNDX = x, m.M_CHATWNDY = y;
      }
      // The saved place as it is: no snapping on restore.
      m_x = x, m_y = y;
      SetLines(m.M_CHATWNDSTATUS);
      // m_x and m_y were set without Move, so the translucent box is placed here from the new
      // coordinates.
      FollowPlace();
      return 0;
    }
    case UM_CHAT_LINE:
    case UM_CHAT_LINE_BATTLE:
      AddChatLine(message, reinterpret_cast<const char*>(a1), uint32_t(a2), int32_t(a3),
                  reinterpret_cast<const char*>(a4));
      return 0;
    case UM_COMBOBOX_SELECTED:
      OnListChoice(sender, int(a1));
      return 0;
    case UM_FOCUS_INPUT:
      windowMgr.SetFocus(m_inputEdit);
      return 0;
    case UM_REMOVE_WHISPER_NAME:
      RemoveWhisperName(reinterpret_cast<const char*>(a1));
      return 0;
    case UM_COMMAND:
      switch (a1) {
        case ID_OK:
          SendTypedLine();
          return 0;
        case ID_CHAT_BATTLE_OPTION:
          social::ToggleChatOptionWindow();
          return 0;
        case ID_CHAT_GROW:
          if (attached) StepSize(0);
          return 0;
        case ID_CHAT_WHISPER_LIST:
          OpenWhisperList();
          return 0;
        case ID_CHAT_TARGET_LIST:
          OpenTargetList();
          return 0;
        case ID_CHAT_NAME_LINE:
          if (const char* name = reinterpret_cast<const char*>(a2); name && *name)
            windowMgr.AddWhisperName(name);
          return 0;
        case ID_CHAT_STICK_ON:
          SetStick(1);
          return 0;
        case ID_CHAT_STICK_OFF:
          SetStick(0);
          return 0;
        default:
          return 0;
      }
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}

void UIChatWnd::ClearTransArea() {
  if (!LogShown()) return;
  const int tw = m_tabWidth;
  // The tabs and the log inside its edge lines: the log list clears them again on every redraw
  // of its own, which must leave the edges and the tab row's buttons standing.
  ClearDCRect(uictl::kKeyColor, 0, 0, 2 * tw + 2, 17);
  ClearDCRect(uictl::kKeyColor, 4, 17, m_w - 4, m_h - m_barHeight);
  const char* labels[2] = {GetMsgStr(kMsgNormalTab), GetMsgStr(kMsgBattleTab)};
  for (int tab = 0; tab < 2; ++tab) {
    const int x = tab == 0 ? 7 : tw + 8;
    // The active tab's label gets a black copy one pixel right and down; it must be drawn before
    // the white one to lie under it.
    if (tab == m_activeTab) TextOutA(x + 1, 4, labels[tab], 0, 0, 12, 0);
    TextOutA(x, 3, labels[tab], 0, 0, 12, kWhite);
    const int left = 3 + tab * tw;
    if (tab == m_activeTab) {
      // The active tab has no bottom line and so opens into the log below; the other one is framed
      // and closed by a white line at y 16.
      DrawBox(left, 0, tw - 1, 1, kWhite);
      DrawBox(left, 0, 1, 17, kWhite);
      DrawBox(left + tw - 2, 0, 1, 17, kWhite);
    } else {
      DrawBoxFrame(left, 0, tw - 1, 17, kGrey);
      DrawBox(left, 16, tw - 1, 1, kWhite);
    }
  }
}

void UIChatWnd::OnDraw() {
  ClearDC(uictl::kKeyColor);
  if (LogShown()) {
    ClearTransArea();
    const int logBottom = m_h - m_barHeight;
    DrawBox(3, 16, 1, logBottom - 16, kWhite);
    // The top edge starts right of the two tabs, which draw their own part of that line.
    DrawBox(2 * m_tabWidth + 2, 16, m_w - 2 * m_tabWidth - 5, 1, kWhite);
    DrawBox(m_w - 4, 16, 1, logBottom - 16, kGrey);
  }
  // The second bar picture is used only in battle mode while no chat is being typed.
  const bool battleBar = g_session.m_isBattleMode != 0 && g_session.m_isChatTyping == 0;
  if (const CBitmapRes* bg =
          uictl::SkinBitmap(social::BasicPic(battleBar ? "dialog_bg2.bmp" : "dialog_bg.bmp")))
    DrawBitmap(0, m_h - m_barHeight, bg, false);
}

// The box pointer may be null when only the answer is wanted. Detaching sets step 0, so a detached
// window reports no boxes.
bool UIChatWnd::HasTransBoxes(TransBoxInfo* box) {
  if (m_state == 0) return false;
  if (box) *box = m_transBox;
  return true;
}

void UIChatWnd::DrawTransBoxes() {
  int x = 0, y = 0;
  GetGlobalCoor(&x, &y);
  // The tab places are worked out from the window at each call, while the log's box uses the
  // stored m_transBox; code that moves the window has to keep that one current.
  DrawSolidRect(x + 4, y + 1, m_tabWidth - 2, 16, m_tabColor[0]);
  DrawSolidRect(x + m_tabWidth + 4, y + 1, m_tabWidth - 2, 16, m_tabColor[1]);
  const TransBoxInfo& b = m_transBox;
  DrawSolidRect(b.x + 1, b.y + 1, b.w - 2, b.h - 1, b.color);
}

void UIChatWnd::SaveChatLog() {
  // A folder that cannot be made ends the save; a failed write still tries the battle log.
  if (social::SaveChatLogFile(*m_normalLog, {"Chat", "Chat", "Chat", ""}, false) ==
      social::LogSave::kNoFolder)
    return;
  social::SaveChatLogFile(*m_battleLog, {"Chat_BM", "Chat_BM", "Chat", "_BM"}, false);
}
