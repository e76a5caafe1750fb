// AiLuaSandbox: one Lua state for a companion's AI script, which is shared and often downloaded
// code. The state has the script library set of the companion scripts (base, string, math, a
// read-only io and a reduced os), loads text chunks only, opens files only under the game folder's
// "AI" folder, and runs every entry under a memory cap and an instruction budget: a script that
// loops or allocates without end gets a Lua error instead of freezing or exhausting the client.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct lua_State;
struct lua_Debug;
typedef int (*lua_CFunction)(lua_State* L);

struct AiLuaLimits {
  size_t memoryLimit = size_t{64} << 20;  // bytes the state may hold
  uint64_t instructionBudget = 20000000;  // VM instructions per entry (load or call)
};

// The limits from the settings ("AiMemoryLimit" in bytes, "AiInstructionBudget"), defaults kept
// for missing or zero values.
AiLuaLimits LoadAiLuaLimits();

class AiLuaSandbox {
 public:
  AiLuaSandbox() = default;
  ~AiLuaSandbox();
  AiLuaSandbox(const AiLuaSandbox&) = delete;
  AiLuaSandbox& operator=(const AiLuaSandbox&) = delete;

  // A fresh state (an open one is closed first); false when none could be made.
  bool Open(const AiLuaLimits& limits);
  void Close();
  bool IsOpen() const { return m_state != nullptr; }
  lua_State* State() const { return m_state; }

  // Registers a global C function whose first upvalue is `upvalue`.
  bool Register(const char* name, lua_CFunction function, void* upvalue);

  // Loads the script file (a game path, see ResolveScriptPath) and runs its top level.
  bool RunFile(std::string_view path, std::string* error);
  // Loads a text chunk and runs it (the chunk name names it in messages).
  bool RunChunk(std::string_view chunk, const char* chunkName, std::string* error);
  // Calls the global function `name` with one number.
  bool CallGlobal(const char* name, double argument, std::string* error);

  size_t MemoryUsed() const { return m_used; }
  // Whether the last entry ran out of instructions.
  bool BudgetExceeded() const { return m_exceeded; }

  // The game path (below the game folder, '/' separated, "AI/..." first) of a script path as
  // scripts write it: '\' read as '/', "." steps dropped. Null for an empty, absolute or drive
  // path, one that climbs out with "..", or one outside the AI folder.
  static std::optional<std::string> ResolveScriptPath(std::string_view path);
  // The whole text of a script file, or null with the reason (a missing file, one outside the
  // AI folder, one larger than `maxBytes`).
  static std::optional<std::string> ReadScriptFile(std::string_view path, size_t maxBytes,
                                                   std::string* error);
  // The two steps of ReadScriptFile: the size of a readable file (at most `maxBytes`), then up to
  // `capacity` of its bytes.
  static bool ScriptFileSize(std::string_view path, size_t maxBytes, size_t* size,
                             std::string* error);
  static bool ReadScriptInto(std::string_view path, char* dest, size_t capacity, size_t* got);

  // ---- used by the library functions ----
  static AiLuaSandbox* Of(lua_State* L);
  // Restarts the instruction count (each entry from the client gets the whole budget).
  void StartEntry();
  // Counts `steps` of work a library function does against the entry's budget; false (and every
  // later instruction of the entry fails) when it runs past the budget.
  bool Charge(uint64_t steps);
  // Writes a line of print to standard output within the state's output allowance.
  void PrintBounded(const char* text, size_t size);
  static constexpr const char* kBudgetMessage = "the AI script ran past its instruction budget";
  size_t MemoryLimit() const { return m_limits.memoryLimit; }

 private:
  static void* Allocate(void* ud, void* ptr, size_t oldSize, size_t newSize);
  static void CountHook(lua_State* L, lua_Debug* ar);
  bool Protected(int (*body)(lua_State*), void* data, std::string* error);

  lua_State* m_state = nullptr;
  AiLuaLimits m_limits;
  size_t m_used = 0;
  uint64_t m_executed = 0;
  bool m_exceeded = false;
  // print's allowance: bytes it may write now, earned since m_printTime.
  bool m_printStarted = false;
  bool m_printCut = false;
  size_t m_printAllowance = 0;
  uint32_t m_printTime = 0;
};
