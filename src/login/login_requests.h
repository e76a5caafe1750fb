// The requests of the login flow, built byte by byte (little-endian; texts cut to their field and
// zero-padded). Each builder fills a LoginRequest that the caller sends with SendFixedRequest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

struct CharacterInfo;

enum : uint16_t {
  PACKET_CA_LOGIN = 0x0064,
  PACKET_CR_ENTER = 0x0065,
  PACKET_CR_SELECT_CHAR = 0x0066,
  PACKET_CR_MAKE_CHAR = 0x0067,
  PACKET_CR_DELETE_CHAR = 0x0068,
  PACKET_CZ_ENTER = 0x009b,
  PACKET_CR_PING = 0x0187,
  PACKET_CA_ANSWER_PAYMENT_SWITCH = 0x01bf,
  PACKET_CA_REQ_LOGIN_KEY = 0x01db,
  PACKET_CA_LOGIN_WITH_KEY = 0x01dd,
  PACKET_CA_LOGIN_WITH_KEY2 = 0x01fa,
  PACKET_CR_DELETE_CHAR2 = 0x01fb,
  PACKET_CA_LOGIN_WITH_KEY3 = 0x027c,
  PACKET_CR_SELECT_CHARS_FOR_MERGE = 0x028c,
  PACKET_CR_REQ_CHANGE_CHARNAME = 0x028d,
  PACKET_CR_CONFIRM_CHANGE_CHARNAME = 0x028f,
  PACKET_CA_LOGIN2 = 0x02b0,
};

// One request; its bytes are wiped when it goes out of scope (login requests carry the password
// or its digest).
struct LoginRequest {
  static constexpr size_t kCapacity = 96;
  uint8_t bytes[kCapacity] = {};
  size_t size = 0;

  LoginRequest() = default;
  LoginRequest(const LoginRequest&) = delete;
  LoginRequest& operator=(const LoginRequest&) = delete;
  ~LoginRequest();
  // Sends the request on the single connection; false when nothing was built or sent.
  bool Send() const;
};

// The account login's fixed fields.
struct LoginCredentials {
  uint32_t version = 0;
  const char* account = "";
  const char* password = "";
  uint8_t clientType = 0;
};

// 0x0064: the password as typed.
void BuildLogin(const LoginCredentials& login, LoginRequest& out);
// 0x02b0: the first 24 bytes of the password enciphered with EncryptPassword, the local IPv4 text
// and MAC line (the platform's, with their fallbacks) and `brannoxId`. False, with nothing built
// and the reason in *error, when the cipher cannot run.
bool BuildLogin2(const LoginCredentials& login, uint8_t brannoxId, LoginRequest& out,
                 const char** error = nullptr);
// The 16-byte IPv4 text field and the 13-byte MAC field of 0x02b0.
void WriteLocalAddressFields(uint8_t ipField[16], uint8_t macField[13]);
// 0x01db.
void BuildRequestLoginKey(LoginRequest& out);
// The keyed digest: MD5 of the password text then the key (`passwordFirst`, passwordencrypt2), or
// of the key then the password text (passwordencrypt alone).
void ComputeLoginDigest(const char* password, const uint8_t* key, size_t keyLength,
                        bool passwordFirst, uint8_t digest[16]);
// The keyed login of the service type: 0x01fa (service 5, with `connectionByte`), 0x027c
// (service 2) or 0x01dd.
void BuildLoginWithKey(int32_t serviceType, const LoginCredentials& login,
                       const uint8_t digest[16], uint8_t connectionByte, LoginRequest& out);
// The connection byte of 0x01fa: the chosen login server's index (low byte), plus 10 under "pc".
uint8_t ConnectionByte(int32_t selectedConnection, bool pcOption);

void BuildCharServerEnter(uint32_t accountId, uint32_t loginKey1, uint32_t loginKey2, uint8_t sex,
                          LoginRequest& out);
void BuildSelectChar(uint8_t slot, LoginRequest& out);
// From the record's m_name, statistics, m_charNum, m_headPalette and m_head.
void BuildMakeChar(const CharacterInfo& info, LoginRequest& out);
// 0x01fb (50-byte text) under service types 10 and 12, else 0x0068 (40-byte text; under service
// type 0 a text shorter than 4 characters goes empty). The text's last byte is always zero.
void BuildDeleteChar(int32_t serviceType, uint32_t charId, const char* text, LoginRequest& out);
void BuildPing(uint32_t accountId, LoginRequest& out);
void BuildAnswerPaymentSwitch(LoginRequest& out);
void BuildConfirmChangeCharName(uint32_t charId, LoginRequest& out);
// 0x028c: the characters kept after a server merge (the first 9 of `charIds`, the rest zero).
void BuildSelectCharsForMerge(uint32_t accountId, const std::vector<uint32_t>& charIds,
                              LoginRequest& out);
// 0x028d: the new name (24 bytes, cut and zero-padded).
void BuildReqChangeCharName(uint32_t accountId, uint32_t charId, const char* newName,
                            LoginRequest& out);
// 0x009b with its fillers from the clock; the client time is `clientTime`.
void BuildMapEnter(uint32_t accountId, uint32_t charId, uint32_t loginKey1, uint32_t clientTime,
                   uint8_t sex, LoginRequest& out);

// The one-byte client type of every login request, by service and server type.
uint8_t ClientTypeByte(int32_t serviceType, int32_t serverType);
// The message id of a server's user count: 825 (<= 1000) .. 829 (> 10000).
int32_t CrowdLevelMsgId(uint16_t userCount);
// Its text (the message table's, or the built-in Korean text when the table has none).
const char* CrowdLevelText(uint16_t userCount);
// The message text with each "%d" replaced by the next value in turn and "%%" by '%'; any other
// directive is kept as it stands (the table is data, never a format string).
std::string FormatCounts(const char* format, std::initializer_list<long long> values);
// The billing line of the character list's block (type T, times A and B in seconds).
std::string BillingText(uint32_t type, uint32_t timeA, uint32_t timeB);
