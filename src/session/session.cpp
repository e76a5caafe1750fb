// Session: the global instance and the table loading step of start-up.
#include "session/session.h"

#include "session/tables/msg_string_table.h"

Session g_session;

// Every table loader of the session, in start-up order.
void Session::InitTables() {
  FillJobResourceNames();
  LoadMapObjLightTable();
  LoadMp3NameTable();
  LoadIndoorRswTable();
  LoadViewPointTable();
  LoadMsgStringTable();
  LoadMapNameTable();
  LoadFogParameterTable();
  FillClassNames();
  m_mapPosGroups.clear();
  m_mapPosGroupCount = -1;
  LoadMapPosTable();
}
