// A process runner that starts nothing: it records each program with its arguments and answers
// with a scripted action (for example writing the settings a real settings program would).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/process.h"

namespace plat::testing {

class RecordingProcessRunner final : public plat::proc::ProcessRunner {
 public:
  struct Call {
    std::string program;
    std::vector<std::string> args;
    bool wait;
  };
  // Installs itself; the destructor restores the real runner.
  RecordingProcessRunner() { plat::proc::SetProcessRunner(this); }
  ~RecordingProcessRunner() override { plat::proc::SetProcessRunner(nullptr); }

  // Whether a start succeeds, and what the "program" does when it runs.
  bool startSucceeds = true;
  int exitCode = 0;
  std::function<void(const Call&)> onRun;
  std::vector<Call> calls;

  bool Run(const std::string& program, const std::vector<std::string>& args, bool wait,
           int* code) override {
    calls.push_back(Call{program, args, wait});
    if (!startSucceeds) return false;
    if (onRun) onRun(calls.back());
    if (code) *code = exitCode;
    return true;
  }
};

}  // namespace plat::testing
