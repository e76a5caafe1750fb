// The login windows' tests: a fresh window manager, an in-memory settings store, the login
// window classes registered, the given mode as the current one and the click sounds recorded.
#pragma once

#include <string>
#include <vector>

#include "core/client_info.h"
#include "core/mode_manager.h"
#include "login/login_window_util.h"
#include "platform/settings.h"
#include "ui/ui_fixture.h"

namespace logintest {

template <typename ModeT>
class LoginWindowFixture : public uitest::ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    plat::UseSettingsStore(&store_);
    ResetClientInfo();
    g_clientInfo.m_serviceType = SERVICE_AMERICA;
    g_modeMgr.m_curMode = &mode;
    RegisterLoginWindows();
    windowMgr.m_hooks.playWave = [this](const char* name, float, float, float, int, int, float) {
      sounds.push_back(name);
    };
  }
  void TearDown() override {
    ManagerTest::TearDown();
    g_modeMgr.m_curMode = nullptr;
    plat::UseSettingsStore(nullptr);
    ResetClientInfo();
  }
  plat::SettingsStore store_;
  ModeT mode;
  std::vector<std::string> sounds;
};

}  // namespace logintest
