// The session's part of start-up that loads the game tables, in their fixed order, and the reload
// of the language-dependent ones.
#include "session/session.h"
#include "session/session_services.h"
#include "session/tables/code_page_text.h"
#include "session/tables/item_database.h"
#include "session/tables/msg_string_table.h"
#include "session/tables/skill_tables.h"
#include "session/tables/word_filter.h"

void Session::InitGameTables() {
  FillJobResourceNames();
  FillWeaponHitSounds();
  FillBodyHitSounds();
  LoadMapObjLightTable();
  LoadMp3NameTable();
  LoadIndoorRswTable();
  LoadViewPointTable();
  InitSkillEffectTables();
  ReloadTalkTables();
  LoadFogParameterTable();
  FillShadowScales();
  FillClassNames();
}

// The tables of the user's language; the login flow reads them again after switching the folder
// of the translated tables.
void Session::ReloadTalkTables() {
  LoadMsgStringTable();
  g_wordFilter.Load("manner.txt");
  m_talkClassNames = this;
  m_talkSkillInfoMissing = [this] {
    if (!IsAdminAccount(1)) return;
    session_link::ErrorMsg(
        Korean("에러발생. 클라이언트 담당자 에게 에러 사실을 통보 하세요. 위치 - CPlayer :: "
               "GetMonsterSkillInfo"));
    session_link::ErrorMsg(Korean("action 또는 loopType 이 존재하지 않음."));
  };
  LoadTalkTables();
  LoadMapNameTable();
  LoadItemTables();
  LoadSkillTables();
}

void Session::InitLateTables() {
  m_mapPosGroups.clear();
  m_mapPosGroupCount = -1;
  LoadMapPosTable();
}
