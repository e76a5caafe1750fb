// What the window manager needs of the windows whose conversation it saves on a chat command: the
// chat window (both logs) and the chat-room window (its log, or a report with a key line).
#pragma once

class UIChatLogSaver {
 public:
  virtual ~UIChatLogSaver() = default;
  virtual void SaveLog() = 0;
  virtual void SaveReport() {}
};
