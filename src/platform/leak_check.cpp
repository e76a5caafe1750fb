// KeepGlDriversForLeakCheck: pins the loaded DRI modules with RTLD_NODELETE in sanitizer builds.
#include "platform/leak_check.h"

#if defined(__SANITIZE_ADDRESS__)
#define QF_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QF_LEAK_CHECKED 1
#endif
#endif

#ifdef QF_LEAK_CHECKED
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

namespace plat {

void KeepGlDriversForLeakCheck() {
#ifdef QF_LEAK_CHECKED
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const char* name = info->dlpi_name;
        // A module already loaded gains a reference it never drops: RTLD_NOLOAD loads nothing.
        if (name && std::strstr(name, "/dri/") && std::strstr(name, "_dri.so"))
          dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
#endif
}

}  // namespace plat
