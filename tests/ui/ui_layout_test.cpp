// The saved window layout and the other stores of player choices, on an in-memory settings store:
// first run, present keys with missing or damaged values, the checks of the records when a window
// is made, a byte-identical round trip, and the shortcut, skill-level and chat-option values.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "core/client_info.h"
#include "core/device_settings.h"
#include "platform/settings.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "support/message_box_script.h"
#include "ui_fixture.h"

namespace {

namespace fs = std::filesystem;
using uitest::ManagerTest;

// The tests put raw values into a settings store and load them into windowMgr, or save from
// windowMgr and look at the store. LayoutTest makes its own store the current one, and Restart
// rebuilds the global manager over it, so save, restart and load act as two runs of the program.
// StoreTest adds the server name and character slot from which the shortcut key path and value
// names are built. A store has to be made current before anything is loaded or saved, and detached
// before it is destroyed.
const std::string kLayoutKey = std::string(kRegistryBaseKey) + "\\UIRectInfo";

// The zoom is stored as a 32-bit number holding the float's bits. Comparing bits also avoids float
// equality, which is false for NaN even against itself.
uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

class LayoutTest : public ManagerTest {
 protected:
  // The positions expected in these tests depend on the 800 by 600 screen, such as the sub chat
  // button at 600 - 119 = 481.
  void SetUp() override {
    ManagerTest::SetUp();
    plat::UseSettingsStore(&store);
    windowMgr.SetScreenSize(800, 600);
  }
  // The base fixture is torn down while the store is still current; the store is detached
  // afterwards, before this member is destroyed.
  void TearDown() override {
    ManagerTest::TearDown();
    plat::UseSettingsStore(nullptr);
  }
  // The layout key with the given values.
  void StoreValues(std::initializer_list<std::pair<const char*, uint32_t>> values) {
    // Creating the key matters as much as the values: once it exists, a load no longer counts as a
    // first run and values left out are not given the first-run defaults.
    auto key = plat::SettingsKey::Create(kLayoutKey);
    ASSERT_TRUE(key);
    for (auto [name, value] : values) key->SetDword(name, value);
  }
  // A fresh manager (a new run of the program) on the same store.
  void Restart() {
    // The manager is rebuilt in the same storage, so uses of the global name stay valid while its
    // members go back to their initial state. The screen size is lost with them and is set again;
    // the store is untouched.
    std::destroy_at(&windowMgr);
    std::construct_at(&windowMgr);
    windowMgr.SetScreenSize(800, 600);
  }
  plat::SettingsStore store;
};

TEST_F(LayoutTest, FirstRunGivesTheDefaults) {
  // The store is empty, so the layout key does not exist and the load hands out the full set of
  // defaults.
  windowMgr.LoadUIRectInfo();
  const ItemWndInfo& item = windowMgr.ITEMWNDINFO;
  EXPECT_EQ((std::array{item.x, item.y, item.w, item.h, item.orgHeight, item.curTab, item.curRadio1,
                        item.curRadio2, item.curRadio3}),
            (std::array{0, 120, 280, 120, 120, 0, 3, 3, 4}));
  EXPECT_EQ(windowMgr.MESSENGERGROUPWNDINFO.radio, 1);
  EXPECT_EQ(windowMgr.M_ISDRAGALL, 0);
  EXPECT_EQ(windowMgr.M_ISDRAWCOMPASS, 1);
  EXPECT_EQ(windowMgr.ITEMCOMPOSITIONWNDINFO.x, 280);
  EXPECT_EQ(windowMgr.ITEMCOMPOSITIONWNDINFO.y, 250);
  EXPECT_EQ(windowMgr.SUBCHATWNDBT.y, 600 - 119);
  UIWindow* w = windowMgr.MakeWindow(WID_ITEMWND);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->m_x, 0);
  EXPECT_EQ(w->m_y, 120);
}

