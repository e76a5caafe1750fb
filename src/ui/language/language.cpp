// CLanguage: the text-entry object's editing, its input-method handling, character stepping in
// its code page, the clipboard, the language folder of translated tables and the charset tags.
#include "ui/language/language.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/client_info.h"
#include "core/file.h"
#include "core/resource_manager.h"
#include "platform/clipboard.h"
#include "platform/codepage.h"
#include "platform/ime.h"
#include "platform/window.h"
#include "session/tables/code_page_text.h"

// Keeps an edited text as bytes of one code page, with caret and anchor as byte offsets; the bytes
// between them are the selection. Typed characters, input-method results and pastes enter through
// InsertText, which first removes the selection. Input-method text arrives as UTF-16 and is
// narrowed to the code page before that, while the unfinished composition stays outside the text
// and is merged in only for display. NextCharPos and PrevCharPos let the arrow and delete keys
// work on whole characters. The object also redirects file names to a language folder and builds
// charset tags.
int32_t g_rightToLeft = 0;

namespace {

using namespace plat::win;

constexpr uint32_t kPrimaryLanguageMask = 0x3FF;

}  // namespace

int32_t GetCharsetFromLangId(uint32_t langId) {
  const uint32_t primary = langId & 0x3FF;
  const uint32_t sub = langId >> 10;
  switch (primary) {
    case 1:
      return 178;
    case 2:
    case 25:
    case 34:
    case 35:
      return 204;
    case 4:
      // Traditional and Simplified Chinese share primary id 4, so the sublanguage decides: 0x0404
      // has sub 1, 0x0804 has sub 2. Others, such as 0x0C04 with sub 3, give 0, which
      // GetCodePageFromCharset turns into 1252.
      return sub == 1 ? 136 : sub == 2 ? 134 : 0;
    case 8:
      return 161;
    case 5:
    case 14:
    case 21:
    case 24:
    case 26:
    case 27:
    case 36:
    case 47:
      return 238;
    case 13:
      return 177;
    case 17:
      return 128;
    case 18:
      return 129;
    case 30:
      return 222;
    case 31:
      return 162;
    case 37:
    case 38:
    case 39:
      return 186;
    case 42:
      return 163;
    default:
      return 0;
  }
}

int32_t GetCodePageFromCharset(int32_t charset) {
  switch (charset) {
    case 128:
      return 932;
    case 129:
      return 949;
    case 134:
      return 936;
    case 136:
      return 950;
    case 161:
      return 1253;
    case 162:
      return 1254;
    case 163:
      return 1258;
    case 177:
      return 1255;
    case 178:
      return 1256;
    case 186:
      return 1257;
    case 204:
      return 1251;
    case 222:
      return 874;
    case 238:
      return 1250;
    default:
      return 1252;
  }
}

uint32_t ConversionCodePage(int32_t codePage) {
  if (codePage == 0) return plat::codepage::AnsiCodePage();
  if (codePage == 1145) return 1252;
  return static_cast<uint32_t>(codePage);
}

// Packs typed UTF-8 into values with the first byte in the low half, the order in which OnChar
// unpacks them. A character with the bytes B0 A1 becomes 0xA1B0, and "A" stays 0x41. The result is
// empty when the UTF-8 can't be converted; a single character that the code page refuses is
// skipped and the rest goes on.
std::vector<uint16_t> TypedTextToChars(std::string_view utf8) {
  const uint32_t cp = g_language ? g_language->TextCodePage() : ConversionCodePage(g_codePage);
  std::vector<uint16_t> chars;
  std::u16string wide;
  if (!plat::codepage::ToUtf16(plat::codepage::kUtf8, utf8, &wide)) return chars;
  for (size_t i = 0; i < wide.size();) {
    // One character: a surrogate pair stays together.
    const size_t n = (wide[i] >= 0xD800 && wide[i] < 0xDC00 && i + 1 < wide.size()) ? 2 : 1;
    std::string bytes;
    if (plat::codepage::FromUtf16(cp, std::u16string_view(wide).substr(i, n), &bytes)) {
      // Two bytes to a value; a longer form (a letter and its tone mark) takes several.
      for (size_t k = 0; k < bytes.size(); k += 2) {
        uint16_t v = static_cast<uint8_t>(bytes[k]);
        if (k + 1 < bytes.size())
          v |= static_cast<uint16_t>(static_cast<uint8_t>(bytes[k + 1]) << 8);
        if (v != 0) chars.push_back(v);
      }
    }
    i += n;
  }
  return chars;
}

