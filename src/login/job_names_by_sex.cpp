// The job display names that depend on the account's sex, set when the account server accepts
// the login.
#include "core/client_info.h"
#include "login/login_mode.h"
#include "platform/codepage.h"
#include "session/tables/code_page_text.h"
#include "session/tables/job_display_names.h"
#include "session/tables/msg_string_table.h"

namespace {

// Jobs first..last take message ids male + k / female + k (step 1) or the same ids (step 0);
// -1 leaves the job's name alone for that sex.
struct SexNameRow {
  int32_t first, last, male, female, step;
};

// Job 16 lies two places into the row 14..18, so its male name is message 958 + 2 = 960. Rows 19
// and 20 continue that run for one sex each: 963 follows the male ids, 969 the female ones. Step 0
// gives jobs 4047 and 4048 the same message.
constexpr SexNameRow kMessageRows[] = {
    {0, 0, 861, 874, 1},          {1, 12, 862, 875, 1},         {13, 13, 868, 881, 1},
    {14, 18, 958, 964, 1},        {19, 19, 963, -1, 1},         {20, 20, -1, 969, 1},
    {21, 21, 958, 964, 1},        {23, 23, 1115, 1116, 1},      {4001, 4007, 970, 977, 1},
    {4008, 4013, 984, 990, 1},    {4014, 4014, 984, 990, 1},    {4015, 4019, 996, 1002, 1},
    {4020, 4020, 1001, -1, 1},    {4021, 4021, -1, 1007, 1},    {4022, 4022, 996, 1002, 1},
    {4046, 4046, 1117, 1118, 1},  {4047, 4048, 1119, 1120, 0},  {4049, 4049, 1121, 1122, 1},
};

// The same three rows end kMessageRows; a change to one table probably belongs in both.
constexpr SexNameRow kService10Rows[] = {
    {4046, 4046, 1117, 1118, 1}, {4047, 4048, 1119, 1120, 0}, {4049, 4049, 1121, 1122, 1}};

// The built-in names of service 12 (UTF-8 here, code page 1252 in the table).
struct BuiltInName {
  int32_t job;
  const char* male;
  const char* female;
};

// Each job id occurs once and none is covered by kMessageRows, so neither the order of these rows
// nor the order of the two tables matters.
constexpr BuiltInName kService12Names[] = {
    {4023, "Mini Aprendiz", "Mini Aprendiz"},
    {4045, "S.Aprendiz - Jr.", "S.Aprendiz - Jr."},
    {4024, "Mini Espadachim", "Mini Espadachim"},
    {4042, "Mini Bardo", "Mini Bardo"},
    {4043, "Mini Odalisca", "Mini Odalisca"},
    {4041, "Mini Alquimista", "Mini Alquimista"},
    {4037, "Mini Templário", "Mini Templária"},
    {4044, "Mini Templário", "Mini Templária"},
    {4030, "Mini Cavaleiro", "Mini Cavaleira"},
    {4036, "Mini Cavaleiro", "Mini Cavaleira"},
    {4027, "Mini Noviço", "Mini Noviça"},
    {4031, "Mini Sacerdote", "Mini Sacerdotisa"},
    {4038, "Mini Monge", "Mini Monja"},
    {4026, "Mini Arqueiro", "Mini Arqueira"},
    {4034, "Mini Caçador", "Mini Caçadora"},
    {4025, "Mini Mago", "Mini Maga"},
    {4032, "Mini Bruxo", "Mini Bruxa"},
    {4039, "Mini Sábio", "Mini Sábia "},
    {4029, "Mini Gatuno", "Mini Gatuna"},
    {4035, "Mini Mercenário", "Mini Mercenária"},
    {4040, "Mini Arruaceiro", "Mini Arruaceira"},
    {4028, "Mini Mercador", "Mini Mercadora"},
    {4033, "Mini Ferreiro", "Mini Ferreira"},
    {24, "Justiceiro", "Justiceira"},
};

// Taking the array by reference lets N follow from the table, so rows can be added without keeping
// a count.
template <size_t N>
void ApplyMessageRows(const SexNameRow (&rows)[N], bool male) {
  JobDisplayNames& names = GetJobDisplayNames();
  for (const SexNameRow& row : rows) {
    const int32_t base = male ? row.male : row.female;
    if (base < 0) continue;
    for (int32_t job = row.first; job <= row.last; ++job)
      names.Set(job, GetMsgStr(base + (job - row.first) * row.step));
  }
}

}  // namespace

// General names are set first and the tables afterwards, so a table row wins: for Brazil, job 4046
// first becomes "TaeKwon Boy" and then message 1117. Moving the general block below the tables
// would undo those rows.
void SetJobDisplayNamesBySex(int32_t serviceType, int32_t sex) {
  JobDisplayNames& names = GetJobDisplayNames();
  const bool male = sex == 1;
  if (serviceType == SERVICE_KOREA) {
    names.Set(4046, Korean(male ? "태권소년" : "태권소녀"));
    names.Set(4047, Korean("拳聖"));
    names.Set(4048, Korean("拳聖"));
    names.Set(4049, Korean("소울링커"));
  } else {
    names.Set(4046, male ? "TaeKwon Boy" : "TaeKwon Girl");
  }
  names.Set(4050, male ? "Bongun" : "Munak");
  // Only 0 and 1 select a column of the tables. With another value the names set above stay, in
  // their female form, because `male` is true for 1 alone.
  if (sex != 0 && sex != 1) return;
  if (serviceType == SERVICE_THAI || serviceType == SERVICE_INDONESIA ||
      serviceType == SERVICE_BRAZIL)
    ApplyMessageRows(kMessageRows, male);
  if (serviceType == SERVICE_BRAZIL)
    for (const BuiltInName& n : kService12Names)
      names.Set(n.job, plat::codepage::Utf8ToCp(male ? n.male : n.female, 1252));
  if (serviceType == SERVICE_GERMANY) ApplyMessageRows(kService10Rows, male);
}
