// AiLuaSandbox: the state, its capped allocator and instruction hook, and the library set of the
// companion scripts. Every entry runs inside lua_cpcall, so no Lua error (out of memory
// included) can reach the panic handler.
#include "actor/ai/ai_lua_sandbox.h"

#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/client_info.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/settings.h"

namespace {

constexpr int kAiHookStep = 1000;
constexpr const char* kAiFileMeta = "quillfen.aifile";
constexpr const char* kAiDefaultPath = "?;?.lua";  // the path template of the scripts' require
constexpr double kAiPatternWork = 2e8;             // steps a pattern match may take at worst
constexpr size_t kAiPrintBurst = 64 << 10;         // bytes print may write at once
constexpr uint64_t kAiPrintPerSecond = 1 << 10;    // and after that, on average

// ---- loading text chunks ----

// Loads a chunk as text: a first line starting with '#' is skipped (its newline kept, so line
// numbers stay), and a precompiled chunk is refused.
int AiLoadTextChunk(lua_State* L, const char* text, size_t size, const char* chunkName) {
  size_t start = 0;
  if (size > 0 && text[0] == '#') {
    while (start < size && text[start] != '\n') ++start;
  }
  if (start < size && text[start] == LUA_SIGNATURE[0]) {
    lua_pushfstring(L, "%s: precompiled chunks are refused", chunkName);
    return LUA_ERRSYNTAX;
  }
  return luaL_loadbuffer(L, text + start, size - start, chunkName);
}

// The AI folder of a resolved script path, spelled as the path spells it ("AI", "ai", ...).
std::string_view AiFolderOf(const std::string& gamePath) {
  return std::string_view(gamePath).substr(0, 2);
}

size_t AiMemoryLeft(lua_State* L) {
  AiLuaSandbox* s = AiLuaSandbox::Of(L);
  return s->MemoryLimit() > s->MemoryUsed() ? s->MemoryLimit() - s->MemoryUsed() : 0;
}

// Lua errors unwind with longjmp, past C++ destructors: the functions below that call Lua keep
// only plain locals, and the file work happens in helpers that return before any Lua call.

// The size of a readable script file, or false with the reason in `message`.
bool AiScriptSizeInto(const char* path, size_t maxBytes, size_t* size, char* message,
                      size_t messageSize) {
  std::string error;
  if (!AiLuaSandbox::ScriptFileSize(path, maxBytes, size, &error)) {
    std::snprintf(message, messageSize, "%s", error.c_str());
    return false;
  }
  return true;
}

// Pushes a userdata holding `header` bytes then the file's bytes; false (with the reason pushed
// instead) when the file cannot be read.
bool AiPushScriptBytes(lua_State* L, const char* path, size_t header, size_t* size) {
  char message[640];
  if (!AiScriptSizeInto(path, AiMemoryLeft(L), size, message, sizeof message)) {
    lua_pushstring(L, message);
    return false;
  }
  char* bytes = static_cast<char*>(lua_newuserdata(L, header + *size));
  if (!AiLuaSandbox::ReadScriptInto(path, bytes + header, *size, size)) {
    lua_pop(L, 1);
    lua_pushfstring(L, "cannot read %s", path);
    return false;
  }
  return true;
}

// Pushes the loaded chunk of a script file (0) or an error text (LUA_ERRFILE when the file
// cannot be read, another status for a bad chunk).
int AiLoadScriptFile(lua_State* L, const char* path) {
  size_t size = 0;
  if (!AiPushScriptBytes(L, path, 0, &size)) return LUA_ERRFILE;
  const int bytes = lua_gettop(L);
  lua_pushfstring(L, "@%s", path);
  const int status =
      AiLoadTextChunk(L, static_cast<const char*>(lua_touserdata(L, bytes)), size, lua_tostring(L, -1));
  lua_replace(L, bytes);
  lua_pop(L, 1);
  return status;
}

int AiDofile(lua_State* L) {
  const char* path = luaL_checkstring(L, 1);
  const int base = lua_gettop(L);
  if (AiLoadScriptFile(L, path) != 0) return lua_error(L);
  lua_call(L, 0, LUA_MULTRET);
  return lua_gettop(L) - base;
}

int AiLoadfile(lua_State* L) {
  const char* path = luaL_checkstring(L, 1);
  if (AiLoadScriptFile(L, path) == 0) return 1;
  lua_pushnil(L);
  lua_insert(L, -2);
  return 2;
}

int AiLoadstring(lua_State* L) {
  size_t size = 0;
  const char* text = luaL_checklstring(L, 1, &size);
  const char* name = luaL_optstring(L, 2, text);
  if (AiLoadTextChunk(L, text, size, name) == 0) return 1;
  lua_pushnil(L);
  lua_insert(L, -2);
  return 2;
}

// require as the scripts' library has it: _LOADED caches results by name; the templates of
// LUA_PATH (or "?;?.lua"), separated by ';', have every '?' replaced by the name as it stands.
int AiRequire(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  lua_settop(L, 1);
  lua_getglobal(L, "_LOADED");
  if (!lua_istable(L, 2)) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setglobal(L, "_LOADED");
  }
  lua_pushvalue(L, 1);
  lua_rawget(L, 2);
  if (lua_toboolean(L, -1)) return 1;
  lua_pop(L, 1);

