/*
 * Copies the window's default framebuffer into memory through the current context and turns GL's
 * row order into top-down rows.
 */
#include "platform/testing/gl_window_pixels.h"

#include "platform/gl_vertex_layout.h"

namespace plat::testing {

std::vector<uint32_t> ReadWindowPixels(int width, int height) {
  GLint readFbo = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFbo);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  std::vector<uint32_t> bottomUp(size_t(width) * height);
  glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, bottomUp.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(readFbo));
  std::vector<uint32_t> rows(bottomUp.size());
  // GL returns the bottom row first: at height 480, output row 0 comes from row 479. The mask
  // clears alpha.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      rows[size_t(y) * width + x] = bottomUp[size_t(height - 1 - y) * width + x] & 0xFFFFFFu;
  return rows;
}

}  // namespace plat::testing
