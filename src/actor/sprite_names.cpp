// The session's sprite, palette and icon name builders. Every table index is checked: a job,
// sex, head style, view id or shield outside its table gives "" (the caller then draws no such
// layer).
#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "actor/actor_predicates.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "session/tables/item_database.h"

namespace {

// Builds resource file names by joining fixed folder names, converted through Korean, with rows of
// the session's name tables. Row turns a bad index or an empty row into null, and the table-driven
// builders answer that with "" before they join anything. Body, accessory and shield names each
// come from one shared helper, to which thin wrappers add .act or .spr, so the two names of a pair
// differ in nothing else. Item names run from id text to database entry to resource name to folder
// path. Status icons come from a search of a fixed table instead.
constexpr int32_t kHeadStyles = 26;  // head styles 0-25 have sprites
// Compared with a strict "greater than": 2000 itself is still taken as a shield kind, 2001 is the
// first value taken as an item id.
constexpr int32_t kShieldItemBase = 2000;

// Row `index` of a table, or null outside it (a null or empty row counts as missing).
const char* Row(const std::vector<const char*>& table, int32_t index) {
  // The sign has to be tested before the cast to size_t below, which would turn -1 into a huge
  // index.
  if (index < 0 || index >= static_cast<int32_t>(table.size())) return nullptr;
  const char* row = table[size_t(index)];
  return row && row[0] ? row : nullptr;
}

// Holds the converted text in a string of its own, so the builders can join table rows to it with
// +; two plain char pointers could not be added. Table rows are joined as they are, so they must
// already be in the converted encoding.
std::string K(const char* utf8) { return Korean(utf8); }

bool In(int32_t v, std::initializer_list<int32_t> list) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

}  // namespace

// Gives the path without an extension: sex picks both the folder and the suffix, job picks the
// body name between them. GetBodyActName and GetBodySprName rely on "" meaning that one of the
// three parts is missing.
std::string Session::GetBodyPath(int32_t job, int32_t sex) const {
  const char* folder = Row(m_sexFolderNames, sex);
  const char* body = Row(m_jobFolderNames, JobIndex(job));
  const char* suffix = Row(m_sexSuffixes, sex);
  // A negative job is refused here on its own account, so the result does not depend on what
  // JobIndex makes of it.
  if (job < 0 || !folder || !body || !suffix) return "";
  return K("인간족\\몸통\\") + folder + "\\" + body + suffix;
}

std::string Session::GetBodyActName(int32_t job, int32_t sex) const {
  std::string path = GetBodyPath(job, sex);
  // Without the empty test a missing body would come out as the bare name ".act", which a caller
  // could not tell from a real file by checking for "". The other .act and .spr wrappers test
  // their stems for the same reason.
  return path.empty() ? path : path + ".act";
}

std::string Session::GetBodySprName(int32_t job, int32_t sex) const {
  std::string path = GetBodyPath(job, sex);
  return path.empty() ? path : path + ".spr";
}

// Only the folder follows sex; the rest of the name is fixed and job is not read. A missing folder
// row is therefore the one case that gives "".
std::string Session::GetBodyDyeSprName(int32_t /*job*/, int32_t sex) const {
  const char* folder = Row(m_sexFolderNames, sex);
  if (!folder) return "";
  return K("인간족\\몸통\\") + folder + "\\" + K("성직자") + K("_여") + "_dye.spr";
}

namespace {
// The head rule: any non-zero sex is male; a style outside 0-25 becomes 13.
int32_t HeadSex(int32_t sex) { return sex != 0 ? 1 : 0; }
}  // namespace

// Derives the name from GetHeadSprName so both files always belong to the same head. The in-place
// correction of *head happens through this call too.
std::string Session::GetHeadActName(int32_t job, int32_t* head, int32_t sex) const {
  std::string path = GetHeadSprName(job, head, sex);
  // An empty path must leave here: size() - 4 would wrap around on it and replace would throw.
  if (path.empty()) return path;
  // Relies on GetHeadSprName ending each non-empty result in the four characters ".spr".
  path.replace(path.size() - 4, 4, ".act");
  return path;
}

