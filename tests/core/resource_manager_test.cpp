// Resource manager: one object per path however it is spelt, the folder prefix, the alias retry
// and table, the unload passes with the idle rule on the fake clock, reloads, and concurrent
// GetRes calls.
#include "core/resource_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "support/temp_game_root.h"
#include "datakit/archive_writer.h"
#include "platform/testing/fake_clock.h"
#include "support/message_box_script.h"

namespace {

// Counts the living TestRes objects, prototypes included, so a test can see leaks and early
// deletes. It is atomic because the thread test may create objects on either thread.
std::atomic<int> g_live{0};

// A resource that keeps its file's bytes and counts its loads.
class TestRes : public Resource {
 public:
  TestRes() { ++g_live; }
  ~TestRes() override { --g_live; }
  Resource* Clone() override { return new TestRes; }
  bool Load(const char* path) override {
    // Counted before the open, so a failed attempt shows up too; the alias test relies on this.
    ++loads;
    paths.push_back(path);
    File file;
    if (!file.Open(path, File::kModeRead)) return false;
    // The explicit size keeps zero bytes in the content and makes an empty file a successful load.
    content.assign(reinterpret_cast<const char*>(file.GetBuf()), file.GetSize());
    return true;
  }
  void Reset() override { content.clear(); }
  int loads = 0;
  std::vector<std::string> paths;
  std::string content;
};

class QuietRes : public TestRes {
 public:
  // Without its own Clone the cached objects would be plain TestRes and would report missing files
  // again.
  Resource* Clone() override { return new QuietRes; }
  void OnLoadError(const char*) override {}
};

class ResourceManagerTest : public ::testing::Test {
 protected:
  // The manager makes its objects by cloning these prototypes, so they have to outlive its use of
  // them. The folder given here is put before a bare name: "x.spr" becomes "sprite\x.spr".
  void SetUp() override {
    manager_.RegisterType("spr", "sprite\\", &sprProto_);
    manager_.RegisterType("ebm", "..\\_tmpEmblem\\", &ebmProto_);
  }
  TestRes* Get(const char* name, bool reload = false) {
    // The cast holds because both prototypes registered in SetUp clone to TestRes or a class
    // derived from it.
    return static_cast<TestRes*>(manager_.GetRes(name, reload));
  }
  TempGameRoot root_;
  plat::testing::FakeClock clock_{100000};
  TestRes sprProto_;
  QuietRes ebmProto_;
  // Declared last, so it is destroyed first, while the prototypes, the clock and the game root
  // still exist.
  ResourceManager manager_;
};

}  // namespace

// RegisterType returns the type's index, or -1 if the extension is already registered. The index
// of a known extension does not depend on the order of registration: "act" still gets 0 after the
// unknown "xyz" has been given 17.
TEST_F(ResourceManagerTest, TypesKeepTheirFixedIndices) {
  EXPECT_EQ(manager_.GetTypeIndex("spr"), 14);
  EXPECT_EQ(manager_.GetTypeIndex("ebm"), 6);
  EXPECT_EQ(manager_.GetTypeIndex("act"), -1);  // known, but its reader has not registered
  EXPECT_EQ(manager_.RegisterType("spr", "sprite\\", &sprProto_), -1);
  TestRes other;
  EXPECT_EQ(manager_.RegisterType("xyz", "", &other), 17);
  EXPECT_EQ(manager_.RegisterType("act", "sprite\\", &other), 0);
}

// The cache key is the lower-case path with its folder, so a name with or without "sprite\" and in
// any case leads to the same entry. The load count of 1 shows that the later calls never went back
// to the file.
TEST_F(ResourceManagerTest, OneObjectPerPathHoweverSpelt) {
  root_.Write("data/sprite/x.spr", "sprite bytes");
  TestRes* a = Get("Sprite\\X.SPR");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(Get("sprite\\x.spr"), a);
  EXPECT_EQ(Get("x.spr"), a);
  EXPECT_EQ(a->loads, 1);
  EXPECT_STREQ(a->GetName(), "sprite\\x.spr");
  EXPECT_EQ(a->content, "sprite bytes");
  EXPECT_EQ(a->GetTypeIndex(), 14);
  EXPECT_EQ(a->GetLastUseTime(), 100000u);
  // The emblem folder leaves the data folder.
  root_.Write("_tmpEmblem/g_1_2.ebm", "emblem");
  TestRes* e = Get("g_1_2.ebm");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->content, "emblem");
}

