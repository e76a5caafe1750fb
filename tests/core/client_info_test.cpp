// Client information: the fixture files of the data kit read through the file layer give the
// service and server type, flags, connections, account lists, language settings, loading screens
// and weather entries; the messages of bad files; the built-in connection of service 0.
#include "core/client_info.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/archive_set.h"
#include "core/file.h"
#include "core/xml_document.h"
#include "datakit/archive_writer.h"
#include "datakit/client_info_writer.h"
#include "effect/weather_manager.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/settings.h"
#include "support/message_box_script.h"
#include "ui/language/language.h"

namespace {

using datakit::XmlNode;
namespace fs = std::filesystem;

// The folder name is converted from UTF-8 to code page 949 bytes because the loading-screen paths
// in the client information are compared with it byte for byte, also for services whose own code
// page is a different one.
const std::string kUiFolder = plat::codepage::Utf8ToCp("유저인터페이스", 949);

// Gives each test an empty folder as the file root and a settings store of its own. The code under
// test keeps its results in globals such as g_clientInfo, g_weather and g_readFolder, so they are
// put back both before and after a test; a new global that the loader fills needs the same
// treatment here.
class ClientInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The name joins the random seed and the test name, so two tests of one run do not share a
    // folder. The same name can return in a later run.
    root_ = fs::temp_directory_path() /
            ("qf-clientinfo-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was stopped before TearDown can leave its files here. An old licence.txt, for
    // instance, would break the test that first expects the fallback text.
    fs::remove_all(root_);
    fs::create_directories(root_ / "data");
    oldRoot_ = plat::fs::Root();
    plat::fs::SetRoot(root_.string());
    plat::UseSettingsStore(&store_);
    ResetClientInfo();
    g_readFolder = false;
    g_weather.ClearMapWeather();
  }
  void TearDown() override {
    // A check set by a test may capture that test's locals by reference, so none may stay
    // installed for the next test.
    SetResourceCheckForTest(nullptr);
    ResetClientInfo();
    g_readFolder = false;
    g_weather.ClearMapWeather();
    // The store is a member of the fixture and dies with it, so the settings layer is detached
    // from it first.
    plat::UseSettingsStore(nullptr);
    plat::fs::SetRoot(oldRoot_);
    fs::remove_all(root_);
  }

  // The name is relative to the data folder, which LoadClientInfo adds by itself. A failed ASSERT
  // here leaves only this helper: the test is marked as failed but its body goes on.
  void WriteData(const std::string& name, const std::string& bytes) {
    ASSERT_TRUE(datakit::WriteFileBytes((root_ / "data" / name).string(), bytes));
  }
  void WriteClientInfo(const XmlNode& root) {
    WriteData("sclientinfo.xml", datakit::ClientInfoText(root));
  }
  // Deployment settings of the built-in service-0 connection.
  void SetDeployment() {
    // The key must exist before it can be opened, and the ASSERT on the optional stops the helper
    // before an empty one is dereferenced.
    ASSERT_TRUE(store_.CreateKey(plat::Hive::kLocalMachine, kDeploymentKey));
    auto key = plat::SettingsKey::Open(kDeploymentKey);
    ASSERT_TRUE(key.has_value());
    key->SetString("PrimaryAccountServer", "10.0.0.1");
    key->SetString("AlternatePrimaryAccountServer", "10.0.0.2");
    key->SetString("LocalTestServer", "127.0.0.1");
    key->SetString("GuildAccountServer", "10.0.0.3");
    key->SetString("WebSite", "http://example.test/");
    // The three lists use different separators (comma with and without a blank, semicolon, blank),
    // and the first is unsorted: "30, 10,20" is expected back as 10, 20, 30.
    key->SetString("AdminAids", "30, 10,20");
    key->SetString("YellowAids", "40;50");
    key->SetString("SpecialAids", "777 888");
  }

  fs::path root_;
  std::string oldRoot_;
  plat::SettingsStore store_;
};

// A null pointer leaves the element out, while an empty string writes an element without text. The
// loader tells the two apart: "No ServiceType !!" for the first, "ServiceType Error !!" for the
// second.
XmlNode Root(const char* service, const char* server = "primary") {
  XmlNode root("clientinfo");
  if (service) root.With("servicetype", service);
  if (server) root.With("servertype", server);
  return root;
}

