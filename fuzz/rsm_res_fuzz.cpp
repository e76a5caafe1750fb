// libFuzzer target for the 3D model reader: every node, mesh and matrix of a model that loads is
// walked, and every texture it took must be given back. Run with fuzz/run.sh rsm_res_fuzz.
#include <cstdlib>

#include "engine/formats/rsm_res.h"
#include "model_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::WriteInput("f.rsm", data, size);
  {
    CRsmRes r;
    if (r.Load("f.rsm")) {
      float sum = 0;
      for (const auto& node : r.m_nodes) {
        const CRsmMesh& m = *node->m_mesh;
        for (size_t i = 0; i < m.m_face.size(); ++i)
          for (int k = 0; k < 3; ++k)
            sum += m.m_vert[m.m_face[i].vertidx[k]].x + m.m_tvert[m.m_face[i].tvertidx[k]].u +
                   m.m_vertNormal[i][k].y;
        matrix w;
        node->GetWorldMatrix(3, w);
        sum += w.m41;
      }
      (void)sum;
    }
  }
  if (fuzz_support::g_texturesHeld != 0) std::abort();
  return 0;
}
