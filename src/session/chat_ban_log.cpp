// Session: the log of chat bans this player gave, kept in ProhibitionLog.gd in the working folder
// and dumped at exit into ProhibitionLog.txt; the count of bans per target account.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "core/byte_order.h"
#include "core/file.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "session/session.h"
#include "session/session_services.h"
#include "session/tables/code_page_text.h"

namespace {

// Keeps ban records as a list in memory and as a binary file: a 32-bit count, then for each record
// three length-prefixed names and five 32-bit numbers. Loading fills the list, adding a ban
// appends to both list and file, removing one edits the list alone, and saving rewrites the file
// from the list beside a readable copy. Counting works on the list and may send a request for an
// account name, with a pending list in the session holding back repeats.
const char kLogFile[] = "ProhibitionLog.gd";
const char kTextFile[] = "ProhibitionLog.txt";
// Stored in the records as a placeholder and compared in CountChatBans; with a different text
// here, records already on disk would pass for named ones.
const char kUnassigned[] = "not Assigned AccountName";
constexpr int32_t kMsgAskAccountName = 180;
constexpr uint32_t kCreateMode = 0x1001;

// Reads a whole file of the working folder; false when it cannot be opened or read.
bool ReadWhole(const char* name, std::vector<uint8_t>* bytes) {
  plat::fs::OsFile file;
  if (!file.OpenRead(name)) return false;
  const uint64_t size = file.Size();
  // Read takes a 32-bit length, so a larger file is refused before the casts below could cut its
  // size.
  if (size > UINT32_MAX) return false;
  bytes->resize(static_cast<size_t>(size));
  uint32_t got = 0;
  // An empty file succeeds with no bytes; a short read fails, though `bytes` has already been
  // resized by then.
  if (size != 0 && (!file.Read(bytes->data(), static_cast<uint32_t>(size), &got) || got != size)) {
    return false;
  }
  return true;
}

// Walks the bytes of a log from front to back. It keeps a reference, so the vector must outlive
// the reader.
class Reader {
 public:
  explicit Reader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  bool U32(uint32_t* v) {
    // pos_ never passes the end, so this unsigned subtraction cannot wrap.
    if (bytes_.size() - pos_ < 4) return false;
    const uint8_t* p = bytes_.data() + pos_;
    *v = ReadU32(p);
    pos_ += 4;
    return true;
  }
  bool I32(int32_t* v) {
    uint32_t u;
    if (!U32(&u)) return false;
    *v = static_cast<int32_t>(u);
    return true;
  }
  // A length-prefixed name of 1 to 32 bytes, zero byte included.
  bool Name(char (&field)[ChatBanRecord::kNameSize]) {
    uint32_t length;
    if (!U32(&length) || length < 1 || length > ChatBanRecord::kNameSize) return false;
    if (bytes_.size() - pos_ < length) return false;
    std::memset(field, 0, sizeof field);
    std::memcpy(field, bytes_.data() + pos_, length);
    // Ends the string even when the file's last byte of the name is not zero.
    field[length - 1] = '\0';
    pos_ += length;
    return true;
  }
  size_t Pos() const { return pos_; }