CLanguage::CLanguage() : m_isKeyDown(plat::win::IsKeyDown) {
  m_text.reserve(256);
  m_inputLanguage = plat::ime::InputLanguage();
  m_codePage =
      g_multiLanguage ? GetCodePageFromCharset(GetCharsetFromLangId(m_inputLanguage)) : g_codePage;
  if (GetServiceType() == SERVICE_VIETNAM) m_codePage = 1258;
  // The mask drops the sublanguage, so Austrian German (0x0C07) picks the same folder as German
  // (0x0407).
  switch (plat::ime::UserDefaultLanguage() & kPrimaryLanguageMask) {
    case 7:
      m_languageFolder = "german\\";
      m_userLanguage = 7;
      break;
    case 16:
      m_languageFolder = "italian\\";
      m_userLanguage = 16;
      break;
    case 22:
      m_languageFolder = "portuguese\\";
      m_userLanguage = 22;
      break;
    case 31:
      m_languageFolder = "turkish\\";
      m_userLanguage = 31;
      break;
    default:
      m_languageFolder = "english\\";
      m_userLanguage = 9;
      break;
  }
}

CLanguage::~CLanguage() = default;

const char* CLanguage::GetCompString() { return m_compDisplayText.c_str(); }

int CLanguage::GetCompLength() { return static_cast<int>(m_compDisplayText.size()); }

// Steps in the program-wide g_codePage, whereas NextCharPos uses the object's own m_codePage. The
// two can differ while g_multiLanguage is on. The second parameter is ignored.
const char* CLanguage::CharNext(const char* p, const char*) {
  return CharNextInCodePage(p, g_codePage);
}

uint32_t CLanguage::TextCodePage() const { return ConversionCodePage(m_codePage); }

// Out-of-range positions are clamped: at or past the end gives the length, below 0 gives 0. A
// position within the text must be the start of a character, because a step from a trail byte
// would read it as a new character.
int32_t CLanguage::NextCharPos(int32_t pos) const {
  const int32_t len = TextLength();
  if (pos >= len) return len;
  if (pos < 0) return 0;
  const char* p = m_text.c_str() + pos;
  return static_cast<int32_t>(CharNextInCodePage(p, m_codePage) - m_text.c_str());
}

int32_t CLanguage::PrevCharPos(int32_t pos) const {
  // Rescanned from the start: a trail byte can look like a lead byte.
  if (pos <= 0) return 0;
  const int32_t len = TextLength();
  if (pos > len) pos = len;
  // `prev` holds the start of the last character that begins before `pos`. In a two-byte character
  // followed by "a", position 3 gives 2 and position 2 gives 0; position 1, inside the first
  // character, also gives 0.
  int32_t prev = 0;
  for (int32_t i = 0; i < pos;) {
    prev = i;
    const int32_t next = NextCharPos(i);
    // A step that doesn't advance would keep this loop running forever.
    if (next <= i) break;
    i = next;
  }
  return prev;
}

// The whole text is converted at once when that works and fits; only otherwise does the slower
// loop run. With a limit of 3 and two characters of two bytes each, the first is kept and the
// second dropped, so the result doesn't end in half a character.
std::string CLanguage::Narrow(std::u16string_view wide, size_t maxBytes) const {
  const uint32_t cp = TextCodePage();
  std::string out;
  if (plat::codepage::FromUtf16(cp, wide, &out) && out.size() <= maxBytes) return out;
  // Character by character, so one unknown character or the size limit cuts cleanly.
  out.clear();
  std::string one;
  for (size_t i = 0; i < wide.size();) {
    const size_t n = (wide[i] >= 0xD800 && wide[i] < 0xDC00 && i + 1 < wide.size()) ? 2 : 1;
    if (!plat::codepage::FromUtf16(cp, wide.substr(i, n), &one)) one = "?";
    if (out.size() + one.size() > maxBytes) break;
    out += one;
    i += n;
  }
  return out;
}

