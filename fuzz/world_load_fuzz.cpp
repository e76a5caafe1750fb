// libFuzzer target: a whole map set through World::Load on the recording drawing device. The input
// is four chunks (see chunk_sequence.h): the world file, the ground file, the altitude file and one
// model that every model entry of the world file is pointed at. The map is loaded, ticked, drawn
// through the view and unloaded; damaged files must give their boxes or skipped models, never a
// crash.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "chunk_sequence.h"
#include "recording_device.h"
#include "core/math/trig_tables.h"
#include "core/mode.h"
#include "core/resource_manager.h"
#include "engine/3d_device.h"
#include "engine/renderer.h"
#include "engine/texture_cache.h"
#include "platform/fs.h"
#include "platform/message_box.h"
#include "platform/testing/recording_gpu.h"
#include "world/view.h"
#include "world/world.h"
#include "world/world_name_mode.h"

namespace {

std::filesystem::path Root() {
  static const std::filesystem::path root = [] {
    auto p = std::filesystem::temp_directory_path() / ("qf-world-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(p / "data" / "model");
    plat::fs::SetRoot(p.string());
    return p;
  }();
  return root;
}

void Put(const std::string& name, const uint8_t* data, size_t size) {
  std::ofstream(Root() / "data" / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

bool Started() {
  static const bool trig = (InitTrigTables(), true);
  (void)trig;
  return StartRecordingDevice();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!Started()) return 0;
  static const char* const kNames[] = {"f.rsw", "f.gnd", "f.gat", "model/m.rsm"};
  ChunkSequence chunks(data, size, 0);
  for (const char* name : kNames) {
    const uint8_t* chunk = nullptr;
    size_t length = 0;
    if (!chunks.Next(&chunk, &length)) length = 0;
    Put(name, chunk, length);
  }
  GetResourceManager()->UnloadAll();
  WorldNameMode mode("f.rsw");
  World world;
  world.m_mode = &mode;
  world.m_hooks.progress = [](int) {};
  world.m_hooks.makePlayer = [] { return new LocalPlayer(); };
  if (world.Load()) {
    View view;
    view.m_world = &world;
    view.Reset();
    for (int tick = 0; tick < 3; ++tick) {
      world.WaitModelThread();
      world.Update();
      view.Update();
      g_renderer->m_frameCount++;
      view.Render();
      world.m_ground->AdvanceWater();
      g_renderer->ResetLists();
    }
  }
  world.Unload();
  g_textureCache.DestroyAll();
  return 0;
}
