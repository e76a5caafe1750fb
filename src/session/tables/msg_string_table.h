// The numbered message table (built-in Korean texts or msgStringTable.txt), the charset-tagged
// message texts and the resolution of interface picture names through skins and translations.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

constexpr int32_t MSG_COUNT = 1396;

enum MsgId : int32_t {
  MSI_REFUSE_BAN_BY_DBA = 703,
  MSI_REFUSE_EMAIL_NOT_CONFIRMED = 704,
  MSI_REFUSE_BAN_BY_GM = 705,
  MSI_REFUSE_TEMP_BAN_FOR_DBWORK = 706,
  MSI_REFUSE_SELF_LOCK = 707,
  MSI_REFUSE_NOT_PERMITTED_GROUP = 708,
  MSI_REFUSE_WAIT_FOR_OMBREL_ACTIVE = 709,
};

struct BuiltinMsg {
  int32_t id;
  const char* text;  // code page 949
};

// The built-in Korean table: entry n has id n.
const BuiltinMsg* GetBuiltinMsgTable();

// Fills the message table from the built-in table (service type 0) or msgStringTable.txt.
void LoadMsgStringTable();
// The text of a message id, with the user language's charset tag when g_multiLanguage is on.
// Ids outside 0..MSG_COUNT-1 give "NO MSG".
const char* GetMsgStr(int32_t id);
// The table text without a tag.
const char* GetMsgStrUntagged(int32_t id);
// One value for a conversion of a message text: a text or a whole number.
struct MsgArg {
  MsgArg(const char* t) : text(t ? t : ""), isText(true) {}  // NOLINT: implicit by design
  MsgArg(int64_t n) : number(n) {}                           // NOLINT
  MsgArg(int32_t n) : number(n) {}                           // NOLINT
  const char* text = "";
  int64_t number = 0;
  bool isText = false;
};
// A message text with its values filled in, for texts that come from a data file and so are
// never a printf format: each "%s", "%d", "%i" or "%u" takes the next value in order (written as
// the value's own kind); "%%" is one '%'; any other '%', and a conversion without a value left,
// stand as written.
std::string FormatMsgText(const char* format, std::initializer_list<MsgArg> args);
// The "%s" directives of a message text as FormatMsgTextValues finds them.
size_t CountMsgTextValues(const char* format);
// FormatMsgText's sibling for a text whose values are all texts from outside (the formatted
// message packet): each "%s" takes the next text ("" once they run out); every other '%', "%%"
// and "%d" included, stands as written. Double-byte characters of the service's code page are
// stepped over whole, so a trail byte is never taken for a '%' or an 's'.
std::string FormatMsgTextValues(const char* format, const std::vector<std::string>& values);
// FormatMsgText over the text of a message id.
std::string FormatMsgStr(int32_t id, std::initializer_list<MsgArg> args);

// The file to load for an interface picture named "유저인터페이스\..." (skin, language folder,
// "UI\" folder, else the name). The result may be a shared string that the next call overwrites.
const char* GetUISkinPath(const char* name);
// Whether the account id is one of the special accounts of service type 0.
bool IsSpecialAccount(uint32_t aid);

// The interface skin manager registers the folder of the chosen skin ("" or null while the basic
// skin is chosen or the list is empty), unpacking a zip skin first when it needs to.
void SetUISkinFolderSource(std::function<const char*()> source);

// Back to the start state: every id "NO MSG", no tag cache, no file buffers (tests).
void ResetMsgStringTable();

// A message text with its "%s" and "%d" directives filled in turn by the texts and the numbers
// (the table is data: never a format); "%%" becomes "%", other directives stay as they are.
std::string FillMessage(const char* format, std::initializer_list<std::string> texts,
                        std::initializer_list<long long> numbers);
