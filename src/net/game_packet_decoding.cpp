// Decoding of the masked and plain layouts that the game packet pump takes apart itself.
#include "net/game_packet_decoding.h"

namespace {

// Reads fields at their ordinary offsets plus a shift; remembers whether every read succeeded.
class ShiftedFieldReader {
 public:
  ShiftedFieldReader(const PacketView& p, uint32_t shift) : m_p(p), m_shift(shift) {}
  void Read(uint32_t offset, uint8_t& out) { m_ok = m_p.U8(m_shift + offset, out) && m_ok; }
  void Read(uint32_t offset, int16_t& out) { m_ok = m_p.I16(m_shift + offset, out) && m_ok; }
  void Read(uint32_t offset, uint16_t& out) { m_ok = m_p.U16(m_shift + offset, out) && m_ok; }
  void Read(uint32_t offset, uint32_t& out) { m_ok = m_p.U32(m_shift + offset, out) && m_ok; }
  void Read(uint32_t offset, int32_t& out) { m_ok = m_p.I32(m_shift + offset, out) && m_ok; }
  template <size_t N>
  void Read(uint32_t offset, uint8_t (&out)[N]) {
    for (uint32_t i = 0; i < N; ++i) Read(offset + i, out[i]);
  }
  bool Ok() const { return m_ok; }

 private:
  const PacketView& m_p;
  uint32_t m_shift;
  bool m_ok = true;
};

// The packet id taken as a signed 16-bit value, as the masks take it.
int32_t MaskPacketId(const PacketView& p) { return static_cast<int16_t>(p.Id()); }

}  // namespace

PosDir UnpackPosDir(const uint8_t b[3]) {
  PosDir r;
  r.x = b[0] * 4 + (b[1] >> 6);
  r.y = (b[1] & 0x3F) * 16 + (b[2] >> 4);
  r.dir = b[2] & 0x0F;
  return r;
}

MoveData UnpackMoveData(const uint8_t b[6]) {
  MoveData r;
  r.startX = b[0] * 4 + (b[1] >> 6);
  r.startY = (b[1] & 0x3F) * 16 + (b[2] >> 4);
  r.destX = (b[2] & 0x0F) * 64 + (b[3] >> 2);
  r.destY = (b[3] & 0x03) * 256 + b[4];
  r.subX = b[5] >> 4;
  r.subY = b[5] & 0x0F;
  return r;
}

bool ReadStandEntry(const PacketView& p, uint32_t shift, StandEntryFields* out) {
  if (!p.Has(0, shift + kStandEntrySize)) return false;
  StandEntryFields f;
  ShiftedFieldReader r(p, shift);
  r.Read(2, f.objectKind);
  r.Read(3, f.actorId);
  r.Read(7, f.speed);
  r.Read(9, f.bodyState);
  r.Read(11, f.healthState);
  r.Read(13, f.option);
  r.Read(15, f.job);
  r.Read(17, f.head);
  r.Read(19, f.weapon);
  r.Read(21, f.headgearBottom);
  r.Read(23, f.shield);
  r.Read(25, f.headgearTop);
  r.Read(27, f.headgearMid);
  r.Read(29, f.headPalette);
  r.Read(31, f.bodyPalette);
  r.Read(33, f.headDir);
  r.Read(35, f.guildId);
  r.Read(39, f.emblemVersion);
  r.Read(41, f.manner);
  r.Read(43, f.effectState);
  r.Read(45, f.karma);
  r.Read(46, f.sex);
  r.Read(47, f.position);
  r.Read(50, f.xSize);
  r.Read(51, f.ySize);
  r.Read(52, f.state);
  r.Read(53, f.level);
  if (!r.Ok()) return false;
  *out = f;
  return true;
}

