// The demo map's gear, status and companions: the inventory lists and the status at map entry,
// wearing and taking off the data kit's sword, helm and jacket (the answer, the look change and
// the equipment list again), raising a stat, the pet (a chat line naming it hands over an
// incubator and food; the incubator used gives the egg choice, the egg chosen hatches it; it
// follows the character's walks; feeding, performing, its emotions, renaming and back into the
// egg) and the homunculus companion a chat line calls (its entry and state, so the client runs its
// AI script, whose moves the map answers); both come along to the next map. Other players see a
// look change (DemoPlayers).
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "core/byte_order.h"
#include "datakit/gear_kit.h"
#include "testserver/demo_map.h"
#include "testserver/demo_players.h"

namespace testserver {

namespace {

// Requests.
constexpr uint16_t kUseItem = 0x009f, kWear = 0x00a9, kTakeOff = 0x00ab, kStatusUp = 0x00bb,
                   kPetCommand = 0x01a1, kPetRename = 0x01a5, kEggChosen = 0x01a7,
                   kPetEmotion = 0x01a9, kCompanionCommand = 0x022d, kCompanionMove = 0x0232,
                   kCompanionAttack = 0x0233, kCompanionToOwner = 0x0234, kGearMapLoaded = 0x007d;
// Answers.
constexpr uint16_t kNormalList = 0x00a3, kEquipList = 0x00a4, kUseAck = 0x00a8, kWearAck = 0x00aa,
                   kTakeOffAck = 0x00ac, kItemGone = 0x00af, kStatusValue = 0x00b0,
                   kStatusUpAck = 0x00bc, kAllStatus = 0x00bd, kStatusCost = 0x00be,
                   kGearVanish = 0x0080, kGearMove = 0x0086, kPetInfo = 0x01a2,
                   kPetFed = 0x01a3, kPetState = 0x01a4, kEggList = 0x01a6, kPetTalk = 0x01aa,
                   kLookChange = 0x01d7, kCompanionProperty = 0x022e, kCompanionFed = 0x022f,
                   kCompanionChange = 0x0230;
// A stat's number on the wire runs from 13 to 18. The number under which its cost is sent sits 19
// higher, so stat 15 has its cost at 32 + 15 - 13 = 34.
constexpr uint16_t kStatusPointsVar = 9, kFirstStat = 13, kFirstCostVar = 32;
// A stat can be raised from 98 to 99, but a request at 99 is refused.
constexpr int kMostStat = 99;
// Look parts: the weapon, the headgears.
constexpr uint8_t kWeaponPart = 2, kBottomPart = 3, kTopPart = 4, kMidPart = 5;
// These are bits. A piece's location may hold several at once, so places are tested with &, not
// ==.
constexpr uint16_t kBottomPlace = 0x0001, kTopPlace = 0x0100, kMidPlace = 0x0200;
constexpr uint8_t kWeaponType = 4, kPetObject = 7, kCompanionObject = 9;
// The class value that marks a monster as a pet (the client's pet pick and menu).
constexpr int16_t kPetClass = 100;
// Pet states: its id, intimacy, fullness, accessory.
constexpr uint8_t kPetIdState = 0, kPetIntimacyState = 1, kPetHungerState = 2,
                  kPetAccessoryState = 3;
// One feeding adds the gain to both fullness and intimacy of the pet, but only to the fullness of
// the companion.
constexpr int kFeedGain = 20, kPerformEmotion = 3;
constexpr int kMostHunger = 100, kMostIntimacy = 1000;
// Companion changes: its id, fullness.
constexpr uint8_t kCompanionIdKind = 0, kCompanionHungerKind = 2;
// Valid cells run from 0 to 99 on both axes; OnMap keeps one cell further in on each side.
constexpr int kGearMapCells = 100;

// The buffer starts as zeros, and the senders count on it: a field they don't write goes out as 0,
// such as the result byte of a refusal. The size must be the packet's full length and at least 2,
// for the id.
Bytes GearPacket(uint16_t id, size_t size) {
  Bytes b(size, 0);
  WriteU16(b.data(), id);
  return b;
}

// Using, wearing and taking off share this layout: index, then a count or the places, then 1 for
// done or 0 for refused.
Bytes Ack(uint16_t id, uint16_t index, uint16_t value, uint8_t result) {
  Bytes b = GearPacket(id, 7);
  WriteU16(&b[2], index);
  WriteU16(&b[4], value);
  b[6] = result;
  return b;
}

// The value's meaning depends on the state: an amount for intimacy and fullness, and 0 when the
// accessory comes off.
Bytes PetState(uint8_t state, uint32_t value) {
  Bytes b = GearPacket(kPetState, 11);
  b[2] = state;
  WriteU32(&b[3], DemoGear::kPetId);
  WriteU32(&b[7], value);
  return b;
}

// The pet's talk: an emotion below 50000.
Bytes PetTalk(uint32_t value) {
  Bytes b = GearPacket(kPetTalk, 10);
  WriteU32(&b[2], DemoGear::kPetId);
  WriteU32(&b[6], value);
  return b;
}

// An actor's walk from one cell to another.
Bytes Walk(uint32_t id, int fromX, int fromY, int toX, int toY, uint32_t tick) {
  Bytes b = GearPacket(kGearMove, 16);
  WriteU32(&b[2], id);
  PackMove(fromX, fromY, toX, toY, &b[6]);
  WriteU32(&b[12], tick);
  return b;
}

// The last byte, the kind of vanishing, stays 0.
Bytes Vanish(uint32_t id) {
  Bytes b = GearPacket(kGearVanish, 7);
  WriteU32(&b[2], id);
  return b;
}

// An item the kit doesn't know is named by its number, so the log lines work for any id.
std::string NameOf(uint16_t itemId) {
  const datakit::GearItem* item = datakit::FindGearItem(itemId);
  return item ? item->name : std::to_string(itemId);
}

// The look part that a worn piece changes and its value there; part 0 for none (the body's).
std::pair<uint8_t, uint32_t> LookOf(const DemoGear::Piece& piece) {
  // The weapon's look is its item id, while headgear is shown by the view number from the kit. The
  // type is tested first, so a weapon never falls through to the place bits.
  if (piece.type == kWeaponType) return {kWeaponPart, piece.itemId};
  const datakit::GearItem* item = datakit::FindGearItem(piece.itemId);
  const uint32_t view = item ? item->view : 0;
  // The first match wins: a piece covering both top and middle (0x0300) changes only the top part.
  if (piece.location & kTopPlace) return {kTopPart, view};
  if (piece.location & kMidPlace) return {kMidPart, view};
  if (piece.location & kBottomPlace) return {kBottomPart, view};
  return {0, 0};
}

std::string Hex4(uint32_t v) {
  // "0x", four digits and the ending zero take 7 of the 8 bytes. The mask keeps larger values from
  // needing more digits.
  char text[8];
  std::snprintf(text, sizeof text, "0x%04x", v & 0xFFFF);
  return text;
}

// Clamps to 1..98, so a spot worked out beside a character at the edge stays on the map: 98 + 1
// gives 98, and 3 - 4 gives 1.
int OnMap(int v) { return std::clamp(v, 1, kGearMapCells - 2); }

}  // namespace

// Matches whole words without regard to case: "My Pet!" contains "pet", but "pets" does not. The
// word passed in must be lower case letters only, since just the said text is lowered and split at
// everything else.
bool SaysWord(const std::string& said, const std::string& word) {
  std::string current;
  // Runs one step past the end, where a space stands in, so that a word ending the line is
  // compared too.
  for (size_t i = 0; i <= said.size(); ++i) {
    // The cast matters: std::isalpha is undefined for negative values, which a plain char above
    // 127 may be.
    const unsigned char c = i < said.size() ? static_cast<unsigned char>(said[i]) : ' ';
    if (std::isalpha(c)) {
      current += char(std::tolower(c));
    } else {
      if (current == word) return true;
      current.clear();
    }
  }
  return false;
}

// The kit's items in the order of their indexes: sword, helm, jacket, egg, incubator, food.
static DemoGear::Piece PieceOf(size_t item, int32_t count) {
  // at() throws if the kit has fewer items than the position asked for, instead of reading past
  // its end.
  const datakit::GearItem& g = datakit::DemoGearItems().at(item);
  return {g.id, g.type, g.location, 0, count};
}

std::map<uint16_t, DemoGear::Piece> DemoGear::StartPieces() {
  std::map<uint16_t, Piece> pieces;
  // Subtracting kSword turns an inventory index into a position in the kit, so the index constants
  // must stay consecutive and in the kit's order. Incubator and food are left out here;
  // HandOverPetThings adds them.
  for (uint16_t index = kSword; index <= kEgg; ++index) pieces[index] = PieceOf(index - kSword, 1);
  return pieces;
}

Bytes DemoMap::LookChange(uint32_t actorId, uint8_t part, uint32_t value) {
  Bytes b = GearPacket(kLookChange, 11);
  WriteU32(&b[2], actorId);
  b[6] = part;
  WriteU32(&b[7], value);
  return b;
}

// Lists the pieces that have a place to be worn, worn or not. Pieces without one go into the plain
// list of SendGearEntry, so each piece shows up in exactly one of the two.
void DemoMap::SendEquipList(Peer& peer) const {
  size_t n = 0;
  // Counts first because the packet's length has to be known before filling. The test must agree
  // with the skip in the loop below, or the writes would not fit the buffer. Three pieces give 4 +
  // 20 * 3 = 64 bytes.
  for (const auto& [index, piece] : m_gear.pieces) n += piece.location != 0;
  Bytes b = GearPacket(kEquipList, 4 + 20 * n);
  WriteU16(&b[2], uint16_t(b.size()));
  size_t at = 4;
  for (const auto& [index, piece] : m_gear.pieces) {
    if (piece.location == 0) continue;
    WriteU16(&b[at], index);
    WriteU16(&b[at + 2], piece.itemId);
    b[at + 4] = piece.type;
    b[at + 5] = piece.identified ? 1 : 0;
    WriteU16(&b[at + 6], piece.location);
    WriteU16(&b[at + 8], piece.worn);
    b[at + 10] = piece.damaged ? 1 : 0;
    b[at + 11] = piece.refine;
    // Four card slots of two bytes fill the last 8 of the entry's 20 bytes.
    for (size_t c = 0; c < 4; ++c) WriteU16(&b[at + 12 + 2 * c], piece.cards[c]);
    at += 20;
  }
  peer.Send(b);
}

// Sends the whole state anew from the stored fields: plain items, equipment, status, then
// whichever of pet and companion is out.
void DemoMap::SendGearEntry(Peer& peer) {
  // The plain items: the dealing's and the pet's things.
  std::vector<std::pair<uint16_t, Held>> plain(m_inventory.begin(), m_inventory.end());
  // Runs parallel to plain: types[i] belongs to plain[i]. Whatever is added to one must be added
  // to the other in the same order.
  std::vector<uint8_t> types;
  for (const auto& [index, held] : m_inventory) types.push_back(ItemType(held.itemId));
  for (const auto& [index, piece] : m_gear.pieces)
    if (piece.location == 0) {
      plain.push_back({index, {piece.itemId, piece.count}});
      types.push_back(piece.type);
    }
  // The indexes of the inventory, the gear and these things go into one list, so they must not
  // overlap; nothing here checks for duplicates.
  for (const auto& [index, thing] : m_cards.things) {
    plain.push_back({index, {thing.itemId, thing.count}});
    types.push_back(thing.type);
  }
  Bytes list = GearPacket(kNormalList, 4 + 10 * plain.size());
  WriteU16(&list[2], uint16_t(list.size()));
  for (size_t i = 0; i < plain.size(); ++i) {
    const size_t at = 4 + 10 * i;
    WriteU16(&list[at], plain[i].first);
    WriteU16(&list[at + 2], plain[i].second.itemId);
    list[at + 4] = types[i];
    // Plain items are always sent as identified.
    list[at + 5] = 1;
    WriteU16(&list[at + 6], uint16_t(plain[i].second.count));
  }
  peer.Send(list);
  SendEquipList(peer);
  // The stats, their costs and the points to spend; the derived values follow the stats.
  Bytes status = GearPacket(kAllStatus, 44);
  WriteU16(&status[2], uint16_t(m_gear.statusPoints));
  for (int i = 0; i < 6; ++i) {
    // Each stat takes two bytes, its value and then the cost of the next step, which fills bytes 4
    // to 15.
    status[size_t(4 + 2 * i)] = uint8_t(m_gear.stats[i]);
    status[size_t(5 + 2 * i)] = uint8_t(DemoGear::RaiseCost(m_gear.stats[i]));
  }
  const int str = m_gear.stats[0], agi = m_gear.stats[1], vit = m_gear.stats[2],
            intel = m_gear.stats[3], dex = m_gear.stats[4], luk = m_gear.stats[5];
  // The order is the packet's order, and the zeros hold places that must not be dropped. Fourteen
  // values of two bytes from offset 16 end exactly at 44. With luk at 9, the twelfth value is 1 +
  // 9 / 3 = 4.
  const int derived[] = {str * 2, 0, intel * 2, intel, vit, 0, intel, 0, dex + 1, agi + 1, 0,
                         1 + luk / 3, 150, 0};
  for (size_t i = 0; i < std::size(derived); ++i)
    WriteU16(&status[16 + 2 * i], uint16_t(derived[i]));
  peer.Send(status);
  // After a change of map the pet and the companion come along.
  if (m_gear.petOut) ShowPet(peer);
  if (m_gear.companionCalled) ShowCompanion(peer);
}

// True means the request is dealt with, even if it was refused or too short; false leaves it for
// other handlers. Each case checks the size before it reads a field.
bool DemoMap::OnGearRequest(const Request& r, Peer& peer) {
  if (!m_entered) return false;
  const Bytes& p = r.bytes;
  DemoGear& g = m_gear;
  switch (r.id) {
    case kWear: {
      if (p.size() < 6) return true;
      const uint16_t index = ReadU16(&p[2]), place = ReadU16(&p[4]);
      auto it = g.pieces.find(index);
      std::string line = "map: 0x00a9 wear index=" + std::to_string(index) + " at " + Hex4(place);
      // An unappraised piece is not worn.
      if (it == g.pieces.end() || (it->second.location & place) == 0 || !it->second.identified) {
        Log(line + ": refused");
        // The refusal is answered too, with no places and result 0, and nothing in the gear has
        // changed by then.
        peer.Send(Ack(kWearAck, index, 0, 0));
        return true;
      }
      DemoGear::Piece& piece = it->second;
      // What was worn in the same places comes off first.
      for (auto& [i, other] : g.pieces)
        if (i != index && (other.worn & piece.location)) other.worn = 0;
      // The piece takes all its places, not just the one asked for: location 0x0300 asked for at
      // 0x0200 is worn at 0x0300. That is why the loop above clears by location as well.
      piece.worn = piece.location;
      Log(line + ": " + NameOf(piece.itemId) + " worn");
      peer.Send(Ack(kWearAck, index, piece.worn, 1));
      if (const auto [part, value] = LookOf(piece); part != 0) {
        // The stored look is what RelayLooks compares and what newcomers are sent, so it has to
        // change together with the packet to the player.
        g.looks[part] = value;
        peer.Send(LookChange(m_accountId, part, value));
      }
      // The answer names only the piece put on; the full list also tells the client which pieces
      // came off for it.
      SendEquipList(peer);
      return true;
    }
    case kTakeOff: {
      if (p.size() < 4) return true;
      const uint16_t index = ReadU16(&p[2]);
      auto it = g.pieces.find(index);
      std::string line = "map: 0x00ab take off index=" + std::to_string(index);
      if (it == g.pieces.end() || it->second.worn == 0) {
        Log(line + ": not worn");
        peer.Send(Ack(kTakeOffAck, index, 0, 0));
        return true;
      }
      DemoGear::Piece& piece = it->second;
      // Kept before it is cleared, because the answer has to name the places that became free.
      const uint16_t freed = piece.worn;
      piece.worn = 0;
      Log(line + ": " + NameOf(piece.itemId) + " taken off");
      peer.Send(Ack(kTakeOffAck, index, freed, 1));
      if (const uint8_t part = LookOf(piece).first; part != 0) {
        // Set to 0 instead of erased: RelayLooks goes through the present looks, so an erased part
        // would never be reported to the others as taken off.
        g.looks[part] = 0;
        peer.Send(LookChange(m_accountId, part, 0));
      }
      SendEquipList(peer);
      return true;
    }
    case kStatusUp: {
      if (p.size() < 5) return true;
      const uint16_t var = ReadU16(&p[2]);
      std::string line = "map: 0x00bb raise stat " + std::to_string(var);
      // Keeps the index into the six stats within 0 to 5.
      if (var < kFirstStat || var >= kFirstStat + 6) {
        Log(line + ": no such stat");
        return true;
      }
      // A reference into the stats, so the increment below changes the stored value. The cost is
      // taken now, as the price of leaving the old value; after the increment it would be the next
      // step's price.
      int& value = g.stats[var - kFirstStat];
      const int cost = DemoGear::RaiseCost(value);
      Bytes ack = GearPacket(kStatusUpAck, 6);
      WriteU16(&ack[2], var);
      // The amount in the request only has to be above zero; each request raises the stat by a
      // single step.
      if (p[4] == 0 || value >= kMostStat || g.statusPoints < cost) {
        // A refusal carries the unchanged value, and the result byte stays 0.
        ack[5] = uint8_t(value);
        Log(line + ": refused, " + std::to_string(g.statusPoints) + " points left");
        peer.Send(ack);
        return true;
      }
      ++value;
      g.statusPoints -= cost;
      ack[4] = 1;
      ack[5] = uint8_t(value);
      Log(line + " to " + std::to_string(value) + ", " + std::to_string(g.statusPoints) +
          " points left");
      peer.Send(ack);
      Bytes points = GearPacket(kStatusValue, 8);
      WriteU16(&points[2], kStatusPointsVar);
      WriteU32(&points[4], uint32_t(g.statusPoints));
      peer.Send(points);
      // The next step's cost may differ from the one just paid, so it is worked out again from the
      // raised value.
      Bytes newCost = GearPacket(kStatusCost, 5);
      WriteU16(&newCost[2], uint16_t(kFirstCostVar + var - kFirstStat));
      newCost[4] = uint8_t(DemoGear::RaiseCost(value));
      peer.Send(newCost);
      return true;
    }
    case kUseItem: {
      // Unlike the other short requests this one is passed on, since using items is shared with
      // other handlers.
      if (p.size() < 6) return false;
      const uint16_t index = ReadU16(&p[4]);
      auto it = g.pieces.find(index);
      if (it == g.pieces.end()) return false;  // not a piece of the gear: another part's
      DemoGear::Piece& piece = it->second;
      std::string line = "map: 0x009f use index=" + std::to_string(index) + " (" +
                         NameOf(piece.itemId) + ")";
      const bool incubator = index == DemoGear::kIncubator;
      // Only the incubator does anything, and only with an egg present and no pet out. In the
      // other cases the count goes back unchanged with result 0, and nothing is used up.
      if (!incubator || g.petOut || !g.pieces.count(DemoGear::kEgg)) {
        Log(line + ": nothing happens");
        peer.Send(Ack(kUseAck, index, uint16_t(piece.count), 0));
        return true;
      }
      Log(line + ": the egg list");
      // The count is copied out because erasing the entry leaves piece and it dangling; after the
      // next line only left may be used.
      const int32_t left = --piece.count;
      if (left <= 0) g.pieces.erase(it);
      peer.Send(Ack(kUseAck, index, uint16_t(left), 1));
      // The list holds a single egg: four bytes of head and one index.
      Bytes eggs = GearPacket(kEggList, 6);
      WriteU16(&eggs[2], uint16_t(eggs.size()));
      WriteU16(&eggs[4], DemoGear::kEgg);
      peer.Send(eggs);
      return true;
    }
    case kEggChosen: {
      if (p.size() < 4) return true;
      const uint16_t index = ReadU16(&p[2]);
      std::string line = "map: 0x01a7 egg index=" + std::to_string(index);
      // Checked afresh, since the choice is a separate request from the incubator's use. The egg
      // itself stays among the pieces while the pet is out.
      if (index != DemoGear::kEgg || !g.pieces.count(index) || g.petOut) {
        Log(line + ": nothing hatches");
        return true;
      }
      g.petOut = true;
      Log(line + ": " + g.petName + " hatches");
      ShowPet(peer);
      return true;
    }
    case kPetCommand: {
      if (p.size() < 3) return true;
      const uint8_t command = p[2];
      std::string line = "map: 0x01a1 pet command " + std::to_string(command);
      if (!g.petOut) {
        Log(line + ": no pet out");
        return true;
      }
      switch (command) {
        case 0:
          Log(line + " (information)");
          SendPetInfo(peer);
          return true;
        case 1: {
          Bytes fed = GearPacket(kPetFed, 5);
          WriteU16(&fed[3], 537);
          // TakeFood has already used up the food and told the client when it returns true.
          // Without food the answer goes out with result 0 and the pet's values stay as they are.
          if (!TakeFood(peer)) {
            Log(line + " (feed): no food");
            peer.Send(fed);
            return true;
          }
          // Capped, so feeding at 90 gives 100, not 110. The food is used up even when the pet is
          // already full.
          g.petHunger = std::min(kMostHunger, g.petHunger + kFeedGain);
          g.petIntimacy = std::min(kMostIntimacy, g.petIntimacy + kFeedGain);
          Log(line + " (feed): fullness " + std::to_string(g.petHunger));
          fed[2] = 1;
          peer.Send(fed);
          peer.Send(PetState(kPetHungerState, uint32_t(g.petHunger)));
          peer.Send(PetState(kPetIntimacyState, uint32_t(g.petIntimacy)));
          return true;
        }
        case 2: {
          Log(line + " (perform)");
          peer.Send(PetTalk(kPerformEmotion));
          return true;
        }
        case 3:
          Log(line + " (back into the egg)");
          // Only the flag changes. Name, fullness and intimacy stay in the gear and are shown
          // again when the pet next hatches.
          g.petOut = false;
          peer.Send(Vanish(DemoGear::kPetId));
          return true;
        case 4:
          Log(line + " (accessory off)");
          peer.Send(PetState(kPetAccessoryState, 0));
          return true;
        default:
          Log(line + ": unknown");
          return true;
      }
    }
    case kPetEmotion: {
      if (p.size() < 6) return true;
      const uint32_t emotion = ReadU32(&p[2]);
      Log("map: 0x01a9 pet emotion " + std::to_string(emotion));
      // The emotion goes back to the client as the pet's talk, and only while the pet is out.
      if (g.petOut) peer.Send(PetTalk(emotion));
      return true;
    }
    case kPetRename: {
      if (p.size() < 26) return true;
      std::string name(p.begin() + 2, p.begin() + 26);
      // The field is 24 bytes wide and padded with zeros; this cuts the name at the first one.
      // c_str() adds an ending zero, so a name filling all 24 bytes is measured correctly too.
      name.resize(std::strlen(name.c_str()));
      Log("map: 0x01a5 pet renamed \"" + name + "\"");
      if (!g.petOut || name.empty()) return true;
      g.petName = name;
      // Sent along in the pet's information, where byte 26 tells the client that the pet has been
      // renamed.
      g.petRenamed = true;
      SendPetInfo(peer);
      return true;
    }
    case kCompanionCommand: {
      if (p.size() < 5) return true;
      // The command is at byte 4 here, not at byte 2 as in the pet's request.
      const uint8_t command = p[4];
      std::string line = "map: 0x022d companion command " + std::to_string(command);
      if (!g.companionCalled) {
        Log(line + ": no companion out");
        return true;
      }
      if (command == 0) {
        Log(line + " (information)");
        SendCompanionProperty(peer);
      } else if (command == 1) {
        Bytes fed = GearPacket(kCompanionFed, 5);
        WriteU16(&fed[3], 537);
        if (TakeFood(peer)) {
          g.companionHunger = std::min(kMostHunger, g.companionHunger + kFeedGain);
          fed[2] = 1;
        }
        Log(line + " (feed): fullness " + std::to_string(g.companionHunger));
        peer.Send(fed);
        Bytes change = GearPacket(kCompanionChange, 12);
        change[3] = kCompanionHungerKind;
        WriteU32(&change[4], DemoGear::kCompanionId);
        WriteU32(&change[8], uint32_t(g.companionHunger));
        // The new fullness is sent only if food was taken; otherwise the answer with result 0
        // stands alone.
        if (fed[2]) peer.Send(change);
      } else if (command == 2) {
        Log(line + " (rest)");
        // The fullness is kept, so a companion called again later is as hungry as it was.
        g.companionCalled = false;
        peer.Send(Vanish(DemoGear::kCompanionId));
      } else {
        Log(line + ": unknown");
      }
      return true;
    }
    case kCompanionMove:
    case kCompanionToOwner: {
      if (p.size() < 6) return true;
      const uint32_t id = ReadU32(&p[2]);
      // The goal when it is called to its owner: the diagonal neighbour cell, held on the map. A
      // move request replaces it with its own cell.
      int x = OnMap(m_x + 1), y = OnMap(m_y + 1);
      if (r.id == kCompanionMove) {
        if (p.size() < 9) return true;
        // Ten bits each for x and y, packed across three bytes. Bytes 0x0C 0x83 0x40 give x = 12 *
        // 4 + 2 = 50 and y = 3 * 16 + 4 = 52.
        x = p[6] * 4 + (p[7] >> 6), y = (p[7] & 0x3F) * 16 + (p[8] >> 4);
      }
      Log("map: " + HexId(r.id) + " companion moves to " + std::to_string(x) + "," +
          std::to_string(y));
      // Ten bits reach 1023, far beyond the map, so the upper bound must be tested; negative
      // values can't occur.
      if (!g.companionCalled || id != DemoGear::kCompanionId || x >= kGearMapCells || y >= kGearMapCells)
        return true;
      // The walk starts at the stored cell, so the stored position may change only after the
      // packet is built.
      peer.Send(Walk(id, g.companionX, g.companionY, x, y, m_tick));
      g.companionX = x, g.companionY = y;
      return true;
    }
    case kCompanionAttack: {
      // The target is only logged, with 0 standing for a request too short to hold one.
      const uint32_t target = p.size() >= 10 ? ReadU32(&p[6]) : 0;
      Log("map: 0x0233 companion attacks id=" + std::to_string(target));
      return true;
    }
    default:
      return false;
  }
}

// Takes one food for the pet or the companion and tells the client. False means there was none,
// and then nothing is sent or changed.
bool DemoMap::TakeFood(Peer& peer) {
  auto it = m_gear.pieces.find(DemoGear::kFood);
  if (it == m_gear.pieces.end() || it->second.count <= 0) return false;
  // The last one removes the entry, so later item lists don't show an empty stack.
  if (--it->second.count == 0) m_gear.pieces.erase(it);
  Bytes gone = GearPacket(kItemGone, 6);
  WriteU16(&gone[2], DemoGear::kFood);
  WriteU16(&gone[4], 1);
  peer.Send(gone);
  return true;
}

void DemoMap::SendPetInfo(Peer& peer) const {
  Bytes b = GearPacket(kPetInfo, 35);
  // At most 23 of the field's 24 bytes are filled, so the name always ends in a zero. A rename may
  // store 24 characters; the last is then not shown here.
  std::memcpy(&b[2], m_gear.petName.data(), std::min<size_t>(m_gear.petName.size(), 23));
  b[26] = m_gear.petRenamed ? 1 : 0;
  WriteU16(&b[27], 1);  // level
  WriteU16(&b[29], uint16_t(m_gear.petHunger));
  WriteU16(&b[31], uint16_t(m_gear.petIntimacy));
  peer.Send(b);
}

// Apart from the fullness, the values are fixed. The gaps between the offsets are fields left at
// 0.
void DemoMap::SendCompanionProperty(Peer& peer) const {
  Bytes b = GearPacket(kCompanionProperty, 71);
  const std::string name = "Lif";
  std::memcpy(&b[2], name.data(), name.size());
  WriteU16(&b[27], 1);  // level
  WriteU16(&b[29], uint16_t(m_gear.companionHunger));
  WriteU16(&b[31], 250);  // intimacy
  // Attack, magic attack, hit, critical, defence, magic defence, flee, attack speed.
  const int values[8] = {12, 8, 10, 1, 4, 2, 9, 150};
  // Fills bytes 35 to 50, right up to the hit points at 51.
  for (size_t i = 0; i < 8; ++i) WriteU16(&b[35 + 2 * i], uint16_t(values[i]));
  WriteU16(&b[51], 60);  // hit points
  WriteU16(&b[53], 60);
  WriteU16(&b[55], 20);  // spell points
  WriteU16(&b[57], 20);
  WriteU32(&b[63], 100);  // the next level's experience
  WriteU16(&b[69], 2);    // the AI's range
  peer.Send(b);
}

bool DemoMap::OnGearChat(const std::string& said, Peer& peer) {
  // The pet is looked for first, so a line with both words hands over the pet's things and doesn't
  // call the companion.
  if (SaysWord(said, "pet")) {
    HandOverPetThings(peer);
    return true;
  }
  if (!SaysWord(said, "companion")) return false;
  DemoGear& g = m_gear;
  if (g.companionCalled) {
    Log("map: the companion is out already");
    return true;
  }
  g.companionCalled = true;
  ShowCompanion(peer);
  Log("map: companion Lif called, id=" + std::to_string(DemoGear::kCompanionId) + " at " +
      std::to_string(g.companionX) + "," + std::to_string(g.companionY));
  return true;
}

void DemoMap::ShowPet(Peer& peer) {
  DemoGear& g = m_gear;
  // Placed anew beside the character each time, and remembered because the next walk in
  // FollowOwner starts from this cell.
  g.petX = OnMap(m_x + 1), g.petY = OnMap(m_y + 1);
  peer.Send(StandEntry(
      {DemoGear::kPetId, g.petName, DemoGear::kPetJob, kPetClass, 0, g.petX, g.petY, kPetObject}));
  peer.Send(PetState(kPetIdState, 0));
  SendPetInfo(peer);
}

void DemoMap::ShowCompanion(Peer& peer) {
  DemoGear& g = m_gear;
  // Far enough from the character that its AI follows at once.
  g.companionX = OnMap(m_x - 4), g.companionY = OnMap(m_y + 2);
  Bytes change = GearPacket(kCompanionChange, 12);
  change[3] = kCompanionIdKind;
  WriteU32(&change[4], DemoGear::kCompanionId);
  // The same packet goes out before and after the entry, so it must stay unchanged in between.
  peer.Send(change);
  peer.Send(StandEntry({DemoGear::kCompanionId, "Lif", DemoGear::kCompanionJob, 0, 0,
                        g.companionX, g.companionY, kCompanionObject}));
  peer.Send(change);  // now in sight: the client takes its job
  SendCompanionProperty(peer);
}

// Gives a name only while the actor is out. An empty string means that the id is not one of these
// two.
std::string DemoMap::GearActorName(uint32_t id) const {
  if (id == DemoGear::kPetId && m_gear.petOut) return m_gear.petName;
  if (id == DemoGear::kCompanionId && m_gear.companionCalled) return "Lif";
  return "";
}

void DemoMap::FollowOwner(Peer& peer) {
  DemoGear& g = m_gear;
  if (!g.petOut) return;
  // Reads the character's position as it stands at the call, so that must be updated first. With
  // the character at 20,30 the pet walks to 21,31.
  const int x = OnMap(m_x + 1), y = OnMap(m_y + 1);
  peer.Send(Walk(DemoGear::kPetId, g.petX, g.petY, x, y, m_tick));
  g.petX = x, g.petY = y;
}

void DemoMap::HandOverPetThings(Peer& peer) {
  DemoGear& g = m_gear;
  // Things are given once for this gear: food that has been eaten is not replaced by asking again.
  if (g.petThingsGiven) {
    Log("map: the pet's things were handed over already");
    return;
  }
  g.petThingsGiven = true;
  // The first actor is named as the giver; the test avoids reading from an empty list.
  Log("map: " + (m_actors.empty() ? std::string("someone") : m_actors[0].name) +
      " hands over a pet incubator and five pet foods");
  for (const auto& [index, count] : {std::pair{DemoGear::kIncubator, 1}, {DemoGear::kFood, 5}}) {
    // Both indexes have to follow kSword in the kit's order, as in StartPieces, for the
    // subtraction to find the right item.
    const DemoGear::Piece piece = PieceOf(index - DemoGear::kSword, count);
    g.pieces[index] = piece;
    peer.Send(ItemAdded(index, count, piece.itemId, piece.type));
  }
}

// before must be a copy of the looks taken ahead of the request. A reference to the live map would
// show no difference, and nothing would be passed on.
void DemoPlayers::RelayLooks(const Request& r, Player& from,
                             const std::map<uint8_t, uint32_t>& before) {
  const std::map<uint8_t, uint32_t>& looks = from.map->Gear().looks;
  if (r.id == kGearMapLoaded) {
    // The newcomer sees how the others look, and they see how it looks.
    for (Player& p : m_players) {
      // Players not yet shown are left out, and so is the newcomer itself. Looks with value 0 are
      // skipped below, as there is nothing worn to show.
      if (!p.shown || &p == &from) continue;
      for (const auto& [part, value] : p.map->Gear().looks)
        if (value) from.peer->Send(DemoMap::LookChange(p.id, part, value));
      for (const auto& [part, value] : looks)
        if (value) p.peer->Send(DemoMap::LookChange(from.id, part, value));
    }
    return;
  }
  if (!from.shown) return;
  for (const auto& [part, value] : looks) {
    const auto was = before.find(part);
    // A part missing from before counts as changed. A value that went to 0 is passed on as well,
    // so the others see a sword disappear when it is taken off.
    if (was != before.end() && was->second == value) continue;
    ToOthers(from, DemoMap::LookChange(from.id, part, value));
    Log("map: " + from.name + " looks changed (part " + std::to_string(part) + " " +
        std::to_string(value) + "), seen by the others");
  }
}

}  // namespace testserver
