// The login flow's requests, the client type and the texts made from login replies.
#include "login/login_requests.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/byte_order.h"
#include "core/crypto/md5_context.h"
#include "core/crypto/password_cipher.h"
#include "core/crypto/secure_wipe.h"
#include "game/game_mode.h"
#include "login/character_info.h"
#include "net/server_connection.h"
#include "platform/net.h"
#include "session/tables/msg_string_table.h"

namespace {

// Copies `text` cut to `size` bytes into the field and zero-pads it.
void WriteText(uint8_t* field, size_t size, const char* text) {
  // The memset comes first so that a short text leaves no old bytes behind it. A text of `size`
  // bytes or more fills the field with no closing zero, and a null text leaves the field all zero.
  std::memset(field, 0, size);
  if (text) std::memcpy(field, text, strnlen(text, size));
}

// Clears the whole buffer, not just the first `size` bytes, so a builder must call it before
// writing any field and may skip the fields that go out as zero. `size` is the count Send passes
// on and has to stay within kCapacity.
void Begin(LoginRequest& out, uint16_t id, size_t size) {
  SecureWipe(out.bytes, sizeof out.bytes);
  WriteU16(out.bytes, id);
  out.size = size;
}

// The head shared by the account logins: version at 2-5, account at 6-29. It runs after Begin,
// which would otherwise zero both fields again.
void WriteCredentialHead(const LoginCredentials& login, LoginRequest& out) {
  WriteU32(out.bytes + 2, login.version);
  WriteText(out.bytes + 6, 24, login.account);
}

}  // namespace

LoginRequest::~LoginRequest() { SecureWipe(bytes, sizeof bytes); }

// A size of 0, as in a fresh request or after a failed BuildLogin2, returns false without calling
// SendFixedRequest.
bool LoginRequest::Send() const { return size != 0 && SendFixedRequest(bytes, size); }

void BuildLogin(const LoginCredentials& login, LoginRequest& out) {
  Begin(out, PACKET_CA_LOGIN, 55);
  WriteCredentialHead(login, out);
  WriteText(out.bytes + 30, 24, login.password);
  out.bytes[54] = login.clientType;
}

void WriteLocalAddressFields(uint8_t ipField[16], uint8_t macField[13]) {
  const std::optional<std::string> ip = plat::net::LocalIpv4Text();
  WriteText(ipField, 16, ip ? ip->c_str() : "111.111.111.111");
  // An address text of 16 bytes or more would fill the field to its end; this keeps the last byte
  // zero whatever came back.
  ipField[15] = 0;
  const std::optional<std::array<uint8_t, 6>> mac = plat::net::MacAddress();
  if (mac) {
    char text[14];
    // Twelve hex digits, the newline and the closing zero need exactly 14 bytes. The copy below
    // takes 13, so the field ends with the newline and the zero stays behind, unlike the fallback
    // text.
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x%02x%02x\n", (*mac)[0], (*mac)[1], (*mac)[2],
                  (*mac)[3], (*mac)[4], (*mac)[5]);
    std::memcpy(macField, text, 13);
  } else {
    std::memcpy(macField, "111111111111", 13);  // with its zero byte
  }
}

bool BuildLogin2(const LoginCredentials& login, uint8_t brannoxId, LoginRequest& out,
                 const char** error) {
  uint8_t plain[24];
  WriteText(plain, sizeof plain, login.password);
  uint8_t cipher[24];
  // The cipher runs before Begin touches `out`, so a failure only has to set the size to 0, which
  // makes Send refuse the request. The plain copy is wiped before the result is tested, so both
  // ways out clear it.
  const bool ok = EncryptPassword(plain, cipher, 24, error);
  SecureWipe(plain, sizeof plain);
  if (!ok) {
    out.size = 0;
    return false;
  }
  // 2 id + 4 version + 24 account + 24 cipher + 1 client type + 16 IPv4 + 13 MAC + 1 last byte =
  // 85.
  Begin(out, PACKET_CA_LOGIN2, 85);
  WriteCredentialHead(login, out);
  std::memcpy(out.bytes + 30, cipher, 24);
  SecureWipe(cipher, sizeof cipher);
  out.bytes[54] = login.clientType;
  WriteLocalAddressFields(out.bytes + 55, out.bytes + 71);
  out.bytes[84] = brannoxId;
  return true;
}

void BuildRequestLoginKey(LoginRequest& out) { Begin(out, PACKET_CA_REQ_LOGIN_KEY, 2); }

