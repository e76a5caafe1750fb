// The game-screen windows' fixture: a fresh window manager (640 x 480) with those windows
// registered, a current mode that records every mode message and runs a script while a modal box
// waits, and the session values the windows read put back after each test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

#include "core/client_info.h"
#include "core/mode.h"
#include "core/mode_manager.h"
#include "session/session.h"
#include "ui/ui_dock_group.h"
#include "ui/ui_fixture.h"
#include "windows/misc/ui_hud_windows.h"

namespace hudtest {

// Lets a test drive the game-screen windows without a real game mode. HudTest::SetUp saves the
// globals, empties the session lists and makes its RecordingMode the current mode; messages sent
// to that mode are stored in order and passed on to onMessage. While a modal box waits, OnUpdate
// pumps input and then calls script, which is where a test can act on the box. TearDown removes
// the windows first and then restores the globals, so a test may change the saved fields freely.
// Skill and Item build records to put into the emptied lists.
struct ModeMsg {
  int32_t message;
  intptr_t a, b, c;
  bool operator==(const ModeMsg& o) const {
    return std::tie(message, a, b, c) == std::tie(o.message, o.a, o.b, o.c);
  }
};

// gtest finds this operator by argument-dependent lookup, so a mismatch prints as MM 5(1, 2, 3)
// instead of raw bytes.
inline std::ostream& operator<<(std::ostream& os, const ModeMsg& m) {
  return os << "MM " << m.message << "(" << m.a << ", " << m.b << ", " << m.c << ")";
}

class RecordingMode : public Mode {
 public:
  int SendMsg(int32_t message, intptr_t a, intptr_t b, intptr_t c) override {
    // Stored before the callback runs, so onMessage already finds the current message at the end
    // of the vector.
    messages.push_back({message, a, b, c});
    if (onMessage) onMessage(message, a, b, c);
    return 0;
  }
  // One frame of a modal box's loop.
  void OnUpdate() override {
    // Counted first, so the script gets 1 on its first call and can choose its action by frame
    // number.
    ++frames;
    windowMgr.ProcessInput();
    if (script) script(frames);
  }
  // Drops the arguments but keeps the order, for tests that care about the sequence of messages
  // alone.
  std::vector<int32_t> Ids() const {
    std::vector<int32_t> ids;
    for (const ModeMsg& m : messages) ids.push_back(m.message);
    return ids;
  }
  std::vector<ModeMsg> messages;
  std::function<void(int32_t, intptr_t, intptr_t, intptr_t)> onMessage;
  std::function<void(int frame)> script;
  int frames = 0;
};

class HudTest : public uitest::ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    RegisterHudWindows();
    GetDockGroup().Clear();
    savedMode_ = g_modeMgr.m_curMode;
    savedModeType_ = g_modeMgr.m_curModeType;
    savedServices_ = GetHudServices();
    savedService_ = g_clientInfo.m_serviceType;
    // The recording mode is a member of the fixture, so TearDown must put the old pointer back
    // before the fixture is destroyed.
    g_modeMgr.m_curMode = &mode;
    g_modeMgr.m_curModeType = MT_LOGIN;  // the escape tests switch to MT_GAME
    Session& s = g_session;
    savedSkills_ = s.m_skillList;
    savedTree_ = s.m_skillTreeLists;
    savedInventory_ = s.m_inventory;
    savedSlots_ = s.m_shortcutSlots;
    // The order must match the std::tie in TearDown and the tuple type of savedValues_. Ten of the
    // twelve fields are int32_t, so a swapped pair would still compile and restore wrong values.
    // Of these fields SetUp resets just the shortcut page and the battle mode; a test sets the
    // others it depends on.
    savedValues_ = {s.m_baseLevel, s.m_jobLevel, s.m_job, s.m_weight, s.m_maxWeight,
                    s.m_baseExp,   s.m_nextBaseExp, s.m_skillPoints, s.m_isBattleMode,
                    s.m_shortcutPage, s.m_isPartyLeader, s.m_isSimpleSkillWnd};
    savedUseLevels_ = s.m_skillUseLevels;
    savedMemorial_ = {s.m_memorialValueA, s.m_memorialValueB, s.m_memorialWndX,
                      s.m_memorialWndY};
    savedMemorialValues_ = s.m_memorialValues;
    savedMemorialText_ = s.m_memorialText;
    s.m_skillList.clear();
    for (auto& l : s.m_skillTreeLists) l.clear();
    s.m_inventory.clear();
    s.m_shortcutSlots.fill(ShortcutSlot());
    s.m_shortcutPage = 0;
    s.m_isBattleMode = 0;
    g_clientInfo.m_serviceType = 0;
  }
  void TearDown() override {
    // The windows go while the recording mode is still current, so whatever they send or store on
    // closing happens before the saved values return.
    windowMgr.RemoveAllWindows();
    Session& s = g_session;
    s.m_skillList = savedSkills_;
    s.m_skillTreeLists = savedTree_;
    s.m_inventory = savedInventory_;
    s.m_shortcutSlots = savedSlots_;
    std::tie(s.m_baseLevel, s.m_jobLevel, s.m_job, s.m_weight, s.m_maxWeight, s.m_baseExp,
             s.m_nextBaseExp, s.m_skillPoints, s.m_isBattleMode, s.m_shortcutPage,
             s.m_isPartyLeader, s.m_isSimpleSkillWnd) = savedValues_;
    s.m_skillUseLevels = savedUseLevels_;
    std::tie(s.m_memorialValueA, s.m_memorialValueB, s.m_memorialWndX, s.m_memorialWndY) =
        savedMemorial_;
    s.m_memorialValues = savedMemorialValues_;
    s.m_memorialText = savedMemorialText_;
    g_clientInfo.m_serviceType = savedService_;
    GetHudServices() = savedServices_;
    g_modeMgr.m_curMode = savedMode_;
    g_modeMgr.m_curModeType = savedModeType_;
    SetWindowFactoriesBack();
    ManagerTest::TearDown();
  }
  // The ids RegisterHudWindows took over build placeholders again, so other suites are unchanged.
  static void SetWindowFactoriesBack() {
    // The list is kept by hand and must follow the ids RegisterHudWindows registers;
    // HudPackets::TearDown holds the same list.
    for (int id : {0, 14, 19, 21, 36, 37, 48, 49, 136, 144, 150}) SetWindowFactory(id, nullptr);
  }

  RecordingMode mode;

 private:
  Mode* savedMode_ = nullptr;
  ModeType savedModeType_ = MT_LOGIN;
  HudServices savedServices_;
  int32_t savedService_ = 0;
  std::list<SkillInfo> savedSkills_;
  std::array<std::list<SkillInfo>, 2> savedTree_;
  std::list<ItemInfo> savedInventory_;
  std::array<ShortcutSlot, Session::kShortcutSlotCount> savedSlots_{};
  std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
             uint8_t, int32_t, uint8_t>
      savedValues_;
  std::vector<int32_t> savedUseLevels_;
  std::tuple<int32_t, int32_t, int32_t, int32_t> savedMemorial_;
  std::array<int32_t, 3> savedMemorialValues_{};
  std::string savedMemorialText_;
};

// A learned character skill record.
inline SkillInfo Skill(int32_t id, int32_t level, int32_t spCost, int32_t type = 1) {
  SkillInfo s;
  s.m_isValid = 1;
  s.m_skillId = id;
  s.m_type = type;
  s.m_level = level;
  s.m_spCost = spCost;
  s.m_maxLevel = 10;
  s.m_idName = "TEST_SKILL";
  return s;
}

// An identified inventory item of an id and type.
inline ItemInfo Item(int32_t index, int32_t itemId, int32_t type, uint32_t location = 0) {
  ItemInfo i;
  i.m_itemIndex = index;
  i.SetItemName(itemId);
  i.m_itemType = type;
  i.m_location = location;
  i.m_isIdentified = 1;
  // A stack of three by default; a test that needs another count changes m_num on the returned
  // copy.
  i.m_num = 3;
  return i;
}

}  // namespace hudtest
