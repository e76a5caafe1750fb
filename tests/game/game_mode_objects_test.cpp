// The game mode's small objects: the attached display object's lifetime boundary and where name
// balloons stand beside their objects.
#include <gtest/gtest.h>

#include "core/file.h"
#include "datakit/actor_sprite_kit.h"
#include "game/attached_display_object.h"
#include "game/game_mode.h"
#include "platform/testing/fake_clock.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "support/temp_data_folder.h"

namespace {

// Placement carries the lifetime in the message, and OnProcess answers false once that time has
// passed, so its return value is what marks the boundary.
TEST(AttachedDisplayObject, LivesItsLifetimeInUnitsOf24Ms) {
  struct Case {
    int32_t lifetime;
    uint32_t at;  // ms after placement
    bool alive;
  };
  // The last live millisecond is lifetime * 24 itself: 1 still lives at 24 and is gone at 25. A
  // lifetime of 0 is not an instant end but behaves like 300 units, 300 * 24 = 7200.
  const Case cases[] = {{1, 24, true},     {1, 25, false},   {10, 240, true},
                        {10, 241, false},  {0, 7200, true},  {0, 7201, false}};
  qftest::TempDataFolder data;  // the sprites every game object starts with
  for (const auto& f : datakit::ActorSpriteKit()) data.Write(f.path, f.bytes);
  g_readFolder = true;
  // The session is global and outlives this test, so the names are filled only while entry 46 is
  // still empty.
  if (g_session.GetJobName(46)[0] == '\0') g_session.FillClassNames();
  for (const Case& c : cases) {
    // The start is 256 ms before the wrap, so the 7200 and 7201 cases cross it, while those up to
    // 241 end just short of it.
    plat::testing::FakeClock clock(0xFFFFFF00u);  // across the clock's wrap
    AttachedDisplayObject o;
    o.SendMsgEx(nullptr, AttachedDisplayObject::kPlaceMessage, vector3d{1, 2, 3}, 0, c.lifetime, 0);
    EXPECT_EQ(o.m_pos.y, 2);
    clock.Advance(c.at);
    EXPECT_EQ(o.OnProcess(), c.alive) << c.lifetime << " at " << c.at;
  }
}

// The result is the balloon's top left corner, centred on the object's x before any side offset:
// 500 - 100 / 2 = 450 below, 500 - 48 - 50 = 402 to the left. The far limits are 1024 - 100 + 3 =
// 927 and 768 - 20 + 3 = 751.
TEST(NameBalloon, StandsBesideItsObjectWithinThreePixelsOfTheScreen) {
  struct Case {
    int32_t pos;
    bool character;
    int32_t sx, sy;
    int32_t x, y;
  };
  // 1024 x 768 screen, a 100 x 20 balloon, screen scale 1.
  const Case cases[] = {
      {0, true, 500, 400, 450, 432},   // below: 20 * 768 / 480 = 32
      {1, true, 500, 400, 450, 240},   // above: -100 * 768 / 480 = -160
      {1, false, 500, 400, 450, 432},  // not a character: always below
      {2, true, 500, 400, 402, 350},   // left: -30 * 1024 / 640 = -48, -40 - 10
      {3, true, 500, 400, 498, 350},   // right
      {1, true, 20, 100, -3, -3},      // clamped at -3 on both axes
      {0, true, 1020, 760, 927, 751},  // and at the far edges + 3
  };
  for (const Case& c : cases) {
    int32_t x = 0, y = 0;
    GameMode::NameBalloonPosition(c.pos, c.character, 1024, 768, 100, 20, 1.0f, c.sx, c.sy, &x, &y);
    EXPECT_EQ(x, c.x) << c.pos << " at " << c.sx << "," << c.sy;
    EXPECT_EQ(y, c.y) << c.pos << " at " << c.sx << "," << c.sy;
  }
}

}  // namespace

namespace {

TEST(MarkerTables, KindsAndEmotions) {
  struct Kind {
    int32_t kind;
    const char* spr;  // UTF-8
    int32_t action, type;
  };
  // Kinds 35 and -1 lie outside the table and give the same row as kind 15.
  const Kind kinds[] = {{0, "이팩트\\mvp.spr", 0, 2},         {2, "이팩트\\emotion.spr", 8, 4},
                        {15, "이팩트\\msg.spr", 0, 0},        {22, "이팩트\\bluemsg.spr", 2, 25},
                        {24, "이팩트\\매.spr", 0, 18},         {31, "cursors.spr", 10, 26},
                        {34, "몬스터\\lude.spr", 0, 18},       {35, "이팩트\\msg.spr", 0, 0},
                        {-1, "이팩트\\msg.spr", 0, 0}};
  for (const Kind& k : kinds) {
    const GameMode::MarkerKind m = GameMode::GetMarkerKind(k.kind);
    EXPECT_STREQ(m.spr, Korean(k.spr)) << k.kind;
    EXPECT_EQ(m.action, k.action) << k.kind;
    EXPECT_EQ(m.type, k.type) << k.kind;
  }
  // The act file's name can't be derived from the sprite's: for kind 24 the two differ.
  EXPECT_STREQ(GameMode::GetMarkerKind(24).act, Korean("이팩트\\베이비매.act"));
  struct Emotion {
    int32_t number, action;
  };
  // Number and action are not interchangeable: 4 gives 5, 14 gives 4 and 34 gives 1000. From 35 to
  // 80 the samples are one lower, and 81 and -2 fall back to 0.
  const Emotion emotions[] = {{0, 0},   {1, 1},   {3, 3},   {4, 5},   {9, 10},  {10, 12},
                              {11, 11}, {12, 13}, {13, 14}, {14, 4},  {15, 15}, {33, 33},
                              {34, 1000}, {35, 34}, {80, 79}, {81, 0}, {-2, 0}};
  for (const Emotion& e : emotions) EXPECT_EQ(GameMode::EmotionAction(e.number), e.action) << e.number;
}

TEST(GameModeNames, MapAndMiniMapNames) {
  struct Case {
    const char* map;
    const char* mapName;   // as kept (39 characters at most)
    const char* miniStem;  // the mini-map bitmap's stem
  };
  // Cases keep a bare pointer into this string, so it must outlive them. Its 50 characters are cut
  // to 39 first, and the stem then drops the last four, whatever they are, leaving 35.
  const std::string longName(50, 'm');
  const Case cases[] = {{"prontera.rsw", "prontera.rsw", "prontera"},
                        {"abc", "abc", "abc"},  // four characters or fewer: taken whole
                        {"abcd", "abcd", "abcd"},
                        {longName.c_str(), "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
                         "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm"}};
  for (const Case& c : cases) {
    GameMode mode;
    mode.SetMapName(c.map);
    EXPECT_STREQ(mode.m_mapName, c.mapName);
    EXPECT_EQ(std::string(mode.m_miniMapName),
              std::string(Korean("유저인터페이스\\map\\")) + c.miniStem + ".bmp");
  }
}

}  // namespace