TEST_F(LayoutTest, APresentKeyWithoutValuesTakesTheSubstitutions) {
  StoreValues({{"M_CHATWNDX", 4}});
  // Set to 0 beforehand to show that the missing value is replaced by 1 and not left alone. On a
  // first run the same field is 0 and the compass 1, the reverse of what a present key without
  // values gives.
  windowMgr.M_ISDRAGALL = 0;
  windowMgr.LoadUIRectInfo();
  EXPECT_EQ(windowMgr.M_ISDRAGALL, 1);
  EXPECT_EQ(windowMgr.M_ISDRAWCOMPASS, 0);
  EXPECT_EQ(windowMgr.M_MINIMAPARGB, 0xAAFFFFFFu);
  EXPECT_EQ(windowMgr.MESSENGERGROUPWNDINFO.radio, 1);
  EXPECT_EQ(windowMgr.M_CHATWNDX, 4);
  EXPECT_EQ(windowMgr.ITEMWNDINFO.w, 0);  // no defaults: the key exists
  // Zero-sized records fail their check when the window is made (they would open invisible).
  for (int id : {WID_ITEMWND, WID_QUESTWND}) {
    UIWindow* w = windowMgr.MakeWindow(id);
    ASSERT_NE(w, nullptr) << id;
    // Loading leaves the zero size in place; making the window runs the check, which puts the
    // default record back, so w goes from 0 to 280.
    EXPECT_EQ(w->m_y, 120) << id;
  }
  EXPECT_EQ(windowMgr.ITEMWNDINFO.w, 280);
  EXPECT_EQ(windowMgr.QUESTWNDINFO.h, 200);
}

TEST_F(LayoutTest, StoredValuesAreNormalised) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    // Flags become 0 or 1, so 7 and 0x101 both load as 1. The colour 0xFF000000 falls back to
    // 0xAAFFFFFF, while 0xFFFFFFFF is kept. A zoom of NaN, 0 or 1e30 becomes 4.0, and 2.5 passes
    // unchanged.
    uint32_t stored;
    uint32_t loaded;
  } cases[] = {
      {"M_ISDRAGALL", 7, 1},
      {"M_ISDRAGALL", 0, 0},
      {"M_MINIMAPARGB", 0xFF000000u, 0xAAFFFFFFu},
      {"M_MINIMAPARGB", 0xFFFFFFFFu, 0xFFFFFFFFu},
      {"m_minimapZoomWnd", Bits(nan), Bits(4.0f)},
      {"m_minimapZoomWnd", Bits(0.0f), Bits(4.0f)},
      {"m_minimapZoomWnd", Bits(1e30f), Bits(4.0f)},
      {"m_minimapZoomWnd", Bits(2.5f), Bits(2.5f)},
      {"CHATWNDSTICKON", 0, 0},
      {"ONSTSUBCHAT", 1, 1},
      {"ONBTSUBCHAT", 0x101, 1},
  };
  for (const Case& c : cases) {
    // Each row starts with a fresh manager, but the store keeps the values of earlier rows. That
    // does no harm, as a row overwrites the one value it checks.
    Restart();
    StoreValues({{c.name, c.stored}});
    windowMgr.LoadUIRectInfo();
    const std::string n = c.name;
    // Names not matched earlier end at ONBTSUBCHAT, so a row with a new name needs its own branch
    // here.
    const uint32_t got = n == "M_ISDRAGALL"        ? uint32_t(windowMgr.M_ISDRAGALL)
                         : n == "M_MINIMAPARGB"    ? windowMgr.M_MINIMAPARGB
                         : n == "m_minimapZoomWnd" ? Bits(windowMgr.m_minimapZoomWnd)
                         : n == "CHATWNDSTICKON"   ? windowMgr.CHATWNDSTICKON
                         : n == "ONSTSUBCHAT"      ? windowMgr.ONSTSUBCHAT
                                                   : windowMgr.ONBTSUBCHAT;
    EXPECT_EQ(got, c.loaded) << c.name << " stored " << c.stored;
  }
}

