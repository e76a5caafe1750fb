// Talk tables: XML walks, random line choice, the built-in pet tables.
#include "session/tables/talk_tables.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/client_info.h"
#include "core/file.h"
#include "core/text_util.h"
#include "session/tables/code_page_text.h"
#include "session/tables/job_resource_names.h"
#include "session/tables/table_scramble.h"
#include "session/tables/text_table.h"
#include "ui/language/language.h"

namespace {

// One row of the built-in tables below. Lookup scans them from the front, so rows may stand in any
// order, and the first row wins if an id is repeated.
struct IdName {
  int32_t id;
  const char* name;  // UTF-8
};

// These names are element names of the pet talk XML, not display texts, so their spelling and
// letter case must match the data file. A class without a row is answered with "poring" by
// GetPetTalkName.
const IdName kPetTalkNames[] = {
    {1011, "chonchon"},
    {1014, "spore"},
    {1019, "pecopeco"},
    {1023, "ork_warrior"},
    {1026, "munak"},
    {1029, "isis"},
    {1031, "poporing"},
    {1035, "hunter_fly"},
    {1042, "steel_chonchon"},
    {1049, "picky"},
    {1052, "rocker"},
    {1056, "smokie"},
    {1057, "yoyo"},
    {1063, "lunatic"},
    {1077, "poison_spore"},
    {1101, "baphomet_j"},
    {1107, "desert_wolf_babe"},
    {1109, "deviruchi"},
    {1110, "dokebi"},
    {1113, "drops"},
    {1122, "goblin_1"},
    {1123, "goblin_2"},
    {1125, "goblin_4"},
    {1155, "petit"},
    {1167, "savage_babe"},
    {1170, "sohee"},
    {1188, "bon_gun"},
    {1200, "zherlthsh"},
    {1208, "wander_man"},
    {1245, "gobline_xmas"},
    {1275, "alice"},
    {1382, "diabolic"},
    {1385, "deleter_"},
    {1519, "CHUNG_E"},
    {1815, "event_ricecake"},
    {1879, "ECLIPSE_P"},
    {1963, "P_CHUNG_E"},
};

// Ids may have gaps: 10002 has no row, so GetPetAccessoryActName gives its fallback sprite and
// IsPetAccessory answers false for it.
const IdName kPetAccessories[] = {
    {10001, "몬스터\\BAPHOMET_뼉다구모자.act"},
    {10003, "몬스터\\DESERT_WOLF_B_우주복머리.act"},
    {10004, "몬스터\\DEVIRUCHI_젖꼭지.act"},
    {10005, "몬스터\\DOKEBI_아후로머리.act"},
    {10006, "몬스터\\isis_클레오파트라머리띠.act"},
    {10007, "몬스터\\lunatic_리본.act"},
    {10008, "몬스터\\munak_요술봉.act"},
    {10009, "몬스터\\ork_warrior_꽃.act"},
    {10010, "몬스터\\pecopeco_냄비.act"},
    {10011, "몬스터\\PETIT_별.act"},
    {10012, "몬스터\\picky_알껍질.act"},
    {10013, "몬스터\\poring_책가방.act"},
    {10014, "몬스터\\rocker_메뚜기안경.act"},
    {10015, "몬스터\\savage_babe_레이스.act"},
    {10016, "몬스터\\SOHEE_방울.act"},
    {10017, "몬스터\\spore_원주민치마.act"},
    {10018, "몬스터\\yoyo_머리띠.act"},
    {10019, "몬스터\\smokie_머플러.act"},
    {10020, "몬스터\\bon_gun_영환도사검.act"},
};

// Two ids may share one picture, as 1519 and 1963 do, or 1063 and 1879. The values are only the
// middle part of the file name; GetPetIllustName adds the folder, the prefix and ".bmp".
const IdName kPetIllusts[] = {
    {1011, "촌촌"},           {1014, "스포아"},        {1019, "페코페코"},     {1023, "오크워리어"},
    {1026, "무낙"},           {1029, "이시스"},        {1031, "포포링"},       {1035, "헌터플라이"},
    {1042, "스틸촌촌"},       {1049, "픽키"},          {1052, "로커"},         {1056, "스모키"},
    {1057, "요요"},           {1063, "루나틱"},        {1077, "포이즌스포아"}, {1101, "바포메트"},
    {1107, "데져트울프새끼"}, {1109, "데비루치"},      {1110, "도깨비"},       {1113, "드롭프스"},
    {1122, "고블린_단검"},    {1123, "고블린_플레일"}, {1125, "고블린_해머"},  {1155, "쁘띠"},
    {1167, "세비지베베"},     {1170, "소희"},          {1188, "본건"},         {1200, "ZHERLTHSH"},
    {1208, "배회하는자"},     {1245, "고블린_이벤트"}, {1275, "ALICE"},        {1382, "디아볼릭"},
    {1385, "지상딜리터"},     {1519, "청이"},          {1963, "청이"},         {1815, "떡_이벤트"},
    {1879, "루나틱"},
};

// Both the found name and the fallback pass through Korean(), so a caller gets the same kind of
// text either way and never the raw UTF-8 literal of the row.
const char* Lookup(const IdName* begin, const IdName* end, int32_t id, const char* fallback) {
  for (const IdName* p = begin; p != end; ++p) {
    if (p->id == id) return Korean(p->name);
  }
  return Korean(fallback);
}

// The name as the file stores it (scrambled on service type 0).
std::string StoredName(const char* name) {
  std::string copy = name;
  // The call that decodes table texts is used here to encode a plain name, which relies on the
  // transform being its own inverse. It writes in place, hence the copy: the names passed in are
  // often string literals.
  UnscrambleTableText(copy.data());
  return copy;
}

// A null parent gives null again, so callers can chain several levels and test only the last
// result.
XMLElement* Child(XMLElement* parent, const char* name) {
  return parent ? parent->FindChild(StoredName(name).c_str()) : nullptr;
}

// The texts of `first` and of its following siblings of the same name.
void CollectSiblings(XMLElement* first, std::vector<std::string>& lines) {
  // A null `first` leaves `lines` as it was. The text is copied into the vector, so later decoding
  // of a line does not touch the document.
  for (XMLElement* e = first; e != nullptr; e = e->FindNextSibling(first->GetName())) {
    lines.push_back(e->GetText());
  }
}

// The result points into `lines` and lasts only as long as that vector is unchanged. The empty
// test also keeps the remainder from dividing by zero; with 3 lines, a random value of 7 picks
// index 1.
const std::string* PickLine(const std::vector<std::string>& lines) {
  if (lines.empty()) return nullptr;
  return &lines[static_cast<size_t>(std::rand()) % lines.size()];
}

// Cuts the text to the buffer and ends it with a zero: "hello" into 4 bytes becomes "hel". A size
// of 0 has to be turned away first, because outSize - 1 would wrap round to a huge value.
void CopyOut(char* out, size_t outSize, const std::string& text) {
  if (out == nullptr || outSize == 0) return;
  const size_t n = text.size() < outSize - 1 ? text.size() : outSize - 1;
  std::memcpy(out, text.data(), n);
  out[n] = 0;
}

// The parser reads straight from the file's buffer, so `file` has to stay in scope during the
// parse. When the file cannot be opened, `doc` is either given an empty range or left untouched,
// as `parseWhenMissing` says.
void ParseFile(XMLDocument& doc, const char* name, bool parseWhenMissing) {
  File file;
  if (file.Open(name, File::kModeRead)) {
    const char* bytes = reinterpret_cast<const char*>(file.GetBuf());
    doc.Parse(bytes, bytes + file.GetSize());
  } else if (parseWhenMissing) {
    doc.Parse(nullptr, nullptr);
  }
}

}  // namespace

