// Message table: built-in and file texts, the charset tags, and interface picture paths.
#include "session/tables/msg_string_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/client_info.h"
#include "core/resource_manager.h"
#include "datakit/msg_string_writer.h"
#include "datakit/table_writer.h"
#include "engine/formats/bitmap_res.h"
#include "session/tables/code_page_text.h"
#include "support/temp_game_root.h"
#include "ui/language/language.h"

namespace {

// Service type, multi-language flag and language object for one test, restored afterwards.
class MsgTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetClientInfo();
    ResetMsgStringTable();
    lang_.m_userLanguage = 18;  // Korean: charset 129
    g_language = &lang_;
  }
  void TearDown() override {
    g_language = nullptr;
    g_multiLanguage = 0;
    ResetMsgStringTable();
    ResetClientInfo();
  }
  void Use(int32_t service, int32_t multi) {
    g_clientInfo.m_serviceType = service;
    g_multiLanguage = multi;
  }
  TempGameRoot root_;
  CLanguage lang_;
};

}  // namespace

TEST_F(MsgTableTest, KoreanServiceUsesTheBuiltInTable) {
  Use(SERVICE_KOREA, 0);
  EXPECT_STREQ(GetMsgStr(446), "NO MSG");  // before loading
  LoadMsgStringTable();
  EXPECT_STREQ(GetMsgStr(446), Korean("더블"));
  EXPECT_STREQ(GetMsgStr(MSI_REFUSE_SELF_LOCK), "MSI_REFUSE_SELF_LOCK");
  EXPECT_STREQ(GetMsgStr(456), g_deployment.m_accountPort.c_str());  // a setting, not a text
  EXPECT_STREQ(GetMsgStr(-1), "NO MSG");
  EXPECT_STREQ(GetMsgStr(MSG_COUNT), "NO MSG");
  const BuiltinMsg* builtin = GetBuiltinMsgTable();
  for (int32_t id = 0; id < MSG_COUNT; ++id) ASSERT_EQ(builtin[id].id, id);
}

TEST_F(MsgTableTest, TranslatedFileGivesFieldsInOrderAndNoMsgBeyond) {
  root_.Write("data/msgStringTable.txt", datakit::TextTableText({{"m0", "m1", "m2", "m3", "m4"},
                                                                 {"m5", "m6", "m7", "m8", "m9"}}));
  Use(SERVICE_AMERICA, 0);
  LoadMsgStringTable();
  EXPECT_STREQ(GetMsgStr(0), "m0");
  EXPECT_STREQ(GetMsgStr(9), "m9");
  EXPECT_STREQ(GetMsgStr(10), "NO MSG");
  EXPECT_STREQ(GetMsgStr(1395), "NO MSG");
}

TEST_F(MsgTableTest, TranslatedFileFromTheLanguageFolderWins) {
  root_.Write("data/msgStringTable.txt", datakit::TextTableText({{"plain"}}));
  root_.Write("data/english/msgStringTable.txt", datakit::TextTableText({{"english"}}));
  Use(SERVICE_AMERICA, 0);
  LoadMsgStringTable();
  EXPECT_STREQ(GetMsgStr(0), "english");
}

TEST_F(MsgTableTest, MissingFileLeavesNoMsg) {
  Use(SERVICE_JAPAN, 0);
  LoadMsgStringTable();
  EXPECT_STREQ(GetMsgStr(0), "NO MSG");
}

