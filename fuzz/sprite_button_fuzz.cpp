// libFuzzer target: a sprite button drawn from an arbitrary action file and sprite file (both come
// from archives the player may replace), on the recording drawing device so that palette images go
// through the renderer's sprite-texture cache. The input is two chunks (see chunk_sequence.h): the
// ".act" and the ".spr" bytes. Every action and frame the files name is sized, drawn and advanced;
// damaged files must give boxes or empty frames, never a crash.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "chunk_sequence.h"
#include "recording_device.h"
#include "core/resource_manager.h"
#include "engine/3d_device.h"
#include "engine/formats/act_res.h"
#include "engine/renderer.h"
#include "platform/fs.h"
#include "platform/message_box.h"
#include "platform/testing/recording_gpu.h"
#include "ui/controls/ui_sprite_button.h"

namespace {

std::filesystem::path SpriteRoot() {
  static const std::filesystem::path root = [] {
    auto p =
        std::filesystem::temp_directory_path() / ("qf-sprbtn-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(p / "data" / "sprite");
    plat::fs::SetRoot(p.string());
    return p;
  }();
  return root;
}

void PutSpriteFile(const char* name, const uint8_t* data, size_t size) {
  std::ofstream(SpriteRoot() / "data" / "sprite" / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!StartRecordingDevice()) return 0;
  ChunkSequence chunks(data, size, 0);
  for (const char* name : {"f.act", "f.spr"}) {
    const uint8_t* chunk = nullptr;
    size_t length = 0;
    if (!chunks.Next(&chunk, &length)) length = 0;
    PutSpriteFile(name, chunk, length);
  }
  GetResourceManager()->UnloadAll();
  g_renderer->ReleaseSpriteTextures();

  UISpriteButton button;
  button.SetSprName("f.spr");
  button.Create(24, 24);
  button.m_animate = 1;
  auto* act = dynamic_cast<CActRes*>(GetResourceManager()->GetRes("f.act"));
  const int actions = act ? int(std::min<size_t>(act->GetActionCount(), 8)) : 1;
  for (int a = -1; a <= actions; ++a) {
    const int frames = act ? std::min(act->GetFrameCount(a), 8) : 1;
    for (int f = 0; f <= frames; ++f) {
      button.GetFrameWidth(a, f);
      button.GetFrameHeight(a, f);
      button.m_actionIndex = a;
      button.m_frameIndex = f;
      button.OnDraw();
      button.OnDraw();
    }
  }
  GetResourceManager()->UnloadAll();
  return 0;
}
