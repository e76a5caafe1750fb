// The server-merge character choice.
#include "login/ui_select_char_for_integration_wnd.h"

#include <algorithm>
#include <cstdio>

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
#include "ui/ui_message_box.h"
#include "ui/ui_window_mgr.h"

namespace {
// Lets the player tick characters and sends the ids of the ticked ones as one request. The
// constructor and OnCreate fix the row length and fill the slots from records fetched from the
// login mode by slot number. Mouse moves go through MergeSlotAt to UpdatePanel, which shows or
// drops the floating value panel; tick commands go to OnTick, which holds the limit; the OK button
// goes to Confirm. m_free marks the slots without a record, so OnCreate must run before the
// characters can draw.
constexpr int kMergeCmdTick = 147;
}  // namespace

void UICharInfoPanel::OnDraw() {
  ClearDC(uictl::kKeyColor);
  int y = 6;
  // Entries go in label and value pairs, 16 pixels apart; a last label without a value draws
  // alone.
  for (size_t i = 0; i < m_lines.size(); i += 2) {
    TextOutA(6, y, m_lines[i].c_str(), 0, 0, 12, 0x00FFFFFF);
    if (i + 1 < m_lines.size()) TextOutA(50, y, m_lines[i + 1].c_str(), 0, 0, 12, 0x00FFFFFF);
    y += 12 + 4;
  }
}

bool UICharInfoPanel::GetTransBoxInfo(TransBoxInfo* box) {
  if (!box) return false;
  GetGlobalCoor(&box->x, &box->y);
  box->w = m_w, box->h = m_h;
  box->color = 0x88000000;
  return true;
}

// The two y bands are the two rows: dividing by 135 gives 0 for 95 to 210 and 1 for 250 to 364.
// With 6 per row and a count of 10, the point (200, 300) gives column 173 / 81 = 2 and row 205 /
// 135 = 1, so slot 8.
int MergeSlotAt(int x, int y, int windowWidth, int perRow, int count) {
  if (!(x > 26 && x < windowWidth - 26)) return -1;
  if (!((y >= 95 && y <= 210) || (y >= 250 && y <= 364))) return -1;
  const int column = (x - 27) / 81;
  if (column >= perRow) return -1;
  const int slot = (y - 95) / 135 * perRow + column;
  if (slot >= count || slot >= UISelectCharForIntegrationWnd::kMaxMergeChars) return -1;
  return slot;
}

UISelectCharForIntegrationWnd::UISelectCharForIntegrationWnd() {
  // Two rows hold every count: 12 slots at 6 per row, 18 at 9.
  m_perRow = Count() > 12 ? 9 : 6;
  for (int i = 0; i < Count(); ++i) m_free[size_t(i)] = 1;
  m_createTime = plat::TimeMs();
}

// The panel is a window of its own: the state change that removes this window removes it too.
UISelectCharForIntegrationWnd::~UISelectCharForIntegrationWnd() = default;

int UISelectCharForIntegrationWnd::Count() const {
  // The clamp keeps every loop over Count() inside the 18-entry arrays.
  return std::clamp<int32_t>(g_mergeCharCount, 0, kMaxMergeChars);
}

void UISelectCharForIntegrationWnd::OnCreate(int w, int h) {
  m_okButton = loginui::AddButton(this, ID_OK, "btn_ok", w - 46, h - 24);
  // All 18 boxes are made, outside the window at first, so Confirm can index them without a null
  // check; only slots with a record get theirs moved into view.
  for (int i = 0; i < kMaxMergeChars; ++i) {
    auto* box = new UICheckBox;
    box->SetBitmaps(uictl::UIName("checkbox_1.bmp").c_str(), uictl::UIName("checkbox_0.bmp").c_str());
    box->Create(10, 10);
    box->Move(-100, -100);
    AddChild(box);
    m_checkBoxes[size_t(i)] = box;
  }
  for (int s = 0; s < Count(); ++s) {
    CharacterInfo* record = nullptr;
    loginui::SendToMode(MM_GET_CHARINFO, s, reinterpret_cast<intptr_t>(&record));
    if (!record) continue;
    m_checkBoxes[size_t(s)]->Move((s % m_perRow) * 81 + 63, (s / m_perRow) * 149 + 77);
    m_free[size_t(s)] = 0;
    SelectCharSlot& v = m_slots[size_t(s)];
    v.x = (s % m_perRow) * 81 + 68;
    v.y = (s / m_perRow) * 149 + 191;
    // This may also correct the hair style in the record itself.
    FillSlotNames(v, *record, g_session.GetSex());
    m_upperHeadgear[size_t(s)] = record->m_accessory2;
  }
}

