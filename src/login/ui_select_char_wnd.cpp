// The character select window.
#include "login/ui_select_char_wnd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/client_info.h"
#include "core/crypto/secure_wipe.h"
#include "core/mode.h"
#include "core/mode_manager.h"
#include "login/character_info.h"
#include "login/login_mode.h"
#include "login/login_requests.h"
#include "login/login_window_util.h"
#include "login/slot_sprite_drawing.h"
#include "platform/clock.h"
#include "session/session.h"
#include "session/tables/job_display_names.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_static_text.h"
#include "ui/ui_message_box.h"
#include "ui/ui_window_mgr.h"

namespace {

// Runs the choice of a character from pages of three slots: play, make, delete, rename or leave.
// m_page and m_position name the current slot. OnCreate reads the last slot, loads the records
// into the slot arrays and builds the buttons. Afterwards, frame commands and arrow steps both end
// in Select, which refreshes the values and buttons and stores the slot. SendMsg turns keys and
// commands into OnCommand calls, and these lead to Play, Delete or messages to the login mode.
// m_busy blocks stepping while a choice is under way.
enum : int32_t {
  kSelCmdOk = 118,
  kSelCmdCancel = 119,
  kSelCmdMake = 137,
  kSelCmdFrame = 138,
  kSelCmdDelete = 145,
  kSelCmdPageRight = 150,
  kSelCmdPageLeft = 151,
  kSelCmdCharge = 218,
  kSelCmdCharge2 = 220,
  kSelCmdRename = 285,
  kSelCmdRenamed = 286,
  kSelMsgPrevSlot = 20,
  kSelMsgNextSlot = 21,
  kSelMsgDeleteKey = 33,
  kSelMsgRecordForRename = 34,
};

// The place of an id here is its index in m_buttons, so the order and the size must fit that
// array.
constexpr int kButtonIds[6] = {kSelCmdOk, kSelCmdMake, kSelCmdCancel, kSelCmdDelete,
                               kSelCmdCharge2, kSelCmdCharge};

int ButtonIndex(int id) {
  for (int i = 0; i < 6; ++i)
    if (kButtonIds[i] == id) return i;
  return -1;
}

// The window manager's delete box; it hands the confirmed text to the login mode itself.
int DefaultAskDeleteText(int32_t) { return windowMgr.InputNumberMsg(); }

int DefaultCountdown(int32_t msgId, uint32_t ms) {
  return windowMgr.ShowCountdownBox(GetMsgStr(msgId), ms);
}

LoginMode* CurrentLoginMode() { return dynamic_cast<LoginMode*>(g_modeMgr.GetCurMode()); }

}  // namespace

// The reference is to one shared, changeable object, so a caller can replace the boxes that Delete
// opens.
SelectCharBoxes& GetSelectCharBoxes() {
  static SelectCharBoxes boxes{&DefaultAskDeleteText, &DefaultCountdown};
  return boxes;
}

int SelectCharPageCount(bool extendedSlot, int32_t serviceType) {
  if (!extendedSlot) return 1;
  if (serviceType == SERVICE_BRAZIL) return 4;
  if (serviceType == SERVICE_FRANCE) return 2;
  return 3;
}

// Wraps at both ends: with 3 pages, a step left from page 0, position 0 goes to page 2, position
// 2. A direction of 0 counts as a step right.
void StepSelectCharSlot(int direction, int pageCount, int32_t serviceType, int& page,
                        int& position) {
  position += direction < 0 ? -1 : 1;
  if (position < 0) {
    position = 2;
    if (--page < 0) page = pageCount - 1;
  } else if (position > 2) {
    position = 0;
    if (++page > pageCount - 1) page = 0;
  }
  page = std::clamp(page, 0, serviceType == SERVICE_BRAZIL ? 3 : 2);
}

