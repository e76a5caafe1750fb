// Scripted message boxes for tests: every box is recorded; expected texts get scripted answers;
// a box nobody expected is answered with its first button and fails the test.
#pragma once

#include <string>
#include <vector>

#include "platform/message_box.h"

namespace qftest {

class MessageBoxScript {
 public:
  MessageBoxScript();  // installs itself as the handler
  ~MessageBoxScript();  // restores the default test handler; reports unexpected boxes
  MessageBoxScript(const MessageBoxScript&) = delete;
  MessageBoxScript& operator=(const MessageBoxScript&) = delete;

  // Expects a box whose text contains `textPart` (empty: any text), answered with `answer`.
  MessageBoxScript& Expect(std::string textPart, int answer = plat::kIdOk);
  const std::vector<plat::MessageBoxCall>& Calls() const { return calls_; }
  // True when every expectation was met.
  bool AllSeen() const;

 private:
  struct Entry {
    std::string textPart;
    int answer;
    bool seen = false;
  };
  int Answer(const plat::MessageBoxCall& call);
  std::vector<Entry> script_;
  std::vector<plat::MessageBoxCall> calls_;
};

// Answers the window manager's open modal box (its OK, as the player's click); false when none.
bool AnswerModalBox();

// The handler installed by the test main: any box outside a MessageBoxScript fails the test.
void InstallUnexpectedMessageBoxHandler();

}  // namespace qftest
