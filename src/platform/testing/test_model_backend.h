// A skeletal-model backend that serves small in-memory models, so the model code is tested
// without a file format. A test file's bytes are "QFTESTGR2" and a list of words, each adding a
// part to the file's content:
//   quad       a two-bone skeleton ("root", and "tip" one unit up) and a model "quad" of a skinned
//              quad: vertices (-1,0,0) and (1,0,0) on "root", (-1,2,0) and (1,2,0) on "tip", and
//              (0,1,0) weighted 0.2 "root" / 0.8 "tip"; its material shows texture "skin.tga"
//   rigid      a rigid mesh "hair_pivot_01" on "tip" with texture "leaf.tga" (added to the model)
//   textures   "skin.tga" (2x2 without alpha, its alpha bytes 0) and "leaf.tga" (2x2 with alpha)
//   cubemap    a texture "sky.tga" that is a cube map (not a single-image colour map)
//   oddverts   a mesh "odd" whose vertex layout no deformer takes
//   big        a mesh "big" of 10001 triangles
//   anim       one animation "wave": "tip" turns 0 to 90 degrees about z over 1 second
//   anim2      a second animation "nod"
// Unknown bytes are refused as corrupt. Install with plat::granny::SetBackend (the constructor
// does).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/model.h"

namespace plat::testing {

class TestModelBackend final : public granny::Backend {
 public:
  explicit TestModelBackend(bool install = true);
  ~TestModelBackend() override;
  TestModelBackend(const TestModelBackend&) = delete;
  TestModelBackend& operator=(const TestModelBackend&) = delete;

  // The bytes of a test file made of `words` (separated by blanks).
  static std::vector<uint8_t> File(const std::string& words);

  const granny::FileInfo* Read(std::span<const uint8_t> bytes, granny::Status* why) override;
  void Free(const granny::FileInfo* info) override;

  int Reads() const { return reads_; }
  int LiveFiles() const { return int(files_.size()); }

 private:
  struct Content;
  std::vector<std::unique_ptr<Content>> files_;
  int reads_ = 0;
  bool installed_;
};

}  // namespace plat::testing
