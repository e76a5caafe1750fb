// The card illustration window: the same card toggles, another card replaces, a non-card never
// shows, and a card without an illustration looks nothing up.
#include <gtest/gtest.h>

#include "session/tables/code_page_text.h"
#include "windows/misc/info_windows_fixture.h"
#include "windows/misc/ui_card_illust_wnd.h"
#include "windows/misc/ui_item_collection_wnd.h"

namespace misctest {
namespace {

class CardIllustWndTest : public InfoWindowTest {
 protected:
  void SetUp() override {
    InfoWindowTest::SetUp();
    tables.AddItem(1101, {"Sword", "sword", {}, 2});
    tables.AddCard(4001, "Hornet Card", "hornet");
    tables.AddCard(4002, "Fabre Card", "fabre");
    tables.AddCard(4003, "Plain Card", "");
  }
  UICardIllustWnd* Show(const char* id, intptr_t identified = 1) {
    if (UIWindow* w = windowMgr.MakeWindow(WID_CARDILLUSTWND))
      w->SendMsg(nullptr, UM_SHOW_CARD, reinterpret_cast<intptr_t>(id), identified, 0, 0);
    NextInputPass();
    return Window<UICardIllustWnd>(WID_CARDILLUSTWND);
  }
};

TEST_F(CardIllustWndTest, SameCardTogglesAnotherReplacesANonCardNeverShows) {
  struct Step {
    const char* id;
    bool open;
    const char* picture;  // after the interface folder
  };
  const Step steps[] = {
      {"4001", true, "cardBmp\\hornet.bmp"},
      {"4001", false, nullptr},  // the card it shows closes it
      {"4001", true, "cardBmp\\hornet.bmp"},
      {"4002", true, "cardBmp\\fabre.bmp"},  // another card replaces
      {"1101", false, nullptr},              // no card: closed
      {"1101", false, nullptr},              // and never shows
      {"4001x", false, nullptr},
      {"", false, nullptr},
  };
  int n = 0;
  for (const Step& s : steps) {
    UICardIllustWnd* w = Show(s.id);
    ASSERT_EQ(w != nullptr, s.open) << "step " << n;
    if (w) {
      EXPECT_EQ(w->m_cardIdText, s.id) << "step " << n;
      EXPECT_EQ(w->m_pictureName, std::string(Korean("유저인터페이스\\")) + s.picture) << "step " << n;
      EXPECT_EQ(w->m_w, 300);
      EXPECT_EQ(w->m_h, 417);
      w->OnDraw();  // draws with no pictures present
    }
    ++n;
  }
}

TEST_F(CardIllustWndTest, CardWithoutIllustrationKeepsOnlyItsTitleAndIdentifiedFlag) {
  UICardIllustWnd* w = Show("4003", 0);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->m_pictureName.empty());
  EXPECT_EQ(w->m_isIdentified, 0);
  w->OnDraw();
  w = Show("4001", 7);
  EXPECT_EQ(w->m_isIdentified, 1);
  w->SendMsg(nullptr, UM_COMMAND, UICardIllustWnd::kIdClose, 0, 0, 0);
  NextInputPass();
  EXPECT_FALSE(Open(WID_CARDILLUSTWND));
}

}  // namespace
}  // namespace misctest
