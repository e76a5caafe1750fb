// The packet-length table against its published counts, the ids it leaves out and sample rows.
#include "net/packet_length_table.h"

#include <gtest/gtest.h>

#include <vector>

// Asks about each 16-bit id, so a stray entry outside 0x0064 to 0x0435 fails as surely as a lost
// one inside. The numbers must agree: that range spans 978 ids, and the 27 listed as missing leave
// the 951 of Count(). Changing the table means updating the count and the list together.
TEST(PacketLengthTable, CountsAndMissingIds) {
  const PacketLengthTable& t = GetPacketLengthTable();
  EXPECT_EQ(t.Count(), 951);
  int variable = 0;
  std::vector<int32_t> missing;
  for (int32_t id = 0; id <= 0xFFFF; ++id) {
    if (t.IsVariable(id)) ++variable;
    bool inRange = id >= 0x0064 && id <= 0x0435;
    if (inRange && !t.Contains(id)) missing.push_back(id);
    if (!inRange) {
      EXPECT_FALSE(t.Contains(id)) << id;
    }
  }
  EXPECT_EQ(variable, 416);
  const std::vector<int32_t> expected = {0x008F, 0x00AD, 0x0186, 0x020B, 0x020C, 0x0211, 0x026E,
                                         0x0275, 0x0276, 0x02A0, 0x02A1, 0x02A3, 0x02A4, 0x02A6,
                                         0x02A7, 0x02A8, 0x02A9, 0x02AE, 0x02AF, 0x02BD, 0x02BE,
                                         0x02BF, 0x02C0, 0x02C3, 0x03DF, 0x03E0, 0x03E1};
  EXPECT_EQ(missing, expected);
}

TEST(PacketLengthTable, LookupAndSenderLengths) {
  struct Case {
    int32_t id;
    // -1 marks a variable-length packet and 0 an id without an entry.
    int table;   // Lookup
    // Both of those normally become 2 here, but 0x02BF and 0x02C0 have no entry and still give 12
    // and 4.
    int sender;  // GetPacketLength
  };
  const Case cases[] = {
      {0x0064, 55, 55},   {0x0069, -1, 2},    {0x006F, 2, 2},   {0x0066, 3, 3},
      {0x0089, 8, 8},     {0x008C, 11, 11},   {0x00A2, 15, 15}, {0x016E, 186, 186},
      {0x0219, 282, 282}, {0x0282, 284, 284}, {0x02EC, 67, 67}, {0x035C, 2, 2},
      {0x03DE, 18, 18},   {0x0435, -1, 2},    {0x02BF, 0, 12},  {0x02C0, 0, 4},
      {0x008F, 0, 2},     {0x0000, 0, 2},     {0x0436, 0, 2},   {-5, 0, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetPacketLengthTable().Lookup(c.id), c.table) << std::hex << c.id;
    EXPECT_EQ(GetPacketLength(c.id), c.sender) << std::hex << c.id;
  }
  // The id is stored low byte first, so EC 02 reads as 0x02EC.
  const uint8_t packet[2] = {0xEC, 0x02};
  EXPECT_EQ(GetPacketId(packet), 0x02EC);
}
