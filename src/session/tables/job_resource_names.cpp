// The rows of the built-in job, sex, hair, headgear, weapon, shield and class-name tables.
#include "session/tables/job_resource_names.h"

#include <cstring>
#include <string>

#include "core/client_info.h"
#include "session/tables/code_page_text.h"
#include "session/tables/text_table.h"

namespace {

using Table = std::vector<const char*>;

// Throws away whatever the table held and gives each row the same default pointer. Filling a table
// again therefore starts from the defaults, and rows that are not stored afterwards keep this
// text.
void Size(Table& table, size_t count, const char* utf8Default) {
  table.assign(count, Korean(utf8Default));
}

// Stores `texts` (UTF-8) from row `first` on.
void Rows(Table& table, int32_t first, std::initializer_list<const char*> texts) {
  // Nothing checks the end of the table, so it must already be sized to hold the last text.
  // Fifteen texts from row 58 on, for example, fill rows 58 to 72.
  for (const char* text : texts) table[first++] = Korean(text);
}

// Copies rows [from, from + count) to rows from `to` on.
void CopyRows(Table& table, int32_t from, int32_t to, int32_t count) {
  // Copies the pointers as they are at this moment: the source rows must be final, since a later
  // change to them does not reach the copies.
  for (int32_t i = 0; i < count; ++i) table[to + i] = table[from + i];
}

// Gives a few scattered rows one text, mostly to replace what an earlier Rows or CopyRows put
// there.
void Same(Table& table, std::initializer_list<int32_t> rows, const char* utf8) {
  for (int32_t row : rows) table[row] = Korean(utf8);
}

// Rows 0-27 of the job folders; the imf and palette tables start from them.
const std::initializer_list<const char*> kBaseJobs = {"초보자",     "검사",
                                                      "마법사",     "궁수",
                                                      "성직자",     "상인",
                                                      "도둑",       "기사",
                                                      "프리스트",   "위저드",
                                                      "제철공",     "헌터",
                                                      "어세신",     "페코페코_기사",
                                                      "크루세이더", "몽크",
                                                      "세이지",     "로그",
                                                      "연금술사",   "바드",
                                                      "무희",       "신페코크루세이더",
                                                      "결혼",       "슈퍼노비스",
                                                      "건너",       "닌자",
                                                      "산타",       "여름"};

// Rows follow JobIndex: job 4001 is row 51, job 4008 is row 58 and job 4054 is row 104. Rows 28 to
// 50, row 103 and those above 133 are not stored here and keep the default from Size.
void FillJobFolders(Table& t) {
  Rows(t, 0, kBaseJobs);
  CopyRows(t, 0, 51, 7);
  Rows(t, 58,
       {"로드나이트", "하이프리", "하이위저드", "화이트스미스", "스나이퍼", "어쌔신크로스",
        "로드페코", "팔라딘", "챔피온", "프로페서", "스토커", "크리에이터", "클라운", "집시",
        "페코팔라딘"});
  // Rows 73 to 92 repeat rows 0 to 19 only. The texts for rows 93 and 94 differ from rows 20 and
  // 21, so they are stored with the next block.
  CopyRows(t, 0, 73, 20);
  Rows(t, 93,
       {"무희바지", "구페코크루세이더", "슈퍼노비스", "태권소년", "권성", "권성융합", "소울링커",
        "성직자", "기사", "세이지"});
  Rows(t, 104,
       {"로드나이트", "하이위저드", "스나이퍼", "하이프리", "화이트스미스", "어쌔신크로스"});
  CopyRows(t, 104, 110, 6);
  Rows(t, 116, {"팔라딘", "프로페서", "집시", "클라운", "챔피온", "크리에이터", "스토커"});
  CopyRows(t, 116, 123, 7);
  Same(t, {130, 131}, "로드페코");
  Same(t, {132, 133}, "페코팔라딘");
}

// Rows 51 to 72 and 73 to 94 both repeat rows 0 to 21, so rows 58 and 80 carry the text of row 7.
// The weapon paths are built from this table, so a change here also changes them.
void FillImfJobs(Table& t) {
  Rows(t, 0, kBaseJobs);
  Same(t, {23}, "초보자");
  Same(t, {26, 27}, "결혼");
  CopyRows(t, 0, 51, 22);
  CopyRows(t, 0, 73, 22);
  Rows(t, 95, {"초보자", "태권소년", "태권소년", "태권소년", "위저드", "성직자", "기사", "세이지"});
  Rows(t, 104, {"기사", "위저드", "헌터", "프리스트", "제철공", "어세신"});
  CopyRows(t, 104, 110, 6);
  Rows(t, 116, {"크루세이더", "세이지", "무희", "바드", "몽크", "연금술사", "로그"});
  CopyRows(t, 116, 123, 7);
  Same(t, {130, 131}, "페코페코_기사");
  Same(t, {132, 133}, "신페코크루세이더");
}

// Rows 104-133 are the same for every service.
void FillPaletteHighRows(Table& t) {
  Rows(t, 104,
       {"로드나이트", "하이위저드", "스나이퍼", "하이프리스트", "화이트스미스", "어세신크로스"});
  CopyRows(t, 104, 110, 6);
  Rows(t, 116, {"팔라딘", "프로페서", "집시", "크라운", "챔피온", "크리에이터", "스토커"});
  CopyRows(t, 116, 123, 7);
  Same(t, {130, 131}, "페코로나");
  Same(t, {132, 133}, "페코팔라");
}

// The rows below 22 must be corrected before they are copied to row 73 on. With `korea` set, row
// 87 takes the short name of row 14 this way, and row 93 that of row 20.
void FillBodyPalettes(Table& t, bool korea) {
  Rows(t, 0, kBaseJobs);
  if (korea) {
    Same(t, {14}, "크루");
    Same(t, {20}, "댄서");
    Same(t, {21}, "페코페코_크루");
  } else {
    // These eight texts replace rows 14 to 21 with palette names already used by rows 7 to 13, so
    // row 14 shares the palettes of row 7 and row 15 those of row 8.
    Rows(t, 14,
         {"기사", "프리스트", "위저드", "어세신", "제철공", "헌터", "헌터", "페코페코_기사"});
    Same(t, {24, 25}, "초보자");
  }
  Same(t, {26, 27}, "프리스트");
  CopyRows(t, 0, 51, 7);
  if (korea) {
    Rows(t, 58,
         {"로드나이트", "하이프리스트", "하이위저드", "화이트스미스", "스나이퍼", "어세신크로스",
          "페코로나", "팔라딘", "챔피온", "프로페서", "스토커", "크리에이터", "크라운", "집시",
          "페코팔라"});
  } else {
    // Row for row this matches rows 7 to 21 above, except row 68, which has the text of row 7
    // where row 17 has that of row 12. A plain CopyRows would change that row.
    Rows(t, 58,
         {"기사", "프리스트", "위저드", "제철공", "헌터", "어세신", "페코페코_기사", "기사",
          "프리스트", "위저드", "기사", "제철공", "헌터", "헌터", "페코페코_기사"});
  }
  CopyRows(t, 0, 73, 22);
  if (korea) {
    Rows(t, 95, {"슈퍼노비스", "태권소년", "권성", "권성", "소울링커", "성직자", "기사", "위저드"});
  } else {
    Rows(
        t, 95,
        {"슈퍼노비스", "태권소년", "태권소년", "태권소년", "태권소년", "성직자", "기사", "위저드"});
  }
  FillPaletteHighRows(t);
}

// Tells which job rows the fill functions above store: 0 to 27 and 51 to 133 without 103. It has
// to be kept in step with them, or new rows would keep the default weapon path.
bool IsFilledJobRow(int32_t row) { return row <= 27 || (row >= 51 && row <= 133 && row != 103); }

}  // namespace

