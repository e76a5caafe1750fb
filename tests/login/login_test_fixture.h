// The login tests' common ground: a game root with a numbered message table ("m<id>"), the
// client information of a plain primary server on 127.0.0.1, and the stepping of a login mode as
// its frame loop would (pending state, packets, time-outs).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/client_info.h"
#include "core/crypto/password_cipher.h"
#include "core/mode_manager.h"
#include "datakit/table_writer.h"
#include "login/login_mode.h"
#include "net/server_connection.h"
#include "session/tables/msg_string_table.h"
#include "support/temp_game_root.h"

namespace logintest {

// Writes the table, loads it and sets the plain client information.
inline void SetUpLoginTables(TempGameRoot& root) {
  std::vector<std::string> fields(1400);
  for (size_t i = 0; i < fields.size(); ++i) fields[i] = "m" + std::to_string(i);
  root.Write("data/msgStringTable.txt", datakit::TextTableText({fields}));
  ResetClientInfo();
  ResetMsgStringTable();
  g_clientInfo.m_serviceType = SERVICE_AMERICA;
  LoadMsgStringTable();
  g_clientInfo.m_serverType = SERVERTYPE_PRIMARY;
  g_clientInfo.m_serverAddress = "127.0.0.1";
  g_clientInfo.m_version = 20;
  g_expectAccountId = 0;
  g_modeMgr.m_nextMapName[0] = 0;
}

inline void ResetConnection() {
  GetServerConnection()->Close();
  GetServerConnection()->ResetBuffers();
  GetServerConnection()->SetHold(false);
}

inline void TearDownLoginTables() {
  ResetConnection();
  ResetMsgStringTable();
  ResetClientInfo();
  ClearPasswordCipherSettings();
  g_expectAccountId = 0;
}

template <typename ModeT>
class LoginModeFixture : public ::testing::Test {
 protected:
  void SetUp() override { SetUpLoginTables(root_); }
  void TearDown() override { TearDownLoginTables(); }

  // Applies a pending state as the frame loop does, then polls and runs the time-outs.
  void Step() {
    if (mode.m_pendingSubState != -1) {
      mode.m_subState = mode.m_pendingSubState;
      mode.m_pendingSubState = -1;
      mode.OnChangeState(mode.m_subState);
    }
    mode.PollPackets();
    mode.UpdateState(mode.m_subState);
  }
  // Steps until `done` holds (bounded real time: the bytes travel over loopback).
  template <typename F>
  bool StepUntil(F done) {
    for (int i = 0; i < 3000; ++i) {
      if (done()) return true;
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  bool WaitPending(int32_t state) {
    return StepUntil([&] { return mode.m_pendingSubState == state; });
  }

  TempGameRoot root_;
  ModeT mode;
};

}  // namespace logintest
