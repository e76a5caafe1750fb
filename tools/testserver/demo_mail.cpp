// The demo map's post: the mailbox, the auction house and the capture the lure starts. Money and
// items move between the character and a mail or a lot as a map server moves them: taken from
// the character when attached or put up (the client takes them off its own lists on the
// acknowledgement), given back with the item-added and money packets when they return.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <string>

#include "core/byte_order.h"
#include "datakit/post_kit.h"
#include "testserver/demo_map.h"

namespace testserver {

namespace mailpost {

// Requests.
constexpr uint16_t kMailList = 0x023f, kReadMail = 0x0241, kDeleteMail = 0x0243,
                   kTakeMailItem = 0x0244, kResetAttach = 0x0246, kAttach = 0x0247,
                   kSendMail = 0x0248, kReturnMail = 0x0273, kAuctionReset = 0x024b,
                   kAuctionPlace = 0x024c, kAuctionCreate = 0x024d, kAuctionCancel = 0x024e,
                   kAuctionBid = 0x024f, kAuctionSearch = 0x0251, kAuctionOwn = 0x025c,
                   kAuctionClose = 0x025d, kUseItem = 0x009f, kTryCapture = 0x019f;
// Answers.
constexpr uint16_t kMailListAnswer = 0x0240, kMailContent = 0x0242, kMailItemTaken = 0x0245,
                   kMailSent = 0x0249, kNewMail = 0x024a, kAttachAnswer = 0x0255,
                   kMailDeleted = 0x0257, kMailWindow = 0x0260, kMailReturned = 0x0274,
                   kAuctionResult = 0x0250, kAuctionList = 0x0252, kAuctionPlaced = 0x0256,
                   kAuctionClosed = 0x025d, kAuctionWindow = 0x025f, kUseItemAck = 0x00a8,
                   kStartCapture = 0x019e, kCaptureResult = 0x01a0;
// The auction results the client words: accepted (a registration or a bid), cancelled, a lot
// with bids kept, bought outright, short of money, short of money for the fee.
constexpr uint8_t kBidRefused = 0, kAccepted = 1, kCancelled = 2, kHasBids = 3, kTooManyLots = 4,
                  kBought = 6, kNoMoney = 8, kNoFeeMoney = 5;
constexpr int kLotsPerPage = 5;
// The fee for putting up a lot is this times the hours asked for, so 24 hours cost 288000 zeny.
constexpr int32_t kFeePerHour = 12000;
// A fixed base, not the real clock: sent and end times are this plus an offset, so the same
// requests give the same times on each run.
constexpr uint32_t kStartTime = 1767225600;  // the mails' and lots' clock: 2026-01-01 00:00

// The buffer starts zeroed and the packet builders rely on it: a field they do not write goes out
// as 0. `size` must be at least 2 to hold the id.
Bytes Fixed(uint16_t id, size_t size) {
  Bytes b(size, 0);
  WriteU16(b.data(), id);
  return b;
}

// Copies at most `field` - 1 bytes, so the last byte of the field keeps the zero from Fixed and
// ends the text. A 45-character title in a 40-byte field is cut to 39. The whole field must lie
// inside `b`, as nothing here checks it.
void PutText(Bytes& b, size_t at, const std::string& text, size_t field) {
  std::memcpy(&b[at], text.data(), std::min(text.size(), field - 1));
}

// A text field of a request: at most `field` bytes, up to its first zero.
std::string TextAt(const Bytes& p, size_t at, size_t field) {
  // A request that ends before the field reads as an empty text; one that ends inside it gives the
  // bytes there are.
  if (at >= p.size()) return "";
  const size_t end = std::min(p.size(), at + field);
  std::string text(p.begin() + long(at), p.begin() + long(end));
  // A field filled to its last byte has no zero of its own, but c_str() adds one after the text,
  // so strlen stops there at the latest.
  return text.substr(0, std::strlen(text.c_str()));
}

std::string Lower(std::string s) {
  // The cast matters: tolower is undefined for a negative value, which a plain char above 127 can
  // be.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The post kit's type wins. For an item it does not know the id decides: 501 to 599 give 0, 601 to
// 699 give 2 and the rest, 600 included, give 3.
uint8_t TypeOf(uint16_t itemId) {
  const datakit::PostItem* item = datakit::FindPostItem(itemId);
  if (item) return item->type;
  return itemId >= 501 && itemId < 600 ? 0 : itemId >= 601 && itemId < 700 ? 2 : 3;
}

// The search kinds of the auction window: armour, weapons, cards, the rest.
bool OfKind(uint16_t itemId, uint16_t kind) {
  // Kinds 4 and 5 would land in the default branch here, so the auction search handles them before
  // it calls this.
  const uint8_t type = TypeOf(itemId);
  switch (kind) {
    case 0: return type == 5;
    case 1: return type == 4;
    case 2: return type == 6;
    default: return type != 4 && type != 5 && type != 6;
  }
}

std::string Number(int64_t v) { return std::to_string(v); }

}  // namespace mailpost

// The braces fill Mail and Lot in the order their fields are declared, so reordering the structs
// changes what these rows mean. The ids used here must stay below the starting nextMailId (3) and
// nextLotId (34), or a later mail or lot would share an id with one of these.
DemoPost::DemoPost() {
  mails.push_back({1, "Welcome to Quillfen", "Guide Mora",
                   "Welcome to the fen. The money is for the auction house's fees.", false,
                   mailpost::kStartTime, kWelcomeZeny, 0, 0});
  mails.push_back({2, "A lure for the hornet", "Rowan",
                   "Use the lure, then click the hornet: the reels decide.", false,
                   mailpost::kStartTime + 3600, 0, kLureItem, 1});
  lots.push_back({31, "Tamsin", "", 2303, 1, 800, 2500, mailpost::kStartTime + 86400});
  // This lot starts with a bidder, so its price of 150 stands for a bid already made; the other
  // two have an empty bidder, which means no bid yet.
  lots.push_back({32, "Rowan", "Brook", 909, 5, 150, 600, mailpost::kStartTime + 2 * 86400});
  lots.push_back({33, "Brook", "", 4001, 1, 1200, 3000, mailpost::kStartTime + 3 * 86400});
}

namespace mailpost {

// Each mail takes 73 bytes after an 8-byte header: id 4, title 40, read flag 1, sender 24, time 4.
// The two starting mails make 8 + 146 = 154 bytes.
Bytes MailListPacket(const std::vector<DemoPost::Mail>& mails) {
  Bytes b = Fixed(kMailListAnswer, 8 + 73 * mails.size());
  WriteU16(&b[2], uint16_t(b.size()));
  WriteU32(&b[4], uint32_t(mails.size()));
  size_t at = 8;
  for (const DemoPost::Mail& m : mails) {
    WriteU32(&b[at], m.id);
    PutText(b, at + 4, m.title, 40);
    b[at + 44] = m.read ? 1 : 0;
    PutText(b, at + 45, m.sender, 24);
    WriteU32(&b[at + 69], m.sentAt);
    at += 73;
  }
  return b;
}

// The mail's content: the header, the attachment and the text in its plain form (a length byte,
// then the text).
Bytes MailContentPacket(const DemoPost::Mail& m) {
  // The length goes out in a single byte, so a longer text is cut to 255 to keep that byte and the
  // bytes that follow it in agreement.
  const std::string text = m.text.substr(0, 255);
  Bytes b = Fixed(kMailContent, 99 + 1 + text.size());
  WriteU16(&b[2], uint16_t(b.size()));
  WriteU32(&b[4], m.id);
  PutText(b, 8, m.title, 40);
  PutText(b, 48, m.sender, 24);
  WriteU32(&b[72], m.sentAt);
  WriteU32(&b[76], uint32_t(m.zeny));
  // Without an item these fields stay 0, which is also how an item id of 0 marks an empty
  // attachment in the mail itself.
  if (m.itemId != 0) {
    WriteU32(&b[80], uint32_t(m.itemCount));
    WriteU16(&b[84], m.itemId);
    WriteU16(&b[86], TypeOf(m.itemId));
    b[88] = 1;  // identified
  }
  b[99] = uint8_t(text.size());
  std::memcpy(&b[100], text.data(), text.size());
  return b;
}

// Builds one page of the lots found. Seven lots give (7 + 4) / 5 = 2 pages; page 2 starts at lot 5
// (counted from 0), holds 2 lots and takes 12 + 83 * 2 = 178 bytes.
Bytes LotsPacket(const std::vector<const DemoPost::Lot*>& found, int page) {
  const int pages = int((found.size() + kLotsPerPage - 1) / kLotsPerPage);
  // A page out of range moves to the nearest real one, so page 0 shows the first. The inner max
  // keeps the upper bound at 1 when nothing was found, since clamp needs its bounds in order.
  page = std::clamp(page, 1, std::max(pages, 1));
  const size_t first = size_t(page - 1) * kLotsPerPage;
  // With nothing found this is 0 and the packet is the 12-byte header alone, with 0 pages.
  const size_t count = found.size() > first ? std::min<size_t>(kLotsPerPage, found.size() - first) : 0;
  Bytes b = Fixed(kAuctionList, 12 + 83 * count);
  WriteU16(&b[2], uint16_t(b.size()));
  WriteU32(&b[4], uint32_t(pages));
  WriteU32(&b[8], uint32_t(count));
  for (size_t k = 0; k < count; ++k) {
    const DemoPost::Lot& lot = *found[first + k];
    const size_t at = 12 + 83 * k;
    WriteU32(&b[at], lot.id);
    PutText(b, at + 4, lot.seller, 24);
    WriteU16(&b[at + 28], lot.itemId);
    WriteU32(&b[at + 30], TypeOf(lot.itemId));
    WriteU16(&b[at + 34], uint16_t(lot.count));
    b[at + 36] = 1;  // identified
    WriteU32(&b[at + 47], lot.price);
    WriteU32(&b[at + 51], lot.buyNow);
    PutText(b, at + 55, lot.bidder, 24);
    WriteU32(&b[at + 79], lot.endsAt);
  }
  return b;
}

// The answer for requests that name a mail: the id goes back with the result, 0 for done and 1 for
// refused.
Bytes IdResult(uint16_t id, uint32_t what, int16_t result) {
  Bytes b = Fixed(id, 8);
  WriteU32(&b[2], what);
  WriteU16(&b[6], uint16_t(result));
  return b;
}

Bytes ByteResult(uint16_t id, uint8_t result) {
  Bytes b = Fixed(id, 3);
  b[2] = result;
  return b;
}

// The answer for attaching and placing an item: the inventory index goes back with the result, 0
// for taken and 1 for refused.
Bytes IndexResult(uint16_t id, uint16_t index, uint8_t result) {
  Bytes b = Fixed(id, 5);
  WriteU16(&b[2], index);
  b[4] = result;
  return b;
}

}  // namespace mailpost

namespace mp = mailpost;

// The words are looked for anywhere in the line, inside longer words too, and apart from each
// other, so a line with both opens both windows. The result tells whether at least one opened.
bool DemoMap::OnPostChat(const std::string& said, Peer& peer) {
  const std::string lower = mp::Lower(said);
  bool opened = false;
  if (lower.find("mail") != std::string::npos) {
    Bytes b = mp::Fixed(mp::kMailWindow, 6);  // action 0: open
    peer.Send(b);
    Log("map: post mailbox opened");
    opened = true;
  }
  if (lower.find("auction") != std::string::npos) {
    peer.Send(mp::Fixed(mp::kAuctionWindow, 6));
    Log("map: post auction house opened");
    opened = true;
  }
  return opened;
}

// True means the request was dealt with here, even when it was too short or named nothing that
// exists; false leaves it to the caller. A request too short to hold an id reads as id 0, which
// finds nothing because mail ids start at 1 and lot ids at 31.
bool DemoMap::OnPostRequest(const Request& r, Peer& peer) {
  const Bytes& p = r.bytes;
  DemoPost& post = m_post;
  // Gives an iterator into the vector, or end() for an unknown id. Erasing or adding a mail makes
  // it invalid, so what is needed from the mail must be read before that.
  const auto mail = [&post](uint32_t id) {
    return std::find_if(post.mails.begin(), post.mails.end(),
                        [id](const DemoPost::Mail& m) { return m.id == id; });
  };
  const auto lot = [&post](uint32_t id) {
    return std::find_if(post.lots.begin(), post.lots.end(),
                        [id](const DemoPost::Lot& l) { return l.id == id; });
  };
  // What the mail being written carries goes back to the character.
  const auto returnAttached = [this, &post, &peer](bool item, bool zeny) {
    // The fields are cleared only after the goods are handed back, and an item id or sum of 0
    // means nothing is attached. A second call therefore gives nothing twice.
    if (item && post.attachedItem != 0) GiveItem(peer, post.attachedItem, post.attachedCount);
    if (item) post.attachedItem = 0, post.attachedCount = 0;
    if (zeny && post.attachedZeny != 0) AddZeny(peer, post.attachedZeny);
    if (zeny) post.attachedZeny = 0;
  };
  switch (r.id) {
    // ---- mail ----
    case mp::kMailList:
      Log("map: 0x023f mail list of " + mp::Number(int64_t(post.mails.size())));
      peer.Send(mp::MailListPacket(post.mails));
      return true;
    case mp::kReadMail: {
      const uint32_t id = p.size() >= 6 ? ReadU32(&p[2]) : 0;
      Log("map: 0x0241 read mail " + mp::Number(id));
      const auto m = mail(id);
      if (m == post.mails.end()) return true;
      m->read = true;
      peer.Send(mp::MailContentPacket(*m));
      return true;
    }
    case mp::kTakeMailItem: {
      const uint32_t id = p.size() >= 6 ? ReadU32(&p[2]) : 0;
      const auto m = mail(id);
      // An unknown mail and an emptied one are treated alike: nothing is given and the answer is
      // 1.
      const bool carries = m != post.mails.end() && (m->itemId != 0 || m->zeny != 0);
      Log("map: 0x0244 take from mail " + mp::Number(id) + (carries ? "" : ": nothing there"));
      if (carries) {
        if (m->itemId != 0) GiveItem(peer, m->itemId, m->itemCount);
        if (m->zeny != 0) AddZeny(peer, m->zeny);
        // Emptying the mail keeps a second request from giving the same goods again, and it is
        // what lets the mail be deleted afterwards.
        m->itemId = 0, m->itemCount = 0, m->zeny = 0;
      }
      peer.Send(mp::ByteResult(mp::kMailItemTaken, carries ? 0 : 1));
      return true;
    }
    case mp::kDeleteMail: {
      const uint32_t id = p.size() >= 6 ? ReadU32(&p[2]) : 0;
      const auto m = mail(id);
      // A mail whose item or money was not taken stays.
      const bool kept = m == post.mails.end() || m->itemId != 0 || m->zeny != 0;
      Log("map: 0x0243 delete mail " + mp::Number(id) + (kept ? ": kept" : ""));
      // An unknown id counts as kept, so the iterator is never end() here.
      if (!kept) post.mails.erase(m);
      peer.Send(mp::IdResult(mp::kMailDeleted, id, kept ? 1 : 0));
      return true;
    }
    case mp::kReturnMail: {
      const uint32_t id = p.size() >= 6 ? ReadU32(&p[2]) : 0;
      const auto m = mail(id);
      Log("map: 0x0273 return mail " + mp::Number(id) + " to " + mp::TextAt(p, 6, 24));
      if (m != post.mails.end()) post.mails.erase(m);
      peer.Send(mp::IdResult(mp::kMailReturned, id, m != post.mails.end() ? 0 : 1));
      return true;
    }
    case mp::kResetAttach: {
      const uint16_t what = p.size() >= 4 ? ReadU16(&p[2]) : 0;
      Log("map: 0x0246 mail attachment reset " + mp::Number(what));
      // 0 returns both the item and the money, 1 the item alone, 2 the money alone. A request too
      // short to say counts as 0. No answer is sent beyond what giving the goods back sends.
      returnAttached(what == 0 || what == 1, what == 0 || what == 2);
      return true;
    }
    case mp::kAttach: {
      if (p.size() < 8) return true;
      const uint16_t index = ReadU16(&p[2]);
      const int32_t amount = int32_t(ReadU32(&p[4]));
      Log("map: 0x0247 mail attach " + mp::Number(amount) + (index == 0 ? " zeny" : " of index " + mp::Number(index)));
      bool taken = false;
      // Index 0 stands for money and any other index for an inventory entry. Both branches refuse
      // a zero or negative amount, which would otherwise add to what the character has.
      if (index == 0) {
        if (amount > 0 && amount <= m_zeny) {
          // The mail has room for one sum, so the earlier one goes back before the new one
          // replaces it; overwriting it would lose the money.
          returnAttached(false, true);
          // Taken off directly and not through AddZeny, because the client makes the same
          // deduction itself when the acknowledgement below arrives.
          m_zeny -= amount;
          post.attachedZeny = amount;
          taken = true;
        }
      } else if (auto it = m_inventory.find(index);
                 it != m_inventory.end() && amount > 0 && amount <= it->second.count) {
        // As with money, an item attached earlier returns first, since there is one place for an
        // item and its count.
        returnAttached(true, false);
        post.attachedItem = it->second.itemId;
        post.attachedCount = amount;
        // The check above keeps `amount` within the stack, so the count reaches 0 at the lowest;
        // the entry then goes, and `it` must not be used after that.
        if ((it->second.count -= amount) <= 0) m_inventory.erase(it);
        taken = true;
      }
      peer.Send(mp::IndexResult(mp::kAttachAnswer, index, taken ? 0 : 1));
      return true;
    }
    case mp::kSendMail: {
      // 69 bytes is the fixed part up to and including the length byte at 68, which also keeps the
      // subtraction below from wrapping.
      if (p.size() < 69) return true;
      const std::string to = mp::TextAt(p, 4, 24), title = mp::TextAt(p, 28, 40);
      // The body: a length byte, then as many text bytes (as far as the request reaches).
      const size_t length = std::min<size_t>(p[68], p.size() - 69);
      std::string text(p.begin() + 69, p.begin() + 69 + long(length));
      text = text.substr(0, std::strlen(text.c_str()));
      bool known = to == m_name;
      // Besides the character's own name, the names of the first kNpc actors count as known; the
      // bound on the size covers a shorter actor list.
      for (size_t i = 0; i < kNpc && i < m_actors.size(); ++i) known = known || to == m_actors[i].name;
      Log("map: 0x0248 send mail \"" + title + "\" to " + to + " with " +
          mp::Number(post.attachedZeny) + " zeny and " + mp::Number(post.attachedCount) + " of item " +
          mp::Number(post.attachedItem) + (known ? "" : ": no such character"));
      // A mail to oneself arrives at once, unless the box is full.
      const bool toSelf = to == m_name;
      if (!known || (toSelf && post.mails.size() >= DemoPost::kMostMails)) {
        // A refused mail hands everything back, so the character ends up with what it had before
        // attaching.
        returnAttached(true, true);
        peer.Send(mp::ByteResult(mp::kMailSent, 1));
        return true;
      }
      // Braces evaluate from left to right, so the time uses the id after it was raised: the first
      // mail sent gets id 3 and the time kStartTime + 7200 + 4 * 60.
      DemoPost::Mail sent{post.nextMailId++, title, m_name, text, false,
                          mp::kStartTime + 7200 + uint32_t(post.nextMailId) * 60, post.attachedZeny,
                          post.attachedItem, post.attachedCount};
      // Cleared without giving anything back, as the goods now belong to the mail. Leaving them
      // set would let the next mail carry them again.
      post.attachedZeny = 0, post.attachedItem = 0, post.attachedCount = 0;
      peer.Send(mp::ByteResult(mp::kMailSent, 0));
      if (toSelf) {
        // Only a mail to oneself enters the box. One to another character is acknowledged and its
        // contents leave the sender, but it is not stored.
        post.mails.push_back(sent);
        Bytes b = mp::Fixed(mp::kNewMail, 70);
        WriteU32(&b[2], sent.id);
        mp::PutText(b, 6, sent.title, 40);
        mp::PutText(b, 46, sent.sender, 24);
        peer.Send(b);
      }
      return true;
    }

    // ---- auctions ----
    case mp::kAuctionSearch: {
      // The page number is the last field, at bytes 32 and 33.
      if (p.size() < 34) return true;
      const uint16_t kind = ReadU16(&p[2]);
      const uint32_t number = ReadU32(&p[4]);
      const std::string text = mp::Lower(mp::TextAt(p, 8, 24));
      const int page = ReadU16(&p[32]);
      std::vector<const DemoPost::Lot*> found;
      for (const DemoPost::Lot& l : post.lots) {
        const datakit::PostItem* item = datakit::FindPostItem(l.itemId);
        // An empty search text matches no lot, though find would report it in each name; an item
        // the post kit does not know has no name to match.
        const bool named = item && !text.empty() && mp::Lower(item->name).find(text) != std::string::npos;
        // Kind 5 looks for the lot with the given id, kind 4 for a part of the item's name in any
        // case, and the others go by item type.
        if (kind == 5 ? l.id == number : kind == 4 ? named : mp::OfKind(l.itemId, kind))
          found.push_back(&l);
      }
      Log("map: 0x0251 auction search kind " + mp::Number(kind) + " page " + mp::Number(page) + ": " +
          mp::Number(int64_t(found.size())) + " lots");
      peer.Send(mp::LotsPacket(found, page));
      return true;
    }
    case mp::kAuctionOwn: {
      const uint16_t bids = p.size() >= 4 ? ReadU16(&p[2]) : 0;
      std::vector<const DemoPost::Lot*> found;
      // The pointers in `found` point into post.lots, so the lots must not change until the packet
      // is built.
      for (const DemoPost::Lot& l : post.lots)
        if ((bids ? l.bidder : l.seller) == m_name) found.push_back(&l);
      Log(std::string("map: 0x025c auction own ") + (bids ? "bids" : "lots") + ": " +
          mp::Number(int64_t(found.size())));
      peer.Send(mp::LotsPacket(found, 1));
      return true;
    }
    case mp::kAuctionReset:
      Log("map: 0x024b auction registration reset");
      // An item that was placed but not yet registered goes back here; once registered it belongs
      // to its lot and placedItem is 0.
      if (post.placedItem != 0) GiveItem(peer, post.placedItem, 1);
      post.placedItem = 0;
      return true;
    case mp::kAuctionPlace: {
      if (p.size() < 8) return true;
      const uint16_t index = ReadU16(&p[2]);
      auto it = m_inventory.find(index);
      // One item can lie in the registration at a time. A second is refused, not swapped in, so
      // the first cannot be lost.
      const bool taken = it != m_inventory.end() && post.placedItem == 0;
      Log("map: 0x024c auction item of index " + mp::Number(index) + (taken ? "" : ": refused"));
      if (taken) {
        post.placedItem = it->second.itemId;
        // A single unit is taken whatever the stack holds, which is why the reset gives back 1 and
        // the new lot has a count of 1.
        if (--it->second.count <= 0) m_inventory.erase(it);
      }
      peer.Send(mp::IndexResult(mp::kAuctionPlaced, index, taken ? 0 : 1));
      return true;
    }
    case mp::kAuctionCreate: {
      if (p.size() < 12) return true;
      const uint32_t price = ReadU32(&p[2]), buyNow = ReadU32(&p[6]);
      const uint16_t hours = ReadU16(&p[10]);
      // The longest time a request can state, 65535 hours, costs 786420000 zeny, which still fits
      // the int32_t that AddZeny is given below.
      const int64_t fee = int64_t{mp::kFeePerHour} * hours;
      Log("map: 0x024d auction register item " + mp::Number(post.placedItem) + " at " +
          mp::Number(price) + " / " + mp::Number(buyNow) + " for " + mp::Number(hours) + " hours");
      // Without a placed item there is nothing to register, and no result is sent.
      if (post.placedItem == 0) return true;
      const auto own = std::count_if(post.lots.begin(), post.lots.end(),
                                     [this](const DemoPost::Lot& l) { return l.seller == m_name; });
      // This and the fee check come before anything changes, so after a refusal the item still
      // lies placed and can be registered again or taken back by a reset.
      if (size_t(own) >= DemoPost::kMostOwnLots) {
        peer.Send(mp::ByteResult(mp::kAuctionResult, mp::kTooManyLots));
        return true;
      }
      if (fee > m_zeny) {
        peer.Send(mp::ByteResult(mp::kAuctionResult, mp::kNoFeeMoney));
        return true;
      }
      AddZeny(peer, int32_t(-fee));
      post.lots.push_back({post.nextLotId++, m_name, "", post.placedItem, 1, price, buyNow,
                           mp::kStartTime + uint32_t(hours) * 3600});
      // The lot holds the item now; leaving the id here would let a reset hand out a second one.
      post.placedItem = 0;
      peer.Send(mp::ByteResult(mp::kAuctionResult, mp::kAccepted));
      return true;
    }
    case mp::kAuctionCancel: {
      const uint32_t id = p.size() >= 6 ? ReadU32(&p[2]) : 0;
      const auto l = lot(id);
      const bool own = l != post.lots.end() && l->seller == m_name;
      Log("map: 0x024e auction cancel " + mp::Number(id));
      if (!own) return true;
      // A lot with a bid cannot be cancelled, only ended through the close request, which pays the
      // seller.
      if (!l->bidder.empty()) {
        peer.Send(mp::ByteResult(mp::kAuctionResult, mp::kHasBids));
        return true;
      }
      // Given back before the erase, because `l` no longer points at the lot afterwards.
      GiveItem(peer, l->itemId, l->count);
      post.lots.erase(l);
      peer.Send(mp::ByteResult(mp::kAuctionResult, mp::kCancelled));
      return true;
    }
    case mp::kAuctionClose: {
      // The seller ends the lot: sold to its bidder, or the item back.
      const uint32_t id = p.size() >= 6 ? ReadU32(&p[2]) : 0;
      const auto l = lot(id);
      const bool own = l != post.lots.end() && l->seller == m_name;
      Log("map: 0x025d auction end " + mp::Number(id) + (own ? "" : ": not the seller's"));
      Bytes b = mp::Fixed(mp::kAuctionClosed, 6);
      // 0 for ended, 2 when the lot is unknown or belongs to another seller.
      WriteU16(&b[2], own ? 0 : 2);
      if (own) {
        // With a bidder the seller receives the current price, which is the latest bid. The price
        // is unsigned, so it is capped at INT32_MAX before the conversion to a signed sum.
        if (l->bidder.empty())
          GiveItem(peer, l->itemId, l->count);
        else
          AddZeny(peer, int32_t(std::min<uint32_t>(l->price, INT32_MAX)));
        post.lots.erase(l);
      }
      peer.Send(b);
      return true;
    }
    case mp::kAuctionBid: {
      if (p.size() < 10) return true;
      const uint32_t id = ReadU32(&p[2]);
      // Read as signed, so a value above INT32_MAX turns negative and is refused below: 3000000000
      // becomes -1294967296.
      const int64_t amount = int32_t(ReadU32(&p[6]));
      const auto l = lot(id);
      Log("map: 0x024f auction bid " + mp::Number(amount) + " on " + mp::Number(id));
      uint8_t result = mp::kBidRefused;
      // The order of the tests decides the outcome. For lot 31 (price 800, buy now 2500) and a
      // character with enough money, 800 is refused, 900 becomes the new price, and 2500 or 4000
      // buys the lot for 2500. The money test looks at the amount offered, not at what would be
      // paid.
      if (l == post.lots.end() || l->seller == m_name || amount <= 0) {
        result = mp::kBidRefused;
      } else if (amount > m_zeny) {
        result = mp::kNoMoney;
      } else if (amount >= int64_t{l->buyNow}) {
        // The buy-now price is charged, not the amount offered. It is no higher than that amount
        // here, so it fits an int32_t.
        AddZeny(peer, int32_t(-int64_t{l->buyNow}));
        GiveItem(peer, l->itemId, l->count);
        post.lots.erase(l);
        result = mp::kBought;
      } else if (amount > int64_t{l->price}) {
        AddZeny(peer, int32_t(-amount));
        l->price = uint32_t(amount);
        l->bidder = m_name;
        result = mp::kAccepted;
      }
      peer.Send(mp::ByteResult(mp::kAuctionResult, result));
      return true;
    }

    // ---- the capture ----
    case mp::kUseItem: {
      if (p.size() < 6) return false;
      const uint16_t index = ReadU16(&p[4]);
      auto it = m_inventory.find(index);
      // Any other item is not the post's concern, so false passes the request on for the caller to
      // handle.
      if (it == m_inventory.end() || it->second.itemId != DemoPost::kLureItem) return false;
      Log("map: 0x009f use the lure: capture started");
      if (--it->second.count <= 0) m_inventory.erase(it);
      Bytes ack = mp::Fixed(mp::kUseItemAck, 7);
      WriteU16(&ack[2], index);
      // Looked up again because the entry may just have been erased with the last lure; the count
      // sent is then 0.
      const auto left = m_inventory.find(index);
      WriteU16(&ack[4], uint16_t(left == m_inventory.end() ? 0 : left->second.count));
      ack[6] = 1;
      peer.Send(ack);
      peer.Send(mp::Fixed(mp::kStartCapture, 2));
      return true;
    }
    case mp::kTryCapture: {
      const uint32_t target = p.size() >= 6 ? ReadU32(&p[2]) : 0;
      bool caught = false;
      // Caught only when the target is an actor of object type 5 that is present now. No chance is
      // involved, and the actor itself is left unchanged.
      for (const Actor& a : m_actors) caught = caught || (a.id == target && a.objectType == 5 && a.present);
      Log("map: 0x019f capture id=" + mp::Number(target) + (caught ? ": caught" : ": missed"));
      peer.Send(mp::ByteResult(mp::kCaptureResult, caught ? 1 : 0));
      return true;
    }
    default:
      return false;
  }
}

}  // namespace testserver
