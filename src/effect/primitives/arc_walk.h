// The edge walk of the arc-shaped kinds: the edges of an arc every arc / divisor whole degrees
// from a start angle, the edge index held at a last value.
#pragma once

#include <cstdint>

#include "effect/primitives/primitive_part.h"

namespace prim {

// Calls edge(j, a) for the edges of an arc every step = arc / divisor whole degrees from a start
// angle: edge n at a = start + n * step wrapped into 0-359, while n * step <= arc (`throughEnd`)
// or < arc, its index j = n held at lastEdge once it gets there, so an arc that is not a
// multiple of the divisor walks on to its end, the last edges with the index lastEdge. On a
// closed ring (arc 360) the edges with the index lastEdge lie exactly on the start. A negative
// arc, or one smaller than the divisor (no whole step), walks no edge; no arc walks more than
// 2 x divisor + 1 edges. Only the first edge has the index 0.
template <typename Edge>
void WalkArc(int32_t arc, int32_t divisor, int32_t lastEdge, int64_t start, bool throughEnd,
             Edge&& edge) {
  if (arc < 0 || divisor <= 0) return;
  const int32_t step = arc / divisor;
  if (step == 0) return;
  int32_t n = 0;
  for (int64_t d = 0; throughEnd ? d <= arc : d < arc; ++n, d += step) {
    const int32_t j = n < lastEdge ? n : lastEdge;
    edge(j, Wrap360(arc == 360 && j == lastEdge ? start : start + d));
  }
}

}  // namespace prim
