// SecureWipe: volatile stores survive dead-store elimination.
#include "core/crypto/secure_wipe.h"

void SecureWipe(void* data, size_t size) {
  volatile unsigned char* p = static_cast<volatile unsigned char*>(data);
  while (size--) *p++ = 0;
}
