// The demo map's post: the mailbox (two mails at the start, one with money and one with the
// hornet lure; mails read, sent with an item and money, deleted, returned, their attachments
// taken), the auction house (three lots of the demo characters; searches, registering an item,
// bids and buying outright, the own lots and bids, ending and cancelling) and the capture that
// the lure starts. The state lives in the map (DemoMap::m_post); the answers are in
// demo_mail.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testserver {

struct DemoPost {
  // The lure's item id: used, it starts the capture of a monster.
  static constexpr uint16_t kLureItem = 630;
  // The money and the lure the two mails at the start carry.
  static constexpr int32_t kWelcomeZeny = 20000;
  // A full mailbox takes no more mails; a character has this many lots up at the most.
  static constexpr size_t kMostMails = 50, kMostOwnLots = 5;

  struct Mail {
    uint32_t id = 0;
    std::string title, sender, text;
    bool read = false;
    uint32_t sentAt = 0;  // seconds since 1970
    int32_t zeny = 0;
    uint16_t itemId = 0;
    int32_t itemCount = 0;
  };
  struct Lot {
    uint32_t id = 0;
    std::string seller, bidder;
    uint16_t itemId = 0;
    int16_t count = 0;
    uint32_t price = 0, buyNow = 0;
    uint32_t endsAt = 0;
  };

  DemoPost();

  std::vector<Mail> mails;
  std::vector<Lot> lots;
  uint32_t nextMailId = 3, nextLotId = 34;
  // What the mail being written carries: the money and the item (its id and count) taken from
  // the character while it is attached.
  int32_t attachedZeny = 0;
  uint16_t attachedItem = 0;
  int32_t attachedCount = 0;
  // The item put up for auction (taken from the character while it lies there).
  uint16_t placedItem = 0;
};

}  // namespace testserver