void CLanguage::SetInputLanguage(uint16_t langId) {
  m_inputLanguage = langId;
  // With g_multiLanguage on, Japanese 0x0411 has primary id 17, charset 128 and so code page 932.
  // With it off, the language id has no effect on the code page.
  m_codePage = g_multiLanguage ? GetCodePageFromCharset(GetCharsetFromLangId(langId)) : g_codePage;
}

// Sets `*handled` to false only for messages outside the cases below, so the caller can tell them
// from handled ones, which return 0 as well. The cases that go on to read input-method data store
// the window first, because UpdateCompString and ReadCandidateList look up their context through
// m_imeWindow.
intptr_t CLanguage::ProcessMessage(Window* window, uint32_t msg, uintptr_t wParam, intptr_t lParam,
                                   bool* handled) {
  *handled = true;
  switch (msg) {
    case kWmInputLangChange:
      SetInputLanguage(static_cast<uint16_t>(lParam & 0xFFFF));
      return 0;
    case kWmImeStartComposition:
      m_imeWindow = window;
      OnStartComposition();
      // Composed text replaces the selection, so it goes as soon as composing starts; the caret
      // then marks where the composition is shown.
      if (m_caret != m_anchor) DeleteSelection();
      return 0;
    case kWmImeEndComposition:
      OnEndComposition();
      m_compString.clear();
      return 0;
    case kWmImeComposition: {
      m_imeWindow = window;
      const uint32_t flags = static_cast<uint32_t>(lParam);
      // One message can carry several of these flags, so each is tested on its own and not as an
      // alternative to the others.
      if (flags & plat::ime::kGcsCompStr) {
        UpdateCompString();
        OnCompositionChanged();
      }
      plat::ime::Context* ctx = plat::ime::Get(window);
      if (flags & plat::ime::kGcsCursorPos) {
        if (ctx)
          m_compCursor = ctx->cursor;
        else
          m_compString.clear();
      }
      if (flags & plat::ime::kGcsResultStr) {
        if (ctx) {
          // At most 512 bytes of UTF-16 are read, at most 256 bytes kept after conversion.
          std::u16string_view wide(ctx->result);
          const std::string result = Narrow(wide.substr(0, 256), 256);
          DeleteSelection();
          InsertText(result);
        } else {
          m_compString.clear();
        }
      }
      return 0;
    }
    case kWmImeNotify:
      m_imeWindow = window;
      if (wParam == plat::ime::kImnChangeCandidate || wParam == plat::ime::kImnOpenCandidate)
        ReadCandidateList();
      else if (wParam == plat::ime::kImnCloseCandidate)
        m_candidateCount = 0;
      return 0;
    default:
      *handled = false;
      return 0;
  }
}

void CLanguage::UpdateCompString() {
  plat::ime::Context* ctx = plat::ime::Get(m_imeWindow);
  if (!ctx) {
    m_compString.clear();
    return;
  }
  std::u16string_view wide(ctx->comp);
  m_compString = Narrow(wide.substr(0, 256), 256);
}

void CLanguage::ReadCandidateList() {
  plat::ime::Context* ctx = plat::ime::Get(m_imeWindow);
  if (!ctx || plat::ime::CandidateListBytes(m_imeWindow) < 1) {
    m_candidateCount = 0;
    return;
  }
  m_candidates = ctx->candidates;
  m_candidateCount = static_cast<int32_t>(m_candidates.size());
  m_selectedCandidate = ctx->selection;
  // A page holds at most nine candidates, even if the input method asks for more.
  m_candidatesPerPage = std::min(ctx->pageSize, 9);
}

std::string CLanguage::ToNarrow(int index) const {
  // Closing the candidate window resets only m_candidateCount and leaves the old list in
  // m_candidates, so the count has to be checked as well as the size of the list.
  if (index < 0 || index >= m_candidateCount || static_cast<size_t>(index) >= m_candidates.size())
    return {};
  return Narrow(m_candidates[static_cast<size_t>(index)], 255);
}

