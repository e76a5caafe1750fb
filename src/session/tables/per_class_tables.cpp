// The per-class tables of the session: hit sounds by body material and by weapon kind, the
// shadow sizes by class, which attack motion a job plays with a weapon, and the drawn job.
#include "session/tables/per_class_tables.h"

#include <algorithm>
#include <initializer_list>

#include "actor/actor_predicates.h"
#include "core/game_random.h"
#include "session/tables/code_page_text.h"
#include "session/session.h"

namespace {

// Each fill method gives every row of its table a default and then overwrites the exceptions, so
// an unlisted row keeps the default. The hit-sound look-ups read those tables behind range checks,
// which means the fills have to run first. GetJob derives the drawn job from the stored one and
// the option bits, and the fist sounds depend on it. The attack routines use no table and compare
// job, sex and weapon with fixed lists.
constexpr int32_t kBodyHitRows = JobResourceNames::kJobRows;
constexpr int32_t kWeaponHitRows = JobResourceNames::kWeaponKinds;
constexpr int32_t kOptRiding = 0x20;
constexpr int32_t kOptRiding2 = 0x8000;

bool In(int32_t v, std::initializer_list<int32_t> list) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

// Stores `value` at every row of `rows`, and at every row of the inclusive ranges.
template <typename T>
void Put(std::vector<T>& table, std::initializer_list<int32_t> rows, const T& value) {
  // Rows are not range-checked here, so the table must already be sized by assign and each row
  // must lie below that size.
  for (int32_t r : rows) table[size_t(r)] = value;
}
template <typename T>
void PutRange(std::vector<T>& table, int32_t first, int32_t last, const T& value) {
  for (int32_t r = first; r <= last; ++r) table[size_t(r)] = value;
}

// The mounted pairs of OPT_RIDING.
constexpr int32_t kRidingPairs[][2] = {{7, 13},       {14, 21},     {4008, 4014},
                                       {4030, 4036},  {4015, 4022}, {4037, 4044}};

const char* const kNormalEnemyHits[4] = {"_enemy_hit_normal1.wav", "_enemy_hit_normal2.wav",
                                         "_enemy_hit_normal3.wav", "_enemy_hit_normal4.wav"};

}  // namespace

bool IsPlayerJob(int32_t job) { return (job >= 0 && job <= 27) || (job >= 4001 && job <= 5999); }

// Only the first job of a pair is matched, so a job already in its mounted form passes through: 7
// with bit 0x20 becomes 13, and 13 stays 13.
int32_t GetMountedJob(int32_t job, int32_t optionBits) {
  if (optionBits & kOptRiding)
    for (const auto& pair : kRidingPairs)
      if (pair[0] == job) return pair[1];
  if (job == 4047 && (optionBits & kOptRiding2)) return 4048;
  return job;
}

std::string GetEnemyHitSound(int32_t element) {
  if (element == 3) return GameRand() % 2 == 0 ? "_enemy_hit_fire1.wav" : "_enemy_hit_fire2.wav";
  if (element == 4) return GameRand() % 2 == 0 ? "_enemy_hit_wind1.wav" : "_enemy_hit_wind2.wav";
  return kNormalEnemyHits[GameRand() % 4];
}

float GetAttackMotionScale(int32_t job, int32_t sex, int32_t weapon, int32_t secondMotion) {
  if (secondMotion == 0) return job == 5 ? 5.85f : job == 6 ? 5.75f : 6.0f;
  // A flag other than 0 or 1 gets the plain 6.0 before job and weapon are looked at.
  if (secondMotion != 1) return 6.0f;
  if (In(job, {12, 4013, 4035}) && (weapon == 16 || (weapon >= 25 && weapon <= 30))) return 3.0f;
  if (In(job, {0, 23, 4045}) && sex == 1) return 5.85f;
  return 6.0f;
}

void Session::FillBodyHitSounds() {
  // The indexes are rows from JobIndex, not job ids, because GetBodyHitSound converts the job
  // first. The highest row written is 101, so kBodyHitRows has to stay above it.
  m_bodyHitSounds.assign(size_t(kBodyHitRows), "player_clothes.wav");
  const std::string metal = "player_metal.wav", wooden = "player_wooden_male.wav";
  Put(m_bodyHitSounds, {1, 7, 14, 15, 52, 58, 65, 66, 74, 80, 87, 88, 97, 98, 101}, metal);
  Put(m_bodyHitSounds, {3,  6,  11, 12, 17, 19, 20, 24, 25, 54, 57, 62, 63,
                        68, 70, 71, 76, 79, 84, 85, 90, 92, 93, 96, 100},
      wooden);
}

void Session::FillWeaponHitSounds() {
  m_weaponHitSounds.assign(size_t(kWeaponHitRows), "_hit_mace.wav");
  // The explicit std::string is needed: T is deduced from both the table and the value, and a bare
  // literal would make the two disagree.
  Put(m_weaponHitSounds, {1, 2, 3}, std::string("_hit_sword.wav"));
  Put(m_weaponHitSounds, {4, 5}, std::string("_hit_spear.wav"));
  Put(m_weaponHitSounds, {6, 7}, std::string("_hit_axe.wav"));
  Put(m_weaponHitSounds, {10, 23}, std::string("_hit_rod.wav"));
  m_weaponHitSounds[11] = "_hit_arrow.wav";
  m_weaponHitSounds[17] = Korean("_hit_권총.wav");
  m_weaponHitSounds[18] = Korean("_hit_라이플.wav");
}

