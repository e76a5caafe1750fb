// A tour of the demo by one real client (the scripted client, headless, in the data kit's demo
// folder) against the real test server, the way a player goes through it: on the map the player
// talks to the shop NPC, chooses to buy, drags the herb and the helm into the purchase cart and
// buys them (the money and the inventory show it), and wears the helm from the inventory (seen
// on the player and in the equipment window); opens and closes every window of the basic
// information window's menu (its buttons, and Alt+D for the one without a button) and takes the
// mini-map through its three looks; opens the escape menu and cancels it; casts Fire Bolt from
// the skill window on the monster (its effect and damage over it) until it dies, and once it has
// come back kills it again, which is a level; walks through the warp portal to the petal map;
// and quits through the escape menu, which the server grants, so the client ends by itself.
// Each step is a part of the script: the player's input, then (once the test saw the server's
// log hold the step's requests) the frames, compared with committed images or with an earlier
// frame there; a step that breaks fails with its name. The tour goes in three parts, each its own
// test with its own server and client, so that they run side by side: the shop with the menu's
// windows that show what was bought and the mini-map (the player's mark faces the NPC); the
// fight; the other menu windows, the escape menu and the portal. Each part ends with the quit.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/client_shots.h"
#include "support/demo_run.h"
#include "support/golden_image.h"

namespace {

namespace fs = std::filesystem;
using qftest::ChangedShare;
using qftest::Crop;

constexpr char kPassword[] = "tst-Pw-5150";

// Where the pointer rests while a frame is written: over no window and no actor.
constexpr char kAside[] = "move 620 24\nwait 3\n";

// A frame of a step: compared at full size with the committed image demo_tour_<shot>.png (the
// whole frame, or the crop when one is set: at least half the frame, holding whole windows), or,
// when `like` is set, with the same crop of that earlier frame: alike (a window closed leaves its
// place as it was) or, when `differs`, changed in a tenth of it at least (what stood there is
// gone).
struct FrameCheck {
  std::string shot;
  Crop crop;
  std::string like;
  bool differs = false;
  // Frames of the same moment a little later: for `differs`, one of them changed is enough.
  std::vector<std::string> later;
};

// A step: the player's input, the lines the server's log then holds (found after where the log
// ended at the step's start), the script played once they are there (the answers' windows
// drawn, the frames written) and the frames checked.
struct TourStep {
  std::string name;
  std::string act;
  std::vector<std::string> log;
  std::string then;
  std::vector<FrameCheck> frames;
};

// The equipment window's place.
constexpr Crop kEquipmentWindow{185, 300, 280, 156};
// The basic information window's inventory and equipment buttons, pressed.
const std::string kInventoryButton = "move 222 55\nclick\nwait 12\n";
const std::string kEquipmentButton = "move 259 55\nclick\nwait 12\n";

// A command of the basic information window's menu: a button (at x, y) or, without one, a key
// with Alt (its virtual-key code); the window it opens where it opens; and whether the window
// shows what the shop sold (so it is looked at after the shop); the part of the frame compared
// with its image (the whole frame when empty).
struct MenuWindow {
  const char* name;
  int x, y;
  Crop window;
  int altKey = 0;
  bool showsGoods = false;
  Crop frame = {};
};
const MenuWindow kMenuWindows[] = {
    {"status", 222, 31, {185, 300, 280, 112}, 0, true},
    {"options", 259, 31, {185, 300, 280, 112}},
    {"inventory", 222, 55, {0, 120, 280, 100}, 0, true},
    {"equipment", 259, 55, kEquipmentWindow, 0, true},
    // The skill window above its bottom row, where its own character animates in real time.
    {"skills", 222, 79, {48, 80, 564, 292}, 0, false, {48, 80, 564, 292}},
    {"chat_room", 222, 103, {185, 300, 280, 120}},
    {"friends", 259, 103, {300, 200, 140, 180}},
    {"graphics_detail", 0, 0, {200, 200, 280, 120}, 'D'},
};

// The escape menu's place in the middle of the lower half.
constexpr Crop kMiddleWindow{185, 300, 280, 120};
// Where two of the demo map's characters and its monster stand about the start cell.
constexpr Crop kOthers{384, 128, 96, 128};
// The demo map's monster about its place.
constexpr Crop kMonster{416, 196, 64, 64};
// The mini-map at the top right with its zoom buttons.
constexpr Crop kMiniMap{496, 16, 128, 128};

class DemoTourEndToEnd : public qftest::DemoRun {
 protected:
  DemoTourEndToEnd() : DemoRun("qf-demo-tour") {}
  void SetUp() override {
    DemoRun::SetUp();
    if (!Ready()) return;
    SetUpClient("");
    if (HasFatalFailure()) return;
    StartServerAndDemo(kPassword);
  }
  std::string Shot(const std::string& name) const { return kAside + DemoRun::Shot("", name); }
  // A drag with the left button from one point to another.
  static std::string Drag(int fromX, int fromY, int toX, int toY) {
    return "move " + std::to_string(fromX) + " " + std::to_string(fromY) + "\ndown\nwait 5\nmove " +
           std::to_string(toX) + " " + std::to_string(toY) + "\nwait 5\nup\nwait 15\n";
  }
  static fs::path Golden(const std::string& shot) {
    return fs::path(__FILE__).parent_path() / "data" / ("demo_tour_" + shot + ".png");
  }
  void Check(const FrameCheck& f) {
    if (f.like.empty()) {
      ExpectFrame("", f.shot, f.crop, Golden(f.shot));
      return;
    }
    double changed = ChangedShare(Frame("", f.like, f.crop), Frame("", f.shot, f.crop));
    for (const std::string& later : f.later)
      changed =
          std::max(changed, ChangedShare(Frame("", f.like, f.crop), Frame("", later, f.crop)));
    if (f.differs)
      EXPECT_GT(changed, 0.1) << "frame " << f.shot << " is still like " << f.like << " there";
    else
      EXPECT_LT(changed, 0.02) << "frame " << f.shot << " is not like " << f.like << " there";
  }