const char* TalkTables::GetPetTalkName(int32_t petClassId) {
  return Lookup(std::begin(kPetTalkNames), std::end(kPetTalkNames), petClassId, "poring");
}

// Levels 1 to 4 have names of their own; 0 and everything else count as "hungry". The strings are
// element names, so "noting" must stay spelled as it is unless the data changes too.
const char* TalkTables::FullnessName(int32_t fullness) {
  switch (fullness) {
    case 1:
      return "bit_hungry";
    case 2:
      return "noting";
    case 3:
      return "full";
    case 4:
      return "so_full";
    default:
      return "hungry";
  }
}

// The array is indexed by PetEvent, so both must keep the same order: event 5, PET_PERFOR_S, gives
// "perfor_s". Values outside the enum fall back to "normal" instead of failing.
const char* TalkTables::PetEventName(int32_t event) {
  static const char* const kNames[] = {"feeding",  "hunting",  "danger",  "dead",
                                       "stand",    "perfor_s", "levelup", "perfor_1",
                                       "perfor_2", "perfor_3", "connect"};
  if (event < 0 || event > PET_CONNECT) return "normal";
  return kNames[event];
}

// Indexed by MonsterTalkEvent in enum order, so 4 gives "hp50". Unlike the pet version there is no
// default name: an unknown event gives null and GetMonsterTalk then stays silent.
const char* TalkTables::MonsterTalkEventName(int32_t event) {
  static const char* const kNames[] = {"attack", "castskill", "useskill", "skillattacked",
                                       "hp50",   "hp25",      "dead"};
  if (event < 0 || event > MONSTER_TALK_DEAD) return nullptr;
  return kNames[event];
}