// The password goes in at its full length without its closing zero, not cut to 24 bytes as in
// BuildLogin. MD5 depends on the order of its input, so `passwordFirst` has to match what the
// server computes or the digests differ.
void ComputeLoginDigest(const char* password, const uint8_t* key, size_t keyLength,
                        bool passwordFirst, uint8_t digest[16]) {
  MD5Context md5;
  const int32_t passwordLength = static_cast<int32_t>(std::strlen(password ? password : ""));
  const int32_t keyCount = static_cast<int32_t>(keyLength);
  if (passwordFirst) {
    md5.Update(password, passwordLength);
    md5.Update(key, keyCount);
  } else {
    md5.Update(key, keyCount);
    md5.Update(password, passwordLength);
  }
  md5.Final(digest);
}

uint8_t ConnectionByte(int32_t selectedConnection, bool pcOption) {
  // The sum is cut to one byte: index 3 with the option gives 13, while index 250 gives 260 - 256
  // = 4.
  return static_cast<uint8_t>(static_cast<uint8_t>(selectedConnection) + (pcOption ? 10 : 0));
}

// The three forms share bytes 2-46 and differ in id and tail, so the branches pick id and size and
// the common fields follow once. Only service type 5 uses `connectionByte`.
void BuildLoginWithKey(int32_t serviceType, const LoginCredentials& login,
                       const uint8_t digest[16], uint8_t connectionByte, LoginRequest& out) {
  if (serviceType == 5) {
    Begin(out, PACKET_CA_LOGIN_WITH_KEY2, 48);
    // Has to follow Begin, which clears the buffer.
    out.bytes[47] = connectionByte;
  } else if (serviceType == 2) {
    Begin(out, PACKET_CA_LOGIN_WITH_KEY3, 60);  // 47-59 stay zero
  } else {
    Begin(out, PACKET_CA_LOGIN_WITH_KEY, 47);
  }
  WriteCredentialHead(login, out);
  std::memcpy(out.bytes + 30, digest, 16);
  out.bytes[46] = login.clientType;
}

void BuildCharServerEnter(uint32_t accountId, uint32_t loginKey1, uint32_t loginKey2, uint8_t sex,
                          LoginRequest& out) {
  Begin(out, PACKET_CR_ENTER, 17);
  WriteU32(out.bytes + 2, accountId);
  WriteU32(out.bytes + 6, loginKey1);
  WriteU32(out.bytes + 10, loginKey2);
  out.bytes[16] = sex;
}

void BuildSelectChar(uint8_t slot, LoginRequest& out) {
  Begin(out, PACKET_CR_SELECT_CHAR, 3);
  out.bytes[2] = slot;
}

void BuildMakeChar(const CharacterInfo& info, LoginRequest& out) {
  Begin(out, PACKET_CR_MAKE_CHAR, 37);
  std::memcpy(out.bytes + 2, info.m_name, CharacterInfo::kNameSize);
  // The array fixes the order of bytes 26-31, whatever the order of the record's members.
  const uint8_t stats[] = {info.m_str, info.m_agi, info.m_vit, info.m_int, info.m_dex, info.m_luk};
  std::memcpy(out.bytes + 26, stats, sizeof stats);
  out.bytes[32] = info.m_charNum;
  WriteU16(out.bytes + 33, static_cast<uint16_t>(info.m_headPalette));
  WriteU16(out.bytes + 35, static_cast<uint16_t>(info.m_head));
}

void BuildDeleteChar(int32_t serviceType, uint32_t charId, const char* text, LoginRequest& out) {
  const bool wide = serviceType == 10 || serviceType == 12;
  const size_t field = wide ? 50 : 40;
  Begin(out, wide ? PACKET_CR_DELETE_CHAR2 : PACKET_CR_DELETE_CHAR, 6 + field);
  WriteU32(out.bytes + 2, charId);
  if (!text) text = "";
  // Null is replaced first because strlen needs a text. Under service type 0 "abc" goes out as 40
  // zero bytes, while "abcd" is sent.
  if (serviceType == 0 && std::strlen(text) < 4) text = "";
  WriteText(out.bytes + 6, field - 1, text);
}

void BuildPing(uint32_t accountId, LoginRequest& out) {
  Begin(out, PACKET_CR_PING, 6);
  WriteU32(out.bytes + 2, accountId);
}

void BuildAnswerPaymentSwitch(LoginRequest& out) {
  Begin(out, PACKET_CA_ANSWER_PAYMENT_SWITCH, 3);
  out.bytes[2] = 1;
}

void BuildConfirmChangeCharName(uint32_t charId, LoginRequest& out) {
  Begin(out, PACKET_CR_CONFIRM_CHANGE_CHARNAME, 6);
  WriteU32(out.bytes + 2, charId);
}

void BuildSelectCharsForMerge(uint32_t accountId, const std::vector<uint32_t>& charIds,
                              LoginRequest& out) {
  Begin(out, PACKET_CR_SELECT_CHARS_FOR_MERGE, 46);
  // Nine ids from byte 10 end at 10 + 4 * 9 = 46, the request's size. The count field carries the
  // capped number, so 12 ids are announced as 9.
  const size_t n = std::min<size_t>(charIds.size(), 9);
  WriteU32(out.bytes + 2, accountId);
  WriteU32(out.bytes + 6, static_cast<uint32_t>(n));
  for (size_t i = 0; i < n; ++i) WriteU32(out.bytes + 10 + 4 * i, charIds[i]);
}

