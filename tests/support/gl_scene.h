// GlScene: the 3D device on the OpenGL backend over an offscreen window of a given size, with its
// renderer in g_renderer, for pixel tests; torn down with every cached resource and texture.
#pragma once

#include <gtest/gtest.h>

#include "core/resource_manager.h"
#include "engine/3d_device.h"
#include "engine/renderer.h"
#include "engine/texture_cache.h"

namespace qftest {

class GlScene {
 public:
  GlScene(int width, int height) {
    window_ = plat::gpu::OpenOffscreenWindow(width, height);
    if (!window_) return;
    DisplayModeDesc mode{width, height, 32, 60};
    if (g_3dDevice.Init(window_, nullptr, &IID_IDirect3DHALDevice, &mode, DEVF_BACKBUFFER | 4) != 0)
      return;
    renderer_ = g_3dDevice.CreateRenderer();
    g_renderer = renderer_;
  }
  ~GlScene() {
    GetResourceManager()->UnloadAll();
    g_textureCache.DestroyAll();
    if (renderer_) {
      g_3dDevice.DestroyRenderer(renderer_);
      g_renderer = nullptr;
      EXPECT_EQ(g_3dDevice.Release(), 0);
    }
    if (window_) plat::gpu::CloseOffscreenWindow(window_);
  }
  GlScene(const GlScene&) = delete;
  GlScene& operator=(const GlScene&) = delete;

  // Null when the window or the device could not be made.
  CRenderer* renderer() const { return renderer_; }

 private:
  void* window_ = nullptr;
  CRenderer* renderer_ = nullptr;
};

}  // namespace qftest
