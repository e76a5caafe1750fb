// The skill-to-effect tables as rows {effect, state, skill ids}: the Session's action and hit
// tables (skill ids 0 to 2118) and the use and cast tables read by skill id.
#include "session/skill_effect_tables.h"

#include <algorithm>
#include <initializer_list>

#include "session/session.h"

namespace {

// A run of skill ids, first to last (one id when last is left out).
struct Ids {
  // Both ends belong to the run. An entry such as {13} leaves last to its initializer, which
  // copies first, so it covers 13 to 13, while {50, 53} covers four ids.
  int16_t first, last = first;
};

// The effect a skill's action starts on its user.
struct EffectRow {
  // What Fill stores in the table slot of each listed skill.
  int16_t effect;
  std::initializer_list<Ids> skills;
};

// Skill 7 and skills 50 to 53 share effect 16 here. A skill in no row keeps the -1 that
// InitSkillEffectTables puts in each slot first.
constexpr EffectRow kActionEffects[] = {
    {15, {{13}}},        {16, {{7}, {50, 53}}}, {62, {{81}}},
    {89, {{89}, {664}}}, {93, {{84}, {341}}},   {96, {{80}}},
    {101, {{108}}},      {103, {{112}}},        {104, {{114}}},
    {172, {{168}}},      {173, {{164}}},        {174, {{162}}},
    {175, {{165}}},      {176, {{169}}},        {177, {{163}}},
    {178, {{167}}},      {179, {{166}}},        {183, {{173}}},
    {185, {{175}}},      {451, {{340}}},        {454, {{663}, {666, 668}, {678}}},
};

// The effect a skill's hit shows on its target. 186 stands for 186 to 190: the caller picks one
// by the action it shows.
constexpr EffectRow kHitEffects[] = {
    {0, {{0}}},
    {1,
     {{1, 6},
      {8, 11},
      {13},
      {17},
      {22, 41},
      {43, 53},
      {135},
      {267},
      {273},
      {371, 372},
      {382},
      {394},
      {499},
      {689, 690},
      {1001},
      {1009}}},
    {2, {{1016}}},
    {3, {{59}}},
    {10, {{42}}},
    {17, {{7}}},
    {23, {{16}}},
    {28, {{15}, {88}}},
    {49, {{80, 81}, {83}, {186}, {534}, {654}}},
    {51, {{89}, {184}, {537}}},
    {52, {{85}, {187}}},
    {60, {{93}}},
    {73, {{62}, {115}}},
    {75, {{75}}},
    {76, {{74}}},
    {81, {{56}, {58}, {397}}},
    {84, {{66}}},
    {85, {{78}}},
    {87, {{76}}},
    {88, {{67}}},
    {94, {{84}}},
    {115, {{129}, {381}}},
    {122, {{136}, {272}}},
    {124, {{140}}},
    {125, {{176}}},
    {132, {{137}}},
    {140, {{54}}},
    {147, {{90, 92}, {185}}},
    {152, {{68}, {77}, {79}, {156}, {189}}},
    {170, {{153}}},
    {181, {{159}}},
    {182, {{192}}},
    {184, {{190}}},
    {186, {{171}}},
    {191, {{172}}},
    {192, {{188}}},
    {193, {{178}}},
    {194, {{179}}},
    {195, {{180}}},
    {196, {{181}}},
    {197, {{182}}},
    {198, {{191}}},
    {212, {{202}}},
    {216, {{199}}},
    {217, {{200}}},
    {452, {{341}}},
};

// An effect with the state it puts its actor in (-1: none).
struct StateRow {
  int16_t effect;
  // Needs a signed type, because -1 means that the actor is given no state.
  int8_t state;
  std::initializer_list<Ids> skills;
};

// Listing a skill with -1 differs from leaving it out: 446 yields no effect and no state, while an
// unlisted skill gets 16 and 7. Find stops at the first row that holds the id, so an id added to a
// second row would still be answered by the earlier one.
constexpr StateRow kUseEffects[] = {
    {-1, -1, {{446}, {478}, {490}}},
    {-1,
     0,
     {{29},
      {151},
      {196},
      {209},
      {249},
      {252},
      {257},
      {268},
      {304},
      {349, 350},
      {356},
      {380},
      {384},
      {387},
      {411},
      {444},
      {690},
      {8204},
      {8219, 8220}}},
    {-1, 1, {{364}}},
    {-1, 2, {{47},  {56},       {58},       {61, 62}, {109},      {212}, {214},      {219},
             {253}, {263},      {266, 267}, {338},    {367, 368}, {370}, {372},      {379},
             {382}, {397, 399}, {406},      {484},    {502, 503}, {507}, {512, 515}, {518, 520},
             {661}, {674},      {1001},     {1005},   {1016}}},
    {-1, 5, {{1013}}},
    {-1, 7, {{28},       {34},       {51},       {55},       {60},       {63, 64},   {93, 108},
             {110, 114}, {126, 141}, {153},      {156, 192}, {234, 237}, {243, 244}, {247},
             {258},      {264},      {271, 273}, {334, 335}, {337},      {344, 346}, {365},
             {371},      {373, 375}, {381},      {383},      {389},      {402, 403}, {408},
             {425},      {427},      {434},      {459},      {462, 465}, {467, 472}, {479},
             {485, 487}, {489},      {493},      {495},      {544},      {654},      {663},
             {666, 668}, {675, 676}, {678},      {689},      {8009},     {8012}}},
    {-1, 9, {{316}, {324}, {394}, {530}}},
    {-1, 12, {{59}, {149}, {152}, {229, 232}, {250, 251}, {480}, {1004}}},
    {-1, 16, {{306, 313}, {325}, {327, 330}, {395, 396}, {488}, {1011}}},
    {-1, 17, {{317}, {319, 322}}},
    {-1, 20, {{426}}},
    {-1, 21, {{412}}},
    {-1, 22, {{414}}},
    {-1, 23, {{416}, {445}, {447, 458}, {460, 461}, {494}, {572, 575}}},
    {-1, 24, {{418}}},
    {-1, 25, {{420}}},
    {-1, 26, {{419}}},
    {-1, 27, {{421}}},
    {-1, 30, {{413}}},
    {-1, 31, {{415}}},
    {-1, 32, {{417}}},
    {-1, 33, {{431, 433}}},
    {-1, 34, {{428, 430}}},
    {-1, 35, {{527, 529}, {532}, {535, 538}}},
    {-1, 36, {{523, 526}, {531}, {534}, {539, 543}}},
    {-1, 38, {{501}, {504, 506}, {516, 517}}},
    {-1, 39, {{500}}},
    {-1, 40, {{508}, {521}}},
    {12,
     7,
     {{9, 27},
      {30, 33},
      {35},
      {54},
      {65, 92},
      {340, 342},
      {400},
      {483},
      {669},
      {694},
      {1006},
      {8222}}},
    {16, 0, {{256}, {261}, {269}, {369}, {401}, {1015}}},
    {16, 2, {{5}, {7}, {42}, {46}, {366}, {499}, {1009}}},
    {16, 5, {{115, 125}, {688}}},
    {43, 7, {{45}}},
    {144, 2, {{57}}},
    {454, 7, {{347}}},
};

// Effect 271 of the cast table stands for the fist skill's two circles (by the caster's job).
constexpr int16_t kFistCircle = -2;
// Used as the one skill of the kFistCircle row. The row's effect is -2 and not -1, because -1
// already means no effect.
constexpr int32_t kFistSkill = 271;
// A caster with this job gets effect 510 for the fist skill; with any other job value the effect
// is 328.
constexpr int32_t kChampionJob = 4016;

// Rows with effect 12 are not final: GetSkillCastEffect replaces 12 by the circle of the cast
// notice's element. Rows that name 54 to 59 themselves keep that circle whatever the element is.
// The state of a row is used as written in both cases.
constexpr StateRow kCastEffects[] = {
    {-1, 0, {{196}, {209}, {249}, {270}, {349}, {8220}}},
    {-1, 2, {{47}, {56}, {58}, {62}}},
    {-1, 5, {{151}}},
    {-1, 7, {{136}}},
    {-1, 8, {{51},       {55},  {60},       {63, 64},   {93},       {158, 192}, {258},
             {272, 273}, {338}, {347},      {368},      {370, 372}, {398, 399}, {495},
             {654},      {663}, {666, 668}, {675, 676}, {678},      {1016}}},
    {-1, 11, {{61}, {152}, {1004}}},
    {-1, 12, {{59}}},
    {-1, 16, {{1011}}},
    {-1, 19, {{426}}},
    {12, 0, {{34}, {230, 232}, {234, 237}, {268}, {479}, {689}}},
    {12, 7, {{29}, {690}}},
    {12, 8, {{9, 28},    {30, 33},   {35},       {54},       {66, 70}, {72, 92},   {108},
             {156, 157}, {254, 256}, {261, 262}, {266, 267}, {277},    {279, 283}, {285, 290},
             {339, 342}, {365},      {373, 375}, {400, 403}, {405},    {482},      {484},
             {669},      {694},      {1006},     {1015},     {8222}}},
    {12, 12, {{446}}},
    {12, 28, {{478}, {490}}},
    {16, 2, {{5}, {7}, {42}, {46}, {110}, {499}, {1009}}},
    {16, 5, {{115, 125}, {688}}},
    {16, 11, {{149}}},
    {43, 8, {{45}}},
    {54, 8, {{1008}}},
    {54, 37, {{537, 539}}},
    {55, 8, {{1018}}},
    {55, 37, {{534, 536}}},
    {56, 8, {{1017}}},
    {57, 8, {{1019}}},
    {57, 37, {{540, 542}}},
    {58, 0, {{1001}, {1010}, {1014}}},
    {58, 8, {{361, 362}, {367}, {383}, {480}, {483}, {489}, {691}}},
    {58, 18, {{382}, {394}}},
    {59, 0, {{475}}},
    {59, 8, {{141}, {344, 346}, {350}, {379}, {406}, {661}}},
    {144, 2, {{57}}},
    {kFistCircle, 8, {{kFistSkill}}},
    {342, 0, {{243, 244}, {247}}},
    {342, 8, {{334}, {336}, {408, 410}}},
    {343, 8, {{335}}},
    {441, 0, {{425}, {493}}},
    {441,
     8,
     {{411}, {427}, {434}, {444, 445}, {447, 458}, {460, 465}, {467, 472}, {494}, {572, 575}}},
    {441, 37, {{525}, {532}, {543}}},
    {441, 41, {{503, 505}, {512, 515}, {517}}},
    {441, 42, {{518, 521}}},
    {501, 0, {{389}, {555}}},
    {502, 11, {{397}}},
    {573, 7, {{496}}},
    {574, 7, {{497}}},
    {575, 7, {{498}}},
};

// Compares in 32 bits, so an id beyond the int16_t range simply matches no run and is not cut down
// to a listed one. An empty list holds nothing.
constexpr bool Holds(std::initializer_list<Ids> skills, int32_t skillId) {
  for (const Ids& r : skills)
    if (skillId >= r.first && skillId <= r.last) return true;
  return false;
}

// The row listing the skill, or null.
template <typename Row, size_t N>
constexpr const Row* Find(const Row (&rows)[N], int32_t skillId) {
  // Rows are tried from the top and the first match wins, so the order of rows would matter for an
  // id listed twice. The returned pointer leads into a table with static storage and stays valid.
  for (const Row& row : rows)
    if (Holds(row.skills, skillId)) return &row;
  // Null lets the caller keep the default effect and state it has already stored.
  return nullptr;
}

// Spreads the rows over a table indexed by skill id, so that {16, {{7}, {50, 53}}} writes 16 to
// slots 7, 50, 51, 52 and 53. The table must have its size before the call, since ids outside it
// are skipped and it is not grown. A later row overwrites an earlier one, the opposite of Find.
void Fill(std::vector<int32_t>& table, const EffectRow* rows, size_t count) {
  for (size_t i = 0; i < count; ++i)
    for (const Ids& r : rows[i].skills)
      for (int32_t id = r.first; id <= r.last; ++id)
        if (id >= 0 && id < int32_t(table.size())) table[size_t(id)] = rows[i].effect;
}

// The coloured casting circles by the cast notice's element.
int32_t CastingCircle(int32_t property) {
  // The results do not follow the order of the elements: 2 gives 56 and 3 gives 55, and likewise 5
  // gives 59 and 6 gives 58.
  switch (property) {
    case 1:
      return 54;
    case 2:
      return 56;
    case 3:
      return 55;
    case 4:
      return 57;
    case 5:
      return 59;
    case 6:
      return 58;
    default:
      // Zero, negative values and values above 6 keep the plain circle.
      return 12;
  }
}

}  // namespace