void UISelectCharForIntegrationWnd::OnDraw() {
  // The threshold of 12 must match the constructor's, since the background and the row length
  // belong together.
  const char* name = Count() <= 12 ? "login_interface\\selCharForIntergration.bmp"
                                   : "login_interface\\selCharForIntergration2.bmp";
  DrawBitmap(0, 0, uictl::SkinBitmap(uictl::UIName(name)), false);
  for (int s = 0; s < Count(); ++s) {
    if (m_free[size_t(s)] != 0) continue;
    const SelectCharSlot& v = m_slots[size_t(s)];
    const SlotSprites sprites = LoadSlotSprites(v, g_session.GetSex());
    // No special accessory draws here: an upper headgear that would add one draws as itself.
    const int32_t upper = m_upperHeadgear[size_t(s)];
    const int32_t plainUpper = upper == 290 || upper == 291 ? 0 : upper;
    DrawSlotBlits(m_surface, m_w, m_h, v, sprites,
                  PlaceSlotCharacter(v, sprites, plainUpper, 0, plat::TimeMs() - m_createTime));
  }
}

void UISelectCharForIntegrationWnd::UpdatePanel(int x, int y) {
  if (!m_infoPanel) {
    m_infoPanel = new UICharInfoPanel;
    m_infoPanel->Create(140, 200);
    windowMgr.AddWindow(m_infoPanel);
  }
  m_infoPanel->Move(-400, -400);
  const int slot = MergeSlotAt(x - m_x, y - m_y, m_w, m_perRow, Count());
  CharacterInfo* c = nullptr;
  if (slot >= 0) loginui::SendToMode(MM_GET_CHARINFO, slot, reinterpret_cast<intptr_t>(&c));
  if (!c) {
    // Clearing the pointer makes the next move over a character build a new panel.
    windowMgr.RemoveWindow(m_infoPanel);
    m_infoPanel = nullptr;
    return;
  }
  const auto number = [](long long v) { return std::to_string(v); };
  m_infoPanel->m_lines = {"Name", c->Name(),
                          "Job", GetJobDisplayNames().Get(c->m_job),
                          "Lv. ", number(c->m_level),
                          "EXP", number(c->m_exp),
                          "HP", number(c->m_hp),
                          "SP", number(c->m_sp),
                          "STR", number(c->m_str),
                          "AGI", number(c->m_agi),
                          "VIT", number(c->m_vit),
                          "INT", number(c->m_int),
                          "DEX", number(c->m_dex),
                          "LUK", number(c->m_luk)};
  const int W = windowMgr.ScreenWidth(), H = windowMgr.ScreenHeight();
  // The panel starts 20 pixels right of the mouse and may pass the screen edge by at most 3: at x
  // 790 on an 800 pixel screen, 810 becomes 800 - 140 + 3 = 663.
  const int px = std::clamp(x + 20, -3, W - m_infoPanel->m_w + 3);
  const int py = std::clamp(y, -3, H - m_infoPanel->m_h + 3);
  m_infoPanel->Move(px, py);
  m_infoPanel->Invalidate();
}

void UISelectCharForIntegrationWnd::OnMouseMove(int x, int y) {
  UpdatePanel(x, y);
  UIFrameWnd::OnMouseMove(x, y);
}

void UISelectCharForIntegrationWnd::OnTick(UIWindow* sender, bool ticked) {
  m_tickCount += ticked ? 1 : -1;
  // The tenth tick brings the count to 10, shows the message and is taken back.
  if (m_tickCount <= 9) return;
  windowMgr.ErrorMsg(GetMsgStr(1212));
  // The box reports its unticking back here, which lowers the count again.
  if (auto* box = dynamic_cast<UICheckBox*>(sender)) box->SetCheck(0);
}

void UISelectCharForIntegrationWnd::Confirm() {
  if (windowMgr.ErrorMsg(GetMsgStr(1211), 2) != ID_YES) return;
  std::vector<uint32_t> ids;
  for (int j = 0; j < Count(); ++j) {
    if (!m_checkBoxes[size_t(j)]->GetCheck()) continue;
    CharacterInfo* c = nullptr;
    loginui::SendToMode(MM_GET_CHARINFO, j, reinterpret_cast<intptr_t>(&c));
    if (c) ids.push_back(c->m_charId);
  }
  // With nothing ticked, the window stays open for another try.
  if (ids.empty()) {
    windowMgr.ErrorMsg(GetMsgStr(1217));
    return;
  }
  LoginRequest request;
  BuildSelectCharsForMerge(static_cast<uint32_t>(g_session.m_accountId), ids, request);
  request.Send();
  windowMgr.PostDeleteWindow(this);
}

int UISelectCharForIntegrationWnd::SendMsg(UIWindow* sender, int message, intptr_t a1,
                                           intptr_t a2, intptr_t a3, intptr_t a4) {
  if (message == UM_COMMAND && a1 == ID_OK) {
    Confirm();
    return 0;
  }
  if (message == UM_COMMAND && a1 == kMergeCmdTick) {
    OnTick(sender, a2 != 0);
    return 0;
  }
  return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
}