  lua_getglobal(L, "LUA_PATH");
  if (!lua_isstring(L, -1)) {
    lua_pop(L, 1);
    lua_pushstring(L, kAiDefaultPath);
  }
  const char* paths = lua_tostring(L, 3);
  int status = LUA_ERRFILE;
  for (const char* p = paths;;) {
    const char* end = std::strchr(p, ';');
    const size_t length = end ? size_t(end - p) : std::strlen(p);
    if (length > 0) {
      lua_pushlstring(L, p, length);
      luaL_gsub(L, lua_tostring(L, -1), "?", name);
      lua_remove(L, -2);
      status = AiLoadScriptFile(L, lua_tostring(L, -1));
      lua_remove(L, -2);
      if (status != LUA_ERRFILE) break;
      lua_pop(L, 1);
    }
    if (!end) break;
    p = end + 1;
  }
  if (status == LUA_ERRFILE)
    return luaL_error(L, "could not load package `%s' from path `%s'", name, paths);
  if (status != 0)
    return luaL_error(L, "error loading package `%s' (%s)", name, lua_tostring(L, -1));
  lua_getglobal(L, "_REQUIREDNAME");
  lua_insert(L, -2);
  lua_pushvalue(L, 1);
  lua_setglobal(L, "_REQUIREDNAME");
  lua_call(L, 0, 1);
  lua_insert(L, -2);
  lua_setglobal(L, "_REQUIREDNAME");
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    lua_pushboolean(L, 1);
  }
  lua_pushvalue(L, 1);
  lua_pushvalue(L, -2);
  lua_rawset(L, 2);
  return 1;
}

// ---- the read-only io ----

// A file's bytes live in its userdata, after this header (allocated and counted by the state).
struct AiFileHeader {
  size_t size;
  size_t pos;
  int closed;
};

AiFileHeader* AiCheckFile(lua_State* L, int index) {
  auto* f = static_cast<AiFileHeader*>(luaL_checkudata(L, index, kAiFileMeta));
  if (f->closed) luaL_error(L, "attempt to use a closed file");
  return f;
}
const char* AiFileBytes(AiFileHeader* f) { return reinterpret_cast<const char*>(f + 1); }

// Pushes a file opened on a script path; nil and a message when it cannot be read.
int AiPushOpenedFile(lua_State* L, const char* path) {
  size_t size = 0;
  if (!AiPushScriptBytes(L, path, sizeof(AiFileHeader), &size)) {
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
  }
  auto* f = static_cast<AiFileHeader*>(lua_touserdata(L, -1));
  f->size = size;
  f->pos = 0;
  f->closed = 0;
  luaL_getmetatable(L, kAiFileMeta);
  lua_setmetatable(L, -2);
  return 1;
}

bool AiReadLine(lua_State* L, AiFileHeader* f) {
  if (f->pos >= f->size) return false;
  const char* bytes = AiFileBytes(f);
  size_t end = f->pos;
  while (end < f->size && bytes[end] != '\n') ++end;
  lua_pushlstring(L, bytes + f->pos, end - f->pos);
  f->pos = end < f->size ? end + 1 : end;
  return true;
}

