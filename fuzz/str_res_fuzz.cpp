// libFuzzer target for the effect animation reader: every name and key of an effect that loads is
// read and every texture slot asked for; all taken textures must be given back. Run with
// fuzz/run.sh str_res_fuzz.
#include <cstdlib>

#include "engine/formats/str_res.h"
#include "model_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::WriteInput("f.str", data, size);
  {
    CStrRes s;
    if (s.LoadAniClip("f.str")) {
      float sum = 0;
      for (int i = -1; i <= s.m_layerCnt; ++i) {
        if (i >= 0 && i < s.m_layerCnt) {
          const StrLayer& l = s.m_layers[i];
          for (int k = 0; k < l.m_keyCnt; ++k) sum += l.m_keys[k].aniFrame + l.m_keys[k].color[3];
          for (int t = 0; t < l.m_texCnt; ++t) sum += float(l.m_texName[t].size());
        }
        for (int t = -1; t <= StrLayer::kMaxTextures; ++t) s.GetTexture(i, t);
      }
      (void)sum;
    }
  }
  if (fuzz_support::g_texturesHeld != 0) std::abort();
  return 0;
}
