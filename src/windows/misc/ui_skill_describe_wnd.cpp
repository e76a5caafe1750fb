// The skill description window: the skill table's lines, condition lines filtered by the
// player's job line, the hover form's pink condition and the height of the lines.
#include "windows/misc/ui_skill_describe_wnd.h"

#include <cstring>
#include <vector>

#include "core/client_info.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "session/tables/skill_tables.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_list_box.h"
#include "ui/language/language.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/dialog_frame.h"
#include "windows/misc/ui_hud_windows.h"

namespace {

constexpr int32_t kSdMsgSkillName = 526, kSdMsgConditionMarker = 1375;
constexpr size_t kSdColourCodeBytes = 7;  // "^rrggbb"

}  // namespace

UISkillDescribeWnd::~UISkillDescribeWnd() = default;

void UISkillDescribeWnd::OnCreate(int w, int h) {
  m_shownSkillName = GetMsgStr(kSdMsgSkillName);
  m_descList = dlg::AddTextList(this, 3, 3, w - 6, h - 6, dlg::Chip(2, 2));
  m_closeButton = hud::MakeSysButton(this, kIdClose, "close", w - 14, 3, "ESC");
}

void UISkillDescribeWnd::OnDraw() {
  ClearDC(0xFFFF00FF);
  DrawBoxFrame(0, 0, m_w, m_h, 0xC3C3C3);
  DrawBoxFrame(2, 2, m_w - 4, m_h - 4, 0xFFFFFF);
}

bool UISkillDescribeWnd::IsInPlayerLineage(const std::string& jobKey) {
  if (jobKey.empty()) return false;
  // Class names are written as shown ("Knight") and the inheritance table in capitals: both
  // sides are compared in capitals, as the skill tree walks the same table.
  std::string key = jobKey;
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  const char* own = g_session.GetJobName(g_session.GetJob());
  for (const std::string& job : g_session.JobLineage(own ? own : ""))
    if (job == key) return true;
  return false;
}

void UISkillDescribeWnd::ShowSkill(int32_t skillId, intptr_t upgradable, intptr_t level,
                                   intptr_t hover) {
  if (m_closeButton) m_closeButton->Move(hover ? -100 : m_w - 14, hover ? -100 : 3);
  // The same skill is told apart by its id; the hover form repeats every frame and so never
  // closes the window it keeps open.
  if (skillId == m_shownSkillId) {
    if (!hover) windowMgr.DeleteWindow(WID_SKILLDESCRIBEWND);
    return;
  }
  const char* name = GetSkillDisplayName(skillId);
  m_shownSkillName = name ? name : "";
  m_shownSkillId = skillId;
  if (!m_descList) return;
  m_descList->ClearItems();
  const std::vector<const char*>& lines = g_skillTables.GetSkillDescription(skillId);
  if (lines.empty()) m_descList->SendMsg(this, UM_SETMESSAGETEXT,
                                         reinterpret_cast<intptr_t>("Unknown Skill"), 33, 0, 0);
  const std::string tag =
      g_multiLanguage && g_language ? g_language->GetCharsetTag(0) : std::string();
  const std::string marker = GetMsgStrUntagged(kSdMsgConditionMarker);
  for (const char* raw : lines) {
    // The marker and the job key are found in the untagged line; the tag goes in front last.
    std::string t = raw ? raw : "";
    const size_t at = marker.empty() ? std::string::npos : t.find(marker);
    bool show = true;
    if (at != std::string::npos && at > 0) {
      show = IsInPlayerLineage(t.substr(0, at));
      t.erase(0, at);
    }
    if (at != std::string::npos && upgradable == 0 && level == 0 && hover == 1 &&
        t.size() >= kSdColourCodeBytes)
      t.replace(0, kSdColourCodeBytes, "^FF1493");
    if (!show) continue;
    t.insert(0, tag);
    m_descList->SendMsg(this, UM_SETMESSAGETEXT, reinterpret_cast<intptr_t>(t.c_str()), 0, 0, 1);
  }
  const int n = int(m_descList->m_items.size());
  m_descList->Resize(m_descList->m_w, n * kLineHeight + 4);
  Resize(m_w, n * kLineHeight + 10);
  Invalidate();
  windowMgr.PutWindowOnTop(this);
}

int UISkillDescribeWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2,
                                intptr_t a3, intptr_t a4) {
  switch (message) {
    case UM_COMMAND:
      if (a1 == kIdClose) windowMgr.DeleteWindow(WID_SKILLDESCRIBEWND);
      return 0;
    case UM_SHOW_DETAIL:
      ShowSkill(int32_t(a1), a2, a3, a4);
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}