TEST_F(LayoutTest, AValueOfAnotherTypeCountsAsMissing) {
  {
    auto key = plat::SettingsKey::Create(kLayoutKey);
    key->SetString("M_CHATWNDX", "12");
    key->SetBinary("M_ISDRAWCOMPASS", "\1\0\0\0\0", 5);
  }
  // The field keeps 33 because a string cannot be read as a number and this value has no
  // substitute. The compass flag does have one and becomes 0, just as when it is missing.
  windowMgr.M_CHATWNDX = 33;
  windowMgr.LoadUIRectInfo();
  EXPECT_EQ(windowMgr.M_CHATWNDX, 33);
  EXPECT_EQ(windowMgr.M_ISDRAWCOMPASS, 0);
}

TEST_F(LayoutTest, RecordChecksWhenAWindowIsMade) {
  struct Case {
    int id;
    WndInfo stored;
    // The stored height is judged against this. Height 167 is kept when orgHeight is 167 and
    // replaced by the default record when it is 120; the folded height 17 is kept with orgHeight
    // 120.
    int32_t orgHeight;
    WndInfo expected;
  } cases[] = {
      {WID_STATUSWND, {10, 20, 280, 17}, 120, {10, 20, 280, 17}},       // folded: kept
      {WID_STATUSWND, {10, 20, 280, 100}, 120, {185, 300, 280, 120}},   // height 100: default
      {WID_STATUSWND, {900, 20, 280, 120}, 120, {185, 300, 280, 120}},  // off the screen
      {WID_EQUIPWND, {0, 0, 280, 167}, 167, {0, 0, 280, 167}},
      {WID_EQUIPWND, {0, 0, 280, 167}, 120, {185, 300, 280, 147}},
      {WID_OPTIONWND, {520, 480, 280, 120}, 120, {520, 480, 280, 120}},  // touching the corner
  };
  for (const Case& c : cases) {
    Restart();
    windowMgr.LoadUIRectInfo();
    FoldWndInfo& r = c.id == WID_STATUSWND  ? windowMgr.STATUSWNDINFO
                     : c.id == WID_EQUIPWND ? windowMgr.EQUIPWNDINFO
                                            : windowMgr.OPTIONWNDINFO;
    // The cast assigns only the WndInfo part of the record, so orgHeight has to be set on its own.
    static_cast<WndInfo&>(r) = c.stored;
    r.orgHeight = c.orgHeight;
    // An edge exactly on the border is accepted: 520 + 280 = 800 and 480 + 120 = 600. An x of 900
    // lies beyond the screen, and the whole record goes back to its default.
    windowMgr.CheckWndInfo(&r);
    EXPECT_EQ((std::array{r.x, r.y, r.w, r.h}),
              (std::array{c.expected.x, c.expected.y, c.expected.w, c.expected.h}))
        << c.id << " at " << c.stored.x << "," << c.stored.y << " " << c.stored.h;
  }
}

TEST_F(LayoutTest, DefaultsAreGivenOncePerRun) {
  windowMgr.LoadUIRectInfo();
  windowMgr.ITEMWNDINFO.x = 77;
  windowMgr.FRIENDOPTIONWNDINFO.x = 5;
  // The load has already given the defaults in this run, so this call must leave the two changed
  // positions alone.
  windowMgr.ResetWndInfo();
  EXPECT_EQ(windowMgr.ITEMWNDINFO.x, 77);
  EXPECT_EQ(windowMgr.FRIENDOPTIONWNDINFO.x, 5);
}

TEST_F(LayoutTest, SaveAndLoadRoundTripByteIdentical) {
  windowMgr.LoadUIRectInfo();
  windowMgr.ITEMWNDINFO.x = 40;
  windowMgr.ITEMWNDINFO.curRadio2 = 1;
  // A value without a short exact form, so the equality after the restart shows that no bits were
  // lost on the way.
  windowMgr.m_minimapZoomWnd = 1.3333334f;
  windowMgr.M_MINIMAPARGB = 0xFFFFFFFFu;
  windowMgr.CHATWNDSTICKON = 0;
  windowMgr.ONBTSUBCHAT = 1;
  windowMgr.MESSENGERGROUPWNDINFO.radio = 0;
  // This lives in g_session, which Restart does not rebuild, so the test puts it back to -1 at the
  // end.
  g_session.m_memorialWndX = 12;
  windowMgr.SaveUIRectInfo();
  const std::string first = store.Serialize();
  windowMgr.SaveUIRectInfo();
  EXPECT_EQ(store.Serialize(), first);

  Restart();
  windowMgr.LoadUIRectInfo();
  EXPECT_EQ(windowMgr.ITEMWNDINFO.x, 40);
  EXPECT_EQ(windowMgr.m_minimapZoomWnd, 1.3333334f);
  EXPECT_EQ(windowMgr.CHATWNDSTICKON, 0);
  EXPECT_EQ(windowMgr.ONBTSUBCHAT, 1);
  EXPECT_EQ(windowMgr.MESSENGERGROUPWNDINFO.radio, 0);
  // Saving what was just loaded has to give the same bytes, which catches a value that is changed
  // while being read or written.
  windowMgr.SaveUIRectInfo();
  EXPECT_EQ(store.Serialize(), first);
  g_session.m_memorialWndX = -1;
}