std::string Session::GetHeadSprName(int32_t /*job*/, int32_t* head, int32_t sex) const {
  // head is read and written, so it must not be null. The caller's own variable is changed: 26 or
  // -1 comes back as 13, while 0 and 25 stay as they are. This happens even when the result is "".
  if (*head < 0 || *head >= kHeadStyles) *head = 13;
  const int32_t s = HeadSex(sex);
  // The range check above uses a constant, not the table's size, so a table shorter than 26 rows
  // can still yield null here and end in "".
  const char* name = Row(s ? m_hairStyleNumbersMale : m_hairStyleNumbersFemale, *head);
  const char* folder = Row(m_sexFolderNames, s);
  const char* suffix = Row(m_sexSuffixes, s);
  if (!name || !folder || !suffix) return "";
  return K("인간족\\머리통\\") + folder + "\\" + name + suffix + ".spr";
}

// The sex indexes the suffix table directly, without the HeadSex rule: a sex of 2 asks for row 2
// here, where the head builders would use row 1. The result is a bare file name with no folder.
std::string Session::GetImfName(int32_t job, int32_t /*head*/, int32_t sex) const {
  const char* imf = Row(m_imfJobNames, JobIndex(job));
  const char* suffix = Row(m_sexSuffixes, sex);
  if (job < 0 || !imf || !suffix) return "";
  return std::string(imf) + suffix + ".imf";
}

namespace {
// Shared by both accessory builders. A normal stem holds the sex folder's text twice, as the
// folder and again as the start of the file name: folder F and accessory name N give F\FN below
// the accessory folder.
std::string AccessoryStem(const Session& s, const int32_t* head, int32_t sex, int32_t viewId) {
  const char* folder = Row(s.m_sexFolderNames, sex);
  if (viewId == 0 || !folder) return "";
  // View id 185 is handled before the accessory table is read, because its file name ends in the
  // hair style number instead of an accessory name. Its look thus changes with the head, and the
  // table's row 185 is not used.
  if (viewId == 185) {
    // Unlike GetHeadSprName, this does not replace a bad style by 13: a null head becomes index
    // -1, which Row rejects, and the accessory gets no name. HeadSex chooses the hair table only;
    // the folder was looked up with the raw sex.
    const char* headName = Row(HeadSex(sex) ? s.m_hairStyleNumbersMale : s.m_hairStyleNumbersFemale,
                               head ? *head : -1);
    if (!headName) return "";
    return K("악세사리\\") + folder + "\\" + folder + K("_결투누리") + headName;
  }
  const char* name = Row(s.m_accessoryNames, viewId);
  if (!name) return "";
  return K("악세사리\\") + folder + "\\" + folder + name;
}
}  // namespace

std::string Session::GetAccessoryActName(int32_t, const int32_t* head, int32_t sex,
                                         int32_t viewId) const {
  std::string stem = AccessoryStem(*this, head, sex, viewId);
  return stem.empty() ? stem : stem + ".act";
}

std::string Session::GetAccessorySprName(int32_t, const int32_t* head, int32_t sex,
                                         int32_t viewId) const {
  std::string stem = AccessoryStem(*this, head, sex, viewId);
  return stem.empty() ? stem : stem + ".spr";
}

namespace {
// Tests the job's right to the shield first, then names the file by job, sex and kind. The raw
// value goes to CanJobUseShield, which works out the kind itself; the same rule is repeated below
// because the table is indexed by kind, not by item id.
std::string ShieldStem(const Session& s, int32_t job, int32_t sex, int32_t shield) {
  if (shield == 0 || !Session::CanJobUseShield(job, shield)) return "";
  // A shield item id is named by its kind.
  const int32_t kind = shield > kShieldItemBase ? GetShieldKind(shield) : shield;
  const char* owner = Row(s.m_weaponJobPaths, JobIndex(job));
  const char* suffix = Row(s.m_sexSuffixes, sex);
  const char* name = Row(s.m_shieldNames, kind);
  if (job < 0 || !owner || !suffix || !name) return "";
  return K("방패\\") + owner + suffix + name;
}
}  // namespace

std::string Session::GetShieldActName(int32_t job, int32_t sex, int32_t shield) const {
  std::string stem = ShieldStem(*this, job, sex, shield);
  return stem.empty() ? stem : stem + ".act";
}

std::string Session::GetShieldSprName(int32_t job, int32_t sex, int32_t shield) const {
  std::string stem = ShieldStem(*this, job, sex, shield);
  return stem.empty() ? stem : stem + ".spr";
}

