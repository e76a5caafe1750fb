// CLanguage and its variants: the active language object that the client information selects by
// service type. Text entry, IME handling and character stepping join these classes with the
// user-interface framework; for now they carry their identity, the language folder of translated
// tables and the charset tag of tagged texts.
#pragma once

#include <cstdint>
#include <string>

class CLanguage {
 public:
  CLanguage() = default;
  virtual ~CLanguage() = default;
  CLanguage(const CLanguage&) = delete;
  CLanguage& operator=(const CLanguage&) = delete;

  // The language-folder copy of `name` when one exists (never for service type 0), else `name`.
  // The result may be a shared buffer that the next call overwrites.
  const char* GetLocalFileName(const char* name);
  // "|" and the two lower-case hexadecimal digits of the charset of the user language (flag's
  // low byte set) or of the input language; empty while g_multiLanguage is off. Shared buffer.
  const char* GetCharsetTag(int32_t flag);

  std::string m_languageFolder = "english\\";  // folder of translated tables
  uint16_t m_userLanguage = 9;                 // primary language id of the user
  uint16_t m_inputLanguage = 9;                // language id of the keyboard layout
  bool m_rightToLeft = false;                  // texts run from right to left

 private:
  char m_localName[260] = {};
  char m_charsetTag[16] = {};
};

// Chinese services (code pages 936 and 950).
class CLanguageChinese : public CLanguage {};
// The Thai service (code page 874).
class CLanguageThai : public CLanguage {};
// The Arabic service (code page 1256).
class CLanguageArabic : public CLanguage {};

// The Windows charset of a language id (primary language in the low 10 bits).
int32_t GetCharsetFromLangId(uint32_t langId);
// The code page of a Windows charset (1252 for unknown ones).
int32_t GetCodePageFromCharset(int32_t charset);

// The active language object (set by SetupLanguage; null before it runs).
extern CLanguage* g_language;
