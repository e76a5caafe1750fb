// Two real clients at once (the scripted client, headless, each in its own copy of the data kit's
// demo folder with its own settings) against one test server playing two accounts: both log in
// and enter the demo map, each sees the other come in, the second walks and the first sees it
// walk, a chat line of the first reaches the second's chat window, and the first makes a party
// ("/organize", its settings window's OK) and invites the second ("/invite"), who accepts in the
// invitation window: both party windows list both members. Then the first, who picked up the
// herb at the start, asks the second to trade ("/deal" with the second's name, which the client
// learns from the pointer over it), the second accepts, the herb is dragged from the inventory
// into the trade window, the second types 750 zeny into its own, both press OK and exchange, and
// the herb leaves the first's inventory and arrives in the second's, the zeny go the other way.
// Last the first opens a vending shop: the vending skill on its
// first shortcut (F1) opens the set-up beside its cart, the cart's lure is dragged in, named and
// priced, and OK opens the shop; the second double-clicks the shop's sign, drags the lure into
// its purchase window, takes the one piece and buys: the lure comes into the second's inventory
// and the money goes from the second to the first. The party and the trade with the vending are
// two tests that run side by side, each from the same start (the first picks up the herb, the
// second walks). The tests pace the two scripts by cue files written when the server's log shows
// the step before; each step is checked on the server's log and
// on the frames (the other's actor changes the picture where it stands and walks, the chat line
// appears in the window, each side's frame with the party window against a committed image, the herb's slot in each
// inventory window, the lure's slot and each side's money), and a step that breaks fails there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/client_shots.h"
#include "support/demo_run.h"

namespace {

namespace fs = std::filesystem;
using qftest::ChangedShare;
using qftest::Crop;

constexpr char kPassword[] = "tst-Pw-7203";
// The map frame between the basic information window and the chat window, where both players
// stand.
constexpr Crop kPlayers{0, 120, 640, 256};

class TwoClientsEndToEnd : public qftest::DemoRun {
 protected:
  TwoClientsEndToEnd() : DemoRun("qf-two-clients") {}
  void SetUp() override {
    DemoRun::SetUp();
    if (!Ready()) return;
    for (const char* who : {"a", "b"}) {
      SetUpClient(who);
      if (HasFatalFailure()) return;
    }
    StartServerAndDemo(kPassword, {"--players", "2"}, "a");
    if (HasFatalFailure()) return;
    CopyGame("a", "b");
  }
  // The party window's close box, the basic information window's inventory button, the first
  // inventory slot dragged into the trade window, and the trade window's OK and exchange.
  static constexpr const char* kClosePartyWindow = "move 431 208\nclick\nwait 10\n";
  static constexpr const char* kOpenInventory = "move 222 55\nclick\nwait 30\n";
  static constexpr const char* kOfferFirstItem =
      "move 58 155\ndown\nwait 5\nmove 270 250\nwait 5\nup\nwait 30\n";
  static constexpr const char* kTradeOk = "move 223 306\nclick\nwait 10\n";
  static constexpr const char* kTradeExchange = "move 339 306\nclick\nwait 10\n";
  // The vending: F1 (the vending skill) opens the set-up below the cart's mirror (once the
  // server answers); the cart's
  // first piece is dragged into the set-up, the shop named and the piece priced, OK opens it.
  static constexpr const char* kSetUpShop =
      "key 112\nwindow UIMerchantShopMakeWnd\nwait 10\n"
      "move 56 154\ndown\nwait 5\nmove 150 330\nwait 5\nup\nwait 20\n"
      "move 146 270\nclick\nwait 5\ntype Lures\nwait 5\n"
      "move 222 302\nclick\nwait 5\ntype 300\nwait 5\n"
      "move 208 445\nclick\nwait 30\n";
  // The buyer: the shop's sign over the first double-clicked (its goods' window opens with the
  // server's answer), the good dragged from the shop's list into the purchase window, the count
  // window's OK (one piece), then Buy.
  static constexpr const char* kOpenShopSign =
      "move 171 168\nclick\nclick\nwindow UIMerchantItemShopWnd\nwait 20\n";
  static constexpr const char* kBuyFirstGood =
      "move 55 154\ndown\nwait 5\nmove 418 348\nwait 5\nup\nwait 20\n"
      "move 348 223\nclick\nwait 20\n"
      "move 474 417\nclick\nwait 40\n";

