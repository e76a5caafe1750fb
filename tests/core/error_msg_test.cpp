// The error box: caption, text and number formatting reach the message box.
#include "core/error_msg.h"

#include <gtest/gtest.h>

#include "support/message_box_script.h"

TEST(ErrorMsg, ShowsTextAndNumberUnderErrorCaption) {
  qftest::MessageBoxScript boxes;
  boxes.Expect("Cannot init d3d").Expect("-42");
  ShowErrorMsg("Cannot init d3d OR bxf file has problem.");
  ShowErrorNumber(-42);
  ASSERT_EQ(boxes.Calls().size(), 2u);
  EXPECT_EQ(boxes.Calls()[0].caption, "Error");
  EXPECT_EQ(boxes.Calls()[1].text, "-42\n");
  EXPECT_TRUE(boxes.AllSeen());
}