void TalkTables::LoadTalkTables() {
  // Only the pet table goes through the language folder; the two monster tables are opened under
  // their plain names.
  const std::string petName =
      g_language != nullptr ? g_language->GetLocalFileName("PetTalkTable.xml") : "PetTalkTable.xml";
  ParseFile(m_petTalkDoc, petName.c_str(), true);
  ParseFile(m_monsterSkillInfoDoc, "MonsterSkillInfo.xml", false);
  ParseFile(m_monsterTalkDoc, "MonsterTalkTable.xml", false);
}

// Walks the path monster_talk_table, pet name, fullness, event, then picks at random among the
// elements that share the event name. The output is emptied first, so each later early return
// leaves an empty string rather than old text.
void TalkTables::GetPetTalk(const PetTalkRequest& request) {
  if (request.output == nullptr || request.outputSize == 0) return;
  request.output[0] = 0;
  XMLElement* e = Child(&m_petTalkDoc, "monster_talk_table");
  e = Child(e, GetPetTalkName(request.petClassId));
  e = Child(e, FullnessName(request.fullness));
  e = Child(e, PetEventName(request.event));
  if (e == nullptr) return;
  std::vector<std::string> lines;
  CollectSiblings(e, lines);
  const std::string* line = PickLine(lines);
  if (line == nullptr) return;
  CopyOut(request.output, request.outputSize, *line);
  // Decoding happens in the caller's buffer after the copy, so the picked line itself stays in its
  // stored form.
  UnscrambleTableText(request.output);
}

void TalkTables::GetMonsterTalk(const MonsterTalkRequest& request) {
  if (request.output == nullptr || request.outputSize == 0) return;
  request.output[0] = 0;
  const char* eventName = MonsterTalkEventName(request.event);
  // Child builds a std::string from the name it gets, so a null event name must be stopped here
  // and not further down the chain.
  if (eventName == nullptr || m_talkClassNames == nullptr) return;
  // The class name is lower-cased in a local copy, since the elements of this table are looked up
  // by lower-case class names.
  std::string className = m_talkClassNames->GetJobName(request.monsterClassId);
  StrToLower(className);
  XMLElement* e = Child(&m_monsterTalkDoc, "enemy_monster_talk_table");
  e = Child(e, className.c_str());
  e = Child(e, eventName);
  if (e == nullptr) return;
  std::vector<std::string> lines;
  // These three events have one more level in the table, an element named after the skill id. For
  // skill 28 the lines are the elements "28" below the event; a skill without such an element
  // leaves `lines` empty and nothing is said.
  const bool bySkill = request.event == MONSTER_TALK_CASTSKILL ||
                       request.event == MONSTER_TALK_USESKILL ||
                       request.event == MONSTER_TALK_SKILLATTACKED;
  if (bySkill) {
    CollectSiblings(Child(e, std::to_string(request.skillId).c_str()), lines);
  } else {
    CollectSiblings(e, lines);
  }
  // Each candidate is a copy, so the element's own text stays as the file has it.
  for (std::string& line : lines) UnscrambleTableText(line.data());
  const std::string* line = PickLine(lines);
  if (line == nullptr) return;
  // The formatter receives the decoded line and does all the writing to the output itself; CopyOut
  // is only the substitute when none is set.
  if (m_talkFormatter) {
    m_talkFormatter(request.output, request.outputSize, line->c_str(), request.actorId);
  } else {
    CopyOut(request.output, request.outputSize, *line);
  }
}

