// MiscUiWriter: the pictures of the message boxes and small dialogs that the login pictures do
// not hold (the shop choice's buttons, the tip window's close button and check box, the loading
// screens as JPEG) in flat colours, and the book buttons' sprites. The tips file is table_writer's TipOfTheDayText.
#pragma once

#include <string>
#include <vector>

#include "datakit/model_samples.h"

namespace datakit {

class MiscUiWriter {
 public:
  // The pictures, named under the data folder ("texture/유저인터페이스/...", UTF-8): the built-in
  // loading screen "loading00.jpg" and `loadingScreens` more ("loading01.jpg", ...), each 640 x
  // 480 in its own flat colour.
  static std::vector<SampleFile> Pictures(int loadingScreens = 2);
  // The flat colour (0xRRGGBB) of loading screen n (0: the built-in one).
  static uint32_t LoadingColour(int n);
  // The book buttons' sprites ("sprite/book/<name>.spr" and ".act": the item window's reading
  // buttons and the book reader's own), one 14 x 12 frame each with its sign.
  static std::vector<SampleFile> BookSprites();
  // The information windows' pictures: the item window's background, empty card slot and view
  // button, a collection picture for each resource name of `collections` and an illustration
  // ("cardBmp/<name>.bmp") for each name of `cardIllusts`; the quest and command list tabs, the
  // option lamps, the quest detail's background and buttons; a list icon "item/<name>.bmp" for
  // each name of `questIcons`.
  static std::vector<SampleFile> InfoWindowPictures(const std::vector<std::string>& collections,
                                                    const std::vector<std::string>& cardIllusts,
                                                    const std::vector<std::string>& questIcons);
};

}  // namespace datakit
