// CLanguage and its variants: the active language object that the client information selects by
// service type. Text entry, IME handling and character stepping join these classes with the
// user-interface framework; for now they carry only their identity.
#pragma once

class CLanguage {
 public:
  CLanguage() = default;
  virtual ~CLanguage() = default;
  CLanguage(const CLanguage&) = delete;
  CLanguage& operator=(const CLanguage&) = delete;
};

// Chinese services (code pages 936 and 950).
class CLanguageChinese : public CLanguage {};
// The Thai service (code page 874).
class CLanguageThai : public CLanguage {};
// The Arabic service (code page 1256).
class CLanguageArabic : public CLanguage {};

// The active language object (set by SetupLanguage; null before it runs).
extern CLanguage* g_language;