bool AiReadNumber(lua_State* L, AiFileHeader* f) {
  const char* bytes = AiFileBytes(f);
  while (f->pos < f->size && std::strchr(" \t\r\n\f\v", bytes[f->pos]) && bytes[f->pos]) ++f->pos;
  char buffer[201];
  size_t n = 0;
  while (f->pos + n < f->size && n < 200 &&
         std::strchr("0123456789abcdefABCDEFxX+-.", bytes[f->pos + n]) && bytes[f->pos + n])
    ++n;
  std::memcpy(buffer, bytes + f->pos, n);
  buffer[n] = '\0';
  char* end = nullptr;
  const double value = std::strtod(buffer, &end);
  if (end == buffer) return false;
  f->pos += size_t(end - buffer);
  lua_pushnumber(L, value);
  return true;
}

int AiFileRead(lua_State* L) {
  AiFileHeader* f = AiCheckFile(L, 1);
  const int formats = lua_gettop(L) - 1;
  if (formats == 0) return AiReadLine(L, f) ? 1 : (lua_pushnil(L), 1);
  luaL_checkstack(L, formats + LUA_MINSTACK, "too many arguments");
  int pushed = 0;
  for (int i = 2; i <= formats + 1; ++i, ++pushed) {
    bool ok = true;
    if (lua_type(L, i) == LUA_TNUMBER) {
      const lua_Number count = lua_tonumber(L, i);
      const size_t left = f->size - f->pos;
      const size_t n = count <= 0 ? 0 : (count >= double(left) ? left : size_t(count));
      ok = count <= 0 ? f->pos < f->size : n > 0;
      if (ok) lua_pushlstring(L, AiFileBytes(f) + f->pos, n);
      f->pos += n;
    } else {
      const char* format = luaL_checkstring(L, i);
      if (format[0] == '*') ++format;
      switch (format[0]) {
        case 'l':
          ok = AiReadLine(L, f);
          break;
        case 'n':
          ok = AiReadNumber(L, f);
          break;
        case 'a':
          lua_pushlstring(L, AiFileBytes(f) + f->pos, f->size - f->pos);
          f->pos = f->size;
          break;
        default:
          return luaL_argerror(L, i, "invalid format");
      }
    }
    if (!ok) {
      lua_pushnil(L);
      return pushed + 1;
    }
  }
  return pushed;
}

int AiFileClose(lua_State* L) {
  AiCheckFile(L, 1)->closed = 1;
  lua_pushboolean(L, 1);
  return 1;
}

// The iterator of lines(): upvalue 1 the file, upvalue 2 whether it closes at the end.
int AiLinesStep(lua_State* L) {
  auto* f = static_cast<AiFileHeader*>(lua_touserdata(L, lua_upvalueindex(1)));
  if (f->closed) return luaL_error(L, "file is already closed");
  if (AiReadLine(L, f)) return 1;
  if (lua_toboolean(L, lua_upvalueindex(2))) f->closed = 1;
  return 0;
}

int AiFileLines(lua_State* L) {
  AiCheckFile(L, 1);
  lua_settop(L, 1);
  lua_pushboolean(L, 0);
  lua_pushcclosure(L, AiLinesStep, 2);
  return 1;
}

int AiIoOpen(lua_State* L) {
  const char* path = luaL_checkstring(L, 1);
  const char* mode = luaL_optstring(L, 2, "r");
  if (std::strcmp(mode, "r") != 0 && std::strcmp(mode, "rb") != 0) {
    lua_pushnil(L);
    lua_pushfstring(L, "%s: files are opened for reading only", path);
    return 2;
  }
  return AiPushOpenedFile(L, path);
}

int AiIoLines(lua_State* L) {
  const char* path = luaL_checkstring(L, 1);
  if (AiPushOpenedFile(L, path) != 1) return luaL_error(L, "%s", lua_tostring(L, -1));
  lua_pushboolean(L, 1);
  lua_pushcclosure(L, AiLinesStep, 2);
  return 1;
}

int AiFileToString(lua_State* L) {
  lua_pushfstring(L, "file (%p)", lua_touserdata(L, 1));
  return 1;
}