  // The frame of the map at a part's start that later frames are compared with.
  static constexpr const char* kFirst = "menu";
  TourStep LookAtTheMap() const { return {"look at the map", "", {}, Shot(kFirst), {}}; }

  // The shop, then the windows of the menu that show what was bought and worn, and the mini-map.
  std::vector<TourStep> ShopSteps() const {
    std::vector<TourStep> steps = {
        {"talk to the shop NPC",
         "move 228 235\nclick\n",
         {"map: 0x0090 talk to id=110004"},
         "wait 15\n" + Shot("talk"),
         {{"talk", {}, ""}}},
        {"choose to buy",
         "move 349 405\nclick\n",
         {"map: 0x00c5 shop buy"},
         "wait 15\n" + Shot("goods"),
         {{"goods", {}, ""}}},
        // Dragged into the cart, the herb asks for the count (its OK puts one in); the helm, a
        // piece of gear, goes in as one.
        {"put the herb and the helm into the cart",
         Drag(110, 156, 420, 340) + "move 347 223\nclick\nwait 20\n" + Drag(110, 252, 420, 340),
         {},
         "wait 20\n" + Shot("cart"),
         {{"cart", {}, ""}}},
        // Bought: the shop closes, the money drops by the prices and the herb is in the inventory.
        // The frame waits until the notice of the items obtained has closed (after five seconds
        // of real time), so it is the same on any machine.
        {"buy",
         "move 474 417\nclick\n",
         {"map: 0x00c8 buy 2 kinds for 450"},
         "pause 5500\n" + kInventoryButton + Shot("bought"),
         {{"bought", {}, ""}}},
        // The inventory's gear tab: the helm bought (after the gear carried) worn with a double
        // click; the player wears it on the map and in the equipment window.
        {"wear the helm",
         "move 10 185\nclick\nwait 10\nmove 154 155\nclick\nclick\n",
         {"map: 0x00a9 wear index=46 at 0x0100: Iron_Helm worn"},
         "wait 30\n" + Shot("worn") + kEquipmentButton + Shot("worn_equipment") + kEquipmentButton +
             "move 10 160\nclick\nwait 10\n" + kInventoryButton,
         {{"worn", {}, ""}, {"worn_equipment", {}, ""}}},
    };
    steps.push_back(LookAtTheMap());
    AddMenuWindows(true, &steps);
    // The player's mark on the mini-map faces the way the player turned to the NPC.
    const std::string first = kFirst;
    // The map button: the mini-map shown at entry (translucent) closes, opens opaque, and turns
    // translucent again.
    const std::string mapButton = "move 259 79\nclick\nwait 12\n";
    steps.push_back({"cycle the mini-map",
                     mapButton + Shot("minimap_closed") + mapButton + Shot("minimap") + mapButton +
                         Shot("minimap_translucent"),
                     {},
                     "",
                     {{"minimap_closed", {}, ""},
                      {"minimap", {}, ""},
                      {"minimap_translucent", kMiniMap, first}}});
    return steps;
  }

