// Heap compaction through glibc.
#include "platform/heap.h"

#include <malloc.h>

namespace plat {

void CompactHeap() { malloc_trim(0); }

}  // namespace plat
