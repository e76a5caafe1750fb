// The machine's memory size, for the low-memory defaults.
#pragma once

#include <cstdint>

namespace plat {

// Total physical memory in bytes (0 when it cannot be read).
uint64_t TotalPhysicalMemory();

}  // namespace plat
