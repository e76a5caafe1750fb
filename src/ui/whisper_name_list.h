// What the window manager needs of the chat window's whisper-name combo box: its names, its
// selected index and the box itself (the sender of the selection message). The chat window
// implements it; without it the whisper-name operations do nothing.
#pragma once

#include <string>
#include <vector>

class UIWindow;

class UIWhisperNameList {
 public:
  virtual ~UIWhisperNameList() = default;
  virtual std::vector<std::string>& WhisperNames() = 0;
  virtual int& WhisperSelection() = 0;
  virtual UIWindow* WhisperNameCombo() = 0;
};
