// The signs over characters: their texts and faces, the double clicks by room kind, the shop's
// one-click mode, the hit rows, and the actor making, reusing, placing and dropping them.
#include "windows/social/ui_signs.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "actor/actor_messages.h"
#include "actor/game_actor.h"
#include "core/file.h"
#include "datakit/actor_sprite_kit.h"
#include "game/game_mode.h"
#include "game/requests/request_messages.h"
#include "session/session.h"
#include "support/social_window_fixture.h"
#include "ui/controls/ui_static_text.h"
#include "windows/misc/ui_question_wnds.h"
#include "windows/social/ui_chat_room_make_wnd.h"
#include "windows/social/ui_chat_room_wnd.h"

namespace {

using qftest::SocialWindowTest;

// Checks the signs shown over characters, first on their own and then through an actor. Most tests
// make a sign directly, feed it a room or shop message and read its text, its cursor effect or the
// requests recorded by the game mode. The last test sends the actor the sign messages instead and
// follows the sign from making through reuse to removal. SignActor replaces the actor's processing
// step with one that does nothing but return true.
class SignActor : public GameActor {
 public:
  bool OnProcess() override { return true; }
};

class SignTest : public SocialWindowTest {
 protected:
  // Option 166 switches shop signs to single clicks and lives in the global session, so leaving it
  // on would change later tests.
  void TearDown() override {
    g_session.m_commandOptions[166] = 0;
    SocialWindowTest::TearDown();
  }
  // The password is filled in on purpose: the join test can then show that a sign does not pass it
  // on.
  static ChatRoomInfo Room(int32_t type, int32_t count, int32_t limit, int32_t id) {
    ChatRoomInfo info;
    info.m_chatRoomTitle = "Tea";
    info.m_chatRoomPassword = "secret";
    info.m_chatRoomPublic = type;
    info.m_chatRoomValue2 = count;
    info.m_chatRoomLimit = limit;
    info.m_chatRoomValue4 = id;
    return info;
  }
  // A sign created as the actor creates it and listed with the window manager.
  template <class Sign>
  Sign* Make() {
    auto* sign = new Sign;
    sign->Create(kSignWidth, kSignHeight);
    windowMgr.PushWindow(sign);
    // The sign stands at 100, 100, yet the mouse tests pass values such as 10, 10: its handlers
    // take coordinates relative to the sign.
    sign->Move(100, 100);
    return sign;
  }
  // The message carries the address of a local, so the sign must take over what it needs during
  // SendMsg. The later double click still finds the room id.
  UIChatRoomSign* RoomSign(int32_t type, int32_t count = 2, int32_t limit = 5, int32_t id = 77,
                           int32_t font = 0) {
    auto* sign = Make<UIChatRoomSign>();
    const ChatRoomInfo info = Room(type, count, limit, id);
    sign->SendMsg(nullptr, UM_SET_ROOM_INFO, reinterpret_cast<intptr_t>(&info), font, 0, 0);
    return sign;
  }
};

TEST_F(SignTest, RoomTextsMarksAndFaces) {
  struct Case {
    int32_t type, count, limit, font;
    std::string text;
    int face;
  };
  // Kind 3 shows the bare title, the other kinds add count and limit. The font numbers do not run
  // parallel to the faces: 1 gives 21 and 2 gives 20, then 3 gives 22, 4 gives 23 and 9 gives 28.
  // The values 12, 0 and -1 fall back to face 0.
  const Case cases[] = {
      {0, 2, 5, 2, "Tea (2/5)", 20}, {1, 0, 20, 1, "Tea (0/20)", 21}, {3, 2, 5, 3, "Tea", 22},
      {2, 9, 9, 4, "Tea (9/9)", 23}, {1, 1, 2, 9, "Tea (1/2)", 28},   {1, 1, 2, 12, "Tea (1/2)", 0},
      {1, 1, 2, 0, "Tea (1/2)", 0},  {1, 1, 2, -1, "Tea (1/2)", 0},
  };
  for (const Case& c : cases) {
    UIChatRoomSign* sign = RoomSign(c.type, c.count, c.limit, 77, c.font);
    EXPECT_EQ(sign->m_titleText->m_fullText, c.text) << c.type << " " << c.font;
    EXPECT_EQ(sign->m_titleText->m_fontKind, c.face) << c.font;
    EXPECT_EQ(sign->m_titleText->m_fontHeight, 12);
    // The sign keeps the number it was sent, even where the text fell back to face 0.
    EXPECT_EQ(sign->m_fontKind, c.font);
  }
}

TEST_F(SignTest, LongTitleIsShortenedAndShopTitleShown) {
  auto* sign = Make<UIChatRoomSign>();
  ChatRoomInfo info = Room(1, 3, 20, 5);
  info.m_chatRoomTitle = std::string(60, 'W');
  sign->SendMsg(nullptr, UM_SET_ROOM_INFO, reinterpret_cast<intptr_t>(&info), 0, 0, 0);
  EXPECT_EQ(sign->m_titleText->m_fullText, std::string(60, 'W') + " (3/20)");
  // The whole title stays in m_fullText, while m_text holds the shortened form that ends up with
  // the dots.
  EXPECT_NE(sign->m_titleText->m_text, sign->m_titleText->m_fullText);
  EXPECT_NE(sign->m_titleText->m_text.find("..."), std::string::npos);

  auto* shop = Make<UIShopSign>();
  // The percent sign comes through unchanged, so the title is handled as plain text and not as a
  // format.
  shop->SendMsg(nullptr, UM_SET_SHOP_TITLE, qftest::Text("Cheap %s potions"), 2, 0, 0);
  EXPECT_EQ(shop->m_titleText->m_fullText, "Cheap %s potions");
  EXPECT_EQ(shop->m_titleText->m_fontKind, 20);
  // A second title on the same sign replaces the face as well: 20 from the first message must not
  // linger.
  shop->SendMsg(nullptr, UM_SET_SHOP_TITLE, qftest::Text("Plain"), 12, 0, 0);
  EXPECT_EQ(shop->m_titleText->m_fontKind, 0);
}

// Kind 0 asks for the password first, kind 3 does nothing and kind 1 joins at once.
TEST_F(SignTest, RoomDoubleClickByKind) {
  // Private: the entry window with the room id; the password typed there joins.
  RoomSign(0, 2, 5, 77)->OnLBtnDblClk(10, 10);
  auto* entry = dynamic_cast<UIChatRoomEnterWnd*>(windowMgr.WindowOf(WID_CHATROOMENTERWND));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->m_roomId, 77);
  EXPECT_TRUE(mode.Of(MM_REQ_JOIN_CHATROOM).empty());
  // The entry window is removed here so that the next check can show that kind 3 opens none.
  windowMgr.DeleteWindow(WID_CHATROOMENTERWND);