void OpenAiIo(lua_State* L) {
  luaL_newmetatable(L, kAiFileMeta);
  lua_newtable(L);
  const luaL_Reg methods[] = {
      {"read", AiFileRead}, {"lines", AiFileLines}, {"close", AiFileClose}, {nullptr, nullptr}};
  luaL_register(L, nullptr, methods);
  lua_setfield(L, -2, "__index");
  lua_pushcfunction(L, AiFileToString);
  lua_setfield(L, -2, "__tostring");
  lua_pushboolean(L, 0);
  lua_setfield(L, -2, "__metatable");  // scripts cannot reach (or give a finaliser to) it
  lua_pop(L, 1);

  lua_newtable(L);
  lua_pushcfunction(L, AiIoOpen);
  lua_setfield(L, -2, "open");
  lua_pushcfunction(L, AiIoLines);
  lua_setfield(L, -2, "lines");
  lua_setglobal(L, "io");
}

// ---- the reduced os: the time functions only ----

void OpenAiOs(lua_State* L) {
  lua_pushcfunction(L, luaopen_os);
  lua_call(L, 0, 1);  // the full table, also left as global "os"
  lua_newtable(L);
  for (const char* name : {"clock", "time", "date", "difftime"}) {
    lua_getfield(L, -2, name);
    lua_setfield(L, -2, name);
  }
  lua_setglobal(L, "os");
  lua_pop(L, 1);
}

// ---- pattern functions with a bound on their backtracking ----

// Quantifiers of a pattern (outside sets and escapes); each can multiply the work of a match by
// the subject's length.
int AiPatternQuantifiers(const char* p, size_t size) {
  int count = 0;
  for (size_t i = 0; i < size; ++i) {
    if (p[i] == '%') {
      ++i;
    } else if (p[i] == '[') {
      ++i;
      if (i < size && p[i] == '^') ++i;
      if (i < size && p[i] == ']') ++i;
      while (i < size && p[i] != ']') {
        if (p[i] == '%') ++i;
        ++i;
      }
    } else if (p[i] == '*' || p[i] == '+' || p[i] == '-' || p[i] == '?') {
      ++count;
    }
  }
  return count;
}

// Upvalue 1: the library's function; argument 4 of find set: a plain search. The work of a match
// grows with the subject's length to the power of the quantifiers plus one, and a search compares
// the pattern's literal bytes at every position of the subject (plain searches too): beyond
// kAiPatternWork either way the call is refused, as the instruction budget cannot see inside it.
int AiGuardedPattern(lua_State* L) {
  size_t subject = 0, pattern = 0;
  luaL_checklstring(L, 1, &subject);
  const char* p = luaL_checklstring(L, 2, &pattern);
  const bool plain = lua_toboolean(L, lua_upvalueindex(2)) && lua_toboolean(L, 4);
  const int q = plain ? 0 : AiPatternQuantifiers(p, pattern);
  if ((q > 0 && std::pow(double(subject) + 1, q + 1) > kAiPatternWork) ||
      (double(subject) + 1) * (double(pattern) + 1) > kAiPatternWork)
    return luaL_error(L, "pattern too complex for a text of %d bytes", int(subject));
  const int n = lua_gettop(L);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, n, LUA_MULTRET);
  return lua_gettop(L);
}

// string.rep with its work counted: each repeat is a step of the entry's budget, and the result
// must fit the memory left, so neither an empty text repeated two billion times nor a huge result
// runs for seconds inside one library call.
int AiRep(lua_State* L) {
  size_t length = 0;
  const char* text = luaL_checklstring(L, 1, &length);
  const lua_Number count = luaL_checknumber(L, 2);
  if (!(count >= 1)) {  // none, a negative count or NaN
    lua_pushliteral(L, "");
    return 1;
  }
  AiLuaSandbox* s = AiLuaSandbox::Of(L);
  if (!s->Charge(count >= 1e18 ? uint64_t(1e18) : uint64_t(count)))
    return luaL_error(L, "%s", AiLuaSandbox::kBudgetMessage);
  const size_t n = size_t(count);
  if (length == 0) {
    lua_pushliteral(L, "");
    return 1;
  }
  if (n > AiMemoryLeft(L) / length) return luaL_error(L, "string.rep: the result is too large");
  const size_t total = length * n;
  char* out = static_cast<char*>(lua_newuserdata(L, total));
  std::memcpy(out, text, length);
  for (size_t done = length; done < total;) {  // doubling copies
    const size_t step = std::min(done, total - done);
    std::memcpy(out + done, out, step);
    done += step;
  }
  lua_pushlstring(L, out, total);
  lua_remove(L, -2);
  return 1;
}

