// Pet and monster talk and the monster skill motions, from the three XML tables, with the
// built-in pet names, pet accessory sprites and pet illustrations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "core/xml_document.h"

class JobResourceNames;

enum PetEvent : int32_t {
  PET_FEEDING = 0,
  PET_HUNTING = 1,
  PET_DANGER = 2,
  PET_DEAD = 3,
  PET_STAND = 4,
  PET_PERFOR_S = 5,
  PET_LEVELUP = 6,
  PET_PERFOR_1 = 7,
  PET_PERFOR_2 = 8,
  PET_PERFOR_3 = 9,
  PET_CONNECT = 10,
};

enum MonsterTalkEvent : int32_t {
  MONSTER_TALK_ATTACK = 0,
  MONSTER_TALK_CASTSKILL = 1,
  MONSTER_TALK_USESKILL = 2,
  MONSTER_TALK_SKILLATTACKED = 3,
  MONSTER_TALK_HP50 = 4,
  MONSTER_TALK_HP25 = 5,
  MONSTER_TALK_DEAD = 6,
};

struct PetTalkRequest {
  int32_t petClassId = 0;
  int32_t fullness = 0;
  int32_t event = 0;
  char* output = nullptr;
  size_t outputSize = 0;
};

struct MonsterTalkRequest {
  int32_t monsterClassId = 0;
  int32_t event = 0;
  int32_t skillId = 0;
  char* output = nullptr;
  size_t outputSize = 0;
  uint32_t actorId = 0;  // the speaking actor
};

class TalkTables {
 public:
  // Writes the shown text of a monster line for the speaking actor (the actors' talk format).
  using TalkFormatter =
      std::function<void(char* out, size_t outSize, const char* line, uint32_t actorId)>;

  // Parses "PetTalkTable.xml" (localized name), "MonsterSkillInfo.xml", "MonsterTalkTable.xml".
  void LoadTalkTables();
  void GetPetTalk(const PetTalkRequest& request);
  void GetMonsterTalk(const MonsterTalkRequest& request);
  // The loop type; the action is -1 when the monster or skill is not in the table.
  int32_t GetMonsterSkillInfo(const char* monsterName, int32_t skillNumber, int32_t* action,
                              int32_t* loopType);
  static const char* GetPetTalkName(int32_t petClassId);
  static const char* FullnessName(int32_t fullness);
  static const char* PetEventName(int32_t event);
  // Null for events without an element.
  static const char* MonsterTalkEventName(int32_t event);

  XMLDocument m_petTalkDoc;
  XMLDocument m_monsterSkillInfoDoc;
  XMLDocument m_monsterTalkDoc;
  // The class names of monsters (the session's class-name table).
  const JobResourceNames* m_talkClassNames = nullptr;
  TalkFormatter m_talkFormatter;  // unset: the line is copied as it stands
  // Told when a monster skill lacks its "action" or "loopType" (the session shows the
  // administrators' error boxes); unset: nothing is shown.
  std::function<void()> m_talkSkillInfoMissing;
};

// The sprite action of a pet accessory.
const char* GetPetAccessoryActName(int32_t accessoryId);
// True for an accessory id of the table (its action is the table's, not the fallback).
bool IsPetAccessory(int32_t accessoryId);
// Copies the illustration of a pet ("유저인터페이스\illust\펫_....bmp") into `out`.
void GetPetIllustName(int32_t petClassId, char* out, size_t outSize);
