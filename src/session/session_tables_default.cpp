// The table lookups as they answer before the tables are loaded: the built-in texts of the message
// ids the session composes with, empty item and card entries, and no skill identifiers.
#include <map>
#include <string>

#include "platform/codepage.h"
#include "session/session.h"
#include "session/session_tables.h"

namespace {

// The built-in Korean texts, written in UTF-8 here.
const std::map<int32_t, const char*>& Utf8Texts() {
  static const std::map<int32_t, const char*> texts = {
      {170, " 장비가 장착 되었습니다."},
      {171, " 장비가 해제 되었습니다."},
      {446, "더블"},
      {447, "트리플"},
      {448, "쿼드로플"},
      {450, "의 "},
      {451, "의 파이어 "},
      {452, "의 아이스 "},
      {453, "의 윈드 "},
      {454, "의 어스 "},
      {459, "무지쎈 "},
      {460, "무지무지쎈 "},
      {461, "무무무쎈 "},
      {544, "/!"},
      {545, "/?"},
      {546, "/기쁨"},
      {547, "/하트"},
      {548, "/왕하트"},
      {549, "/땀"},
      {550, "/아하"},
      {551, "/짜증"},
      {552, "/화"},
      {553, "/돈"},
      {554, "/..."},
      {756, "사랑받고있는 "},
      {1041, "%s 님이 로그인했습니다."},
      {1042, "%s 님이 로그아웃했습니다."},
  };
  return texts;
}

// The same texts in code page 949, as the client keeps text.
const std::map<int32_t, std::string>& BuiltInTexts() {
  static const std::map<int32_t, std::string> texts = [] {
    std::map<int32_t, std::string> converted;
    for (const auto& [id, utf8] : Utf8Texts()) converted[id] = plat::codepage::Utf8ToCp(utf8, 949);
    return converted;
  }();
  return texts;
}

}  // namespace

const char* GetMsgStr(int32_t id) {
  auto it = BuiltInTexts().find(id);
  return it != BuiltInTexts().end() ? it->second.c_str() : "NO MSG";
}

const ItemDbEntry& GetItemDbEntry(int32_t) {
  static const ItemDbEntry fallback;
  return fallback;
}

bool HasCardPrefixName(int32_t) { return false; }

const CardNameEntry& GetCardNameEntry(int32_t) {
  static const CardNameEntry fallback;
  return fallback;
}

const char* GetSkillIdName(int32_t) { return "Zero Skill"; }

bool HasSkillDescription(int32_t) { return true; }

// Without the skill-tree tables no job places any skill.
void Session::BuildSkillTree() {
  for (auto& list : m_skillTreeLists) list.clear();
  for (auto& list : m_skillTreePositions) list.clear();
}
