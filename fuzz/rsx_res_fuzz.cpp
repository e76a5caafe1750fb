// libFuzzer target for the vertex-animated model reader: every frame, texture vertex and face of
// a model that loads is read, and every texture it took must be given back. Run with
// fuzz/run.sh rsx_res_fuzz.
#include <cstdlib>

#include "engine/formats/rsx_res.h"
#include "model_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::WriteInput("f.rsx", data, size);
  {
    CRsxRes r;
    r.Load("f.rsx");
    float sum = 0;
    for (const auto& node : r.m_nodes) {
      for (const RsxNode::Frame& frame : node->m_frames) {
        for (const RsmFace& face : node->m_faces)
          for (int k = 0; k < 3; ++k) sum += frame.verts[face.vertidx[k]].y;
        for (const RsmTexVertex& t : frame.tverts) sum += t.u;
      }
      for (const RsxNode* p = node->m_parent; p; p = p->m_parent) sum += 1;
    }
    (void)sum;
  }
  if (fuzz_support::g_texturesHeld != 0) std::abort();
  return 0;
}
