// The demo map's cards and books: a card used is answered with the list of the gear it can go
// into (a weapon in the bag with a slot left), the item chosen takes it (the card leaves the bag,
// the item keeps it in its card words, so the equipment list shows it later too) and the result
// names both. A chat line naming the appraisal hands over a magnifier and an unappraised buckler;
// the magnifier used (its use answered with the user and the count left, or refused when nothing
// is unappraised) lists the unappraised gear, and the piece chosen is appraised. A chat line
// naming the repairs lists the damaged gear (the buckler comes damaged) and the piece chosen is
// repaired (the equipment list shows it whole). A chat line naming the refining lists the weapons
// in the bag; the one chosen goes up a level (its new level
// with the refining's effect, and the result naming it), up to DemoCards::kMostRefine.
#include <string>

#include "core/byte_order.h"
#include "datakit/card_book_kit.h"
#include "testserver/demo_map.h"

namespace testserver {

namespace {

// Requests.
constexpr uint16_t kCompoundList = 0x017a, kCompound = 0x017c, kUseThing = 0x009f,
                   kAppraise = 0x0178, kRefine = 0x0222, kRepair = 0x01fd;
// Answers.
constexpr uint16_t kCompoundListAck = 0x017b, kCompoundAck = 0x017d, kUseThingAck = 0x01c8,
                   kAppraiseList = 0x0177, kAppraiseAck = 0x0179, kRefineList = 0x0221,
                   kRefineAck = 0x0223, kItemRefined = 0x0188, kRepairList = 0x01fc,
                   kRepairAck = 0x01fe;
constexpr uint8_t kCompounded = 0, kNotCompounded = 1, kAppraised = 0, kNotAppraised = 1;
constexpr uint32_t kRefined = 0, kNotRefined = 1;
constexpr uint16_t kLevelRaised = 0;
constexpr uint8_t kRefinedType = 4;  // weapons are refined
constexpr size_t kRefineEntry = 13, kRepairEntry = 13;
constexpr uint8_t kRepaired = 0, kNotRepaired = 1;
// The composition and appraisal windows' cancel names no item.
constexpr uint16_t kNoIndex = 0xFFFF;

Bytes CardPacket(uint16_t id, size_t size) {
  Bytes b(size, 0);
  WriteU16(b.data(), id);
  return b;
}

std::string ThingName(uint16_t itemId) {
  for (const datakit::GearItem& item : datakit::DemoCardBookItems())
    if (item.id == itemId) return item.name;
  if (const datakit::GearItem* gear = datakit::FindGearItem(itemId)) return gear->name;
  return std::to_string(itemId);
}

// The first free card word of a piece within its slots; -1 when none is left.
int FreeSlot(const DemoGear::Piece& piece) {
  const int slots = datakit::DemoSlotCount(piece.itemId);
  for (int i = 0; i < slots && i < 4; ++i)
    if (piece.cards[i] == 0) return i;
  return -1;
}

// Whether the card can go into the piece: a weapon carried (not worn) with a slot left.
bool Takes(const DemoGear::Piece& piece) {
  return (piece.location & datakit::kDemoCardPlace) != 0 && piece.worn == 0 && FreeSlot(piece) >= 0;
}

// Whether the piece can be refined: a weapon in the bag (not worn).
bool Refinable(const DemoGear::Piece& piece) {
  return piece.type == kRefinedType && piece.worn == 0;
}

}  // namespace

std::map<uint16_t, DemoCards::Thing> DemoCards::StartThings() {
  const auto& items = datakit::DemoCardBookItems();
  return {{kCard, {items.at(0).id, items.at(0).type, kStartCards}},
          {kBook, {items.at(1).id, items.at(1).type, 1}}};
}

bool DemoMap::OnCardRequest(const Request& r, Peer& peer) {
  if (!m_entered) return false;
  const Bytes& p = r.bytes;
  auto& things = m_cards.things;
  switch (r.id) {
    case kUseThing: {
      if (p.size() < 6) return false;
      const uint16_t index = ReadU16(&p[4]);
      const auto it = things.find(index);
      if (it == things.end() || it->second.itemId != datakit::kDemoMagnifierId) return false;
      std::vector<uint16_t> unappraised;
      for (const auto& [i, piece] : m_gear.pieces)
        if (!piece.identified) unappraised.push_back(i);
      const std::string line = "map: 0x009f use index=" + std::to_string(index) + " (" +
                               ThingName(it->second.itemId) + ")";
      const bool used = !unappraised.empty();
      Bytes ack = CardPacket(kUseThingAck, 13);
      WriteU16(&ack[2], index);
      WriteU16(&ack[4], it->second.itemId);
      WriteU32(&ack[6], m_accountId);
      WriteU16(&ack[10], uint16_t(it->second.count - (used ? 1 : 0)));
      ack[12] = used ? 1 : 0;
      if (!used) {
        Log(line + ": nothing to appraise");
        peer.Send(ack);
        return true;
      }
      Log(line + ": " + std::to_string(unappraised.size()) + " item(s) to appraise");
      if (--it->second.count <= 0) things.erase(it);
      peer.Send(ack);
      Bytes list = CardPacket(kAppraiseList, 4 + 2 * unappraised.size());
      WriteU16(&list[2], uint16_t(list.size()));
      for (size_t i = 0; i < unappraised.size(); ++i) WriteU16(&list[4 + 2 * i], unappraised[i]);
      peer.Send(list);
      return true;
    }
    case kAppraise: {
      if (p.size() < 4) return true;
      const uint16_t index = ReadU16(&p[2]);
      const std::string line = "map: 0x0178 appraise index=" + std::to_string(index);
      if (index == kNoIndex) {
        Log(line + ": cancelled");
        return true;
      }
      const auto piece = m_gear.pieces.find(index);
      Bytes ack = CardPacket(kAppraiseAck, 5);
      WriteU16(&ack[2], index);
      if (piece == m_gear.pieces.end() || piece->second.identified) {
        Log(line + ": refused");
        ack[4] = kNotAppraised;
      } else {
        piece->second.identified = true;
        Log(line + ": " + ThingName(piece->second.itemId) + " appraised");
        ack[4] = kAppraised;
      }
      peer.Send(ack);
      return true;
    }
    case kRefine: {
      if (p.size() < 6) return true;
      const uint32_t index = ReadU32(&p[2]);
      const std::string line = "map: 0x0222 refine index=" + std::to_string(int32_t(index));
      if (index == 0xFFFFFFFFu) {
        Log(line + ": cancelled");
        return true;
      }
      const auto piece =
          index <= 0xFFFF ? m_gear.pieces.find(uint16_t(index)) : m_gear.pieces.end();
      if (piece == m_gear.pieces.end() || !Refinable(piece->second)) {
        Log(line + ": not a weapon in the bag");
        return true;
      }
      DemoGear::Piece& weapon = piece->second;
      Bytes ack = CardPacket(kRefineAck, 8);
      WriteU16(&ack[6], weapon.itemId);
      if (weapon.refine >= DemoCards::kMostRefine) {
        Log(line + ": " + ThingName(weapon.itemId) + " stays at +" + std::to_string(weapon.refine));
        WriteU32(&ack[2], kNotRefined);
        peer.Send(ack);
        return true;
      }
      ++weapon.refine;
      Log(line + ": " + ThingName(weapon.itemId) + " refined to +" + std::to_string(weapon.refine));
      // The item's new level (with the refining's effect on the character), then the result.
      Bytes level = CardPacket(kItemRefined, 8);
      WriteU16(&level[2], kLevelRaised);
      WriteU16(&level[4], uint16_t(index));
      WriteU16(&level[6], weapon.refine);
      peer.Send(level);
      WriteU32(&ack[2], kRefined);
      peer.Send(ack);
      return true;
    }
    case kRepair: {
      if (p.size() < 6) return true;
      const uint16_t index = ReadU16(&p[2]), itemId = ReadU16(&p[4]);
      const std::string line = "map: 0x01fd repair index=" + std::to_string(index);
      if (index == kNoIndex) {
        Log(line + ": cancelled");
        return true;
      }
      const auto piece = m_gear.pieces.find(index);
      Bytes ack = CardPacket(kRepairAck, 5);
      WriteU16(&ack[2], index);
      if (piece == m_gear.pieces.end() || piece->second.itemId != itemId ||
          !piece->second.damaged) {
        Log(line + ": refused");
        ack[4] = kNotRepaired;
        peer.Send(ack);
        return true;
      }
      piece->second.damaged = false;
      Log(line + ": " + ThingName(itemId) + " repaired");
      ack[4] = kRepaired;
      peer.Send(ack);
      SendEquipList(peer);
      return true;
    }
    case kCompoundList: {
      if (p.size() < 4) return true;
      const uint16_t card = ReadU16(&p[2]);
      std::string line = "map: 0x017a compound list for index=" + std::to_string(card);
      const auto it = things.find(card);
      if (it == things.end() || it->second.itemId != datakit::kDemoCardId) {
        Log(line + ": not a card");
        return true;
      }
      std::vector<uint16_t> fits;
      for (const auto& [index, piece] : m_gear.pieces)
        if (Takes(piece)) fits.push_back(index);
      Log(line + " (" + ThingName(it->second.itemId) + "): " + std::to_string(fits.size()) +
          " item(s)");
      Bytes list = CardPacket(kCompoundListAck, 4 + 2 * fits.size());
      WriteU16(&list[2], uint16_t(list.size()));
      for (size_t i = 0; i < fits.size(); ++i) WriteU16(&list[4 + 2 * i], fits[i]);
      peer.Send(list);
      return true;
    }
    case kCompound: {
      if (p.size() < 6) return true;
      const uint16_t card = ReadU16(&p[2]), target = ReadU16(&p[4]);
      std::string line = "map: 0x017c compound card index=" + std::to_string(card) +
                         " into index=" + std::to_string(target);
      if (card == kNoIndex || target == kNoIndex) {
        Log(line + ": cancelled");
        return true;
      }
      const auto held = things.find(card);
      const auto piece = m_gear.pieces.find(target);
      Bytes ack = CardPacket(kCompoundAck, 7);
      WriteU16(&ack[2], target);
      WriteU16(&ack[4], card);
      if (held == things.end() || held->second.itemId != datakit::kDemoCardId ||
          piece == m_gear.pieces.end() || !Takes(piece->second)) {
        Log(line + ": refused");
        ack[6] = kNotCompounded;
        peer.Send(ack);
        return true;
      }
      piece->second.cards[FreeSlot(piece->second)] = held->second.itemId;
      Log(line + ": " + ThingName(piece->second.itemId) + " takes the " +
          ThingName(held->second.itemId));
      if (--held->second.count <= 0) things.erase(held);
      ack[6] = kCompounded;
      peer.Send(ack);
      return true;
    }
    default:
      return false;
  }
}

bool DemoMap::OnCardChat(const std::string& said, Peer& peer) {
  if (SaysWord(said, "refine")) {
    std::vector<std::pair<uint16_t, const DemoGear::Piece*>> weapons;
    for (const auto& [index, piece] : m_gear.pieces)
      if (Refinable(piece)) weapons.push_back({index, &piece});
    Log("map: " + std::to_string(weapons.size()) + " weapon(s) to refine");
    Bytes list = CardPacket(kRefineList, 4 + kRefineEntry * weapons.size());
    WriteU16(&list[2], uint16_t(list.size()));
    for (size_t i = 0; i < weapons.size(); ++i) {
      const size_t at = 4 + kRefineEntry * i;
      WriteU16(&list[at], weapons[i].first);
      WriteU16(&list[at + 2], weapons[i].second->itemId);
      list[at + 4] = weapons[i].second->refine;
    }
    peer.Send(list);
    return true;
  }
  if (SaysWord(said, "repair")) {
    std::vector<std::pair<uint16_t, const DemoGear::Piece*>> damaged;
    for (const auto& [index, piece] : m_gear.pieces)
      if (piece.damaged) damaged.push_back({index, &piece});
    Log("map: " + std::to_string(damaged.size()) + " item(s) to repair");
    Bytes list = CardPacket(kRepairList, 4 + kRepairEntry * damaged.size());
    WriteU16(&list[2], uint16_t(list.size()));
    for (size_t i = 0; i < damaged.size(); ++i) {
      const size_t at = 4 + kRepairEntry * i;
      const DemoGear::Piece& piece = *damaged[i].second;
      WriteU16(&list[at], damaged[i].first);
      WriteU16(&list[at + 2], piece.itemId);
      list[at + 4] = piece.refine;
      for (size_t c = 0; c < 4; ++c) WriteU16(&list[at + 5 + 2 * c], piece.cards[c]);
    }
    peer.Send(list);
    return true;
  }
  if (!SaysWord(said, "appraise")) return false;
  if (m_cards.appraisalGiven) {
    Log("map: the magnifier and the buckler were handed over already");
    return true;
  }
  m_cards.appraisalGiven = true;
  const auto& items = datakit::DemoCardBookItems();
  const datakit::GearItem& magnifier = items.at(2);
  const datakit::GearItem& buckler = items.at(3);
  m_cards.things[DemoCards::kMagnifier] = {magnifier.id, magnifier.type, DemoCards::kMagnifiers};
  peer.Send(ItemAdded(DemoCards::kMagnifier, DemoCards::kMagnifiers, magnifier.id, magnifier.type));
  DemoGear::Piece& piece = m_gear.pieces[DemoCards::kBuckler];
  piece.itemId = buckler.id;
  piece.type = buckler.type;
  piece.location = buckler.location;
  piece.identified = false;
  piece.damaged = true;
  Bytes b = ItemAdded(DemoCards::kBuckler, 1, buckler.id, buckler.type);
  b[8] = 0;  // not appraised
  b[9] = 1;  // damaged
  WriteU16(&b[19], buckler.location);
  peer.Send(b);
  Log("map: " + std::to_string(DemoCards::kMagnifiers) +
      " magnifiers and an unappraised, damaged buckler handed over");
  return true;
}

}  // namespace testserver
