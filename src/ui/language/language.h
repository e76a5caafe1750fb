// CLanguage and its variants: the single text-entry object. It holds the focused edit box's text
// (bytes in the object's code page) with caret and selection, turns the input method's
// composition and results into that text, steps double-byte characters, copies and pastes; it
// also answers the language folder of translated tables and the charset tag of typed texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat::win {
class Window;
}

class CLanguage {
 public:
  CLanguage();
  virtual ~CLanguage();
  CLanguage(const CLanguage&) = delete;
  CLanguage& operator=(const CLanguage&) = delete;

  // ---- virtual operations, in slot order ----
  // The composition display text (never null; empty when there is none) and its byte length.
  virtual const char* GetCompString();
  virtual int GetCompLength();
  // A key the input method is processing.
  virtual void OnImeKey(uint32_t) {}
  // Input-language, composition and notify messages; `handled` says whether the message is one
  // of them (it then goes no further). Returns the message's result (0).
  virtual intptr_t ProcessMessage(plat::win::Window* window, uint32_t msg, uintptr_t wParam,
                                  intptr_t lParam, bool* handled);
  // The next character after `p` in the service's code page (never past the terminator).
  virtual const char* CharNext(const char* p, const char* unused);
  // Re-reads the input method's composition string into the object's code page.
  virtual void UpdateCompString();
  virtual void OnStartComposition() {}
  virtual void OnEndComposition() {}
  virtual void OnCompositionChanged() {}

  // ---- editing ----
  void OnChar(uint32_t code, intptr_t lParam);
  void OnKeyDown(uint32_t vk, intptr_t lParam);
  // Cancels the composition and clears text, composition and selection.
  void CancelComposition();
  // Replaces the selection by `text`; caret and anchor after it.
  void InsertText(std::string_view text);
  void DeleteSelection();
  void CopySelection();
  void Paste();
  void GetSelection(int32_t* anchor, int32_t* caret) const;
  void SetSelection(int32_t anchor, int32_t caret);  // each clamped to 0 .. length
  void MoveCaretLeft(int32_t bytes);
  void MoveCaretRight(int32_t bytes);
  void SetPasswordMode(bool on) { m_passwordMode = on ? 1 : 0; }
  // The text with the composition string at the caret: what the focused box shows.
  void ComposeDisplayText(std::string* out) const;
  // Candidate `index` in the object's code page (at most 255 bytes); empty past the count.
  std::string ToNarrow(int index) const;
  // The input language changed to `langId`: the code page follows it with g_multiLanguage set,
  // else it is g_codePage.
  void SetInputLanguage(uint16_t langId);

  // ---- services unrelated to typing ----
  // The language-folder copy of `name` when one exists (never for service type 0), else `name`.
  std::string GetLocalFileName(const char* name) const;
  // "|" and the two lower-case hexadecimal digits of the charset of the user language (flag's
  // low byte set) or of the input language; empty while g_multiLanguage is off.
  std::string GetCharsetTag(int32_t flag) const;

  // ---- character stepping in the object's code page ----
  // The code page for conversions: 0 is the system's ANSI code page; an EBCDIC service page is
  // converted as 1252, since typed and pasted text is never EBCDIC.
  uint32_t TextCodePage() const;
  int32_t NextCharPos(int32_t pos) const;
  int32_t PrevCharPos(int32_t pos) const;
  // Converts the input method's UTF-16 text into the object's code page, at most `maxBytes`
  // (cut at a character boundary); characters the code page lacks become '?'.
  std::string Narrow(std::u16string_view wide, size_t maxBytes) const;

  int32_t TextLength() const { return static_cast<int32_t>(m_text.size()); }
  int32_t CompStringLength() const { return static_cast<int32_t>(m_compString.size()); }

  // The modifier state (Shift, Ctrl) as the keyboard reports it; tests replace it.
  bool (*m_isKeyDown)(uint32_t vk);

  // Fields other code reads directly.
  std::vector<std::u16string> m_candidates;  // the input method's candidate list
  int32_t m_candidateCount = 0;
  int32_t m_candidatesPerPage = 0;
  int32_t m_selectedCandidate = 0;
  std::string m_text;
  int32_t m_caret = 0;
  int32_t m_anchor = 0;
  std::string m_compDisplayText;  // filled by the Chinese object only
  std::string m_compString;       // the composition in the object's code page
  int32_t m_compCursor = 0;
  uint8_t m_passwordMode = 0;
  uint16_t m_inputLanguage = 0x0409;
  int32_t m_codePage = 0;
  std::string m_languageFolder = "english\\";  // folder of translated tables
  uint16_t m_userLanguage = 9;                 // primary language id of the user
  // The window whose input context the object last served (the main window).
  plat::win::Window* m_imeWindow = nullptr;

 private:
  void ReadCandidateList();
};

// Chinese services (code pages 936 and 950): the phonetic key display of the input method.
class CLanguageChinese : public CLanguage {
 public:
  CLanguageChinese();
  ~CLanguageChinese() override;
  const char* GetCompString() override;
  int GetCompLength() override;
  void OnImeKey(uint32_t vk) override;
  void UpdateCompString() override;
  void OnEndComposition() override;
  void OnCompositionChanged() override;

  // Phonetic key classes: 0 initial, 1 medial, 2 final, 3 tone, 4 none.
  struct PhoneticKey {
    uint8_t kind = 4;
    uint16_t symbol = 0;  // code-page-950 bytes, high byte first
  };
  std::vector<uint8_t> m_phoneticKeys;  // in typing order, at most one of each class
  PhoneticKey m_phoneticTable[256];
};

// The Thai service (code page 874): loads the word lexicon.
class CLanguageThai : public CLanguage {
 public:
  CLanguageThai();
  ~CLanguageThai() override;
  const char* CharNext(const char* p, const char* unused) override;
  int32_t m_lexiconLoaded = 0;
};

// The Arabic service (code page 1256).
class CLanguageArabic : public CLanguage {
 public:
  ~CLanguageArabic() override;
};

// The Windows charset of a language id (primary language in the low 10 bits).
int32_t GetCharsetFromLangId(uint32_t langId);
// The code page of a Windows charset (1252 for unknown ones).
int32_t GetCodePageFromCharset(int32_t charset);
// The code page in which text of `codePage` is converted (0: the ANSI page; EBCDIC as 1252).
uint32_t ConversionCodePage(int32_t codePage);
// Typed text (UTF-8) as the characters of the active language object's code page: each one is
// one value holding its bytes, the first byte low (what a character message carries).
std::vector<uint16_t> TypedTextToChars(std::string_view utf8);

// The active language object (set by SetupLanguage; null before it runs).
extern CLanguage* g_language;
// Right-to-left layout, chosen with the Arabic language in the login flow.
extern int32_t g_rightToLeft;