TEST_F(ClientInfoTest, ThaiRootWithoutConnections) {
  WriteClientInfo(Root("thai"));
  LoadClientInfo("sclientinfo.xml");
  EXPECT_EQ(GetServiceType(), SERVICE_THAI);
  EXPECT_EQ(GetServerType(), SERVERTYPE_PRIMARY);
  EXPECT_EQ(g_codePage, 874);
  EXPECT_EQ(g_languageKind, 5);
  ASSERT_NE(g_language, nullptr);
  EXPECT_EQ(typeid(*g_language), typeid(CLanguageThai));
  EXPECT_NE(GetClientInfoElement(), nullptr);
  // This is a copy, not a reference, so it still holds the old values after SelectConnection. The
  // root has no connection at all, which makes even index 0 a missing one.
  const ClientInfo before = g_clientInfo;
  SelectConnection(0);
  EXPECT_EQ(g_clientInfo.m_serverAddress, before.m_serverAddress);
  EXPECT_EQ(g_clientInfo.m_version, before.m_version);
  EXPECT_EQ(g_clientInfo.m_launcherName, "Quillfen.exe");
  EXPECT_EQ(g_clientInfo.m_updateName, "Zedazav.exe");
  EXPECT_EQ(g_clientInfo.m_nameFontHeight, 12);
}

TEST_F(ClientInfoTest, FirstConnectionOfAnotherService) {
  XmlNode root = Root("america", "ombrel");
  root.Add("connection")
      .With("address", "192.0.2.10")
      .With("port", "6901")
      .With("version", "22")
      .With("registrationweb", "http://register.example/")
      .WithIds("aid", {7, 3, 5});
  root.Add("connection").With("address", "192.0.2.11").With("version", "23").WithIds("yellow", {9});
  WriteClientInfo(root);
  LoadClientInfo("sclientinfo.xml");
  // A reference to the global, so the later SelectConnection calls show through it. No selection
  // is needed before the first checks: for this service LoadClientInfo has already applied
  // connection 0.
  const ClientInfo& ci = g_clientInfo;
  EXPECT_EQ(GetServiceType(), SERVICE_AMERICA);
  EXPECT_EQ(ci.m_serverAddress, "192.0.2.10");
  EXPECT_EQ(ci.m_serverPort, "6901");
  EXPECT_EQ(ci.m_version, 22);
  EXPECT_EQ(ci.m_registrationWeb, "http://register.example/");
  // Without "yellow" the yellow list copies the sorted admin list.
  EXPECT_EQ(ci.m_adminAids, (std::vector<uint32_t>{3, 5, 7}));
  EXPECT_EQ(ci.m_yellowAids, (std::vector<uint32_t>{3, 5, 7}));
  EXPECT_TRUE(IsAdminAid(5));
  EXPECT_FALSE(IsAdminAid(4));
  EXPECT_TRUE(IsYellowAid(3));
  EXPECT_EQ(ci.m_launcherName, "ombrel.exe");
  EXPECT_EQ(ci.m_updateName, "Duzor.exe");
  EXPECT_EQ(g_codePage, 0);
  EXPECT_EQ(typeid(*g_language), typeid(CLanguage));

  // Selecting a connection treats its fields in two ways. A missing "port" keeps the earlier
  // value, but the account lists are built anew: this connection has "yellow" and no "aid", so the
  // admin list 3, 5, 7 becomes empty and the yellow list becomes just 9.
  SelectConnection(1);
  EXPECT_EQ(ci.m_serverAddress, "192.0.2.11");
  EXPECT_EQ(ci.m_serverPort, "6901");  // no "port": kept
  EXPECT_EQ(ci.m_version, 23);
  EXPECT_TRUE(ci.m_adminAids.empty());
  EXPECT_EQ(ci.m_yellowAids, std::vector<uint32_t>{9});
  SelectConnection(2);  // missing: nothing changes
  EXPECT_EQ(ci.m_serverAddress, "192.0.2.11");
  // A negative index counts as missing, like one past the end.
  SelectConnection(-1);
  EXPECT_EQ(ci.m_serverAddress, "192.0.2.11");
}