// print with its output bounded: each state may write kAiPrintBurst bytes at once, and earns
// kAiPrintPerSecond more each second up to that; what would exceed it is dropped, with one line
// saying so, so a script cannot fill the disk that standard output goes to.
int AiPrint(lua_State* L) {
  const int n = lua_gettop(L);
  lua_getglobal(L, "tostring");
  const int tostring = lua_gettop(L);
  luaL_Buffer line;
  luaL_buffinit(L, &line);
  for (int i = 1; i <= n; ++i) {
    lua_pushvalue(L, tostring);
    lua_pushvalue(L, i);
    lua_call(L, 1, 1);
    if (!lua_isstring(L, -1)) return luaL_error(L, "`tostring' must return a string to `print'");
    if (i > 1) luaL_addchar(&line, '\t');
    // The buffer keeps its parts on the stack: the value goes in from the top.
    luaL_addvalue(&line);
  }
  luaL_addchar(&line, '\n');
  luaL_pushresult(&line);
  size_t size = 0;
  const char* text = lua_tolstring(L, -1, &size);
  AiLuaSandbox::Of(L)->PrintBounded(text, size);
  return 0;
}

void AiGuardPatterns(lua_State* L) {
  lua_getglobal(L, "string");
  lua_pushcfunction(L, AiRep);
  lua_setfield(L, -2, "rep");
  for (const char* name : {"find", "match", "gmatch", "gfind", "gsub"}) {
    lua_getfield(L, -1, name);
    if (lua_isnil(L, -1)) {
      lua_pop(L, 1);
      continue;
    }
    lua_pushboolean(L, std::strcmp(name, "find") == 0);
    lua_pushcclosure(L, AiGuardedPattern, 2);
    lua_setfield(L, -2, name);
  }
  lua_pop(L, 1);
}

int AiOpenLibraries(lua_State* L) {
  for (lua_CFunction open : {luaopen_base, luaopen_string, luaopen_math}) {
    lua_pushcfunction(L, open);
    lua_call(L, 0, 0);
  }
  OpenAiIo(L);
  OpenAiOs(L);
  AiGuardPatterns(L);
  // Loading goes through the confined, text-only loaders; `load` (a reader of any chunk) and
  // `newproxy` (userdata with finalisers, which run outside the budget) are not part of the set.
  const luaL_Reg loaders[] = {{"dofile", AiDofile},
                              {"loadfile", AiLoadfile},
                              {"loadstring", AiLoadstring},
                              {"require", AiRequire},
                              {nullptr, nullptr}};
  for (const luaL_Reg* r = loaders; r->name; ++r) {
    lua_pushcfunction(L, r->func);
    lua_setglobal(L, r->name);
  }
  lua_pushcfunction(L, AiPrint);
  lua_setglobal(L, "print");
  for (const char* name : {"load", "newproxy"}) {
    lua_pushnil(L);
    lua_setglobal(L, name);
  }
  lua_newtable(L);
  lua_setglobal(L, "_LOADED");
  return 0;
}

struct AiChunkArgs {
  const char* text;
  size_t size;
  const char* name;
};

int AiRunChunkBody(lua_State* L) {
  auto* a = static_cast<AiChunkArgs*>(lua_touserdata(L, 1));
  lua_pop(L, 1);
  if (AiLoadTextChunk(L, a->text, a->size, a->name) != 0) return lua_error(L);
  lua_call(L, 0, 0);
  return 0;
}

int AiRunFileBody(lua_State* L) {
  auto* path = static_cast<const std::string*>(lua_touserdata(L, 1));
  lua_pop(L, 1);
  if (AiLoadScriptFile(L, path->c_str()) != 0) return lua_error(L);
  lua_call(L, 0, 0);
  return 0;
}

struct AiCallArgs {
  const char* name;
  double argument;
};

int AiCallBody(lua_State* L) {
  auto* a = static_cast<AiCallArgs*>(lua_touserdata(L, 1));
  lua_pop(L, 1);
  lua_getglobal(L, a->name);
  lua_pushnumber(L, a->argument);
  lua_call(L, 1, 0);
  return 0;
}

int AiCollectBody(lua_State* L) {
  lua_gc(L, LUA_GCCOLLECT, 0);
  return 0;
}

struct AiRegisterArgs {
  const char* name;
  lua_CFunction function;
  void* upvalue;
};

