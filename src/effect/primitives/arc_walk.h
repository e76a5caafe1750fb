// The edge walk of the arc-shaped kinds: the edges of an arc every arc / divisor whole degrees
// from a start angle, capped so that no walk passes a fixed number of edges.
#pragma once

#include <cstdint>

#include "effect/primitives/primitive_part.h"

namespace prim {

// Calls edge(j, a) for edge j = 0, 1, ... at a = start + j * step wrapped into 0-359, with
// step = arc / divisor: while j * step <= arc (`throughEnd`) or < arc, j never above lastEdge.
// A closed ring (arc 360) puts its edge lastEdge exactly on the start. A negative arc, or one
// smaller than the divisor (no whole step), walks no edge.
template <typename Edge>
void WalkArc(int32_t arc, int32_t divisor, int32_t lastEdge, int64_t start, bool throughEnd,
             Edge&& edge) {
  if (arc < 0 || divisor <= 0) return;
  const int32_t step = arc / divisor;
  if (step == 0) return;
  for (int32_t j = 0, d = 0; j <= lastEdge && (throughEnd ? d <= arc : d < arc); ++j, d += step)
    edge(j, Wrap360(arc == 360 && j == lastEdge ? start : start + d));
}

}  // namespace prim