TEST_F(LayoutTest, AMovedWindowComesBackWhereItWasLeft) {
  windowMgr.LoadUIRectInfo();
  UIWindow* item = windowMgr.MakeWindow(WID_ITEMWND);
  item->Move(300, 200);
  // The window is gone before the save, so its position must already have reached the record by
  // then; the save has no window left to ask.
  windowMgr.RemoveAllWindows();
  windowMgr.SaveUIRectInfo();
  Restart();
  windowMgr.LoadUIRectInfo();
  item = windowMgr.MakeWindow(WID_ITEMWND);
  EXPECT_EQ(item->m_x, 300);
  EXPECT_EQ(item->m_y, 200);
}

TEST(LayoutFile, ADamagedSettingsFileIsMovedAsideAndDefaultsUsed) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // folder.
  const fs::path dir = fs::temp_directory_path() / ("qf-layout-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path file = dir / "settings.reg";
  // The section header is never closed and the value has no valid type, so the file cannot be
  // parsed.
  std::ofstream(file, std::ios::binary) << "[HKEY_LOCAL_MACHINE\\Soft\n\"x\"=garbage\x01\n";
  plat::SettingsStore store(file.string());
  plat::UseSettingsStore(&store);
  qftest::MessageBoxScript boxes;
  boxes.Expect("");  // the player is told once about the bad file
  windowMgr.LoadUIRectInfo();
  EXPECT_EQ(windowMgr.ITEMWNDINFO.curRadio3, 4);
  EXPECT_TRUE(fs::exists(file.string() + ".bad"));
  // The store is a local object, so it is detached before it goes out of scope.
  plat::UseSettingsStore(nullptr);
  fs::remove_all(dir);
}

TEST_F(LayoutTest, AFailedSaveIsReportedOnceAndTheValuesKept) {
  // A folder that cannot be made (below a character device).
  plat::SettingsStore unwritable("/dev/null/quillfen/settings.reg");
  plat::UseSettingsStore(&unwritable);
  qftest::MessageBoxScript boxes;
  boxes.Expect("could not be read").Expect("window layout");
  windowMgr.ITEMWNDINFO.x = 9;
  // All three saves fail on the same store, yet the count below allows a single "Cannot save" box
  // for the run.
  windowMgr.SaveUIRectInfo();
  windowMgr.SaveShortcutItem();
  windowMgr.SaveSkillUseLevelInfo();
  int reports = 0;
  for (const plat::MessageBoxCall& call : boxes.Calls())
    reports += call.text.find("Cannot save") != std::string::npos;
  EXPECT_EQ(reports, 1);
  EXPECT_TRUE(boxes.AllSeen());
  EXPECT_EQ(windowMgr.ITEMWNDINFO.x, 9);
}

// ---- shortcut slots, skill levels, chat options ----

class StoreTest : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    g_session.m_serverName = "Lighthouse";
    // The character slot is the last part of a value name: SITEM_12_0_3 is bar slot 12, service
    // type 0, character slot 3.
    g_session.m_charSlot = 3;
    g_session.m_shortcutPage = 0;
  }
  std::string SlotKey() { return ShortcutItemKeyPath(g_session.m_serverName); }
};

