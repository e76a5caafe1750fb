// Registration of the server-driven dialog windows: the NPC talk and menu windows, the
// list-selection dialogs, the warp list, the monster report and the companion windows.
#pragma once

// Makes the window manager build these windows' classes for their ids.
void RegisterDialogWindows();
