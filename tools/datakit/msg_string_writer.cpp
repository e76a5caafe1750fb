// The message-string file writer and the data kit's message texts.
#include "datakit/msg_string_writer.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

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
