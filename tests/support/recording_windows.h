// Windows that record what they are told, for the tests of code that opens windows whose classes
// are not built yet (or that a test wants to watch instead): while a RecordingWindows lives,
// MakeWindow builds, for each id it names, a placeholder that keeps every message it receives
// with its arguments and a copy of what a pointer argument points at (the test's decoder reads
// it during the call: the sender's data need not outlive it).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class UIWindow;

namespace qftest {

struct WindowMsg {
  int message = 0;
  intptr_t a[4] = {};
  std::string data;  // what the decoder copied ("" without one)
};

class RecordingWindows {
 public:
  // Reads what the arguments of a message point at; "" for a message without pointers.
  using Decoder = std::function<std::string(int windowId, int message, const intptr_t* args)>;
  explicit RecordingWindows(std::vector<int> ids, Decoder decoder = nullptr);
  // Deletes the windows of the ids and gives MakeWindow back the classes it had for them.
  ~RecordingWindows();
  RecordingWindows(const RecordingWindows&) = delete;
  RecordingWindows& operator=(const RecordingWindows&) = delete;

  // The messages the windows of `id` received, in order, over every window made for the id; the
  // manager's layout record at creation is left out.
  const std::vector<WindowMsg>& Of(int id) { return m_messages[id]; }
  // The ids of the messages of `id`, in order.
  std::vector<int> MessageIds(int id);
  // How many windows were made for the id.
  int MadeCount(int id) { return m_made[id]; }
  void Clear();

  // Decoders for the common pointer arguments.
  static std::string Text(intptr_t a) { return a ? reinterpret_cast<const char*>(a) : ""; }
  static std::string Bytes(intptr_t a, size_t n) {
    return a ? std::string(reinterpret_cast<const char*>(a), n) : "";
  }

 private:
  friend class RecordingWnd;
  friend UIWindow* MakeRecordingWnd(int32_t id);
  std::vector<int> m_ids;
  std::vector<UIWindow* (*)(int32_t)> m_savedFactories;
  Decoder m_decoder;
  std::map<int, std::vector<WindowMsg>> m_messages;
  std::map<int, int> m_made;
};

}  // namespace qftest
