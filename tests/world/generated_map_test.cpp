// The data kit's generated maps: each seed lays its own ground (heights and tile textures), and
// the home map's seed keeps the ground it has always had, so that its pictures stay as they are.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "datakit/map_generator.h"
#include "datakit/warp_maps.h"

namespace {

uint64_t Fnv(const std::vector<uint8_t>& bytes) {
  uint64_t h = 1469598103934665603ull;
  for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

// The map's file with the extension `ext`.
std::vector<uint8_t> MapFile(const datakit::MapGeneratorDesc& d, const std::string& ext) {
  for (const datakit::SampleFile& f : datakit::MapGenerator::Files(d))
    if (f.name == d.name + ext) return f.bytes;
  ADD_FAILURE() << "no " << d.name << ext;
  return {};
}

datakit::MapGeneratorDesc HomeMap() {
  datakit::MapGeneratorDesc d;
  d.name = "demo";
  d.width = d.height = 50;
  d.models = 24;
  d.seed = 7;
  return d;
}

TEST(GeneratedMap, TheHomeSeedKeepsItsGround) {
  const datakit::MapGeneratorDesc home = HomeMap();
  EXPECT_EQ(Fnv(MapFile(home, ".gnd")), 3459297717792169637ull);
  EXPECT_EQ(Fnv(MapFile(home, ".gat")), 7432743488033235977ull);
}

TEST(GeneratedMap, EachSeedLaysItsOwnGround) {
  std::vector<datakit::MapGeneratorDesc> maps = datakit::WarpMaps(false);
  maps.insert(maps.begin(), HomeMap());
  for (uint32_t seed : {1u, 2u, 8u, 25u}) {
    datakit::MapGeneratorDesc other = maps[1];
    other.name = "seed" + std::to_string(seed);
    other.seed = seed;
    maps.push_back(other);
  }
  // Same size, so only the seed tells the grounds apart.
  for (size_t i = 0; i < maps.size(); ++i)
    for (size_t j = i + 1; j < maps.size(); ++j) {
      SCOPED_TRACE(maps[i].name + " and " + maps[j].name);
      ASSERT_EQ(maps[i].width, maps[j].width);
      EXPECT_NE(MapFile(maps[i], ".gnd"), MapFile(maps[j], ".gnd"));
      EXPECT_NE(MapFile(maps[i], ".gat"), MapFile(maps[j], ".gat"));
    }
}

}  // namespace
