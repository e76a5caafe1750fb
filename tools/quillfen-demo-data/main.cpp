// quillfen-demo-data: writes the demo game folder's files made by the data kit into a folder
// (by default the current one): the nine embedded-font files and the message-string file of
// data/, the sample house model and spark effect with their textures, the standard interface
// pictures with a sample skin as a folder and as a .zip in skin/, the title and login windows'
// pictures, the actor sprites (the shared "shadow" and "cursors" ones, bodies, heads and a
// headgear for the character previews), the client information naming the local demo servers
// (127.0.0.1, --port, 6900 by default), the demo map with its NPC, monster and item sprites, the
// goods the demo servers deal in (tables, descriptions, icons), the gear's items (tables, icons, the worn sword and helm, the companion's
// sprite and AI scripts), the hornet card, the fen almanac, the magnifier and the buckler (tables,
// descriptions, icons, the card's illustration and the almanac's pages), the quests' texts, the
// effects' textures, sprites and waves with a chimney and a torch on the map away from the start
// cell, the emotion sprites and damage digits, the character's skill tables, the sounds of blows
// and level ups, the two maps the warp portals lead to (falling petals on one, fog on the other)
// with the weather table, the map rules table, and the intro movie (left out with --no-movie).
// --still-water writes the map with water that neither moves nor changes its picture, so that
// frames of it can be compared.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "datakit/actor_sprite_kit.h"
#include "datakit/bink_writer.h"
#include "datakit/card_book_kit.h"
#include "datakit/client_info_writer.h"
#include "datakit/cursor_kit.h"
#include "datakit/demo_fight_kit.h"
#include "datakit/demo_effect_art.h"
#include "datakit/demo_goods.h"
#include "datakit/demo_quests.h"
#include "datakit/effect_kit.h"
#include "datakit/eot_writer.h"
#include "datakit/gear_kit.h"
#include "datakit/hud_ui_writer.h"
#include "datakit/item_sprite_kit.h"
#include "datakit/login_ui_writer.h"
#include "datakit/map_generator.h"
#include "datakit/marker_sprite_kit.h"
#include "datakit/mini_map_writer.h"
#include "datakit/misc_ui_writer.h"
#include "datakit/model_samples.h"
#include "datakit/msg_string_writer.h"
#include "datakit/post_kit.h"
#include "datakit/skin_writer.h"
#include "datakit/table_writer.h"
#include "datakit/warp_maps.h"
#include "datakit/wave_writer.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The demo's maps on the world map (the 1280 x 1024 layout below its title bar).
std::vector<datakit::WorldMapPlace> DemoWorldMapPlaces() {
  return {{"demo.rsw", "Quillfen Fen", 420, 380, 660, 600, 0},
          {std::string(datakit::kPetalMapName) + ".rsw", "Petal Grove", 960, 170, 1140, 320, 1},
          {std::string(datakit::kFogMapName) + ".rsw", "Mistmoor Works", 140, 770, 320, 910, 2}};
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path game = ".";
  long port = 6900;
  bool withMovie = true, stillWater = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::printf(
          "usage: quillfen-demo-data [--port N] [--no-movie] [--still-water] [game folder]\n");
      return 0;
    }
    if (a == "--no-movie") {
      withMovie = false;
    } else if (a == "--still-water") {
      stillWater = true;
    } else if (a == "--port" && i + 1 < argc) {
      char* end = nullptr;
      port = std::strtol(argv[++i], &end, 10);
      if (*end || port < 1 || port > 65533) {
        std::fprintf(stderr, "quillfen-demo-data: --port needs a number from 1 to 65533\n");
        return 2;
      }
    } else {
      game = a;
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(game / "data", ec);
  if (!datakit::WriteEmbeddedFontFiles((game / "data").string())) {
    std::fprintf(stderr,
                 "quillfen-demo-data: cannot write the embedded fonts into %s (is "
                 "fonts-dejavu-core installed?)\n",
                 (game / "data").c_str());
    return 1;
  }
  if (!datakit::WriteDemoMsgStringTable((game / "data").string())) {
    std::fprintf(stderr, "quillfen-demo-data: cannot write %s\n",
                 (game / "data" / "msgStringTable.txt").c_str());
    return 1;
  }
  if (!datakit::ModelSamples::Write((game / "data").string(), datakit::ModelSamples::Files())) {
    std::fprintf(stderr, "quillfen-demo-data: cannot write the sample models into %s\n",
                 (game / "data").c_str());
    return 1;
  }
  using datakit::SkinWriter;
  if (!SkinWriter::WriteFolder((game / "data").string(), SkinWriter::StandardFiles()) ||
      !SkinWriter::WriteFolder((game / "skin" / "Sample").string(),
                               SkinWriter::SampleSkinFiles()) ||
      !SkinWriter::WriteZip((game / "skin" / "SampleZip.zip").string(),
                            SkinWriter::SampleSkinFiles())) {
    std::fprintf(stderr, "quillfen-demo-data: cannot write the interface pictures into %s\n",
                 game.c_str());
    return 1;
  }
  // The login pictures; the actor sprites, then the preview bodies, heads and headgear in place of
  // the kit's plain ones of the same names; the map's NPC, monster and item sprites; the names of
  // the demo server's ground item (501); the demo map (100 x 100 cells).
  // The dialogs' buttons (the shop's buy and sell choice among them) and two loading screens come
  // first: a picture of the same name that follows them (the login's delete button) wins.
  // The item and trade windows' pictures come before them too.
  std::vector<datakit::SampleFile> files;
  // The guild tabs' emblem and notice buttons, and the bottom corners that the pet, emotion, cart
  // and chat-ban windows take from the interface folder itself.
  datakit::LoginUiWriter::AddButtonFaces(files, "btn_edit", "EDIT");
  datakit::LoginUiWriter::AddButtonFaces(files, "btn_send", "SEND");
  for (const datakit::SampleFile& f : SkinWriter::StandardFiles())
    for (const char* corner : {"sysboxs_ld.bmp", "sysboxs_rd.bmp"})
      if (f.name.ends_with(std::string("basic_interface/") + corner))
        files.push_back({"texture/유저인터페이스/" + std::string(corner), f.bytes});
  SkinWriter::AddItemWindowPictures(&files);
  SkinWriter::AddTradeWindowPictures(&files);
  for (datakit::SampleFile& f : datakit::MiscUiWriter::Pictures(2)) files.push_back(std::move(f));
  for (datakit::SampleFile& f : datakit::MiscUiWriter::BookSprites()) files.push_back(std::move(f));
  // The information windows' pictures (the goods' collection pictures and the quests' icons among
  // them), the quests' texts and a book.
  std::vector<std::string> collections;
  for (const datakit::DemoGood& good : datakit::DemoGoods()) collections.push_back(good.res);
  for (const datakit::GearItem& item : datakit::DemoGearItems()) collections.push_back(item.res);
  for (const datakit::GearItem& item : datakit::DemoCardBookItems())
    collections.push_back(item.res);
  for (datakit::SampleFile& f : datakit::MiscUiWriter::InfoWindowPictures(
           collections, {datakit::kDemoCardIllust},
           datakit::QuestPictureNames(datakit::DemoQuests())))
    files.push_back(std::move(f));
  files.push_back(
      {"questID2display.txt", Bytes(datakit::QuestDisplayTableText(datakit::DemoQuests()))});
  files.push_back({"book/7.txt", Bytes("%F0E4C8\r\nA short book.\r\n\r\nIt has one page.\r\n")});
  for (datakit::SampleFile& f : datakit::LoginUiWriter::Pictures()) files.push_back(std::move(f));
  // The item windows' whole slot cell over the login pictures' small piece of the same name: that
  // one leaves most of each cell unpainted, so an item gone from a slot stayed drawn in it.
  for (datakit::SampleFile& f : files)
    if (f.name.size() >= 15 && f.name.compare(f.name.size() - 15, 15, "itemwin_mid.bmp") == 0) {
      datakit::SampleFile slot = f;
      files.push_back(std::move(slot));
      break;
    }
  // The skills' icons and those of the post's items (the mail's and the auction's).
  // A dragged skill shows its sprite of the same name under the cursor.
  const std::vector<std::string> skills = {"NV_BASIC", "SM_BASH",     "SM_PROVOKE", "MG_FIREBOLT",
                                           "AL_HEAL",  "MG_FIREWALL", "SM_ENDURE",  "MC_VENDING"};
  std::vector<std::string> icons = skills;
  for (const datakit::PostItem& item : datakit::PostItems()) icons.push_back(item.resource);
  for (datakit::SampleFile& f : datakit::HudUiWriter::Pictures(icons)) files.push_back(std::move(f));
  for (datakit::SampleFile& f : datakit::HudUiWriter::SkillDragSprites(skills))
    files.push_back(std::move(f));
  // The mail and auction windows' pictures, the capture's slot machine and the world map.
  datakit::SkinWriter::AddMailPictures(&files);
  datakit::SkinWriter::AddAuctionPictures(&files);
  for (datakit::SampleFile& f : datakit::SlotMachineSprite()) files.push_back(std::move(f));
  for (datakit::SampleFile& f : datakit::WorldMapFiles(DemoWorldMapPlaces()))
    files.push_back(std::move(f));
  // The character's skills: their names, descriptions, SP amounts and the novice's tree.
  for (datakit::SampleFile& f : datakit::DemoSkillTables()) files.push_back(std::move(f));
  for (datakit::SampleFile& f : datakit::DemoFightFiles()) files.push_back(std::move(f));
  for (const datakit::KitFile& f : datakit::ActorSpriteKit()) files.push_back({f.path, f.bytes});
  // The drawn mouse cursors in place of the kit's plain one.
  for (datakit::SampleFile& f : datakit::CursorSprites()) files.push_back(std::move(f));
  for (datakit::SampleFile& f : datakit::LoginUiWriter::PreviewSprites())
    files.push_back(std::move(f));
  for (datakit::SampleFile& f : datakit::LoginUiWriter::MapSprites()) files.push_back(std::move(f));
  // The item tables: the goods the map server drops, sells, stores and puts on the stall, the gear
  // (the sword, helm and jacket, the pet's things), the post's items, then the card and book kit's.
  std::vector<std::vector<std::string>> itemNames, itemResNames, unappraisedNames;
  datakit::AddDemoItemRows(&itemNames, &itemResNames, &unappraisedNames);
  files.push_back({"num2itemdisplaynametable.txt",
                   Bytes(datakit::TextTableText(itemNames) +
                         datakit::TextTableText(unappraisedNames))});
  files.push_back({"idnum2itemdisplaynametable.txt", Bytes(datakit::TextTableText(itemNames))});
  for (const char* table : {"num2itemresnametable.txt", "idnum2itemresnametable.txt"})
    files.push_back({table, Bytes(datakit::TextTableText(itemResNames))});
  files.push_back({"itemslottable.txt",
                   Bytes(datakit::GearSlotTableText() + datakit::CardBookSlotTableText())});
  // The descriptions of the goods, the card and the book; the card and book's tables, icons and
  // the book's pages; the goods' icons.
  std::string descriptions;
  datakit::AddDemoGoodsDescriptions(&descriptions);
  datakit::AddCardBookDescriptions(&descriptions);
  files.push_back({"idnum2itemdesctable.txt", Bytes(descriptions)});
  for (datakit::SampleFile& f : datakit::CardBookFiles()) files.push_back(std::move(f));
  for (datakit::SampleFile& f : datakit::GearKitFiles()) files.push_back(std::move(f));
  for (datakit::SampleFile& f : datakit::DemoGoodsIcons()) files.push_back(std::move(f));
  const datakit::MapGeneratorDesc map = datakit::DemoMapDesc(stillWater);
  files.push_back(
      {"wav/spring.wav",
       datakit::WritePcmWave(22050, 1, 16, datakit::MakeTone(22050, 1, 11025, 330, 6000))});
  for (const datakit::KitFile& f : datakit::EffectKit()) files.push_back({f.path, f.bytes});
  // The emotions: the marks over actors and the pictures of the emotion list; the digits of the
  // damage numbers.
  for (const datakit::KitFile& f : datakit::MarkerSpriteKit())
    if (f.path.find("/emotion") != std::string::npos ||
        f.path.find("/숫자.") != std::string::npos)
      files.push_back({f.path, f.bytes});
  // The effects' pictures and the damage digits in place of the kit's plain stand-ins.
  for (datakit::SampleFile& f : datakit::DemoEffectArt()) files.push_back(std::move(f));
  for (datakit::SampleFile& f : datakit::MapGenerator::Files(map)) files.push_back(std::move(f));
  for (datakit::SampleFile& f : datakit::MiniMapWriter::Pictures(map)) files.push_back(std::move(f));
  // The maps the warp portals lead to, and the petal map's weather.
  for (const datakit::MapGeneratorDesc& warpMap : datakit::WarpMaps(stillWater)) {
    for (datakit::SampleFile& f : datakit::MapGenerator::Files(warpMap))
      files.push_back(std::move(f));
    for (datakit::SampleFile& f : datakit::MiniMapWriter::Pictures(warpMap))
      files.push_back(std::move(f));
  }
  files.push_back({"etcinfo.txt", Bytes(datakit::DemoEtcInfoText())});
  // The sprite names of the demo's NPCs and monster and its headgears' name parts.
  files.push_back(
      {"classnametable.txt", Bytes(datakit::ClassNameTableText(datakit::DemoClassNames()))});
  // The map rules by map type: the demo's maps are all of type 0, where no rule applies.
  files.push_back({"MapInfoTable.scp",
                   Bytes("// 30 map types, 20 rules each\r\n" +
                         datakit::MapInfoTableText(std::vector<std::vector<int>>(
                             30, std::vector<int>(20, 0))))});
  // The item sprites of every item and skill icon (on the ground, under the dragging pointer).
  for (datakit::SampleFile& f : datakit::ItemSpritesFromIcons(files)) files.push_back(std::move(f));
  // The item window's large pictures from the same icons.
  datakit::DrawCollectionPicturesFromIcons(&files);
  if (!SkinWriter::WriteFolder((game / "data").string(), files) ||
      !datakit::WriteFileBytes(
          (game / "data" / "sclientinfo.xml").string(),
          datakit::LocalServerClientInfo("Quillfen demo", "127.0.0.1", port, false, 0))) {
    std::fprintf(stderr, "quillfen-demo-data: cannot write the login pictures into %s\n",
                 game.c_str());
    return 1;
  }
  // The companion's AI scripts beside the data folder, where the client reads them.
  if (!SkinWriter::WriteFolder(game.string(), datakit::GearAiScripts())) {
    std::fprintf(stderr, "quillfen-demo-data: cannot write the AI scripts into %s\n", game.c_str());
    return 1;
  }
  if (!withMovie) {
    std::filesystem::remove(game / "openning.bik", ec);
    return 0;
  }
  // The intro movie: three seconds of colour bands sweeping across the screen (any key skips it).
  datakit::BinkMovieDesc movie;
  movie.width = 640;
  movie.height = 480;
  movie.frames = 30;
  movie.fpsNum = 10;
  movie.color = [](int frame, int bx, int by) {
    const int band = (bx + by + frame * 2) / 8 % 3;
    const uint32_t shade = static_cast<uint32_t>(64 + (frame * 6) % 192);
    return band == 0 ? shade << 16 : band == 1 ? shade << 8 : shade;
  };
  const std::vector<uint8_t> bytes = datakit::WriteBinkMovie(movie);
  std::ofstream out(game / "openning.bik", std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "quillfen-demo-data: cannot write the intro movie into %s\n",
                 game.c_str());
    return 1;
  }
  return 0;
}
