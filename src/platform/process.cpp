// Processes with posix_spawn and waitpid, folder queries, and flock lock files.
#include "platform/process.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

// Starts and watches other programs, and supplies the process-wide services around them: exit,
// folders, lock files and quit signals. Run goes through a replaceable runner, while ChildProcess
// keeps the pid so its owner can stop, poll and reap the child. IsRunning is where a child's end
// is noticed and its status stored; Wait and WaitUntilCatchingStop poll through it. Locks rest on
// flock, so they last as long as the descriptor an InstanceLock owns. Signal handlers only count,
// and the main program collects the count with TakeQuitSignal.
extern char** environ;

namespace plat::proc {
namespace {

class SpawnRunner final : public ProcessRunner {
 public:
  bool Run(const std::string& program, const std::vector<std::string>& args, bool wait,
           int* exitCode) override {
    // Holds pointers into program and args, which must stay unchanged until the spawn returns. The
    // first entry is the program's own path, as programs expect in argv[0], and the list ends with
    // null.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
      return false;
    if (!wait) return true;  // the child is reaped by nobody; it is the last thing we do
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
      // A signal caught during the wait interrupts waitpid without the child having ended, so the
      // wait is resumed.
      if (errno != EINTR) return false;
    }
    // posix_spawn reports an exec failure as exit code 127 of the child.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127 && ::access(program.c_str(), X_OK) != 0)
      return false;
    // A child ended by a signal has no exit code and is reported as -1.
    if (exitCode) *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
  }
};

SpawnRunner g_spawn;
std::mutex g_mutex;
ProcessRunner* g_runner = nullptr;
std::atomic<bool> g_idle{false};

// Named per user, so that a shared /tmp never mixes two users' locks.
std::string LockPath(std::string_view name) {
  std::string file = "quillfen-" + std::to_string(::getuid()) + "-";
  // Replacing separators keeps the lock inside the runtime folder. For user 1000, "main window"
  // becomes quillfen-1000-main_window.lock.
  for (char c : name) file += (c == '/' || c == '\\' || c == ' ') ? '_' : c;
  return RuntimeDirectory() + "/" + file + ".lock";
}

}  // namespace

bool Run(const std::string& program, const std::vector<std::string>& args, bool wait,
         int* exitCode) {
  ProcessRunner* runner;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    // The lock covers only the choice of runner. Run itself goes on outside it, so waiting for a
    // long program does not block SetProcessRunner; a replaced runner must live until its running
    // calls have returned.
    runner = g_runner ? g_runner : &g_spawn;
  }
  return runner->Run(program, args, wait, exitCode);
}

void SetProcessRunner(ProcessRunner* runner) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_runner = runner;
}

std::optional<ChildProcess> ChildProcess::Start(const std::string& program,
                                                const std::vector<std::string>& args,
                                                const std::string& workingDir,
                                                const std::vector<std::string>& environment,
                                                const std::string& outputFile) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    // The "=" is part of the comparison, so an override of PATHEXT does not remove PATH.
    for (const std::string& o : environment)
      if (o.compare(0, name.size() + 1, name + "=") == 0) replaced = true;
    if (!replaced) env.push_back(entry);
  }
  for (const std::string& o : environment) env.push_back(o);
  std::vector<char*> envp;
  // Pointers are taken only once env is complete, since a further push_back could move the
  // strings.
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!outputFile.empty()) {
    // Opened before the change of folder: a relative name is the caller's.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    // Both streams share one open file, so their output lands in it in the order written.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  }
  // File actions run in the child before the program is loaded, so a relative program path is
  // looked up in the new folder.
  if (!workingDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());
  pid_t pid = 0;
  int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return std::nullopt;
  return ChildProcess(pid);
}

ChildProcess::~ChildProcess() {
  // Once the child has been reaped its pid may belong to another process, so ended_ must block the
  // signal. The wait after the kill keeps no zombie behind.
  if (pid_ > 0 && !ended_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

void ChildProcess::RequestStop() {
  if (pid_ > 0 && !ended_) ::kill(pid_, SIGTERM);
}

bool ChildProcess::WaitUntilCatchingStop(uint32_t timeoutMs) {
  const std::string status = "/proc/" + std::to_string(pid_) + "/status";
  for (uint32_t waited = 0;; waited += 5) {
    // Asked in each round, so a child that ends while starting up stops the wait early. A timeout
    // of 0 still gives one full check.
    if (pid_ <= 0 || !IsRunning()) return false;
    if (FILE* f = std::fopen(status.c_str(), "r")) {
      char line[256];
      unsigned long long caught = 0;
      bool found = false;
      while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "SigCgt: %llx", &caught) == 1) {
          found = true;
          break;
        }
      std::fclose(f);
      // SigCgt is a bit mask in which signal n has bit n - 1. SIGTERM is 15, so bit 14 counts: a
      // mask of 4002 (hex) has it set, and also bit 1 for SIGINT.
      if (found && (caught >> (SIGTERM - 1)) & 1) return true;
    }
    if (waited >= timeoutMs) return false;
    ::usleep(5000);
  }
}

