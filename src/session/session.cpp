// Session: the global instance and the table loading step of start-up.
#include "session/session.h"

Session g_session;

// The session's text tables are loaded by their own loaders; none is built yet.
void Session::InitTables() {}
