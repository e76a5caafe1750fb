// Session: the global instance and the table loading step of start-up.
#include "session/session.h"

Session g_session;

void Session::InitTables() {
  InitGameTables();
  InitLateTables();
}