 private:
  const std::vector<uint8_t>& bytes_;
  size_t pos_ = 0;
};

// Low byte first: 0x01020304 is stored as 04 03 02 01.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The stored length counts the zero byte, so "abc" becomes 4, 'a', 'b', 'c', 0 and an empty name
// has length 1, the least that Reader::Name accepts.
void PutName(std::vector<uint8_t>& out, const char* name) {
  const size_t length = strnlen(name, ChatBanRecord::kNameSize - 1) + 1;
  Put32(out, static_cast<uint32_t>(length));
  out.insert(out.end(), name, name + length - 1);
  out.push_back(0);
}

// The field order must match the reads in LoadChatBanLog, since nothing in the file marks where a
// field begins.
void PutRecord(std::vector<uint8_t>& out, const ChatBanRecord& r) {
  PutName(out, r.m_accountName);
  PutName(out, r.m_charName);
  PutName(out, r.m_serverName);
  Put32(out, static_cast<uint32_t>(r.m_targetId));
  Put32(out, static_cast<uint32_t>(r.m_targetAccountId));
  Put32(out, static_cast<uint32_t>(r.m_minutes));
  Put32(out, r.m_date);
  Put32(out, r.m_time);
}

bool WriteFile(const char* name, const std::vector<uint8_t>& bytes) {
  File file;
  if (!file.Open(name, kCreateMode)) return false;
  const bool ok = bytes.empty() || file.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
  file.Close();
  return ok;
}

// One line of the text dump; each name is followed by its zero byte.
void PutTextLine(std::vector<uint8_t>& out, const ChatBanRecord& r) {
  auto name = [&](const char* text) {
    const size_t length = strnlen(text, ChatBanRecord::kNameSize - 1);
    out.insert(out.end(), text, text + length);
    out.push_back(0);
  };
  auto text = [&](const char* s) { out.insert(out.end(), s, s + std::strlen(s)); };
  char number[64];
  name(r.m_accountName);
  text(" - ");
  name(r.m_charName);
  text(" - ");
  name(r.m_serverName);
  text(" - ");
  std::snprintf(number, sizeof number, "%d", r.m_targetId);
  text(number);
  text(" - ");
  std::snprintf(number, sizeof number, "%d", r.m_targetAccountId);
  text(number);
  text(" - ");
  char tail[160];
  // Static, so the format is converted on the first call and reused for later lines.
  static const std::string format = Korean("%d분채금\t%d년 %d월 %d일\t%d시 %d분 %d초");
  // Undoes the packing of AddChatBan: date 0x07E80305 prints as year 2024, month 3, day 5.
  std::snprintf(tail, sizeof tail, format.c_str(), r.m_minutes, static_cast<int>(r.m_date >> 16),
                static_cast<int>((r.m_date >> 8) & 0xFF), static_cast<int>(r.m_date & 0xFF),
                static_cast<int>(r.m_time >> 16), static_cast<int>((r.m_time >> 8) & 0xFF),
                static_cast<int>(r.m_time & 0xFF));
  text(tail);
  text("\r\n");
}

}  // namespace

// Clears the field first and copies at most kNameSize - 1 bytes, so a longer text is cut and the
// last byte stays zero. `text` must not point into the same field, which is wiped before the copy.
void ChatBanRecord::SetField(char (&field)[kNameSize], const char* text) {
  std::memset(field, 0, kNameSize);
  std::memcpy(field, text, strnlen(text, kNameSize - 1));
}

// Appends to the list without clearing it, so a second call would double the records. A log that
// cannot be read leaves the list as it was.
void Session::LoadChatBanLog() {
  std::vector<uint8_t> bytes;
  if (!ReadWhole(kLogFile, &bytes)) return;
  Reader in(bytes);
  uint32_t count = 0;
  if (!in.U32(&count)) return;
  // The count is an upper limit: if it says 5 and the bytes end after 3 records, those 3 are kept.
  for (uint32_t i = 0; i < count; ++i) {
    ChatBanRecord r;
    if (!in.Name(r.m_accountName) || !in.Name(r.m_charName) || !in.Name(r.m_serverName) ||
        !in.I32(&r.m_targetId) || !in.I32(&r.m_targetAccountId) || !in.I32(&r.m_minutes) ||
        !in.U32(&r.m_date) || !in.U32(&r.m_time)) {
      break;  // an unreadable record ends the log; the records before it stay
    }
    m_chatBanRecords.push_back(r);
  }
}

void Session::SaveChatBanLog() {
  if (m_chatBanRecords.empty()) return;
  std::vector<uint8_t> log;
  Put32(log, static_cast<uint32_t>(m_chatBanRecords.size()));
  for (const ChatBanRecord& r : m_chatBanRecords) PutRecord(log, r);
  WriteFile(kLogFile, log);
  std::vector<uint8_t> text;
  for (const ChatBanRecord& r : m_chatBanRecords) PutTextLine(text, r);
  WriteFile(kTextFile, text);
}

