// The guild tabs' factories for the window manager.
#pragma once

// Sets the factories of the guild tabs (windows 60 to 66).
void RegisterGuildWindows();
