// The palette file reader.
#include "engine/formats/pal_res.h"

#include <string>

#include "core/error_msg.h"
#include "core/file.h"
#include "core/resource_manager.h"
#include "engine/formats/asset_fields.h"
#include "engine/formats/spr_res.h"

namespace {
// Enters a prototype for "pal" files in the resource manager during static initialisation; loading
// rejects short files and converts the entries into m_pal.
CPaletteRes s_palPrototype{CPaletteRes::PrototypeTag{}};
}  // namespace

CPaletteRes::CPaletteRes(PrototypeTag) {
  GetResourceManager()->RegisterType("pal", "palette\\", this);
}

bool CPaletteRes::Load(const char* path) {
  File f;
  if (!f.Open(path, File::kModeRead)) {
    // A null path becomes empty text here, because building a std::string from null is undefined.
    ShowErrorMsg((std::string("CPaletteRes :: Cannot find File : ") + (path ? path : "")).c_str());
    return false;
  }
  if (f.GetSize() < kFileSize) {
    asset::ReportDamagedFile(path);
    return false;
  }
  ConvertSprPalette(f.GetBuf(), m_pal);
  return true;
}