int HeadgearFrame(int hairFrames, int headgearFrames, float delay, uint32_t elapsedMs, int frame) {
  const int h = hairFrames, g = headgearFrames;
  // Only a headgear whose frame count is a larger whole multiple of the hair's is animated;
  // otherwise the given frame comes back unchanged. So r below is at least 2.
  if (!(h > 0 && g > 0 && g > h && g % h == 0)) return frame;
  const int r = g / h;
  // A delay that is not a number, or below one tick, counts as 4 (as the file's default).
  const int d = std::isfinite(delay) && delay >= 1.0f && delay < 1e6f ? static_cast<int>(delay) : 4;
  // Ticks last 24 ms. With 3 hair and 12 headgear frames, r is 4; at 960 ms and a delay of 4 that
  // is step 10, 10 % 4 = 2, and frame 1 gives 2 + 4 * 1 = 6.
  return static_cast<int>(static_cast<double>(elapsedMs) / 24.0 / d) % r + r * frame;
}

int32_t CorrectedSlotHairStyle(int32_t style) { return style < 0 || style > 25 ? 13 : style; }

// Jobs 4001 to 4007 take palette 1, whatever the record holds.
int32_t SlotBodyPalette(int32_t job, int32_t bodyPalette) {
  return job >= 4001 && job <= 4007 ? 1 : bodyPalette;
}

// Index 0 is the body, 1 the head and 2 to 4 the headgear in both name arrays. The record is
// changed too: its m_head receives the corrected style.
void FillSlotNames(SelectCharSlot& v, CharacterInfo& record, int32_t sex) {
  const int32_t job = record.m_job;
  int32_t head = CorrectedSlotHairStyle(record.m_head);
  v.actNames[0] = g_session.GetBodyActName(job, sex);
  v.sprNames[0] = g_session.GetBodySprName(job, sex);
  v.actNames[1] = g_session.GetHeadActName(job, &head, sex);
  v.sprNames[1] = g_session.GetHeadSprName(job, &head, sex);
  // The head lookups get head by pointer and may change it, so it is checked again before the
  // later lookups and the record use it.
  head = CorrectedSlotHairStyle(head);
  record.m_head = static_cast<int16_t>(head);
  const int32_t headgear[3] = {record.m_accessory, record.m_accessory2, record.m_accessory3};
  for (int i = 0; i < 3; ++i) {
    v.actNames[size_t(2 + i)] = g_session.GetAccessoryActName(job, &head, sex, headgear[i]);
    v.sprNames[size_t(2 + i)] = g_session.GetAccessorySprName(job, &head, sex, headgear[i]);
  }
  v.bodyPalette = SlotBodyPalette(job, record.m_bodyPalette);
  // Palette 0 means no palette, which an empty name stands for.
  v.bodyPaletteName = v.bodyPalette ? g_session.GetBodyPaletteName(job, sex, v.bodyPalette) : "";
  v.hairPalette = record.m_headPalette;
  v.hairPaletteName = v.hairPalette ? g_session.GetHairPaletteName(head, job, sex, v.hairPalette) : "";
  v.imfName = g_session.GetImfName(job, head, sex);
}

// The first number matches the index in the name arrays. An extra layer comes right after its own
// headgear: upper 290 with middle 292 gives (0,0) (1,0) (2,0) (3,0) (3,3) (4,0) (4,2).
std::vector<SlotLayerDraw> SlotLayerOrder(int32_t upperHeadgear, int32_t middleHeadgear) {
  std::vector<SlotLayerDraw> order = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
  if (upperHeadgear == 290 || upperHeadgear == 291) order.push_back({3, 3});
  order.push_back({4, 0});
  if (middleHeadgear == 288 || middleHeadgear == 289) order.push_back({4, 1});
  if (middleHeadgear == 292 || middleHeadgear == 293) order.push_back({4, 2});
  return order;
}

UISelectCharWnd::UISelectCharWnd() {
  m_empty.fill(1);
  // Slots start empty and only the first 9 available; OnCreate clears m_empty where a record
  // exists.
  for (int n = 0; n < kMaxSlots; ++n) m_available[size_t(n)] = n < 9 ? 1 : 0;
  m_createTime = plat::TimeMs();
  m_pageCount = SelectCharPageCount(g_clientInfo.m_extendedSlot != 0, GetServiceType());
}