  // The start both tests share: the first enters and walks to the herb on the ground, which it
  // picks up; the second (logged in meanwhile) enters, both see each other, and it walks right
  // of the herb, so that nothing is picked up. With `frames`, the second enters only once the
  // first stands by the herb, and the first's frames "alone" and "together" are written (then
  // the second's "together"); the second's frame "walked" always. `aThen` and `bThen` go on from
  // there; the cue "b-walked" once the second has walked and the first has picked up the herb.
  void BothEnter(const std::string& aThen, const std::string& bThen, bool frames) {
    ASSERT_TRUE(
        StartClient("a", ToTheMap("demo") +
                             "move 450 318\n"  // the herb: walked to and picked up
                             "click\n" +
                             (frames ? WaitCue("a-picked-up") + "wait 60\n" + Shot("a", "alone") +
                                           WaitCue("b-in") + "wait 60\n" + Shot("a", "together")
                                     : "") +
                             aThen));
    ASSERT_TRUE(StartClient("b", ToTheMap("demo2", frames ? WaitCue("b-enter") : "") +
                                     (frames ? Shot("b", "together") : "") +
                                     "move 520 300\n"  // the empty ground right of the herb
                                     "click\n" +
                                     WaitCue("b-walk") + "wait 90\n" + Shot("b", "walked") +
                                     bThen));
    ASSERT_TRUE(WaitForLog("map: 0x00f5 pick up "));
    if (frames) {
      Cue("a-picked-up");
      ASSERT_TRUE(WaitForShot("a", "alone"));
      Cue("b-enter");
    }
    // The second enters and both see each other (without the frames, either may have loaded
    // the map first: the server names the later one first).
    ASSERT_TRUE(WaitForLog(frames ? "map: Hero3 and Hero1 see each other" : " see each other"));
    Cue("b-in");
    // The second walks (and has arrived).
    ASSERT_TRUE(WaitForLog("map: Hero3 walks to "));
    Cue("b-walk");
    ASSERT_TRUE(WaitForShot("b", "walked"));
    EXPECT_NE(ServerLog().find("map: accepted"), std::string::npos) << Logs();
    Cue("b-walked");
  }

