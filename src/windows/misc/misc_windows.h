// Registration of the small shared and settings windows: the popup menu and the drop-down text
// list that other windows open and fill, the options and the graphics detail windows.
#pragma once

// Makes the window manager build these windows' classes for their ids.
void RegisterMiscWindows();
