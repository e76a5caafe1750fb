// Scripted message box handler.
#include "support/message_box_script.h"

#include <gtest/gtest.h>

#include "ui/ui_window_mgr.h"

namespace qftest {

MessageBoxScript::MessageBoxScript() {
  // The handler captures this object, so the destructor has to replace it before the script's
  // entries go away.
  plat::SetMessageBoxHandler([this](const plat::MessageBoxCall& call) { return Answer(call); });
}

bool AnswerModalBox() {
  UIWindow* box = windowMgr.GetModalWindow();
  if (!box) return false;
  box->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  return true;
}

MessageBoxScript::~MessageBoxScript() { InstallUnexpectedMessageBoxHandler(); }

MessageBoxScript& MessageBoxScript::Expect(std::string textPart, int answer) {
  script_.push_back({std::move(textPart), answer});
  return *this;
}

// True for an empty script as well.
bool MessageBoxScript::AllSeen() const {
  for (const Entry& e : script_)
    if (!e.seen) return false;
  return true;
}

int MessageBoxScript::Answer(const plat::MessageBoxCall& call) {
  // Recorded before matching, so Calls() also holds the boxes nobody expected.
  calls_.push_back(call);
  for (Entry& e : script_) {
    // Each entry answers one box, and the earliest unseen match wins. An empty text added first
    // therefore takes the first box, even if a later entry names its text.
    if (!e.seen && (e.textPart.empty() || call.text.find(e.textPart) != std::string::npos)) {
      e.seen = true;
      return e.answer;
    }
  }
  ADD_FAILURE() << "unexpected message box [" << call.caption << "] " << call.text;
  return plat::kIdOk;
}

void InstallUnexpectedMessageBoxHandler() {
  // Captures nothing, so it can stay installed after any script is gone.
  plat::SetMessageBoxHandler([](const plat::MessageBoxCall& call) {
    ADD_FAILURE() << "unexpected message box [" << call.caption << "] " << call.text;
    return plat::kIdOk;
  });
}

}  // namespace qftest
