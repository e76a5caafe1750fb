// Session: the single object that keeps the account, the character, its options and the game
// tables between modes. The members here are the player's options and the lists that the
// options file keeps; the rest of the session joins this class with its own subsystem.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One entry of the command-list window: a chat command's message id and its current state.
struct CommandState {
  int32_t value = 0;
  int32_t msgId = 0;
};

class Session {
 public:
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
  // The job-name table's text for a job id; "" for an id the table does not hold.
  const char* GetJobName(int32_t job) const;
  int32_t m_job = 0;
  std::vector<std::string> m_jobNames;  // by job id

  // Guild emblem files kept in the emblem folder, one per server, guild and emblem version.
  // The file name to load for a guild's emblem: a built-in flag for a version of 0 or below,
  // else the stored file's name (without the folder, which the emblem reader adds).
  void GetEmblemFileName(std::string* out, int32_t guildId, int32_t version) const;
  // Stores a received emblem, replacing the guild's earlier files of the same server.
  void SaveEmblemFile(const uint8_t* bytes, uint32_t count, int32_t guildId, int32_t version);
  std::string m_serverName;     // the selected server's name (set by the login flow)
  int32_t m_guildId = 0;        // the player's own guild, 0 for none
  int32_t m_emblemVersion = 0;  // the own guild's emblem version
};

extern Session g_session;