TEST_F(MsgTableTest, TagsFollowTheMultiLanguageFlag) {
  // Ids 0 "hello", 1 "/cmd", 2-660 empty, 661 "six".
  root_.Write("data/msgStringTable.txt",
              std::string("hello#/cmd#") + std::string(659, '#') + "six#\r\n");
  Use(SERVICE_GERMANY, 1);
  LoadMsgStringTable();
  EXPECT_STREQ(GetMsgStr(0), "|81hello");
  EXPECT_STREQ(GetMsgStr(1), "/cmd");
  EXPECT_STREQ(GetMsgStr(2), "|81");
  EXPECT_STREQ(GetMsgStrUntagged(0), "hello");
  EXPECT_STREQ(GetMsgStr(661), "|81six");

  // Australia: 661 alone carries no tag. The cache is fixed at first use on other services.
  ResetMsgStringTable();
  Use(SERVICE_AUSTRALIA, 1);
  LoadMsgStringTable();
  EXPECT_STREQ(GetMsgStr(661), "six");
  EXPECT_STREQ(GetMsgStr(0), "|81hello");
  lang_.m_userLanguage = 17;  // Japanese: charset 128
  EXPECT_STREQ(GetMsgStr(0), "|81hello");

  // UAE rebuilds on every call, following the user language.
  Use(SERVICE_UAE, 1);
  EXPECT_STREQ(GetMsgStr(0), "|80hello");
  lang_.m_userLanguage = 1;  // Arabic: charset 178
  EXPECT_STREQ(GetMsgStr(0), "|b2hello");
}

TEST_F(MsgTableTest, ReloadDropsTheTaggedTextsOfTheOldTable) {
  root_.Write("data/msgStringTable.txt", datakit::TextTableText({{"old"}}));
  Use(SERVICE_GERMANY, 1);
  LoadMsgStringTable();
  EXPECT_STREQ(GetMsgStr(0), "|81old");
  // The login flow switches the language and loads the tables again.
  root_.Write("data/msgStringTable.txt", datakit::TextTableText({{"new"}}));
  lang_.m_userLanguage = 17;  // Japanese: charset 128
  LoadMsgStringTable();
  EXPECT_STREQ(GetMsgStr(0), "|80new");
  EXPECT_STREQ(GetMsgStrUntagged(0), "new");
}

TEST_F(MsgTableTest, KoreanServiceTakesTheIdsItLacksFromTheFile) {
  // Id 1 has no built-in text, 446 has one; the file ends before id 2.
  std::string line = std::string(444, '#') + "file 446#\r\n";
  root_.Write("data/msgStringTable.txt", "file 0#file 1#" + line);
  Use(SERVICE_KOREA, 0);
  LoadMsgStringTable();
  EXPECT_STREQ(GetMsgStr(1), "file 1");
  EXPECT_STREQ(GetMsgStr(446), Korean("더블"));
  EXPECT_STREQ(GetMsgStr(447), Korean("트리플"));
  EXPECT_STREQ(GetMsgStr(1000), "NO MSG");
  EXPECT_STREQ(GetMsgStr(MSI_REFUSE_SELF_LOCK), "MSI_REFUSE_SELF_LOCK");

  // Without the file the built-in texts alone remain.
  ResetMsgStringTable();
  std::filesystem::remove(root_.Path() / "data/msgStringTable.txt");
  LoadMsgStringTable();
  EXPECT_STREQ(GetMsgStr(1), "NO MSG");
  EXPECT_STREQ(GetMsgStr(446), Korean("더블"));
}

// The data kit's table gives every id a text on both kinds of service (so no window shows
// "NO MSG"), keeps the built-in texts, and gives its own texts the placeholders code fills.
TEST_F(MsgTableTest, TheDataKitTableLeavesNoIdWithoutText) {
  const std::vector<std::string> texts = datakit::DemoMsgStrings();
  ASSERT_EQ(texts.size(), static_cast<size_t>(MSG_COUNT));
  // The demo folder's file, as the demo-data tool writes it.
  std::filesystem::create_directories(root_.Path() / "data");
  ASSERT_TRUE(datakit::WriteDemoMsgStringTable((root_.Path() / "data").string()));
  for (int32_t service : {SERVICE_KOREA, SERVICE_AMERICA}) {
    ResetMsgStringTable();
    Use(service, 0);
    LoadMsgStringTable();
    for (int32_t id = 0; id < MSG_COUNT; ++id) {
      ASSERT_STRNE(GetMsgStr(id), "NO MSG") << "service " << service << ", id " << id;
    }
    EXPECT_STREQ(GetMsgStr(446), Korean("더블"));
    EXPECT_STREQ(GetMsgStr(1395), texts[1395].c_str());
  }

  // The conversions of a text in order ("sd" for "%s ... %d"), "%%" skipped.
  auto conversions = [](const std::string& text) {
    std::string kinds;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
      if (text[i] != '%') continue;
      if (text[i + 1] == 's' || text[i + 1] == 'd') kinds += text[i + 1];
      ++i;
    }
    return kinds;
  };
  const struct {
    int32_t id;
    const char* kinds;
  } cases[] = {{179, "s"},  {1041, "s"}, {1388, "s"},  {178, "d"},  {1124, "d"}, {837, "ss"},
               {848, "ss"}, {953, "dd"}, {1264, "dd"}, {153, "sd"}, {1, ""},     {1395, ""}};
  for (const auto& c : cases) EXPECT_EQ(conversions(texts[c.id]), c.kinds) << c.id;

  std::string refused;
  EXPECT_FALSE(datakit::MsgStringTableText({"a#b"}, &refused));
  EXPECT_FALSE(datakit::MsgStringTableText({"two\r\nlines"}, &refused));
}