void BuildReqChangeCharName(uint32_t accountId, uint32_t charId, const char* newName,
                            LoginRequest& out) {
  Begin(out, PACKET_CR_REQ_CHANGE_CHARNAME, 34);
  WriteU32(out.bytes + 2, accountId);
  WriteU32(out.bytes + 6, charId);
  WriteText(out.bytes + 10, 24, newName);
}

void BuildMapEnter(uint32_t accountId, uint32_t charId, uint32_t loginKey1, uint32_t clientTime,
                   uint8_t sex, LoginRequest& out) {
  // The fillers, 2 bytes at 2, 1 at 8 and 4 at 13, put the real fields at 4, 9, 17, 21 and 25;
  // resizing one shifts all that follow.
  Begin(out, PACKET_CZ_ENTER, 26);
  GameMode::MakePadding(out.bytes + 2, 2);
  WriteU32(out.bytes + 4, accountId);
  GameMode::MakePadding(out.bytes + 8, 1);
  WriteU32(out.bytes + 9, charId);
  GameMode::MakePadding(out.bytes + 13, 4);
  WriteU32(out.bytes + 17, loginKey1);
  WriteU32(out.bytes + 21, clientTime);
  out.bytes[25] = sex;
}

uint8_t ClientTypeByte(int32_t serviceType, int32_t serverType) {
  // Columns: test server type (1), pk server type (5), every other server type.
  static const uint8_t kTable[20][3] = {
      {2, 0, 0},   {14, 0, 1},  {9, 28, 3},   {4, 0, 4},   {5, 0, 5},  {10, 29, 7},  {13, 34, 12},
      {18, 27, 15}, {16, 0, 16}, {17, 0, 17}, {20, 0, 20}, {21, 0, 21}, {22, 0, 22}, {23, 0, 23},
      {2, 0, 25},  {33, 32, 26}, {2, 0, 0},   {2, 0, 30},  {2, 0, 31}, {2, 0, 35},
  };
  // Keeps the row inside the 20-row table. Service type 5 with server type 5 reads row 5, column
  // 1, which is 29.
  if (serviceType < 0 || serviceType >= 20) return 0;
  const int column = serverType == 1 ? 0 : serverType == 5 ? 1 : 2;
  return kTable[serviceType][column];
}

// The bounds are inclusive and tested in rising order: 1000 gives 825, 1001 gives 826.
int32_t CrowdLevelMsgId(uint16_t userCount) {
  if (userCount <= 1000) return 825;
  if (userCount <= 3000) return 826;
  if (userCount <= 6000) return 827;
  if (userCount <= 10000) return 828;
  return 829;
}

const char* CrowdLevelText(uint16_t userCount) { return GetMsgStr(CrowdLevelMsgId(userCount)); }

// `format` must not be null. A "%d" with no value left stays as text: "%d of %d%%" with {3} gives
// "3 of %d%". Reading p[1] stays inside the text, since at worst it is the closing zero.
std::string FormatCounts(const char* format, std::initializer_list<long long> values) {
  std::string out;
  auto next = values.begin();
  for (const char* p = format; *p; ++p) {
    if (p[0] == '%' && p[1] == '%') {
      out += '%';
      ++p;
    } else if (p[0] == '%' && p[1] == 'd' && next != values.end()) {
      out += std::to_string(*next++);
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

namespace {

// Splits seconds into hours, minutes and seconds: 3725 gives 1, 2 and 5.
std::string WithHms(int32_t msgId, long long seconds) {
  return FormatCounts(GetMsgStr(msgId), {seconds / 3600, seconds / 60 % 60, seconds % 60});
}

}  // namespace

std::string BillingText(uint32_t type, uint32_t timeA, uint32_t timeB) {
  switch (type) {
    case 100: return FormatCounts(GetMsgStr(533), {timeA / 60});
    case 200: return WithHms(534, timeA);
    case 300: return GetMsgStr(535);
    // Widened before the subtraction, so a B smaller than A gives a small negative span instead of
    // wrapping to a huge unsigned one.
    case 400: return WithHms(536, static_cast<long long>(timeB) - timeA);
    // Time A wins when it is not zero; otherwise time B is shown, with a message of its own.
    case 500: return timeA != 0 ? WithHms(537, timeA) : WithHms(538, timeB);
    case 600: return GetMsgStr(539);
    case 700: return GetMsgStr(540);
    case 800: return GetMsgStr(541);
    default: return GetMsgStr(100);
  }
}