TEST_F(ResourceManagerTest, UnknownNamesGiveNullSilently) {
  // 204 characters with a registered extension: the name is refused for its length alone.
  const std::string longName = std::string(200, 'a') + ".spr";
  for (const char* name : {"nodot", "x.xyz", "x.act", "x.", longName.c_str()}) {
    EXPECT_EQ(manager_.GetRes(name), nullptr) << name;
  }
  EXPECT_EQ(manager_.GetRes(nullptr), nullptr);
  EXPECT_FALSE(manager_.Exists("x.xyz"));
}

TEST_F(ResourceManagerTest, MissingFilesUseTheAliasOrAreReportedOnce) {
  root_.Write("data/ResNameTable.txt",
              "# comment line without a pair\n"
              "old.spr#new.spr#\r\n"
              "old.spr#other.spr#\n"
              "abcg@h.spr#at.spr#\n"
              "UPPER.spr#new.spr#\n");
  root_.Write("data/sprite/new.spr", "new");
  root_.Write("data/sprite/at.spr", "at");
  manager_.LoadNameTable();
  EXPECT_EQ(manager_.GetAlias("old.spr"), "new.spr");  // the first definition wins
  // The table key lacks the "def" of the requested name and still matches it.
  EXPECT_EQ(manager_.GetAlias("abcdefg@h.spr"), "at.spr");
  EXPECT_EQ(manager_.GetAlias("none.spr"), "none.spr");

  TestRes* r = Get("OLD.spr");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->content, "new");
  // The object carries the path it was loaded from, not the name that was asked for.
  EXPECT_STREQ(r->GetName(), "sprite\\new.spr");
  ASSERT_NE(Get("abcdefg@h.spr"), nullptr);
  {
    qftest::MessageBoxScript boxes;
    boxes.Expect("ResourceError : Can't find file upper.spr");
    // The request is lowered to "upper.spr" before the lookup, while the table keeps "UPPER.spr"
    // as written. No alias is found, and the message shows the lowered name.
    EXPECT_EQ(Get("UPPER.spr"), nullptr);  // table keys only match lower-case names
    EXPECT_TRUE(boxes.AllSeen());
    EXPECT_EQ(boxes.Calls().size(), 1u);
  }
  {
    qftest::MessageBoxScript boxes;
    boxes.Expect("ResourceError : Can't find file missing.spr");
    EXPECT_EQ(Get("missing.spr"), nullptr);
    EXPECT_EQ(boxes.Calls().size(), 1u);
  }
  // Emblems report nothing; the unexpected-box handler would fail the test otherwise.
  EXPECT_EQ(Get("missing.ebm"), nullptr);
  // The cached ones are new.spr and at.spr. The failed requests for upper.spr, missing.spr and
  // missing.ebm must have left no object behind.
  EXPECT_EQ(g_live.load(), 2 + 2);  // two prototypes, two cached
}

TEST_F(ResourceManagerTest, AnAliasedNameLoadsOnceAndItsOwnFileStillComesFirst) {
  root_.Write("data/ResNameTable.txt", "old.spr#new.spr#\r\n");
  root_.Write("data/sprite/new.spr", "new");
  manager_.LoadNameTable();
  TestRes* first = Get("old.spr");
  ASSERT_NE(first, nullptr);
  // Every repeat has to find the aliased object without another load attempt, in either spelling.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(Get(i % 2 ? "OLD.SPR" : "old.spr"), first);
  EXPECT_EQ(Get("new.spr"), first);
  // The same object is tried twice: opening old.spr fails, then new.spr succeeds. A third load
  // would mean that the repeats above had tried the missing file again.
  EXPECT_EQ(first->loads, 2);  // its own name, then the alias
  EXPECT_EQ(manager_.GetCachedCount(), 1u);
  EXPECT_EQ(g_live.load(), 2 + 1);

  // A file under the name itself, once it exists, is what the name loads.
  root_.Write("data/sprite/old.spr", "own");
  // The earlier alias result must not hide the new file, so the name's own path has to be looked
  // at again even after an alias has served it. The object under new.spr stays as it was.
  TestRes* own = Get("old.spr");
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->content, "own");
  EXPECT_EQ(Get("old.spr"), own);
  EXPECT_EQ(Get("new.spr"), first);
}

