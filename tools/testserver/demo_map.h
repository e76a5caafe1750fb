// DemoMap: the demo's map server once a character is accepted. Three other characters, three NPCs
// and a monster stand about the start cell; the characters and the monster wander a few cells
// every few seconds and one character leaves and comes back; a walk request is answered with the
// move acknowledgement, the monster can be fought (attacks and skills; it dies and comes back,
// giving experience and levels) and a skill list is shown, a chat
// line comes back to the speaker and is answered by a second character, a ground item lies
// beside the start cell and can be picked up into the inventory, and the time and name requests
// are answered. The dealing: the first NPC keeps a shop that buys and sells, the second the
// account's storage, the first character accepts trades (and puts in an item of its own), the
// second keeps a vending stall. The server keeps the character's inventory
// and money so that every deal answers as a map server would. A third NPC, the guide, talks
// (pages, a menu, a number and a text asked for) and gives the quests. With the warps on, a
// portal on each map leads to the next of three maps; the others and the dealing stay on the home
// map. The post (demo_mail.h): a chat line naming the mail or the auction opens the mailbox or the
// auction house. The item dialogs (demo_cards.h): the cards go into the sword, and chat lines
// naming the appraisal, the repairs or the refining start those. Every request is logged in one
// line.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "testserver/demo_cards.h"
#include "testserver/demo_combat.h"
#include "testserver/demo_mail.h"
#include "testserver/demo_gear.h"
#include "testserver/test_server.h"

namespace testserver {

// The packed cell of the game packets: x and y in 10 bits each, then a 4-bit direction.
void PackCell(int x, int y, int dir, uint8_t out[3]);
// The packed move: start and destination cells, then the 4-bit sub-cell offsets.
void PackMove(int sx, int sy, int dx, int dy, uint8_t out[6]);

class DemoMap {
 public:
  struct Actor {
    uint32_t id;
    std::string name;
    int16_t job, head, sex;
    int x, y;
    uint8_t objectType = 0;  // 0 a character, 5 a monster, 6 an NPC
    bool present = true;
    int homeX = 0, homeY = 0;  // where it entered: a wanderer stays near it
  };
  // The actors: the three characters first (the first answers chat lines and trades, the second
  // vends, the third comes and goes), then the shop NPC (job 47), the monster (job 1004) and the
  // storage keeper (job 47), then the guide (job 66).
  static constexpr size_t kComingAndGoing = 2, kNpc = 3, kTrader = 0, kVendor = 1, kKeeper = 5,
                          kGuide = 6, kMonster = 4;
  static constexpr uint32_t kItemObjectId = 120001;
  static constexpr uint16_t kItemId = 501;
  // The character's money at entry.
  static constexpr int32_t kStartZeny = 5000;
  // An item held: its id and count.
  struct Held {
    uint16_t itemId = 0;
    int32_t count = 0;
  };
  // A piece of a shop: the item, its price and (for the stall) the pieces left.
  struct Goods {
    uint16_t itemId = 0;
    int32_t price = 0;
    int32_t count = 0;
  };

  DemoMap(std::function<void(const std::string&)> log, uint32_t seed = 1);
  // The character entered at (x, y); the others stand about (originX, originY), the start cell
  // of the first character (negative: (x, y)).
  void Enter(uint32_t accountId, const std::string& name, int x, int y, int originX = -1,
             int originY = -1);
  // The stand entry of an actor and a chat line (the speaker's own, or `speaker`'s to others).
  static Bytes StandEntry(const Actor& a);
  static Bytes Chat(uint32_t speaker, const std::string& text, bool own);
  // The emotion notice (0x00c0): `emotion` shown over `actorId`.
  static Bytes Emotion(uint32_t actorId, uint8_t emotion);
  void OnRequest(const Request& request, Peer& peer);
  // No wandering and no coming and going: the others stand where they entered.
  void SetStill(bool still) { m_still = still; }
  // Time passing (real milliseconds): the wandering and the coming and going.
  void OnTick(Peer& peer, uint32_t nowMs);

  const std::vector<Actor>& Actors() const { return m_actors; }

