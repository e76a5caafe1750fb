// Clearing of secret bytes (passwords, keys, cipher state) that the compiler may not drop.
#pragma once

#include <cstddef>

// Sets `size` bytes at `data` to zero through volatile stores.
void SecureWipe(void* data, size_t size);
