/*
 * Rebuilds the global window manager, resource types, session and mode for each test over a
 * temporary game folder, then lets the test drive input and look at the outcome. SetUp must run
 * first, since it points those globals at members of the fixture. Frame sets the mouse state and
 * runs one ProcessInput pass; messages sent to the mode and sounds played are recorded, while
 * files and pixels are read directly.
 */
#include "support/social_window_fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/client_info.h"
#include "core/mode_manager.h"
#include "core/resource_manager.h"
#include "datakit/skin_writer.h"
#include "engine/dib_draw_surface.h"
#include "engine/formats/bitmap_res.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "support/numbered_msg_table.h"
#include "ui/controls/ui_chat_log_list.h"
#include "ui/ui_message_box.h"
#include "windows/social/social_windows.h"

namespace qftest {

int SocialRecordingMode::SendMsg(int32_t message, intptr_t a, intptr_t b, intptr_t c) {
  ModeMessage m;
  m.id = message, m.a = a, m.b = b, m.c = c;
  m.chatText = windowMgr.m_chatText;
  // Other messages may carry plain numbers here, which would crash if followed as pointers. The
  // text is copied before the caller's buffer can change.
  if (a && std::find(textArgIds.begin(), textArgIds.end(), message) != textArgIds.end())
    m.text = reinterpret_cast<const char*>(a);
  // Here b points at three char pointers; a null one is stored as an empty text, so args gets
  // exactly three entries.
  if (message == 47 && b) {
    const auto* args = reinterpret_cast<const char* const*>(b);
    for (int i = 0; i < 3; ++i) m.args.emplace_back(args[i] ? args[i] : "");
  }
  messages.push_back(std::move(m));
  return 0;
}

void SocialRecordingMode::OnUpdate() {
  UIWindow* modal = windowMgr.GetModalWindow();
  if (!modal) return;
  std::string text;
  if (auto* box = dynamic_cast<UIOkCancelBox*>(modal))
    for (const std::string& line : box->Lines()) text += line;
  // A modal window of another class leaves an empty entry, so texts and answers stay in step.
  modalTexts.push_back(text);
  int answer = ID_OK;
  if (!modalAnswers.empty()) {
    answer = modalAnswers.front();
    modalAnswers.pop_front();
  }
  windowMgr.m_modalResult = answer;
}

std::vector<ModeMessage> SocialRecordingMode::Of(int32_t id) const {
  std::vector<ModeMessage> out;
  for (const ModeMessage& m : messages)
    if (m.id == id) out.push_back(m);
  return out;
}

void SocialWindowTest::SetUp() {
  data = std::make_unique<TempDataFolder>();
  plat::UseSettingsStore(&settings);
  // Rebuilding in place drops the state of earlier tests while the global keeps its address.
  std::destroy_at(&windowMgr);
  std::construct_at(&windowMgr);
  windowMgr.SetScreenSize(640, 480);
  windowMgr.ResetWndInfo();
  SetUIMouseInput({});
  static CBitmapRes bmpType;
  static CBitmapRes tgaType("tga");
  GetResourceManager()->RegisterType("bmp", "texture\\", &bmpType);
  GetResourceManager()->RegisterType("tga", "texture\\", &tgaType);
  GetResourceManager()->UnloadAll();
  for (const auto& f : datakit::SkinWriter::StandardFiles()) data->Write(f.name, f.bytes);
  g_clientInfo.m_serviceType = SERVICE_KOREA;
  // The built-in texts, and "m<id>" for the ids only the table file has.
  LoadNumberedMsgTable(*data, {}, SERVICE_KOREA);
  g_session.SetCharName("Me");
  g_session.m_chatTarget = 0;
  g_session.BuildChatCommandTable();
  g_modeMgr.m_curMode = &mode;
  RegisterSocialWindows();
  windowMgr.m_hooks.playWave = [this](const char* name, float, float, float, int, int, float) {
    sounds.emplace_back(name);
  };
}

void SocialWindowTest::TearDown() {
  // Windows go while the mode, settings store and folder still exist; the globals are detached
  // before the fixture's members die.
  windowMgr.RemoveAllWindows();
  g_modeMgr.m_curMode = nullptr;
  ClearUIMouseInput();
  GetResourceManager()->UnloadAll();
  g_clientInfo.m_serviceType = SERVICE_KOREA;
  g_session.m_chatTarget = 0;
  plat::UseSettingsStore(nullptr);
  data.reset();
}

int SocialWindowTest::Frame(int x, int y, int left, int right, int wheel) {
  // The wheel comes third in the input state but last in the parameters.
  SetUIMouseInput({x, y, wheel, left, right});
  return windowMgr.ProcessInput();
}

void SocialWindowTest::Flush() { Frame(-1, -1); }

std::vector<std::string> SocialWindowTest::Rows(const UIChatLogList& list) { return list.m_items; }

std::string SocialWindowTest::FileText(const std::string& relative) const {
  std::ifstream in(data->Root() / relative, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool SocialWindowTest::FileExists(const std::string& relative) const {
  return std::filesystem::exists(data->Root() / relative);
}

}  // namespace qftest

namespace qftest {

void SocialWindowTest::WriteFile(const std::string& relative, const std::string& text) const {
  // The cast picks the base class's Write, relative to the root; the derived Write hides it and
  // would add the data folder.
  static_cast<const TempGameRoot&>(*data).Write(relative, text);
}

// Removes each standard picture with that ending, so ok.bmp would also take book.bmp. The unload
// keeps an already loaded copy from being used.
void SocialWindowTest::RemovePicture(const std::string& name) const {
  for (const auto& f : datakit::SkinWriter::StandardFiles())
    if (f.name.size() >= name.size() && f.name.ends_with(name))
      std::filesystem::remove(data->Root() / "data" / f.name);
  GetResourceManager()->UnloadAll();
}

uint32_t SocialWindowTest::PixelAt(const UIWindow* w, int x, int y) {
  const auto* s = static_cast<const CDibDrawSurface*>(w->m_surface);
  // Pixels lie row by row without padding: at width 100, point (3, 2) is element 203.
  return s->GetBits()[size_t(y) * size_t(s->GetWidth()) + size_t(x)];
}

}  // namespace qftest