UISelectCharWnd::~UISelectCharWnd() = default;

// A stored 7 gives page 2, position 1. A page past the page count becomes 0 while the position
// stays; with nothing stored, slot 0 is chosen.
void UISelectCharWnd::ReadCurSlot() {
  uint32_t v = 0;
  m_page = 0, m_position = 0;
  if (loginui::ReadDword("CURSLOT", v)) {
    m_page = static_cast<int32_t>(v / 3);
    m_position = static_cast<int32_t>(v % 3);
    if (m_page >= m_pageCount) m_page = 0;
  }
  g_charInfo.m_charNum = static_cast<uint8_t>(CurrentSlot());
}

void UISelectCharWnd::WriteCurSlot() {
  loginui::WriteDword("CURSLOT", static_cast<uint32_t>(CurrentSlot()));
}

// The record pointer starts as null, so a request that sets nothing reads as an empty slot.
CharacterInfo* UISelectCharWnd::CurrentRecord() const {
  CharacterInfo* record = nullptr;
  loginui::SendToMode(MM_GET_CHARINFO, CurrentSlot(), reinterpret_cast<intptr_t>(&record));
  return record;
}

// Also shows the message when it finds a block, so callers just stop. Entries with id 0 never
// match.
bool UISelectCharWnd::IsBlocked(uint32_t charId) const {
  // Every entry counts, for play as for delete: a blocked character can be neither.
  for (const BlockedCharEntry& e : g_blockedChars)
    if (e.m_charId != 0 && e.m_charId == charId) {
      std::string text = GetMsgStr(823);
      const size_t at = text.find("%s");
      if (at != std::string::npos) text.replace(at, 2, e.m_text);
      windowMgr.ErrorMsg(text.c_str());
      return true;
    }
  return false;
}

void UISelectCharWnd::OnCreate(int w, int h) {
  (void)w, (void)h;
  // Comes first, since the frames and RefreshInfo below depend on the current slot.
  ReadCurSlot();
  for (int i = 0; i < 3; ++i) {
    auto* frame = new UIClickBitmap(i);
    frame->SetBitmap(uictl::UIName("login_interface\\box_select.bmp").c_str());
    frame->Create(frame->m_w > 0 ? frame->m_w : 140, frame->m_h > 0 ? frame->m_h : 150);
    frame->Move(56 + 163 * i, 40);
    frame->SetId(kSelCmdFrame);
    AddChild(frame);
    // The first argument 0 marks the chosen frame, 1 the others, as in Select.
    frame->SendMsg(this, UM_CLICKBITMAP, i == m_position ? 0 : 1, 0, 0, 0);
    m_frames[size_t(i)] = frame;
  }
  if (g_clientInfo.m_extendedSlot) {
    loginui::AddButton(this, kSelCmdPageLeft, "scroll1left", 44, 110, "scroll1left", "scroll1left");
    loginui::AddButton(this, kSelCmdPageRight, "scroll1right", 520, 110, "scroll1right",
                       "scroll1right");
  }
  m_renameButton = loginui::AddButton(this, kSelCmdRename, "login_interface\\btn_change_name",
                                      -100, -100);
  // Two columns of six: text 7 sits at (69 + 144, 206 + 16) = (213, 222). RefreshInfo fills them
  // in this order and needs them made.
  for (int k = 0; k < 12; ++k) {
    auto* text = new UIStaticText;
    text->Create(90, 15);
    text->Move(69 + 144 * (k / 6), 206 + 16 * (k % 6));
    AddChild(text);
    m_texts[size_t(k)] = text;
  }
  RefreshInfo();
  for (int n = 0; n < m_pageCount * 3; ++n) {
    CharacterInfo* record = nullptr;
    loginui::SendToMode(MM_GET_CHARINFO, n, reinterpret_cast<intptr_t>(&record));
    if (!record) continue;
    // The record's own number, not n, picks the slot, so it is checked against the arrays.
    const int s = record->m_charNum;
    if (s < 0 || s >= kMaxSlots) continue;
    m_empty[size_t(s)] = 0;
    SelectCharSlot& v = m_slots[size_t(s)];
    v.x = (s % 3) * 163 + 124;
    v.y = 157;
    FillSlotNames(v, *record, g_session.GetSex());
    m_upperHeadgear[size_t(s)] = record->m_accessory2;
    m_middleHeadgear[size_t(s)] = record->m_accessory3;
  }
  // Cancel must come before charge, whose position is worked out from the width of cancel.
  // SetButtonsForSlot needs m_empty filled by the loop above.
  AddButton(kSelCmdCancel);
  SetButtonsForSlot();
  AddButton(kSelCmdCharge);
  m_defPushId = kSelCmdOk;
}