// Three passes with different rules: UnloadAllUnused and UnloadUnusedOfType ignore the idle time,
// UnloadUnused respects it. None of them may take a resource that is still referenced, since its
// holder would be left with a dangling pointer.
TEST_F(ResourceManagerTest, UnloadPassesSpareReferencedAndRecentResources) {
  root_.Write("data/sprite/a.spr", "a");
  root_.Write("data/sprite/b.spr", "b");
  TestRes* a = Get("a.spr");
  ASSERT_NE(Get("b.spr"), nullptr);
  a->AddRef();
  manager_.UnloadAllUnused();
  EXPECT_EQ(manager_.GetCachedCount(), 1u);  // b went, a is held
  clock_.Advance(20000);
  // The 20000 ms spent in use exceed the idle limit. Without the stamp on release the next pass
  // would drop the resource at once.
  a->Release();  // stamps the use time
  manager_.UnloadUnused();
  EXPECT_EQ(manager_.GetCachedCount(), 1u);
  clock_.Advance(ResourceManager::kIdleMs);
  manager_.UnloadUnused();
  EXPECT_EQ(manager_.GetCachedCount(), 1u);  // exactly 15000 ms is not yet idle
  clock_.Advance(1);
  manager_.UnloadUnused();
  EXPECT_EQ(manager_.GetCachedCount(), 0u);

  // Idle time is measured across the clock's wrap and just after it starts.
  for (uint32_t start : {0xFFFFF000u, 1000u}) {
    clock_.Set(start);
    ASSERT_NE(Get("a.spr"), nullptr);
    clock_.Advance(8000);
    manager_.UnloadUnused();
    EXPECT_EQ(manager_.GetCachedCount(), 1u) << start;
    clock_.Advance(8000);
    manager_.UnloadUnused();
    EXPECT_EQ(manager_.GetCachedCount(), 0u) << start;
  }

  ASSERT_NE(Get("a.spr"), nullptr);
  ASSERT_NE(Get("b.spr"), nullptr);
  manager_.UnloadUnusedOfType("bmp");  // not registered: nothing
  manager_.UnloadUnusedOfType("xyz");
  EXPECT_EQ(manager_.GetCachedCount(), 2u);
  // Both were loaded a moment ago and go all the same.
  manager_.UnloadUnusedOfType("spr");
  EXPECT_EQ(manager_.GetCachedCount(), 0u);
}

// A reload does not replace the cached object: holders of the old pointer keep it, and a plain
// request still returns the first one. The manager must nevertheless remember the fresh object, or
// nobody would free it.
TEST_F(ResourceManagerTest, ReloadGivesAFreshObjectThatIsStillFreed) {
  root_.Write("data/sprite/a.spr", "one");
  TestRes* first = Get("a.spr");
  ASSERT_NE(first, nullptr);
  root_.Write("data/sprite/a.spr", "two");
  TestRes* fresh = Get("a.spr", true);
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, first);
  EXPECT_EQ(fresh->content, "two");
  EXPECT_EQ(Get("a.spr"), first);
  int before = g_live.load();
  manager_.UnloadAll();
  // Two fewer: the first object and the reloaded one. Both pointers dangle from here on.
  EXPECT_EQ(g_live.load(), before - 2);
  EXPECT_EQ(manager_.GetCachedCount(), 0u);
}

