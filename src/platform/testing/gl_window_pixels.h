// What an OpenGL window shows, for tests of presenting: the pixels of its default framebuffer,
// read through the context current on this thread.
#pragma once

#include <cstdint>
#include <vector>

namespace plat::testing {

// The width x height pixels of the window's framebuffer as 0xRRGGBB, rows top-down.
std::vector<uint32_t> ReadWindowPixels(int width, int height);

}  // namespace plat::testing