  // Every menu button opens its window (those that show the goods, or the others), and pressed
  // again closes it, leaving the map as it was.
  void AddMenuWindows(bool goods, std::vector<TourStep>* steps) const {
    const std::string first = kFirst;
    for (const MenuWindow& m : kMenuWindows) {
      if (m.showsGoods != goods) continue;
      const std::string click =
          (m.altKey ? "keydown 18\nkey " + std::to_string(m.altKey) + "\nkeyup 18\n"
                    : "move " + std::to_string(m.x) + " " + std::to_string(m.y) + "\nclick\n") +
          "wait 12\n";
      const std::string name = m.name;
      std::string said = name;
      std::replace(said.begin(), said.end(), '_', ' ');
      steps->push_back({"open and close the " + said + " window",
                        click + Shot(name) + click + Shot(name + "_closed"),
                        {},
                        "",
                        {{name, m.frame, ""}, {name + "_closed", m.window, first}}});
    }
  }

  // The other menu windows and the escape menu; then the portal.
  std::vector<TourStep> MenuAndPortalSteps() const {
    const std::string first = kFirst;
    std::vector<TourStep> steps = {LookAtTheMap()};
    AddMenuWindows(false, &steps);
    steps.push_back({"open the escape menu and cancel it",
                     "key 27\nwait 12\n" + Shot("escape") + "move 324 405\nclick\nwait 12\n" +
                         Shot("escape_closed"),
                     {},
                     "",
                     {{"escape", {}, ""}, {"escape_closed", kMiddleWindow, first}}});
    AddPortalSteps(&steps);
    return steps;
  }

  std::vector<TourStep> FightSteps() const {
    const std::string first = kFirst;
    std::vector<TourStep> steps = {LookAtTheMap()};
    // The skill window in its list layout, moved to the bottom left off the monster; Fire Bolt
    // used with a double click and cast on the monster. Two bolts kill it, it comes back, and two
    // more kill it again: the experience of the two kills is a level.
    const std::string bolt = "move 35 318\nclick\nclick\nwait 5\nmove 447 232\nclick\n";
    // Each bolt's step waits for the server's line of its landing: the fire and the damage show
    // over the monster from then on, and the next cast may follow.
    const std::string lands = "map: skill 19 lands on id=110005";
    // The bolts fall on the monster from some 300 ms after the landing until about a second
    // after it: the frames are written after pauses of real time (a count of frames would end
    // outside that time on a loaded machine), the pointer already aside; the test's cue may come
    // late, so one of three frames a quarter second apart must show them.
    steps.push_back({"cast a fire bolt on the monster",
                     "move 222 79\nclick\nwait 12\nmove 586 90\nclick\nwait 12\n" +
                         Drag(450, 211, 70, 241) + bolt + "wait 2\n" + kAside,
                     {"map: 0x0072 skill 19 level 3 on id=110005", lands},
                     "pause 300\n" + DemoRun::Shot("", "bolt") + "pause 250\n" +
                         DemoRun::Shot("", "bolt_later") + "pause 250\n" +
                         DemoRun::Shot("", "bolt_latest"),
                     {{"bolt", kMonster, first, true, {"bolt_later", "bolt_latest"}}}});
    steps.push_back({"kill the monster with a second bolt",
                     "wait 30\n" + bolt,
                     {"map: 0x0072 skill 19 level 3 on id=110005", lands,
                      "map: Hornet killed: 30 base and 20 job experience"},
                     "",
                     {}});
    // The monster stands again once the server says so (six seconds after it fell, when the
    // bolts, the damage and the skill's name over the player are gone); the frames after it let
    // it appear. The whole frame shows the experience of the kill.
    steps.push_back({"see the monster come back",
                     "",
                     {"map: Hornet stands again"},
                     "wait 30\n" + Shot("back"),
                     {{"back", {}, ""}, {"back", kMonster, first}}});
    steps.push_back({"cast a bolt on the monster come back",
                     bolt,
                     {"map: 0x0072 skill 19 level 3 on id=110005", lands},
                     "",
                     {}});
    steps.push_back({"kill it again and reach the next level",
                     "wait 30\n" + bolt,
                     {lands, "map: Hornet killed: 30 base and 20 job experience",
                      "map: Hero1 reached base level 2"},
                     "",
                     {}});
    // The level's frame once the monster is back again, the effects gone as above.
    steps.push_back({"see the level once the monster is back",
                     "",
                     {"map: Hornet stands again"},
                     "wait 30\n" + Shot("level_up") + "move 222 79\nclick\nwait 12\n",
                     {{"level_up", {}, ""}}});
    return steps;
  }