int AiRegisterBody(lua_State* L) {
  auto* a = static_cast<AiRegisterArgs*>(lua_touserdata(L, 1));
  lua_pop(L, 1);
  lua_pushlightuserdata(L, a->upvalue);
  lua_pushcclosure(L, a->function, 1);
  lua_setglobal(L, a->name);
  return 0;
}

}  // namespace

AiLuaLimits LoadAiLuaLimits() {
  AiLuaLimits limits;
  if (auto key = plat::SettingsKey::Open(kDeploymentKey)) {
    uint32_t value = 0;
    if (key->QueryDword("AiMemoryLimit", value) && value != 0) limits.memoryLimit = value;
    value = 0;
    if (key->QueryDword("AiInstructionBudget", value) && value != 0)
      limits.instructionBudget = value;
  }
  return limits;
}

AiLuaSandbox::~AiLuaSandbox() { Close(); }

AiLuaSandbox* AiLuaSandbox::Of(lua_State* L) {
  void* ud = nullptr;
  lua_getallocf(L, &ud);
  return static_cast<AiLuaSandbox*>(ud);
}

void* AiLuaSandbox::Allocate(void* ud, void* ptr, size_t oldSize, size_t newSize) {
  auto* s = static_cast<AiLuaSandbox*>(ud);
  if (newSize == 0) {
    std::free(ptr);
    s->m_used -= oldSize;
    return nullptr;
  }
  if (newSize > oldSize && s->m_used + (newSize - oldSize) > s->m_limits.memoryLimit)
    return nullptr;  // the state raises its memory error
  void* p = std::realloc(ptr, newSize);
  if (!p) return newSize <= oldSize ? ptr : nullptr;
  s->m_used = s->m_used - oldSize + newSize;
  return p;
}

void AiLuaSandbox::CountHook(lua_State* L, lua_Debug*) {
  AiLuaSandbox* s = Of(L);
  if (!s->m_exceeded) {
    s->m_executed += kAiHookStep;
    if (s->m_executed <= s->m_limits.instructionBudget) return;
    s->m_exceeded = true;
    // From now on every instruction fails, so a script's own pcall cannot swallow the stop.
    lua_sethook(L, CountHook, LUA_MASKCOUNT, 1);
  }
  luaL_error(L, "%s", kBudgetMessage);
}

bool AiLuaSandbox::Charge(uint64_t steps) {
  if (!m_exceeded) {
    m_executed += steps;
    if (m_executed <= m_limits.instructionBudget) return true;
    m_exceeded = true;
    if (m_state) lua_sethook(m_state, CountHook, LUA_MASKCOUNT, 1);
  }
  return false;
}

void AiLuaSandbox::PrintBounded(const char* text, size_t size) {
  const uint32_t now = plat::TimeMs();
  if (!m_printStarted) {
    m_printStarted = true;
    m_printAllowance = kAiPrintBurst;
  } else {
    const uint64_t earned = uint64_t(now - m_printTime) * kAiPrintPerSecond / 1000;
    m_printAllowance = size_t(std::min<uint64_t>(kAiPrintBurst, m_printAllowance + earned));
  }
  m_printTime = now;
  if (size <= m_printAllowance) {
    m_printAllowance -= size;
    m_printCut = false;
    std::fwrite(text, 1, size, stdout);
    return;
  }
  if (m_printCut) return;
  m_printCut = true;
  std::fputs("(the AI script's print output is cut: too much)\n", stdout);
}

void AiLuaSandbox::StartEntry() {
  m_executed = 0;
  m_exceeded = false;
  if (m_state) lua_sethook(m_state, CountHook, LUA_MASKCOUNT, kAiHookStep);
}

bool AiLuaSandbox::Open(const AiLuaLimits& limits) {
  Close();
  m_limits = limits;
  m_used = 0;
  m_state = lua_newstate(&AiLuaSandbox::Allocate, this);
  if (!m_state) return false;
  std::string error;
  if (!Protected(AiOpenLibraries, nullptr, &error)) {
    Close();
    return false;
  }
  return true;
}

void AiLuaSandbox::Close() {
  if (m_state) lua_close(m_state);
  m_state = nullptr;
}

