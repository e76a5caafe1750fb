// Hexadecimal text <-> bytes for the digest and cipher tests.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace qftest {

// Takes two digits per byte, so an odd last digit is dropped: "abc" gives the single byte 0xab.
// std::stoi throws on a pair it cannot convert.
inline std::vector<uint8_t> FromHex(const std::string& hex) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return out;
}

inline std::string ToHex(const uint8_t* data, size_t size) {
  std::string out;
  // Room for two digits and the terminating zero.
  char digits[3];
  for (size_t i = 0; i < size; ++i) {
    std::snprintf(digits, sizeof(digits), "%02x", data[i]);
    out += digits;
  }
  return out;
}

inline std::string ToHex(const std::vector<uint8_t>& data) {
  return ToHex(data.data(), data.size());
}

}  // namespace qftest
