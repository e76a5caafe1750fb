// A message table whose text of id n is "m<n>" (with a few texts of the test's own), written into
// a game root's data folder and loaded for the service type given.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/client_info.h"
#include "datakit/table_writer.h"
#include "session/tables/msg_string_table.h"
#include "support/temp_game_root.h"

namespace qftest {

inline void LoadNumberedMsgTable(const TempGameRoot& root,
                                 const std::map<int, std::string>& own = {},
                                 int32_t serviceType = SERVICE_AMERICA) {
  std::vector<std::string> fields(1400);
  for (size_t i = 0; i < fields.size(); ++i) fields[i] = "m" + std::to_string(i);
  for (const auto& [id, text] : own) fields[size_t(id)] = text;
  root.Write("data/msgStringTable.txt", datakit::TextTableText({fields}));
  ResetMsgStringTable();
  g_clientInfo.m_serviceType = serviceType;
  LoadMsgStringTable();
}

}  // namespace qftest
