// The demo servers' answers as the client frames them: their ids in order, each answer checked to
// have the client's length for its id (a variable one its own length field).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/byte_order.h"
#include "net/packet_length_table.h"
#include "testserver/test_server.h"

inline std::vector<uint16_t> AnswerIds(const std::vector<testserver::Bytes>& sent) {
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