// Does nothing for an actor that cannot be found, as the account id comes from its facts.
void Session::AddChatBan(int32_t targetActorId, int32_t minutes) {
  SessionActorFacts actor;
  if (!session_link::FindActor(targetActorId, &actor)) return;
  const std::string name = session_link::ActorName(targetActorId);

  ChatBanRecord r;
  r.m_targetId = targetActorId;
  r.m_targetAccountId = actor.accountId;
  r.m_minutes = minutes;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0: 5 March 2024 arrives as 124, 2, 5 and packs to
  // 0x07E80305. Packed this way, later dates compare greater.
  r.m_date = static_cast<uint32_t>(local.tm_year + 1900) << 16 |
             static_cast<uint32_t>(local.tm_mon + 1) << 8 | static_cast<uint32_t>(local.tm_mday);
  // Hour, minute and second take the same layout: 14:05:09 becomes 0x000E0509.
  r.m_time = static_cast<uint32_t>(local.tm_hour) << 16 | static_cast<uint32_t>(local.tm_min) << 8 |
             static_cast<uint32_t>(local.tm_sec);
  ChatBanRecord::SetField(r.m_accountName, kUnassigned);
  ChatBanRecord::SetField(r.m_charName, name.c_str());
  ChatBanRecord::SetField(r.m_serverName, m_serverName.c_str());
  m_chatBanRecords.push_back(r);

  // Append to the file: the old count plus one, the old records as they are, the new record.
  std::vector<uint8_t> old;
  uint32_t count = 0;
  std::vector<uint8_t> out;
  if (ReadWhole(kLogFile, &old) && old.size() >= 4) {
    Reader in(old);
    in.U32(&count);
  } else {
    // A failed read can leave a resized buffer behind; without clearing it, those bytes would be
    // copied in as old records.
    old.clear();
  }
  Put32(out, count + 1);
  if (old.size() > 4) out.insert(out.end(), old.begin() + 4, old.end());
  PutRecord(out, r);
  WriteFile(kLogFile, out);
}

// Searches from the newest record back, so of several bans on one actor the latest is taken. The
// match is by actor id, not by account.
void Session::RemoveChatBan(int32_t targetActorId, uint32_t minutes) {
  auto it = std::find_if(m_chatBanRecords.rbegin(), m_chatBanRecords.rend(),
                         [&](const ChatBanRecord& r) { return r.m_targetId == targetActorId; });
  if (it == m_chatBanRecords.rend()) {
    session_link::ErrorMsg(Korean("채팅 로그 삭제 실패 : 채팅 금지를 준 기록이 없습니다."));
    return;
  }
  // A ban is removed whole or not at all: for a 30-minute ban, 10 leaves it in place, while 30 or
  // more erases it.
  if (static_cast<uint32_t>(it->m_minutes) > minutes) {
    session_link::ErrorMsg(
        Korean("채팅 로그 삭제 안함 : 마이너스 된 시간이 기존의 채팅 금지 시간보다 짧습니다."));
    return;
  }
  // A reverse iterator's base() lies one element further on, so stepping once more yields the
  // found element: for index 2, it.base() is index 3 and next(it).base() is index 2.
  m_chatBanRecords.erase(std::next(it).base());
  session_link::ErrorMsg(Korean("채팅 로그 삭제 성공"));
}

// Returns -1 when the actor cannot be found, which differs from 0 for an account without bans.
// Matching by account id also counts bans given to other actors of that account.
int32_t Session::CountChatBans(int32_t targetActorId) {
  SessionActorFacts actor;
  if (!session_link::FindActor(targetActorId, &actor)) return -1;
  m_lastBanCheckAccountId = actor.accountId;
  // Records hold the server name cut to its field.
  const std::string server = m_serverName.substr(0, ChatBanRecord::kNameSize - 1);
  int32_t count = 0;
  bool named = false;
  for (const ChatBanRecord& r : m_chatBanRecords) {
    // Account ids are compared within the current server's records; those of other servers neither
    // count nor set `named`.
    if (server != r.m_serverName) continue;
    if (r.m_targetAccountId == actor.accountId) ++count;
    if (std::strcmp(r.m_accountName, kUnassigned) != 0) named = true;
  }
  if (named) return count;
  // One request per actor may be pending. The count is returned at once and does not wait for an
  // answer.
  const bool asked =
      std::any_of(m_accountNameRequests.begin(), m_accountNameRequests.end(),
                  [&](const std::pair<int32_t, uint32_t>& p) { return p.first == targetActorId; });
  if (!asked) {
    m_accountNameRequests.emplace_back(targetActorId, plat::TimeMs());
    session_link::SendModeMsg(kMsgAskAccountName, targetActorId);
  }
  return count;
}

// Once the entry is gone, CountChatBans may ask for this actor again; an id that is not pending
// changes nothing.
void Session::ForgetAccountNameRequest(int32_t actorId) {
  m_accountNameRequests.erase(
      std::remove_if(m_accountNameRequests.begin(), m_accountNameRequests.end(),
                     [&](const std::pair<int32_t, uint32_t>& p) { return p.first == actorId; }),
      m_accountNameRequests.end());
}
