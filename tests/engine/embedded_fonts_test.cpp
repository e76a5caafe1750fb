// Embedded fonts: the start-up join loads the nine data-kit files in order from the game folder's
// data folder; a missing file shows its full path and ends the program with exit code 1 after the
// files before it loaded; without the library nothing is opened; the stream reader's edge cases;
// and, on FreeType, a loaded file draws through its face kind.
#include "engine/embedded_fonts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "core/option_services.h"
#include "datakit/eot_writer.h"
#include "engine/dib_draw_surface.h"
#include "engine/text_drawer.h"
#include "platform/process.h"
#include "platform/testing/recording_fonts.h"
#include "support/message_box_script.h"
#include "support/temp_game_root.h"
#include "ui/embedded_font_loader.h"

namespace {

// Thrown by the exit handler in place of ending the process, so a test can catch it and look at
// the exit code.
struct ExitCalled {
  int code;
};

// The loader, the exit handler, the library switch, the service hook and the font cache are global
// to the process. SetUp and TearDown reset them so that no test depends on the one before.
class EmbeddedFontsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    delete g_embeddedFontLoader;
    g_embeddedFontLoader = nullptr;
    // The throw unwinds out of the loading code at the point where the program would end, so
    // nothing after the exit call runs.
    plat::proc::SetExitHandler([](int code) { throw ExitCalled{code}; });
    g_fontCache.Clear();
  }
  void TearDown() override {
    plat::proc::SetExitHandler(nullptr);
    SetEmbeddedFontLibraryMissingForTest(false);
    delete g_embeddedFontLoader;
    g_embeddedFontLoader = nullptr;
    GetOptionServices().loadEmbeddedFonts = nullptr;
    // Fonts cached during one test must not be handed out in the next, which may use another font
    // backend.
    g_fontCache.Clear();
  }
  static std::vector<std::string> Nine() {
    return std::vector<std::string>(std::begin(datakit::kEmbeddedFontFiles),
                                    std::end(datakit::kEmbeddedFontFiles));
  }
  // Expects the data folder to exist, which the tests create first. A failed ASSERT leaves only
  // this helper, not the test that called it.
  void WriteAll() {
    ASSERT_TRUE(datakit::WriteEmbeddedFontFiles((root_.Path() / "data").string()));
  }

  TempGameRoot root_;
};

TEST_F(EmbeddedFontsTest, StartUpLoadsTheNineFilesInOrderFromTheDataFolder) {
  std::filesystem::create_directories(root_.Path() / "data");
  WriteAll();
  // Put in place before the load, it records each embedded font instead of installing it.
  plat::testing::RecordingFonts fonts;
  RegisterEmbeddedFontService();
  // Goes through the hook that RegisterEmbeddedFontService has just set, the way the start-up code
  // reaches the loader without calling it directly.
  GetOptionServices().loadEmbeddedFonts("http://fonts.example/", Nine());
  ASSERT_EQ(fonts.embedded.size(), 9u);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(fonts.embedded[i].family, datakit::kEmbeddedFontFiles[i]);
    // The byte count must match the file's size, which shows that each file was read to its end.
    EXPECT_EQ(fonts.embedded[i].bytes,
              std::filesystem::file_size(root_.Path() / "data" / datakit::kEmbeddedFontFiles[i]));
  }
  // The loader stays alive after the call, with its library module still held.
  ASSERT_NE(g_embeddedFontLoader, nullptr);
  EXPECT_NE(g_embeddedFontLoader->m_module, nullptr);
}

TEST_F(EmbeddedFontsTest, MissingFileShowsItsFullPathAndEndsWithCode1AfterTheEarlierLoads) {
  std::filesystem::create_directories(root_.Path() / "data");
  WriteAll();
  // This is the seventh of the nine files, so six loads come before the failure.
  std::filesystem::remove(root_.Path() / "data" / "RixKid_10.eot");
  for (bool libraryMissing : {false, true}) {
    SetEmbeddedFontLibraryMissingForTest(libraryMissing);
    // Dropped so that the second round builds a new loader under the changed library setting.
    delete g_embeddedFontLoader;
    g_embeddedFontLoader = nullptr;
    plat::testing::RecordingFonts fonts;
    qftest::MessageBoxScript boxes;
    boxes.Expect("RixKid_10.eot");
    // A value the exit call doesn't use, so a load that simply returned would fail the check
    // below.
    int code = -1;
    try {
      LoadEmbeddedFonts(Nine());
    } catch (const ExitCalled& e) {
      code = e.code;
    }
    // The missing file is reported and ends the program even when the library is absent and no
    // font could be loaded anyway.
    EXPECT_EQ(code, 1);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    const std::string expected = (root_.Path() / "data" / "RixKid_10.eot").string();
    EXPECT_NE(boxes.Calls()[0].text.find(expected), std::string::npos) << boxes.Calls()[0].text;
    // Six loads before it; without the library none (nothing is opened).
    EXPECT_EQ(fonts.embedded.size(), libraryMissing ? 0u : 6u);
  }
}