// Accepts a kind or an item id and allows kinds from 1 up to a limit set by the job. Job 1 has the
// limit 4, so kind 4 passes; job 4 has the limit 2, so kind 3 fails; job 0 passes with kind 1
// alone.
bool Session::CanJobUseShield(int32_t job, int32_t shield) {
  const int32_t kind = shield > kShieldItemBase ? GetShieldKind(shield) : shield;
  // Stays 0 for a job in none of the lists, which refuses every kind. A new job must be added to a
  // list before its shields are drawn.
  int32_t maxKind = 0;
  if (In(job, {1, 7, 14, 4002, 4008, 4015, 4024, 4030, 4037}))
    maxKind = 4;
  else if (In(job, {4, 5, 6, 8, 10, 12, 17, 18, 4005, 4006, 4007, 4009, 4011, 4013, 4018, 4019,
                    4027, 4028, 4029, 4031, 4033, 4035, 4040, 4041}))
    maxKind = 2;
  else if (In(job, {0, 2, 3, 9, 11, 16, 19, 20, 23, 4001, 4003, 4004, 4010, 4012, 4017, 4020,
                    4021, 4023, 4025, 4026, 4032, 4034, 4039, 4042, 4043, 4045}))
    maxKind = 1;
  // Kind 0 fails for all jobs, so a shield value of 0 is never usable.
  return kind >= 1 && kind <= maxKind;
}

std::string Session::GetHairPaletteName(int32_t head, int32_t job, int32_t sex,
                                        int32_t palette) const {
  // Head 0 stands for a default taken from the job: jobs 1 to 6 give head job + 1, others give 1.
  // Job 3 gives head 4, job 7 gives head 1. head is a copy here, so the caller's value does not
  // change.
  if (head == 0) head = job >= 1 && job <= 6 ? job + 1 : 1;
  // Only a sex of exactly 1 counts as male here, whereas HeadSex takes any non-zero value. A sex
  // of 2 reads the female hair table and suffix row 2.
  const bool male = sex == 1;
  const char* name = Row(male ? m_hairStyleNumbersMale : m_hairStyleNumbersFemale, head);
  const char* suffix = Row(m_sexSuffixes, male ? 1 : sex);
  if (!name || !suffix) return "";
  // The palette number is written out unchecked, so any integer yields a name; palette 3 ends the
  // name in "_3.pal".
  return K("머리\\머리") + name + suffix + "_" + std::to_string(palette) + ".pal";
}

// Takes the job's name from a palette table of its own, not from the body folder names, so the two
// tables can differ for one job. As with hair, the palette number itself is not checked.
std::string Session::GetBodyPaletteName(int32_t job, int32_t sex, int32_t palette) const {
  const char* name = Row(m_bodyPaletteJobNames, JobIndex(job));
  const char* suffix = Row(m_sexSuffixes, sex);
  if (job < 0 || !name || !suffix) return "";
  return K("몸\\") + name + suffix + "_" + std::to_string(palette) + ".pal";
}

// Never returns "": a null or empty resource name gives the item folder followed by ".bmp", so
// callers cannot detect a missing name by testing for an empty string.
std::string Session::GetItemBmpPath(const char* resName) {
  return K("유저인터페이스\\item\\") + (resName ? resName : "") + ".bmp";
}

// Takes the id as decimal text; null or text without a leading number is looked up as item 0. The
// result is never null, and it is the entry's own pointer or a literal, so the caller must not
// free it.
const char* Session::GetItemResName(const char* itemId, bool identified) const {
  const ItemDbEntry& e = GetItemDbEntry(std::atoi(itemId ? itemId : ""));
  const char* name = identified ? e.m_identifiedResName : e.m_unidentifiedResName;
  return name ? name : "";
}

std::string Session::GetItemBmpPathById(const char* itemId, bool identified) const {
  return GetItemBmpPath(GetItemResName(itemId, identified));
}

// Adds no extension, unlike GetItemBmpPath; whoever opens the file has to append one. A null name
// gives the folder alone.
std::string Session::GetItemSprPath(const char* resName) {
  return K("아이템\\") + (resName ? resName : "");
}

std::string Session::GetItemSprPathById(const char* itemId, bool identified) const {
  return GetItemSprPath(GetItemResName(itemId, identified));
}

std::string Session::GetItemIconName(const char* itemId, bool identified) const {
  return GetItemSprPathById(itemId, identified);
}

// Skills share the item folder, with the skill name in the place of an item's resource name.
std::string Session::GetSkillIconName(const char* skillName) {
  return GetItemSprPath(skillName);
}