TEST_F(StoreTest, AFreshCharacterHasEmptySlotsAndDefaultOptions) {
  // The key exists but holds no values, so each slot must be emptied, including slot 4 with its
  // leftover name.
  ASSERT_TRUE(plat::SettingsKey::Create(SlotKey()));
  g_session.SetShortcutName("old", 4);
  windowMgr.LoadShortcutItem();
  for (int i = 0; i < Session::kShortcutSlotCount; ++i) {
    EXPECT_EQ(g_session.GetShortcutName(i), "nothing") << i;
    EXPECT_EQ(g_session.GetShortcutLevel(i), 0) << i;
  }
  EXPECT_EQ(g_session.m_shortcutPage, 0);
  // Zeros first, so that the ones checked below can only come from the load.
  windowMgr.m_chatOptions.fill(0);
  windowMgr.LoadChatOption();
  for (uint8_t option : windowMgr.m_chatOptions) EXPECT_EQ(option, 1);
}

TEST_F(StoreTest, ShortcutSlotsRoundTripWithTheirValueNames) {
  {
    auto key = plat::SettingsKey::Create(SlotKey());
    // Slot 12 of character slot 3 under service type 0.
    key->SetString("SITEM_12_0_3", "#AL_HEAL");
    key->SetDword("S_SKILL_USE_LEVEL_12_0_3", 5);
    key->SetString("SITEM_13_0_3", "#AL_BLESSING");  // no level value: level 0
    key->SetString("SITEM_0_0_3", "Red Potion");
    key->SetString("SITEM_5_0_3", "Red Potion");           // same page: only the later slot keeps it
    key->SetString("SITEM_20_0_3", std::string(40, 'x'));  // longer than the field: missing
    key->SetString("SITEM_22_0_3", std::string(32, 'y'));  // fills the field
    key->SetDword("SITEM_21_0_3", 7);                      // wrong type: missing
  }
  windowMgr.LoadShortcutItem();
  Session& s = g_session;
  EXPECT_EQ(s.GetShortcutName(12), "#AL_HEAL");
  EXPECT_EQ(s.GetShortcutLevel(12), 5);
  EXPECT_EQ(s.GetShortcutName(13), "#AL_BLESSING");
  EXPECT_EQ(s.GetShortcutLevel(13), 0);
  EXPECT_EQ(s.GetShortcutName(0), "nothing");
  EXPECT_EQ(s.GetShortcutName(5), "Red Potion");
  EXPECT_EQ(s.GetShortcutName(20), "nothing");
  EXPECT_EQ(s.GetShortcutName(22), std::string(32, 'y'));
  EXPECT_EQ(s.GetShortcutName(21), "nothing");

  // The load accepts a name that fills all 32 bytes, but the save writes at most 31, so the stored
  // value of slot 22 gets shorter here.
  windowMgr.SaveShortcutItem();
  auto key = plat::SettingsKey::Open(SlotKey());
  std::string stored;
  ASSERT_TRUE(key->QueryString("SITEM_22_0_3", stored));
  EXPECT_EQ(stored, std::string(31, 'y'));  // cut to 31 bytes when written
  uint32_t level = 0;
  ASSERT_TRUE(key->QueryDword("S_SKILL_USE_LEVEL_12_0_3", level));
  EXPECT_EQ(level, 5u);
}

