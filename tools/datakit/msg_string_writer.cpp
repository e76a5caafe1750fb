// The message-string file writer and the data kit's message texts.
#include "datakit/msg_string_writer.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>

#include "session/tables/msg_string_table.h"

namespace datakit {

namespace {

// Ids that the client fills with exactly one text or one number; every other id without a
// built-in text takes no argument.
constexpr int kOneText[] = {179,  180,  327,  364,  365,  367,  370,  371,  382,  387,  391,  392,
                            430,  449,  458,  485,  486,  591,  809,  818,  820,  821,  822,  823,
                            887,  911,  912,  914,  1041, 1042, 1190, 1192, 1195, 1213, 1225, 1226,
                            1257, 1258, 1261, 1265, 1275, 1300, 1328, 1360, 1361, 1380, 1388};
constexpr int kOneNumber[] = {178, 284, 483, 609, 664, 696, 713, 762, 763, 1124};
// A character name, then a map or monster name.
constexpr int kFirstTwoTexts = 837, kLastTwoTexts = 848;
// Points gained and the new total.
constexpr int kTwoNumbers[] = {901, 902, 926, 953, 1264};

template <size_t N>
bool In(const int (&ids)[N], int id) {
  for (int listed : ids) {
    if (listed == id) return true;
  }
  return false;
}

// "Message <id>" with the id's placeholders: plain ASCII, which every demo font draws.
std::string OwnText(int id) {
  const char* arguments = "";
  if (In(kOneText, id)) {
    arguments = " : %s";
  } else if (In(kOneNumber, id)) {
    arguments = " : %d";
  } else if (id >= kFirstTwoTexts && id <= kLastTwoTexts) {
    arguments = " : %s, %s";
  } else if (In(kTwoNumbers, id)) {
    arguments = " : %d, %d";
  }
  char text[64];
  std::snprintf(text, sizeof text, "Message %d%s", id, arguments);
  return text;
}

// The mail and auction windows' labels and the texts of the server's mail and auction answers.
const std::pair<int, const char*> kPostTexts[] = {
    {113, "Weapon"},
    {1025, "Mailbox"},
    {1026, "Write a mail"},
    {1027, "Mail"},
    {1029, "The mail's item and money are yours."},
    {1030, "Nothing to take from that mail."},
    {1031, "The mail was sent."},
    {1032, "No character of that name: the mail was not sent."},
    {1034, "The bid was not taken."},
    {1035, "The auction house took it."},
    {1036, "The auction was cancelled."},
    {1037, "An auction with bids cannot be cancelled."},
    {1038, "The mail was deleted."},
    {1039, "The mail was not deleted: take its item first."},
    {1053, "Prev"},
    {1054, "Next"},
    {1055, "Auction"},
    {1056, "Browse"},
    {1057, "Register"},
    {1058, "My sales"},
    {1059, "My bids"},
    {1060, "Item"},
    {1061, "Item name"},
    {1062, "Price / Buy now"},
    {1063, "Seller"},
    {1064, "Bidder"},
    {1065, "Ends"},
    {1066, "%m/%d %H:00"},
    {1067, "Hours"},
    {1068, "Fee"},
    {1069, "No auctions found."},
    {1070, "You sell nothing now."},
    {1071, "You bid on nothing now."},
    {1072, "The auction's prices or hours are wrong."},
    {1073, "Put an item in first."},
    {1074, "That item is already up for auction."},
    {1075, "Price now"},
    {1076, "Your bid"},
    {1077, "Buy-now price"},
    {1078, "Your zeny"},
    {1079, "Price now"},
    {1080, "Price now"},
    {1081, "Your new bid"},
    {1082, "Buy it at this price?"},
    {1083, "End the auction now?"},
    {1084, "Bid"},
    {1085, "Buy now"},
    {1086, "End the auction"},
    {1087, "Raise the bid"},
    {1088, "You bought it."},
    {1089, "You did not win the auction."},
    {1090, "Not enough zeny."},
    {1091, "Armour"},
    {1092, "Card"},
    {1093, "Other"},
    {1094, "Number"},
    {1095, "Search"},
    {1096, "The auction was ended."},
    {1097, "That auction cannot be ended now."},
    {1098, "There is no such auction of yours."},
    {1099, "To"},
    {1100, "Title"},
    {1101, "A new mail has come."},
    {1102, "Searching..."},
    {1103, "Five auctions at a time at the most."},
    {1104, "Five bids at a time at the most."},
    {1105, "Take the mail's item before deleting it."},
    {1106, "Give the mail a title."},
    {1110, "Set the zeny before sending."},
    {1111, "Not enough zeny for the fee."},
    {1126, "That cannot be attached."},
    {1127, "The item does not fit in the inventory."},
    {1176, "The mail went back to its sender."},
    {1177, "The mail could not be returned."},
};

// The texts the demo's login boxes, map entry, shop, trade, party, chat room, equipment, status,
// skill and option windows draw, in plain ASCII: the demo is an English service, whose fonts read
// the table in code page 1252, so the built-in Korean texts of these ids would show as Latin
// letters.
const std::pair<int, const char*> kDemoTexts[] = {
    {2, "Cannot connect to the server."},
    {22, "Welcome! Never tell anyone your password."},
    {54, "The deal is done."},
    {71, "There is no such character to trade with."},
    {73, "That cannot be put into the trade."},
    {75, "The trade is done."},
    {77, "The party was made."},
    {82, "The invitation was accepted."},
    {92, "Choose the deal you want."},
    {102, "Friends"},
    {103, "Party"},
    {104, "Equipment"},
    {105, "Status"},
    {106, "Inventory"},
    {121, "Please wait a moment."},
    {122, "Connecting to the server. Please wait."},
    {125, "Make a chat room"},
    {126, "Chat room settings"},
    {130, "Normal"},
    {153, "%s %d obtained"},
    {166, "Items to buy"},
    {183, "%s : %d"},
    {186, "Items on sale"},
    {200, "Closed"},
    {201, "Open"},
    {265, "Options"},
    {267, "The password is wrong."},
    {269, "Attack"},
    {270, "Defence"},
    {278, "Snap"},
    {283, "Skills"},
    {284, "Skill Points : %d"},
    {311, "Everything is sold: the shop closes."},
    {324, "Sprite resolution"},
    {325, "Texture resolution"},
    {326, "Detail settings"},
    {696, "  %d obtained"},
    {1362, "Show all"},
    {1376, "Details"},
    {1378, "1st"},
    {1379, "2nd"},
};

// The results of the appraisal, the card compounding and the repairs, the weapon refining's title
// and results (texts the client has none of its own for).
const std::pair<int, const char*> kItemResultTexts[] = {
    {491, "The item was appraised."},
    {492, "The item could not be appraised."},
    {493, "The card was compounded."},
    {494, "The card could not be compounded."},
    {498, "The refining succeeded."},
    {499, "The refining failed."},
    {813, "The item was repaired."},
    {814, "The item could not be repaired."},
    {910, "Refine a weapon"},
    {911, "%s was refined."},
    {912, "%s could not be refined further."},
};

}  // namespace

bool MsgStringTableText(const std::vector<std::string>& texts, std::string* out) {
  std::string file;
  for (const std::string& text : texts) {
    if (text.find_first_of("#\r\n") != std::string::npos) return false;
    file += text;
    file += "#\r\n";
  }
  *out = std::move(file);
  return true;
}

std::vector<std::string> DemoMsgStrings() {
  std::vector<std::string> texts(MSG_COUNT);
  const BuiltinMsg* builtin = GetBuiltinMsgTable();
  for (int id = 0; id < MSG_COUNT; ++id) {
    const char* text = builtin[id].text;
    texts[id] = std::strcmp(text, "NO MSG") != 0 ? text : OwnText(id);
  }
  texts[455] = "127.0.0.1";
  texts[456] = "6900";
  texts[457] = "http://127.0.0.1/";
  // The chat window's two tabs.
  texts[1291] = "Chat";
  texts[1292] = "Battle";
  // The mail and auction windows and their answers, in plain ASCII.
  for (const auto& [id, text] : kPostTexts) texts[size_t(id)] = text;
  for (const auto& [id, text] : kItemResultTexts) texts[size_t(id)] = text;
  for (const auto& [id, text] : kDemoTexts) texts[size_t(id)] = text;
  return texts;
}

bool WriteDemoMsgStringTable(const std::string& dataFolder) {
  std::string text;
  if (!MsgStringTableText(DemoMsgStrings(), &text)) return false;
  std::ofstream out(std::filesystem::path(dataFolder) / "msgStringTable.txt",
                    std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return static_cast<bool>(out.flush());
}

}  // namespace datakit
