// What the command processor shares: the option word a command switches, and the registration of
// the option services that read them.
#pragma once

#include <cstdint>

// The option word switched by a command (a session field, an option global or the session's
// per-command word); null for ids outside 0 to 192.
int32_t* CommandOptionWord(int32_t command);
// Registers OptionServices::getCommandToggle (the command list window's states and the saved
// options read the words through it).
void RegisterCommandOptionServices();
// Argument i of a command's argument array, "" when missing.
const char* CommandArg(const char* const* args, int i);