// The demo runs the English service, which draws the table in code page 1252: the texts its
// windows and chat lines show must be readable there, not Korean bytes nor the kit's "Message N",
// while the Korean service keeps its own built-in texts for the same ids.
TEST_F(MsgTableTest, TheDataKitTableReadsOnTheDemosService) {
  std::filesystem::create_directories(root_.Path() / "data");
  ASSERT_TRUE(datakit::WriteDemoMsgStringTable((root_.Path() / "data").string()));
  Use(SERVICE_AMERICA, 0);
  LoadMsgStringTable();
  // The login boxes, map entry, shop, pick-up, trade refusals (no such partner, an offer
  // refused), equipment, status, skill, option and chat-room texts.
  for (int32_t id : {2, 22, 54, 71, 73, 92, 104, 105, 106, 121, 125, 153, 166, 186, 200, 201, 265, 267,
                     283, 284, 326, 696, 1362, 1378}) {
    const std::string text = GetMsgStr(id);
    EXPECT_EQ(text.rfind("Message ", 0), std::string::npos) << id << ": " << text;
    for (unsigned char c : text) ASSERT_TRUE(c >= 0x20 && c < 0x7F) << id << ": " << text;
  }
  ResetMsgStringTable();
  Use(SERVICE_KOREA, 0);
  LoadMsgStringTable();
  EXPECT_STREQ(GetMsgStr(104), Korean("장착아이템"));
}

TEST_F(MsgTableTest, InterfacePathsPreferTranslatedAndUIFolders) {
  static CBitmapRes bmpType;  // makes sure the bitmap type is known to the resource manager
  GetResourceManager()->RegisterType("bmp", "texture\\", &bmpType);
  const std::string prefix = Korean("유저인터페이스\\");
  const std::string inUi = prefix + "only_ui.bmp";
  const std::string inLang = prefix + "both.bmp";
  root_.Write("data/texture/UI/only_ui.bmp", "x");
  root_.Write("data/texture/UI/both.bmp", "x");
  root_.Write("data/texture/english/유저인터페이스/both.bmp", "x");

  Use(SERVICE_JAPAN, 0);
  EXPECT_STREQ(GetUISkinPath(inUi.c_str()), "UI\\only_ui.bmp");
  EXPECT_EQ(std::string(GetUISkinPath(inLang.c_str())), "english\\" + inLang);
  EXPECT_STREQ(GetUISkinPath("short"), "short");
  const std::string missing = prefix + "none.bmp";
  EXPECT_EQ(std::string(GetUISkinPath(missing.c_str())), missing);

  // A chosen skin is ignored outside the game mode.
  SetUISkinFolderSource([] { return "skin\\mine\\"; });
  root_.Write("data/texture/skin/mine/only_ui.bmp", "x");
  EXPECT_STREQ(GetUISkinPath(inUi.c_str()), "UI\\only_ui.bmp");
  SetUISkinFolderSource(nullptr);

  Use(SERVICE_KOREA, 0);
  EXPECT_EQ(std::string(GetUISkinPath(inUi.c_str())), inUi);
}