  RoomSign(3, 2, 5, 78)->OnLBtnDblClk(10, 10);
  EXPECT_EQ(windowMgr.WindowOf(WID_CHATROOMENTERWND), nullptr);
  EXPECT_TRUE(mode.Of(MM_REQ_JOIN_CHATROOM).empty());

  RoomSign(1, 2, 5, 79)->OnLBtnDblClk(10, 10);
  const auto joins = mode.Of(MM_REQ_JOIN_CHATROOM);
  ASSERT_EQ(joins.size(), 1u);
  EXPECT_EQ(joins[0].a, 79);
  // The room info held "secret", but the request goes out with an empty password.
  EXPECT_STREQ(reinterpret_cast<const char*>(joins[0].b), "") << "another player's password";
}

TEST_F(SignTest, ShopClicksByMode) {
  auto* shop = Make<UIShopSign>();
  shop->SendMsg(nullptr, UM_SETNAID, 4242, 0, 0, 0);
  // With the option off a single click of either button does nothing, and the list is requested by
  // the double click alone.
  shop->OnLBtnDown(5, 5);
  shop->OnRBtnDown(5, 5);
  EXPECT_TRUE(mode.Of(MM_REQ_VENDING_LIST).empty());
  EXPECT_TRUE(mode.Of(MM_CLOSE_SHOP_WINDOWS).empty());
  shop->OnLBtnDblClk(5, 5);
  ASSERT_EQ(mode.Of(MM_REQ_VENDING_LIST).size(), 1u);
  EXPECT_EQ(mode.Of(MM_REQ_VENDING_LIST)[0].a, 4242);

  g_session.m_commandOptions[166] = 1;  // "/shopping"
  // One item is put into the list so that the right click has something to clear.
  g_session.m_vendorItemList.push_back(ItemInfo{});
  shop->OnLBtnDown(5, 5);
  // The count includes the request of the earlier double click, so the single click added one.
  EXPECT_EQ(mode.Of(MM_REQ_VENDING_LIST).size(), 2u);
  shop->OnRBtnDown(5, 5);
  EXPECT_EQ(mode.Of(MM_CLOSE_SHOP_WINDOWS).size(), 1u);
  EXPECT_EQ(g_session.GetVendorCount(), 0);
}