TEST_F(ClientInfoTest, LangtypeOverridesTheRootService) {
  XmlNode root = Root("korea");
  // The langtype is the number of a service type. 3 is a valid one; 25 and -1 lie on either side
  // of the valid range, 0 to kServiceTypeCount - 1.
  root.Add("connection").With("langtype", "3").With("address", "198.51.100.1");
  root.Add("connection").With("langtype", "25");
  root.Add("connection").With("langtype", "-1");
  WriteClientInfo(root);
  // Must come before the load, since service 0 takes its first connection from these settings.
  SetDeployment();
  LoadClientInfo("sclientinfo.xml");
  // Service 0 starts on its built-in connection; the login flow selects the file's later.
  EXPECT_EQ(GetServiceType(), SERVICE_KOREA);
  EXPECT_EQ(g_codePage, 949);
  SelectConnection(0);
  EXPECT_EQ(GetServiceType(), SERVICE_CHINA);
  EXPECT_EQ(g_codePage, 936);
  EXPECT_EQ(typeid(*g_language), typeid(CLanguageChinese));
  // The script has to be in place before the calls that raise the boxes. Each bad langtype gives
  // one message and leaves the service as it was, so China from connection 0 is still set at the
  // end.
  qftest::MessageBoxScript boxes;
  boxes.Expect("ServiceType Error !!").Expect("ServiceType Error !!");
  SelectConnection(1);
  SelectConnection(2);
  EXPECT_TRUE(boxes.AllSeen());
  EXPECT_EQ(GetServiceType(), SERVICE_CHINA);
}

// Keywords are matched with their case, so "Thai" and "Local" are errors although "thai" and
// "local" are known. One bad keyword does not stop the other from being read: the second case
// still ends with service 5.
TEST_F(ClientInfoTest, BadAndMissingKeywords) {
  struct Case {
    const char* service;
    const char* server;
    std::vector<const char*> messages;
    // The values expected after the load. A keyword that is bad or missing leaves its start value,
    // 0 for the service and 1 for the server.
    int32_t serviceType, serverType;
  } cases[] = {
      {"Thai", "primary", {"ServiceType Error !!"}, 0, 0},
      {"thai", "Local", {"ServerType Error !!"}, 5, 1},
      {nullptr, "pk", {"No ServiceType !!"}, 0, 5},
      {"japan", nullptr, {"No ServerType !!"}, 2, 1},
      {"", "", {"ServiceType Error !!", "ServerType Error !!"}, 0, 1},
  };
  for (const Case& c : cases) {
    // Without this reset a case would inherit from the one before: the third expects service 0,
    // but the second leaves 5.
    ResetClientInfo();
    XmlNode root = Root(c.service, c.server);
    // A connection may omit both once the root has been read.
    root.Add("connection").With("address", "203.0.113.5");
    WriteClientInfo(root);
    qftest::MessageBoxScript boxes;
    for (const char* m : c.messages) boxes.Expect(m);
    LoadClientInfo("sclientinfo.xml");
    EXPECT_TRUE(boxes.AllSeen()) << c.service;
    // AllSeen shows only that the expected boxes came. The count also rules out extra ones, such
    // as a complaint about the connection that has neither keyword.
    EXPECT_EQ(boxes.Calls().size(), c.messages.size()) << c.service;
    EXPECT_EQ(GetServiceType(), c.serviceType) << c.service;
    EXPECT_EQ(GetServerType(), c.serverType) << c.service;
  }
}

TEST_F(ClientInfoTest, MissingFileKeepsStartValuesAndUsesTheBuiltInConnection) {
  // With no file the load falls back to service 0, whose built-in connection reads these settings,
  // so they must be stored first.
  SetDeployment();
  LoadClientInfo("sclientinfo.xml");
  const ClientInfo& ci = g_clientInfo;
  EXPECT_EQ(GetClientInfoElement(), nullptr);
  EXPECT_EQ(GetServiceType(), SERVICE_KOREA);
  EXPECT_EQ(GetServerType(), SERVERTYPE_OMBREL);
  EXPECT_EQ(ci.m_serverAddress, "10.0.0.1");
  EXPECT_EQ(ci.m_serverPort, "6900");
  EXPECT_EQ(ci.m_version, 29);
  EXPECT_EQ(ci.m_registrationWeb, "http://example.test/");
  EXPECT_EQ(ci.m_extendedSlot, 1);
  EXPECT_EQ(ci.m_adminAids, (std::vector<uint32_t>{10, 20, 30}));
  EXPECT_EQ(ci.m_yellowAids, (std::vector<uint32_t>{40, 50}));
  EXPECT_EQ(ci.m_nameFontHeight, 13);
  EXPECT_EQ(ci.m_nameFontFlagA, 1);
  // Only the upper bound of the picture number is fixed here, not which picture is chosen.
  EXPECT_LT(ci.m_titlePicture, 4);
}

