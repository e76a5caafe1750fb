// The character make window.
#include "login/ui_make_char_wnd.h"

#include <cstdio>
#include <cstring>

#include "core/client_info.h"
#include "core/mode.h"
#include "core/resource_manager.h"
#include "engine/formats/imf_res.h"
#include "login/login_mode.h"
#include "login/login_window_util.h"
#include "login/slot_sprite_drawing.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "session/tables/msg_string_table.h"
#include "session/tables/word_filter.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_static_text.h"
#include "ui/ui_window_mgr.h"

namespace {

// Lets the player assemble a new character and hands it to the login mode for creation. The
// constructor takes up the values the login mode kept from an earlier attempt, OnCreate adds the
// controls, and SendMsg turns button commands into changes of m_stats and m_newChar, refreshing
// the texts or the preview after each. OnProcess advances the preview that OnDraw paints. OnOk
// checks the name, copies the result into g_charInfo and only then sends the request. The rules
// for names, statistics and hair are free functions, and the rename window shares CheckCharName.
enum : int32_t {
  kMakeCmdOk = 118,
  kMakeCmdCancel = 119,
  kMakeCmdStr = 139,
  kMakeCmdLuk = 144,
  kMakeCmdNextHair = 160,
  kMakeCmdPrevHair = 161,
  kMakeCmdHairColor = 213,
};

// The statistic each arrow raises and the one it lowers (indices into str, agi, vit, int, dex,
// luk).
constexpr int kRaised[6] = {0, 1, 2, 3, 4, 5};
// The pairs are str-int, agi-luk and vit-dex, and each works in both directions: command 141 has
// index 2, so it raises vit and lowers dex, while 143 does the reverse.
constexpr int kLowered[6] = {3, 5, 4, 0, 2, 1};

constexpr int kHexCentreX = 288, kHexCentreY = 166;
// Full-size vertices in drawing order: str, vit, luk, int, dex, agi.
constexpr int kHexVertex[6][2] = {{288, 86}, {356, 126}, {356, 206},
                                  {288, 244}, {220, 206}, {220, 126}};
// Gives the index into the statistics for each vertex, so its order must match kHexVertex.
constexpr int kHexStat[6] = {0, 2, 5, 3, 4, 1};


// Changes only the bytes A to Z, so the bytes of Korean characters outside that range stay intact
// and the locale has no influence.
std::string LowerAz(const std::string& text) {
  std::string lower = text;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

}  // namespace

void ApplyStatArrow(int command, uint8_t stats[6]) {
  if (command < kMakeCmdStr || command > kMakeCmdLuk) return;
  const int up = kRaised[command - kMakeCmdStr], down = kLowered[command - kMakeCmdStr];
  // The lowered value must be at least 2 so that it never falls below 1. In a pair summing to 10
  // this also caps the raised one at 9: from 9 and 1 another step does nothing.
  if (stats[down] < 2) return;
  --stats[down];
  ++stats[up];
  // Tested after the step, which itself keeps the sum: 5 and 5 become 6 and 4, but 6 and 6 become
  // 7 and 5, sum 12, and are reset to 5 and 5.
  if (stats[up] + stats[down] != 10) stats[up] = stats[down] = 5;
}

int32_t NextHairStyle(int32_t style, bool next) {
  style += next ? 1 : -1;
  // Style 23 is followed by 1, and going back from 1 gives 23.
  if (style >= 24) style = 1;
  if (style <= 0) style = 23;
  return style;
}

int32_t NextHairColor(int32_t color) { return color + 1 >= 9 ? 0 : color + 1; }

std::array<std::array<int, 2>, 6> StatHexagonVertices(const uint8_t stats[6]) {
  std::array<std::array<int, 2>, 6> v{};
  for (int k = 0; k < 6; ++k) {
    const int value = stats[kHexStat[k]];
    // A value of 9 reaches the full-size vertex. Multiplying before the integer division keeps the
    // precision: for str 5 the y is 166 + (-80 * 5) / 9 = 166 - 44 = 122.
    v[size_t(k)][0] = kHexCentreX + (kHexVertex[k][0] - kHexCentreX) * value / 9;
    v[size_t(k)][1] = kHexCentreY + (kHexVertex[k][1] - kHexCentreY) * value / 9;
  }
  return v;
}

NewNameVerdict CheckNewCharName(const std::string& name, int32_t serviceType,
                                std::vector<int32_t>* messages) {
  // Only the American service limits new names to ASCII.
  return CheckCharName(name, serviceType == SERVICE_AMERICA, messages);
}

NewNameVerdict CheckCharName(const std::string& name, bool latinOnly,
                             std::vector<int32_t>* messages) {
  // Lengths are counted in bytes, so a Korean character counts more than once. The messages
  // pointer is used without a test and must not be null.
  if (name.size() < 4) {
    messages->push_back(21);
    return NewNameVerdict::kTooShort;
  }
  // All three checks run before the verdict, so a name that breaks several rules reports each of
  // them at once.
  const bool clean = g_wordFilter.IsClean(name.c_str());
  const bool ascii = !latinOnly || Session::IsAsciiOnly(name.c_str());
  const bool blank = Session::HasBlankEnds(name.c_str());
  if (!clean) messages->push_back(20);
  if (!ascii) messages->push_back(190);
  if (blank) messages->push_back(199);
  if (!clean || !ascii || blank) return NewNameVerdict::kRefused;
  // The longest name that passes has 23 bytes.
  if (name.size() >= 24) {
    messages->push_back(531);
    return NewNameVerdict::kTooLong;
  }
  // Names that pass for the publisher's or a game master's.
  const std::string lower = LowerAz(name);
  // The Korean word is searched in the name as typed, the Latin one in the lower-case copy, so its
  // capitals do not matter.
  if (name.find(Korean("브라녹스")) != std::string::npos ||
      lower.find("brannox") != std::string::npos)
    return NewNameVerdict::kReserved;
  // Looks only at positions 0 to 2: "x[GM]abc" is reserved, "abc[gm" is not. The minimum length of
  // 4 keeps each start position inside the string, as compare requires.
  for (size_t at = 0; at < 3; ++at)
    if (lower.compare(at, 3, "[gm") == 0) return NewNameVerdict::kReserved;
  return NewNameVerdict::kAccepted;
}

UIMakeCharWnd::UIMakeCharWnd() {
  int32_t* params = nullptr;
  // The mode answers by setting the pointer; if it stays null, the defaults give six fives, hair
  // colour 0 and style 1. The eight values have the order that RememberValues writes.
  loginui::SendToMode(MM_GET_NEWCHAR_PARAMS, reinterpret_cast<intptr_t>(&params));
  const int32_t defaults[8] = {5, 5, 5, 5, 5, 5, 0, 1};
  const int32_t* p = params ? params : defaults;
  for (int i = 0; i < 6; ++i) m_stats[i] = static_cast<uint8_t>(p[i]);
  m_newChar.m_headPalette = static_cast<int16_t>(p[6]);
  int32_t style = p[7];
  // For sex 1 style 13 is replaced by 14 before the general correction.
  if (g_session.GetSex() == 1 && style == 13) style = 14;
  m_newChar.m_head = static_cast<int16_t>(CorrectedSlotHairStyle(style));
  m_newChar.m_level = m_newChar.m_skillPoint = 1;
  m_newChar.m_hp = m_newChar.m_maxHp = m_newChar.m_sp = m_newChar.m_maxSp = 100;
  // Carried over because OnOk replaces the whole of g_charInfo with this record.
  m_newChar.m_charNum = g_charInfo.m_charNum;
  m_preview.x = 95;
  m_preview.y = 213;
  const int32_t sex = g_session.GetSex();
  m_preview.actNames[0] = g_session.GetBodyActName(0, sex);
  m_preview.sprNames[0] = g_session.GetBodySprName(0, sex);
  // Comes last, since it reads the hair style and colour set above; the body names in slot 0 are
  // filled only here in the constructor.
  RefreshPreviewNames();
}

void UIMakeCharWnd::RefreshPreviewNames() {
  const int32_t sex = g_session.GetSex();
  int32_t head = CorrectedSlotHairStyle(m_newChar.m_head);
  // The style is passed by address, so the lookups can change it. It is corrected again afterwards
  // and stored back, and the palette and imf names below use that final value.
  m_preview.actNames[1] = g_session.GetHeadActName(0, &head, sex);
  m_preview.sprNames[1] = g_session.GetHeadSprName(0, &head, sex);
  head = CorrectedSlotHairStyle(head);
  m_newChar.m_head = static_cast<int16_t>(head);
  m_preview.hairPalette = m_newChar.m_headPalette;
  m_preview.hairPaletteName =
      m_preview.hairPalette ? g_session.GetHairPaletteName(head, 0, sex, m_preview.hairPalette) : "";
  m_preview.bodyPalette = m_newChar.m_bodyPalette;
  m_preview.bodyPaletteName =
      m_preview.bodyPalette ? g_session.GetBodyPaletteName(0, sex, m_preview.bodyPalette) : "";
  m_preview.imfName = g_session.GetImfName(0, head, sex);
}

void UIMakeCharWnd::OnCreate(int w, int h) {
  (void)w, (void)h;
  m_nameEdit = loginui::AddNameEdit(this, 62, 244, 24);
  m_nameEdit->SetId(kMakeCmdOk);
  CreateButtons();
  for (int k = 0; k < 6; ++k) {
    auto* text = new UIStaticText;
    text->Create(60, 15);
    // One row for each statistic in the order of m_stats, 16 pixels apart, from y 42 to 122.
    text->Move(489, 42 + 16 * k);
    AddChild(text);
    m_statTexts[size_t(k)] = text;
  }
  RefreshStats();
  windowMgr.SetFocus(m_nameEdit);
  m_defPushId = kMakeCmdOk;
}

void UIMakeCharWnd::CreateButtons() {
  struct Spec {
    int id;
    const char* normal;
    const char* over;
    int x, y, tip;
  };
  // The ids repeat the values of the command enum and must change with it. A tip of 0 means no
  // tooltip.
  static const Spec kButtons[] = {
      {118, "btn_ok", "btn_ok_a", 483, 318, 0},
      {119, "btn_cancel", "btn_cancel_a", 530, 318, 0},
      {139, "login_interface\\arw-str0", "login_interface\\arw-str1", 270, 50, 248},
      {140, "login_interface\\arw-agi0", "login_interface\\arw-agi1", 190, 104, 249},
      {141, "login_interface\\arw-vit0", "login_interface\\arw-vit1", 349, 104, 250},
      {142, "login_interface\\arw-int0", "login_interface\\arw-int1", 270, 244, 251},
      {143, "login_interface\\arw-dex0", "login_interface\\arw-dex1", 190, 190, 252},
      {144, "login_interface\\arw-luk0", "login_interface\\arw-luk1", 349, 190, 253},
      {161, "scroll1left", "scroll1left", 48, 135, 268},
      {160, "scroll1right", "scroll1right", 130, 135, 268},
      {213, "scroll0up", "scroll0up", 89, 101, 404},
  };
  for (const Spec& s : kButtons) {
    // The pressed picture of OK and Cancel is their "_b"; the arrows show their normal one.
    const std::string pressed = s.id == 118 || s.id == 119 ? std::string(s.normal) + "_b" : s.normal;
    UIBitmapButton* b = loginui::AddButton(this, s.id, s.normal, s.x, s.y, s.over, pressed);
    if (s.tip) b->SetToolTip(GetMsgStr(s.tip));
  }
}

void UIMakeCharWnd::RefreshStats() {
  for (int k = 0; k < 6; ++k) {
    // Skips texts that OnCreate has not made yet.
    if (!m_statTexts[size_t(k)]) continue;
    char text[8];
    std::snprintf(text, sizeof text, "%d", m_stats[k]);
    m_statTexts[size_t(k)]->SetText(text, 0);
  }
  // The hexagon is painted from the same statistics, so the whole window is redrawn, not just the
  // texts.
  Invalidate();
}

void UIMakeCharWnd::DrawStatHexagon() {
  const auto v = StatHexagonVertices(m_stats);
  for (size_t k = 0; k < 6; ++k) {
    const auto& a = v[k];
    // The six triangles share the centre, and the remainder joins the last vertex to the first to
    // close the shape.
    const auto& b = v[(k + 1) % 6];
    DrawTriangle(kHexCentreX, kHexCentreY, a[0], a[1], b[0], b[1], 0xCE977C);
  }
}

void UIMakeCharWnd::OnDraw() {
  DrawBitmap(0, 0, uictl::SkinBitmap(uictl::UIName("login_interface\\win_make.bmp")), false);
  DrawStatHexagon();
  m_preview.action = m_curAction;
  const SlotSprites sprites = LoadSlotSprites(m_preview, g_session.GetSex(), 2);
  // Stays at zero when there is no imf name or the resource is not an imf, so the preview is still
  // drawn, without correction.
  std::array<std::array<int, 2>, 2> offsets{};
  if (!m_preview.imfName.empty()) {
    if (auto* imf = dynamic_cast<CImfRes*>(GetResourceManager()->GetRes(m_preview.imfName.c_str()))) {
      for (int L = 0; L < 2; ++L) {
        const ImfOffset o = imf->GetOffset(L, m_curAction, 0);
        offsets[size_t(L)] = {o.x, o.y};
      }
    }
  }
  DrawSlotBlits(m_surface, m_w, m_h, m_preview, sprites,
                PlacePreviewCharacter(m_preview, sprites, offsets));
}

void UIMakeCharWnd::OnProcess() {
  // Counts calls, not time: the preview turns on the first call and then on every 34th. It runs
  // through eight actions, m_baseAction to m_baseAction + 7, and starts over.
  if (m_processCount % 34 == 0) {
    Invalidate();
    if (++m_curAction > m_baseAction + 7) m_curAction = m_baseAction;
  }
  ++m_processCount;
}

void UIMakeCharWnd::RememberValues(const char* typed) {
  loginui::SendToMode(MM_SET_NEWCHAR_NAME, reinterpret_cast<intptr_t>(typed));
  // The array lives on the stack, so the receiver must take the values before SendToMode returns.
  // Its order is the one the constructor reads: six statistics, hair colour, hair style.
  int32_t params[8];
  for (int i = 0; i < 6; ++i) params[i] = m_stats[i];
  params[6] = m_newChar.m_headPalette;
  params[7] = m_newChar.m_head;
  loginui::SendToMode(MM_SET_NEWCHAR_PARAMS, reinterpret_cast<intptr_t>(params));
}

void UIMakeCharWnd::OnOk() {
  const std::string name = m_nameEdit ? m_nameEdit->GetText() : "";
  std::vector<int32_t> messages;
  const NewNameVerdict verdict = CheckNewCharName(name, GetServiceType(), &messages);
  for (int32_t id : messages) windowMgr.ErrorMsg(GetMsgStr(id));
  if (verdict == NewNameVerdict::kTooLong) {
    // Returns without remembering anything, so the login mode keeps its earlier values.
    m_nameEdit->SetText("");
    return;
  }
  if (verdict == NewNameVerdict::kAccepted || verdict == NewNameVerdict::kReserved) {
    // The working record takes the new character before the reserved names are refused.
    m_newChar.SetName(name.c_str());
    m_newChar.m_str = m_stats[0], m_newChar.m_agi = m_stats[1], m_newChar.m_vit = m_stats[2];
    m_newChar.m_int = m_stats[3], m_newChar.m_dex = m_stats[4], m_newChar.m_luk = m_stats[5];
    // The record must be complete in g_charInfo before the creation request below is sent.
    g_charInfo = m_newChar;
  }
  if (verdict == NewNameVerdict::kReserved) return;
  if (verdict == NewNameVerdict::kAccepted) {
    loginui::SendToMode(MM_REQ_MAKE_CHAR);
    windowMgr.PostDeleteWindow(this);
  }
  // Reached by accepted, too short and refused names; in the last two cases the window stays open
  // and the typed text remains in the box.
  RememberValues(name.c_str());
}

int UIMakeCharWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                           intptr_t a4) {
  switch (message) {
    case UM_ENTER: OnOk(); return 0;
    // Swallowed here and not passed on to the frame window.
    case UM_DEFAULT2: return 0;
    case UM_COMMAND: break;
    default: return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
  const int id = static_cast<int>(a1);
  // Relies on the six arrow commands having consecutive ids, 139 to 144.
  if (id >= kMakeCmdStr && id <= kMakeCmdLuk) {
    ApplyStatArrow(id, m_stats);
    RefreshStats();
  } else if (id == kMakeCmdNextHair || id == kMakeCmdPrevHair) {
    Invalidate();
    // The cycle step may land on a style that needs correcting, so the result is corrected before
    // RefreshPreviewNames looks up its files.
    m_newChar.m_head = static_cast<int16_t>(
        CorrectedSlotHairStyle(NextHairStyle(m_newChar.m_head, id == kMakeCmdNextHair)));
    RefreshPreviewNames();
  } else if (id == kMakeCmdHairColor) {
    m_newChar.m_headPalette = static_cast<int16_t>(NextHairColor(m_newChar.m_headPalette));
    RefreshPreviewNames();
    Invalidate();
  } else if (id == kMakeCmdOk) {
    OnOk();
  } else if (id == kMakeCmdCancel) {
    // Cancel goes back to the character list without RememberValues, so changes made since the
    // last OK are lost.
    windowMgr.PostDeleteWindow(this);
    loginui::SendToMode(MM_COMMAND, LC_CHARLIST);
  }
  return 0;
}
