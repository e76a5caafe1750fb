// SecureWipe: a plain memset followed by a compiler barrier that claims to read the memory, so
// the stores cannot be dropped as dead.
#include "core/crypto/secure_wipe.h"

#include <cstring>

void SecureWipe(void* data, size_t size) {
  if (!data || size == 0) return;
  std::memset(data, 0, size);
  __asm__ __volatile__("" : : "r"(data) : "memory");
}
