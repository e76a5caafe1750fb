// Writers of the masked and plain layouts of the pump's decoded packets.
#include "support/game_packet_writer.h"

#include <random>

#include "core/byte_order.h"
#include "game/packets/packet_dispatch_table.h"
#include "net/packet_length_table.h"

namespace qftest {

namespace {

// These helpers write at absolute offsets and do not grow the buffer, so a packet must have its
// full size before the first field goes in.
void Put8(Bytes& p, size_t at, uint8_t v) { p[at] = v; }
void Put16(Bytes& p, size_t at, uint16_t v) { WriteU16(p.data() + at, v); }
void Put32(Bytes& p, size_t at, uint32_t v) { WriteU32(p.data() + at, v); }
// Keeps the bit pattern of a signed field: -1 goes out as 0xFFFF.
uint16_t U(int16_t v) { return static_cast<uint16_t>(v); }

// The ordinary standing layout, `shift` bytes further on, into `p` (already sized).
void WriteStand(Bytes& p, size_t s, const StandEntryFields& f) {
  // The shift is 0 when the id alone stands before the fields and 2 when a length word follows the
  // id. The last field ends at s + 55, which gives the callers' sizes: 55 plain, 57 with the
  // length word, 59 when an extra word is added.
  Put8(p, s + 2, f.objectKind);
  Put32(p, s + 3, f.actorId);
  // The order of this list is the order in the packet. The 14 words fill s + 7 to s + 34 and the
  // guild id follows at s + 35, so adding or swapping an entry shifts or mixes up fields without
  // any compile error.
  const int16_t words[] = {f.speed,       f.bodyState,   f.healthState,    f.option, f.job,
                           f.head,        f.weapon,      f.headgearBottom, f.shield, f.headgearTop,
                           f.headgearMid, f.headPalette, f.bodyPalette,    f.headDir};
  for (size_t i = 0; i < 14; ++i) Put16(p, s + 7 + 2 * i, U(words[i]));
  Put32(p, s + 35, f.guildId);
  Put16(p, s + 39, U(f.emblemVersion));
  Put16(p, s + 41, U(f.manner));
  Put16(p, s + 43, U(f.effectState));
  Put8(p, s + 45, f.karma);
  Put8(p, s + 46, f.sex);
  for (size_t i = 0; i < 3; ++i) Put8(p, s + 47 + i, f.position[i]);
  Put8(p, s + 50, f.xSize);
  Put8(p, s + 51, f.ySize);
  Put8(p, s + 52, f.state);
  Put16(p, s + 53, U(f.level));
}

// Unlike in the standing layout, option, weapon and effectState take 32 bits here, and the server
// tick sits among the headgear words. The font comes last, so leaving it out moves no other field:
// the data ends at s + 67 with it and at s + 65 without.
void WriteMove(Bytes& p, size_t s, const MoveEntryFields& f, bool withFont) {
  Put8(p, s + 2, f.objectKind);
  Put32(p, s + 3, f.actorId);
  Put16(p, s + 7, U(f.speed));
  Put16(p, s + 9, U(f.bodyState));
  Put16(p, s + 11, U(f.healthState));
  Put32(p, s + 13, f.option);
  Put16(p, s + 17, U(f.job));
  Put16(p, s + 19, U(f.head));
  Put32(p, s + 21, f.weapon);
  Put16(p, s + 25, U(f.headgearBottom));
  Put32(p, s + 27, f.serverTick);
  Put16(p, s + 31, U(f.headgearTop));
  Put16(p, s + 33, U(f.headgearMid));
  Put16(p, s + 35, U(f.headPalette));
  Put16(p, s + 37, U(f.bodyPalette));
  Put16(p, s + 39, U(f.headDir));
  Put32(p, s + 41, f.guildId);
  Put16(p, s + 45, U(f.emblemVersion));
  Put16(p, s + 47, U(f.manner));
  Put32(p, s + 49, f.effectState);
  Put8(p, s + 53, f.karma);
  Put8(p, s + 54, f.sex);
  for (size_t i = 0; i < 6; ++i) Put8(p, s + 55 + i, f.move[i]);
  Put8(p, s + 61, f.xSize);
  Put8(p, s + 62, f.ySize);
  Put16(p, s + 63, U(f.level));
  if (withFont) Put16(p, s + 65, U(f.font));
}

// Starts a packet that carries its own length. The size counts the four bytes of id and length
// too, and must fit the 16-bit length word. The rest stays zero until a writer fills it.
Bytes Variable(uint16_t id, size_t size) {
  Bytes p(size, 0);
  Put16(p, 0, id);
  Put16(p, 2, static_cast<uint16_t>(size));
  return p;
}

// Takes no shift because both callers use the length-carrying form. The fields run from byte 4 to
// byte 18, so the packet must be 19 bytes.
void WriteItemFall(Bytes& p, const ItemFallFields& f) {
  Put32(p, 4, f.itemId);
  Put16(p, 8, f.itemType);
  Put8(p, 10, f.identified);
  Put16(p, 11, U(f.x));
  Put16(p, 13, U(f.y));
  Put8(p, 15, f.subX);
  Put8(p, 16, f.subY);
  Put16(p, 17, U(f.count));
}

// The second action-notice layout, `shift` bytes further on.
void WriteAct2(Bytes& p, size_t s, const NotifyActFields& f) {
  // Both damages take 32 bits here, against 16 in NotifyActPacket. The fields end at s + 33, hence
  // the callers' sizes of 33 and 35.
  Put32(p, s + 2, f.sourceId);
  Put32(p, s + 6, f.targetId);
  Put32(p, s + 10, f.serverTick);
  Put32(p, s + 14, static_cast<uint32_t>(f.attackMotion));
  Put32(p, s + 18, static_cast<uint32_t>(f.attackedMotion));
  Put32(p, s + 22, static_cast<uint32_t>(f.damage));
  Put16(p, s + 26, U(f.count));
  Put8(p, s + 28, f.action);
  Put32(p, s + 29, static_cast<uint32_t>(f.damage2));
}

}  // namespace

Bytes StandEntryPacket(const StandEntryFields& f) {
  Bytes p(55, 0);
  Put16(p, 0, 0x0078);
  WriteStand(p, 0, f);
  return p;
}

Bytes MoveEntryPacket(const MoveEntryFields& f) {
  Bytes p(67, 0);
  Put16(p, 0, 0x02EC);
  WriteMove(p, 0, f, true);
  return p;
}

// Masks the first two position bytes with the two low bytes of the actor id. The id itself stays
// plain at byte 5, so a reader can undo the mask. For actor 0x1234, position bytes 5B A7 become 6F
// B5.
Bytes StandEntry5Packet(uint16_t id, const StandEntryFields& f) {
  Bytes p = Variable(id, 57);
  WriteStand(p, 2, f);
  p[49] ^= static_cast<uint8_t>(f.actorId);
  p[50] ^= static_cast<uint8_t>(f.actorId >> 8);
  return p;
}

// Here the actor id is masked and the position stays plain, the reverse of StandEntry5Packet. The
// mask is built from the position bytes already in the packet, so WriteStand has to run first.
Bytes StandEntry6Packet(uint16_t id, const StandEntryFields& f, uint8_t maskByte) {
  Bytes p = Variable(id, 59);
  WriteStand(p, 2, f);
  Put16(p, 57, U(f.extra));
  // Bytes 49 to 51 are the position. With position 5B A7 3C, maskByte 0 and id 0x0389 the bytes
  // give 0xA75B3C5B, and the id in the upper half turns that into 0xA4D23C5B. The sign extension
  // of the id has no effect, since the shift drops those bits.
  const uint32_t mask = ((uint32_t{p[50]} << 24) | (uint32_t{p[49]} << 16) |
                         (uint32_t{p[51]} << 8) | uint32_t(p[49] ^ maskByte)) ^
                        (static_cast<uint32_t>(static_cast<int16_t>(id)) << 16);
  Put32(p, 5, f.actorId ^ mask);
  return p;
}

// The mask covers the first four of the six move bytes; bytes 61 and 62 stay plain, and so does
// the actor id at byte 5 that undoes it.
Bytes MoveEntry5Packet(uint16_t id, const MoveEntryFields& f) {
  Bytes p = Variable(id, 67);
  WriteMove(p, 2, f, false);
  Put32(p, 57, ReadU32(p.data() + 57) ^ f.actorId);
  return p;
}

Bytes MoveEntry6Packet(uint16_t id, const MoveEntryFields& f) {
  Bytes p = Variable(id, 69);
  WriteMove(p, 2, f, true);
  // Uses move bytes 2, 4, 0 and 5, from high to low, which stay plain in the packet. For the move
  // 12 9C 47 D2 61 5A and id 0x035F this is 0x4761125A ^ 0x035F = 0x47611105.
  const uint32_t mask =
      ((uint32_t{p[59]} << 24) | (uint32_t{p[61]} << 16) | (uint32_t{p[57]} << 8) | p[62]) ^ id;
  Put32(p, 5, f.actorId ^ mask);
  return p;
}

// Only two bytes of the item id field are masked: byte 5 with the first byte of y, byte 7 with the
// first byte of the item type. Both keys stay plain, and must be written before they are used.
Bytes ItemFallEntry2Packet(uint16_t id, const ItemFallFields& f) {
  Bytes p = Variable(id, 19);
  WriteItemFall(p, f);
  p[5] ^= p[13];
  p[7] ^= p[8];
  return p;
}

Bytes ItemFallEntry3Packet(uint16_t id, const ItemFallFields& f) {
  Bytes p = Variable(id, 19);
  WriteItemFall(p, f);
  // The sum sign-extends x, so a negative x borrows from the subY part: subY 4 and x -1 give
  // 0x0003FFFF. For subY 4, x 10 and id 0x03B3 the mask is 0x0004000A ^ 0x03B3 = 0x000403B9.
  const uint32_t mask = ((uint32_t{f.subY} << 16) + static_cast<uint32_t>(int32_t{f.x})) ^ id;
  Put32(p, 4, f.itemId ^ mask);
  return p;
}

Bytes ActorMovePacket(uint32_t actorId, const uint8_t move[6], uint32_t serverTick) {
  Bytes p(16, 0);
  Put16(p, 0, 0x0086);
  Put32(p, 2, actorId);
  for (size_t i = 0; i < 6; ++i) p[6 + i] = move[i];
  Put32(p, 12, serverTick);
  return p;
}

// This form has 16 bits for each damage, so only the low half of a larger value is sent: 70000
// goes out as 4464.
Bytes NotifyActPacket(const NotifyActFields& f) {
  Bytes p(29, 0);
  Put16(p, 0, 0x008A);
  Put32(p, 2, f.sourceId);
  Put32(p, 6, f.targetId);
  Put32(p, 10, f.serverTick);
  Put32(p, 14, static_cast<uint32_t>(f.attackMotion));
  Put32(p, 18, static_cast<uint32_t>(f.attackedMotion));
  Put16(p, 22, static_cast<uint16_t>(f.damage));
  Put16(p, 24, U(f.count));
  Put8(p, 26, f.action);
  Put16(p, 27, static_cast<uint16_t>(f.damage2));
  return p;
}

Bytes NotifyAct2Packet(const NotifyActFields& f) {
  Bytes p(33, 0);
  Put16(p, 0, 0x02E1);
  WriteAct2(p, 0, f);
  return p;
}

Bytes NotifyAct3Packet(uint16_t id, const NotifyActFields& f) {
  Bytes p = Variable(id, 35);
  WriteAct2(p, 2, f);
  // Tick and damage stay plain further on in the packet, so a reader can rebuild both masks. With
  // tick 1000, damage -1 and id 0x03E2 the source mask is 0x03E8FFFF ^ 0x03E2 = 0x03E8FC1D, and
  // the target mask is 0x03E20000 + 0x3E8 = 0x03E203E8.
  const uint32_t tick = f.serverTick, damage = static_cast<uint32_t>(f.damage);
  Put32(p, 4, f.sourceId ^ ((((tick & 0xFFFF) << 16) | (damage & 0xFFFF)) ^ id));
  Put32(p, 8, f.targetId ^ ((uint32_t{id} << 16) + tick));
  return p;
}

// The text starts at byte 16 and runs to the end of the packet without a terminator, so its length
// follows from the length word. Bytes 8, 9 and 12 to 15 stay zero.
Bytes NoticeTextPacket(uint16_t id, const std::string& text, int16_t fontHeight, uint32_t colour) {
  Bytes p = Variable(id, 16 + text.size());
  Put32(p, 4, colour);
  Put16(p, 10, U(fontHeight));
  for (size_t i = 0; i < text.size(); ++i) p[16 + i] = static_cast<uint8_t>(text[i]);
  return p;
}

StandEntryFields SampleStandEntry(uint32_t actorId) {
  StandEntryFields f;
  f.objectKind = 5;
  f.actorId = actorId;
  // Each word gets a value of its own, 101 to 118, so two swapped fields show up in a comparison.
  // The extra word of StandEntry6Packet is not set here.
  int16_t v = 101;
  for (int16_t* w :
       {&f.speed, &f.bodyState, &f.healthState, &f.option, &f.job, &f.head, &f.weapon,
        &f.headgearBottom, &f.shield, &f.headgearTop, &f.headgearMid, &f.headPalette,
        &f.bodyPalette, &f.headDir, &f.emblemVersion, &f.manner, &f.effectState, &f.level})
    *w = v++;
  f.guildId = 0x00C0FFEE;
  f.karma = 7;
  f.sex = 1;
  f.position[0] = 0x5B;
  f.position[1] = 0xA7;
  f.position[2] = 0x3C;
  f.xSize = 9;
  f.ySize = 11;
  f.state = 2;
  return f;
}

MoveEntryFields SampleMoveEntry(uint32_t actorId) {
  MoveEntryFields f;
  f.objectKind = 6;
  f.actorId = actorId;
  int16_t v = 201;
  for (int16_t* w : {&f.speed, &f.bodyState, &f.healthState, &f.job, &f.head, &f.headgearBottom,
                     &f.headgearTop, &f.headgearMid, &f.headPalette, &f.bodyPalette, &f.headDir,
                     &f.emblemVersion, &f.manner, &f.level, &f.font})
    *w = v++;
  // The 32-bit fields have bits set in both halves, so a reader that takes only 16 of them gives a
  // different value.
  f.option = 0x11223344;
  f.weapon = 0x00050006;
  f.serverTick = 0x89ABCDEF;
  f.guildId = 0x00BEEF01;
  f.effectState = 0x40000001;
  f.karma = 3;
  f.sex = 0;
  const uint8_t move[6] = {0x12, 0x9C, 0x47, 0xD2, 0x61, 0x5A};
  for (int i = 0; i < 6; ++i) f.move[i] = move[i];
  f.xSize = 4;
  f.ySize = 5;
  return f;
}

// Builds a run of whole packets back to back and, when expected is given, counts for each the
// outcome the pump should report.
Bytes MixedGameStream(int packets, uint32_t seed, PacketPumpStats* expected) {
  std::mt19937 rng(seed);
  // The bound must be above zero, as it is used as a divisor.
  auto pick = [&rng](uint32_t n) { return static_cast<uint32_t>(rng() % n); };
  std::vector<uint16_t> handlerIds, ignoredIds;
  for (int32_t i = 0; i < kDispatchEntryCount; ++i) {
    const PacketDispatchEntry& e = GetPacketDispatchEntry(i);
    const uint16_t id = static_cast<uint16_t>(kFirstDispatchId + i);
    // Only handlers not built yet (none once all are): the built ones act on the session, the
    // windows and the connection (the disconnect notice closes it), which the stream's tests do
    // not set up.
    if ((e.kind == PacketCase::kHandler || e.kind == PacketCase::kSharedHandler) &&
        !IsPacketHandlerBuilt(e.slot))
      handlerIds.push_back(id);
    else if (e.kind == PacketCase::kIgnored)
      ignoredIds.push_back(id);
  }
  Bytes stream;
  stream.reserve(static_cast<size_t>(packets) * 40);
  for (int n = 0; n < packets; ++n) {
    const uint32_t actor = rng();
    Bytes p;
    PacketOutcome outcome = PacketOutcome::kHandled;
    // Of the 16 draws, 0 to 8 choose packets with known layouts, 9 an ignored id, and 10 to 15 an
    // unbuilt handler, or an ignored id when none is left.
    switch (pick(16)) {
      case 0:
        p = StandEntry5Packet(static_cast<uint16_t>(0x0301 + pick(7)), SampleStandEntry(actor));
        break;
      case 1:
        // The id ranges touch: this one ends at 0x03B2, just before the item form's 0x03B3, and
        // the range of MoveEntry6Packet ends at 0x0388. A larger bound would pair an id with the
        // wrong layout.
        p = StandEntry6Packet(static_cast<uint16_t>(0x0389 + pick(42)), SampleStandEntry(actor), 0);
        break;
      case 2:
        p = MoveEntry5Packet(static_cast<uint16_t>(0x02FA + pick(7)), SampleMoveEntry(actor));
        break;
      case 3:
        p = MoveEntry6Packet(static_cast<uint16_t>(0x035F + pick(42)), SampleMoveEntry(actor));
        break;
      case 4: {
        const ItemFallFields item{actor, 501, 1, 10, 20, 3, 4, 2};
        p = pick(2) ? ItemFallEntry2Packet(static_cast<uint16_t>(0x02F3 + pick(7)), item)
                    : ItemFallEntry3Packet(static_cast<uint16_t>(0x03B3 + pick(42)), item);
        break;
      }
      case 5: {
        const NotifyActFields act{actor, actor + 1, 1000, 1, 2, -1, 1, 0, 0};
        const uint32_t form = pick(3);
        p = form == 0   ? NotifyActPacket(act)
            : form == 1 ? NotifyAct2Packet(act)
                        : NotifyAct3Packet(static_cast<uint16_t>(0x03E2 + pick(42)), act);
        break;
      }
      case 6: {
        const uint8_t move[6] = {1, 2, 3, 4, 5, 6};
        p = ActorMovePacket(actor, move, 1000 + static_cast<uint32_t>(n));
        break;
      }
      case 7:
        p = NoticeTextPacket(static_cast<uint16_t>(0x040C + pick(42)), std::string(pick(40), 'n'),
                             12, 0xFFFFFF);
        break;
      case 8:
        p = Bytes{0x93, 0x00};  // the contact unlock
        break;
      case 9:
        outcome = PacketOutcome::kIgnored;
        [[fallthrough]];
      default: {
        if (handlerIds.empty()) outcome = PacketOutcome::kIgnored;  // every handler is built
        // The dispatch table must hold at least one ignored id, or the draw from the empty list
        // would divide by zero.
        const uint16_t id = outcome == PacketOutcome::kIgnored
                                ? ignoredIds[pick(static_cast<uint32_t>(ignoredIds.size()))]
                                : handlerIds[pick(static_cast<uint32_t>(handlerIds.size()))];
        if (outcome != PacketOutcome::kIgnored)
          outcome = IsPacketHandlerBuilt(GetPacketDispatchEntry(id - kFirstDispatchId).slot)
                        ? PacketOutcome::kHandled
                        : PacketOutcome::kUnbuilt;
        // A variable length runs from 4, the bare header, to 64; a fixed one must match the length
        // table, or the reader would lose the start of the next packet.
        const int length = GetPacketLengthTable().IsVariable(id) ? 4 + static_cast<int>(pick(61))
                                                                 : GetPacketLength(id);
        // The filler goes in first because it covers the whole packet; the id and the length word
        // then overwrite its start.
        p.assign(static_cast<size_t>(length), static_cast<uint8_t>(n));
        WriteU16(p.data(), id);
        if (GetPacketLengthTable().IsVariable(id))
          WriteU16(p.data() + 2, static_cast<uint16_t>(length));
        break;
      }
    }
    // The id is read back from the finished packet, so the count holds whichever case built it.
    if (expected) expected->Count(ReadU16(p.data()), outcome);
    stream.insert(stream.end(), p.begin(), p.end());
  }
  return stream;
}

}  // namespace qftest