  // The second quits, and once the server has seen it leave, the first; then what the server's
  // log holds of both.
  void BothQuit() {
    Cue("done-b");
    WaitClient("b");
    ASSERT_TRUE(WaitForLog("map: Hero3 left, seen by the others"));
    Cue("done");
    WaitClient("a");
    const std::string log = ServerLog();
    for (const char* line :
         {"account: 0x0064 login account=demo ", "account: 0x0064 login account=demo2 ",
          "map: 0x007d map loaded: 3 characters, a shop NPC, a storage keeper, a "
          "monster, a stall and a ground item shown (Hero1)",
          "map: 0x007d map loaded: 3 characters, a shop NPC, a storage keeper, a "
          "monster, a stall and a ground item shown (Hero3)",
          "map: 0x00a7 walk to "}) {
      SCOPED_TRACE(line);
      EXPECT_NE(log.find(line), std::string::npos) << log;
    }
    EXPECT_EQ(log.find(kPassword), std::string::npos);
  }
};

// The first sees the second come in and walk; its chat line reaches the second; it makes a party
// and invites the second, who accepts: both party windows list both.
TEST_F(TwoClientsEndToEnd, BothEnterSeeEachOtherWalkChatAndFormAParty) {
  BothEnter(WaitCue("b-walked") + "wait 90\n" + Shot("a", "walked") + Say("Hello from Hero1") +
                "wait 30\n" + Say("/organize Band") +
                "window UIPartySettingWnd\n"
                "wait 20\n"
                "move 488 411\n"  // the party settings window's OK
                "click\n"
                "wait 40\n" +
                Shot("a", "party") + Say("/invite Hero3") + WaitCue("joined") + "wait 40\n" +
                Shot("a", "members") + kClosePartyWindow + WaitCue("done") + "quit\n",
            WaitCue("a-said") + "wait 30\n" + Shot("b", "chat") + WaitCue("invited") +
                "wait 30\n"
                "move 409 305\n"  // the invitation window's OK
                "click\n"
                "wait 40\n" +
                Shot("b", "members") + kClosePartyWindow + WaitCue("done-b") + "quit\n",
            true);
  if (HasFatalFailure()) return;
  // The first's chat line reaches the second.
  ASSERT_TRUE(WaitForLog("map: Hero1 says \"Hero1 : Hello from Hero1\" to the others"));
  Cue("a-said");
  // The first makes a party and invites the second, who accepts.
  ASSERT_TRUE(WaitForLog("map: 0x01e8 Hero1 makes the party \"Band\""));
  ASSERT_TRUE(WaitForLog("map: 0x02c4 Hero1 invites Hero3"));
  Cue("invited");
  ASSERT_TRUE(WaitForLog("map: Hero3 joined the party \"Band\""));
  Cue("joined");
  ASSERT_TRUE(WaitForShot("a", "members"));
  ASSERT_TRUE(WaitForShot("b", "members"));
  BothQuit();

  // The first sees the second come in where it stands, then walk away from there.
  const std::vector<uint8_t> alone = Frame("a", "alone", kPlayers),
                             together = Frame("a", "together", kPlayers),
                             walked = Frame("a", "walked", kPlayers);
  EXPECT_GT(ChangedShare(alone, together), 0.005) << "the second player did not appear";
  EXPECT_GT(ChangedShare(together, walked), 0.005) << "the second player did not walk";
  EXPECT_GT(ChangedShare(alone, walked), 0.005) << "the second player is not where it walked to";
  EXPECT_LT(ChangedShare(alone, together), 0.3) << "the first player's view moved";
  // The first's line in the second's chat window, below the map's greeting: written between the
  // second's two frames, where the second stood still. The map shows through the window, so the
  // line is found by the change, not against an image (a line changes a fifth of its blocks).
  constexpr Crop kChatLines{0, 416, 320, 48};
  EXPECT_GT(ChangedShare(Frame("b", "walked", kChatLines), Frame("b", "chat", kChatLines)), 0.03)
      << "the first player's line is not in the second's chat window";
  EXPECT_LT(ChangedShare(Frame("b", "walked", qftest::Crop{0, 384, 640, 32}),
                         Frame("b", "chat", qftest::Crop{0, 384, 640, 32})),
            0.05)
      << "the second's view moved between its frames";
  // Both party windows list the two members with their hit points, each client's whole frame
  // against its image; before the answer the first's listed only itself.
  constexpr Crop kPartyList{304, 216, 136, 56};
  for (const char* who : {"a", "b"})
    ExpectFrame(who, "members", {},
                fs::path(__FILE__).parent_path() / "data" /
                    (std::string("two_clients_party_") + who + ".png"));
  EXPECT_GT(ChangedShare(Frame("a", "party", kPartyList), Frame("a", "members", kPartyList)), 0.1)
      << "the second member was not added to the first's list";
}

// The first, who picked up the herb, asks the second to trade (by the name the client learns from
// the pointer over it); the herb goes from the first's inventory into the second's. Then the
// first opens a vending shop from its cart and the second buys the lure there.
TEST_F(TwoClientsEndToEnd, TheHerbIsTradedAndTheLureSoldFromTheVendingShop) {
  BothEnter(WaitCue("b-walked") +
                "wait 60\n"       // the herb picked up, the second stands still
                "move 476 205\n"  // over the second, whose name the client asks for
                "wait 5\n" +
                WaitCue("named") + Say("/deal Hero3") + WaitCue("trade-open") + "wait 30\n" +
                kOpenInventory + kOfferFirstItem + Shot("a", "offered") + kTradeOk +
                WaitCue("both-locked") + "wait 10\n" + kTradeExchange + WaitCue("traded") +
                "wait 30\n" + Shot("a", "traded") + WaitCue("vend") + kSetUpShop +
                Shot("a", "shop") + WaitCue("sold") + "wait 30\n" + Shot("a", "sold") +
                WaitCue("done") + "quit\n",
            kOpenInventory + Shot("b", "empty") + WaitCue("trade-asked") +
                "wait 30\n"
                "move 409 305\n"  // the trade question's OK
                "click\n" +
                // The zeny typed into the trade window's edit (it has the focus).
                WaitCue("a-offered") + "wait 20\ntype 750\nwait 10\n" + Shot("b", "offered") +
                kTradeOk + WaitCue("both-locked") + "wait 10\n" + kTradeExchange +
                WaitCue("traded") + "wait 30\n" + Shot("b", "traded") +
                // The inventory shut, so that nothing lies over the shop's sign.
                WaitCue("shop-open") + "wait 30\n" + kOpenInventory + kOpenShopSign +
                Shot("b", "goods") + kBuyFirstGood + WaitCue("sold") + "wait 30\n" +
                kOpenInventory + Shot("b", "bought") + WaitCue("done-b") + "quit\n",
            false);
  if (HasFatalFailure()) return;
  // The first asks the second to trade, who accepts.
  ASSERT_TRUE(WaitForLog("(Hero3, asked by Hero1)"));
  Cue("named");
  ASSERT_TRUE(WaitForLog("map: 0x00e4 Hero1 asks Hero3 to trade"));
  Cue("trade-asked");
  ASSERT_TRUE(WaitForLog("map: 0x00e6 Hero3 accepts the trade with Hero1"));
  Cue("trade-open");
  // The first puts in its herb, both lock and exchange; the herb changes hands.
  ASSERT_TRUE(WaitForLog("map: 0x00e8 Hero1 puts in index=2 count=1"));
  Cue("a-offered");
  ASSERT_TRUE(WaitForLog("map: 0x00eb Hero1 confirms the trade"));
  // The second's typed zeny go out with its OK, and move with the exchange.
  ASSERT_TRUE(WaitForLog("map: 0x00e8 Hero3 puts in index=0 count=750"));
  ASSERT_TRUE(WaitForLog("map: 0x00eb Hero3 confirms the trade"));
  Cue("both-locked");
  ASSERT_TRUE(WaitForLog("map: trade: Hero1 gave Hero3 1 x item 501"));
  ASSERT_TRUE(WaitForLog("map: trade: Hero3 gave Hero1 750 zeny"));
  Cue("traded");
  ASSERT_TRUE(WaitForShot("a", "traded"));
  ASSERT_TRUE(WaitForShot("b", "traded"));
  for (const char* line :
       {"map: 0x00ef Hero1 commits the trade", "map: 0x00ef Hero3 commits the trade"})
    EXPECT_NE(ServerLog().find(line), std::string::npos) << line;
  // The first sets up its vending shop from the cart and opens it; the second sees its sign, asks
  // for its goods and buys the lure; the sold-out shop closes.
  Cue("vend");
  ASSERT_TRUE(WaitForLog("map: 0x0072 Hero1 sets up a shop of 7 slots"));
  ASSERT_TRUE(WaitForLog("map: 0x01b2 Hero1 opens the shop \"Lures\" of 1 goods"));
  Cue("shop-open");
  ASSERT_TRUE(WaitForLog("map: 0x0130 Hero3 looks at the shop of Hero1"));
  ASSERT_TRUE(WaitForLog("map: 0x0134 Hero3 buys from Hero1"));
  ASSERT_TRUE(WaitForLog("map: vending: Hero1 sold Hero3 1 x item 630 for 300 zeny"));
  Cue("sold");
  ASSERT_TRUE(WaitForLog("map: 0x012e Hero1 closes the shop"));
  ASSERT_TRUE(WaitForShot("a", "sold"));
  ASSERT_TRUE(WaitForShot("b", "bought"));
  BothQuit();

  // The herb in the first inventory slot (the count drawn on it) left the first's open inventory
  // window and came into the second's.
  constexpr Crop kFirstSlot{52, 152, 16, 16};
  EXPECT_GT(ChangedShare(Frame("a", "offered", kFirstSlot), Frame("a", "traded", kFirstSlot)), 0.1)
      << "the herb is still in the first's inventory";
  EXPECT_GT(ChangedShare(Frame("b", "empty", kFirstSlot), Frame("b", "traded", kFirstSlot)), 0.1)
      << "the herb is not in the second's inventory";
  // The lure bought came into the second's inventory, beside the herb; the money in the basic
  // information window went down for the second and up for the first.
  constexpr Crop kSecondSlot{84, 152, 16, 16}, kZeny{104, 100, 80, 16};
  EXPECT_GT(ChangedShare(Frame("b", "traded", kSecondSlot), Frame("b", "bought", kSecondSlot)), 0.1)
      << "the lure is not in the second's inventory";
  EXPECT_GT(ChangedShare(Frame("b", "traded", kZeny), Frame("b", "bought", kZeny)), 0.02)
      << "the second's money did not change";
  EXPECT_GT(ChangedShare(Frame("a", "traded", kZeny), Frame("a", "sold", kZeny)), 0.02)
      << "the first's money did not change";
}

}  // namespace