bool UISelectCharWnd::HasButton(int id) const {
  const int i = ButtonIndex(id);
  return i >= 0 && m_buttons[i] != nullptr;
}

// Keeps two rules: a button exists at most once, and make never stands beside OK or delete.
void UISelectCharWnd::AddButton(int id) {
  const int i = ButtonIndex(id);
  if (i < 0 || m_buttons[i]) return;
  if (id == kSelCmdOk || id == kSelCmdDelete) RemoveButton(kSelCmdMake);
  if (id == kSelCmdMake) RemoveButton(kSelCmdOk), RemoveButton(kSelCmdDelete);
  const char* base = id == kSelCmdOk       ? "btn_ok"
                     : id == kSelCmdMake   ? "btn_make"
                     : id == kSelCmdCancel ? "btn_cancel"
                     : id == kSelCmdDelete ? "btn_del"
                                           : "btn_charge";
  UIBitmapButton* b = loginui::AddButton(this, id, base, 0, 318);
  int x = 530;
  if (id == kSelCmdOk || id == kSelCmdMake) x = 530 - (b->m_w + 5);
  if (id == kSelCmdDelete) x = 5;
  if (id == kSelCmdCharge || id == kSelCmdCharge2) {
    const int cancelWidth = m_buttons[ButtonIndex(kSelCmdCancel)]
                                ? m_buttons[ButtonIndex(kSelCmdCancel)]->m_w
                                : 0;
    // With buttons 42 pixels wide this is 402 - 42 - 47 = 313.
    x = 402 - cancelWidth - (b->m_w + 5);
  }
  b->Move(x, 318);
  m_buttons[i] = b;
}

// Cancel and charge are never removed here. Clearing the entry lets HasButton report the change
// and AddButton make the button again.
void UISelectCharWnd::RemoveButton(int id) {
  if (id != kSelCmdOk && id != kSelCmdMake && id != kSelCmdDelete) return;
  const int i = ButtonIndex(id);
  if (!m_buttons[i]) return;
  DeleteChild(m_buttons[i]);
  m_buttons[i] = nullptr;
}

void UISelectCharWnd::SetButtonsForSlot() {
  const int n = CurrentSlot();
  if (!m_available[size_t(n)]) {
    RemoveButton(kSelCmdOk), RemoveButton(kSelCmdMake), RemoveButton(kSelCmdDelete);
  } else if (m_empty[size_t(n)]) {
    AddButton(kSelCmdMake);
  } else {
    AddButton(kSelCmdOk);
    AddButton(kSelCmdDelete);
  }
}