bool ReadMoveEntry(const PacketView& p, uint32_t shift, bool withFont, MoveEntryFields* out) {
  if (!p.Has(0, shift + (withFont ? kMoveEntrySize : kMoveEntrySize - 2))) return false;
  MoveEntryFields f;
  ShiftedFieldReader r(p, shift);
  r.Read(2, f.objectKind);
  r.Read(3, f.actorId);
  r.Read(7, f.speed);
  r.Read(9, f.bodyState);
  r.Read(11, f.healthState);
  r.Read(13, f.option);
  r.Read(17, f.job);
  r.Read(19, f.head);
  r.Read(21, f.weapon);
  r.Read(25, f.headgearBottom);
  r.Read(27, f.serverTick);
  r.Read(31, f.headgearTop);
  r.Read(33, f.headgearMid);
  r.Read(35, f.headPalette);
  r.Read(37, f.bodyPalette);
  r.Read(39, f.headDir);
  r.Read(41, f.guildId);
  r.Read(45, f.emblemVersion);
  r.Read(47, f.manner);
  r.Read(49, f.effectState);
  r.Read(53, f.karma);
  r.Read(54, f.sex);
  r.Read(55, f.move);
  r.Read(61, f.xSize);
  r.Read(62, f.ySize);
  r.Read(63, f.level);
  if (withFont) r.Read(65, f.font);
  if (!r.Ok()) return false;
  *out = f;
  return true;
}

// The first two bytes of the packed position are masked with the low half of the actor id.
bool DecodeStandEntry5(const PacketView& p, StandEntryFields* out) {
  StandEntryFields f;
  if (!ReadStandEntry(p, 2, &f)) return false;
  f.position[0] ^= static_cast<uint8_t>(f.actorId);
  f.position[1] ^= static_cast<uint8_t>(f.actorId >> 8);
  *out = f;
  return true;
}

// The actor id is masked with the position bytes, the shared constant and the packet id.
bool DecodeStandEntry6(const PacketView& p, uint8_t maskByte, StandEntryFields* out) {
  StandEntryFields f;
  if (!ReadStandEntry(p, 2, &f) || !p.I16(57, f.extra)) return false;
  const uint32_t p49 = f.position[0], p50 = f.position[1], p51 = f.position[2];
  uint32_t mask = (p50 << 24) | (p49 << 16) | (p51 << 8) | (p49 ^ maskByte);
  mask ^= static_cast<uint32_t>(MaskPacketId(p)) << 16;
  f.actorId ^= mask;
  *out = f;
  return true;
}

// The first four bytes of the packed move are masked with the actor id.
bool DecodeMoveEntry5(const PacketView& p, MoveEntryFields* out) {
  MoveEntryFields f;
  if (!ReadMoveEntry(p, 2, false, &f)) return false;
  for (int i = 0; i < 4; ++i) f.move[i] ^= static_cast<uint8_t>(f.actorId >> (8 * i));
  *out = f;
  return true;
}

// The actor id is masked with four bytes of the packed move and the packet id.
bool DecodeMoveEntry6(const PacketView& p, MoveEntryFields* out) {
  MoveEntryFields f;
  if (!ReadMoveEntry(p, 2, true, &f)) return false;
  uint32_t mask = (static_cast<uint32_t>(f.move[2]) << 24) |
                  (static_cast<uint32_t>(f.move[4]) << 16) |
                  (static_cast<uint32_t>(f.move[0]) << 8) | f.move[5];
  mask ^= static_cast<uint32_t>(MaskPacketId(p)) & 0xFFFFu;
  f.actorId ^= mask;
  *out = f;
  return true;
}

namespace {

bool ReadItemFall(const PacketView& p, ItemFallFields* out) {
  if (!p.Has(0, kItemFallEntrySize)) return false;
  ItemFallFields f;
  ShiftedFieldReader r(p, 0);
  r.Read(4, f.itemId);
  r.Read(8, f.itemType);
  r.Read(10, f.identified);
  r.Read(11, f.x);
  r.Read(13, f.y);
  r.Read(15, f.subX);
  r.Read(16, f.subY);
  r.Read(17, f.count);
  if (!r.Ok()) return false;
  *out = f;
  return true;
}

}  // namespace