  void AddPortalSteps(std::vector<TourStep>* steps) const {
    const std::string first = kFirst;
    // Two walks up the map and a third onto the portal, each once the server has the last
    // (the frames after it let the walk end): the server changes the map to the petal map,
    // where the player stands alone (the others of the demo map gone from about it).
    for (const char* at : {"360 110", "320 110"})
      steps->push_back({std::string("walk up the map to ") + at,
                        std::string("move ") + at + "\nclick\n",
                        {"map: 0x00a7 walk to "},
                        "wait 90\n",
                        {}});
    steps->push_back({"walk through the portal to the petal map",
                      "move 272 168\nclick\n",
                      {"map: 0x0091 warp from demo 50,66 to sakura 50,50",
                       "map: 0x007d map loaded: sakura: a warp portal to einbroch at 56,56"},
                      "wait 60\n" + Shot("warped"),
                      {{"warped", kOthers, first, true}}});
  }

  // Plays the steps from the map's entry, then quits through the escape menu: the server grants
  // the quit and the client ends by itself.
  void Tour(std::vector<TourStep> steps) {
    steps.push_back(
        {"quit", "key 27\nwait 20\nmove 324 370\nclick\n", {"map: 0x018a quit"}, "", {}});
    std::string script = ToTheMap("demo") + WaitCue("on the map");
    for (const TourStep& s : steps)
      script += s.act + WaitCue(s.name + " answered") + s.then + WaitCue(s.name);
    ASSERT_TRUE(StartClient("", script));
    ASSERT_TRUE(WaitForLog("map: 0x007d map loaded: ")) << "the player did not enter the map";
    // The client waits at each step's end until its cue: the step's lines come after `from`.
    size_t from = ServerLog().size();
    Cue("on the map");
    PlaySteps(steps, from);
    WaitClient("");
    EXPECT_TRUE(WaitForLog("map: client closed"));
    EXPECT_EQ(ServerLog().find(kPassword), std::string::npos);
  }

  void PlaySteps(const std::vector<TourStep>& steps, size_t from) {
    for (const TourStep& s : steps) {
      SCOPED_TRACE("step \"" + s.name + "\"");
      // Each line after the one before: a step may wait for the same line twice.
      size_t at = from;
      for (const std::string& line : s.log) {
        ASSERT_TRUE(WaitForLog(line, kWaitSeconds, at))
            << "step \"" << s.name << "\": the server's log lacks \"" << line << "\"";
        at = ServerLog().find(line, at) + line.size();
      }
      Cue(s.name + " answered");
      for (const FrameCheck& f : s.frames) {
        ASSERT_TRUE(WaitForShot("", f.shot)) << "step \"" << s.name << "\"";
        for (const std::string& later : f.later)
          ASSERT_TRUE(WaitForShot("", later)) << "step \"" << s.name << "\"";
        Check(f);
      }
      from = ServerLog().size();
      Cue(s.name);
    }
  }
};

TEST_F(DemoTourEndToEnd, TheShopSellsAndItsGoodsShowInTheMenuWindows) { Tour(ShopSteps()); }

TEST_F(DemoTourEndToEnd, FireBoltsKillTheMonsterTwiceForALevel) { Tour(FightSteps()); }

TEST_F(DemoTourEndToEnd, TheOtherMenuWindowsOpenAndCloseAndThePortalLeadsToThePetalMap) {
  Tour(MenuAndPortalSteps());
}

}  // namespace
