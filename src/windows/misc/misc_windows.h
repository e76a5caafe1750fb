// Registration of the small shared and settings windows: the popup menu and the drop-down text
// list that other windows open and fill, the options and graphics detail windows, the world map,
// the input-method candidates and composition, the illustration and text panel, the capture slot
// machine and cart looks, the ground message entry, the chat-ban list and the book reader.
#pragma once

// Makes the window manager build these windows' classes for their ids.
void RegisterMiscWindows();