bool AiLuaSandbox::Protected(int (*body)(lua_State*), void* data, std::string* error) {
  if (!m_state) {
    if (error) *error = "no Lua state";
    return false;
  }
  StartEntry();
  const int status = lua_cpcall(m_state, body, data);
  if (status == 0) return true;
  if (error) {
    if (lua_type(m_state, -1) == LUA_TSTRING) {
      size_t size = 0;
      const char* text = lua_tolstring(m_state, -1, &size);
      error->assign(text, size);
    } else if (lua_type(m_state, -1) == LUA_TNUMBER) {
      char text[32];
      std::snprintf(text, sizeof text, "%.14g", double(lua_tonumber(m_state, -1)));
      *error = text;
    } else {
      *error = status == LUA_ERRMEM ? "not enough memory" : "(error object is not a string)";
    }
  }
  lua_settop(m_state, 0);
  // What the failed entry left unreachable is freed now, so that a state that ran into its cap
  // can go on.
  if (status == LUA_ERRMEM || m_used > m_limits.memoryLimit / 2) lua_cpcall(m_state, AiCollectBody, nullptr);
  return false;
}

bool AiLuaSandbox::Register(const char* name, lua_CFunction function, void* upvalue) {
  AiRegisterArgs args{name, function, upvalue};
  return Protected(AiRegisterBody, &args, nullptr);
}

bool AiLuaSandbox::RunFile(std::string_view path, std::string* error) {
  const std::string p(path);
  return Protected(AiRunFileBody, const_cast<std::string*>(&p), error);
}

bool AiLuaSandbox::RunChunk(std::string_view chunk, const char* chunkName, std::string* error) {
  AiChunkArgs args{chunk.data(), chunk.size(), chunkName};
  return Protected(AiRunChunkBody, &args, error);
}

bool AiLuaSandbox::CallGlobal(const char* name, double argument, std::string* error) {
  AiCallArgs args{name, argument};
  return Protected(AiCallBody, &args, error);
}

std::optional<std::string> AiLuaSandbox::ResolveScriptPath(std::string_view path) {
  if (path.empty() || path.find('\0') != std::string_view::npos ||
      path.find(':') != std::string_view::npos)
    return std::nullopt;
  if (path[0] == '/' || path[0] == '\\') return std::nullopt;
  std::vector<std::string> parts;
  size_t from = 0;
  while (from <= path.size()) {
    size_t end = path.find_first_of("/\\", from);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(from, end - from);
    from = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (parts.empty()) return std::nullopt;
      parts.pop_back();
      continue;
    }
    parts.emplace_back(part);
  }
  if (parts.size() < 2 || parts[0].size() != 2 || plat::fs::FoldAz(parts[0][0]) != 'a' ||
      plat::fs::FoldAz(parts[0][1]) != 'i')
    return std::nullopt;
  std::string out;
  for (const std::string& part : parts) {
    if (!out.empty()) out += '/';
    out += part;
  }
  return out;
}

bool AiLuaSandbox::ScriptFileSize(std::string_view path, size_t maxBytes, size_t* size,
                                  std::string* error) {
  const std::string shown(path);
  std::optional<std::string> gamePath = ResolveScriptPath(path);
  if (!gamePath) {
    *error = "cannot read " + shown + ": outside the AI folder";
    return false;
  }
  plat::fs::OsFile file;
  if (!file.OpenReadInside(*gamePath, AiFolderOf(*gamePath))) {
    *error = "cannot read " + shown;
    return false;
  }
  if (file.Size() > maxBytes) {
    *error = "cannot read " + shown + ": too large";
    return false;
  }
  *size = size_t(file.Size());
  return true;
}

bool AiLuaSandbox::ReadScriptInto(std::string_view path, char* dest, size_t capacity,
                                  size_t* got) {
  std::optional<std::string> gamePath = ResolveScriptPath(path);
  plat::fs::OsFile file;
  if (!gamePath || !file.OpenReadInside(*gamePath, AiFolderOf(*gamePath))) return false;
  uint32_t read = 0;
  if (capacity != 0 && !file.Read(dest, uint32_t(capacity), &read)) return false;
  *got = read;
  return true;
}

std::optional<std::string> AiLuaSandbox::ReadScriptFile(std::string_view path, size_t maxBytes,
                                                        std::string* error) {
  size_t size = 0;
  if (!ScriptFileSize(path, maxBytes, &size, error)) return std::nullopt;
  std::string text(size, '\0');
  size_t got = 0;
  if (!ReadScriptInto(path, text.data(), size, &got)) {
    *error = "cannot read " + std::string(path);
    return std::nullopt;
  }
  text.resize(got);
  return text;
}
