/*
 * Tests the choice of a skin from folders and zip files, and the unpacking of a zip skin, on real
 * files below the test's game root. The fixture swaps the global skin manager for a fresh one and
 * makes a game mode current; tests then set a chosen name, load the list and ask for colours,
 * which unpacks a zipped skin on first use. The later tests call the unpacker directly and check
 * which entries it writes, when it refuses an archive, and that a refusal leaves no folder behind.
 */
#include "ui/ui_skin_mgr.h"

#include <filesystem>

#include "core/option_services.h"
#include "core/resource_manager.h"
#include "datakit/skin_writer.h"
#include "game/game_mode.h"
#include "ui/controls/control_fixture.h"
#include "ui/zip_skin.h"

namespace uitest {
namespace {

namespace fs = std::filesystem;
using datakit::SkinWriter;

// The program's skin manager on the test's game root, restored afterwards, with a game mode as the
// current mode so that the chosen skin is looked up.
class SkinTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    saved_ = g_skinMgr;
    g_skinMgr = UISkinMgr{};
    g_modeMgr.m_curMode = &gameMode_;
    g_modeMgr.m_curModeType = MT_GAME;
    fs::create_directories(Root() / "skin");
  }
  void TearDown() override {
    g_modeMgr.m_curModeType = MT_LOGIN;
    g_skinMgr = saved_;
    ControlTest::TearDown();
  }
  fs::path Root() const { return data.Root(); }
  // Adds one skin of each sort and two plain files that the list must pass over. The upper-case
  // "ZIP" checks that the extension is matched in either case. Paths given to data.Write start in
  // the data folder, hence the "../" to reach the skin folder beside it.
  void AddSampleSkins() {
    ASSERT_TRUE(SkinWriter::WriteFolder((Root() / "skin/Blue").string(),
                                        SkinWriter::SampleSkinFiles()));
    ASSERT_TRUE(SkinWriter::WriteZip((Root() / "skin/Red.ZIP").string(),
                                     SkinWriter::SampleSkinFiles()));
    data.Write("../skin/notes.txt", "x");
    data.Write("../skin/README", "x");
  }
  UISkinMgr saved_;
  GameMode gameMode_;
};

TEST_F(SkinTest, ListsFoldersAndZipFilesAndFindsTheChosenName) {
  AddSampleSkins();
  // The name has to be set before the list is loaded, because loading is what turns it into an
  // index.
  g_skinMgr.SetChosenName("Red");
  g_skinMgr.LoadSkinList();
  EXPECT_EQ(g_skinMgr.m_names, (std::vector<std::string>{"Blue", "Red"}));
  // Names, paths and zip flags are parallel lists. A folder skin is read where it lies, while the
  // path of a zip skin already names the folder it will be unpacked to.
  EXPECT_EQ(g_skinMgr.m_paths,
            (std::vector<std::string>{"..\\..\\skin\\Blue\\", "..\\..\\_tmpskin_\\Red\\"}));
  EXPECT_EQ(g_skinMgr.m_isZip, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(g_skinMgr.GetCurIndex(), 1);
  // Index -1 stands for the basic skin, which has no entry in the lists.
  EXPECT_EQ(g_skinMgr.GetSkinName(-1), "<Basic Skin>");
  EXPECT_EQ(GetOptionServices().getCurSkinName(), "Red");

  // The skin is removed: the next start uses the basic skin and saves it as the choice.
  fs::remove(Root() / "skin/Red.ZIP");
  g_skinMgr.LoadSkinList();
  EXPECT_EQ(g_skinMgr.GetCurIndex(), -1);
  EXPECT_EQ(GetOptionServices().getCurSkinName(), "<Basic Skin>");
  EXPECT_EQ(g_skinMgr.GetCurSkinPath(), "<Basic Skin>");
}

TEST_F(SkinTest, OnlyAChangedChoiceDropsCachedBitmaps) {
  AddSampleSkins();
  g_skinMgr.LoadSkinList();
  int r, g, b;
  g_skinMgr.GetChipColor(2, 2, &r, &g, &b);  // caches the basic chip
  const size_t cached = GetResourceManager()->GetCachedCount();
  ASSERT_GT(cached, 0u);
  // The basic skin is already the current one, so choosing it again must keep the cache. Index 0
  // is a real change, and bitmaps of the old skin would otherwise stay in use.
  g_skinMgr.SetCurSkin(-1);
  EXPECT_EQ(GetResourceManager()->GetCachedCount(), cached);
  g_skinMgr.SetCurSkin(0);
  EXPECT_LT(GetResourceManager()->GetCachedCount(), cached);
}

TEST_F(SkinTest, ChipColoursFromTheChosenSkinUnpackedOncePerRun) {
  AddSampleSkins();
  g_skinMgr.SetChosenName("Red");
  g_skinMgr.LoadSkinList();
  const struct {
    int x, y, r, g, b;
  } cases[] = {{2, 2, 0, 255, 0}, {40, 2, 255, 0, 0}, {-1, 0, 255, 0, 0}};
  for (const auto& c : cases) {
    // The colours start at -1, so a lookup that writes nothing fails the comparison. An x of -1
    // must give a colour as well, the same red as x 40.
    int r = -1, g = -1, b = -1;
    g_skinMgr.GetChipColor(c.x, c.y, &r, &g, &b);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{c.r, c.g, c.b})) << c.x;
  }
  EXPECT_EQ(g_skinMgr.m_unpackCount, 1);
  EXPECT_TRUE(fs::exists(Root() / "_tmpskin_/Red/colorchip.bmp"));
  // The name ending in ".unpacking" must be gone when the work is done, so that the folder without
  // it stands for a complete skin and can be reused by the next start.
  EXPECT_FALSE(fs::exists(Root() / "_tmpskin_/Red.unpacking"));

  // A later start finds the whole folder of an earlier run and unpacks nothing.
  UISkinMgr next;
  next.SetChosenName("Red");
  next.LoadSkinList();
  next.UnpackZipSkin();
  EXPECT_EQ(next.m_unpackCount, 0);

  g_skinMgr.RemoveUnpackedSkins();
  EXPECT_FALSE(fs::exists(Root() / "_tmpskin_"));
  EXPECT_TRUE(fs::exists(Root() / "skin/Red.ZIP"));
}

