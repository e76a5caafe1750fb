// The standard skin's pictures that are a control's whole face carry what the control does: the
// inventory's three tabs and the messenger's five buttons each show a label of their own, not a
// bare coloured box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datakit/skin_writer.h"
#include "engine/formats/bitmap_res.h"

namespace {

const std::string kBasic = "texture/유저인터페이스/basic_interface/";

bool LoadPicture(const std::vector<datakit::SampleFile>& files, const std::string& name,
                 CBitmapRes* out) {
  for (const datakit::SampleFile& f : files)
    if (f.name == name)
      return out->LoadFromMemory(name.c_str(), f.bytes.data(), uint32_t(f.bytes.size()));
  return false;
}

// The pixels of the box (x0, y0, w, h) that differ from the colour at its top-left corner, as a
// mask: the label drawn on a plain face.
std::vector<bool> Ink(const CBitmapRes& b, int x0, int y0, int w, int h) {
  const uint32_t face = b.GetPixel(x0, y0);
  std::vector<bool> ink;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) ink.push_back(b.GetPixel(x, y) != face);
  return ink;
}

int Count(const std::vector<bool>& mask) {
  int n = 0;
  for (bool on : mask) n += on;
  return n;
}

TEST(StandardSkinLabels, InventoryTabsAndMessengerButtonsShowTheirOwnLabels) {
  const std::vector<datakit::SampleFile> files = datakit::SkinWriter::StandardFiles();
  // Each tab of the inventory's strip (three bands of 27 rows), in every selection.
  for (int chosen = 1; chosen <= 3; ++chosen) {
    CBitmapRes strip;
    const std::string name = kBasic + "tab_itm_0" + std::to_string(chosen) + ".bmp";
    ASSERT_TRUE(LoadPicture(files, name, &strip)) << name;
    std::vector<std::vector<bool>> labels;
    for (int tab = 0; tab < 3; ++tab) {
      labels.push_back(Ink(strip, 1, tab * 27 + 1, 18, 25));
      EXPECT_GE(Count(labels.back()), 20) << name << " tab " << tab << " has no label";
    }
    EXPECT_NE(labels[0], labels[1]) << name;
    EXPECT_NE(labels[1], labels[2]) << name;
    EXPECT_NE(labels[0], labels[2]) << name;
  }
  // The messenger's buttons, in their three states.
  for (const char* state : {"", "_a", "_b"}) {
    std::vector<std::vector<bool>> labels;
    for (int i = 1; i <= 5; ++i) {
      CBitmapRes button;
      const std::string name = kBasic + "mesbtn_0" + std::to_string(i) + state + ".bmp";
      ASSERT_TRUE(LoadPicture(files, name, &button)) << name;
      labels.push_back(Ink(button, 1, 1, button.m_width - 2, button.m_height - 2));
      EXPECT_GE(Count(labels.back()), 20) << name << " has no label";
      for (size_t j = 0; j + 1 < labels.size(); ++j)
        EXPECT_NE(labels[j], labels.back()) << name << " looks like button " << j + 1;
    }
  }
}

}  // namespace