void CLanguage::OnChar(uint32_t code, intptr_t) {
  if (code == 8) {
    // With nothing selected, the caret steps back over one character while the anchor stays, which
    // makes that character the selection. DeleteSelection then removes all of its bytes.
    if (m_caret == m_anchor && m_caret > 0) m_caret = PrevCharPos(m_caret);
    if (m_caret != m_anchor) DeleteSelection();
    return;
  }
  if (code < 32) return;  // tab, line feed, return, escape and the other controls
  char bytes[4];
  size_t n = 0;
  // Unpacks up to four bytes, lowest first, and stops at the first zero: 0x41 gives one byte,
  // 0xA1B0 gives B0 and then A1.
  for (; n < 4; ++n) {
    const char b = static_cast<char>((code >> (8 * n)) & 0xFF);
    if (b == 0) break;
    bytes[n] = b;
  }
  InsertText(std::string_view(bytes, n));
}

void CLanguage::OnKeyDown(uint32_t vk, intptr_t) {
  const int32_t len = TextLength();
  // With Shift held, the movement keys change only the caret, so the selection grows or shrinks
  // against the fixed anchor. Without Shift they set both, which drops the selection.
  if (m_isKeyDown(kVkShift)) {
    // Shift comes first: the Ctrl combinations are not looked at.
    switch (vk) {
      case kVkHome:
        m_caret = 0;
        break;
      case kVkEnd:
        m_caret = len;
        break;
      case kVkLeft:
        if (m_caret > 0) m_caret = PrevCharPos(m_caret);
        break;
      case kVkRight:
        if (m_caret < len) m_caret = NextCharPos(m_caret);
        break;
      case kVkDelete:
        // Copying must come first, since DeleteSelection collapses the selection that
        // CopySelection reads.
        CopySelection();
        DeleteSelection();
        break;
      case kVkInsert:
        Paste();
        break;
      default:
        break;
    }
    return;
  }
  const bool ctrl = m_isKeyDown(kVkControl);
  switch (vk) {
    case kVkHome:
      m_caret = m_anchor = 0;
      break;
    case kVkEnd:
      m_caret = m_anchor = len;
      break;
    case kVkLeft:
      if (m_caret > 0) m_caret = PrevCharPos(m_caret);
      m_anchor = m_caret;
      break;
    case kVkRight:
      if (m_caret < len) m_caret = NextCharPos(m_caret);
      m_anchor = m_caret;
      break;
    case kVkDelete:
      // With nothing selected, the caret moves past the next character to select it. In "ab" with
      // both offsets at 0 the caret goes to 1, byte 0 is erased and both offsets return to 0.
      if (m_caret == m_anchor && m_caret < len) m_caret = NextCharPos(m_caret);
      if (m_caret != m_anchor) DeleteSelection();
      break;
    // Letter keys have the code of their upper-case ASCII letter. The control character that
    // Windows also sends for such a combination, 3 for Ctrl+C, is below 32 and dropped by OnChar.
    case 'C':
      if (ctrl) CopySelection();
      break;
    case 'X':
      if (ctrl) {
        CopySelection();
        DeleteSelection();
      }
      break;
    case 'V':
      if (ctrl) Paste();
      break;
    default:
      break;
  }
}

// Empties the edited text along with the composition, so a caller that still needs m_text must
// take it first. Caret and anchor return to 0 to stay valid offsets in the empty text.
void CLanguage::CancelComposition() {
  plat::ime::Cancel(m_imeWindow);
  m_text.clear();
  m_compDisplayText.clear();
  m_compString.clear();
  m_caret = m_anchor = 0;
  m_candidateCount = 0;
}

void CLanguage::InsertText(std::string_view text) {
  // Needed even without a selection, because it also clamps the caret into the text;
  // std::string::insert throws for a position past the end.
  DeleteSelection();
  // Bytes after a zero would never be seen: the text ends there.
  text = text.substr(0, std::min(text.size(), text.find('\0')));
  m_text.insert(static_cast<size_t>(m_caret), text);
  m_caret += static_cast<int32_t>(text.size());
  m_anchor = m_caret;
}

// Works for a selection made in either direction: anchor 5 and caret 2 erase bytes 2 to 4 and
// leave both at 2. With equal offsets nothing is erased, but both are still clamped to the text.
void CLanguage::DeleteSelection() {
  const int32_t len = TextLength();
  int32_t from = std::clamp(std::min(m_caret, m_anchor), 0, len);
  int32_t to = std::clamp(std::max(m_caret, m_anchor), 0, len);
  m_text.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
  m_caret = m_anchor = from;
}