const char* JobResourceNames::At(const Table& table, int32_t index) {
  // Must come before the range test, whose fallback reads row 0 and needs the table to have one.
  if (table.empty()) return "";
  if (index < 0 || static_cast<size_t>(index) >= table.size()) return table[0];
  return table[index];
}

// Each table is sized before its rows are stored, and the imf names must be complete before the
// weapon paths are joined from them. The service type is read during the call, so the body palette
// rows do not follow a later change of service until this runs again. The class-name table is left
// to FillClassNames.
void JobResourceNames::FillJobResourceNames() {
  Size(m_jobFolderNames, kJobRows, "초보자");
  Size(m_imfJobNames, kJobRows, "초보자");
  Size(m_weaponJobPaths, kJobRows, "초보자\\초보자");
  Size(m_bodyPaletteJobNames, kJobRows, "초보자");
  FillJobFolders(m_jobFolderNames);
  FillImfJobs(m_imfJobNames);
  FillBodyPalettes(m_bodyPaletteJobNames, GetServiceType() == SERVICE_KOREA);
  // Weapon folders repeat the imf name: "검사\검사".
  for (int32_t row = 0; row <= 133; ++row) {
    // Skipped rows keep the default path given by Size.
    if (!IsFilledJobRow(row)) continue;
    const std::string imf = m_imfJobNames[row];
    // The joined string is a temporary, so the row has to hold the pointer from InternText and not
    // one into the string.
    m_weaponJobPaths[row] = InternText(imf + "\\" + imf);
  }
  // The loop gave row 94 the imf name copied from row 21. Its weapon folder instead uses the name
  // that row 94 has among the job folders, so this line must follow the loop.
  m_weaponJobPaths[94] = Korean("구페코크루세이더\\구페코크루세이더");

  // In both sex tables row 0 is female and row 1 is male; the suffix is the folder name with an
  // underscore before it.
  Size(m_sexFolderNames, 2, "여");
  Rows(m_sexFolderNames, 0, {"여", "남"});
  Size(m_sexSuffixes, 2, "여");
  Rows(m_sexSuffixes, 0, {"_여", "_남"});

  // A row is the hair style and its text the number used in file names. Styles 0 to 12 are
  // reordered differently for each sex: style 4 is "5" for males and "1" for females. Styles 13 to
  // 25 keep their own number, and 26 to 99 stay at "2".
  Size(m_hairStyleNumbersMale, kHairStyles, "2");
  Size(m_hairStyleNumbersFemale, kHairStyles, "2");
  Rows(m_hairStyleNumbersMale, 0,
       {"2", "2", "1", "7", "5", "4", "3", "6", "8", "9", "10", "12", "11"});
  Rows(m_hairStyleNumbersFemale, 0,
       {"2", "2", "4", "7", "1", "5", "3", "6", "12", "10", "9", "11", "8"});
  static const char* const kOwnNumbers[] = {"13", "14", "15", "16", "17", "18", "19",
                                            "20", "21", "22", "23", "24", "25"};
  for (int32_t i = 0; i < 13; ++i) {
    m_hairStyleNumbersMale[13 + i] = kOwnNumbers[i];
    m_hairStyleNumbersFemale[13 + i] = kOwnNumbers[i];
  }

  // The empty default also marks a headgear row as unnamed, which is what lets the table file fill
  // it later.
  Size(m_accessoryNames, kAccessories, "");
  Rows(m_accessoryNames, 1,
       {"_고글", "_고양이머리띠", "_글래스", "_꽃", "_꽃머리띠", "_두건", "_둥근모자", "_마스크",
        "_머리띠", "_물안경", "_비레타", "_선글래스", "_안대"});
  Rows(m_accessoryNames, 15, {"_토끼머리띠"});
  Rows(m_accessoryNames, 17,
       {"_리본", "_서클릿", "_티아라", "_산타모자", "_턱수염", "_콧수염", "_외눈안경", "_수염",
        "_흰수염"});
  Rows(m_accessoryNames, 38, {"_천사의머리띠", "_악마의머리띠", "_헬름"});
  Rows(m_accessoryNames, 73, {"_요정의귀"});
  Rows(m_accessoryNames, 82, {"_눈가리개"});
  Rows(m_accessoryNames, 176, {"_수녀모자", "_수녀모자", "_오크히어로투구", "_오크히어로투구"});
  Rows(m_accessoryNames, 219, {"_광대모자_"});
  Rows(m_accessoryNames, 270, {"_프로펠라_"});
  Rows(m_accessoryNames, 455, {"_옥토끼모자", "_바람개비모자"});
  // Rows 288 to 295 reuse the names of lower rows. They copy pointers, so they must come after
  // rows 12, 38, 39, 73 and 82 are stored, or they would copy the empty default.
  m_accessoryNames[288] = m_accessoryNames[82];
  m_accessoryNames[289] = m_accessoryNames[12];
  m_accessoryNames[290] = m_accessoryNames[38];
  m_accessoryNames[291] = m_accessoryNames[39];
  for (int32_t row = 292; row <= 295; ++row) m_accessoryNames[row] = m_accessoryNames[73];
  // Runs after all built-in headgear rows, because a file row is taken only where the name is
  // still empty.
  FillClassNameFileRows(true);

  Size(m_weaponNames, kWeaponKinds, "");
  Rows(m_weaponNames, 0, {"",
                          "_단검",
                          "_검",
                          "_검",
                          "_창",
                          "_창",
                          "_도끼",
                          "_도끼",
                          "_클럽",
                          "_클럽",
                          "_롯드",
                          "_활",
                          "_너클",
                          "_악기",
                          "_채찍",
                          "_책",
                          "_카타르_카타르",
                          "_권총",
                          "_기관총",
                          "_기관총",
                          "_기관총",
                          "_기관총",
                          "_수리검",
                          "_롯드"});
  // Two-part names: row 28 joins the texts of rows 1 and 2. Row 24 stays empty, and row 30 is the
  // last one kWeaponKinds allows.
  Rows(m_weaponNames, 25,
       {"_단검_단검", "_검_검", "_도끼_도끼", "_단검_검", "_단검_도끼", "_검_도끼"});

  Size(m_shieldNames, kShieldKinds, "");
  Rows(m_shieldNames, 0, {"", "_가드", "_버클러", "_쉴드", "_미러쉴드"});
}

