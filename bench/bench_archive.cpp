// Archive reading speed: extracting every entry of a generated 200 MB archive (mixed compressed
// and stored entries) against bare zlib uncompress of the same bytes, and name lookups against a
// std::unordered_map of the same names. Each archive has an archive set of its own, so the
// benchmarks can run in any order, repeated or interleaved.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/archive_format.h"
#include "core/archive_set.h"
#include "datakit/archive_writer.h"
#include "platform/clock.h"
#include "platform/fs.h"

namespace {

namespace stdfs = std::filesystem;

// Text-like bytes: words from a small vocabulary, so deflate reaches a realistic ratio.
std::vector<uint8_t> TextLike(size_t n, uint32_t seed) {
  static const char* words[] = {"sprite ", "texture ", "model ",   "alpha ",   "0x1f ",   "map ",
                                "wave ",   "guild ",   "\x01\x02", "\xff\xfe", "ground ", "\n"};
  std::vector<uint8_t> v;
  v.reserve(n + 16);
  uint32_t x = seed * 2654435761u + 1;
  while (v.size() < n) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    const char* w = words[x % 12];
    v.insert(v.end(), w, w + std::strlen(w));
    if (x % 5 == 0) v.push_back(static_cast<uint8_t>(x >> 8));
  }
  v.resize(n);
  return v;
}

struct BigArchive {
  stdfs::path dir;
  std::vector<std::string> names;
  std::vector<uint8_t> file;  // the archive's bytes, for the bare zlib side
  std::vector<datakit::ArchiveWriter::Placed> layout;
  uint64_t realTotal = 0;
  ArchiveSet set;
  BigArchive() {
    dir = stdfs::temp_directory_path() / "qf-bench-archive";
    stdfs::create_directories(dir);
    datakit::ArchiveWriter writer;
    const size_t kEntry = 512 * 1024;
    for (int i = 0; realTotal < 200ull * 1024 * 1024; ++i) {
      std::string name = "data\\bench\\entry" + std::to_string(i) + ".bin";
      writer.Add(name, TextLike(kEntry - (i % 7) * 1000, i), i % 3 == 2 ? 0x00 : 0x01);
      names.push_back(name);
      realTotal += kEntry - (i % 7) * 1000;
    }
    file = writer.Build();
    layout = writer.Layout();
    writer.WriteFile((dir / "big.bxf").string());
    plat::fs::SetRoot(dir.string());
    set.Open("big.bxf");
  }
  ~BigArchive() {
    set.Clear();
    std::error_code ec;
    stdfs::remove_all(dir, ec);
  }
};

BigArchive& Big() {
  static BigArchive big;
  return big;
}

// Every entry through the client's reader, then every entry through bare zlib (stored entries by
// memcpy): the ratio of the two is the reader's overhead.
void BM_ExtractAllVsZlib(benchmark::State& state) {
  BigArchive& big = Big();
  std::vector<uint8_t> out(1 << 20);
  double oursNs = 0, zlibNs = 0;
  for (auto _ : state) {
    uint64_t t0 = plat::PerfCounterNs();
    for (const std::string& name : big.names) {
      uint32_t size = 0;
      ContentBuffer c = big.set.ReadFile(name.c_str(), &size);
      benchmark::DoNotOptimize(c.get());
      if (!c) state.SkipWithError("extraction failed");
    }
    uint64_t t1 = plat::PerfCounterNs();
    for (const auto& p : big.layout) {
      const uint8_t* src = big.file.data() + bxf::kHeaderSize + p.offset;
      if (p.flags & bxf::kFlagCompressed) {
        uLongf got = p.realSize;
        uncompress(out.data(), &got, src, p.compressedSize);
      } else {
        std::memcpy(out.data(), src, p.realSize);
      }
      benchmark::DoNotOptimize(out.data());
    }
    uint64_t t2 = plat::PerfCounterNs();
    oursNs += static_cast<double>(t1 - t0);
    zlibNs += static_cast<double>(t2 - t1);
  }
  state.counters["ours_ms"] = oursNs / 1e6 / static_cast<double>(state.iterations());
  state.counters["zlib_ms"] = zlibNs / 1e6 / static_cast<double>(state.iterations());
  state.counters["ratio"] = oursNs / zlibNs;
  state.counters["MB"] = static_cast<double>(big.realTotal) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ExtractAllVsZlib)->Unit(benchmark::kMillisecond)->Iterations(3);

struct ManyNames {
  stdfs::path dir;
  std::vector<std::string> names;
  std::unordered_map<std::string, int> map;
  ArchiveSet set;
  ManyNames() {
    dir = stdfs::temp_directory_path() / "qf-bench-names";
    stdfs::create_directories(dir);
    datakit::ArchiveWriter writer;
    for (int i = 0; i < 100000; ++i) {
      char name[96];
      std::snprintf(name, sizeof name, "data\\texture\\folder%03d\\file%06d.bmp", i % 500, i);
      names.push_back(name);
      writer.Add(name, std::vector<uint8_t>(), 0x00);
    }
    // Built apart from the query strings, so its nodes do not sit beside them in memory.
    for (size_t i = 0; i < names.size(); ++i) map.emplace(names[i], static_cast<int>(i));
    writer.WriteFile((dir / "names.bxf").string());
    plat::fs::SetRoot(dir.string());
    set.Open("names.bxf");
  }
  ~ManyNames() {
    set.Clear();
    std::error_code ec;
    stdfs::remove_all(dir, ec);
  }
};

ManyNames& Names() {
  static ManyNames names;
  return names;
}

void BM_ArchiveLookup(benchmark::State& state) {
  ManyNames& n = Names();
  size_t i = 0, found = 0;
  for (auto _ : state) {
    found += n.set.Contains(n.names[i].c_str());
    i = (i + 7919) % n.names.size();
  }
  if (found != static_cast<size_t>(state.iterations())) state.SkipWithError("a name was not found");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_ArchiveLookup);

void BM_UnorderedMapLookup(benchmark::State& state) {
  ManyNames& n = Names();
  size_t i = 0, found = 0;
  for (auto _ : state) {
    found += n.map.find(n.names[i]) != n.map.end();
    i = (i + 7919) % n.names.size();
  }
  if (found != static_cast<size_t>(state.iterations())) state.SkipWithError("a name was not found");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_UnorderedMapLookup);

}  // namespace

BENCHMARK_MAIN();
