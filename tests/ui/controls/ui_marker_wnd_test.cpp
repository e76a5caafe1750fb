#include "ui/controls/ui_marker_wnd.h"

#include <map>

#include "session/session.h"
#include "session/session_services.h"
#include "ui/controls/indicator_fixture.h"
#include "ui/controls/ui_control_util.h"

namespace uitest {
namespace {

// Markers on a 640 x 480 screen with a world of fake actors (id -> facts).
class MarkerTest : public IndicatorTest {
 protected:
  void SetUp() override {
    IndicatorTest::SetUp();
    savedServer = g_session.m_serverName;
    savedAccount = g_session.m_accountId;
    g_session.m_serverName = "Iris";
    g_session.m_accountId = 2000;
    SessionServices& s = GetSessionServices();
    s.findActor = [this](int32_t id, SessionActorFacts* f) {
      auto it = actors.find(id);
      if (it == actors.end()) return false;
      *f = it->second;
      return true;
    };
    s.findLocalPlayer = [this](SessionActorFacts* f) {
      *f = player;
      return true;
    };
    s.mapFlagA = [this] { return flagA; };
  }
  void TearDown() override {
    GetSessionServices() = SessionServices();
    g_session.m_serverName = savedServer;
    g_session.m_accountId = savedAccount;
    IndicatorTest::TearDown();
  }
  static SessionActorFacts At(int x, int y, float scale = 1.0f) {
    SessionActorFacts f;
    f.screenX = x, f.screenY = y, f.scale = scale;
    return f;
  }

  std::map<int32_t, SessionActorFacts> actors;
  SessionActorFacts player;
  bool flagA = true;
  std::string savedServer;
  int32_t savedAccount = 0;
};

TEST_F(MarkerTest, MarkFollowsItsActorOnlyWhenItsPointChanges) {
  UIEnemyMarkWnd mark;
  EXPECT_EQ(mark.m_w, 24);
  EXPECT_EQ(mark.m_h, 24);
  mark.SendMsg(nullptr, UM_SETINFO, 77, 0, 0, 0);
  actors[77] = At(300, 200);
  mark.OnProcess();
  EXPECT_EQ(mark.m_x, 295);  // 5 left of and 100 above the actor at 640 x 480, scale 1
  EXPECT_EQ(mark.m_y, 100);

  mark.m_x = mark.m_y = 0;  // an unmoved actor does not move its mark
  mark.OnProcess();
  EXPECT_EQ(mark.m_x, 0);
  EXPECT_EQ(mark.m_y, 0);

  actors[77] = At(300, 260);  // only vertically
  mark.OnProcess();
  EXPECT_EQ(mark.m_x, 295);
  EXPECT_EQ(mark.m_y, 160);

  actors[77] = At(301, 260, 1.5f);
  mark.OnProcess();
  EXPECT_EQ(mark.m_x, 293);  // 301 - 5 x 1.5, truncated
  EXPECT_EQ(mark.m_y, 110);

  actors.erase(77);  // gone: the mark stays
  mark.OnProcess();
  EXPECT_EQ(mark.m_x, 293);
  EXPECT_EQ(mark.m_y, 110);

  // On a wider screen the offsets grow with it.
  windowMgr.SetScreenSize(1280, 960);
  actors[77] = At(600, 400);
  mark.OnProcess();
  EXPECT_EQ(mark.m_x, 590);
  EXPECT_EQ(mark.m_y, 200);

  // The player's own id follows the local player.
  player = At(100, 300);
  mark.SendMsg(nullptr, UM_SETINFO, 2000, 0, 0, 0);
  mark.OnProcess();
  EXPECT_EQ(mark.m_x, 90);
}

TEST_F(MarkerTest, EmblemMarkShowsOnlyWithAnEmblemAndFlagA) {
  WriteEmblem("Iris_5_3.ebm", 0x00A0FF);
  UIBitmapFrameWnd mark;
  mark.SendMsg(nullptr, UM_SETINFO, 77, 5, 3, 0);
  EXPECT_EQ(mark.m_actorId, 77);
  EXPECT_EQ(mark.m_bitmapName, "Iris_5_3.ebm");
  mark.OnDraw();
  EXPECT_EQ(Rgb24(&mark, 12, 12), 0x00A0FFu);

  flagA = false;  // hidden on a map without flag A
  mark.OnDraw();
  EXPECT_EQ(PixelAt(&mark, 12, 12), uictl::kKeyColor);

  flagA = true;
  mark.SendMsg(nullptr, UM_SETINFO, 77, 6, 3, 0);  // a guild without an emblem file
  mark.OnDraw();
  EXPECT_EQ(PixelAt(&mark, 12, 12), uictl::kKeyColor);
  EXPECT_EQ(mark.SendMsg(nullptr, UM_COMMAND, 1, 0, 0, 0), 0);
}

TEST_F(MarkerTest, EnemyMarkIsDrawnRegardlessOfTheFlag) {
  flagA = false;
  UIEnemyMarkWnd mark;
  mark.OnDraw();
  EXPECT_EQ(Rgb24(&mark, 12, 12), 0xE02020u);
  EXPECT_EQ(PixelAt(&mark, 0, 0), uictl::kKeyColor);  // the picture's see-through corner
}

}  // namespace
}  // namespace uitest