// Unlike the job tables, this one is indexed by the class id itself, without JobIndex: job 4001 is
// row 4001 here and row 51 there. Built-in names go in first, then the file fills rows still at
// the default, and the service's own names overwrite last.
void JobResourceNames::FillClassNames() {
  Table& t = m_classNames;
  Size(t, kClassIds, "1_ETC_01");
  Rows(t, 0,
       {"Novice", "Swordman", "Magician",   "Archer", "Acolyte",  "Merchant", "Thief",    "Knight",
        "Priest", "Wizard",   "Blacksmith", "Hunter", "Assassin", "Knight",   "Crusader", "Monk",
        "Sage",   "Rogue",    "Alchemist",  "Bard",   "Dancer",   "Crusader"});
  // Row 22 is passed over and keeps the default "1_ETC_01".
  Rows(t, 23, {"Super Novice", "Gunslinger", "Ninja"});
  Rows(t, 4001, {"Novice High",     "Swordman High", "Magician High",  "Archer High",
                 "Acolyte High",    "Merchant High", "Thief High",     "Lord Knight",
                 "High Priest",     "High Wizard",   "Whitesmith",     "Sniper",
                 "Assassin Cross",  "Lord Knight",   "Paladin",        "Champion",
                 "Professor",       "Stalker",       "Creator",        "Clown",
                 "Gypsy",           "Paladin",       "Baby",           "Baby Swordman",
                 "Baby Magician",   "Baby Archer",   "Baby Acolyte",   "Baby Merchant",
                 "Baby Thief",      "Baby Knight",   "Baby Priest",    "Baby Wizard",
                 "Baby Blacksmith", "Baby Hunter",   "Baby Assassin",  "Baby Knight",
                 "Baby Crusader",   "Baby Monk",     "Baby Sage",      "Baby Rogue",
                 "Baby Alchemist",  "Baby Bard",     "Baby Dancer",    "Baby Crusader",
                 "Super Baby",      "TaeKwon Boy",   "Star Gladiator", "Star Gladiator",
                 "Soul Linker",     "Munak",         "Death Knight",   "Dark Collector"});
  Rows(t, 4054,
       {"JT_RUNE_KNIGHT", "JT_WARLOCK", "JT_RANGER", "JT_ARCHBISHOP", "JT_MECHANIC",
        "JT_GUILLOTINE_CROSS", "JT_RUNE_KNIGHT_H", "JT_WARLOCK_H", "JT_RANGER_H", "JT_ARCHBISHOP_H",
        "JT_MECHANIC_H", "JT_GUILLOTINE_CROSS_H", "JT_ROYAL_GUARD", "JT_SORCERER", "JT_MINSTREL",
        "JT_WANDERER", "JT_SURA", "JT_GENETIC"});
  // Starts at 4073, so 4072 keeps the default, as do 4053 and 4079 around these blocks.
  Rows(t, 4073,
       {"JT_ROYAL_GUARD_H", "JT_SORCERER_H", "JT_MINSTREL_H", "JT_WANDERER_H", "JT_SURA_H",
        "JT_GENETIC_H"});
  Rows(t, 4080, {"JT_RUNE_CHICKEN", "JT_RUNE_CHICKEN_H", "JT_ROYAL_CHICKEN", "JT_ROYAL_CHICKEN_H"});

  // Companions: homunculi by model name, mercenaries by sex folder and body name.
  Rows(t, 6001,
       {"LIF", "AMISTR", "FILIR", "VANILMIRTH", "LIF2", "AMISTR2", "FILIR2", "VANILMIRTH2", "LIF_H",
        "AMISTR_H", "FILIR_H", "VANILMIRTH_H", "LIF_H2", "AMISTR_H2", "FILIR_H2", "VANILMIRTH_H2"});
  for (int32_t id = 6017; id <= 6026; ++id) t[id] = Korean("여\\활용병");
  for (int32_t id = 6027; id <= 6036; ++id) t[id] = Korean("남\\창용병");
  for (int32_t id = 6037; id <= 6046; ++id) t[id] = Korean("남\\검용병");

  // Non-player classes whose sprite or model names this build knows.
  struct Row {
    // Used directly as a row number, so it must stay below kClassIds.
    int32_t id;
    const char* name;
  } const kOthers[] = {
      {47, "1_M_01"},
      {66, "1_F_01"},
      {81, "4_DOG01"},
      {96, "4W_KID"},
      {102, "8_F"},
      {105, "8W_SOLDIER"},
      {112, "4_F_KAFRA6"},
      {118, "2_M_THIEFMASTER"},
      {722, "Guildflag90_1.gr2"},
      {723, "1_SHADOW_NPC"},
      {812, "TW_TOWER"},
      {844, "CLEAR_NPC"},
      {1000, "Scorpion"},
      {1001, "Scorpion"},
      {1002, "Poring"},
      {1004, "Hornet"},
      {1181, "dragon_5.gr2"},
      {1284, "Hugeling90_6.gr2"},
      {1287, "Sguardian90_9.gr2"},
      {1963, "새해인형"},
      {2000, "M_GAMEMASTER"},
      {2001, "F_GAMEMASTER"},
  };
  // The name of id 1963 is not ASCII, so the whole list goes through the conversion. The model
  // names below are plain ASCII, which reads the same in code page 949, and are stored as they
  // are.
  for (const Row& row : kOthers) t[row.id] = Korean(row.name);
  for (int32_t id : {1285, 1830, 1900, 1950}) t[id] = "Aguardian90_8.gr2";
  for (int32_t id : {1286, 1829, 1899, 1949}) t[id] = "Kguardian90_7.gr2";
  for (int32_t id : {1288, 1846}) t[id] = "Dadarade90_0.gr2";
  for (int32_t id = 1324; id <= 1363; ++id) t[id] = "TREASUREBOX_2.gr2";
  for (int32_t id = 1938; id <= 1946; ++id) t[id] = "TREASUREBOX_2.gr2";
  for (int32_t id : {1732, 1798, 1845, 1902, 1903, 1955}) t[id] = "TREASUREBOX_2.gr2";
  // Must follow the built-in rows, which win over the file: id 1002 stays "Poring" whatever the
  // file says.
  FillClassNameFileRows(false);

  // Replaces only the names that differ for a service; a service without a case keeps the names
  // stored above.
  switch (GetServiceType()) {
    case SERVICE_AMERICA:
      t[2] = "Mage";
      Rows(t, 4001,
           {"High Novice", "High Swordman", "High Mage", "High Archer", "High Acolyte",
            "High Merchant", "High Thief"});
      t[4011] = "Mastersmith";
      t[4017] = "Scholar";
      t[4019] = "Biochemist";
      t[4020] = "Minstrel";
      t[4047] = t[4048] = "Taekwon Master";
      break;
    case SERVICE_JAPAN:
      t[4018] = "Chaser";
      break;
    case SERVICE_INDONESIA:
      // Rows 14 and 21 both hold "Crusader", and 4037 and 4044 both hold "Baby Crusader", so each
      // pair has to change together.
      t[14] = t[21] = "Defender";
      t[4037] = t[4044] = "Baby Defender";
      break;
    case SERVICE_PHILIPPINE:
      t[4011] = "Mastersmith";
      t[4017] = "Scholar";
      t[4019] = "Biochemist";
      t[4020] = "Minstrel";
      break;
    default:
      break;
  }
}

