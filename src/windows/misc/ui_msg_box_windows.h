// The window-table joins of the message boxes and small dialogs: the wait and loading windows,
// the question and request windows, the input windows and the item notice, the tip of the day
// and the guild reason windows replace their placeholders in UIWindowMgr::MakeWindow.
#pragma once

// Sets the window factories of those ids and the hot keys' away-window hook. Calling it again
// does nothing new.
void RegisterMsgBoxWindows();