TEST_F(EmbeddedFontsTest, WithoutTheLibraryEveryLoadIsMinus2) {
  std::filesystem::create_directories(root_.Path() / "data");
  WriteAll();
  // Set before the loader is created, so that the loader already starts out without the library.
  SetEmbeddedFontLibraryMissingForTest(true);
  plat::testing::RecordingFonts fonts;
  CreateEmbeddedFontLoader();
  void* ref = nullptr;
  EXPECT_EQ(LoadEmbeddedFontFile(&ref, "RixSquirrel_10.eot"), -2);
  EXPECT_TRUE(fonts.embedded.empty());
  // No loader at all: 0.
  delete g_embeddedFontLoader;
  // Cleared after the delete because the next call checks this pointer and TearDown deletes it
  // again; a stale value would be freed twice.
  g_embeddedFontLoader = nullptr;
  EXPECT_EQ(LoadEmbeddedFontFile(&ref, "RixSquirrel_10.eot"), 0);
}

TEST_F(EmbeddedFontsTest, LoadResultAndReferenceFollowTheLibrary) {
  std::filesystem::create_directories(root_.Path() / "data");
  WriteAll();
  plat::testing::RecordingFonts fonts;
  CreateEmbeddedFontLoader();
  void* ref = nullptr;
  EXPECT_EQ(LoadEmbeddedFontFile(&ref, "RixMagic_10.eot"), 1);
  EXPECT_NE(ref, nullptr);
  // From here the library refuses each font. The result turns to -1 and the reference left by the
  // first load is reset to null, so a caller can't keep using an old handle.
  fonts.embedResult = plat::font::kEmbedFailed;
  EXPECT_EQ(LoadEmbeddedFontFile(&ref, "RixMagic_10.eot"), -1);
  EXPECT_EQ(ref, nullptr);
}

TEST_F(EmbeddedFontsTest, StreamReaderEdgeCases) {
  const std::string path = (root_.Path() / "s.bin").string();
  root_.Write("s.bin", std::vector<uint8_t>{1, 2, 3, 4, 5});
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  uint8_t buf[16] = {};
  // Asking for zero bytes returns 0 and leaves the position alone. The five bytes then come as 2,
  // as 3 for a request of 16, and as 0 at the end, with no separate error value.
  EXPECT_EQ(ReadEmbeddedFontStream(f, buf, 0), 0u);
  EXPECT_EQ(std::ftell(f), 0);
  EXPECT_EQ(ReadEmbeddedFontStream(f, buf, 2), 2u);
  EXPECT_EQ(buf[1], 2);
  EXPECT_EQ(ReadEmbeddedFontStream(f, buf, 16), 3u);  // only what is left
  EXPECT_EQ(buf[0], 3);
  EXPECT_EQ(ReadEmbeddedFontStream(f, buf, 16), 0u);
  std::fclose(f);
}

TEST_F(EmbeddedFontsTest, LoadedFaceDrawsThroughItsFaceKindOnFreeType) {
  // The real backend: the data-kit file of kind 26 loads and its font draws text pixels.
  std::filesystem::create_directories(root_.Path() / "data");
  const std::vector<uint8_t> ttf = datakit::ReadWholeFile(datakit::PackagedTtfPath());
  ASSERT_FALSE(ttf.empty());
  datakit::EotOptions o;
  // The family name inside the file is its file name, because that is the name the installed font
  // is looked up by below.
  o.familyName = u"RixKid_10.eot";
  o.xorData = true;
  root_.Write("data/RixKid_10.eot", datakit::WriteEot(ttf, o));
  CreateEmbeddedFontLoader();
  void* ref = nullptr;
  ASSERT_EQ(LoadEmbeddedFontFile(&ref, "RixKid_10.eot"), 1);
  EXPECT_TRUE(plat::font::FamilyInstalled("RixKid_10.eot", 1));
  CDibDrawSurface surface(80, 24);
  // Magenta serves as the background, so any pixel with another value afterwards comes from the
  // text.
  surface.Fill(nullptr, 0xFFFF00FF);
  {
    // The block ends the drawer's life before the pixels are read.
    CTextDrawer drawer(&surface);
    drawer.SetFont(26, 20, 0);
    drawer.SetTextColor(0x000000);
    drawer.DrawText(2, 2, "Abc", 3);
  }
  int ink = 0;
  for (int i = 0; i < 80 * 24; ++i) ink += surface.GetBits()[i] != 0xFFFF00FFu;
  // A low threshold instead of an exact count, as the number of pixels depends on the font's
  // outlines and on smoothing.
  EXPECT_GT(ink, 20);
}

}  // namespace