// The table to be filled must already have its full size, because ids from the file index it
// directly. One call handles one kind of row and skips the other, so the file is read once for
// each kind. If it cannot be loaded, the rows simply keep their defaults.
void JobResourceNames::FillClassNameFileRows(bool headgear) {
  TextBufferList buffers;  // the rows keep copies of their names
  std::vector<char*> fields;
  if (!LoadTextTable(buffers, fields, "classnametable.txt", TEXTTABLE_FIELDS)) return;
  // The NPC and monster ids that have a class name, less the rows held at the default on purpose.
  auto namedClass = [](int32_t id) {
    // Both ends of a range belong to it: 1209 and 1211 are named classes, 1210 is not.
    static const int32_t kRanges[][2] = {{45, 125},    {135, 136},   {401, 459},  {700, 1209},
                                         {1211, 1216}, {1219, 1947}, {1949, 2007}};
    // Checked before the ranges, since these ids also lie inside them: 46 is refused although 45
    // to 125 is a range.
    for (int32_t kept : {45, 46, 104, 111, 135, 136})
      if (id == kept) return false;
    for (const auto& r : kRanges)
      if (id >= r[0] && id <= r[1]) return true;
    return false;
  };
  // Converted in the same way as the default that Size stored, so that the two texts compare
  // equal.
  const char* classDefault = Korean("1_ETC_01");
  for (const ClassNameRow& row : ParseClassNameRows(fields)) {
    if (row.headgear != headgear) continue;
    if (headgear) {
      // The bounds come before the read of the row, and id 0 is refused so that row 0 stays empty.
      // When the file repeats an id, the first name that is not empty stays.
      if (row.id >= 1 && row.id < kAccessories && !m_accessoryNames[row.id][0])
        m_accessoryNames[row.id] = row.name;
    } else if (namedClass(row.id) && std::strcmp(m_classNames[row.id], classDefault) == 0) {
      // The range test ran first, so the id is at most 2007 here. The text is compared, not the
      // pointer, and once a row has another name, later file rows with the same id leave it alone.
      m_classNames[row.id] = row.name;
    }
  }
}

// Does not fall back to row 0 as At does, since that would call an unknown class "Novice". An id
// inside the table that was never named gives "1_ETC_01", not an empty text.
const char* JobResourceNames::GetJobName(int32_t classId) const {
  if (classId < 0 || static_cast<size_t>(classId) >= m_classNames.size()) return "";
  return m_classNames[classId];
}
