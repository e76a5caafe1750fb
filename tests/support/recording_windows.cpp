// RecordingWindows: the recording placeholders and their factory.
#include "support/recording_windows.h"

#include "ui/ui_frame_wnd.h"
#include "ui/ui_window.h"
#include "ui/ui_window_mgr.h"

namespace qftest {

namespace {
// Replaces the factories of chosen window ids with one that builds recording placeholders, and
// puts the old factories back at the end. Windows find their recorder through this one global
// pointer, so a single recorder is active at a time. Messages and creation counts are stored per
// window id, not per window.
RecordingWindows* g_recording = nullptr;
}  // namespace

class RecordingWnd : public UIPlaceholderWnd {
 public:
  explicit RecordingWnd(int32_t id) : UIPlaceholderWnd(id, "RecordingWnd") {}
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override {
    // The layout record is recognised by its address, so a UM_SETINFO that carries other data is
    // still recorded.
    const bool layout =
        message == UM_SETINFO && GetWindowMgr().IsLayoutRecord(reinterpret_cast<const void*>(a1));
    if (g_recording && !layout) {
      WindowMsg m;
      m.message = message;
      m.a[0] = a1, m.a[1] = a2, m.a[2] = a3, m.a[3] = a4;
      // Decoding happens before the base class handles the message, while the sender's data is
      // still there to read.
      if (g_recording->m_decoder) m.data = g_recording->m_decoder(m_windowId, message, m.a);
      g_recording->m_messages[m_windowId].push_back(m);
    }
    return UIPlaceholderWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
};

UIWindow* MakeRecordingWnd(int32_t id) {
  if (g_recording) ++g_recording->m_made[id];
  return new RecordingWnd(id);
}

RecordingWindows::RecordingWindows(std::vector<int> ids, Decoder decoder)
    : m_ids(std::move(ids)), m_decoder(std::move(decoder)) {
  g_recording = this;
  for (int id : m_ids) {
    // Saved at the same index as its id, which the destructor relies on.
    m_savedFactories.push_back(GetWindowFactory(id));
    SetWindowFactory(id, &MakeRecordingWnd);
  }
}

RecordingWindows::~RecordingWindows() {
  for (size_t i = 0; i < m_ids.size(); ++i) {
    GetWindowMgr().DeleteWindow(m_ids[i]);
    SetWindowFactory(m_ids[i], m_savedFactories[i]);
  }
  // The deleted windows go now, while their class is still known.
  for (UIWindow* w : std::vector<UIWindow*>(GetWindowMgr().GetWindows()))
    if (dynamic_cast<RecordingWnd*>(w)) GetWindowMgr().RemoveWindow(w);
  // Cleared last, so the windows can still reach the recorder while they are being deleted.
  g_recording = nullptr;
}

std::vector<int> RecordingWindows::MessageIds(int id) {
  std::vector<int> out;
  // Indexing the map adds an empty entry for an id without messages, so the result is then an
  // empty list.
  for (const WindowMsg& m : m_messages[id]) out.push_back(m.message);
  return out;
}

void RecordingWindows::Clear() {
  m_messages.clear();
  m_made.clear();
}

}  // namespace qftest