void UISelectCharWnd::RefreshInfo() {
  const CharacterInfo* c = CurrentRecord();
  // Hidden first, so it shows only for a record whose m_renameFlag is 0.
  if (m_renameButton) m_renameButton->Move(-100, -100);
  if (!c) {
    for (UIStaticText* t : m_texts)
      if (t) t->SetText("", 0);
    return;
  }
  if (c->m_renameFlag == 0 && m_renameButton) m_renameButton->Move(360, 318);
  const long long numbers[10] = {c->m_level, c->m_exp, c->m_hp, c->m_sp, c->m_str,
                                 c->m_agi,   c->m_vit, c->m_int, c->m_dex, c->m_luk};
  m_texts[0]->SetText(c->Name().c_str(), 0);
  m_texts[1]->SetText(GetJobDisplayNames().Get(c->m_job).c_str(), 0);
  for (int k = 0; k < 10; ++k) {
    // Room for the longest 64-bit number, 20 characters with its sign, and the end.
    char text[24];
    std::snprintf(text, sizeof text, "%lld", numbers[k]);
    m_texts[size_t(k + 2)]->SetText(text, 0);
  }
}

void UISelectCharWnd::OnDraw() {
  DrawBitmap(0, 0, uictl::SkinBitmap(uictl::UIName("login_interface\\win_select.bmp")), false);
  for (int i = 0; i < 3; ++i) {
    const int n = m_page * 3 + i;
    if (!m_available[size_t(n)]) {
      TextOutA(82 + 163 * i, 107, "Not Available", 0, 1, 18, 0);
    } else if (!m_empty[size_t(n)]) {
      const SelectCharSlot& v = m_slots[size_t(n)];
      const SlotSprites sprites = LoadSlotSprites(
          v, g_session.GetSex(), 5, m_upperHeadgear[size_t(n)], m_middleHeadgear[size_t(n)]);
      DrawSlotBlits(m_surface, m_w, m_h, v, sprites,
                    PlaceSlotCharacter(v, sprites, m_upperHeadgear[size_t(n)],
                                       m_middleHeadgear[size_t(n)], plat::TimeMs() - m_createTime));
    }
  }
}

void UISelectCharWnd::Select(UIWindow* sender) {
  const int n = CurrentSlot();
  if (!m_available[size_t(n)]) {
    RemoveButton(kSelCmdOk), RemoveButton(kSelCmdMake), RemoveButton(kSelCmdDelete);
  }
  Invalidate();
  for (int i = 0; i < 3; ++i) {
    UIClickBitmap* frame = m_frames[size_t(i)];
    if (!frame) continue;
    frame->Invalidate();
    // The sender names the new position, so everything after the loop already reads the new slot.
    if (frame == sender) m_position = i;
    frame->SendMsg(this, UM_CLICKBITMAP, frame == sender ? 0 : 1, 0, 0, 0);
  }
  RefreshInfo();
  SetButtonsForSlot();
  g_charInfo.m_charNum = static_cast<uint8_t>(CurrentSlot());
  WriteCurSlot();
}

// m_busy stays 1 on success, so Step does nothing while the window waits for its deletion.
void UISelectCharWnd::Play() {
  m_busy = 1;
  CharacterInfo* c = CurrentRecord();
  if (!c) {
    m_busy = 0;
    return;
  }
  char name[64] = {};
  // The zeroed buffer ends the name, provided the record's field is shorter than 64 bytes.
  std::memcpy(name, c->m_name, sizeof c->m_name);
  g_session.SetCharName(name);
  if (IsBlocked(c->m_charId)) {
    m_busy = 0;
    return;
  }
  loginui::PlayButtonSound();
  loginui::SendToMode(MM_COMMAND, LC_SELECT_CHAR);
  loginui::SendToMode(MM_APPLY_CHAR, CurrentSlot());
  windowMgr.PostDeleteWindow(this);
}

// Three hurdles in a row: the yes/no box, the text box and a 10000 ms countdown. Without a
// countdown function nothing is deleted.
void UISelectCharWnd::Delete() {
  CharacterInfo* c = CurrentRecord();
  if (!c || IsBlocked(c->m_charId)) return;
  if (windowMgr.ErrorMsg(GetMsgStr(19), 2) != ID_YES) return;
  m_busy = 1;
  SelectCharBoxes& boxes = GetSelectCharBoxes();
  const int32_t prompt = GetServiceType() == SERVICE_KOREA ? 302 : 299;
  if (!boxes.askDeleteText || boxes.askDeleteText(prompt) != ID_OK) {
    m_busy = 0;
    return;
  }
  if (boxes.countdown && boxes.countdown(296, 10000) == ID_YES) {
    loginui::SendToMode(MM_COMMAND, LC_DELETE_CHAR);
    windowMgr.PostDeleteWindow(this);
  }
  m_busy = 0;
}

