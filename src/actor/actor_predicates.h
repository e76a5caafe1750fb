// Small questions the actors, packet handlers and windows ask: option bits and their changes,
// class-id ranges, weapon and shield kinds, and the pet's hunger and intimacy words and talk line.
#pragma once

#include <cstdint>
#include <string>

class GameActor;

// Bits of an actor's option word.
enum : int32_t {
  OPT_SIGHT = 0x1,
  OPT_HIDE = 0x2,
  OPT_CLOAK = 0x4,
  OPT_CART = 0x8,
  OPT_FALCON = 0x10,
  OPT_RIDING = 0x20,
  OPT_INVISIBLE = 0x40,
  OPT_ORCFACE = 0x800,
  OPT_SIGHT2 = 0x2000,
  OPT_TRAIL = 0x4000,
  OPT_RIDING2 = 0x8000,
};
// The five cart bits.
constexpr int32_t kOptCartBits = 0x8 | 0x80 | 0x100 | 0x200 | 0x400;

inline bool OptBit(int32_t option, int bit) { return (option >> bit & 1) != 0; }
inline bool IsOptSight(int32_t o) { return OptBit(o, 0); }
inline bool IsOptHide(int32_t o) { return OptBit(o, 1); }
inline bool IsOptCloak(int32_t o) { return OptBit(o, 2); }
inline bool HasCart(int32_t o) { return (o & kOptCartBits) != 0; }
inline bool IsOptBit4(int32_t o) { return OptBit(o, 4); }
inline bool IsRiding(int32_t o) { return OptBit(o, 5); }
inline bool IsInvisible(int32_t o) { return OptBit(o, 6); }
inline bool IsOrcFace(int32_t o) { return OptBit(o, 11); }
inline bool IsOptBit12(int32_t o) { return OptBit(o, 12); }
inline bool IsOptSight2(int32_t o) { return OptBit(o, 13); }
inline bool IsOptTrail(int32_t o) { return OptBit(o, 14); }
inline bool IsRiding2(int32_t o) { return OptBit(o, 15); }
inline bool IsOptBit16(int32_t o) { return OptBit(o, 16); }
inline bool IsOptBit17(int32_t o) { return OptBit(o, 17); }
inline bool IsOptBit18(int32_t o) { return OptBit(o, 18); }

// Whether a watched bit differs between two option words.
inline bool OptionBitChanged(int32_t before, int32_t after, int bit) {
  return OptBit(before ^ after, bit);
}
inline bool OptionChangedSight(int32_t a, int32_t b) { return OptionBitChanged(a, b, 0); }
inline bool OptionChangedSight2(int32_t a, int32_t b) { return OptionBitChanged(a, b, 13); }
inline bool OptionChangedHide(int32_t a, int32_t b) { return OptionBitChanged(a, b, 1); }
inline bool OptionChangedCloak(int32_t a, int32_t b) { return OptionBitChanged(a, b, 2); }
inline bool OptionChangedBit4(int32_t a, int32_t b) { return OptionBitChanged(a, b, 4); }
inline bool OptionChangedRiding(int32_t a, int32_t b) { return OptionBitChanged(a, b, 5); }
inline bool OptionChangedInvisible(int32_t a, int32_t b) { return OptionBitChanged(a, b, 6); }
inline bool OptionChangedOrcFace(int32_t a, int32_t b) { return OptionBitChanged(a, b, 11); }
inline bool OptionChangedBit17(int32_t a, int32_t b) { return OptionBitChanged(a, b, 17); }
inline bool OptionChangedRiding2(int32_t a, int32_t b) { return OptionBitChanged(a, b, 15); }
inline bool OptionChangedCart(int32_t a, int32_t b) { return a != b && ((a ^ b) & kOptCartBits); }

inline void SetInvisible(int32_t* o) { *o |= OPT_INVISIBLE; }
inline void ClearInvisible(int32_t* o) { *o &= ~OPT_INVISIBLE; }
inline bool IsZero(int32_t v) { return v == 0; }

// Class-id and id ranges.
inline bool IsCompanionJob(int32_t job) { return job >= 6001 && job <= 6047; }
inline bool IsHomunculusJob(int32_t job) { return job >= 6001 && job <= 6016; }
inline bool IsMercenaryBodyJob(int32_t job) { return job >= 6018 && job <= 6047; }
inline bool IsEmblemBearerJob(int32_t job) { return job >= 1285 && job <= 1287; }
inline bool IsPetEggItem(int32_t itemId) { return itemId >= 9001 && itemId <= 9049; }
inline bool IsPlainActType(int32_t actType) { return actType == 0 || actType == 4; }
// Skills whose names are shown as "????".
inline bool IsHiddenSkillName(int32_t skillId) { return skillId >= 291 && skillId <= 303; }

// A monster: an actor that is not a companion (object kind 9) with a job between 1000 and 4000
// (both excluded); false for null.
bool IsMonsterActor(const GameActor* actor);

// World::FindActor of the current world; null without one.
GameActor* FindActorInWorld(uint32_t gid);
// The world's map flags A and B (false without a world).
bool GetMapFlagA();
bool GetMapFlagB();
// A guild id that is not 0 and is the local player's; false without a local player.
bool IsOwnGuildId(int32_t guildId);
// The local player's active-status list holds the status.
bool HasStatus(int32_t statusId);

// Weapon kind of an item id (-1 outside every range), shield kind (0 for none), and the kind of
// a pair of hands (the left weapon taken as the right one when the right hand is empty).
int32_t GetWeaponKind(int32_t itemId);
int32_t GetShieldKind(int32_t itemId);
int32_t GetDualWeaponKind(int32_t right, int32_t left);

// Pet levels 0-4 and their words.
int32_t GetPetHungerLevel(int32_t fullness);
int32_t GetPetIntimacyLevel(int32_t intimacy);
std::string GetPetHungerText(int32_t fullness);
std::string GetPetIntimacyText(int32_t intimacy);
// The message id of a pet's talk; for classes below 1519 it records the player's sex in the
// session and a male player's ids lie 40000 below the others'.
int32_t MakePetTalkId(int32_t petClass, int32_t kind, int32_t step);
// "name : text" for a pet's or monster's talk (one leading tab skipped, words swapped to the
// female forms with `substitute`, a trailing tab cut), at most 255 bytes cut on a character
// boundary; "" when the talker has no name.
std::string FormatPetTalk(const char* text, int32_t talkerId, bool substitute);
