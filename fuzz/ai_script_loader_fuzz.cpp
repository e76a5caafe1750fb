// Fuzzes the companion AI's script loader: the input is a chunk, run in the sandbox (as text
// given directly, or as a file of the AI folder when the first byte is odd) under a small budget
// and memory cap, then its AI is called. Nothing may crash, hang or leave the AI folder.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "actor/ai/ai_lua_sandbox.h"
#include "platform/fs.h"

namespace {

std::filesystem::path SetUpRoot() {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("qf-ai-fuzz-" + std::to_string(getpid()));
  std::filesystem::create_directories(root / "AI" / "USER_AI");
  std::ofstream(root / "AI" / "Const.lua") << "HOMUN = 1\nfunction Twice(x) return 2 * x end\n";
  std::ofstream(root / "AI" / "data.txt") << "1 2 3\nline\n";
  std::ofstream(root / "outside.lua") << "leaked = true\n";
  plat::fs::SetRoot(root.string());
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path root = SetUpRoot();
  AiLuaSandbox box;
  AiLuaLimits limits;
  limits.memoryLimit = size_t{4} << 20;
  limits.instructionBudget = 200000;
  if (!box.Open(limits)) return 0;
  std::string error;
  const std::string_view chunk(reinterpret_cast<const char*>(data), size);
  if (size > 0 && (data[0] & 1)) {
    std::ofstream(root / "AI" / "USER_AI" / "AI.lua", std::ios::binary | std::ios::trunc)
        .write(chunk.data(), std::streamsize(chunk.size()));
    box.RunFile("./AI/USER_AI/AI.lua", &error);
  } else {
    box.RunChunk(chunk, "=fuzz", &error);
  }
  box.CallGlobal("AI", 1, &error);
  if (box.MemoryUsed() > limits.memoryLimit) std::abort();
  return 0;
}
