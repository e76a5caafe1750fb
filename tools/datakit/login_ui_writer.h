// LoginUiWriter: the pictures of the title and of the login windows (panels with their titles,
// labelled buttons in three states, check boxes, stat arrows, the slot frame, the title
// background's tiles, tape, marks and logo), drawn by code in plain flat colours with a small
// built-in letter set, the body, hair and headgear sprites of the character previews, and the
// demo map's NPC, monster and item sprites.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "datakit/model_samples.h"

namespace datakit {

// The hair numbers the make window steps through: 1 to kHairStyles.
constexpr int kHairStyles = 23;

class LoginUiWriter {
 public:
  // The pictures, named under the data folder ("texture/유저인터페이스/...", UTF-8).
  static std::vector<SampleFile> Pictures();
  // Bodies of the novice and the swordsman of both sexes, heads of every hair number (1 to
  // kHairStyles) of both sexes and one upper headgear (view id 5): standing, walking and sitting over
  // eight directions, with attach points ("sprite/인간족/...", "sprite/악세사리/...").
  static std::vector<SampleFile> PreviewSprites();
  // The demo map's other sprites: the NPCs of job 47 (a robed guide) and job 66 (a pathfinder
  // with a hat and a lantern), standing and walking over eight directions, the monster of job
  // 1004 (a striped hornet: standing, flying, stinging, hit and fallen) and the item picture
  // "herb" (a green sprig), under "sprite/NPC/", "sprite/몬스터/" and "sprite/아이템/".
  static std::vector<SampleFile> MapSprites();
  // 0xRRGGBB pixels of `text` in the built-in 5 x 7 letter set (capitals, digits, "+-<>.:/"), each
  // dot `scale` pixels, drawn into a w-wide picture at (x, y); other characters leave a gap.
  static void DrawText(std::vector<uint32_t>& px, int w, int x, int y, const std::string& text,
                       uint32_t color, int scale = 1);
  // The three faces of a labelled button named `base` (normal, "_a", "_b"), w x h, under the
  // interface folder.
  static void AddButtonFaces(std::vector<SampleFile>& files, const std::string& base,
                             const std::string& label, int w = 42, int h = 20);
  static int TextWidth(const std::string& text, int scale = 1) {
    return text.empty() ? 0 : int(text.size()) * 6 * scale - scale;
  }
};

}  // namespace datakit