// There are three outcomes. Without an entry for the monster or skill, the action is -1, the
// result 0 and loopType keeps the caller's value. With an incomplete entry both values are 0.
// Otherwise both come from the table and the loop type is also returned. As 0 can mean any of
// these, callers must look at the action to tell a missing entry.
int32_t TalkTables::GetMonsterSkillInfo(const char* monsterName, int32_t skillNumber,
                                        int32_t* action, int32_t* loopType) {
  int32_t unusedAction = 0, unusedLoop = 0;
  // A null out-pointer is redirected to a local, so the writes below need no tests.
  if (action == nullptr) action = &unusedAction;
  if (loopType == nullptr) loopType = &unusedLoop;
  *action = -1;
  std::string name = monsterName ? monsterName : "";
  StrToLower(name);
  XMLElement* e = Child(&m_monsterSkillInfoDoc, "Monster_Action_Table");
  e = Child(e, name.c_str());
  // Skill elements carry a leading underscore: skill 3 is looked up as "_3".
  e = Child(e, ("_" + std::to_string(skillNumber)).c_str());
  if (e == nullptr) return 0;
  XMLElement* actionElement = Child(e, "action");
  XMLElement* loopElement = Child(e, "loopType");
  // An entry counts only when both elements are there; with one missing, the other is ignored and
  // the callback, if set, is told.
  if (actionElement == nullptr || loopElement == nullptr) {
    if (m_talkSkillInfoMissing) m_talkSkillInfoMissing();
    *action = 0;
    *loopType = 0;
    return 0;
  }
  // Copies are taken because decoding works in place and would otherwise change the document,
  // spoiling the next query.
  std::string actionText = actionElement->GetText();
  std::string loopText = loopElement->GetText();
  UnscrambleTableText(actionText.data());
  UnscrambleTableText(loopText.data());
  *action = TableDecimal(actionText.c_str());
  *loopType = TableDecimal(loopText.c_str());
  return *loopType;
}

const char* GetPetAccessoryActName(int32_t accessoryId) {
  return Lookup(std::begin(kPetAccessories), std::end(kPetAccessories), accessoryId,
                "몬스터\\chocho_방독면.act");
}

// Tests the id itself, because the name from GetPetAccessoryActName does not show whether it is
// the fallback.
bool IsPetAccessory(int32_t accessoryId) {
  return std::any_of(std::begin(kPetAccessories), std::end(kPetAccessories),
                     [&](const IdName& e) { return e.id == accessoryId; });
}

void GetPetIllustName(int32_t petClassId, char* out, size_t outSize) {
  if (out == nullptr || outSize == 0) return;
  const char* middle = Lookup(std::begin(kPetIllusts), std::end(kPetIllusts), petClassId, "포링");
  // The prefix is converted once, on the first call, and reused after that; the middle part is
  // looked up on each call. snprintf cuts an overlong name and still ends it with a zero.
  static const std::string prefix = Korean("유저인터페이스\\illust\\펫_");
  std::snprintf(out, outSize, "%s%s.bmp", prefix.c_str(), middle);
}
