// The fixture of the information windows (item, card, skill, quest, command list): item tables
// with slots, pictures, descriptions and cards installed for the test, balloon help and chat
// lines recorded, and the misc windows registered over the message-box fixture.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/mode_hooks.h"
#include "datakit/misc_ui_writer.h"
#include "session/session_tables.h"
#include "windows/misc/misc_box_fixture.h"
#include "windows/misc/misc_windows.h"

namespace misctest {

// Item tables of a few items: id -> name, picture, description, slot count; and the cards with
// their illustration names.
class InfoItemTables final : public ItemNameTables {
 public:
  struct Entry {
    std::string name, res;
    std::vector<std::string> desc;
    int32_t slots = 0;
  };
  InfoItemTables() { SetItemNameTables(this); }
  ~InfoItemTables() override { SetItemNameTables(nullptr); }
  InfoItemTables(const InfoItemTables&) = delete;
  InfoItemTables& operator=(const InfoItemTables&) = delete;

  void AddItem(int32_t id, Entry item) {
    items_[id] = std::move(item);
    const Entry& it = items_[id];
    ItemDbEntry& e = entries_[id];
    e.m_identifiedName = e.m_unidentifiedName = it.name.c_str();
    e.m_identifiedResName = e.m_unidentifiedResName = it.res.c_str();
    e.m_identifiedDesc.clear();
    for (const std::string& line : it.desc) e.m_identifiedDesc.push_back(line.c_str());
    e.m_unidentifiedDesc = e.m_identifiedDesc;
    e.m_slotCount = it.slots;
  }
  void AddCard(int32_t id, const std::string& name, const std::string& illust) {
    AddItem(id, {name, "card", {}, 0});
    illusts_[id] = illust;
    cards_[id].m_illustName = illusts_[id].c_str();
  }

  const ItemDbEntry& Item(int32_t id) override {
    const auto it = entries_.find(id);
    return it != entries_.end() ? it->second : none_;
  }
  bool HasCard(int32_t id) override { return cards_.count(id) != 0; }
  const CardNameEntry& Card(int32_t id) override {
    const auto it = cards_.find(id);
    return it != cards_.end() ? it->second : noCard_;
  }

 private:
  std::map<int32_t, Entry> items_;
  std::map<int32_t, ItemDbEntry> entries_;
  std::map<int32_t, std::string> illusts_;
  std::map<int32_t, CardNameEntry> cards_;
  ItemDbEntry none_;
  CardNameEntry noCard_;
};

// The chat window's stand-in: the lines (message 37) and their colours.
inline std::vector<std::pair<std::string, uint32_t>>& InfoChatLines() {
  static std::vector<std::pair<std::string, uint32_t>> lines;
  return lines;
}
class InfoChatRecorder : public UIFrameWnd {
 public:
  int SendMsg(UIWindow*, int message, intptr_t a1, intptr_t a2, intptr_t, intptr_t) override {
    if (message == 37 && a1) InfoChatLines().push_back({reinterpret_cast<const char*>(a1), a2});
    return 0;
  }
};
inline UIWindow* MakeInfoChatRecorder(int32_t) { return new InfoChatRecorder; }

// The book button sprites (the item window's reading buttons and the reader's own).
inline void WriteBookSprites(const qftest::TempDataFolder& data) {
  for (const datakit::SampleFile& f : datakit::MiscUiWriter::BookSprites())
    data.Write(f.name, f.bytes);
}

class InfoWindowTest : public MiscBoxTest {
 protected:
  void SetUp() override {
    MiscBoxTest::SetUp();
    RegisterMiscWindows();
    SetWindowFactory(WID_CHATWND, &MakeInfoChatRecorder);
    windowMgr.MakeWindow(WID_CHATWND);
    InfoChatLines().clear();
    savedHooks = GetModeDrawingHooks();
    GetModeDrawingHooks().createBalloon = [this]() -> UIWindow* { return &balloonWnd; };
    GetModeDrawingHooks().setBalloonText = [this](UIWindow*, const char* text, uint32_t) {
      balloons.push_back(text);
    };
    GetModeDrawingHooks().moveWindow = [](UIWindow*, int, int) {};
    GetModeDrawingHooks().putWindowOnTop = [](UIWindow*) {};
    WriteBookSprites(data);
  }
  void TearDown() override {
    mode.m_balloonTextWnd = nullptr;
    GetModeDrawingHooks() = savedHooks;
    SetWindowFactory(WID_CHATWND, nullptr);
    MiscBoxTest::TearDown();
  }
  template <typename T>
  T* Window(int id) const {
    return dynamic_cast<T*>(windowMgr.WindowOf(id));
  }

  InfoItemTables tables;
  ModeDrawingHooks savedHooks;
  UIFrameWnd balloonWnd;
  std::vector<std::string> balloons;
};

}  // namespace misctest
