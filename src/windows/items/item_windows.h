// The registration of the item windows with the window manager.
#pragma once

// Makes the window manager build the item windows with their classes: the inventory (8), the
// equipment (10, and 146 for another player's), the status (11), the count window (15), the NPC
// shop windows (22, 23, 24), the exchange (31), the storage (33), the cart and vending windows
// (40 to 45), the mail windows (117, 118), the item choice dialogs (79, 80, 107, 111), the
// auction windows (120 to 122) and the item parameter display (50).
void RegisterItemWindows();
