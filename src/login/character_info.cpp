// The login flow's records, field by field.
#include "login/character_info.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/byte_order.h"

// Converts the login flow's fixed-size wire records to and from structs, with an explicit byte
// offset for each field, so struct padding never enters the layout. Where a record has both Read
// and Write, the two mirror each other and have to change together. CopyBoundedText fills the
// texts that must end in a zero, while the character name is copied raw and bounded when it is
// read. The record readers take no length, so a caller checks that the whole record is there
// first.
CharacterInfo g_charInfo;
BlockedCharEntry g_blockedChars[kMaxBlockedChars];
int32_t g_mergeCharCount = 0;

namespace {

// The cast keeps the bit pattern, so -1 goes out as 0xFFFF.
void WriteI16(uint8_t* p, int16_t v) { WriteU16(p, static_cast<uint16_t>(v)); }
void WriteI32(uint8_t* p, int32_t v) { WriteU32(p, static_cast<uint32_t>(v)); }

}  // namespace

void CopyBoundedText(char* out, size_t outSize, const uint8_t* field, size_t size) {
  if (outSize == 0) return;
  // One byte of `out` is reserved for the closing zero: a full 20-byte field copied into a 20-byte
  // buffer keeps its first 19 bytes.
  const std::string_view text = FixedTextView(field, std::min(size, outSize - 1));
  std::memcpy(out, text.data(), text.size());
  // Clears the whole tail, not just one byte, so nothing from an earlier, longer text stays in the
  // buffer.
  std::memset(out + text.size(), 0, outSize - text.size());
}

std::string CharacterInfo::Name() const {
  return ReadFixedText(reinterpret_cast<const uint8_t*>(m_name), kNameSize);
}

void CharacterInfo::SetName(const char* name) {
  std::memset(m_name, 0, kNameSize);
  // A null name leaves the field empty.
  if (name) std::memcpy(m_name, name, std::min(std::strlen(name), kNameSize - 1));
}

CharacterInfo CharacterInfo::Read(const uint8_t* p) {
  CharacterInfo c;
  c.m_charId = ReadU32(p + 0);
  c.m_exp = ReadU32(p + 4);
  c.m_money = ReadU32(p + 8);
  c.m_jobExp = ReadU32(p + 12);
  c.m_jobLevel = ReadU32(p + 16);
  c.m_bodyState = ReadU32(p + 20);
  c.m_healthState = ReadU32(p + 24);
  c.m_effectState = ReadU32(p + 28);
  c.m_virtue = ReadI32(p + 32);
  c.m_manner = ReadI32(p + 36);
  // The order of this array is the wire order. Its 17 values take bytes 40 to 73, which puts the
  // name at 74; Write lists the same members in the same order.
  int16_t* shorts[] = {&c.m_statusPoint, &c.m_hp,         &c.m_maxHp,      &c.m_sp,
                       &c.m_maxSp,       &c.m_speed,      &c.m_job,        &c.m_head,
                       &c.m_weapon,      &c.m_level,      &c.m_skillPoint, &c.m_accessory,
                       &c.m_shield,      &c.m_accessory2, &c.m_accessory3, &c.m_headPalette,
                       &c.m_bodyPalette};
  for (size_t i = 0; i < std::size(shorts); ++i) *shorts[i] = ReadI16(p + 40 + 2 * i);
  std::memcpy(c.m_name, p + 74, kNameSize);
  c.m_str = p[98];
  c.m_agi = p[99];
  c.m_vit = p[100];
  c.m_int = p[101];
  c.m_dex = p[102];
  c.m_luk = p[103];
  c.m_charNum = p[104];
  c.m_reserved = p[105];
  c.m_renameFlag = ReadU16(p + 106);
  return c;
}

void CharacterInfo::Write(uint8_t* p) const {
  WriteU32(p + 0, m_charId);
  WriteU32(p + 4, m_exp);
  WriteU32(p + 8, m_money);
  WriteU32(p + 12, m_jobExp);
  WriteU32(p + 16, m_jobLevel);
  WriteU32(p + 20, m_bodyState);
  WriteU32(p + 24, m_healthState);
  WriteU32(p + 28, m_effectState);
  WriteI32(p + 32, m_virtue);
  WriteI32(p + 36, m_manner);
  const int16_t shorts[] = {m_statusPoint, m_hp,         m_maxHp,      m_sp,         m_maxSp,
                            m_speed,       m_job,        m_head,       m_weapon,     m_level,
                            m_skillPoint,  m_accessory,  m_shield,     m_accessory2, m_accessory3,
                            m_headPalette, m_bodyPalette};
  for (size_t i = 0; i < std::size(shorts); ++i) WriteI16(p + 40 + 2 * i, shorts[i]);
  std::memcpy(p + 74, m_name, kNameSize);
  p[98] = m_str;
  p[99] = m_agi;
  p[100] = m_vit;
  p[101] = m_int;
  p[102] = m_dex;
  p[103] = m_luk;
  p[104] = m_charNum;
  p[105] = m_reserved;
  WriteU16(p + 106, m_renameFlag);
}

CharServerEntry CharServerEntry::Read(const uint8_t* p) {
  CharServerEntry e;
  std::memcpy(e.m_ip, p, 4);
  e.m_port = ReadU16(p + 4);
  // The name takes bytes 6 to 25, so the user count follows at 26.
  CopyBoundedText(e.m_name, kNameSize, p + 6, kNameSize);
  e.m_userCount = ReadU16(p + 26);
  e.m_state = ReadU16(p + 28);
  e.m_isNew = ReadU16(p + 30);
  return e;
}

void CharServerEntry::Write(uint8_t* p) const {
  std::memcpy(p, m_ip, 4);
  WriteU16(p + 4, m_port);
  std::memcpy(p + 6, m_name, kNameSize);
  WriteU16(p + 26, m_userCount);
  WriteU16(p + 28, m_state);
  WriteU16(p + 30, m_isNew);
}

std::string CharServerEntry::AddressText() const {
  char text[16];
  std::snprintf(text, sizeof text, "%d.%d.%d.%d", m_ip[0], m_ip[1], m_ip[2], m_ip[3]);
  return text;
}

BlockedCharEntry BlockedCharEntry::Read(const uint8_t* p) {
  BlockedCharEntry e;
  e.m_charId = ReadU32(p);
  CopyBoundedText(e.m_text, kTextSize, p + 4, kTextSize);
  return e;
}
