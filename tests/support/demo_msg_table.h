// The data kit's message texts (the demo's English texts of every id the client shows) written
// into a test's data folder and loaded, so that a window drawn in a test shows what a player
// reads rather than "NO MSG".
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "datakit/msg_string_writer.h"
#include "session/tables/msg_string_table.h"
#include "support/temp_data_folder.h"

namespace qftest {

inline void LoadDemoMsgTable(const TempDataFolder& data) {
  std::string text;
  ASSERT_TRUE(datakit::MsgStringTableText(datakit::DemoMsgStrings(), &text));
  data.Write("msgStringTable.txt", text);
  ResetMsgStringTable();
  LoadMsgStringTable();
}

}  // namespace qftest
