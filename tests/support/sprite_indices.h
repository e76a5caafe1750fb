// The palette indices of a sprite's palette image, row by row, for tests that look at what a
// sprite draws.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/formats/spr_res.h"
#include "engine/formats/zero_runs.h"

namespace qftest {

inline std::vector<uint8_t> SpriteIndices(const SprImg& img) {
  std::vector<uint8_t> out;
  size_t pos = 0;
  ZeroRun run;
  while (NextZeroRun(img.coded.data(), img.coded.size(), &pos, &run))
    out.insert(out.end(), run.count, run.index);
  out.resize(size_t(img.width) * size_t(img.height), 0);
  return out;
}

}  // namespace qftest
