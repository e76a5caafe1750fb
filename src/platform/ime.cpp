// The input-method context, the text-input switches and the language ids of the locale.
#include "platform/ime.h"

#include <SDL.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

#include "platform/window.h"

namespace plat::ime {
namespace {

Context g_context;  // one main window, one context
bool g_textInput = true;

struct LocaleRow {
  const char* name;  // language, or language_TERRITORY
  uint16_t id;
};

// Rows with a territory come before the bare language, which is the fallback.
const LocaleRow kLocales[] = {
    {"ar_AE", 0x3801}, {"ar", 0x0401},    {"bg", 0x0402},    {"cs", 0x0405},    {"da", 0x0406},
    {"de_AT", 0x0C07}, {"de_CH", 0x0807}, {"de", 0x0407},    {"el", 0x0408},    {"en_AU", 0x0C09},
    {"en_CA", 0x1009}, {"en_GB", 0x0809}, {"en_IN", 0x4009}, {"en", 0x0409},    {"es_CL", 0x340A},
    {"es_MX", 0x080A}, {"es", 0x0C0A},    {"et", 0x0425},    {"fi", 0x040B},    {"fr_CA", 0x0C0C},
    {"fr", 0x040C},    {"he", 0x040D},    {"hi", 0x0439},    {"hr", 0x041A},    {"hu", 0x040E},
    {"id", 0x0421},    {"it", 0x0410},    {"ja", 0x0411},    {"ko", 0x0412},    {"lt", 0x0427},
    {"lv", 0x0426},    {"mk", 0x042F},    {"ms", 0x043E},    {"nl", 0x0413},    {"nb", 0x0414},
    {"pl", 0x0415},    {"pt_BR", 0x0416}, {"pt", 0x0816},    {"ro", 0x0418},    {"ru", 0x0419},
    {"sk", 0x041B},    {"sl", 0x0424},    {"sr", 0x081A},    {"sv", 0x041D},    {"th", 0x041E},
    {"tl", 0x0464},    {"tr", 0x041F},    {"uk", 0x0422},    {"be", 0x0423},    {"vi", 0x042A},
    {"zh_CN", 0x0804}, {"zh_SG", 0x1004}, {"zh_HK", 0x0C04}, {"zh_MO", 0x1404}, {"zh_TW", 0x0404},
    {"zh", 0x0804},
};

const char* LocaleName() {
  // The environment as the C library reads it: LC_ALL, then LC_CTYPE, then LANG.
  for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return v;
  }
  return "";
}

}  // namespace

Context* Get(plat::win::Window* window) { return window ? &g_context : nullptr; }

void Cancel(plat::win::Window* window) {
  if (!window) return;
  g_context.comp.clear();
  g_context.cursor = 0;
  g_context.composing = false;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ClearComposition();
}

int CandidateListBytes(plat::win::Window* window) {
  if (!window || g_context.candidates.empty()) return 0;
  // The wide list: a header of 6 32-bit values and one offset per candidate, then the texts.
  int bytes = 24 + 4 * static_cast<int>(g_context.candidates.size());
  for (const std::u16string& c : g_context.candidates) bytes += 2 * static_cast<int>(c.size() + 1);
  return bytes;
}

void SetTextInput(bool on) {
  g_textInput = on;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (on)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
  if (!on) {
    g_context.comp.clear();
    g_context.composing = false;
  }
}

bool TextInputOn() { return g_textInput; }

void SetTextInputRect(int x, int y, int w, int h) {
  // Boxes report their caret every frame; the desktop hears only of changes.
  static SDL_Rect last{-1, -1, -1, -1};
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  SDL_Rect r{x, y, w, h};
  if (r.x == last.x && r.y == last.y && r.w == last.w && r.h == last.h) return;
  last = r;
  SDL_SetTextInputRect(&r);
}

uint16_t LanguageIdFromLocale(std::string_view locale) {
  // "ko_KR.UTF-8@euro" -> language "ko", territory "KR".
  const size_t end = locale.find_first_of(".@");
  std::string_view base = locale.substr(0, end);
  const size_t bar = base.find('_');
  std::string_view lang = base.substr(0, bar);
  for (const LocaleRow& row : kLocales) {
    std::string_view name(row.name);
    if (name.find('_') != std::string_view::npos ? name == base : name == lang) return row.id;
  }
  return 0;
}

uint16_t InputLanguage() {
  uint16_t id = LanguageIdFromLocale(LocaleName());
  return id ? id : 0x0409;
}

uint16_t UserDefaultLanguage() { return InputLanguage(); }

}  // namespace plat::ime