void CLanguage::CopySelection() {
  const int32_t len = TextLength();
  const int32_t from = std::clamp(std::min(m_caret, m_anchor), 0, len);
  const int32_t to = std::clamp(std::max(m_caret, m_anchor), 0, len);
  // An empty selection leaves the clipboard's content as it was.
  if (from == to) return;
  // Password mode hands out one asterisk per byte, so a two-byte character counts as two.
  const std::string bytes =
      m_passwordMode ? std::string(static_cast<size_t>(to - from), '*')
                     : m_text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
  plat::clip::SetText(bytes, TextCodePage());
}

void CLanguage::Paste() {
  std::optional<std::string> text = plat::clip::GetText(TextCodePage());
  // Returning before InsertText keeps the selection when the clipboard has no text to replace it.
  if (!text || text->empty()) return;
  InsertText(*text);
}

void CLanguage::GetSelection(int32_t* anchor, int32_t* caret) const {
  if (anchor) *anchor = m_anchor;
  if (caret) *caret = m_caret;
}

// Clamps both offsets to the text but doesn't move them to character starts, so the caller has to
// pass positions that lie on one. The anchor may be greater than the caret.
void CLanguage::SetSelection(int32_t anchor, int32_t caret) {
  const int32_t len = TextLength();
  m_anchor = std::clamp(anchor, 0, len);
  m_caret = std::clamp(caret, 0, len);
}

void CLanguage::MoveCaretLeft(int32_t bytes) {
  const int32_t len = TextLength();
  if (m_caret == 0) return;
  // Counts bytes, not characters. A move that would leave the text is dropped, not shortened:
  // caret 1 with 2 bytes stays at 1.
  if (m_caret - bytes >= 0 && m_caret - bytes <= len) m_caret -= bytes;
  m_caret = std::clamp(m_caret, 0, len);
  if (!m_isKeyDown(kVkShift)) m_anchor = m_caret;
}

void CLanguage::MoveCaretRight(int32_t bytes) {
  const int32_t len = TextLength();
  if (m_caret == len) return;
  // The same rule to the right: in a text of 5 bytes, caret 4 with 2 bytes stays at 4.
  if (m_caret + bytes >= 0 && m_caret + bytes <= len) m_caret += bytes;
  m_caret = std::clamp(m_caret, 0, len);
  if (!m_isKeyDown(kVkShift)) m_anchor = m_caret;
}

void CLanguage::ComposeDisplayText(std::string* out) const {
  *out = m_text;
  // The composition goes into the copy only: "abcd" with the caret at 2 and the composition "X"
  // shows "abXcd", and m_text stays "abcd".
  if (!m_compString.empty())
    out->insert(static_cast<size_t>(std::clamp(m_caret, 0, TextLength())), m_compString);
}

std::string CLanguage::GetLocalFileName(const char* name) const {
  if (GetServiceType() == SERVICE_KOREA) return name;
  // A candidate longer than a path can be cannot exist; the plain name is used.
  std::string candidate = m_languageFolder + name;
  if (candidate.size() >= 260) return name;
  // Text and XML tables are looked for as files, other names through the resource manager.
  const bool table = std::strstr(name, ".txt") != nullptr || std::strstr(name, ".xml") != nullptr;
  const bool found =
      table ? FileExists(candidate.c_str()) : GetResourceManager()->Exists(candidate.c_str());
  return found ? candidate : std::string(name);
}

std::string CLanguage::GetCharsetTag(int32_t flag) const {
  if (!g_multiLanguage) return {};
  // Only the low byte of `flag` counts: 0x100 selects the input language, 1 the user language. A
  // Turkish user, id 31, has charset 162 and gets "|a2".
  const uint16_t lang = (flag & 0xFF) != 0 ? m_userLanguage : m_inputLanguage;
  char tag[16];
  std::snprintf(tag, sizeof tag, "|%02x", static_cast<unsigned>(GetCharsetFromLangId(lang)) & 0xFF);
  return tag;
}
