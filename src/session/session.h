// Session: the single object that keeps the account, the character, its options and the game
// tables between modes. The members here are the player's options and the lists that the
// options file keeps; the rest of the session joins this class with its own subsystem.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "session/tables/job_resource_names.h"
#include "session/tables/map_info_table.h"
#include "session/tables/map_tables.h"
#include "session/tables/talk_tables.h"

// One entry of the command-list window: a chat command's message id and its current state.
struct CommandState {
  int32_t value = 0;
  int32_t msgId = 0;
};

// The game tables live in their own classes; the session carries them (Session::GetJobName,
// Session::GetMapDisplayName, m_mapInfo and the rest come from these bases).
class Session : public MapInfoTable, public JobResourceNames, public MapTables, public TalkTables {
 public:
  // The tables' members are the session's own: a second declaration here would be an error.
  using JobResourceNames::GetJobName;
  using JobResourceNames::m_classNames;
  using MapInfoTable::m_mapInfo;
  using MapInfoTable::m_mapInfoIndex;
  using MapTables::m_indoorMaps;

  // The game tables of start-up, in their order: the loaders before the session's own resets,
  // and the map areas after them.
  void InitGameTables();
  void InitLateTables();
  // Start-up: seeds the random generator, loads the tables and the options and, for the Korean
  // service, the embedded web fonts.
  void Init();
  // Every text table of the session.
  void InitTables();
  // Reads the options from the settings store, applies the volumes and fills m_commandStates.
  void LoadOptions();
  // Writes the options back (creating the keys when needed). False, after telling the player,
  // when they could not be saved.
  bool SaveOptions();

  // Options (1 = on unless said otherwise; start values as after a first start).
  int32_t FOG = 1;         // fog (value "FOG" of the base key)
  int32_t isEffectOn = 1;  // effects shown
  int32_t bgmIsPaused = 0;
  int32_t m_bAutoOpenDetailWindowIfLowMemory = 1;
  int32_t m_monsterSnapOn_Skill = 1;
  int32_t m_monsterSnapOn_NoSkill = 0;
  int32_t m_isSnapOn = 1;  // snapping in the current input state
  int32_t m_isItemSnap = 0;
  int32_t m_isShowWhisperWnd = 1;
  int32_t m_isShowWhisperWnd_Friend = 1;
  int32_t m_isPlayWhisperOpenSound = 1;
  int32_t m_bMakeMissEffect = 1;
  int32_t onHoUserAI = 0;   // homunculus uses the player's AI script
  int32_t onMerUserAI = 0;  // mercenary uses the player's AI script
  int32_t m_isNoCtrl = 0;
  uint8_t m_isSimpleSkillWnd = 0;
  uint8_t m_bShowSkillDescript = 0;

  // Refusal lists: names whose whispers are refused, account ids whose chat is not shown.
  std::vector<std::string> m_excludedNames;
  std::vector<uint32_t> m_ignoredIds;

  // The command-list window's entries, in its order.
  std::vector<CommandState> m_commandStates;

  // The job id with which the player is drawn (the mounted form of the job while riding).
  int32_t GetJob() const { return m_job; }
  int32_t m_job = 0;
};

extern Session g_session;