TEST_F(StoreTest, CharacterSlotsZeroAndTenKeepTheirOwnBars) {
  // Under service type 1, slot 1 of character slot 10 and slot 11 of character slot 0 once shared
  // one value name; each character's bar must come back as it was saved.
  const int32_t savedService = g_clientInfo.m_serviceType;
  g_clientInfo.m_serviceType = 1;
  struct Bar {
    int32_t charSlot, slot;
    const char* name;
  };
  // Slot, service and character slot run together would give 1110 for both bars, from 1, 1, 10 and
  // from 11, 1, 0. Only the separators in the value names keep them apart.
  const Bar kBars[] = {{10, 1, "Apple"}, {0, 11, "#AL_HEAL"}};
  for (const Bar& b : kBars) {
    g_session.m_charSlot = b.charSlot;
    // Names and levels are cleared so that the bar of the previous character is not saved under
    // this one.
    g_session.ResetShortcutNames();
    g_session.ClearShortcutLevels();
    // A page has nine slots, so slot 1 lies on page 0 and slot 11 on page 1.
    g_session.m_shortcutPage = uint8_t(b.slot / 9);
    g_session.SetShortcutName(b.name, b.slot);
    // This gives level 11 to the first bar and level 1 to the second, so a mix-up shows in the
    // level as well as in the name.
    g_session.SetShortcutLevel(b.charSlot + 1, b.slot);
    windowMgr.SaveShortcutItem();
  }
  for (const Bar& b : kBars) {
    SCOPED_TRACE(b.charSlot);
    g_session.m_charSlot = b.charSlot;
    windowMgr.LoadShortcutItem();
    EXPECT_EQ(g_session.GetShortcutName(b.slot), b.name);
    EXPECT_EQ(g_session.GetShortcutLevel(b.slot), b.charSlot + 1);
    // The slot used by the other character must be empty; a shared value name would bring the
    // other bar's entry in here.
    EXPECT_EQ(g_session.GetShortcutName(b.slot == 1 ? 11 : 1), "nothing");
  }
  g_clientInfo.m_serviceType = savedService;
}

TEST_F(StoreTest, ServerNamesMapToOneKeyBelowShortcutItem) {
  const std::string base = std::string(kRegistryBaseKey) + "\\ShortcutItem\\";
  const std::string shared = Korean("옴브렐");
  // A server name that contains this word anywhere uses the key of the word alone, so such servers
  // share one set of bars.
  EXPECT_EQ(ShortcutItemKeyPath("A" + shared + "B"), ShortcutItemKeyPath(shared));
  EXPECT_EQ(ShortcutItemKeyPath(shared), base + shared);
  EXPECT_EQ(ShortcutItemKeyPath("Lighthouse 2"), base + "Lighthouse 2");
  // Each dot and backslash becomes an underscore, six in this name, so the result stays a single
  // key below ShortcutItem.
  EXPECT_EQ(ShortcutItemKeyPath("..\\..\\Option"), base + "______Option");
  EXPECT_EQ(ShortcutItemKeyPath("a/b"), base + "a_b");
  // A double-byte character whose trail byte is 0x5C (code page 932) stays whole.
  const int32_t codePage = g_codePage;
  // In this code page 0x5C can be the second byte of a character. Replacing it as a backslash
  // would break the character, so the mapping has to step through the text by whole characters.
  g_codePage = 932;
  EXPECT_EQ(ShortcutItemKeyPath("\x83\x5C"
                                "1"),
            base +
                "\x83\x5C"
                "1");
  g_codePage = codePage;

  g_session.m_serverName = "..\\Option";
  g_session.SetShortcutName("Apple", 0);
  windowMgr.SaveShortcutItem();
  // The save must not create a key beside ShortcutItem; the bar goes below it under the cleaned
  // name.
  EXPECT_FALSE(plat::SettingsKey::Open(std::string(kRegistryBaseKey) + "\\Option"));
  EXPECT_TRUE(plat::SettingsKey::Open(base + "___Option"));
}

TEST_F(StoreTest, SkillLevelsNeedATableEntryAndChatOptionsTakeTheLowByte) {
  {
    auto key = plat::SettingsKey::Create(std::string(kRegistryBaseKey) + "\\ChatOption");
    key->SetDword("0", 0);
    // The low byte of 0x100 is 0, so the option loads as off although the stored number is not
    // zero.
    key->SetDword("12", 0x100);
  }
  windowMgr.LoadChatOption();
  EXPECT_EQ(windowMgr.m_chatOptions[0], 0);
  EXPECT_EQ(windowMgr.m_chatOptions[1], 1);
  EXPECT_EQ(windowMgr.m_chatOptions[12], 0);

  // Without skill tables no id has an entry: every stored level reads as 0.
  g_session.SetSkillUseLevel(28, 7);
  windowMgr.SaveSkillUseLevelInfo();
  windowMgr.LoadSkillUseLevelInfo();
  EXPECT_EQ(g_session.GetSkillUseLevel(28), 0);
}

}  // namespace