TEST_F(ClientInfoTest, BuiltInConnectionByServerType) {
  SetDeployment();
  // SetDefaultConnection is called directly in this test, without LoadClientInfo, so the settings
  // have to be loaded by hand.
  LoadDeploymentSettings();
  struct Case {
    int32_t serverType;
    const char* address;
    int32_t version;
    // True where both account lists are filled from the settings, false where both end up empty.
    bool lists;
  } cases[] = {
      {SERVERTYPE_PRIMARY, "10.0.0.1", 19, true},
      {SERVERTYPE_OMBREL, "10.0.0.1", 29, true},
      {SERVERTYPE_LOCAL, "127.0.0.1", 14, false},
      {SERVERTYPE_GUILD, "10.0.0.3", 29, true},
  };
  for (const Case& c : cases) {
    g_clientInfo = ClientInfo();
    g_clientInfo.m_serverType = c.serverType;
    // A made-up entry, so that the empty list of the local server proves that the list was cleared
    // and not merely left alone.
    g_clientInfo.m_adminAids = {1};
    SetDefaultConnection();
    EXPECT_EQ(g_clientInfo.m_serverAddress, c.address) << c.serverType;
    EXPECT_EQ(g_clientInfo.m_version, c.version) << c.serverType;
    EXPECT_EQ(g_clientInfo.m_adminAids.empty(), !c.lists) << c.serverType;
    EXPECT_EQ(g_clientInfo.m_yellowAids.empty(), !c.lists) << c.serverType;
  }
  g_clientInfo = ClientInfo();
  // This server type has no built-in address or version, so the values set beforehand must survive
  // the call.
  g_clientInfo.m_serverType = SERVERTYPE_PK;
  g_clientInfo.m_serverAddress = "kept";
  g_clientInfo.m_version = 3;
  SetDefaultConnection();
  EXPECT_EQ(g_clientInfo.m_serverAddress, "kept");
  EXPECT_EQ(g_clientInfo.m_version, 3);
  EXPECT_EQ(g_clientInfo.m_serverPort, "6900");
}

// The settings do hold account ids, 10 among them, yet with the local server IsAdminAid(10) is
// false: both lists are emptied, not filled.
TEST_F(ClientInfoTest, KoreaWithLocalServerEmptiesBothLists) {
  WriteClientInfo(Root("korea", "local"));
  SetDeployment();
  LoadClientInfo("sclientinfo.xml");
  EXPECT_TRUE(g_clientInfo.m_adminAids.empty());
  EXPECT_TRUE(g_clientInfo.m_yellowAids.empty());
  EXPECT_FALSE(IsAdminAid(10));
  EXPECT_EQ(g_clientInfo.m_serverAddress, "127.0.0.1");
  // The file gives no program names; they differ with service and server type. Korea with local
  // gives these two, while america with ombrel gives ombrel.exe and Duzor.exe.
  EXPECT_EQ(g_clientInfo.m_launcherName, "QfnIndoor.exe");
  EXPECT_EQ(g_clientInfo.m_updateName, "Zidodade.exe");
}

// The settings are loaded once and only the service type changes in the loop, so the colour has to
// be decided at each call. 777 is in SpecialAids and gives 255 for service 6; 778 is not listed
// and gives 0 for each service.
TEST_F(ClientInfoTest, SpecialAidColourOnlyForServiceSix) {
  SetDeployment();
  LoadDeploymentSettings();
  for (int32_t service = 0; service < kServiceTypeCount; ++service) {
    g_clientInfo.m_serviceType = service;
    EXPECT_EQ(GetSpecialAidColor(777), service == SERVICE_INDONESIA ? 255 : 0) << service;
    EXPECT_EQ(GetSpecialAidColor(778), 0);
  }
}