TEST_F(SignTest, CursorInsideTheSignAndCommandsSwallowed) {
  auto* sign = RoomSign(1);
  struct Case {
    int x, y, action;
  };
  // 0 <= x < w and 0 <= y <= h: the row at y = h still counts.
  for (const Case& c : {Case{0, 0, 2}, Case{139, 33, 2}, Case{140, 10, 0}, Case{10, 34, 2},
                        Case{10, 35, 0}, Case{-1, 10, 0}, Case{10, -1, 0}}) {
    // 9 is neither of the expected values, so a position outside the sign must really write 0 and
    // not just leave the action alone.
    mode.m_cursorAction = 9;
    sign->OnMouseShape(c.x, c.y);
    EXPECT_EQ(mode.m_cursorAction, c.action) << c.x << "," << c.y;
  }
  EXPECT_EQ(sign->SendMsg(nullptr, UM_COMMAND, 1, 0, 0, 0), 0);
  EXPECT_TRUE(mode.messages.empty());
}

TEST_F(SignTest, ActorMakesReusesPlacesAndDropsItsSigns) {
  // The actor loads its sprites while it is constructed, so the files are written first. The
  // folder flag is on just for the class names and the construction, then gets its former value
  // back.
  for (const datakit::KitFile& f : datakit::ActorSpriteKit()) data->Write(f.path, f.bytes);
  const bool readFolder = g_readFolder;
  g_readFolder = true;
  if (g_session.GetJobName(46)[0] == '\0') g_session.FillClassNames();
  SignActor actor;
  g_readFolder = readFolder;
  actor.m_gid = 555;
  actor.m_textStyle = 2;
  actor.m_screenX = 300;
  actor.m_screenY = 200;
  ChatRoomInfo info = Room(1, 1, 5, 9);
  actor.SendMsg(nullptr, OM_CHATROOM_SIGN_ON, reinterpret_cast<intptr_t>(&info), 0, 0);
  auto* room = dynamic_cast<UIChatRoomSign*>(actor.m_chatRoomSignWnd);
  ASSERT_NE(room, nullptr);
  EXPECT_EQ((std::pair{room->m_w, room->m_h}), (std::pair{140, 34}));
  // The sign is centred on the actor: 300 - 140 / 2 = 230. It stands 110 pixels higher at this
  // screen height: 200 - 110 = 90.
  EXPECT_EQ((std::pair{room->m_x, room->m_y}), (std::pair{230, 200 - 480 * 110 / 480}));
  EXPECT_EQ(room->m_titleText->m_fontKind, 20);
  // The same record with a new count is sent again; the text must change while the window stays
  // the same.
  info.m_chatRoomValue2 = 4;
  actor.SendMsg(nullptr, OM_CHATROOM_SIGN_ON, reinterpret_cast<intptr_t>(&info), 0, 0);
  EXPECT_EQ(actor.m_chatRoomSignWnd, room) << "an existing sign is reused";
  EXPECT_EQ(room->m_titleText->m_fullText, "Tea (4/5)");

  actor.SendMsg(nullptr, OM_STORE_SIGN_ON, qftest::Text("Swords"), 0, 0);
  auto* shop = dynamic_cast<UIShopSign*>(actor.m_shopSignWnd);
  ASSERT_NE(shop, nullptr);
  // The store message brings the text alone, so the owner comes from the actor's own id, 555.
  EXPECT_EQ(shop->m_ownerAid, 555);
  EXPECT_EQ(shop->m_titleText->m_fullText, "Swords");

  actor.SendMsg(nullptr, OM_CHATROOM_SIGN_OFF, 0, 0, 0);
  actor.SendMsg(nullptr, OM_STORE_SIGN_OFF, 0, 0, 0);
  EXPECT_EQ(actor.m_chatRoomSignWnd, nullptr);
  EXPECT_EQ(actor.m_shopSignWnd, nullptr);
  Flush();
  const auto& listed = windowMgr.GetWindows();
  // The old pointer serves as a mere address to search for and is not followed, since the sign is
  // gone by now.
  EXPECT_EQ(std::find(listed.begin(), listed.end(), room), listed.end());
}

}  // namespace
