// UISelectCharWnd (window 5): the account's characters three at a time, the chosen one's
// values, and the requests to play, make, delete or rename a character, show the billing text or
// go back. Everything goes to the login mode.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/ui_frame_wnd.h"

struct CharacterInfo;
class UIBitmapButton;
class UIClickBitmap;
class UIStaticText;

// The drawing data of one slot's standing character.
struct SelectCharSlot {
  int32_t x = 0, y = 0;
  std::array<std::string, 5> actNames;  // body, hair, lower, upper, middle headgear
  std::array<std::string, 5> sprNames;
  std::string imfName;
  int32_t hairPalette = 0;
  int32_t bodyPalette = 0;
  std::string hairPaletteName;
  std::string bodyPaletteName;
  int32_t action = 0, frame = 0;
};

// Pages of three slots: 1, or with "extendedslot" 3 (4 for service 12, 2 for service 18).
int SelectCharPageCount(bool extendedSlot, int32_t serviceType);
// The arrow keys: one slot back (-1) or on (+1), wrapping over the pages.
void StepSelectCharSlot(int direction, int pageCount, int32_t serviceType, int& page,
                        int& position);
// The shown frame of a headgear whose action has `headgearFrames` over a hair action of
// `hairFrames`: it animates only when it has a whole multiple (more than one) of them.
int HeadgearFrame(int hairFrames, int headgearFrames, float delay, uint32_t elapsedMs, int frame);
// Hair styles outside 0 to 25 draw as 13; the advanced first jobs use body palette 1.
int32_t CorrectedSlotHairStyle(int32_t style);
int32_t SlotBodyPalette(int32_t job, int32_t bodyPalette);

// The slot view's layer, palette and imf names of `record` for the account's `sex` (the hair style
// corrected as drawn and written back into the record).
void FillSlotNames(SelectCharSlot& view, CharacterInfo& record, int32_t sex);

// One draw of the layer rule: layer 0 to 4 and the special sprite (0 none, 1 fairy ears, 2
// blindfold, 3 helm) drawn in its place.
struct SlotLayerDraw {
  int layer;
  int special;
  bool operator==(const SlotLayerDraw&) const = default;
};
// The order of the draws for a slot with these headgears (the overdraws of 288/289, 292/293 and
// 290/291 follow their layer).
std::vector<SlotLayerDraw> SlotLayerOrder(int32_t upperHeadgear, int32_t middleHeadgear);

// The modal boxes of the delete flow (the window manager's text and countdown boxes); tests and
// a manager without them replace these.
struct SelectCharBoxes {
  // The confirmation text (e-mail address, or the password under service 0), handed to the
  // login mode by the box; 118 when confirmed.
  int (*askDeleteText)(int32_t promptMsgId) = nullptr;
  // The 10 s countdown: 121 when it runs out, 119 when cancelled.
  int (*countdown)(int32_t msgId, uint32_t ms) = nullptr;
};
SelectCharBoxes& GetSelectCharBoxes();

class UISelectCharWnd : public UIFrameWnd {
 public:
  static constexpr int kMaxSlots = 12;

  UISelectCharWnd();
  ~UISelectCharWnd() override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  void RefreshInfo();
  void AddButton(int id);
  void RemoveButton(int id);
  void ReadCurSlot();
  void WriteCurSlot();
  int CurrentSlot() const { return m_page * 3 + m_position; }
  bool HasButton(int id) const;

  std::array<SelectCharSlot, kMaxSlots> m_slots;
  std::array<int32_t, kMaxSlots> m_empty{};
  std::array<uint8_t, kMaxSlots> m_available{};
  std::array<int16_t, kMaxSlots> m_upperHeadgear{};
  std::array<int16_t, kMaxSlots> m_middleHeadgear{};
  uint32_t m_createTime = 0;
  uint8_t m_busy = 0;
  int32_t m_page = 0;
  int32_t m_position = 0;
  int32_t m_pageCount = 1;
  std::array<UIStaticText*, 12> m_texts{};
  std::array<UIClickBitmap*, 3> m_frames{};
  UIBitmapButton* m_renameButton = nullptr;

 private:
  CharacterInfo* CurrentRecord() const;
  bool IsBlocked(uint32_t charId) const;
  void SetButtonsForSlot();
  void Select(UIWindow* frame);
  void Play();
  void Delete();
  void Step(int direction);
  void OnCommand(int id, UIWindow* sender);
  UIBitmapButton* m_buttons[6] = {};
};
