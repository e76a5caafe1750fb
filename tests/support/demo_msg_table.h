// The data kit's message texts (the demo's English texts of every id the client shows) written
// into a test's data folder and loaded, so that a window drawn in a test shows what a player
// reads rather than "NO MSG" or a number.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/client_info.h"
#include "datakit/msg_string_writer.h"
#include "session/tables/msg_string_table.h"
#include "support/temp_game_root.h"

namespace qftest {

// With `own` texts in place of the kit's for some ids, loaded for `serviceType` (the service the
// test set when negative).
inline void LoadDemoMsgTable(const TempGameRoot& root, const std::map<int, std::string>& own = {},
                             int32_t serviceType = -1) {
  std::vector<std::string> texts = datakit::DemoMsgStrings();
  for (const auto& [id, text] : own)
    if (id >= 0 && size_t(id) < texts.size()) texts[size_t(id)] = text;
  std::string table;
  ASSERT_TRUE(datakit::MsgStringTableText(texts, &table));
  root.Write("data/msgStringTable.txt", table);
  ResetMsgStringTable();
  if (serviceType >= 0) g_clientInfo.m_serviceType = serviceType;
  LoadMsgStringTable();
}

}  // namespace qftest
