// Sample models and effects for the demo data folder, the render test and the benchmark: a small
// house (a textured box with a roof node turned on top), a spark effect, their textures, and a
// generated map of many distinct models.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "datakit/model_writer.h"
#include "datakit/str_writer.h"

namespace datakit {

struct SampleFile {
  std::string name;  // under the data folder, '/' separated
  std::vector<uint8_t> bytes;
};

class ModelSamples {
 public:
  // "model/sample/house.rsm": node "base", a box of 2 x 2 x 2 units with textures "sample\wall.bmp"
  // and "sample\roof.bmp", and its child "roof", a pyramid 2 units up turned 45 degrees about y
  // (up is negative y, as in the world).
  static RsmDesc House();
  // "texture/effect/spark.str": one additive layer of a 64 x 64 quad with texture "spark" that
  // grows and turns over 20 frames.
  static StrDesc Spark();
  // The house, the effect and their bitmaps.
  static std::vector<SampleFile> Files();
  // `count` distinct models "model/bench/mNNN.rsm" (one to four nodes of 20 to 200 faces each,
  // all on the sample textures) and the world file "bench.rsw" that places each once.
  static std::vector<SampleFile> GeneratedMap(int count);
  // Writes files under `dataFolder`; false when one cannot be written.
  static bool Write(const std::string& dataFolder, const std::vector<SampleFile>& files);
};

}  // namespace datakit
