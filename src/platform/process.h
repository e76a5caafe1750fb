// Processes (start, wait), the program's own folder, the current folder, and the lock files that
// stand in for named mutexes (single instance, another window open).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::proc {

// Starts programs. The real one uses posix_spawn with an argument vector, never a shell; tests
// install a recording double.
class ProcessRunner {
 public:
  virtual ~ProcessRunner() = default;
  // Starts `program` (a path) with `args` (argv[1..]). With `wait`, returns once it has ended
  // and stores its exit code. False when it could not be started.
  virtual bool Run(const std::string& program, const std::vector<std::string>& args, bool wait,
                   int* exitCode) = 0;
};

bool Run(const std::string& program, const std::vector<std::string>& args, bool wait,
         int* exitCode = nullptr);
// Replaces the runner (null restores the real one). Not owned.
void SetProcessRunner(ProcessRunner* runner);

// A started program that the caller watches (tests of the whole client, tools).
class ChildProcess {
 public:
  // Starts `program` in `workingDir` (empty: the current one) with the environment plus
  // `environment` entries ("NAME=value", replacing same-named ones). With `outputFile`, its
  // standard output and error are appended to that file (made when missing) instead of ours.
  static std::optional<ChildProcess> Start(const std::string& program,
                                           const std::vector<std::string>& args,
                                           const std::string& workingDir,
                                           const std::vector<std::string>& environment,
                                           const std::string& outputFile = "");
  ChildProcess(ChildProcess&& other) noexcept : pid_(other.pid_) { other.pid_ = -1; }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  // Kills a child still running.
  ~ChildProcess();
  // Asks it to end (SIGTERM).
  void RequestStop();
  // Waits at most `timeoutMs` (real time) until the child catches SIGTERM, so that a stop request
  // reaches its handler rather than the default action of a program still starting.
  bool WaitUntilCatchingStop(uint32_t timeoutMs);
  bool IsRunning();
  // Waits at most `timeoutMs` (real time); false when it is still running then.
  bool Wait(uint32_t timeoutMs, int* exitCode);

 private:
  explicit ChildProcess(int pid) : pid_(pid) {}
  int pid_ = -1;
  int status_ = 0;
  bool ended_ = false;
};

// Ends the process with `code` (static destructors run). Tests install a handler instead; the
// caller must not rely on the call returning, nor on its not returning.
void ExitProcess(int code);
// Replaces the exit (an empty handler restores it).
void SetExitHandler(std::function<void(int)> handler);

// The folder holding the running program (from /proc/self/exe), without a trailing slash.
std::string ExecutableDirectory();
// The current folder, whole (empty when it cannot be read).
std::string CurrentDirectory();
// The per-user runtime folder for lock files: $XDG_RUNTIME_DIR, else /tmp.
std::string RuntimeDirectory();

// A lock file held with flock for as long as the object lives: the named mutex of the original.
class InstanceLock {
 public:
  // Takes the lock named `name` without waiting; nullopt when another process holds it (or the
  // lock file cannot be made).
  static std::optional<InstanceLock> TryAcquire(std::string_view name);
  // True when another process holds the lock now (nothing is taken).
  static bool IsHeldElsewhere(std::string_view name);
  InstanceLock(InstanceLock&& other) noexcept;
  InstanceLock& operator=(InstanceLock&& other) noexcept;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  ~InstanceLock();

 private:
  explicit InstanceLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

// Program files beside the client (the launcher and its update).
bool ProgramFileExists(const std::string& path);
// Puts `newFile` in the place of `target` in one atomic rename: the old target stays until the
// new file is in place, and is never lost when the rename fails. The result is executable.
bool ReplaceProgramFile(const std::string& newFile, const std::string& target);

// SIGINT and SIGTERM become the main window's close request instead of ending the process, so
// the tear-down still saves the options.
void InstallQuitSignalHandlers();
// True once for each such signal received.
bool TakeQuitSignal();

// Priority classes have no use here: recorded so tests can see the switch, nothing else.
void SetIdlePriority(bool idle);
bool IsIdlePriority();

}  // namespace plat::proc