TEST_F(SkinTest, ChipColourWithoutAPictureIsBlack) {
  fs::remove_all(Root() / "data");
  // A chip bitmap still in the cache would answer the lookup although its file is gone.
  GetResourceManager()->UnloadAll();
  int r = -1, g = -1, b = -1;
  g_skinMgr.GetChipColor(2, 2, &r, &g, &b);
  EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{0, 0, 0}));
}

// Everything under `folder`, as '/' paths relative to it.
std::vector<std::string> Tree(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    out.push_back(fs::relative(e.path(), folder).generic_string());
  // Directory iteration has no fixed order, so the paths are sorted before they are compared.
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(SkinTest, HostileArchivesWriteNothingOutsideTheirFolder) {
  const std::vector<uint8_t> small = {'o', 'k'};
  // The first five entries are skipped: a parent path, an absolute path, a drive prefix, a path
  // that climbs out through "a", and a link. The last two are written, with the backslash taken as
  // a folder separator.
  const std::vector<SkinWriter::ZipEntry> hostile = {
      {"../x", small},        {"/etc/x", small},      {"C:x", small},
      {"a/../../x", small},   {"link", {'/', 'e', 't', 'c'}, true},
      {"sub\\ok.bmp", small}, {"ok.bmp", small},
  };
  data.Write("../skin/bad.zip", SkinWriter::ZipBytes(hostile));
  // The parent folder is shared with other programs: only a change there counts.
  const fs::path outside = Root().parent_path() / "x";
  const bool outsideBefore = fs::exists(outside);
  ZipSkinReport report = UnpackZipSkinFile("skin\\bad.zip", "_tmpskin_bad");
  EXPECT_EQ(report.result, ZipSkinResult::kOk);
  // Counts files and not folders: the tree below has three entries because "sub" is among them.
  EXPECT_EQ(report.written, 2u);
  EXPECT_EQ(report.skipped, 5u);
  EXPECT_EQ(Tree(Root() / "_tmpskin_bad"), (std::vector<std::string>{"ok.bmp", "sub", "sub/ok.bmp"}));
  EXPECT_FALSE(fs::exists(Root() / "x"));
  EXPECT_EQ(fs::exists(outside), outsideBefore);
  if (outsideBefore) EXPECT_FALSE(fs::is_regular_file(outside));

  // Above a limit the skin is refused whole; a cut archive leaves nothing either.
  data.Write("../skin/big.zip", SkinWriter::ZipBytes({{"a.bmp", small},
                                                     {"b.bmp", std::vector<uint8_t>(5000, 7)}}));
  ZipSkinLimits limits;
  limits.maxEntryBytes = 1000;
  EXPECT_EQ(UnpackZipSkinFile("skin\\big.zip", "_tmpskin_big", limits).result,
            ZipSkinResult::kTooLarge);
  // Back to the defaults, so that the entry limit of 1000 does not decide this case. The two
  // entries add up to 2 + 5000 bytes, above the total of 3000.
  limits = {};
  limits.maxTotalBytes = 3000;
  EXPECT_EQ(UnpackZipSkinFile("skin\\big.zip", "_tmpskin_big", limits).result,
            ZipSkinResult::kTooLarge);
  EXPECT_FALSE(fs::exists(Root() / "_tmpskin_big"));
  EXPECT_FALSE(fs::exists(Root() / "_tmpskin_big.unpacking"));

  std::vector<uint8_t> whole = SkinWriter::ZipBytes({{"a.bmp", std::vector<uint8_t>(3000, 1)},
                                                     {"b.bmp", small}});
  // The cuts fall in the middle, inside the end record that closes a zip file, and after 30 bytes,
  // the length of the fixed part of the first entry's header.
  for (size_t cut : {whole.size() / 2, whole.size() - 10, size_t(30)}) {
    data.Write("../skin/cut.zip", std::vector<uint8_t>(whole.begin(), whole.begin() + long(cut)));
    EXPECT_NE(UnpackZipSkinFile("skin\\cut.zip", "_tmpskin_cut").result, ZipSkinResult::kOk)
        << cut;
    EXPECT_FALSE(fs::exists(Root() / "_tmpskin_cut")) << cut;
  }
}

// Both slashes separate folders, and a trailing one is allowed. Empty names, a leading separator,
// a drive prefix and any "." or ".." part are refused, even where "a/../b" would stay inside the
// folder.
TEST(ZipSkinNameTest, SafeNames) {
  const struct {
    const char* name;
    bool safe;
  } cases[] = {{"a.bmp", true},     {"sub/a.bmp", true}, {"sub\\a.bmp", true}, {"dir/", true},
               {"", false},         {"/a", false},       {"\\a", false},       {"C:a", false},
               {"a/../b", false},   {"..", false},       {"a\\..\\b", false},  {"./a", false}};
  for (const auto& c : cases) EXPECT_EQ(IsSafeZipEntryName(c.name), c.safe) << c.name;
}

}  // namespace
}  // namespace uitest
