// The loading screen: the choice of its picture and the gauge.
#include "windows/misc/ui_loading_wnd.h"

#include <random>

#include "core/client_info.h"
#include "core/resource_manager.h"
#include "engine/formats/bitmap_res.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_gauge.h"
#include "ui/ui_skin_mgr.h"
#include "ui/ui_window_mgr.h"

namespace {

// The chat command that switches the loading pictures keeps its byte here: set, the pictures are
// shown in turn; clear, at random.
constexpr size_t kFixedLoadingOption = 144;

int32_t& NextLoadingIndex() {
  static int32_t next = 0;  // for the whole run
  return next;
}

}  // namespace

std::string ChooseLoadingPicture(const std::vector<std::string>& pictures, bool random,
                                 uint32_t randomValue, int32_t* nextIndex) {
  const int32_t n = int32_t(pictures.size());
  if (random && n > 0) return pictures[size_t(randomValue % uint32_t(n))];
  if (*nextIndex >= 0 && *nextIndex < n) return pictures[size_t((*nextIndex)++)];
  *nextIndex = 0;
  return uictl::UIName("loading00.jpg");
}

void ResetLoadingPictureTurn() { NextLoadingIndex() = 0; }

void UILoadingWnd::OnCreate(int w, int h) {
  m_progress = new UIPercentGauge;
  m_progress->Create(w, h);
  m_progress->Move(0, 0);
  m_progress->m_barColor = g_skinMgr.GetChipColorRef(22, 2);
  m_progress->SetValue(0);
  AddChild(m_progress);
  static std::mt19937 engine{std::random_device{}()};
  const bool random = g_session.m_commandOptions[kFixedLoadingOption] == 0;
  m_pictureName = ChooseLoadingPicture(g_clientInfo.m_loadingScreens, random, uint32_t(engine()),
                                       &NextLoadingIndex());
  // A picture that is not there leaves the screen without one (no error box over the load).
  const std::string path = GetUISkinPath(m_pictureName.c_str());
  ResourceManager* resources = GetResourceManager();
  const auto* picture = resources->Exists(path.c_str())
                            ? dynamic_cast<const CBitmapRes*>(resources->GetRes(path.c_str()))
                            : nullptr;
  windowMgr.SetBackBitmap(picture);
}

int UILoadingWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                          intptr_t a4) {
  if (message == UM_LOADING_PERCENT) {
    if (m_progress) m_progress->SetValue(float(a1));
    return 0;
  }
  return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
}
