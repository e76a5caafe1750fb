// The monster report window.
#include "windows/misc/ui_monster_info_wnd.h"

#include <cstdio>

#include "core/byte_order.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/ui_message_box.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/dialog_frame.h"
#include "windows/misc/monster_picture.h"

namespace {

// Shows one monster report as two columns of labelled values, nine modifier boxes and a picture.
// UM_MONSTER_REPORT decodes the packet bytes into the window's own MonsterReport and asks for a
// redraw; OnDraw then works from that copy alone. The text methods check the raw numbers against
// their tables, so an unknown size, race or element leaves its value blank.
constexpr int32_t kMonMsgTitle = 406, kMonMsgName = 407, kMonMsgLevel = 408, kMonMsgHp = 409,
                  kMonMsgDefence = 270, kMonMsgSize = 410, kMonMsgRace = 411, kMonMsgMdef = 412,
                  kMonMsgElement = 413, kMonMsgFirstElement = 414, kMonMsgFirstSize = 443;
constexpr int kMonPictureX = 60, kMonPictureY = 102;
const char* const kMonRaces[10] = {"Unknown", "Undead", "Animal", "Plant", "Insect",
                                   "Marine",  "Devil",  "Human",  "Angel", "Dragon"};

std::string MonNumber(int32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", v);
  return text;
}

}  // namespace

// The caller must supply all 29 bytes, as no length is checked here. The first two are skipped;
// the fields fill bytes 2 to 19 and the modifiers bytes 20 to 28.
MonsterReport MonsterReport::Read(const uint8_t* b) {
  MonsterReport r;
  r.classId = ReadU16(b + 2);
  r.level = ReadI16(b + 4);
  r.size = ReadI16(b + 6);
  r.hp = ReadI32(b + 8);
  r.defence = ReadI16(b + 12);
  r.race = ReadI16(b + 14);
  r.magicDefence = ReadI16(b + 16);
  r.element = ReadI16(b + 18);
  for (size_t i = 0; i < r.modifiers.size(); ++i) r.modifiers[i] = b[20 + i];
  return r;
}

UIMonsterInfoWnd::~UIMonsterInfoWnd() = default;

void UIMonsterInfoWnd::OnCreate(int w, int h) {
  AddSkinButton(this, "btn_ok", ID_OK, w - 46, h - 24);
  m_defPushId = ID_OK;
  m_defCancelPushId = ID_DEFAULT;
}

std::string UIMonsterInfoWnd::SizeText() const {
  // Sizes 0 to 2 map to the consecutive messages 443 to 445.
  if (m_report.size < 0 || m_report.size > 2) return "";
  return GetMsgStr(kMonMsgFirstSize + m_report.size);
}

std::string UIMonsterInfoWnd::RaceText() const {
  // The limit 9 is the last index of kMonRaces, so the two have to change together.
  if (m_report.race < 0 || m_report.race > 9) return "";
  return kMonRaces[m_report.race];
}

std::string UIMonsterInfoWnd::ElementText() const {
  // The type is the value mod 20; only the types 0 to 9 have a name.
  const int type = m_report.element % 20;
  // Tests the element itself for a negative value, not just the remainder: -20 leaves 0 and would
  // pass as a type. An element of 23 has type 3 and shows message 417, while 35 has type 15 and
  // shows nothing.
  if (m_report.element < 0 || type > 9) return "";
  return GetMsgStr(kMonMsgFirstElement + type);
}

std::string UIMonsterInfoWnd::PictureName() const {
  // Without a report the class id is still its default 0, which must not be looked up as a
  // monster.
  if (!m_hasReport) return "";
  return g_session.GetJobName(m_report.classId);
}

void UIMonsterInfoWnd::DrawPicture() {
  DrawMonsterFirstLayer(this, PictureName(), kMonPictureX, kMonPictureY);
}

void UIMonsterInfoWnd::OnDraw() {
  ClearDC(dlg::Chip(2, 2));
  dlg::DrawTitleBar(this, true);
  dlg::DrawSideLines(this);
  dlg::DrawButtonBar(this);
  dlg::DrawTitle(this, GetMsgStr(kMonMsgTitle));
  auto label = [this](int x, int y, int32_t msg) { TextOutA(x, y, GetMsgStr(msg), 0, 0, 12, 0); };
  auto value = [this](int x, int y, const std::string& text) {
    if (!text.empty()) TextOutA(x, y, text.c_str(), 0, 0, 12, 0);
  };
  const MonsterReport& r = m_report;
  label(120, 30, kMonMsgName);
  value(160, 30, "Monster");
  label(120, 50, kMonMsgLevel);
  value(160, 50, MonNumber(r.level));
  label(120, 70, kMonMsgHp);
  value(160, 70, MonNumber(r.hp));
  label(120, 90, kMonMsgDefence);
  value(160, 90, MonNumber(r.defence));
  label(260, 30, kMonMsgSize);
  value(300, 30, SizeText());
  label(260, 50, kMonMsgRace);
  value(300, 50, RaceText());
  label(260, 70, kMonMsgMdef);
  value(300, 70, MonNumber(r.magicDefence));
  label(260, 90, kMonMsgElement);
  value(300, 90, ElementText());
  const uint32_t edge = dlg::Chip(22, 2), inside = dlg::Chip(2, 2);
  for (int i = 0; i < 9; ++i) {
    // Fills the grid column by column, three boxes in each: i = 4 is column 1, row 1, so x = 200
    // and y = 128.
    const int x = 120 + 80 * (i / 3), y = 110 + 18 * (i % 3);
    DrawBox(x, y, 70, 16, edge);
    DrawBox(x + 1, y + 1, 68, 14, inside);
    char text[64];
    // The modifiers begin at element type 1, hence the extra 1: i = 0 shows message 415 and i = 8
    // shows 423.
    std::snprintf(text, sizeof text, "%s:%d", GetMsgStr(kMonMsgFirstElement + 1 + i),
                  int(r.modifiers[size_t(i)]));
    const int width = GetTextWidth(text, 0, 0, 12, 0);
    TextOutA(x + (70 - width) / 2, y + 2, text, 0, 0, 12, edge);
  }
  DrawPicture();
}

int UIMonsterInfoWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                              intptr_t a4) {
  switch (message) {
    case UM_COMMAND:
      // Names the window by pointer, since several reports can be open at once under the same
      // window id.
      if (a1 == ID_OK) windowMgr.PostDeleteWindow(this);
      return 0;
    case UM_MONSTER_REPORT:
      if (a1) {
        m_report = MonsterReport::Read(reinterpret_cast<const uint8_t*>(a1));
        m_hasReport = true;
        Invalidate();
      }
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}
