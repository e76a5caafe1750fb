// Session: the global instance and the table loading step of start-up.
#include "session/session.h"

#include "session/tables/item_database.h"
#include "session/tables/msg_string_table.h"
#include "session/tables/skill_tables.h"
#include "session/tables/word_filter.h"

Session g_session;

// Every table loader of the session, in start-up order.
void Session::InitTables() {
  FillJobResourceNames();
  LoadMapObjLightTable();
  LoadMp3NameTable();
  LoadIndoorRswTable();
  LoadViewPointTable();
  LoadMsgStringTable();
  g_wordFilter.Load("manner.txt");
  m_talkClassNames = this;
  LoadTalkTables();
  LoadMapNameTable();
  LoadItemTables();
  LoadSkillTables();
  LoadFogParameterTable();
  FillClassNames();
  m_mapPosGroups.clear();
  m_mapPosGroupCount = -1;
  LoadMapPosTable();
}
