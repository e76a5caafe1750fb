// The title background's hit test, drag and drawn rectangles.
#include <gtest/gtest.h>

#include "core/client_info.h"
#include "engine/mouse.h"
#include "login/title_background.h"

namespace {

// Checks the title background as plain functions of mouse state, screen size, service, variant and
// an array of offsets, without opening a window. A press picks the element under the pointer into
// a grabbed value, holding the button moves that element's offsets, and the quads to draw are
// computed from the same array. The tests share a start state with the logo's y offset at -25, and
// use a 1024 by 768 screen, on which the expected coordinates depend.
TitleOffsets KoreanStart() {
  TitleOffsets o{};
  o[1] = -25;
  return o;
}

// Where elements overlap, the later test wins. An offset of -700 moves the age mark from x 900 to
// x 200, under the logo, and the logo is still picked; at (900, 700) the tape wins over the adults
// mark. Element 5 needs both a service other than SERVICE_KOREA and a variant other than 0.
TEST(TitleBackground, HitTestPicksTheLastElementThatHolds) {
  struct Row {
    const char* name;
    int x, y;
    int16_t x3;  // moves the age-12 mark under the logo
    int32_t service, variant;
    uint8_t expected;
  };
  const Row rows[] = {
      {"logo", 200, 100, 0, SERVICE_KOREA, 0, kTitleLogo},
      {"logo over the age mark", 200, 100, -700, SERVICE_KOREA, 0, kTitleLogo},
      {"age mark alone", 900, 100, 0, SERVICE_KOREA, 0, kTitleAgeMark},
      {"adults mark", 900, 650, 0, SERVICE_KOREA, 0, kTitleAdultsMark},
      {"tape band, any x", 10, 740, 0, SERVICE_KOREA, 0, kTitleTape},
      {"tape over the adults mark", 900, 700, 0, SERVICE_KOREA, 0, kTitleTape},
      {"element 5 off under service 0", 700, 300, 0, SERVICE_KOREA, 2, kTitleNone},
      {"element 5 off for variant 0", 700, 300, 0, SERVICE_AMERICA, 0, kTitleNone},
      {"element 5", 700, 300, 0, SERVICE_AMERICA, 2, kTitleElement5},
      {"right of the logo (460.8)", 461, 100, 0, SERVICE_KOREA, 0, kTitleNone},
      {"left of the logo", 25, 100, 0, SERVICE_KOREA, 0, kTitleNone},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TitleOffsets o = KoreanStart();
    o[4] = row.x3;
    // Starts on a real element, so the rows that hit nothing prove that a press resets it to
    // kTitleNone instead of leaving the old grab.
    uint8_t grabbed = kTitleAgeMark;
    UpdateTitleDrag({row.x, row.y, 0, 0, BTN_PRESSED}, 1024, 768, row.service, row.variant, o,
                    grabbed);
    EXPECT_EQ(grabbed, row.expected);
  }
}

// A tape move that would end below 0 is refused whole, not cut to 0: 3 - 5 leaves 3, while 5 - 5
// gives 0. The logo's y starts at -25, so a step of -3 gives -28.
TEST(TitleBackground, DragMovesTheGrabbedElement) {
  struct Row {
    const char* name;
    uint8_t grabbed;
    int16_t start;  // y4 for the tape, x5 for element 5
    int32_t service;
    int dx, dy;
    size_t index;
    int16_t expected;
  };
  const Row rows[] = {
      {"logo x", kTitleLogo, 0, SERVICE_KOREA, 7, -3, 0, 7},
      {"logo y", kTitleLogo, 0, SERVICE_KOREA, 7, -3, 1, -28},
      {"tape down", kTitleTape, 0, SERVICE_KOREA, 9, 10, 6, 10},
      {"tape stops at 0", kTitleTape, 3, SERVICE_KOREA, 0, -5, 6, 3},
      {"tape up to 0", kTitleTape, 5, SERVICE_KOREA, 0, -5, 6, 0},
      {"element 5 x only", kTitleElement5, 0, SERVICE_AMERICA, -4, 9, 7, -4},
      {"element 5 kept at 0 under service 0", kTitleElement5, 0, SERVICE_KOREA, -4, 9, 7, 0},
      {"element 6", kTitleElement6, 0, SERVICE_KOREA, 2, 3, 10, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TitleOffsets o = KoreanStart();
    if (row.grabbed == kTitleTape) o[6] = row.start;
    if (row.grabbed == kTitleElement5) o[7] = row.start;
    uint8_t grabbed = row.grabbed;
    // The point (500, 500) lies right of the logo's edge at 460.8, yet the logo moves: while the
    // button is held, the grabbed value decides and not the pointer's position. Variant 1 keeps
    // element 5 enabled for SERVICE_AMERICA.
    UpdateTitleDrag({500, 500, row.dx, row.dy, BTN_HELD}, 1024, 768, row.service, 1, o, grabbed);
    EXPECT_EQ(o[row.index], row.expected);
    EXPECT_EQ(grabbed, row.grabbed);
  }
  // Released: nothing moves.
  TitleOffsets o = KoreanStart();
  uint8_t grabbed = kTitleLogo;
  UpdateTitleDrag({0, 0, 5, 5, BTN_UP}, 1024, 768, SERVICE_KOREA, 0, o, grabbed);
  EXPECT_EQ(o, KoreanStart());
}

TEST(TitleBackground, DrawnRectanglesOnA1024By768Screen) {
  TitleOffsets o = KoreanStart();
  o[6] = 10;   // tape band
  o[4] = -8;   // age mark x
  const std::vector<TitleQuad> quads = TitleBackgroundQuads(o, 1024, 768, SERVICE_KOREA, 0);
  // Background, tape, the two marks and the logo, in drawing order; the fixed indices below rely
  // on it, so a wrong count stops the test.
  ASSERT_EQ(quads.size(), 12u + 4u + 2u + 4u);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(quads[i].right - quads[i].left, 256);
    EXPECT_EQ(quads[i].bottom - quads[i].top, 256);
  }
  EXPECT_EQ(quads[0].picture, "T_배경1-1.bmp");
  // The first number in the name changes fastest, so tiles run down a column before the next: 3-4
  // comes last, at left 768.
  EXPECT_EQ(quads[1].picture, "T_배경2-1.bmp");
  EXPECT_EQ(quads[11].picture, "T_배경3-4.bmp");
  EXPECT_EQ(quads[11].left, 768);
  const TitleQuad tape = quads[13];
  EXPECT_EQ(tape.picture, "T_테입2.tga");
  EXPECT_EQ(tape.left, 256);
  EXPECT_EQ(tape.top, 10 + 640);
  // The offset of 10 pushes the band's lower edge to 778, past the screen's 768, and it is not
  // clipped.
  EXPECT_EQ(tape.bottom, 10 + 768);
  EXPECT_EQ(quads[16].picture, "T_12세.tga");
  // 768 with the offset of -8 added.
  EXPECT_EQ(quads[16].left, 760);
  EXPECT_EQ(quads[17].picture, "T_도르벤성인.tga");
  EXPECT_EQ(quads[17].top, 614);
  EXPECT_EQ(quads[17].bottom, 742);
  // The logo: two rows of two tiles, the second row half as tall.
  const int top = static_cast<int>(-25 + 0.1 * 256);
  EXPECT_EQ(quads[18].picture, "T_R1.tga");
  EXPECT_EQ(quads[18].left, 51);
  // -25 + 25.6 is 0.6, cut to 0, so the rows span 0 to 256 and 256 to 384.
  EXPECT_EQ(quads[18].top, top);
  EXPECT_EQ(quads[18].bottom, top + 256);
  EXPECT_EQ(quads[19].picture, "T_R2.tga");
  EXPECT_EQ(quads[19].left, 51 + 256);
  EXPECT_EQ(quads[21].picture, "T_R4.tga");
  EXPECT_EQ(quads[21].top, top + 256);
  EXPECT_EQ(quads[21].bottom, top + 256 + 128);
  // The other services' variant 0 draws the second picture set.
  EXPECT_EQ(TitleBackgroundQuads(o, 1024, 768, SERVICE_AMERICA, 0)[0].picture, "T2_배경1-1.bmp");
  // Variant 1 returns to the set that SERVICE_KOREA draws with variant 0, so the set depends on
  // service and variant together.
  EXPECT_EQ(TitleBackgroundQuads(o, 1024, 768, SERVICE_AMERICA, 1)[0].picture, "T_배경1-1.bmp");
}

}  // namespace
