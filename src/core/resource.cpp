// Resource base: the default load-from-memory refusal and the load-error report.
#include "core/resource.h"

#include <cstdio>

#include "core/error_msg.h"
#include "platform/clock.h"

bool Resource::LoadFromMemory(const char*, const uint8_t*, uint32_t) { return false; }

void Resource::OnLoadError(const char* name) {
  char text[512];
  std::snprintf(text, sizeof text, "ResourceError : Can't find file %s\n", name ? name : "");
  ShowErrorMsg(text);
}

void Resource::Release() {
  m_lastUseTime = plat::TimeMs();
  --m_refCount;
}