  // A warp portal: where it stands (map name without extension, cell), where it leads.
  struct Portal {
    uint32_t id;
    const char* map;
    int x, y;
    const char* toMap;
    int toX, toY;
  };
  // The portals of every map: the demo map's leads to the petal map, that one's to the fog map
  // and the fog map's back to the demo map.
  static const std::vector<Portal>& Portals();
  // The change-map packet to `map` (no extension) at the cell (x, y).
  static Bytes ChangeMap(const std::string& map, int x, int y);
  // The map the character is on; the others and the dealing are on the home map only.
  const std::string& MapName() const { return m_mapName; }
  bool AtHome() const { return m_mapName == m_homeMap; }
  // The map the character enters on (before Enter; "demo" unless set).
  void SetHomeMap(const std::string& name) { m_homeMap = name; }
  // The portals stand on the maps (off unless set: the map alone shows only its own actors).
  void SetWarps(bool on) { m_warps = on; }
  int SelfX() const { return m_x; }
  int SelfY() const { return m_y; }
  // The time of the last tick (the server's time the packets name).
  uint32_t Tick() const { return m_tick; }
  bool ItemOnGround() const { return m_itemOnGround; }
  int32_t Zeny() const { return m_zeny; }
  // The character's inventory and the account's storage by index.
  const std::map<uint16_t, Held>& Inventory() const { return m_inventory; }
  const std::map<uint16_t, Held>& Storage() const { return m_storage; }
  // The shop's goods and the stall's pieces (by cart index).
  static const std::vector<Goods>& ShopGoods();
  const std::map<uint16_t, Goods>& Stall() const { return m_stall; }

  // Puts pieces into the inventory (stacking on the entry of the same item) and sends the
  // item-added packet; the index they went to.
  uint16_t GiveItem(Peer& peer, uint16_t itemId, int32_t count);
  // Takes pieces out of the inventory entry and sends the item-removed packet.
  void TakeItem(Peer& peer, uint16_t index, int32_t count);
  // What the character holds at `index` in any of its stores (the dealing's inventory, the gear
  // not worn, the cards and books): the item id and count; false when nothing is there.
  bool HeldAt(uint16_t index, uint16_t* itemId, int32_t* count) const;
  // Pieces of what is held at `index` leave (a trade), from whichever store holds them, with the
  // item-removed packet.
  void GiveAway(Peer& peer, uint16_t index, int32_t count);
  // Pieces received (a trade): gear joins the gear, the cards and books theirs, the rest the
  // inventory.
  void Receive(Peer& peer, uint16_t itemId, int32_t count);
  void SendZeny(Peer& peer) const;
  // The item-added packet of pieces put into the inventory at `index`.
  static Bytes ItemAdded(uint16_t index, int32_t count, uint16_t itemId, uint8_t type);
  // The item type the lists give an item id of the dealing.
  static uint8_t ItemType(uint16_t itemId);
  // The weight of one piece of an item, what the character carries and the most it may carry,
  // in tenths as the status values give them (demo_weight.cpp).
  static int32_t ItemWeight(uint16_t itemId);
  int32_t CarriedWeight() const;
  int32_t MaxWeight() const;
  // The gear, the stats, the pet and the companion (demo_gear.cpp).
  const DemoGear& Gear() const { return m_gear; }
  const DemoPost& Post() const { return m_post; }
  // The cards and books carried (demo_cards.cpp).
  const DemoCards& Cards() const { return m_cards; }
  // The look change of an actor: the part (2 weapon, 3-5 headgears) and its new value.
  static Bytes LookChange(uint32_t actorId, uint8_t part, uint32_t value);
  // Money given (or taken, when negative), then the money notice.
  void AddZeny(Peer& peer, int32_t amount);