void Session::FillShadowScales() {
  m_shadowScales.assign(size_t(kClassIds), 1.0f);
  Put(m_shadowScales, {13, 21, 4014, 4022}, 1.5f);
  PutRange(m_shadowScales, 4023, 4029, 0.75f);
  m_shadowScales[4045] = 0.75f;
  // Ids 4036, 4039 and 4044 are left out of these three lines and keep the default 1.0.
  PutRange(m_shadowScales, 4030, 4035, 0.82f);
  Put(m_shadowScales, {4037, 4038}, 0.82f);
  PutRange(m_shadowScales, 4040, 4043, 0.82f);
  Put(m_shadowScales, {111, 1025, 1030, 1037, 1127, 1685}, 0.0f);
  PutRange(m_shadowScales, 1078, 1085, 0.0f);
  Put(m_shadowScales, {1004, 1005, 1007, 1011, 1035, 1042, 1091, 1167, 1174, 1175, 1686}, 0.5f);
  Put(m_shadowScales, {1008, 1049, 1050, 1051}, 0.3f);
  Put(m_shadowScales, {1040, 1365}, 2.0f);
  Put(m_shadowScales, {1047, 1048}, 0.2f);
  m_shadowScales[1070] = 0.1f;
  m_shadowScales[1401] = 1.6f;
}

std::string Session::GetBodyHitSound(int32_t job) const {
  // Ids below 0 and from 28 to 4000 get a random normal enemy hit through kind -1.
  if (job < 0 || (job > 27 && job < 4001)) return GetWeaponHitSound(-1);
  if (job >= kClassIds) return "";
  const int32_t row = JobIndex(job);
  if (row >= static_cast<int32_t>(m_bodyHitSounds.size())) return "";
  return m_bodyHitSounds[size_t(row)];
}

std::string Session::GetWeaponHitSound(int32_t kind) const {
  if (kind == -1) return kNormalEnemyHits[GameRand() % 4];
  // Kind 0 picks one of four numbered sounds: a remainder of 2 gives _hit_fist3.wav. Job 4046
  // skips this and reads row 0, which still holds the mace default.
  if (kind == 0 && GetJob() != 4046) return "_hit_fist" + std::to_string(GameRand() % 4 + 1) + ".wav";
  if (kind < 0 || kind >= static_cast<int32_t>(m_weaponHitSounds.size())) return "";
  return m_weaponHitSounds[size_t(kind)];
}

int32_t Session::GetAttackKind(int32_t job, int32_t sex, int32_t weapon) {
  int32_t kind = weapon;
  // Values up to 30 are taken as weapon kinds already. A larger one packs two ids in its low and
  // high 16 bits: 79103153 splits into 1201 and 1207. The high half counts only for jobs 12, 4013
  // and 4035, and only when it maps to a kind above 0.
  if (weapon > 30) {
    const int32_t low = weapon & 0xFFFF, high = (weapon >> 16) & 0xFFFF;
    if (In(job, {12, 4013, 4035}) && GetWeaponKind(high) > 0)
      kind = GetDualWeaponKind(low, high);
    else
      kind = GetWeaponKind(low);
  }
  auto any = [&](std::initializer_list<int32_t> kinds) { return In(kind, kinds) ? 1 : 0; };
  if (In(job, {0, 23, 4001, 4023, 4045})) {
    if (sex == 0) return any({1});
    if (sex == 1) return any({2, 3, 6, 7, 8, 9, 10, 23});
    return 0;
  }
  // Both jobs of each riding pair are in this list, so mounting does not change the result.
  if (In(job, {1, 7, 13, 14, 21, 4002, 4008, 4014, 4015, 4022, 4024, 4030, 4036, 4037, 4044}))
    return any({4, 5});
  if (In(job, {2, 5, 4003, 4006, 4025, 4028})) return any({1});
  // This test is inverted: each kind but 11 gives 1, kind 0 included.
  if (In(job, {3, 4004, 4026})) return kind != 11 ? 1 : 0;
  if (In(job, {6, 11, 17, 19, 20, 4007, 4012, 4018, 4020, 4021, 4029, 4034, 4040, 4042, 4043}))
    return any({11});
  if (In(job, {8, 4009, 4031})) return any({15});
  if (In(job, {9, 4010, 4032, 4049})) {
    if (sex == 0) return any({10, 23});
    if (sex == 1) return any({1});
    return 0;
  }
  if (In(job, {10, 18, 4011, 4019, 4033, 4041})) return any({2, 6, 7, 8});
  if (In(job, {12, 4013, 4035})) return any({16, 25, 26, 27, 28, 29, 30});
  if (In(job, {15, 4016, 4038})) return any({0, 12});
  if (In(job, {16, 4017, 4039})) return any({5, 10, 15, 23});
  if (job == 24) return any({18, 19, 20, 21});
  if (job == 25) return any({22});
  return 0;
}

// Computed on every call while m_job stays untouched, so clearing the riding bit brings the base
// job back.
int32_t Session::GetJob() const { return GetMountedJob(m_job, m_optionBits); }
