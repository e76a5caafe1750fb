// LoadSharedSprites: the sprites every frame draws (the actor shadow, the mouse cursors and the
// damage digits), loaded once and held for the rest of the process.
#pragma once

// Loads and holds the shared sprites; the cursors and the digits always at full size, the shadow
// at the sprite quality setting's size.
void LoadSharedSprites();
