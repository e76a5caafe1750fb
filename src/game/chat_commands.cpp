// The session's side of the chat-line commands: the command table and the command list window's
// lists built at start-up, the parser with the session's and the game mode's hooks, and the
// registration of the hot keys' parser and the command options.
#include <algorithm>
#include <cstring>

#include "core/client_info.h"
#include "core/mode_manager.h"
#include "engine/sound.h"
#include "game/chat_command_parser.h"
#include "game/chat_commands.h"
#include "game/command_processor.h"
#include "game/game_mode.h"
#include "platform/codepage.h"
#include "session/session.h"
#include "session/session_services.h"
#include "session/tables/code_page_text.h"
#include "session/tables/msg_string_table.h"
#include "ui/ui_hot_keys.h"

// One string shared by the whole program: the setFreeText hook in ProcessChatCommand replaces it,
// so a reader has to take the text before another line with free text is parsed.
std::string g_chatCommandText;

namespace {

// The converted string is a temporary, so the list keeps the pointer InternText returns instead.
const char* Cp1252(const char* utf8) {
  return InternText(plat::codepage::Utf8ToCp(utf8, 1252));
}

}  // namespace

// Only msgText is needed here, because building the rows asks for words and runs no command. This
// has to run before FindChatCommand, which searches m_chatCommandTable.
void Session::BuildChatCommandTable() {
  ChatParseHooks hooks;
  hooks.msgText = GetMsgStrUntagged;
  BuildChatCommandRows(GetServerType() == SERVERTYPE_GUILD, hooks, &m_chatCommandTable);

  // The ids are those ProcessCommand takes: 7 finds a row of its option table, while 114 flips
  // several options in turn.
  m_optionCommandList = {{"/battlemode", 134}, {"/notrade", 135},  {"/noshift", 105},
                         {"/noctrl", 108},     {"/skillfail", 112}, {"/notalkmsg", 113},
                         {"/notalkmsg2", 147}, {"/showname", 107}, {"/fog", 60},
                         {"/aura", 106},       {"/window", 140},   {"/miss", 53},
                         {"/set1", 114},       {"/set2", 137},     {"/q1", 119},
                         {"/q2", 120},         {"/q3", 121},       {"/effect", 8},
                         {"/bgm", 7},          {"/sound", 11},     {"/tip", 42},
                         {"/loginout", 164},   {"/shopping", 166}};
  // These ids start an action and have no row in the option table: 22 makes the character sit, 9
  // prints its position.
  m_otherCommandList = {{"/taekwon", 151}, {"/hi", 150},      {"/blacksmith", 145},
                        {"/alchemist", 146}, {"/help", 14},   {"/who", 6},
                        {"/sit", 22},      {"/stand", 21},    {"/q", 24},
                        {"/leave", 27},    {"/where", 9},     {"/memo", 43},
                        {"/chat", 23},     {"/savechat", 51}, {"/doridori", 109},
                        {"/bangbang", 111}, {"/bingbing", 110}, {"/ex", 15},
                        {"/inall", 17},    {"/exall", 16},    {"/pvpinfo", 141}};
  // The key letter gives both the number stored in the list and the end of the "Alt + " label.
  struct HotKey {
    char key;
    const char* english;
    const char* portuguese;  // UTF-8 here, code page 1252 in the list
  };
  static const HotKey kHotKeys[] = {
      {'C', "Chat", "Sala de Chat"},        {'A', "Status", "Atributos"},
      {'D', "DetailLevel", "Detalhes"},     {'O', "Option", "Configuração"},
      {'E', "Items", "Inventário"},         {'W', "Merchant", "Carrinho"},
      {'S', "Skill", "Habilidades"},        {'Q', "Equipment", "Equipamentos"},
      {'V', "BasicInfo", "Inf. Básicas"},   {'G', "Guild", "Clã "},
      {'P', "PartySetting", "Conf. Grupo"}, {'I', "FriendOption", "Conf. Contatos"},
      {'Z', "Messenger", "Grupo"},          {'H', "WhisperList", "Contatos"},
      {'M', "Emotion", "Atalhos"},          {'L', "EmotionList", "Lista Emoticons"},
      {'J', "PetInfo", "Bicho de Est."}};
  const bool brazil = GetServiceType() == SERVICE_BRAZIL;
  // The loop below appends, so without clearing, a second call would double both lists. The two
  // lists above are assigned whole.
  m_windowHotKeyList.clear();
  m_hotKeyLabelList.clear();
  for (const HotKey& k : kHotKeys) {
    // Both lists grow together, so one index means the same key in each: 'C' gives {"Chat", 67}
    // here and "Alt + C" in the labels.
    m_windowHotKeyList.push_back({brazil ? Cp1252(k.portuguese) : k.english, int32_t(k.key)});
    m_hotKeyLabelList.push_back(InternText(std::string("Alt + ") + k.key));
  }
  // The chat macros and the command list window parse through the session; the saved options
  // read the words the commands switch.
  GetHotKeyServices().processChatCommand = [](const std::string& line, ChatCommand* out) {
    // The parser fills args[0] to args[2], so out->args must hold at least three strings. The
    // handler returns true even for an unknown word; the caller tells that from out->id.
    out->restOffset = g_session.ProcessChatCommand(line.c_str(), &out->id, out->args.data());
    return true;
  };
  RegisterCommandOptionServices();
}

// An unlisted word gives kChatCommandUnknown (3), which ProcessCommand answers with message 95.
int32_t Session::FindChatCommand(const char* word) const {
  return FindChatCommandRow(m_chatCommandTable, word);
}

int32_t Session::ProcessChatCommand(const char* line, int32_t* command, std::string* args) {
  ChatParseHooks hooks;
  hooks.msgText = GetMsgStrUntagged;
  hooks.soundVolume = [] { return int32_t(GetSoundVolume()); };
  hooks.musicVolume = [] { return int32_t(GetStreamVolume()); };
  // The new value comes from the first entry and goes into both, so they agree afterwards: {0, 0}
  // becomes {1, 1} and shows message 687.
  hooks.toggleMinEffect = [this] {
    const int32_t now = m_minEffect[0] == 0 ? 1 : 0;
    m_minEffect = {now, now};
    session_link::AddChatLine(GetMsgStr(now ? 687 : 688), 0x0064FFFFu, 0);
  };
  // The count replaces any pending one instead of adding to it, and is dropped when there is no
  // game mode.
  hooks.setStatUp = [](int stat, uint8_t count) {
    if (GameMode* mode = g_modeMgr.GetGameMode()) mode->m_pendingStatUp[stat] = count;
  };
  hooks.setFreeText = [](const std::string& text) { g_chatCommandText = text; };
  hooks.findInTable = [this](const char* word) { return FindChatCommand(word); };
  return ParseChatLine(line, command, args, hooks);
}
