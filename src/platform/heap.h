// Returning freed heap memory to the system (after large frees such as a texture purge).
#pragma once

namespace plat {

void CompactHeap();

}  // namespace plat
