// SkinWriter: the standard interface pictures the controls load (the colour chip, the small skin
// button, the system box, both scroll bars, the narrow dialog scroll bars, the check box and the
// OK and cancel buttons), and a sample skin (a changed colour chip and OK button) as a folder and
// as a .zip file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "datakit/model_samples.h"

namespace datakit {

class SkinWriter {
 public:
  // The colours of the thirteen read cells of colorchip.bmp, as 0xRRGGBB, in the order (2,2),
  // (6,2), (10,2), (14,2), (18,2), (22,2), (26,2), (30,2), (2,6), (6,6), (10,6), (14,6), (20,6).
  static const std::vector<uint32_t>& DefaultChipColors();
  // A 32 x 8 colour chip: each cell (x, y) above is a 4 x 4 block of its colour.
  static std::vector<uint8_t> ColorChip(const std::vector<uint32_t>& cellColors);
  // The standard pictures, named under the data folder ("texture/유저인터페이스/...", UTF-8).
  static std::vector<SampleFile> StandardFiles();
  // The indicator controls' pictures among them (tab strips, gauges, radio buttons, the resize
  // grip, the auction menu and its frames, the battlefield mark), appended to `files`.
  static void AddIndicatorPictures(std::vector<SampleFile>* files);
  // The chat windows' pictures (input bar, stick and option buttons, switches, check marks, title
  // and button bars, the chat room dialogs' background), appended to `files`.
  static void AddSocialPictures(std::vector<SampleFile>* files);
  // The item windows' pictures (title bar, side frames, slot cell, button bars, system, buy and
  // sell buttons), appended to `files`; not among the standard files, whose frames existing
  // images show without them.
  static void AddItemWindowPictures(std::vector<SampleFile>* files);
  // The mail windows' backgrounds, envelope and buttons (part of the item windows' set).
  static void AddMailPictures(std::vector<SampleFile>* files);
  // The auction windows' backgrounds, tabs, buttons, message box and menu pictures.
  static void AddAuctionPictures(std::vector<SampleFile>* files);
  // The auction's two-entry menu ("basic_interface/auction_menu.bmp", 55 x 40) with its entries'
  // names, and the two highlight pictures, each the whole menu with its entry lit.
  static void AddAuctionMenuPictures(std::vector<SampleFile>* files);
  // The pictures of the equipment, status, options, exchange, storage, cart and vending windows
  // (fixed title bars, backgrounds, the slot highlight, their buttons with the disabled forms),
  // appended to `files`.
  static void AddTradeWindowPictures(std::vector<SampleFile>* files);
  // The guild tabs' pictures (the second button bar, the raise buttons and level arrows, the
  // edit, use, close and send buttons), appended to `files`; not among the standard files.
  static void AddGuildTabPictures(std::vector<SampleFile>* files);
  // The sample skin's files, named inside the skin ("colorchip.bmp", "btn_ok.bmp"): a chip whose
  // cell (2, 2) is pure green and a red OK button.
  static std::vector<SampleFile> SampleSkinFiles();
  // Writes files under a host folder; false when one cannot be written.
  static bool WriteFolder(const std::string& hostFolder, const std::vector<SampleFile>& files);
  // Writes the files as a zip archive (deflated entries) at a host path.
  static bool WriteZip(const std::string& hostPath, const std::vector<SampleFile>& files);
  // A zip archive in memory with entries given as (name, bytes) exactly as stored; `symlink`
  // entries are marked as Unix symbolic links. For hostile-archive tests.
  struct ZipEntry {
    std::string name;
    std::vector<uint8_t> bytes;
    bool symlink = false;
  };
  static std::vector<uint8_t> ZipBytes(const std::vector<ZipEntry>& entries);
};

}  // namespace datakit
