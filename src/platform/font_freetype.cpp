// The FreeType backend of the font layer.
#include "platform/font.h"

namespace plat::font {

Backend* FreeTypeBackend() { return nullptr; }

}  // namespace plat::font
