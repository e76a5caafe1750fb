// The lengths at which reader tests cut a valid file: every length of the first 96 bytes and of
// the last 32, and every fifth length between (5 is odd and prime to 4, so the cuts fall at every
// offset within the 4-byte fields over the file).
#pragma once

#include <cstddef>
#include <vector>

namespace qftest {

inline std::vector<size_t> TruncationSizes(size_t full) {
  std::vector<size_t> sizes;
  for (size_t n = 1; n < full; n += (n < 96 || n + 32 >= full) ? 1 : 5) sizes.push_back(n);
  return sizes;
}

}  // namespace qftest