void UISelectCharWnd::Step(int direction) {
  if (windowMgr.GetModalWindow() || m_busy) return;
  StepSelectCharSlot(direction, m_pageCount, GetServiceType(), m_page, m_position);
  // Passing the new frame as if it were clicked lets Select do the whole update.
  OnCommand(kSelCmdFrame, m_frames[size_t(m_position)]);
}

void UISelectCharWnd::OnCommand(int id, UIWindow* sender) {
  switch (id) {
    case kSelCmdOk:
      // Without an OK button this falls into make, so Enter on an empty slot starts a new
      // character.
      if (HasButton(kSelCmdOk)) {
        Play();
        return;
      }
      [[fallthrough]];
    case kSelCmdMake:
      if (HasButton(kSelCmdMake) && m_empty[size_t(CurrentSlot())] &&
          m_available[size_t(CurrentSlot())]) {
        loginui::SendToMode(MM_COMMAND, LC_MAKE_CHAR);
        windowMgr.PostDeleteWindow(this);
      }
      return;
    case kSelCmdCancel: loginui::SendToMode(MM_CANCEL_CHARSELECT, 0); return;
    case kSelCmdFrame:
      if (!windowMgr.GetModalWindow()) Select(sender);
      return;
    case kSelCmdDelete:
      if (HasButton(kSelCmdDelete) && CurrentRecord()) Delete();
      return;
    case kSelCmdPageRight:
      if (!m_busy) Step(+1);
      return;
    case kSelCmdPageLeft:
      if (!m_busy) Step(-1);
      return;
    case kSelCmdCharge:
    case kSelCmdCharge2: {
      char text[256] = {};
      loginui::SendToMode(MM_GET_BILLING_TEXT, reinterpret_cast<intptr_t>(text), sizeof text);
      windowMgr.ErrorMsg(text);
      return;
    }
    case kSelCmdRename: {
      // An open rename window is replaced, so the new one gets the current record.
      if (windowMgr.WindowOf(WID_CHANGENAMEWND)) windowMgr.DeleteWindow(WID_CHANGENAMEWND);
      UIWindow* rename = windowMgr.MakeWindow(WID_CHANGENAMEWND);
      if (rename)
        rename->SendMsg(this, kSelMsgRecordForRename, reinterpret_cast<intptr_t>(CurrentRecord()),
                        0, 0, 0);
      return;
    }
    case kSelCmdRenamed: {
      CharacterInfo* c = CurrentRecord();
      LoginMode* mode = CurrentLoginMode();
      // The selection may have moved since the rename began, so only the matching record is
      // changed.
      if (!c || !mode || c->m_charId != mode->m_renameCharId) return;
      c->SetName(mode->m_renameNewName.c_str());
      // The value 1 keeps the rename button hidden in RefreshInfo.
      c->m_renameFlag = 1;
      if (m_renameButton) m_renameButton->Move(-100, -100);
      m_texts[0]->SetText(c->Name().c_str(), 0);
      return;
    }
    default: return;
  }
}

int UISelectCharWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                             intptr_t a4) {
  switch (message) {
    case UM_COMMAND: OnCommand(static_cast<int>(a1), sender); return 0;
    case UM_CLICKBITMAP:
      if (a1 >= 0 && a1 <= 2) m_position = static_cast<int32_t>(a1);
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
    case kSelMsgPrevSlot: Step(-1); return 0;
    case kSelMsgNextSlot: Step(+1); return 0;
    case kSelMsgDeleteKey: OnCommand(kSelCmdDelete, sender); return 0;
    case UM_ENTER: OnCommand(kSelCmdOk, sender); return 0;
    case UM_DEFAULT2: return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}