// Can be called again with the same result, because both tables are emptied and rebuilt from the
// constant rows.
void Session::InitSkillEffectTables() {
  m_skillEffectIdsA.clear();
  // The clear before this is needed: resize gives -1 only to slots it adds, so a table already at
  // full size would keep its old entries.
  m_skillEffectIdsA.resize(kSkillTableSize, -1);
  Fill(m_skillEffectIdsA, kActionEffects, std::size(kActionEffects));
  m_skillEffectIdsB.clear();
  m_skillEffectIdsB.resize(kSkillTableSize, -1);
  // Skill 0 has a row of its own with effect 0, so its slot does not stay at -1 as those of
  // unlisted skills do.
  Fill(m_skillEffectIdsB, kHitEffects, std::size(kHitEffects));
}

// Stores the defaults first and replaces both when a row is found, so the two outputs are written
// on every call and neither pointer may be null. Skill 45 gives 43 and 7; skill 2 is in no row and
// gives 16 and 7.
void GetSkillUseEffect(int32_t skillId, int32_t* effectId, int32_t* state) {
  *effectId = 16;
  *state = 7;
  // Effect and state come from the same row, so a row's -1 replaces the default as well.
  if (const StateRow* row = Find(kUseEffects, skillId)) {
    *effectId = row->effect;
    *state = row->state;
  }
}

// Works in three steps: defaults, then the row with the fist circle settled by job, then the
// colour by element. Skill 19 lies in the run 9 to 28 of the row {12, 8}, so with property 3 it
// ends as effect 55 and state 8. The job matters only for skill 271 and the property only for
// effect 12.
void GetSkillCastEffect(int32_t skillId, int32_t* effectId, int32_t* state, int32_t property,
                        int32_t job) {
  *effectId = 16;
  *state = 8;
  if (const StateRow* row = Find(kCastEffects, skillId)) {
    *effectId = row->effect == kFistCircle ? (job == kChampionJob ? 510 : 328) : row->effect;
    *state = row->state;
  }
  // Has to come after the row lookup, since it tests the effect the row supplied. The default 16,
  // the value -1 and the fist circles 510 and 328 pass through unchanged.
  if (*effectId == 12) *effectId = CastingCircle(property);
}