TEST_F(ClientInfoTest, FlagsAndLoadingImages) {
  XmlNode root = Root("america");
  // These elements carry no value: being present is enough to switch a flag on. "passwordencrypt2"
  // sets m_passwordEncrypt as well, though "passwordencrypt" itself is not in the file.
  root.With("hideaccountlist").With("passwordencrypt2").With("readfolder");
  root.WithImages({"a.jpg", "b.jpg"});
  // Pictures of the connection are added after those of the root and do not replace them, hence
  // the order a, b, c.
  root.Add("connection").With("extendedslot").WithImages({"c.jpg"});
  WriteClientInfo(root);
  LoadClientInfo("sclientinfo.xml");
  const ClientInfo& ci = g_clientInfo;
  EXPECT_EQ(ci.m_hideAccountList, 1);
  EXPECT_EQ(ci.m_passwordEncrypt, 1);
  EXPECT_EQ(ci.m_passwordEncrypt2, 1);
  EXPECT_EQ(ci.m_extendedSlot, 1);
  EXPECT_TRUE(g_readFolder);
  EXPECT_EQ(ci.m_loadingScreens,
            (std::vector<std::string>{kUiFolder + "\\a.jpg", kUiFolder + "\\b.jpg",
                                      kUiFolder + "\\c.jpg"}));
}

TEST_F(ClientInfoTest, SubConnections) {
  XmlNode root = Root("america");
  XmlNode& c0 = root.Add("connection");
  c0.With("address", "192.0.2.1");
  c0.Add("subconnection").With("address", "192.0.2.2").With("langtype", "5");
  c0.Add("subconnection").With("address", "192.0.2.3").With("passwordencrypt");
  root.Add("connection").With("address", "192.0.2.9").With("langtype", "2");
  WriteClientInfo(root);
  LoadClientInfo("sclientinfo.xml");
  // Loading applies the connection itself; a sub-connection takes effect only when it is selected.
  EXPECT_EQ(g_clientInfo.m_serverAddress, "192.0.2.1");
  // The first index is the connection, the second its sub-connection.
  SelectSubConnection(0, 1);
  EXPECT_EQ(g_clientInfo.m_serverAddress, "192.0.2.3");
  EXPECT_EQ(g_clientInfo.m_passwordEncrypt, 1);
  SelectSubConnection(0, 0);
  EXPECT_EQ(g_clientInfo.m_serverAddress, "192.0.2.2");
  // Langtype 5 of this sub-connection switches to the Thai service and so to code page 874.
  EXPECT_EQ(g_codePage, 874);
  SelectSubConnection(0, 2);  // missing sub-connection: only the language is set again
  EXPECT_EQ(g_clientInfo.m_serverAddress, "192.0.2.2");
  SelectSubConnection(1, 4);  // no sub-connections: the connection itself
  EXPECT_EQ(g_clientInfo.m_serverAddress, "192.0.2.9");
  EXPECT_EQ(g_codePage, 932);
}

TEST_F(ClientInfoTest, LanguageTableByServiceType) {
  struct Row {
    int32_t kind, codePage;
    const std::type_info* language;
    int32_t multi;  // -1: unchanged
  };
  // The index is the service type. When a service type is added, add its row too: a missing row
  // would be zero-filled, and its null language pointer would be dereferenced below.
  const Row rows[kServiceTypeCount] = {
      {0, 949, &typeid(CLanguage), -1},        {1, 0, &typeid(CLanguage), -1},
      {2, 932, &typeid(CLanguage), -1},        {3, 936, &typeid(CLanguageChinese), -1},
      {4, 950, &typeid(CLanguageChinese), -1}, {5, 874, &typeid(CLanguageThai), -1},
      {1, 0, &typeid(CLanguage), -1},          {1, 0, &typeid(CLanguage), -1},
      {1, 0, &typeid(CLanguage), -1},          {1, 0, &typeid(CLanguage), -1},
      {1, 0, &typeid(CLanguage), 1},           {1, 0, &typeid(CLanguage), 0},
      {6, 1252, &typeid(CLanguage), 0},        {1, 0, &typeid(CLanguage), 1},
      {1, 1251, &typeid(CLanguage), 0},        {7, 1258, &typeid(CLanguage), 0},
      {1, 0, &typeid(CLanguage), -1},          {1, 1145, &typeid(CLanguage), 0},
      {6, 1252, &typeid(CLanguage), 0},        {11, 1256, &typeid(CLanguageArabic), 1},
  };
  for (int32_t service = 0; service < kServiceTypeCount; ++service) {
    // Both start values are needed to tell "unchanged" from "set". With only 1 as the start, a
    // service that sets 1 would look the same as one that leaves the value alone.
    for (int32_t multiBefore : {0, 1}) {
      g_clientInfo.m_serviceType = service;
      g_clientInfo.m_serverType = SERVERTYPE_PRIMARY;
      g_multiLanguage = multiBefore;
      qftest::MessageBoxScript boxes;
      // Service 16 is the one that reports a missing setting; it still ends with kind 1, code page
      // 0 and the plain language object.
      if (service == 16) boxes.Expect("no language setting !!!");
      SetupLanguage();
      EXPECT_TRUE(boxes.AllSeen());
      const Row& r = rows[service];
      EXPECT_EQ(g_languageKind, r.kind) << service;
      EXPECT_EQ(g_codePage, r.codePage) << service;
      EXPECT_EQ(typeid(*g_language), *r.language) << service;
      EXPECT_EQ(g_multiLanguage, r.multi < 0 ? multiBefore : r.multi) << service;
    }
  }
  // The table holds for the primary server. With the guild server the Thai service also turns
  // g_multiLanguage on, where its row says unchanged.
  g_clientInfo.m_serviceType = SERVICE_THAI;
  g_clientInfo.m_serverType = SERVERTYPE_GUILD;
  g_multiLanguage = 0;
  SetupLanguage();
  EXPECT_EQ(g_multiLanguage, 1);
  CLanguage* thai = g_language;
  g_clientInfo.m_serviceType = SERVICE_KOREA;
  SetupLanguage();
  g_clientInfo.m_serviceType = SERVICE_THAI;
  SetupLanguage();
  EXPECT_EQ(g_language, thai);  // the language objects are made once
}

