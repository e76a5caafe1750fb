// The registration of the item windows with the window manager.
#pragma once

// Makes the window manager build the inventory (8), the count window (15) and the NPC shop
// windows (22, 23, 24) with their classes.
void RegisterItemWindows();