// Bytes 1 and 3 of the item id are masked with the low bytes of cell y and of the item type.
bool DecodeItemFallEntry2(const PacketView& p, ItemFallFields* out) {
  ItemFallFields f;
  if (!ReadItemFall(p, &f)) return false;
  f.itemId ^= (static_cast<uint32_t>(static_cast<uint16_t>(f.y) & 0xFFu) << 8) |
              (static_cast<uint32_t>(f.itemType & 0xFFu) << 24);
  *out = f;
  return true;
}

// The item id is masked with sub-cell y, cell x (widened with its sign) and the packet id.
bool DecodeItemFallEntry3(const PacketView& p, ItemFallFields* out) {
  ItemFallFields f;
  if (!ReadItemFall(p, &f)) return false;
  uint32_t mask =
      (static_cast<uint32_t>(f.subY) << 16) + static_cast<uint32_t>(static_cast<int32_t>(f.x));
  mask ^= static_cast<uint32_t>(MaskPacketId(p));
  f.itemId ^= mask;
  *out = f;
  return true;
}

bool DecodeActorMove(const PacketView& p, uint32_t* actorId, ActorMoveRecord* out) {
  uint32_t id = 0, tick = 0;
  uint8_t packed[6];
  ShiftedFieldReader r(p, 0);
  r.Read(2, id);
  r.Read(6, packed);
  r.Read(12, tick);
  if (!r.Ok()) return false;
  const MoveData m = UnpackMoveData(packed);
  *actorId = id;
  *out = {static_cast<int32_t>(tick), m.startX, m.startY, m.subX, m.subY, m.destX, m.destY};
  return true;
}

bool DecodeNotifyAct(const PacketView& p, NotifyActFields* out) {
  NotifyActFields f;
  int16_t damage = 0, damage2 = 0;
  ShiftedFieldReader r(p, 0);
  r.Read(2, f.sourceId);
  r.Read(6, f.targetId);
  r.Read(10, f.serverTick);
  r.Read(14, f.attackMotion);
  r.Read(18, f.attackedMotion);
  r.Read(22, damage);
  r.Read(24, f.count);
  r.Read(26, f.action);
  r.Read(27, damage2);
  if (!r.Ok()) return false;
  f.damage = damage;
  f.damage2 = damage2;
  *out = f;
  return true;
}

namespace {

// The second form's fields, `shift` bytes further on.
bool ReadNotifyAct2(const PacketView& p, uint32_t shift, NotifyActFields* out) {
  NotifyActFields f;
  ShiftedFieldReader r(p, shift);
  r.Read(2, f.sourceId);
  r.Read(6, f.targetId);
  r.Read(10, f.serverTick);
  r.Read(14, f.attackMotion);
  r.Read(18, f.attackedMotion);
  r.Read(22, f.damage);
  r.Read(26, f.count);
  r.Read(28, f.action);
  r.Read(29, f.damage2);
  if (!r.Ok()) return false;
  *out = f;
  return true;
}

}  // namespace

bool DecodeNotifyAct2(const PacketView& p, NotifyActFields* out) {
  return ReadNotifyAct2(p, 0, out);
}

// Both ids are masked with the tick, the damage and the packet id.
bool DecodeNotifyAct3(const PacketView& p, NotifyActFields* out) {
  NotifyActFields f;
  if (!ReadNotifyAct2(p, 2, &f)) return false;
  const uint32_t id = static_cast<uint32_t>(MaskPacketId(p));
  const uint32_t tick = f.serverTick;
  const uint32_t damage = static_cast<uint32_t>(f.damage);
  f.sourceId ^= (((tick & 0xFFFFu) << 16) | (damage & 0xFFFFu)) ^ id;
  f.targetId ^= (id << 16) + tick;
  *out = f;
  return true;
}

bool DecodeNoticeText(const PacketView& p, std::string* text, int32_t* fontHeight,
                      uint32_t* colour) {
  uint16_t length = 0;
  uint32_t c = 0;
  int16_t height = 0;
  if (!p.U16(2, length) || !p.U32(4, c) || !p.I16(10, height)) return false;
  if (length < kNoticeTextHeaderSize) return false;
  if (!p.Bytes(kNoticeTextHeaderSize, length - kNoticeTextHeaderSize, *text)) return false;
  *fontHeight = height;
  *colour = c;
  return true;
}
