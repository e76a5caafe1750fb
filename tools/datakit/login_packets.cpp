// The login replies, field by field, and the reader of the login requests.
#include "datakit/login_packets.h"

#include <cstring>

#include "core/byte_order.h"

namespace datakit {

namespace {

// Builds the login replies byte by byte and reads the requests back into fields. Numbers go out
// low byte first, except those written by PutPacket32Be. A reply of variable length starts with
// VariablePacketHead, which leaves its length zero, and must end with FinishVariable, which fills
// it in once everything is appended; the others carry only their id in front. ParseLoginRequest
// works the other way, checking the size an id needs before it reads at fixed offsets.
void PutPacket16(PacketBytes& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void PutPacket32(PacketBytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutPacket32Be(PacketBytes& b, uint32_t v) {
  for (int i = 3; i >= 0; --i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Writes exactly `size` bytes: a shorter text is filled up with zeros, a longer one is cut, and
// one of the full size has no ending zero.
void PutPacketText(PacketBytes& b, const std::string& text, size_t size) {
  for (size_t i = 0; i < size; ++i) b.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
}
// Writes the total length into a variable packet.
PacketBytes FinishVariable(PacketBytes b) {
  // Overwrites the two zero bytes left by VariablePacketHead. The total counts the id and the
  // length field too, and must not pass 65535 to fit.
  WriteU16(b.data() + 2, static_cast<uint16_t>(b.size()));
  return b;
}
PacketBytes VariablePacketHead(uint16_t id) {
  PacketBytes b;
  PutPacket16(b, id);
  PutPacket16(b, 0);
  return b;
}

}  // namespace

PacketBytes LoginPacketWriter::AcceptLogin(uint32_t loginKey1, uint32_t accountId,
                                           uint32_t loginKey2, uint8_t sexByte,
                                           const std::vector<CharServerEntry>& servers,
                                           const std::string& lastLogin) {
  PacketBytes b = VariablePacketHead(0x0069);
  PutPacket32(b, loginKey1);
  PutPacket32(b, accountId);
  PutPacket32(b, loginKey2);
  PutPacket32(b, 0x0100007F);
  PutPacketText(b, lastLogin, 26);
  b.push_back(sexByte);
  // The entries start at byte 47, after 4 bytes of head, 16 of numbers, 26 of text and the sex
  // byte.
  for (const CharServerEntry& e : servers) {
    uint8_t entry[CharServerEntry::kWireSize];
    e.Write(entry);
    b.insert(b.end(), entry, entry + sizeof entry);
  }
  return FinishVariable(b);
}

PacketBytes LoginPacketWriter::RefuseLogin(uint8_t code, const std::string& text) {
  PacketBytes b;
  PutPacket16(b, 0x006a);
  b.push_back(code);
  PutPacketText(b, text, 20);
  return b;
}

PacketBytes LoginPacketWriter::CodeReply(uint16_t id, uint8_t code) {
  PacketBytes b;
  PutPacket16(b, id);
  b.push_back(code);
  return b;
}

PacketBytes LoginPacketWriter::LoginKey(const std::vector<uint8_t>& key) {
  PacketBytes b = VariablePacketHead(0x01dc);
  b.insert(b.end(), key.begin(), key.end());
  return FinishVariable(b);
}

PacketBytes LoginPacketWriter::BillingInfo(uint32_t a, uint32_t b32) {
  PacketBytes b;
  PutPacket16(b, 0x01b5);
  PutPacket32(b, a);
  PutPacket32(b, b32);
  // Ten bytes are written so far; the last eight stay zero.
  b.resize(18, 0);
  return b;
}

PacketBytes LoginPacketWriter::NoticeText(const std::string& text) {
  PacketBytes b = VariablePacketHead(0x01f1);
  b.insert(b.end(), text.begin(), text.end());
  return FinishVariable(b);
}

PacketBytes LoginPacketWriter::CharList(const std::vector<CharacterInfo>& records,
                                        uint32_t billingType, uint32_t timeA, uint32_t timeB,
                                        size_t frontBytes, uint16_t id) {
  PacketBytes b = VariablePacketHead(id);
  b.push_back(0);
  PutPacket32Be(b, billingType);
  PutPacket32Be(b, timeA);
  PutPacket32Be(b, timeB);
  // By now 17 bytes are written, so seven zeros follow and, with frontBytes 0, the records start
  // at byte 24.
  b.resize(24, 0);
  b.insert(b.end(), frontBytes, 0xEE);
  for (const CharacterInfo& c : records) {
    uint8_t record[CharacterInfo::kWireSize];
    c.Write(record);
    b.insert(b.end(), record, record + sizeof record);
  }
  return FinishVariable(b);
}

PacketBytes LoginPacketWriter::AcceptMakeChar(const CharacterInfo& record) {
  PacketBytes b;
  PutPacket16(b, 0x006d);
  uint8_t bytes[CharacterInfo::kWireSize];
  record.Write(bytes);
  b.insert(b.end(), bytes, bytes + sizeof bytes);
  return b;
}

PacketBytes LoginPacketWriter::NotifyZoneServer(uint32_t charId, const std::string& mapFile,
                                                const uint8_t ip[4], uint16_t port) {
  PacketBytes b;
  PutPacket16(b, 0x0071);
  PutPacket32(b, charId);
  PutPacketText(b, mapFile, 16);
  b.insert(b.end(), ip, ip + 4);
  PutPacket16(b, port);
  return b;
}

PacketBytes LoginPacketWriter::AcceptEnter(uint32_t tick, int x, int y, int dir, bool second,
                                           uint8_t extra) {
  PacketBytes b;
  PutPacket16(b, second ? 0x02eb : 0x0073);
  PutPacket32(b, tick);
  // Packs x and y in ten bits each and dir in four, high bits first: x 150, y 100, dir 4 give
  // 0x25, 0x86, 0x44. Coordinates must stay within 0 to 1023 to survive this.
  b.push_back(static_cast<uint8_t>(x >> 2));
  b.push_back(static_cast<uint8_t>((x << 6) | ((y >> 4) & 0x3F)));
  b.push_back(static_cast<uint8_t>((y << 4) | (dir & 0x0F)));
  b.push_back(5);
  b.push_back(5);
  if (second) {
    b.push_back(extra);
    b.push_back(0);
  }
  return b;
}

PacketBytes LoginPacketWriter::BlockedCharList(const std::vector<BlockedCharEntry>& entries) {
  PacketBytes b = VariablePacketHead(0x020d);
  for (const BlockedCharEntry& e : entries) {
    PutPacket32(b, e.m_charId);
    PutPacketText(b, e.m_text, 20);
  }
  return FinishVariable(b);
}

// Returns false for an unknown id or a packet shorter than its id needs. With fewer than two bytes
// `out` is untouched; on later failures it has been cleared and holds the id alone. Bytes beyond
// the needed size are ignored.
bool ParseLoginRequest(const uint8_t* p, size_t size, LoginRequestFields& out) {
  if (size < 2) return false;
  out = LoginRequestFields{};
  out.id = ReadU16(p);
  const auto need = [&](size_t n) { return size >= n; };
  switch (out.id) {
    case 0x0064:
    case 0x02b0:
    case 0x01dd:
    case 0x01fa:
    case 0x027c: {
      // The secret's length moves what follows it: the client type lies at byte 54 after a secret
      // of 24 bytes, at 46 after one of 16.
      const size_t secret = out.id == 0x0064 || out.id == 0x02b0 ? 24 : 16;
      // Each minimum reaches at least past the last byte read below, as 48 does for the connection
      // byte at 47.
      const size_t min = out.id == 0x02b0 ? 85 : out.id == 0x0064 ? 55 : out.id == 0x01fa ? 48 : 47;
      if (!need(min)) return false;
      out.version = ReadU32(p + 2);
      out.account = ReadFixedText(p + 6, 24);
      out.secret.assign(p + 30, p + 30 + secret);
      out.clientType = p[30 + secret];
      if (out.id == 0x01fa) out.connectionByte = p[47];
      return true;
    }
    case 0x01db: return true;
    case 0x0065:
      if (!need(17)) return false;
      out.accountId = ReadU32(p + 2);
      out.loginKey1 = ReadU32(p + 6);
      out.loginKey2 = ReadU32(p + 10);
      out.sex = p[16];
      return true;
    case 0x0066:
      if (!need(3)) return false;
      out.slot = p[2];
      return true;
    case 0x0067:
      if (!need(37)) return false;
      out.text = ReadFixedText(p + 2, 24);
      out.slot = p[32];
      return true;
    case 0x0068:
    case 0x01fb:
      if (!need(out.id == 0x0068 ? 46 : 56)) return false;
      out.charId = ReadU32(p + 2);
      out.text = ReadFixedText(p + 6, out.id == 0x0068 ? 40 : 50);
      return true;
    case 0x028c: {
      if (!need(46)) return false;
      out.accountId = ReadU32(p + 2);
      const uint32_t n = ReadU32(p + 6);
      // All nine places lie within the 46 bytes (10 + 9 * 4), so the loop is bounded by nine
      // whatever n says: n = 2 keeps the first two ids, n = 20 all nine.
      for (uint32_t i = 0; i < 9; ++i) {
        const uint32_t id = ReadU32(p + 10 + 4 * i);
        if (i < n) out.charIds.push_back(id);
      }
      return true;
    }
    case 0x028d:
      if (!need(34)) return false;
      out.accountId = ReadU32(p + 2);
      out.charId = ReadU32(p + 6);
      out.text = ReadFixedText(p + 10, 24);
      return true;
    case 0x0187:
      if (!need(6)) return false;
      out.accountId = ReadU32(p + 2);
      return true;
    case 0x009b:
      if (!need(26)) return false;
      // The fields are not adjacent here: bytes 2 to 3, 8, 13 to 16 and 21 to 24 are passed over.
      out.accountId = ReadU32(p + 4);
      out.charId = ReadU32(p + 9);
      out.loginKey1 = ReadU32(p + 17);
      out.sex = p[25];
      return true;
    default: return false;
  }
}

}  // namespace datakit
