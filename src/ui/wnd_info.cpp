// The layout records of the window manager: each record's check and default, the saved layout in
// the settings store (UIRectInfo, a stored format: names, types and order are fixed), and what a
// window does with its record when it is made (UM_SETINFO) and stored.
#include "ui/wnd_info.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/device_settings.h"
#include "core/error_msg.h"
#include "platform/settings.h"
#include "session/session.h"
#include "ui/ui_window_mgr.h"

// The whole window must lie on a screen of sw by sh, touching the edges allowed: 280 wide on a 640
// wide screen, x may be 0 to 360. A window larger than the screen makes sw - w or sh - h negative,
// so no place passes. A size of zero does pass, which is why Positive tests the size as well.
bool WndInfo::IsValid(int sw, int sh) const {
  return x >= 0 && x <= sw - w && y >= 0 && y <= sh - h;
}

namespace {

using M = UIWindowMgr;

// For windows with one fixed size: a stored record of any other size fails, even if its place is
// good.
bool Exact(const WndInfo& r, int w, int h, int sw, int sh) {
  return r.w == w && r.h == h && r.IsValid(sw, sh);
}
// For windows that may be larger than their minimum. The upper limit comes from IsValid, since a
// size beyond the screen leaves no valid place.
bool AtLeast(const WndInfo& r, int w, int h, int sw, int sh) {
  return r.w >= w && r.h >= h && r.IsValid(sw, sh);
}
// Also the rule of the records whose own check is "always" or "inside" alone: a record of no size
// (a present key that lacks its values) would open a window nobody can see or click.
bool Positive(const WndInfo& r, int sw, int sh) { return r.w > 0 && r.h > 0 && r.IsValid(sw, sh); }
// Both ends belong to the range.
bool InRange(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// The fold windows (status, option): 280 wide, 120 or folded to 17, unfolding to 120.
bool FoldCheck(const FoldWndInfo& r, int sw, int sh) {
  return r.w == 280 && (r.h == 120 || r.h == 17) && r.orgHeight == 120 && r.IsValid(sw, sh);
}

// A row names a member, not an address: the manager is passed in at each call, so the constant
// table holds no pointer to a particular manager. FindWndInfoRow relies on this returning the
// member's own address.
#define REC(member) [](M& m) -> WndInfo* { return &m.member; }
// The check macros take the member's name and read the record out of the manager they are given. A
// record is therefore judged where it lies in the manager, never as a loose copy.
#define EXACT(member, w, h) [](const M& m, int sw, int sh) { return Exact(m.member, w, h, sw, sh); }
#define ATLEAST(member, w, h) \
  [](const M& m, int sw, int sh) { return AtLeast(m.member, w, h, sw, sh); }
#define POSITIVE(member) [](const M& m, int sw, int sh) { return Positive(m.member, sw, sh); }
// Gives the address of the flag, not its value, because CheckWndInfo both reads it and writes it
// back. It fits only records that have a show field.
#define SHOW(member) [](M& m) -> int32_t* { return &m.member.show; }
// For defaults that are the same on every screen; the two screen sizes are accepted to match the
// other defaults and are ignored.
#define RECT(member, x, y, w, h) [](M& m, int, int) { m.member.SetDefault(x, y, w, h); }

// The composition and identify windows' default place depends on the screen.
void CompositionDefault(WndInfo& r, int sw, int sh) {
  // At 640 by 480 this gives 200, 200. At 800 by 600, x is 160 / 2 + 200 = 280 and y is 120000 /
  // 480 = 250. So x keeps its distance from the middle of the screen while y scales with the
  // height. The multiplication must come before the division, as 200 / 480 in whole numbers is 0.
  r.SetDefault((sw - 640) / 2 + 200, sh * 200 / 480, 200, 200);
}

// Each row ties one record to its check, its default, whether ResetWndInfo covers it and, where
// given, its shown flag. Rows that end before the last column have no flag accessor, which
// CheckWndInfo tests for. A record without a row can be neither checked nor reset here, so a new
// record needs a row as well as its entries in LayoutValues.
const WndInfoRow kRows[] = {
    {"BASICINFOWNDINFO", 0, REC(BASICINFOWNDINFO),
     [](const M& m, int sw, int sh) {
       const WndInfo& r = m.BASICINFOWNDINFO;
       // Two heights are allowed, 34 and 120, and nothing between them; the width is fixed.
       return r.w == 280 && (r.h == 34 || r.h == 120) && r.IsValid(sw, sh);
     },
     RECT(BASICINFOWNDINFO, 0, 0, 280, 120), true},
    {"ITEMWNDINFO", 8, REC(ITEMWNDINFO),
     [](const M& m, int sw, int sh) {
       const ItemWndInfo& r = m.ITEMWNDINFO;
       // One value out of range rejects the whole record, so the stored place and size are given
       // up together with the bad tab or radio.
       return Positive(r, sw, sh) && InRange(r.curTab, 0, 2) && InRange(r.curRadio1, 0, 3) &&
              InRange(r.curRadio2, 0, 3) && InRange(r.curRadio3, 0, 4);
     },
     [](M& m, int, int) {
       // The inner braces are the x, y, w and h of the base record, the rest the record's own
       // fields. The assignment replaces every field, the shown flag included, which is why
       // CheckWndInfo saves that flag first.
       m.ITEMWNDINFO = ItemWndInfo{{0, 120, 280, 120}, 120, 0, 3, 3, 4, 0};
     },
     true, SHOW(ITEMWNDINFO)},
    // The tab indexes the filter and the tab strip: one outside 0..2 takes the default too.
    {"QUESTWNDINFO", 141, REC(QUESTWNDINFO),
     [](const M& m, int sw, int sh) {
       return Positive(m.QUESTWNDINFO, sw, sh) && InRange(m.QUESTWNDINFO.curTab, 0, 2);
     },
     [](M& m, int, int) {
       m.QUESTWNDINFO = QuestWndInfo{{0, 120, 280, 200}, 200, 0, 0};
     },
     true, SHOW(QUESTWNDINFO)},
    {"STATUSWNDINFO", 11, REC(STATUSWNDINFO),
     [](const M& m, int sw, int sh) { return FoldCheck(m.STATUSWNDINFO, sw, sh); },
     [](M& m, int, int) {
       m.STATUSWNDINFO = FoldWndInfo{{185, 300, 280, 120}, 120, 0};
     },
     true, SHOW(STATUSWNDINFO)},
    {"EQUIPWNDINFO", 10, REC(EQUIPWNDINFO),
     [](const M& m, int sw, int sh) {
       const FoldWndInfo& r = m.EQUIPWNDINFO;
       // This window has two full heights, 147 and 167, besides the folded 17. The height to
       // unfold to must be one of the full ones, so 17 is refused there.
       return r.w == 280 && (r.h == 17 || r.h == 147 || r.h == 167) &&
              (r.orgHeight == 147 || r.orgHeight == 167) && r.IsValid(sw, sh);
     },
     [](M& m, int, int) {
       m.EQUIPWNDINFO = FoldWndInfo{{185, 300, 280, 147}, 147, 0};
     },
     true, SHOW(EQUIPWNDINFO)},
    {"OPTIONWNDINFO", 13, REC(OPTIONWNDINFO),
     [](const M& m, int sw, int sh) { return FoldCheck(m.OPTIONWNDINFO, sw, sh); },
     [](M& m, int, int) {
       m.OPTIONWNDINFO = FoldWndInfo{{185, 300, 280, 120}, 120, 0};
     },
     true, SHOW(OPTIONWNDINFO)},
    {"SHORTENITEMWNDINFO", -1, REC(SHORTENITEMWNDINFO), [](const M&, int, int) { return true; },
     [](M& m, int, int) {
       m.SHORTENITEMWNDINFO = ShowWndInfo{{185, 300, 140, 30}, 0};
     },
     true, SHOW(SHORTENITEMWNDINFO)},
    {"SAYDIALOGWNDINFO", 16, REC(SAYDIALOGWNDINFO), EXACT(SAYDIALOGWNDINFO, 280, 180),
     RECT(SAYDIALOGWNDINFO, 200, 100, 280, 180), true},
    {"CHOOSEWNDINFO", 17, REC(CHOOSEWNDINFO), EXACT(CHOOSEWNDINFO, 280, 120),
     RECT(CHOOSEWNDINFO, 200, 300, 280, 120), true},
    {"CHATROOMWNDINFO", 28, REC(CHATROOMWNDINFO), ATLEAST(CHATROOMWNDINFO, 280, 120),
     RECT(CHATROOMWNDINFO, 500, 180, 280, 120), true},
    {"ITEMSTOREWNDINFO", 33, REC(ITEMSTOREWNDINFO), ATLEAST(ITEMSTOREWNDINFO, 280, 120),
     RECT(ITEMSTOREWNDINFO, 360, 200, 280, 432), true},
    {"ITEMSHOPWNDINFO", 22, REC(ITEMSHOPWNDINFO), ATLEAST(ITEMSHOPWNDINFO, 280, 120),
     RECT(ITEMSHOPWNDINFO, 0, 120, 280, 312), true},
    {"ITEMSELLWNDINFO", 24, REC(ITEMSELLWNDINFO), ATLEAST(ITEMSELLWNDINFO, 280, 120),
     RECT(ITEMSELLWNDINFO, 280, 280, 280, 152), true},
    {"ITEMPURCHASEWNDINFO", 23, REC(ITEMPURCHASEWNDINFO), ATLEAST(ITEMPURCHASEWNDINFO, 280, 120),
     RECT(ITEMPURCHASEWNDINFO, 280, 280, 280, 152), true},
    {"MESSENGERGROUPWNDINFO", 34, REC(MESSENGERGROUPWNDINFO),
     [](const M& m, int sw, int sh) {
       const MessengerGroupWndInfo& r = m.MESSENGERGROUPWNDINFO;
       // The size may grow beyond 140 by 155, but the radio has just two choices; any other number
       // sends the whole record back to its default.
       return AtLeast(r, 140, 155, sw, sh) && (r.radio == 0 || r.radio == 1);
     },
     [](M& m, int, int) {
       m.MESSENGERGROUPWNDINFO = MessengerGroupWndInfo{{300, 200, 140, 155}, 0, 1};
     },
     true, SHOW(MESSENGERGROUPWNDINFO)},
    {"SHORTCUTWNDINFO", 36, REC(SHORTCUTWNDINFO), EXACT(SHORTCUTWNDINFO, 280, 34),
     [](M& m, int, int) {
       m.SHORTCUTWNDINFO = ShowWndInfo{{185, 300, 280, 34}, 0};
     },
     true, SHOW(SHORTCUTWNDINFO)},
    {"EXCHANGEACCEPTWNDINFO", 32, REC(EXCHANGEACCEPTWNDINFO),
     EXACT(EXCHANGEACCEPTWNDINFO, 280, 120), RECT(EXCHANGEACCEPTWNDINFO, 200, 200, 280, 120), true},
    {"SKILLLISTWNDINFO", 37, REC(SKILLLISTWNDINFO), ATLEAST(SKILLLISTWNDINFO, 280, 120),
     RECT(SKILLLISTWNDINFO, 360, 200, 280, 240), true},
    {"MERCHANTITEMWNDINFO", 40, REC(MERCHANTITEMWNDINFO), ATLEAST(MERCHANTITEMWNDINFO, 280, 120),
     RECT(MERCHANTITEMWNDINFO, 200, 120, 280, 120), true},
    {"MERCHANTMIRRORITEMWNDINFO", 42, REC(MERCHANTMIRRORITEMWNDINFO),
     ATLEAST(MERCHANTMIRRORITEMWNDINFO, 280, 120),
     RECT(MERCHANTMIRRORITEMWNDINFO, 0, 120, 280, 120), true},
    {"MERCHANTSHOPMAKEWNDINFO", 41, REC(MERCHANTSHOPMAKEWNDINFO),
     EXACT(MERCHANTSHOPMAKEWNDINFO, 280, 220), RECT(MERCHANTSHOPMAKEWNDINFO, 0, 240, 280, 220),
     true},
    {"MERCHANTITEMSHOPWNDINFO", 43, REC(MERCHANTITEMSHOPWNDINFO),
     ATLEAST(MERCHANTITEMSHOPWNDINFO, 280, 120), RECT(MERCHANTITEMSHOPWNDINFO, 0, 120, 280, 312),
     true},
    {"MERCHANTITEMMYSHOPWNDINFO", 45, REC(MERCHANTITEMMYSHOPWNDINFO),
     ATLEAST(MERCHANTITEMMYSHOPWNDINFO, 280, 120),
     RECT(MERCHANTITEMMYSHOPWNDINFO, 200, 120, 280, 120), true},
    {"MERCHANTITEMPURCHASEWNDINFO", 44, REC(MERCHANTITEMPURCHASEWNDINFO),
     ATLEAST(MERCHANTITEMPURCHASEWNDINFO, 280, 120),
     RECT(MERCHANTITEMPURCHASEWNDINFO, 280, 280, 280, 152), true},
    // A place saved while the card slots showed (149 high) is not kept.
    {"ITEMCOLLECTIONWNDINFO", 12, REC(ITEMCOLLECTIONWNDINFO), EXACT(ITEMCOLLECTIONWNDINFO, 280, 120),
     RECT(ITEMCOLLECTIONWNDINFO, 280, 126, 280, 120), true},
    {"COMBINEDCARDITEMCOLLECTIONWNDINFO", 82, REC(COMBINEDCARDITEMCOLLECTIONWNDINFO),
     EXACT(COMBINEDCARDITEMCOLLECTIONWNDINFO, 280, 120),
     RECT(COMBINEDCARDITEMCOLLECTIONWNDINFO, 280, 278, 280, 120), true},
    {"ITEMPARAMCHANGEDISPLAYWNDINFO", 50, REC(ITEMPARAMCHANGEDISPLAYWNDINFO),
     EXACT(ITEMPARAMCHANGEDISPLAYWNDINFO, 280, 34),
     RECT(ITEMPARAMCHANGEDISPLAYWNDINFO, 280, 246, 280, 34), true},
    // A place saved in the party layout (245 high) is not kept.
    {"PARTYSETTINGWNDINFO", 53, REC(PARTYSETTINGWNDINFO), EXACT(PARTYSETTINGWNDINFO, 280, 180),
     RECT(PARTYSETTINGWNDINFO, 280, 246, 280, 180), true},
    {"DETAILLEVELWNDINFO", 57, REC(DETAILLEVELWNDINFO), EXACT(DETAILLEVELWNDINFO, 280, 120),
     RECT(DETAILLEVELWNDINFO, 200, 200, 280, 120), true},
    {nullptr, 60, REC(m_guildWndInfo),
     [](const M& m, int sw, int sh) { return m.m_guildWndInfo.IsUsable(sw, sh); },
     [](M& m, int, int) { m.m_guildWndInfo.SetGuildDefault(); },
     true},
    {"WHISPERWNDINFO", -1, REC(WHISPERWNDINFO), ATLEAST(WHISPERWNDINFO, 280, 120),
     RECT(WHISPERWNDINFO, 0, 347, 280, 120), true},
    {"FRIENDOPTIONWNDINFO", 68, REC(FRIENDOPTIONWNDINFO), EXACT(FRIENDOPTIONWNDINFO, 280, 120),
     RECT(FRIENDOPTIONWNDINFO, 200, 120, 280, 120), false},
    {"ITEMCOMPOSITIONWNDINFO", 74, REC(ITEMCOMPOSITIONWNDINFO),
     EXACT(ITEMCOMPOSITIONWNDINFO, 200, 200),
     [](M& m, int sw, int sh) { CompositionDefault(m.ITEMCOMPOSITIONWNDINFO, sw, sh); }, true},
    {"ITEMIDENTIFYWNDINFO", 73, REC(ITEMIDENTIFYWNDINFO), EXACT(ITEMIDENTIFYWNDINFO, 200, 200),
     [](M& m, int sw, int sh) { CompositionDefault(m.ITEMIDENTIFYWNDINFO, sw, sh); }, true},
    {nullptr, 86, REC(m_chatMacroWndInfo), POSITIVE(m_chatMacroWndInfo),
     RECT(m_chatMacroWndInfo, 200, 150, 375, 280), true},
    {nullptr, 87, REC(m_emotionListWndInfo), POSITIVE(m_emotionListWndInfo),
     RECT(m_emotionListWndInfo, 200, 200, 300, 300), true},
    {nullptr, 88, REC(m_petInfoWndInfo), POSITIVE(m_petInfoWndInfo),
     RECT(m_petInfoWndInfo, 150, 100, 280, 200), true},
    {nullptr, 113, REC(m_homunInfoWndInfo), POSITIVE(m_homunInfoWndInfo),
     RECT(m_homunInfoWndInfo, 150, 100, 280, 180), true},
    {nullptr, 114, REC(m_homunSkillListWndInfo), ATLEAST(m_homunSkillListWndInfo, 280, 120),
     RECT(m_homunSkillListWndInfo, 360, 200, 280, 240), false},
    {nullptr, 132, REC(m_mercenaryInfoWndInfo), POSITIVE(m_mercenaryInfoWndInfo),
     RECT(m_mercenaryInfoWndInfo, 150, 100, 280, 180), true},
    {nullptr, 133, REC(m_mercSkillListWndInfo), ATLEAST(m_mercSkillListWndInfo, 280, 120),
     RECT(m_mercSkillListWndInfo, 360, 200, 280, 240), false},
    {"SUBCHATWNDST", 137, REC(SUBCHATWNDST), POSITIVE(SUBCHATWNDST),
     [](M& m, int, int sh) { m.SUBCHATWNDST.SetDefault(0, sh - 119, 300, 95); }, true},
    {"SUBCHATWNDBT", 138, REC(SUBCHATWNDBT), POSITIVE(SUBCHATWNDBT),
     [](M& m, int, int sh) { m.SUBCHATWNDBT.SetDefault(300, sh - 119, 300, 95); }, true},
};

#undef REC
#undef EXACT
#undef ATLEAST
#undef POSITIVE
#undef RECT
#undef SHOW

// ---- the stored values ----

enum class ValueKind : uint8_t { kInt, kFloat, kFlag };

// One stored value: its name in the store and where it lives in memory. The kind decides how the
// untyped pointer is used: kInt as int32_t, kFloat as float, kFlag as uint8_t. A kind that does
// not match the field would read and write the wrong number of bytes.
struct LayoutValue {
  std::string name;
  ValueKind kind;
  void* field;
  bool substitute;  // a missing value takes `missing`; else the field stays as it was
  int32_t missing;
};

constexpr float kMinZoom = 1.0f, kMaxZoom = 4.0f;

// Every value in the order in which the layout is read and written.
std::vector<LayoutValue> LayoutValues(M& m) {
  // Built anew on each call and filled with pointers into the manager and g_session, so the list
  // must not outlive them. Loading and saving both walk this one list, which keeps their names and
  // types in step: a value added here is both read and written.
  std::vector<LayoutValue> v;
  // A missing value leaves the field alone, so the last argument, 0, is never used for these.
  auto num = [&v](std::string name, int32_t* field) {
    v.push_back({std::move(name), ValueKind::kInt, field, false, 0});
  };
  // A missing value is replaced by the given number, whatever the field held before.
  auto sub = [&v](std::string name, int32_t* field, int32_t missing) {
    v.push_back({std::move(name), ValueKind::kInt, field, true, missing});
  };
  // Stores a record as four values, such as ITEMWNDINFO.X, .Y, .W and .H. Each is read on its own,
  // so a record with some of them missing ends up as a mix of stored and earlier numbers;
  // CheckWndInfo judges the result.
  auto rect = [&num](const std::string& p, WndInfo& r) {
    num(p + ".X", &r.x);
    num(p + ".Y", &r.y);
    num(p + ".W", &r.w);
    num(p + ".H", &r.h);
  };
  // The last two arguments play no part for a float: the load has its own fallback for the zoom.
  v.push_back({"m_minimapZoomWnd", ValueKind::kFloat, &m.m_minimapZoomWnd, false, 0});
  sub("M_ISDRAGALL", &m.M_ISDRAGALL, 1);
  sub("M_ISDRAWCOMPASS", &m.M_ISDRAWCOMPASS, 0);
  // The cast sends the colour through the same path as the signed numbers; its 32 bits are stored
  // and read back unchanged. The default needs a cast too, since 0xAAFFFFFF is above the largest
  // int32_t.
  sub("M_MINIMAPARGB", reinterpret_cast<int32_t*>(&m.M_MINIMAPARGB), int32_t(0xAAFFFFFFu));
  num("M_CHATWNDSTATUS", &m.M_CHATWNDSTATUS);
  num("M_CHATWNDHEIGHT", &m.M_CHATWNDHEIGHT);
  num("M_CHATWNDX", &m.M_CHATWNDX);
  num("M_CHATWNDY", &m.M_CHATWNDY);
  num("M_CHATWNDSHOW", &m.M_CHATWNDSHOW);
  rect("SAYDIALOGWNDINFO", m.SAYDIALOGWNDINFO);
  rect("CHOOSEWNDINFO", m.CHOOSEWNDINFO);
  rect("BASICINFOWNDINFO", m.BASICINFOWNDINFO);
  rect("ITEMWNDINFO", m.ITEMWNDINFO);
  num("ITEMWNDINFO.ORGHEIGHT", &m.ITEMWNDINFO.orgHeight);
  num("ITEMWNDINFO.CURTAB", &m.ITEMWNDINFO.curTab);
  num("ITEMWNDINFO.CURRADIO1", &m.ITEMWNDINFO.curRadio1);
  num("ITEMWNDINFO.CURRADIO2", &m.ITEMWNDINFO.curRadio2);
  num("ITEMWNDINFO.CURRADIO3", &m.ITEMWNDINFO.curRadio3);
  // Unlike the shown flags stored through sub, a missing one here keeps the value already in
  // memory instead of becoming 0.
  num("ITEMWNDINFO.SHOW", &m.ITEMWNDINFO.show);
  rect("QUESTWNDINFO", m.QUESTWNDINFO);
  num("QUESTWNDINFO.ORGHEIGHT", &m.QUESTWNDINFO.orgHeight);
  num("QUESTWNDINFO.CURTAB", &m.QUESTWNDINFO.curTab);
  num("QUESTWNDINFO.SHOW", &m.QUESTWNDINFO.show);
  // The list in braces needs pairs of one single type, so the records are grouped by their struct.
  // A record of another type added to this loop would not compile.
  for (auto [p, r] :
       {std::pair{"STATUSWNDINFO", &m.STATUSWNDINFO}, std::pair{"EQUIPWNDINFO", &m.EQUIPWNDINFO},
        std::pair{"OPTIONWNDINFO", &m.OPTIONWNDINFO}}) {
    rect(p, *r);
    num(std::string(p) + ".ORGHEIGHT", &r->orgHeight);
    sub(std::string(p) + ".SHOW", &r->show, 0);
  }
  for (auto [p, r] : {std::pair{"SHORTENITEMWNDINFO", &m.SHORTENITEMWNDINFO},
                      std::pair{"SHORTCUTWNDINFO", &m.SHORTCUTWNDINFO}}) {
    rect(p, *r);
    sub(std::string(p) + ".SHOW", &r->show, 0);
  }
  rect("CHATROOMWNDINFO", m.CHATROOMWNDINFO);
  rect("ITEMSTOREWNDINFO", m.ITEMSTOREWNDINFO);
  rect("ITEMSHOPWNDINFO", m.ITEMSHOPWNDINFO);
  rect("ITEMSELLWNDINFO", m.ITEMSELLWNDINFO);
  rect("ITEMPURCHASEWNDINFO", m.ITEMPURCHASEWNDINFO);
  rect("MESSENGERGROUPWNDINFO", m.MESSENGERGROUPWNDINFO);
  sub("MESSENGERGROUPWNDINFO.SHOW", &m.MESSENGERGROUPWNDINFO.show, 0);
  // A missing radio becomes 1, the same choice as the record's default in kRows.
  sub("MESSENGERGROUPWNDINFO.RADIO", &m.MESSENGERGROUPWNDINFO.radio, 1);
  rect("EXCHANGEACCEPTWNDINFO", m.EXCHANGEACCEPTWNDINFO);
  for (auto [p, r] : {std::pair{"SKILLLISTWNDINFO", &m.SKILLLISTWNDINFO},
                      std::pair{"MERCHANTITEMWNDINFO", &m.MERCHANTITEMWNDINFO}}) {
    rect(p, *r);
    sub(std::string(p) + ".SHOW", &r->show, 0);
  }
  // For these records the place and size are all that is stored.
  for (auto [p, r] : {
           std::pair{"MERCHANTMIRRORITEMWNDINFO", &m.MERCHANTMIRRORITEMWNDINFO},
           std::pair{"MERCHANTSHOPMAKEWNDINFO", &m.MERCHANTSHOPMAKEWNDINFO},
           std::pair{"MERCHANTITEMSHOPWNDINFO", &m.MERCHANTITEMSHOPWNDINFO},
           std::pair{"MERCHANTITEMMYSHOPWNDINFO", &m.MERCHANTITEMMYSHOPWNDINFO},
           std::pair{"MERCHANTITEMPURCHASEWNDINFO", &m.MERCHANTITEMPURCHASEWNDINFO},
           std::pair{"ITEMCOLLECTIONWNDINFO", &m.ITEMCOLLECTIONWNDINFO},
           std::pair{"COMBINEDCARDITEMCOLLECTIONWNDINFO", &m.COMBINEDCARDITEMCOLLECTIONWNDINFO},
           std::pair{"ITEMPARAMCHANGEDISPLAYWNDINFO", &m.ITEMPARAMCHANGEDISPLAYWNDINFO},
           std::pair{"PARTYSETTINGWNDINFO", &m.PARTYSETTINGWNDINFO},
           std::pair{"DETAILLEVELWNDINFO", &m.DETAILLEVELWNDINFO},
           std::pair{"WHISPERWNDINFO", &m.WHISPERWNDINFO},
           std::pair{"FRIENDOPTIONWNDINFO", &m.FRIENDOPTIONWNDINFO},
           std::pair{"ITEMCOMPOSITIONWNDINFO", &m.ITEMCOMPOSITIONWNDINFO},
           std::pair{"ITEMIDENTIFYWNDINFO", &m.ITEMIDENTIFYWNDINFO},
           std::pair{"SUBCHATWNDST", &m.SUBCHATWNDST},
           std::pair{"SUBCHATWNDBT", &m.SUBCHATWNDBT},
       })
    rect(p, *r);
  // These fields are one byte wide in memory but take a full 32-bit value in the store, hence
  // their own kind. Treating them as kInt would overwrite the three bytes that follow.
  for (auto [p, f] :
       {std::pair{"CHATWNDSTICKON", &m.CHATWNDSTICKON}, std::pair{"ONSTSUBCHAT", &m.ONSTSUBCHAT},
        std::pair{"ONBTSUBCHAT", &m.ONBTSUBCHAT}})
    v.push_back({p, ValueKind::kFlag, f, false, 0});
  // These two belong to the session, not to the manager: loading the layout also changes
  // g_session, and saving reads from it.
  num("MEMORIALDUNWND.X", &g_session.m_memorialWndX);
  num("MEMORIALDUNWND.Y", &g_session.m_memorialWndY);
  return v;
}

// Load and save both take the path from here, so they use the same key.
std::string LayoutKeyPath() { return std::string(kRegistryBaseKey) + "\\UIRectInfo"; }

// The store takes 32-bit integers, so a float is kept as its bit pattern and not as a rounded
// number: 4.0 becomes 0x40800000. Copying the bytes avoids reading a float through an integer
// pointer, which the language does not allow.
uint32_t FloatBits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

// The reverse of FloatBits. Any 32 bits are accepted, including patterns for infinity or
// not-a-number, so the caller has to test the result.
float BitsFloat(uint32_t u) {
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

}  // namespace

// Hands out the constant table itself, which lasts for the whole run and must not be freed. The
// count is written without a test, so the pointer to it must not be null.
const WndInfoRow* WndInfoRows(int* count) {
  *count = int(std::size(kRows));
  return kRows;
}

// Compares addresses, not contents: the record must be a member of this very manager. A copy, or a
// record of another manager, gives null.
const WndInfoRow* FindWndInfoRow(UIWindowMgr& m, const WndInfo* record) {
  for (const WndInfoRow& row : kRows)
    if (row.record(m) == record) return &row;
  return nullptr;
}

// Does its work once for each time the pending flag is set; otherwise it returns without touching
// the records. Rows marked false, such as FRIENDOPTIONWNDINFO, keep their values here and get
// their default from CheckWndInfo when their check fails.
void UIWindowMgr::ResetWndInfo() {
  if (!m_wndInfoResetPending) return;
  m_wndInfoResetPending = 0;
  const int sw = ScreenWidth(), sh = ScreenHeight();
  for (const WndInfoRow& row : kRows)
    if (row.inReset) row.setDefault(*this, sw, sh);
}

// Returns true when the record may be used as it stands. False has two meanings: the record has no
// row and was left untouched, or it failed its check and now holds its default.
bool UIWindowMgr::CheckWndInfo(WndInfo* record) {
  const WndInfoRow* row = FindWndInfoRow(*this, record);
  if (!row) return false;
  const int sw = ScreenWidth(), sh = ScreenHeight();
  if (row->check(*this, sw, sh)) return true;
  // The shown flag belongs to the manager's make and delete: a window being made keeps it set.
  int32_t* show = row->show ? row->show(*this) : nullptr;
  const int32_t shown = show ? *show : 0;
  // The flag has to be read before this call and written back after it, since a default may
  // replace the entire record.
  row->setDefault(*this, sw, sh);
  if (show) *show = shown;
  return false;
}

// Without a stored layout the defaults are set, provided a reset is pending. With one, the values
// are copied into the fields, and only the zoom, the drag setting and the minimap colour are
// corrected here. The window records are taken as stored, even if they lie off the screen;
// CheckWndInfo is what tests them.
void UIWindowMgr::LoadUIRectInfo() {
  const std::string path = LayoutKeyPath();
  if (!plat::SettingsKey::Open(path)) {
    ResetWndInfo();
    return;
  }
  std::optional<plat::SettingsKey> key = plat::SettingsKey::Open(path);
  if (!key) return;
  for (const LayoutValue& v : LayoutValues(*this)) {
    uint32_t value = 0;
    // A value of another type or size counts as missing.
    const bool read = key->QueryDword(v.name, value);
    switch (v.kind) {
      case ValueKind::kFloat: {
        // Outside 1.0 to 4.0 (or not a number) the zoom would break the minimap: the default.
        const float zoom = BitsFloat(value);
        // The whole chain of tests is the condition: a stored 2.5 is kept, while 5.0, not-a-number
        // or a missing value gives 4.0. Both limits count as valid.
        float* field = static_cast<float*>(v.field);
        *field = read && std::isfinite(zoom) && zoom >= kMinZoom && zoom <= kMaxZoom ? zoom : 4.0f;
        break;
      }
      case ValueKind::kFlag:
        // Only the low byte is kept, so a stored 256 reads as 0. A missing value leaves the flag
        // as it was.
        if (read) *static_cast<uint8_t*>(v.field) = uint8_t(value & 0xFF);
        break;
      case ValueKind::kInt:
        // Three outcomes: a stored value wins, else the substitute if the entry has one, else the
        // field stays unchanged.
        if (read)
          *static_cast<int32_t*>(v.field) = int32_t(value);
        else if (v.substitute)
          *static_cast<int32_t*>(v.field) = v.missing;
        break;
    }
  }
  // Any number other than 0 becomes 1, so a stored 7 turns into 1.
  if (M_ISDRAGALL != 0) M_ISDRAGALL = 1;
  // Two colours can come out of a load: 0xFFFFFFFF is kept, and everything else becomes
  // 0xAAFFFFFF, the same value a missing entry takes.
  if (M_MINIMAPARGB != 0xFFFFFFFFu) M_MINIMAPARGB = 0xAAFFFFFFu;
  key->Close();
}

// Writes every entry of LayoutValues, changed or not, and then flushes the store. The success flag
// starts as false, so a key that cannot be created is reported like a failed write.
void UIWindowMgr::SaveUIRectInfo() {
  bool ok = false;
  if (std::optional<plat::SettingsKey> key = plat::SettingsKey::Create(LayoutKeyPath())) {
    ok = true;
    for (const LayoutValue& v : LayoutValues(*this)) {
      uint32_t value = 0;
      switch (v.kind) {
        case ValueKind::kFloat:
          value = FloatBits(*static_cast<float*>(v.field));
          break;
        case ValueKind::kFlag:
          value = *static_cast<uint8_t*>(v.field);
          break;
        case ValueKind::kInt:
          // Negative numbers survive the round trip: -1 is stored as 0xFFFFFFFF and the load turns
          // it back into -1.
          value = uint32_t(*static_cast<int32_t*>(v.field));
          break;
      }
      // The write runs even after an earlier one has failed, so one bad value does not keep the
      // others from being stored, yet the failure is remembered.
      ok &= key->SetDword(v.name, value);
    }
    key->Close();
    // Flushing is attempted even if a value could not be set, and its own failure counts as a
    // failed save.
    ok &= plat::Settings().Flush();
  }
  if (!ok) ReportSaveFailure("window layout");
}

// The argument completes the sentence "Cannot save the ...", so "window layout" gives "Cannot save
// the window layout to" and the file path. It must not be null, as it is appended to a string. One
// flag covers all callers: after the first message, a failure to save something else stays silent
// too.
void UIWindowMgr::ReportSaveFailure(const char* what) {
  // Once per run: the values stay in memory and the next save tries again.
  if (m_saveFailureReported) return;
  // Set before the message is shown, so that a save failing while the message is still up would
  // not raise a second one.
  m_saveFailureReported = 1;
  const std::string text =
      std::string("Cannot save the ") + what + " to " + plat::Settings().FilePath();
  ShowErrorMsg(text.c_str());
}