namespace {

// Status icons by group: the statuses lo to hi of a group show the texture (the alternative for
// a local player of jobs 4046-4049).
struct StatusIcon {
  // Both ends of the range are included; a row for one status repeats it, as in 8, 8.
  int32_t group, lo, hi;
  const char* name;
  // Null when the icon is the same for all jobs.
  const char* alternative;
};
// Searched from the top, and the first match wins, so a row whose range overlaps an earlier one of
// its group would be hidden in the overlap. Status and group together form the key. Names stay in
// UTF-8 here and are converted when one is returned.
const StatusIcon kStatusIcons[] = {
    {0, 8, 8, "effect\\콰그마이어.tga", nullptr},
    {0, 13, 13, "effect\\민첩성감소.tga", nullptr},
    {0, 32, 32, "effect\\갑옷파괴.tga", nullptr},
    {0, 33, 33, "effect\\무기파괴.tga", nullptr},
    {0, 34, 34, "effect\\환각.tga", nullptr},
    {0, 35, 35, "effect\\무게50이상.tga", nullptr},
    {0, 36, 36, "effect\\무게90이상.tga", nullptr},
    {0, 50, 50, "effect\\스트립웨폰.tga", nullptr},
    {0, 51, 51, "effect\\스트립쉴드.tga", nullptr},
    {0, 52, 52, "effect\\스트립아머.tga", nullptr},
    {0, 53, 53, "effect\\스트립헬름.tga", nullptr},
    {0, 102, 102, "effect\\글로리아.tga", nullptr},
    {0, 250, 250, "effect\\exp.tga", nullptr},
    {0, 251, 251, "effect\\death.tga", nullptr},
    {0, 252, 252, "effect\\item.tga", nullptr},
    {0, 312, 312, "effect\\job.tga", nullptr},
    {0, 90, 90, "effect\\프레임런쳐.tga", "effect\\i_p_FIRE.tga"},
    {0, 241, 241, "effect\\Str_gogi.tga", nullptr},
    {0, 271, 271, "effect\\Str_gogi.tga", nullptr},
    {0, 242, 242, "effect\\Agi_gogi.tga", nullptr},
    {0, 272, 272, "effect\\Agi_gogi.tga", nullptr},
    {0, 243, 243, "effect\\Vit_gogi.tga", nullptr},
    {0, 273, 273, "effect\\Vit_gogi.tga", nullptr},
    {0, 244, 244, "effect\\Dex_gogi.tga", nullptr},
    {0, 274, 274, "effect\\Dex_gogi.tga", nullptr},
    {0, 245, 245, "effect\\Int_gogi.tga", nullptr},
    {0, 275, 275, "effect\\Int_gogi.tga", nullptr},
    {0, 246, 246, "effect\\Luk_gogi.tga", nullptr},
    {0, 276, 276, "effect\\Luk_gogi.tga", nullptr},
    {0, 247, 249, "effect\\gogi.tga", nullptr},
    {0, 313, 313, "effect\\gogi.tga", nullptr},
    {1, 0, 0, "effect\\프로보크.tga", nullptr},
    {1, 1, 1, "effect\\인듀어.tga", nullptr},
    {1, 2, 2, "effect\\투핸드퀴큰.tga", nullptr},
    {1, 4, 4, "effect\\하이딩.tga", nullptr},
    {1, 5, 5, "effect\\클로킹.tga", nullptr},
    {1, 6, 6, "effect\\인찬트포이즌.tga", nullptr},
    {1, 7, 7, "effect\\포이즌리액트.tga", nullptr},
    {1, 24, 24, "effect\\웨폰퍼펙션.tga", nullptr},
    {1, 25, 25, "effect\\오버트러스트.tga", nullptr},
    {1, 26, 26, "effect\\맥시마이즈파워.tga", nullptr},
    {1, 58, 58, "effect\\오토가드.tga", nullptr},
    {1, 59, 59, "effect\\리플렉트쉴드.tga", nullptr},
    {1, 62, 62, "effect\\디펜더.tga", nullptr},
    {1, 65, 65, "effect\\오토스펠.tga", nullptr},
    {1, 68, 68, "effect\\스피어퀴큰.tga", nullptr},
    {1, 104, 104, "effect\\ICON10.tga", nullptr},
    {1, 106, 106, "effect\\ICON08.tga", nullptr},
    {1, 110, 110, "effect\\ICON05.tga", nullptr},
    {1, 112, 112, "effect\\I_장판.tga", nullptr},
    {1, 114, 114, "effect\\I_치독.tga", nullptr},
    {1, 115, 115, "effect\\ICON09.tga", nullptr},
    {1, 116, 116, "effect\\ICON06.tga", nullptr},
    {1, 117, 117, "effect\\ICON03.tga", nullptr},
    {1, 118, 118, "effect\\ICON07.tga", nullptr},
    {1, 120, 120, "effect\\ICON04.tga", nullptr},
    {1, 124, 124, "effect\\출혈상태.tga", nullptr},
    {1, 125, 125, "effect\\관절공격.tga", nullptr},
    {1, 132, 132, "effect\\금강불괴.tga", nullptr},
    {1, 135, 135, "effect\\i_STORMKICK.tga", nullptr},
    {1, 137, 137, "effect\\i_DOWNKICK.tga", nullptr},
    {1, 139, 139, "effect\\i_TURNKICK.tga", nullptr},
    {1, 141, 141, "effect\\i_COUNTER.tga", nullptr},
    {1, 143, 143, "effect\\i_DODGE.tga", nullptr},
    {1, 145, 145, "effect\\i_RUN.tga", nullptr},
    {1, 146, 146, "effect\\i_p_DARK.tga", nullptr},
    {1, 148, 148, "effect\\i_p_TELE.tga", nullptr},
    {1, 156, 156, "effect\\i_KAIZEL.tga", nullptr},
    {1, 157, 157, "effect\\i_KAAHI.tga", nullptr},
    {1, 158, 158, "effect\\i_KAUPE.tga", nullptr},
    {1, 161, 161, "effect\\i_ONEHAND.tga", nullptr},
    {1, 169, 169, "effect\\i_SUNCOMFORT.tga", nullptr},
    {1, 170, 170, "effect\\i_MOONCOMFORT.tga", nullptr},
    {1, 171, 171, "effect\\i_STARCOMFORT.tga", nullptr},
    {1, 181, 181, "effect\\I_프리저브.tga", nullptr},
    {1, 182, 182, "effect\\I_체이스힘.tga", nullptr},
    {1, 186, 186, "effect\\I_더블캐스팅.tga", nullptr},
    {1, 188, 188, "effect\\I_오버맥스.tga", nullptr},
    {1, 191, 191, "effect\\I_타로카드.tga", nullptr},
    {1, 197, 197, "effect\\i_shrink.tga", nullptr},
    {1, 198, 198, "effect\\i_sightblaster.tga", nullptr},
    {1, 203, 203, "effect\\i_MADNESS.tga", nullptr},
    {1, 204, 204, "effect\\i_FEVER.tga", nullptr},
    {1, 206, 206, "effect\\i_MAEMI.tga", nullptr},
    {1, 207, 207, "effect\\i_BUNSIN.tga", nullptr},
    {1, 208, 208, "effect\\i_NEN.tga", nullptr},
    {1, 209, 209, "effect\\i_ADJUSTMENT.tga", nullptr},
    {1, 210, 210, "effect\\i_ACCURACY.tga", nullptr},
    {1, 263, 263, "effect\\죽은척하기.tga", nullptr},
    {1, 282, 282, "effect\\slowcast.tga", nullptr},
    {1, 286, 286, "effect\\criticalwound.tga", nullptr},
    {1, 290, 290, "effect\\물리방어포션.tga", nullptr},
    {1, 291, 291, "effect\\마법방어포션.tga", nullptr},
    {1, 292, 292, "effect\\회복력향상포션.tga", nullptr},
    {1, 293, 293, "effect\\소형생명수.tga", nullptr},
    {1, 294, 294, "effect\\중형생명수.tga", nullptr},
    {1, 295, 295, "effect\\연마제.tga", nullptr},
    {1, 296, 296, "effect\\환영의술잔.tga", nullptr},
    {1, 300, 300, "effect\\SP소모량감소포션.tga", nullptr},
    {1, 301, 301, "effect\\올상태저항포션.tga", nullptr},
    {1, 302, 302, "effect\\캐시갑옷속성부여.tga", nullptr},
    {1, 304, 304, "effect\\npc_hellpower.tga", nullptr},
    {1, 23, 23, "effect\\아드레날린러쉬.tga", nullptr},
    {1, 147, 147, "effect\\아드레날린러쉬.tga", nullptr},
    {1, 91, 91, "effect\\프로스트웨폰.tga", "effect\\i_p_WATER.tga"},
    {1, 92, 92, "effect\\라이트닝로더.tga", "effect\\i_p_WIND.tga"},
    {1, 97, 97, "effect\\글로리아.tga", nullptr},
    {1, 205, 205, "effect\\글로리아.tga", nullptr},
    {1, 212, 236, "effect\\글로리아.tga", nullptr},
    {1, 239, 239, "effect\\글로리아.tga", nullptr},
    {1, 240, 240, "effect\\글로리아.tga", nullptr},
    {1, 254, 262, "effect\\글로리아.tga", nullptr},
    {1, 264, 270, "effect\\글로리아.tga", nullptr},
    {1, 121, 121, "effect\\ICON01.tga", nullptr},
    {1, 122, 122, "effect\\ICON01.tga", nullptr},
    {1, 130, 130, "effect\\엄마아빠사랑해요.tga", nullptr},
    {1, 314, 314, "effect\\엄마아빠사랑해요.tga", nullptr},
    {1, 200, 200, "effect\\i_closeconfine.tga", nullptr},
    {1, 201, 201, "effect\\i_closeconfine.tga", nullptr},
    {2, 3, 3, "effect\\집중력향상.tga", nullptr},
    {2, 27, 27, "effect\\라이딩.tga", nullptr},
    {2, 28, 28, "effect\\팔콘.tga", nullptr},
    {2, 29, 29, "effect\\죽은척하기.tga", nullptr},
    {2, 30, 30, "effect\\고성지르기.tga", nullptr},
    {2, 31, 31, "effect\\에너지코트.tga", nullptr},
    {2, 54, 54, "effect\\케미컬프로텍션[웨폰].tga", nullptr},
    {2, 55, 55, "effect\\케미컬프로텍션[쉴드].tga", nullptr},
    {2, 56, 56, "effect\\케미컬프로텍션[아머].tga", nullptr},
    {2, 57, 57, "effect\\케미컬프로텍션[헬름].tga", nullptr},
    {2, 37, 40, "effect\\공속물약.tga", nullptr},
    {2, 93, 93, "effect\\사이즈믹웨폰.tga", "effect\\i_p_EARTH.tga"},
    {3, 9, 9, "effect\\안젤루스.tga", nullptr},
    {3, 10, 10, "effect\\블레싱.tga", nullptr},
    {3, 11, 11, "effect\\시그넘크루시스.tga", nullptr},
    {3, 14, 14, "effect\\슬로우포이즌.tga", nullptr},
    {3, 15, 15, "effect\\임포시티오마누스.tga", nullptr},
    {3, 16, 16, "effect\\수프라기움.tga", nullptr},
    {3, 18, 18, "effect\\성체강복.tga", nullptr},
    {3, 19, 19, "effect\\기리에엘레이손.tga", nullptr},
    {3, 20, 20, "effect\\마니피캇.tga", nullptr},
    {3, 21, 21, "effect\\글로리아.tga", nullptr},
    {3, 22, 22, "effect\\렉스에테르나.tga", nullptr},
    {3, 61, 61, "effect\\신의뜻.tga", nullptr},
    {3, 12, 12, "effect\\민첩성증가.tga", nullptr},
    {3, 41, 41, "effect\\민첩성증가.tga", nullptr},
    {3, 42, 42, "effect\\민첩성증가.tga", nullptr},
    {3, 289, 289, "effect\\민첩성증가.tga", nullptr},
    {3, 17, 17, "effect\\아스페르시오.tga", "effect\\i_p_SAINT.tga"},
    {3, 64, 64, "effect\\아스페르시오.tga", "effect\\i_p_SAINT.tga"},
};

}  // namespace

// Returns null, not "", when no row fits, so callers must test the pointer. Status 220 of group 1
// falls in the range 212 to 236 and gets that row's texture.
const char* Session::GetStatusIconName(int32_t status, int32_t group) const {
  for (const StatusIcon& icon : kStatusIcons) {
    if (icon.group != group || status < icon.lo || status > icon.hi) continue;
    const int32_t job = GetJob();
    // The null test keeps rows without an alternative on their normal name for jobs 4046 to 4049.
    // Status 90 of group 0 gives i_p_FIRE for job 4047 and its first name for job 4045.
    const bool alternative = icon.alternative && job >= 4046 && job <= 4049;
    // Calls Korean directly because a raw pointer is returned; the string made by K would be gone
    // by the time the caller read it.
    return Korean(alternative ? icon.alternative : icon.name);
  }
  return nullptr;
}
