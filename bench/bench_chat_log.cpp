// The administrators' chat log: 100 000 lines appended one by one through GameMode::WriteChatLog,
// beside one plain write of the same bytes (the limit a log could reach), in a temporary folder.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/client_info.h"
#include "game/game_mode.h"
#include "platform/fs.h"
#include "session/session.h"

namespace {

constexpr int kLines = 100000;

std::vector<std::string> Lines() {
  std::vector<std::string> lines;
  for (int i = 0; i < kLines; ++i)
    lines.push_back("Hero : line " + std::to_string(i) + " of the chat that the log keeps");
  return lines;
}

// Points the platform file layer at an empty temporary folder for one benchmark's lifetime; the
// destructor puts the earlier root back before deleting the folder, so the root never names a
// deleted one.
struct TempRoot {
  TempRoot() {
    path = std::filesystem::temp_directory_path() / "qf-bench-chat-log";
    // Leftovers of an interrupted run go first, so no old log is there at the start.
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    saved = plat::fs::Root();
    plat::fs::SetRoot(path.string());
  }
  ~TempRoot() {
    plat::fs::SetRoot(saved);
    std::filesystem::remove_all(path);
  }
  std::filesystem::path path;
  std::string saved;
};

void BM_WriteChatLog(benchmark::State& state) {
  const std::vector<std::string> lines = Lines();
  TempRoot root;
  // The same id goes on the administrators' list and into the session, making the benchmark's
  // account an administrator.
  g_clientInfo.m_adminAids = {2000001};
  g_session.m_accountId = 2000001;
  g_session.m_chatLogSwitch = 1;
  GameMode mode;
  for (auto _ : state) {
    mode.ChooseChatLogPath();
    for (const std::string& line : lines) mode.WriteChatLog(line.c_str());
    mode.CloseChatLog();
    state.PauseTiming();
    // Untimed, and after CloseChatLog, so the log is no longer open when its folder goes; each
    // iteration then starts without one.
    std::filesystem::remove_all(root.path / "Chat");
    state.ResumeTiming();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kLines);
}
BENCHMARK(BM_WriteChatLog)->Unit(benchmark::kMillisecond);

void BM_PlainWriteOfTheSameBytes(benchmark::State& state) {
  std::string bytes;
  for (const std::string& line : Lines()) {
    bytes += line;
    bytes.push_back('\0');
    bytes += "\r\n";
  }
  TempRoot root;
  for (auto _ : state) {
    plat::fs::OsFile file;
    file.CreateReadWrite("Chat.txt");
    file.Write(bytes.data(), uint32_t(bytes.size()));
    file.Close();
  }
  // Counts lines, not bytes, so the rate compares directly with BM_WriteChatLog.
  state.SetItemsProcessed(int64_t(state.iterations()) * kLines);
}
BENCHMARK(BM_PlainWriteOfTheSameBytes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
