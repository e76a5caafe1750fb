// DataTextureTest: the recording device with a private data folder, for readers whose resources
// hold textures from the texture cache; every resource and texture is freed after each test.
#pragma once

#include "core/resource_manager.h"
#include "engine/texture_cache.h"
#include "support/recording_device_fixture.h"
#include "support/temp_data_folder.h"

namespace qftest {

class DataTextureTest : public RecordingDeviceTest {
 protected:
  void TearDown() override {
    GetResourceManager()->UnloadAll();
    g_textureCache.DestroyAll();
    RecordingDeviceTest::TearDown();
  }
  TempDataFolder data;
};

}  // namespace qftest
