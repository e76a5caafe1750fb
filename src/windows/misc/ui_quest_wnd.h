// UIQuestWnd (141): the character's quests in 40-pixel rows, filtered by a tab strip into active,
// inactive and all; a right press switches a quest on or off (the window sends that request
// itself), a double click opens UIQuestDetailWnd (142): one quest's picture, texts, hunting
// targets with the chosen one's count, and its end time.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "windows/items/ui_item_list_wnd.h"

class UIBitmapButton;
class UIMessageTextList;
class UIStaticText;
class UITabCtrl;
struct QuestRecord;
struct QuestWndInfo;

class UIQuestWnd : public UIItemListWnd {
 public:
  static constexpr int32_t kIdBase = 134, kIdClose = 135, kIdMini = 136, kIdView = 118;
  static constexpr int kRowHeight = 40;
  static constexpr int kMinimisedHeight = 17;
  static constexpr uint16_t kQuestActivePacket = 0x02b6;

  ~UIQuestWnd() override;
  bool IsStateWindow() override { return true; }
  void StoreWndInfo() override;
  void OnCreate(int w, int h) override;
  void OnDestroy() override {}
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override;
  void OnMouseHover(int, int) override {}
  void OnRBtnDown(int x, int y) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  // The quest a filter lists (0 active, 1 inactive, 2 all).
  static bool IsListed(const QuestRecord& quest, int32_t filter);
  // The ids of the quests the rows show now, from the first visible row.
  std::vector<int32_t> ShownQuestIds() const;
  // The quest of the row under a window point, or null below the last one.
  const QuestRecord* QuestAt(int x, int y) const;

  int32_t m_filter = 0;
  int32_t m_restoreHeight = 0;
  int32_t m_selectedQuestId = 0;
  UITabCtrl* m_tabCtrl = nullptr;
  QuestWndInfo* m_wndInfo = nullptr;

 private:
  void UpdateQuestScrollBar();
  int ScrollRows(int delta);
  void ResizeList(int w, int h);
  void OpenDetail();
  void TakeLayout(intptr_t record);

  UIBitmapButton* m_titleButtons[3] = {};  // base, mini, close
  UIBitmapButton* m_viewButton = nullptr;
  UIBitmapButton* m_closeButton = nullptr;
};

class UIQuestDetailWnd : public UIFrameWnd {
 public:
  static constexpr int32_t kIdClose = 135, kIdTargets = 163;
  static constexpr int kMaxTargets = 3;
  static constexpr size_t kTargetNameBytes = 50;

  ~UIQuestDetailWnd() override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  // The end time as drawn ("%d/%d %2d:%2d"); empty when the quest has none.
  std::string EndTimeText() const;

  UIMessageTextList* m_textList = nullptr;
  UIMessageTextList* m_summaryList = nullptr;
  int32_t m_questId = 0;
  uint8_t m_huntCount = 0;
  uint8_t m_selectedTarget = 0;
  std::array<int32_t, kMaxTargets> m_huntMobIds{};
  std::array<int16_t, kMaxTargets> m_huntCounts{};
  int16_t m_endYear = 0, m_endMonth = 0, m_endDay = 0, m_endHour = 0, m_endMinute = 0;
  UIStaticText* m_targetText = nullptr;
  std::vector<std::string> m_targetNames;

 private:
  void ShowQuest(int32_t questId);
  // Copies the end time, target count, monster ids and counts of the session's record; false
  // when the quest is not in the list.
  bool CopyRecord(bool withNames);
};
