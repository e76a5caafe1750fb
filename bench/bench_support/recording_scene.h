// Shared set-up of the drawing benchmarks: a private data folder holding the kit's actor sprites
// (plus the files a benchmark adds), the 3D device and renderer on the recording drawing device
// with recording off, and the copy and replay of one frame's queued faces, the natural limit the
// drawing code is measured against.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/archive_set.h"
#include "core/file.h"
#include "core/math/trig_tables.h"
#include "core/resource_manager.h"
#include "datakit/actor_sprite_kit.h"
#include "engine/3d_device.h"
#include "engine/renderer.h"
#include "platform/fs.h"
#include "platform/testing/recording_gpu.h"
#include "session/session.h"
#include "world/view.h"

namespace qfbench {

// A data folder under the temporary folder, read by the file layer instead of archives, with the
// kit's actor sprites and the session's class and job resource names filled.
class KitDataFolder {
 public:
  explicit KitDataFolder(const std::string& name)
      : m_root(std::filesystem::temp_directory_path() / name) {
    InitTrigTables();
    std::filesystem::remove_all(m_root);
    for (const datakit::KitFile& f : datakit::ActorSpriteKit()) Write(f.path, f.bytes);
    g_session.FillClassNames();
    g_session.FillJobResourceNames();
    plat::fs::SetRoot(m_root.string());
    GetArchiveSet().Clear();
    g_readFolder = true;
  }
  ~KitDataFolder() {
    GetResourceManager()->UnloadAll();
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
  }
  KitDataFolder(const KitDataFolder&) = delete;
  KitDataFolder& operator=(const KitDataFolder&) = delete;

  // Writes data/<name> ('/' separators).
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const auto p = m_root / "data" / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }

 private:
  std::filesystem::path m_root;
};

// The 3D device and the renderer at 1024 x 768 on the recording device, which keeps no log (the
// benchmarks queue faces and never look at draws). `renderer` is null when the device failed.
class RecordingRenderer {
 public:
  RecordingRenderer() {
    plat::gpu::DeviceConfig config;
    config.displayWidth = config.clientWidth = 1024;
    config.displayHeight = config.clientHeight = 768;
    m_gpu = std::make_unique<plat::testing::ScopedRecordingGpu>(config);
    DisplayModeDesc mode{1024, 768, 32, 60};
    if (g_3dDevice.Init(&m_window, nullptr, &IID_IDirect3DHALDevice, &mode, DEVF_BACKBUFFER | 4))
      return;
    m_gpu->Device()->recording = false;
    renderer = g_3dDevice.CreateRenderer();
    g_renderer = renderer;
    g_spriteSlope = 0.002f;
    view.m43 = 300;
  }
  ~RecordingRenderer() {
    if (renderer) g_3dDevice.DestroyRenderer(renderer);
    g_renderer = nullptr;
    g_3dDevice.Release();
    m_gpu.reset();
  }
  RecordingRenderer(const RecordingRenderer&) = delete;
  RecordingRenderer& operator=(const RecordingRenderer&) = delete;

  CRenderer* renderer = nullptr;
  matrix view = g_identityMatrix;  // 300 units in front of the camera

 private:
  std::unique_ptr<plat::testing::ScopedRecordingGpu> m_gpu;
  int m_window = 0;
};

// One queued face and the flags it was added with.
using QueuedFace = std::pair<CRenderFace, uint32_t>;

inline size_t QueuedFaceCount(const CRenderer& r) {
  return r.m_transZWriteList.size() + r.m_transList.size() + r.m_opaqueList.size() +
         r.m_customBlendList.size();
}

// The faces of the renderer's lists, copied (the lists are reset before the next frame).
inline std::vector<QueuedFace> CopyQueuedFaces(const CRenderer& r) {
  std::vector<QueuedFace> faces;
  for (const auto& [k, f] : r.m_transZWriteList) faces.emplace_back(*f, 257u);
  for (const auto& [k, f] : r.m_transList) faces.emplace_back(*f, 1u);
  for (const CRenderFace* f : r.m_opaqueList) faces.emplace_back(*f, 0u);
  return faces;
}

// Queues copied faces again straight through CRenderer::AddFace: the limit of a drawing path.
inline void ReplayQueuedFaces(CRenderer& r, const std::vector<QueuedFace>& faces) {
  for (const auto& [face, flags] : faces) {
    CRenderFace* f = r.NewQuadFace(face.m_tex);
    std::copy(face.m_inlineVerts, face.m_inlineVerts + 4, f->m_inlineVerts);
    f->m_srcBlend = face.m_srcBlend;
    f->m_destBlend = face.m_destBlend;
    r.AddFace(f, flags);
  }
}

}  // namespace qfbench
