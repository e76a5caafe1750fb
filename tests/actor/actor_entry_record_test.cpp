// ActorEntryRecord: Clear keeps the first and the tenth word; the standing entry's fill.
#include "actor/actor_entry_record.h"

#include <gtest/gtest.h>

#include <cstring>

#include "net/game_packet_decoding.h"
#include "support/game_packet_writer.h"

namespace {

// The record is seen as 27 plain words, so a field added or moved shows up as a size or index
// mismatch.
TEST(ActorEntryRecord, ClearKeepsTheFirstAndTenthWords) {
  ActorEntryRecord r;
  // A non-zero fill makes kept words differ from cleared ones.
  std::memset(&r, 0x7F, sizeof r);
  r.Clear();
  static_assert(sizeof(ActorEntryRecord) == 27 * 4);
  int32_t words[27];
  std::memcpy(words, &r, sizeof words);
  for (int i = 0; i < 27; ++i) EXPECT_EQ(words[i], i == 0 || i == 9 ? 0x7F7F7F7F : 0) << i;
}

TEST(ActorEntryRecord, FilledFromAStandingEntry) {
  StandEntryFields f = qftest::SampleStandEntry(0x80000001u);
  // The 24 bits hold x in ten, y in ten and the direction in four: FF FF F3 reads as 1023, 1023
  // and 3.
  f.position[0] = 0xFF;
  f.position[1] = 0xFF;
  f.position[2] = 0xF3;
  const ActorEntryRecord r = MakeStandEntryRecord(f);
  EXPECT_EQ(static_cast<uint32_t>(r.actorId), 0x80000001u);
  EXPECT_EQ(r.cellX, 1023);
  EXPECT_EQ(r.cellY, 1023);
  EXPECT_EQ(r.dir, 3);
  EXPECT_EQ(r.job, f.job);
  EXPECT_EQ(r.head, f.head);
  EXPECT_EQ(r.sex, 1);
  EXPECT_EQ(r.guildId, static_cast<int32_t>(f.guildId));
  EXPECT_EQ(r.effectState, f.effectState);
  EXPECT_EQ(r.state, f.state);
  EXPECT_EQ(r.xSize, f.xSize);
}

}  // namespace
