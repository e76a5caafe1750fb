// The demo's plain goods: the herb of the demo map's ground and the items the demo map server
// sells, keeps in storage and puts on the stall, with their table rows and pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "datakit/model_samples.h"

namespace datakit {

struct DemoGood {
  uint16_t id;
  const char* name;  // the display name ('_' for spaces)
  const char* res;   // the resource name of its pictures
};

// The herb (501), the tonic (502), the apple (512) and the feather (601).
const std::vector<DemoGood>& DemoGoods();

// The goods' rows for the display-name and resource-name tables (id, text), appended.
void AddDemoGoodsRows(std::vector<std::vector<std::string>>* names,
                      std::vector<std::vector<std::string>>* resNames);
// The demo folder's whole item tables: the goods, the gear kit's items, the post's items, then the
// card and book kit's (`unappraisedNames` as AddCardBookTableRows fills it).
void AddDemoItemRows(std::vector<std::vector<std::string>>* names,
                     std::vector<std::vector<std::string>>* resNames,
                     std::vector<std::vector<std::string>>* unappraisedNames = nullptr);
// The goods' identified descriptions in the stored (scrambled) form of the description table,
// appended to `text`.
void AddDemoGoodsDescriptions(std::string* text);
// The goods' inventory icons ("texture/유저인터페이스/item/<res>.bmp", 24 x 24), the herb's
// among them.
std::vector<SampleFile> DemoGoodsIcons();

}  // namespace datakit
