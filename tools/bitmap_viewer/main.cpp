// bitmap_viewer: opens a window and shows a BMP, TGA or JPEG image through the client's own
// reader, texture and renderer, from a file or from an entry of a data archive. Escape or closing
// the window ends it; --frames N ends after N frames (for scripted runs).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/archive_set.h"
#include "core/file.h"
#include "engine/3d_device.h"
#include "engine/formats/bitmap_res.h"
#include "engine/renderer.h"
#include "engine/texture.h"

namespace {

// Returns 2 so that main can pass it straight on as the exit status; failures after the arguments
// are parsed return 1 instead.
int Usage() {
  std::fprintf(stderr,
               "usage: bitmap_viewer <image file> [--frames N]\n"
               "       bitmap_viewer --archive <file.bxf> <entry, e.g. data\\texture\\a.bmp> "
               "[--frames N]\n");
  return 2;
}

}  // namespace

// Both sources, archive entry and plain file, end up in the same byte vector, so decoding, window
// set-up and drawing are shared from there on. The image is decoded before the window is opened
// because its size decides the window's.
int main(int argc, char** argv) {
  std::string archive, name;
  // Negative means no limit: the draw loop stops on 0 and counts down only positive values.
  long frames = -1;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--archive") && i + 1 < argc)
      archive = argv[++i];
    else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
      frames = std::strtol(argv[++i], nullptr, 10);
    else if (name.empty())
      name = argv[i];
    else
      return Usage();
  }
  if (name.empty()) return Usage();

  std::vector<uint8_t> bytes;
  if (!archive.empty()) {
    if (!GetArchiveSet().Open(archive.c_str())) {
      std::fprintf(stderr, "bitmap_viewer: cannot read archive %s\n", archive.c_str());
      return 1;
    }
    uint32_t size = 0;
    ContentBuffer content = GetArchiveSet().ReadFile(name.c_str(), &size);
    if (!content) {
      std::fprintf(stderr, "bitmap_viewer: %s is not in %s\n", name.c_str(), archive.c_str());
      return 1;
    }
    bytes.assign(content.get(), content.get() + size);
  } else {
    std::ifstream in(name, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "bitmap_viewer: cannot open %s\n", name.c_str());
      return 1;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  CBitmapRes bitmap;
  if (!bitmap.LoadFromMemory(name.c_str(), bytes.data(), uint32_t(bytes.size()))) {
    std::fprintf(stderr, "bitmap_viewer: %s is not a readable image\n", name.c_str());
    return 1;
  }
  // The window follows the image within 64x48 and 1024x768, so a 2000x30 image gets a 1024x48
  // window.
  int w = std::max(64, std::min(bitmap.m_width, 1024));
  int h = std::max(48, std::min(bitmap.m_height, 768));
  void* window = plat::gpu::OpenOffscreenWindow(w, h, true);
  DisplayModeDesc mode{w, h, 32, 60};
  // The null test comes first, so Init never runs without a window; it reports success as 0.
  if (!window ||
      g_3dDevice.Init(window, nullptr, &IID_IDirect3DHALDevice, &mode, DEVF_BACKBUFFER | 4) != 0) {
    std::fprintf(stderr, "bitmap_viewer: no drawing device\n");
    return 1;
  }
  g_renderer = g_3dDevice.CreateRenderer();
  // An image with alpha gets four alpha bits per pixel; the others keep five bits per colour and a
  // single alpha bit.
  CTexture* texture = CreateTextureFromPixels(bitmap.m_width, bitmap.m_height, bitmap.GetPixels(),
                                              bitmap.m_hasAlpha ? TF_ARGB4444 : TF_ARGB1555, false);
  std::printf("%s: %dx%d%s, texture %dx%d\n", name.c_str(), bitmap.m_width, bitmap.m_height,
              bitmap.m_hasAlpha ? " with alpha" : "", texture->m_width, texture->m_height);
  g_renderer->m_backgroundColor = 0xFF404040u;
  // The count is tested before events are pumped, so --frames 0 draws nothing and goes straight to
  // the clean-up.
  while (frames != 0 && plat::gpu::PumpWindowEvents()) {
    g_renderer->ClearBackground();
    // The drawn part is the overlap of image and window: 1024x30 for the 2000x30 image.
    int dw = std::min(bitmap.m_width, w), dh = std::min(bitmap.m_height, h);
    texture->DrawPart(0, 0, dw, dh);
    g_renderer->DrawScene();
    g_renderer->ShowFrame(true);
    if (frames > 0) --frames;
  }
  // Torn down in reverse order of creation: texture, renderer, device, then the window the device
  // was initialised with.
  delete texture;
  g_3dDevice.DestroyRenderer(g_renderer);
  g_3dDevice.Release();
  plat::gpu::CloseOffscreenWindow(window);
  return 0;
}