// The language table gives service 17 code page 1145, so the converter has to know it. Its letters
// do not have their ASCII values: "H" is 0xC8 here, not 0x48.
TEST_F(ClientInfoTest, EbcdicCodePageOfServiceSeventeenConverts) {
  ASSERT_TRUE(plat::codepage::IsSupported(1145));
  std::string utf8;
  // "Hola" in EBCDIC 1145.
  ASSERT_TRUE(plat::codepage::ToUtf8(1145, "\xC8\x96\x93\x81", &utf8));
  EXPECT_EQ(utf8, "Hola");
}

TEST_F(ClientInfoTest, NameFontStyleOnlyForSomeServices) {
  for (int32_t service = 0; service < kServiceTypeCount; ++service) {
    g_clientInfo.m_serviceType = service;
    // Both flags are cleared for each service; otherwise the 1 set for service 0 would still be
    // there when service 1 is checked.
    g_clientInfo.m_nameFontFlagA = g_clientInfo.m_nameFontFlagB = 0;
    SetNameFontStyle(1, 1);
    const bool applies = service == 0 || service == 6 || service == 10 || service == 12;
    EXPECT_EQ(g_clientInfo.m_nameFontFlagA, applies ? 1 : 0) << service;
    EXPECT_EQ(g_clientInfo.m_nameFontFlagB, applies ? 1 : 0) << service;
  }
}

TEST_F(ClientInfoTest, LicenceTextIsReadOnceAndHasAFallback) {
  EXPECT_EQ(LoadEulaText(), "No EULA text file. (licence.txt)");
  // Makes the next call look for the file again. The file lies in the root folder, not under data,
  // and its CR LF line ends come back unchanged.
  ResetClientInfo();
  ASSERT_TRUE(datakit::WriteFileBytes((root_ / "licence.txt").string(), "Terms\r\nof use"));
  EXPECT_EQ(LoadEulaText(), "Terms\r\nof use");
  // With the file gone, the same text can only come from what the previous call kept.
  fs::remove(root_ / "licence.txt");
  EXPECT_EQ(LoadEulaText(), "Terms\r\nof use");
}

TEST_F(ClientInfoTest, EtcInfoWeatherEventAndLoadingScreens) {
  WriteClientInfo(Root("america"));
  // Of the five rows two give a weather entry. The commented ones are skipped, and "only_map" has
  // no weather name after it. Map and weather names are stored in lower case, so "Prontera.RSW"
  // becomes "prontera.rsw".
  WriteData("etcinfo.txt", datakit::EtcInfoText({
                               {"// map weather"},
                               {"weather", "Prontera.RSW", "SNOW"},
                               {"weather", "event", "1"},  // "event" is looked at as a keyword too
                               {"//weather", "x.rsw", "snow"},
                               {"weather", "only_map"},
                           }));
  // The archive set is shared by the whole program and need not be empty here, so the test
  // compares against the earlier count.
  const size_t archivesBefore = GetArchiveSet().GetCount();
  LoadClientInfo("sclientinfo.xml");
  const auto& weather = g_weather.GetMapWeather();
  ASSERT_EQ(weather.size(), 2u);
  EXPECT_EQ(weather[0].m_mapName, "prontera.rsw");
  EXPECT_EQ(weather[0].m_weatherName, "snow");
  EXPECT_EQ(weather[1].m_mapName, "event");
  EXPECT_EQ(weather[1].m_weatherName, "1");
  // "event" followed by 1 opens the event archive (missing here: it stays in the set empty).
  EXPECT_EQ(GetArchiveSet().GetCount(), archivesBefore + 1);
}

