// The tip of the day: paging, the start-up option and the first-map opening.
#include "windows/misc/ui_tip_of_the_day_wnd.h"

#include <random>

#include "core/device_settings.h"
#include "platform/settings.h"
#include "session/tables/msg_string_table.h"
#include "session/tables/tip_list.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_list_box.h"
#include "ui/ui_message_box.h"
#include "ui/ui_skin_mgr.h"
#include "ui/ui_window_mgr.h"

namespace {

// Shows one tip at a time from the shared tip list, starting at a random one and wrapping at both
// ends. OpenTipOfTheDayOnFirstMap decides once per run whether the window is made. OnCreate builds
// the controls and picks the first tip; ShowTip stores the index and ShowLines fills the text. The
// start-up choice lives in the device settings and is also written to the settings key when the
// check box reports a change.
constexpr int32_t kTipWnd = 38;
constexpr int32_t kMsgTipTitle = 174, kMsgTipHeading = 175, kMsgShowAtStartup = 176;
constexpr int kTipLineBytes = 38;
constexpr int kMinTipsOnMapEntry = 4;

// The static is made on first use, so a source can be set even during another file's static
// initialisation.
std::function<uint32_t()>& TipRandomSource() {
  static std::function<uint32_t()> source;
  return source;
}

// An installed source wins; otherwise one engine is seeded on the first call and kept for later
// ones.
uint32_t TipRandom() {
  if (TipRandomSource()) return TipRandomSource()();
  static std::mt19937 engine{std::random_device{}()};
  return uint32_t(engine());
}

bool& TipOpenedThisRun() {
  static bool opened = false;
  return opened;
}

}  // namespace

void SetTipRandomSource(std::function<uint32_t()> source) { TipRandomSource() = std::move(source); }

void ResetTipOfTheDayOnce() { TipOpenedThisRun() = false; }

void OpenTipOfTheDayOnFirstMap() {
  if (TipOpenedThisRun()) return;
  // Set before the checks below, so a run that begins with the option off or too few tips does not
  // try again on the next map.
  TipOpenedThisRun() = true;
  if (!GetDeviceSettings().showTipsAtStartup) return;
  if (!g_tipList.m_loaded) LoadTipOfTheDay();
  if (g_tipList.Count() >= kMinTipsOnMapEntry) windowMgr.MakeWindow(kTipWnd);
}

void UITipOfTheDayWnd::OnCreate(int w, int h) {
  AddSkinButton(this, "btn_back", ID_TIP_BACK, 144, h - 24);
  AddSkinButton(this, "btn_next", ID_TIP_NEXT, 189, h - 24);
  AddSkinButton(this, "btn_close", ID_TIP_CLOSE, 234, h - 24)->SetToolTip("/tip");
  m_defPushId = ID_TIP_BACK;
  m_textList = new UIMessageTextList;
  m_textList->Create(10, 22, w - 20, h - 55, 0);
  m_textList->m_textColor = g_skinMgr.GetChipColorRef(2, 2);
  AddChild(m_textList);
  m_showAtStartup = int32_t(GetDeviceSettings().showTipsAtStartup);
  m_checkBox = new UICheckBox;
  const char* caption = GetMsgStr(kMsgShowAtStartup);
  m_checkBox->Create(GetTextWidth(caption, 0, 0, 12, 0) + 12, 12);
  m_checkBox->Move(10, h - 20);
  m_checkBox->SetBitmapsAndText(uictl::UIName("checkbox_1.bmp").c_str(),
                                uictl::UIName("checkbox_0.bmp").c_str(), caption);
  m_checkBox->SetCheck(m_showAtStartup != 0 ? 1 : 0);  // no parent yet: nothing is reported
  AddChild(m_checkBox);
  const int count = g_tipList.Count();
  // The remainder keeps the index inside the table: with 10 tips, a random 37 shows tip 7. With no
  // tips the text list stays empty, without even the heading.
  if (count > 0) ShowTip(int32_t(TipRandom() % uint32_t(count)));
}

void UITipOfTheDayWnd::ShowTip(int32_t index) {
  m_index = index;
  ShowLines(g_tipList.GetTip(index));
}

// Replaces the whole text: the heading goes in first, then the lines of the tip. A null tip shows
// just the heading.
void UITipOfTheDayWnd::ShowLines(const Tip* tip) {
  m_textList->ClearItems();
  auto add = [this](const char* text) {
    m_textList->SendMsg(this, UM_SETMESSAGETEXT, reinterpret_cast<intptr_t>(text), kTipLineBytes, 0,
                        0);
  };
  add(GetMsgStr(kMsgTipHeading));
  if (tip)
    for (const std::string& line : *tip) add(line.c_str());
  Invalidate();
}

void UITipOfTheDayWnd::OnDraw() { DrawItemWndFrame(GetMsgStr(kMsgTipTitle)); }

int UITipOfTheDayWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                              intptr_t a4) {
  if (message == UM_SHOW_TIP) {
    // A tip handed in this way leaves m_index as it was, so next and back go on from the last tip
    // shown by index.
    if (a1) ShowLines(reinterpret_cast<const Tip*>(a1));
    return 0;
  }
  if (message != UM_COMMAND) return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  const int count = g_tipList.Count();
  switch (a1) {
    case ID_TIP_CLOSE:
      // No member is used after this call, since the window being deleted is this one.
      windowMgr.DeleteWindow(kTipWnd);
      break;
    case ID_CHECKBOX: {
      m_showAtStartup = int32_t(a2);
      GetDeviceSettings().showTipsAtStartup = uint32_t(a2);
      // A failed write leaves the choice for this run only.
      if (auto key = plat::SettingsKey::Create(kRegistryBaseKey))
        key->SetDword("SHOWTIPSATSTARTUP", uint32_t(a2));
      break;
    }
    case ID_TIP_NEXT:
      // With 5 tips, next on index 4 wraps to 0. An empty table does nothing.
      if (count > 0) ShowTip(m_index + 1 >= count ? 0 : m_index + 1);
      break;
    case ID_TIP_BACK:
      // With 5 tips, back on index 0 wraps to 4.
      if (count > 0) ShowTip(m_index - 1 < 0 ? count - 1 : m_index - 1);
      break;
    default:
      break;
  }
  return 0;
}
