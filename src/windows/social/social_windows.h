// The social windows' joins with the window manager: the window classes MakeWindow builds for
// their ids and the maker of whisper windows.
#pragma once

// Sets the factories of windows 1, 27 to 30, 34, 53, 60 to 66, 68, 86, 87 and 137 to 140 and the
// whisper-window maker (called when the game mode starts; again after the window manager was
// remade).
void RegisterSocialWindows();