TEST_F(ClientInfoTest, LoadingScreensThatExist) {
  // The pictures that the resource manager knows (a stand-in: no picture type is registered here).
  std::vector<std::string> asked;
  // The check records each name it is asked for and knows pictures 00, 02 and 12. Picture 12 lies
  // just outside the default range of service 1, so it must not show up in the first list.
  SetResourceCheckForTest([&](const char* name) {
    asked.push_back(name);
    const std::string n = name;
    return n == kUiFolder + "\\loading00.jpg" || n == kUiFolder + "\\loading02.jpg" ||
           n == kUiFolder + "\\loading12.jpg";
  });
  WriteClientInfo(Root("america"));
  LoadClientInfo("sclientinfo.xml");
  // Service 1 looks for twelve pictures, loading00 to loading11.
  EXPECT_EQ(
      g_clientInfo.m_loadingScreens,
      (std::vector<std::string>{kUiFolder + "\\loading00.jpg", kUiFolder + "\\loading02.jpg"}));

  ResetClientInfo();
  // A count of 3 covers loading00 to loading02, which gives the same two pictures; the zero that
  // follows must not empty the list.
  WriteData("etcinfo.txt", datakit::EtcInfoText({{"loadingscreen", "3"}, {"loadingscreen", "0"}}));
  LoadClientInfo("sclientinfo.xml");
  EXPECT_EQ(
      g_clientInfo.m_loadingScreens,
      (std::vector<std::string>{kUiFolder + "\\loading00.jpg", kUiFolder + "\\loading02.jpg"}));
  ResetClientInfo();
  g_clientInfo.m_serviceType = SERVICE_CHINA;
  // Zero stands for the service's own count, 4 for China and 1 for the UAE. A positive number is
  // used as it is: 13 pictures, numbered from 0, end at loading12.
  EXPECT_EQ(PickLoadingScreens(0), 4);
  g_clientInfo.m_serviceType = SERVICE_UAE;
  EXPECT_EQ(PickLoadingScreens(0), 1);
  EXPECT_EQ(PickLoadingScreens(13), 13);
  EXPECT_EQ(g_clientInfo.m_loadingScreens.back(), kUiFolder + "\\loading12.jpg");
  EXPECT_EQ(asked.back(), kUiFolder + "\\loading12.jpg");
  // Removed while "asked" still exists, since the check refers to it and TearDown runs only after
  // the locals of the test are gone.
  SetResourceCheckForTest(nullptr);
}

TEST_F(ClientInfoTest, ReadsItsFilesFromAnArchive) {
  XmlNode root = Root("japan");
  root.Add("connection").With("address", "192.0.2.77");
  datakit::ArchiveWriter archive;
  // Nothing is written to the data folder in this test, so whatever is loaded must come from the
  // archive.
  archive.Add("data\\sclientinfo.xml", datakit::ClientInfoText(root));
  archive.Add("data\\etcinfo.txt", datakit::EtcInfoText({{"weather", "A.rsw", "Sakura"}}), 0x00);
  ASSERT_TRUE(archive.WriteFile((root_ / "test.bxf").string()));
  ASSERT_TRUE(GetArchiveSet().Open("test.bxf"));
  LoadClientInfo("sclientinfo.xml");
  // The archive is closed before the checks: the loaded values must not depend on it, and a
  // failing ASSERT cannot leave it in the shared set.
  GetArchiveSet().Clear();
  EXPECT_EQ(GetServiceType(), SERVICE_JAPAN);
  EXPECT_EQ(g_clientInfo.m_serverAddress, "192.0.2.77");
  ASSERT_EQ(g_weather.GetMapWeather().size(), 1u);
  EXPECT_EQ(g_weather.GetMapWeather()[0].m_weatherName, "sakura");
}

}  // namespace