bool ChildProcess::IsRunning() {
  if (pid_ <= 0 || ended_) return false;
  // WNOHANG gives 0 while the child runs. The call that returns the pid also reaps the child, so
  // status_ is kept for Wait and ended_ prevents a second waitpid.
  if (::waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
  return !ended_;
}

bool ChildProcess::Wait(uint32_t timeoutMs, int* exitCode) {
  for (uint32_t waited = 0; IsRunning(); waited += 10) {
    if (waited >= timeoutMs) return false;
    ::usleep(10000);
  }
  // Uses the shell's convention for signals: a child ended by SIGTERM (15) gives 143, by SIGKILL
  // (9) 137.
  if (exitCode) *exitCode = WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
  return true;
}

namespace {
std::function<void(int)>& ExitHandler() {
  // A function-local static exists from its first use, whatever the order in which other statics
  // are built.
  static std::function<void(int)> handler;
  return handler;
}
}  // namespace

void ExitProcess(int code) {
  if (ExitHandler()) {
    ExitHandler()(code);
    return;
  }
  std::exit(code);
}

void SetExitHandler(std::function<void(int)> handler) { ExitHandler() = std::move(handler); }

std::string ExecutableDirectory() {
  std::string buf(4096, '\0');
  ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
  // readlink adds no terminating zero, and a result that fills the buffer may be cut short, so
  // that case falls back to "." too.
  if (n <= 0 || static_cast<size_t>(n) >= buf.size()) return ".";
  buf.resize(static_cast<size_t>(n));
  size_t slash = buf.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : buf.substr(0, slash);
}

std::string CurrentDirectory() {
  std::string buf(256, '\0');
  while (true) {
    if (::getcwd(buf.data(), buf.size())) {
      buf.resize(std::char_traits<char>::length(buf.c_str()));
      return buf;
    }
    // ERANGE means the buffer was too small: it doubles from 256 bytes, and a failure at 2 MiB
    // ends the search.
    if (errno != ERANGE || buf.size() > (1u << 20)) return {};
    buf.resize(buf.size() * 2);
  }
}

std::string RuntimeDirectory() {
  // A relative value is ignored, since the lock's place would then depend on the current folder.
  if (const char* d = std::getenv("XDG_RUNTIME_DIR"); d && *d == '/') return d;
  return "/tmp";
}

std::optional<InstanceLock> InstanceLock::TryAcquire(std::string_view name) {
  // Close-on-exec matters here: a started program that inherited the descriptor would keep the
  // lock after this one ended. The file stays on disk afterwards; the flock counts, not its
  // existence.
  int fd = ::open(LockPath(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return std::nullopt;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return std::nullopt;
  }
  return InstanceLock(fd);
}

bool InstanceLock::IsHeldElsewhere(std::string_view name) {
  int fd = ::open(LockPath(name).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  // A shared lock conflicts with the exclusive one of TryAcquire, so being refused means held.
  bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);  // also drops the shared lock taken for the test
  return held;
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
  if (this != &other) {
    // The lock held so far is released before the other one is taken over.
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool ProgramFileExists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

bool ReplaceProgramFile(const std::string& newFile, const std::string& target) {
  struct stat st;
  if (::stat(newFile.c_str(), &st) != 0) return false;
  // The read-only attribute of the original is cleared here by giving the new file write and
  // execute permission for its owner.
  ::chmod(newFile.c_str(), (st.st_mode & 07777) | S_IRUSR | S_IWUSR | S_IXUSR);
  // Rename works within one file system, so newFile has to lie on the same one as target. The mode
  // set above turns 0444 into 0744.
  return ::rename(newFile.c_str(), target.c_str()) == 0;
}

namespace {
std::atomic<int> g_quitSignals{0};
int g_quitSignalsTaken = 0;
// Only raises an atomic counter, as little else is permitted inside a signal handler.
extern "C" void OnQuitSignal(int) { g_quitSignals.fetch_add(1); }
}  // namespace

void InstallQuitSignalHandlers() {
  // Flags stay zero, without SA_RESTART, so a signal makes blocking calls return EINTR; the
  // waitpid loop of the runner allows for that.
  struct sigaction sa {};
  sa.sa_handler = OnQuitSignal;
  sigemptyset(&sa.sa_mask);
  ::sigaction(SIGINT, &sa, nullptr);
  ::sigaction(SIGTERM, &sa, nullptr);
}

bool TakeQuitSignal() {
  int now = g_quitSignals.load();
  if (now == g_quitSignalsTaken) return false;
  // Stores the value that was compared, not a fresh read: a signal arriving in between still
  // differs at the next call.
  g_quitSignalsTaken = now;
  return true;
}

void SetIdlePriority(bool idle) { g_idle = idle; }
bool IsIdlePriority() { return g_idle; }

}  // namespace plat::proc
