// ShowErrorMsg / ShowErrorNumber over the platform's message box.
#include "core/error_msg.h"

#include <atomic>
#include <cstdio>

#include "platform/message_box.h"

namespace {
// Both report functions end in the same message box; the hook held here runs first, on the calling
// thread, and being atomic can be replaced from another thread.
std::atomic<void (*)()> g_beforeBox{nullptr};
}

void SetBeforeErrorBoxHook(void (*hook)()) { g_beforeBox.store(hook); }

void ShowErrorMsg(const char* text) {
  if (auto hook = g_beforeBox.load()) hook();
  plat::MessageBox(text ? text : "", "Error", plat::kMbOk);
}

void ShowErrorNumber(int32_t number) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d\n", number);
  ShowErrorMsg(buf);
}
