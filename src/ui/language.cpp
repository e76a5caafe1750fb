// CLanguage: the language-folder lookup of translated tables and the charset tags of texts.
#include "ui/language.h"

#include <cstdio>
#include <cstring>

#include "core/client_info.h"
#include "core/file.h"
#include "core/resource_manager.h"

// Maps language ids to Windows charsets and charsets to code pages, and lets a language object
// redirect file names into its language folder and build charset tags. A tag starts from one of
// the two stored language ids, which goes through GetCharsetFromLangId and is printed as two
// hexadecimal digits. File lookup and tagging each write into a member buffer, so a returned
// pointer into it keeps its text only until the next call of the same method.
int32_t g_rightToLeft = 0;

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
      // Chinese needs the sublanguage too: 0x0404 >> 10 is 1 and gives 136, 0x0804 >> 10 is 2 and
      // gives 134.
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

const char* CLanguage::GetLocalFileName(const char* name) {
  if (GetServiceType() == SERVICE_KOREA) return name;
  // A candidate that does not fit the buffer cannot exist; the plain name is used.
  const int n =
      std::snprintf(m_localName, sizeof m_localName, "%s%s", m_languageFolder.c_str(), name);
  if (n < 0 || static_cast<size_t>(n) >= sizeof m_localName) return name;
  // strstr matches the extension anywhere in the name, not just at its end.
  const bool table = std::strstr(name, ".txt") != nullptr || std::strstr(name, ".xml") != nullptr;
  const bool found = table ? FileExists(m_localName) : GetResourceManager()->Exists(m_localName);
  return found ? m_localName : name;
}

const char* CLanguage::GetCharsetTag(int32_t flag) {
  if (!g_multiLanguage) return "";
  const uint16_t lang = (flag & 0xFF) != 0 ? m_userLanguage : m_inputLanguage;
  // Thai, id 30, has charset 222 and gives "|de"; English, id 9, falls to charset 0 and gives
  // "|00".
  std::snprintf(m_charsetTag, sizeof m_charsetTag, "|%02x",
                static_cast<unsigned>(GetCharsetFromLangId(lang)) & 0xFF);
  return m_charsetTag;
}