  // The character's level and hit points as it enters (level 1 with 40 of 40 unless set).
  void SetCharacter(int baseLevel, int32_t hp, int32_t maxHp);
  const DemoCombat& Combat() const { return m_combat; }
  // The social side (demo_social.cpp). The character's own chat room (id 0: none), the room it
  // sits in (0: none), its friends and its guild (id 0: none; founded by the character, the first
  // character joins it as a member).
  struct Room {
    uint32_t id = 0;
    std::string title;
    uint16_t limit = 0;
    bool isPublic = true;
  };
  struct Friend {
    uint32_t accountId = 0, charId = 0;
    std::string name;
    bool online = false;
  };
  static constexpr uint32_t kDemoRoomId = 901;
  const Room& OwnRoom() const { return m_room; }
  uint32_t JoinedRoom() const { return m_joinedRoom; }
  // The character sits in another's room, or in none (0).
  void SetJoinedRoom(uint32_t roomId) { m_joinedRoom = roomId; }
  // Its own room is gone (it left it).
  void CloseOwnRoom() { m_room = Room(); }
  const std::vector<Friend>& Friends() const { return m_friends; }
  // A friend added (both consented): the add answer (result 0) with its name.
  void AddFriend(Peer& peer, const Friend& added);
  // A friend came or went: its state notice, when it is a friend.
  void SetFriendOnline(Peer& peer, uint32_t accountId, bool online);
  uint32_t GuildId() const { return m_guildId; }
  // The quests (demo_npc.cpp): the one held at entry, done when the guide is first met, and the
  // guide's hunt of kHuntGoal monsters of kHuntJob, rewarded with kHuntReward when reported.
  static constexpr uint32_t kMeetQuest = 7000, kHuntQuest = 7001;
  static constexpr int16_t kHuntJob = 1004, kHuntGoal = 3;
  static constexpr int32_t kHuntReward = 1500;
  struct Quest {
    bool active = true;
    int16_t hunted = 0;  // monsters of the hunt killed so far
  };
  const std::map<uint32_t, Quest>& Quests() const { return m_quests; }
  // The character killed a monster of `job`: each hunt held for it counts one more (up to the
  // goal) and the client gets the new count.
  void CountKill(Peer& peer, int16_t job);

 private:
  void Log(const std::string& line) {
    if (m_log) m_log(line);
  }
  // The warps (demo_warps.cpp): a map loaded shows its portals (and, away from the home map,
  // only them); false when the home map answers the request.
  bool OnWarpRequest(const Request& request, Peer& peer);
  // A walk that ends on a portal: the map changes once the character has had time to get there.
  void ArmWarp(int fromX, int fromY);
  // The armed warp's time has come: the map change is sent and the character is on that map.
  void WarpIfArrived(Peer& peer, uint32_t nowMs);
  // The dealing requests (demo_deals.cpp); false for a request of another kind.
  bool OnDealRequest(const Request& request, Peer& peer);
  // Pieces of gear bought from the shop, added to the character's gear (demo_gear_shop.cpp);
  // false when `itemId` is not wearable gear.
  bool GiveBoughtGear(Peer& peer, uint16_t itemId, int32_t count);
  // The quit request, granted, and the restart: back to the character list (answered so the
  // client goes there) or back to the entry cell of the home map (demo_session.cpp); false for a
  // request of another kind.
  bool OnSessionRequest(const Request& request, Peer& peer);
  // What the dealing shows at map entry: the money and the stall's sign.
  void SendDealEntry(Peer& peer) const;
  // A chat line that names a room, the party or the guild has the first character answer it
  // (demo_social.cpp): its room's sign, an invitation into its party or guild and a line in that
  // group's chat. False when the line names none of them.
  bool OnSocialChat(const std::string& said, Peer& peer);
  // The chat room, guild and friend requests; false for a request of another kind.
  bool OnSocialRequest(const Request& request, Peer& peer);
  // What the social side shows at map entry: the first character's room sign, the friend list,
  // the guild's membership.
  void SendSocialEntry(Peer& peer) const;
  void SendGuildPage(Peer& peer, uint32_t page) const;
  // The mailbox, the auction house and the capture (demo_mail.cpp); false for a request of
  // another kind. A chat line naming the mail or the auction opens its window.
  bool OnPostRequest(const Request& request, Peer& peer);
  bool OnPostChat(const std::string& said, Peer& peer);
  void SendStorageCount(Peer& peer) const;
  // The fighting (demo_combat.cpp): attacks, skills cast on actors, the ground and oneself, and
  // the monster's death and return; false for a request of another kind.
  bool OnCombatRequest(const Request& request, Peer& peer);
  // What the fighting shows at map entry: the skill list.
  void SendCombatEntry(Peer& peer) const;
  // The events due by now.
  void OnCombatTick(Peer& peer);
  // One blow of the character at the monster, and its blow back.
  void Strike(Peer& peer);
  // The monster takes `damage`; true when it died of it (then the experience is given and its
  // return is due).
  bool Hurt(Peer& peer, int32_t damage);
  void GainExperience(Peer& peer);
  // A cast taking effect: the bolt's hits, the wall's units, the guard's status.
  void BoltLands(Peer& peer, uint16_t skill, int hits, uint32_t target);
  void LayWall(Peer& peer, uint16_t skill, int level, int x, int y);
  void Endure(Peer& peer, int level);
  // The gear's requests (wear, take off, raise a stat, the pet's and the companion's); false
  // for a request of another kind.
  bool OnGearRequest(const Request& request, Peer& peer);
  // What the gear shows at map entry: the inventory lists and the status, and the pet and the
  // companion where they are out (after a change of map).
  void SendGearEntry(Peer& peer);
  // The pet's or the companion's entry beside the character, with its state.
  void ShowPet(Peer& peer);
  void ShowCompanion(Peer& peer);
  void SendEquipList(Peer& peer) const;
  void SendPetInfo(Peer& peer) const;
  void SendCompanionProperty(Peer& peer) const;
  // A piece of pet food eaten: false when none is left.
  bool TakeFood(Peer& peer);
  // The name of the pet or the companion while out ("" for another id).
  std::string GearActorName(uint32_t id) const;
  // After the character's walk: its pet walks to the cell beside its destination.
  void FollowOwner(Peer& peer);
  // The incubator and the pet food go into the inventory (once).
  void HandOverPetThings(Peer& peer);
  // A chat line that names the pet hands over the pet's things; one that names the companion
  // calls it. False when the line names neither.
  bool OnGearChat(const std::string& said, Peer& peer);
  void EndTrade();
  // The limit and the weight carried, each when it differs from what the client was last told
  // (both after the map is loaded).
  void SendWeight(Peer& peer);
  // Every request, then the weight where it changed.
  void HandleRequest(const Request& request, Peer& peer);
  // A card used and the item chosen for it, the magnifier used and the item appraised, the
  // weapon chosen to refine, the item chosen to repair (demo_cards.cpp); false for a request of another kind or another
  // item used.
  bool OnCardRequest(const Request& request, Peer& peer);
  // A chat line that names the appraisal hands over the magnifiers and the unappraised buckler,
  // one that names the refining lists the weapons, one that names the repairs the damaged gear;
  // false when the line names none of them.
  bool OnCardChat(const std::string& said, Peer& peer);
  // The guide's talk and the quest window's requests (demo_npc.cpp); false for a request of
  // another kind or a talk with another NPC.
  bool OnNpcRequest(const Request& request, Peer& peer);
  // The quests held and their hunts, at map entry.
  void SendQuestEntry(Peer& peer) const;
  // The guide's menu answered.
  void OnGuideChoice(uint8_t choice, Peer& peer);