// Exists has three sources: a cached object, a loose file and an archive entry. For a cached
// object it also renews the use time, which puts off its idle unload: 100000 + 500 gives 100500.
TEST_F(ResourceManagerTest, ExistsStampsCachedResourcesAndAsksTheFileLayer) {
  root_.Write("data/sprite/a.spr", "a");
  datakit::ArchiveWriter writer;
  writer.Add("data\\sprite\\packed.spr", std::string("p"));
  root_.Write("sdata.bxf", writer.Build());
  GetArchiveSet().Open("sdata.bxf");
  EXPECT_TRUE(manager_.Exists("A.spr"));
  EXPECT_TRUE(manager_.Exists("packed.spr"));
  EXPECT_FALSE(manager_.Exists("none.spr"));
  TestRes* a = Get("a.spr");
  clock_.Advance(500);
  EXPECT_TRUE(manager_.Exists("sprite\\a.spr"));
  EXPECT_EQ(a->GetLastUseTime(), 100500u);
  Resource* packed = manager_.GetRes("packed.spr");
  ASSERT_NE(packed, nullptr);
  EXPECT_EQ(static_cast<TestRes*>(packed)->content, "p");
  manager_.Unload(packed);
  TestRes loose;
  // The object lives on the stack, so deleting it here would be fatal. Unload has to find a
  // resource in its cache before it frees anything.
  manager_.Unload(&loose);  // not cached: nothing happens
  EXPECT_EQ(manager_.GetCachedCount(), 1u);
  manager_.Unload(a);
  EXPECT_EQ(manager_.GetCachedCount(), 0u);
}

TEST_F(ResourceManagerTest, TwoThreadsShareOneObjectPerName) {
  datakit::ArchiveWriter writer;
  for (int i = 0; i < 40; ++i) {
    writer.Add("data\\sprite\\s" + std::to_string(i) + ".spr",
               std::string(1000 + i, static_cast<char>('a' + i % 26)), i % 2 ? 0x03 : 0x01);
  }
  root_.Write("sdata.bxf", writer.Build());
  GetArchiveSet().Open("sdata.bxf");
  std::vector<Resource*> seen[2];
  std::atomic<int> bad{0};
  auto worker = [&](int t) {
    for (int round = 0; round < 50; ++round) {
      for (int i = 0; i < 40; ++i) {
        // The threads walk the names in opposite directions, so in the first round they meet near
        // the middle and compete for entries not yet loaded.
        int n = t ? 39 - i : i;
        std::string name = "s" + std::to_string(n) + ".spr";
        auto* r = static_cast<TestRes*>(manager_.GetRes(name.c_str()));
        // The content is checked right after the call: an object must not be handed to one thread
        // while the other is still loading it. Failures are only counted here and asserted after
        // the join.
        if (!r || r->content != std::string(1000 + n, static_cast<char>('a' + n % 26))) ++bad;
        if (round == 49) seen[t].push_back(r);
      }
    }
  };
  std::thread other(worker, 1);
  worker(0);
  other.join();
  EXPECT_EQ(bad.load(), 0);
  // Thread 1 collected its pointers from s39 down to s0; reversed, both lists are in the same
  // order and can be compared by address.
  std::reverse(seen[1].begin(), seen[1].end());
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(manager_.GetCachedCount(), 40u);
}

TEST_F(ResourceManagerTest, ArchiveEntriesReachFileAndGetResByteExact) {
  std::string large(3 << 20, '\0');
  // A pattern that varies along the 3 MiB, so that a shifted, repeated or cut-off part would show
  // up in the comparison.
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>((i * 7919) >> 5);
  const std::string korean = "\xB0\xA1\xB3\xAA.spr";  // 가나.spr
  struct Item {
    std::string name;
    std::string content;
  } items[] = {{"empty.spr", ""}, {"large.spr", large}, {korean, "korean"}};
  for (uint32_t version : {0x200u, 0x103u}) {
    // Both versions are written to the same file name. Without clearing the archive set and the
    // cache, the second round could be answered with data from the first.
    GetArchiveSet().Clear();
    manager_.UnloadAll();
    datakit::ArchiveWriter writer(version);
    for (const Item& item : items) writer.Add("data\\sprite\\" + item.name, item.content, 0x01);
    root_.Write("sdata.bxf", writer.Build());
    ASSERT_TRUE(GetArchiveSet().Open("sdata.bxf"));
    for (const Item& item : items) {
      File file;
      // The entry is stored as "data\sprite\..." but opened without "data\": the file layer adds
      // that folder itself.
      ASSERT_TRUE(file.Open(("sprite\\" + item.name).c_str(), File::kModeRead)) << item.name;
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.GetBuf()), file.GetSize()),
                item.content);
      TestRes* r = Get(item.name.c_str());
      ASSERT_NE(r, nullptr) << item.name;
      EXPECT_EQ(r->content, item.content) << item.name;
    }
  }
}
