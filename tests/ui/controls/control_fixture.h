// The control tests' fixture: a fresh window manager, a game root whose data folder holds the data
// kit's standard interface pictures, and a recording mode as the current mode.
#pragma once

#include <string>
#include <vector>

#include "core/mode.h"
#include "core/mode_manager.h"
#include "core/resource_manager.h"
#include "datakit/skin_writer.h"
#include "engine/formats/bitmap_res.h"
#include "support/temp_data_folder.h"
#include "ui/ui_fixture.h"

namespace uitest {

class RecordingMode : public Mode {
 public:
  int SendMsg(int32_t message, intptr_t a, intptr_t b, intptr_t c) override {
    sent.push_back(std::to_string(message) + "," + std::to_string(a));
    return Mode::SendMsg(message, a, b, c);
  }
  std::vector<std::string> sent;
};

class ControlTest : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    static CBitmapRes bmpType;
    GetResourceManager()->RegisterType("bmp", "texture\\", &bmpType);
    GetResourceManager()->UnloadAll();
    for (const auto& f : datakit::SkinWriter::StandardFiles()) data.Write(f.name, f.bytes);
    g_modeMgr.m_curMode = &mode;
  }
  void TearDown() override {
    g_modeMgr.m_curMode = nullptr;
    ManagerTest::TearDown();
    GetResourceManager()->UnloadAll();
  }
  // A listed frame at (100, 100) of 200 x 150 that records its messages.
  RecordingWnd* Parent() { return Listed("frame", 100, 100, 200, 150); }

  qftest::TempDataFolder data;
  RecordingMode mode;
};

}  // namespace uitest
