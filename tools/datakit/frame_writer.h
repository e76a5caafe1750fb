// Writes the 3D device's render target as a binary PPM image: the viewers' screenshots, which their
// end-to-end tests compare with committed images.
#pragma once

#include <string>

namespace datakit {

// The top-left w x h pixels of g_3dDevice's render target; false when the target cannot be read
// or the file cannot be written.
bool WriteRenderTargetPpm(const std::string& path, int w, int h);

}  // namespace datakit
