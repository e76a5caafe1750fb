// The job display-name table.
#include "session/tables/job_display_names.h"

#include "session/session.h"

// Looks the job up without adding an entry, so Has stays false for jobs named by the session.
std::string JobDisplayNames::Get(int32_t job) const {
  auto it = m_names.find(job);
  if (it != m_names.end()) return it->second;
  return g_session.GetJobName(job);
}

JobDisplayNames& GetJobDisplayNames() {
  static JobDisplayNames table;
  return table;
}
