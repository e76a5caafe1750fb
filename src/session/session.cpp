// Session: the global instance and the table loading step of start-up.
#include "session/session.h"

Session g_session;

// The session's text tables are loaded by their own loaders; none is built yet.
void Session::InitTables() {}

const char* Session::GetJobName(int32_t job) const {
  if (job < 0 || static_cast<size_t>(job) >= m_jobNames.size()) return "";
  return m_jobNames[static_cast<size_t>(job)].c_str();
}