  std::function<void(const std::string&)> m_log;
  std::mt19937 m_random;
  std::vector<Actor> m_actors;
  uint32_t m_accountId = 0;
  std::string m_name;
  int m_x = 0, m_y = 0;
  // Where the character entered the home map: where a restart in place brings it back.
  int m_entryX = 0, m_entryY = 0;
  int m_itemX = 0, m_itemY = 0;
  bool m_itemOnGround = true;
  bool m_entered = false;
  bool m_still = false;
  uint32_t m_nextWander = 0;
  int m_wanders = 0;
  uint32_t m_tick = 0;
  int32_t m_zeny = kStartZeny;
  std::map<uint16_t, Held> m_inventory, m_storage;
  std::map<uint16_t, Goods> m_stall;
  // The trade with the first character: open, the items and money offered (inventory index ->
  // count), whether the character confirmed its side.
  bool m_trading = false, m_tradeConfirmed = false;
  std::map<uint16_t, int32_t> m_offered;
  int32_t m_offeredZeny = 0;
  DemoCombat m_combat;
  Room m_room;
  uint32_t m_joinedRoom = 0;
  std::vector<Friend> m_friends;
  uint32_t m_guildId = 0;
  std::string m_guildName, m_noticeSubject, m_noticeText;
  // Where the talk with the guide stands: the answer it waits for.
  enum class Talk { None, Greeting, Menu, AskNumber, Number, AskText, Text, Done };
  Talk m_talk = Talk::None;
  std::map<uint32_t, Quest> m_quests;
  std::string m_homeMap = "demo", m_mapName = "demo";
  // The portal a walk ends on and when the character gets there.
  bool m_warps = false;
  const Portal* m_warp = nullptr;
  uint32_t m_warpAt = 0;
  DemoPost m_post;
  DemoGear m_gear;
  DemoCards m_cards;
  // The weight and limit the client was last told (-1: not yet, the map is not loaded).
  int32_t m_sentWeight = -1, m_sentMaxWeight = -1;
  bool m_mapLoaded = false;
};

}  // namespace testserver
