// What the login writes beside the state machine: job display names by sex, merged server names,
// the ping log, the texts of the two-language service and the chosen character's session values.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/client_info.h"
#include "datakit/login_packets.h"
#include "datakit/table_writer.h"
#include "login/login_mode.h"
#include "platform/clock.h"
#include "platform/settings.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "session/tables/job_display_names.h"
#include "session/tables/msg_string_table.h"
#include "login/login_test_fixture.h"
#include "ui/language/language.h"
#include "ui/ui_window_mgr.h"

namespace {

// Accepts each box with 1 and opens no window, so the handlers can be called without a user
// interface.
class QuietLoginMode : public LoginMode {
 public:
  int ShowMessage(const std::string&, bool) override { return 1; }
  UIWindow* OpenWindow(int32_t) override { return nullptr; }
};

// Puts a settings store owned by the test behind the settings functions, so keys written here
// don't touch the user's real settings and are gone afterwards.
class LoginSessionValues : public ::testing::Test {
 public:
  void SetUp() override {
    logintest::SetUpLoginTables(root_);
    plat::UseSettingsStore(&store_);
    GetJobDisplayNames().Clear();
  }
  // The settings layer is detached before `store_` is destroyed, since it holds a bare pointer to
  // it. The names and the ping switch are global and would reach the next test.
  void TearDown() override {
    plat::UseSettingsStore(nullptr);
    logintest::TearDownLoginTables();
    GetJobDisplayNames().Clear();
    g_pingLogOn = false;
  }
  TempGameRoot root_;
  plat::SettingsStore store_;
};

TEST_F(LoginSessionValues, JobDisplayNamesBySexAndService) {
  struct Row {
    int32_t service, sex, job;
    std::string name;  // "" : no entry
  };
  // Where two rows differ just in their sex, both names of one job are checked. "S\xE1" is split
  // from "bia" because 'b' is a hex digit and would otherwise become part of the escape.
  const Row rows[] = {
      {SERVICE_KOREA, 1, 4046, Korean("태권소년")},
      {SERVICE_KOREA, 0, 4046, Korean("태권소녀")},
      {SERVICE_KOREA, 0, 4048, Korean("拳聖")},
      {SERVICE_KOREA, 1, 4050, "Bongun"},
      {SERVICE_AMERICA, 0, 4046, "TaeKwon Girl"},
      {SERVICE_AMERICA, 0, 4050, "Munak"},
      {SERVICE_AMERICA, 1, 1, ""},
      {SERVICE_THAI, 1, 12, "m873"},
      {SERVICE_THAI, 0, 1, "m875"},
      {SERVICE_THAI, 0, 19, ""},          // no female name
      {SERVICE_THAI, 1, 20, ""},          // no male name
      {SERVICE_INDONESIA, 1, 4048, "m1119"},  // both share one id
      {SERVICE_INDONESIA, 0, 4014, "m990"},
      {SERVICE_INDONESIA, 2, 1, ""},      // neither sex
      {SERVICE_BRAZIL, 0, 4039, "Mini S\xE1" "bia "},
      {SERVICE_BRAZIL, 1, 4027, "Mini Novi\xE7o"},
      {SERVICE_GERMANY, 0, 4049, "m1122"},
      {SERVICE_GERMANY, 0, 1, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.service << "/" << row.sex << "/" << row.job);
    // Setting names adds entries, so one left by an earlier row could hide that this row adds
    // none.
    GetJobDisplayNames().Clear();
    SetJobDisplayNamesBySex(row.service, row.sex);
    EXPECT_EQ(GetJobDisplayNames().Has(row.job), !row.name.empty());
    if (!row.name.empty()) {
      EXPECT_EQ(GetJobDisplayNames().Get(row.job), row.name);
    }
  }
}

TEST_F(LoginSessionValues, MergedServerNamesFollowTheirServerUnderServiceZero) {
  auto key = plat::SettingsKey::Create(kDeploymentKey);
  ASSERT_TRUE(key);
  // One text holds all pairs: semicolons separate them, and the server name stands before the
  // equals sign.
  key->SetString("MergedServerNames", "Alpha=Old World;Beta=Far");
  QuietLoginMode mode;
  CharServerEntry entry;
  std::strcpy(entry.m_name, "Beta");
  entry.m_state = 5;  // no count
  g_clientInfo.m_serviceType = SERVICE_KOREA;
  EXPECT_EQ(mode.ServerLine(entry), "Beta - Far");
  // A server whose name is just the beginning of a listed one must not get its label, so the whole
  // name has to match.
  std::strcpy(entry.m_name, "Bet");
  EXPECT_EQ(mode.ServerLine(entry), "Bet");
  std::strcpy(entry.m_name, "Alpha");
  // "Alpha" is in the list, so the plain result shows that the setting is ignored for this
  // service.
  g_clientInfo.m_serviceType = SERVICE_AMERICA;
  EXPECT_EQ(mode.ServerLine(entry), "Alpha");
}

TEST_F(LoginSessionValues, PingLogOnlyWhileTheSwitchIsOn) {
  // A fixed time makes the log text exact. The one-digit day also shows that it is padded with a
  // space: "Dec  7".
  plat::SetLocalTimeSource([] {
    plat::LocalTime t;
    t.year = 2026, t.month = 12, t.day = 7, t.dayOfWeek = 1, t.hour = 5, t.minute = 3, t.second = 9;
    return t;
  });
  g_session.m_serverName = "Alpha";
  std::strcpy(g_loginMapName, "demo");
  std::strcpy(g_mapServerAddress.ip, "127.0.0.1");
  const auto enter = datakit::LoginPacketWriter::AcceptEnter(1, 10, 10, 0);
  const std::filesystem::path log = root_.Path() / "PingLog.txt";
  {
    // Same acceptance with the switch off: no file may be created at all.
    QuietLoginMode mode;
    mode.OnAcceptEnter(enter.data(), static_cast<uint32_t>(enter.size()), false);
  }
  EXPECT_FALSE(std::filesystem::exists(log));
  g_pingLogOn = true;
  g_session.m_pingSamples = {5, 6};
  // Two acceptances, each with a fresh mode, must add to the file; a log that was opened anew each
  // time would hold one entry.
  for (int i = 0; i < 2; ++i) {
    QuietLoginMode mode;
    mode.OnAcceptEnter(enter.data(), static_cast<uint32_t>(enter.size()), false);
  }
  // Puts the real time source back before the checks, so a failure can't leave the fixed one in
  // place.
  plat::SetLocalTimeSource({});
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  const std::string entry =
      "\nserver:Alpha\nip:127.0.0.1\nmap:demo.gat\ntime:Mon Dec  7 05:03:09 2026\n\n\n";
  EXPECT_EQ(text.str(), entry + entry);
  // Writing the log uses up the samples, so they don't carry over into the next connection.
  EXPECT_TRUE(g_session.m_pingSamples.empty());
}

TEST_F(LoginSessionValues, TwoLanguageServicePicksItsTextsByServer) {
  g_clientInfo.m_serviceType = SERVICE_UAE;
  // Creates the language object for the service type set just above; SendMsg below then changes
  // that object.
  SetupLanguage();
  ASSERT_NE(g_language, nullptr);
  QuietLoginMode mode;
  const struct {
    int connection;
    const char* folder;
    bool rtl;
    uint16_t language;
  } rows[] = {{1, "uae\\", true, 1}, {0, "english\\", false, 9}, {2, "english\\", false, 9}};
  for (const auto& row : rows) {
    mode.SendMsg(MM_SELECT_SERVICE, row.connection, 0, 0);
    EXPECT_EQ(g_language->m_languageFolder, row.folder);
    EXPECT_EQ(g_rightToLeft != 0, row.rtl);
    EXPECT_EQ(g_language->m_userLanguage, row.language);
  }
}

TEST_F(LoginSessionValues, ApplyCharCopiesTheChosenRecord) {
  QuietLoginMode mode;
  // Slot 3 sits at list position 1. A lookup by position instead of slot number would miss it, and
  // taking the first record would copy `a`.
  CharacterInfo a, b;
  a.m_charNum = 0, a.m_charId = 11, a.m_job = 7;
  b.m_charNum = 3, b.m_charId = 12, b.m_job = 4002, b.m_hp = 300, b.m_maxSp = 80, b.m_money = 999;
  b.m_head = 5, b.m_weapon = 2, b.m_shield = 6, b.m_bodyPalette = 1, b.m_headPalette = 3;
  b.m_accessory = 20, b.m_accessory2 = 21, b.m_accessory3 = 22, b.m_dex = 44, b.m_jobLevel = 9;
  b.m_speed = 120;
  mode.m_charList[0] = a, mode.m_charList[1] = b, mode.m_charCount = 2;
  g_charInfo.m_charNum = 3;
  // Differs from the record's 120, so the check fails if the speed isn't copied.
  g_session.m_walkSpeed = 150;
  mode.SendMsg(MM_APPLY_CHAR, 0, 0, 0);
  EXPECT_EQ(g_session.m_walkSpeed, 120) << "the record's walking speed";
  EXPECT_EQ(g_session.m_charSlot, 3);
  EXPECT_EQ(g_session.m_charId, 12);
  EXPECT_EQ(g_session.m_job, 4002);
  EXPECT_EQ(g_session.m_hp, 300);
  EXPECT_EQ(g_session.m_maxSp, 80);
  EXPECT_EQ(g_session.m_zeny, 999);
  // Index 4 is dexterity: the stats follow the order strength, agility, vitality, intelligence,
  // dexterity, luck.
  EXPECT_EQ(g_session.m_stats[4], 44);
  EXPECT_EQ(g_session.m_jobLevel, 9);
  // The order is head, weapon, shield, body palette, head palette and the three accessories. The
  // eight values all differ, so two swapped parts would be noticed.
  EXPECT_EQ(g_session.m_spriteParts, (std::array<int32_t, 8>{5, 2, 6, 1, 3, 20, 21, 22}));
  // A slot without a record changes nothing but the slot.
  g_charInfo.m_charNum = 8;
  mode.SendMsg(MM_APPLY_CHAR, 0, 0, 0);
  EXPECT_EQ(g_session.m_charSlot, 8);
  EXPECT_EQ(g_session.m_charId, 12);
}

// The chosen slot's own shortcut bar is read again: the values of slot 3 on this server, not
// those of slot 0.
TEST_F(LoginSessionValues, ApplyCharReloadsTheSlotsShortcutBar) {
  QuietLoginMode mode;
  CharacterInfo a, b;
  a.m_charNum = 0, b.m_charNum = 3;
  mode.m_charList[0] = a, mode.m_charList[1] = b, mode.m_charCount = 2;
  g_session.m_serverName = "Demo";
  // The shortcut settings are kept under the server's name, so the session's server name has to
  // match before the slot is applied.
  auto key = plat::SettingsKey::Create(ShortcutItemKeyPath("Demo"));
  ASSERT_TRUE(key);
  // Value names end in the service type and the character slot, which keeps the bars of different
  // characters apart.
  const std::string service = std::to_string(GetServiceType());
  key->SetString("SITEM_0_" + service + "_0", "Apple");
  key->SetString("SITEM_0_" + service + "_3", "Red Potion");
  // A level is stored for slot 3 alone; slot 0 must therefore come back as 0.
  key->SetDword("S_SKILL_USE_LEVEL_0_" + service + "_3", 4);
  key->Close();
  // Slot 0 comes second, so a name or level left over from slot 3 would show up.
  for (const int slot : {3, 0}) {
    SCOPED_TRACE(slot);
    g_charInfo.m_charNum = uint8_t(slot);
    mode.SendMsg(MM_APPLY_CHAR, 0, 0, 0);
    EXPECT_EQ(g_session.GetShortcutName(0), slot == 3 ? "Red Potion" : "Apple");
    EXPECT_EQ(g_session.GetShortcutLevel(0), slot == 3 ? 4 : 0);
  }
  g_session.m_serverName.clear();
}

}  // namespace
