// What a demo server sent, as the client would take it: the answers' ids, each answer checked to
// have the length the client's packet-length table gives its id (a variable one: its length field).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/byte_order.h"
#include "net/packet_length_table.h"
#include "testserver/test_server.h"

namespace qftest {

inline std::vector<uint16_t> AnswerIdsAtClientLengths(const std::vector<testserver::Bytes>& sent) {
  std::vector<uint16_t> ids;
  for (const testserver::Bytes& b : sent) {
    const uint16_t got = ReadU16(b.data());
    ids.push_back(got);
    if (GetPacketLengthTable().IsVariable(got))
      EXPECT_EQ(size_t(ReadU16(&b[2])), b.size()) << std::hex << got;
    else
      EXPECT_EQ(int(b.size()), GetPacketLength(got)) << std::hex << got;
  }
  return ids;
}

}  // namespace qftest
