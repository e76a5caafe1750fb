// CRmaRes: a model action text (".rma" in "model\"): numbered actions of a 3D character tied to
// vertex-animated model files, with the interior-view and shadow display values.
//
// Lines (tokenized; "//" starts a comment): "#rsxname" name, "#action" n a b c [d...],
// "#interiorzoom" f, "#interioroffsetx" i, "#interioroffsety" i, "#interiorframes" i i,
// "#shadowzoom" f.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/resource.h"

struct RmaAction {
  int32_t first = -1;  // -1 while the action is undefined
  int32_t second = -1;
  int32_t third = 4;
  std::vector<int32_t> extra;
};

class CRmaRes : public Resource {
 public:
  // Highest action number accepted; a larger or negative one is a syntax error.
  static constexpr int32_t kMaxAction = 4095;

  CRmaRes() = default;
  struct PrototypeTag {};
  explicit CRmaRes(PrototypeTag);

  Resource* Clone() override { return new CRmaRes(); }
  // Always true; a file that cannot be opened leaves the tables empty.
  bool Load(const char* path) override;
  void Reset() override;
  // Interprets the text (zero-terminated or ending at `size`) line by line.
  void Parse(const char* text, size_t size);

  std::vector<RmaAction> m_actions;
  std::vector<std::string> m_rsxNames;
  // Per action number: the position in m_rsxNames of the last "#rsxname" above the action (-1
  // for none), 0 for numbers never given.
  std::vector<int32_t> m_actionModel;
  float m_interiorZoom = 1.0f;
  float m_shadowZoom = 1.0f;
  int32_t m_interiorOffsetX = 0;
  int32_t m_interiorOffsetY = 0;
  int32_t m_interiorFrames[2] = {0, 0};
};
