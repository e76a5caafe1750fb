// Client information: reading the client-information file and "etcinfo.txt", selecting
// connections, the built-in connection of service 0 and the language settings.
#include "core/client_info.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>

#include "core/app_globals.h"
#include "core/archive_set.h"
#include "core/error_msg.h"
#include "core/file.h"
#include "core/resource_manager.h"
#include "core/text_util.h"
#include "core/xml_document.h"
#include "effect/weather_manager.h"
#include "platform/codepage.h"
#include "platform/ime.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "ui/language/language.h"

// Fills g_clientInfo from several sources and derives the language state from it. LoadClientInfo
// drives the order: deployment settings, the root element of the XML document, the extra text
// table, then either the built-in connection or connection 0 of the document. Later sources
// overwrite fields that earlier ones set, and choosing a connection sets the language up again
// because the service type may have changed. The state lives in globals and is changed here
// without a lock.
ClientInfo g_clientInfo;
ClientDeployment g_deployment;
int32_t g_languageKind = 0;
int32_t g_codePage = 0;
int32_t g_multiLanguage = 0;
CLanguage* g_language = nullptr;

namespace {

XMLDocument g_clientInfoDoc;
std::string g_eulaText;
bool g_eulaLoaded = false;

// Loading pictures are asked for when the count is absurd: the names only go to two digits and
// every one costs a file look-up.
constexpr int kMaxLoadingScreens = 1000;

// The position is the service type, so the order must stay in step with the switches on
// m_serviceType: "japan" is 2 and "uae" is 19. Slot 16 has no keyword, and its null must remain to
// keep "chile" at 17.
const char* const kServiceKeywords[kServiceTypeCount] = {
    "korea",      "america",  "japan",     "china",   "taiwan", "thai",   "indonesia",
    "philippine", "malaysia", "singapore", "germany", "india",  "brazil", "australia",
    "russia",     "vietnam",  nullptr,     "chile",   "france", "uae"};

// The interface folder's name in the data's code page.
const std::string& UiFolder() {
  static const std::string name = plat::codepage::Utf8ToCp("유저인터페이스", 949);
  return name;
}

// A missing child and an empty one both yield "", so callers that must tell them apart pass
// `found`. A null element counts as a missing child.
const char* ChildText(XMLElement* element, const char* name, bool* found = nullptr) {
  XMLElement* child = element ? element->FindChild(name) : nullptr;
  if (found) *found = child != nullptr;
  return child ? child->GetText().c_str() : "";
}

// Both account lists use "admin" children. The result is sorted because IsAdminAid and IsYellowAid
// use a binary search.
std::vector<uint32_t> ReadIdList(XMLElement* list) {
  std::vector<uint32_t> ids;
  for (XMLElement* e = list->FindChild("admin"); e; e = e->FindNextSibling("admin"))
    ids.push_back(static_cast<uint32_t>(std::strtoul(e->GetText().c_str(), nullptr, 10)));
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Takes a run of digits as one number and other characters as separators: "30, 7;12" gives 7, 12,
// 30. strtoul starts on a digit here, so it moves `end` forward and the loop cannot stall.
std::vector<uint32_t> ParseIdList(const std::string& text) {
  std::vector<uint32_t> ids;
  const char* p = text.c_str();
  while (*p) {
    if (*p >= '0' && *p <= '9') {
      char* end = nullptr;
      ids.push_back(static_cast<uint32_t>(std::strtoul(p, &end, 10)));
      p = end;
    } else {
      ++p;
    }
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Steps 3 to 5 of a connection: endpoint, version, service override and the account lists.
void ReadConnectionSettings(XMLElement* connection) {
  ClientInfo& ci = g_clientInfo;
  bool found = false;
  const char* text = ChildText(connection, "address", &found);
  // A field that the connection lacks keeps its earlier value, while an empty element overwrites
  // it with empty text.
  if (found) ci.m_serverAddress = text;
  text = ChildText(connection, "port", &found);
  if (found) ci.m_serverPort = text;
  text = ChildText(connection, "registrationweb", &found);
  if (found) ci.m_registrationWeb = text;
  text = ChildText(connection, "version", &found);
  if (found) ci.m_version = static_cast<int32_t>(std::strtol(text, nullptr, 10));
  text = ChildText(connection, "langtype", &found);
  if (found) {
    // Service tables are indexed by the type, so a value outside them is refused.
    const long type = std::strtol(text, nullptr, 10);
    if (type >= 0 && type < kServiceTypeCount) {
      ci.m_serviceType = static_cast<int32_t>(type);
    } else {
      ShowErrorMsg("ServiceType Error !!");
    }
  }
  // Unlike the fields above, the lists do not carry over from an earlier connection. The admin
  // list has to be settled first, because a connection without "yellow" copies it.
  ci.m_adminAids.clear();
  if (XMLElement* aid = connection->FindChild("aid")) ci.m_adminAids = ReadIdList(aid);
  if (XMLElement* yellow = connection->FindChild("yellow")) {
    ci.m_yellowAids = ReadIdList(yellow);
  } else {
    ci.m_yellowAids = ci.m_adminAids;
  }
}

XMLElement* FindConnection(int index) {
  XMLElement* root = GetClientInfoElement();
  if (!root || index < 0) return nullptr;
  XMLElement* connection = root->FindChild("connection");
  for (int i = 0; connection && i < index; ++i)
    connection = connection->FindNextSibling("connection");
  return connection;
}

// Fields of a '#'-separated text table, as the session's table loader cuts them in field mode:
// a CR ends a line's text, an LF starts the next field, '#' ends a field unless the field begins
// with "//" (a comment to the end of the line).
std::vector<std::string> ReadTableFields(const uint8_t* data, uint32_t size) {
  std::vector<std::string> fields;
  const char* text = reinterpret_cast<const char*>(data);
  uint32_t start = 0;
  for (uint32_t i = 0; i < size; ++i) {
    const char c = text[i];
    // A line break drops what has gathered since the last '#', so text without a closing '#'
    // yields no field. The line "event#1#" gives the fields "event" and "1".
    if (c == '\n' || c == '\r') {
      start = i + 1;
    } else if (c == '#' && !(text[start] == '/' && text[start + 1] == '/')) {
      // start <= i, so both bytes looked at lie within the field and its '#'.
      fields.emplace_back(text + start, strnlen(text + start, i - start));
      start = i + 1;
    }
  }
  return fields;
}

void ReadEtcInfo() {
  File file;
  if (!file.Open("etcinfo.txt", 0)) return;
  const std::vector<std::string> fields = ReadTableFields(file.GetBuf(), file.GetSize());
  file.Close();
  // Each field is looked at as a keyword, value fields included.
  for (size_t i = 0; i < fields.size(); ++i) {
    const std::string& key = fields[i];
    if (key == "loadingscreen" && i + 1 < fields.size()) {
      const long n = std::strtol(fields[i + 1].c_str(), nullptr, 10);
      // A count of 0 or less is dropped here, since PickLoadingScreens takes 0 as a request for
      // the service's own number.
      if (n > 0) PickLoadingScreens(static_cast<int>(std::min<long>(n, kMaxLoadingScreens)));
    } else if (key == "event" && i + 1 < fields.size()) {
      // Open puts the archive at the front of the set, so its files win over those of archives
      // opened before.
      if (std::strtol(fields[i + 1].c_str(), nullptr, 10) > 0) GetArchiveSet().Open("event.bxf");
    } else if (key == "weather" && i + 2 < fields.size()) {
      std::string map = fields[i + 1];
      std::string weather = fields[i + 2];
      StrToLower(map);
      StrToLower(weather);
      g_weather.AddMapWeather(map, weather);
    }
  }
}

bool ResourceExists(const char* name) {
  ResourceManager* resources = GetResourceManager();
  return resources && resources->Exists(name);
}
std::function<bool(const char*)> g_resourceExists = ResourceExists;

// g_language points into this block, so SetupLanguage builds it once and keeps it; replacing it
// would leave that pointer dangling.
struct LanguageObjects {
  CLanguage base;
  CLanguageChinese chinese;
  CLanguageThai thai;
  CLanguageArabic arabic;
};
std::unique_ptr<LanguageObjects> g_languages;

}  // namespace

// The match is exact, including case. The null slot must be skipped before strcmp. On -1
// ReadClientInfoOptions reports an error and keeps the present type.
int32_t ServiceTypeFromKeyword(const char* keyword) {
  for (int32_t i = 0; i < kServiceTypeCount; ++i) {
    if (kServiceKeywords[i] && std::strcmp(keyword, kServiceKeywords[i]) == 0) return i;
  }
  return -1;
}

int32_t ServerTypeFromKeyword(const char* keyword) {
  if (std::strcmp(keyword, "primary") == 0) return SERVERTYPE_PRIMARY;
  if (std::strcmp(keyword, "ombrel") == 0) return SERVERTYPE_OMBREL;
  if (std::strcmp(keyword, "local") == 0) return SERVERTYPE_LOCAL;
  if (std::strcmp(keyword, "pk") == 0) return SERVERTYPE_PK;
  return -1;
}

const char* LauncherNameOf(int32_t serverType) {
  switch (serverType) {
    case SERVERTYPE_OMBREL:
      return "ombrel.exe";
    case SERVERTYPE_LOCAL:
      return "QfnIndoor.exe";
    case SERVERTYPE_GUILD:
      return "QfnGuild.exe";
    default:
      return "Quillfen.exe";
  }
}

const char* UpdateNameOf(int32_t serverType) {
  switch (serverType) {
    case SERVERTYPE_OMBREL:
      return "Duzor.exe";
    case SERVERTYPE_LOCAL:
      return "Zidodade.exe";
    case SERVERTYPE_GUILD:
      return "Zaredir.exe";
    default:
      return "Zedazav.exe";
  }
}

void LoadDeploymentSettings() {
  // Built apart and moved in whole, so a missing settings key leaves default values in
  // g_deployment instead of those from an earlier load.
  ClientDeployment d;
  if (auto key = plat::SettingsKey::Open(kDeploymentKey)) {
    key->QueryString("PrimaryAccountServer", d.m_primaryAccountServer);
    key->QueryString("AlternatePrimaryAccountServer", d.m_alternatePrimaryAccountServer);
    key->QueryString("LocalTestServer", d.m_localTestServer);
    key->QueryString("GuildAccountServer", d.m_guildAccountServer);
    key->QueryString("AccountPort", d.m_accountPort);
    key->QueryString("WebSite", d.m_webSite);
    std::string ids;
    if (key->QueryString("AdminAids", ids)) d.m_adminAids = ParseIdList(ids);
    if (key->QueryString("YellowAids", ids)) d.m_yellowAids = ParseIdList(ids);
    if (key->QueryString("SpecialAids", ids)) d.m_specialAids = ParseIdList(ids);
    key->QueryString("EffectExcludedName", d.m_effectExcludedName);
  }
  g_deployment = std::move(d);
}

XMLElement* GetClientInfoElement() { return g_clientInfoDoc.FindChild("clientinfo"); }

// Runs for the root and again for a chosen connection or subconnection, so a nested element can
// override the types. The switches are just turned on here: a later element without the child does
// not clear them.
void ReadClientInfoOptions(XMLElement* element) {
  if (!element) return;
  ClientInfo& ci = g_clientInfo;
  if (XMLElement* e = element->FindChild("servicetype")) {
    const int32_t type = ServiceTypeFromKeyword(e->GetText().c_str());
    if (type >= 0) {
      ci.m_serviceType = type;
    } else {
      ShowErrorMsg("ServiceType Error !!");
    }
  } else if (!ci.m_optionsRead) {
    // Only the first element read has to name its types; a connection read after it may leave them
    // out and keep the values already set.
    ShowErrorMsg("No ServiceType !!");
  }
  if (XMLElement* e = element->FindChild("servertype")) {
    const int32_t type = ServerTypeFromKeyword(e->GetText().c_str());
    if (type >= 0) {
      ci.m_serverType = type;
    } else {
      ShowErrorMsg("ServerType Error !!");
    }
  } else if (!ci.m_optionsRead) {
    ShowErrorMsg("No ServerType !!");
  }
  if (element->FindChild("hideaccountlist")) ci.m_hideAccountList = 1;
  if (element->FindChild("passwordencrypt")) ci.m_passwordEncrypt = 1;
  if (element->FindChild("passwordencrypt2")) ci.m_passwordEncrypt = ci.m_passwordEncrypt2 = 1;
  if (element->FindChild("extendedslot")) ci.m_extendedSlot = 1;
  if (element->FindChild("readfolder")) g_readFolder = true;
  if (XMLElement* loading = element->FindChild("loading")) {
    for (XMLElement* e = loading->FindChild("image"); e; e = e->FindNextSibling("image"))
      ci.m_loadingScreens.push_back(UiFolder() + "\\" + e->GetText());
  }
  ci.m_optionsRead = 1;
}

// The options come first because the default picture count depends on the service type. That
// default is the last resort, used when neither the XML nor "etcinfo.txt" gave a picture.
void ReadClientInfoRoot() {
  if (XMLElement* root = GetClientInfoElement()) ReadClientInfoOptions(root);
  if (FileExists("etcinfo.txt")) ReadEtcInfo();
  if (g_clientInfo.m_loadingScreens.empty()) PickLoadingScreens(0);
}

// The steps build on each other: deployment settings feed SetDefaultConnection, and the root's
// service type decides where the connection comes from. Font, launcher and update names come last,
// since the chosen connection may still change the service and server types.
void LoadClientInfo(const char* fileName) {
  LoadDeploymentSettings();
  {
    File file;
    if (fileName && file.Open(fileName, 0)) {
      const char* text = reinterpret_cast<const char*>(file.GetBuf());
      g_clientInfoDoc.Parse(text, text + file.GetSize());
    } else {
      g_clientInfoDoc.Parse(nullptr, nullptr);
    }
  }
  ReadClientInfoRoot();
  ClientInfo& ci = g_clientInfo;
  // Type 16 lies within the range but has no keyword and no language setting, so it is refused by
  // its number.
  if (ci.m_serviceType < 0 || ci.m_serviceType >= kServiceTypeCount || ci.m_serviceType == 16) {
    ShowErrorMsg("Unknown ServiceType !!!");
  } else if (ci.m_serviceType == SERVICE_KOREA) {
    SetDefaultConnection();
  } else {
    SelectConnection(0);
  }
  // SetDefaultConnection does not touch the language, and SelectConnection returns early when the
  // document has no connection, so this call is needed even though SelectConnection may have made
  // it already.
  SetupLanguage();
  if (ci.m_serviceType == SERVICE_KOREA || ci.m_serviceType == SERVICE_INDONESIA) {
    ci.m_nameFontHeight = 13;
    ci.m_nameFontFlagA = ci.m_nameFontFlagB = 1;
  } else {
    ci.m_nameFontHeight = 12;
    ci.m_nameFontFlagA = ci.m_nameFontFlagB = 0;
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Picks one of four pictures from the clock: second 37 gives 37 % 4 = 1.
  ci.m_titlePicture = static_cast<uint8_t>(local.tm_sec % 4);
  ci.m_licenceFile = "..\\licence.txt";
  ci.m_registryBaseKey = "Software\\Brannox Soft\\Quillfen";
  ci.m_windowClass = ci.m_windowTitle = "Quillfen";
  ci.m_launcherName = LauncherNameOf(ci.m_serverType);
  ci.m_updateName = UpdateNameOf(ci.m_serverType);
}

// An index that fits no connection leaves all settings as they are. Options are read before the
// connection fields, so a valid "langtype" number overrides a "servicetype" keyword in the same
// element; the language is set up after both.
void SelectConnection(int index) {
  XMLElement* connection = FindConnection(index);
  if (!connection) return;
  ReadClientInfoOptions(connection);
  ReadConnectionSettings(connection);
  SetupLanguage();
}

// Without any subconnection the connection itself is read, whatever the second index. If there are
// subconnections but the index fits none, the settings stay and just the language is set up. When
// a subconnection is used, the enclosing connection's own fields are not read.
void SelectSubConnection(int connectionIndex, int subConnectionIndex) {
  XMLElement* connection = FindConnection(connectionIndex);
  if (!connection) return;
  XMLElement* source = connection;
  if (XMLElement* sub = connection->FindChild("subconnection")) {
    for (int i = 0; sub && i < subConnectionIndex; ++i) sub = sub->FindNextSibling("subconnection");
    if (!sub || subConnectionIndex < 0) {
      SetupLanguage();
      return;
    }
    source = sub;
  }
  ReadClientInfoOptions(source);
  ReadConnectionSettings(source);
  SetupLanguage();
}

// Needs g_deployment loaded and m_serverType settled. A server type without a case, such as
// SERVERTYPE_PK, gets the port, web site and slot setting but keeps its address, version and
// account lists.
void SetDefaultConnection() {
  ClientInfo& ci = g_clientInfo;
  const ClientDeployment& d = g_deployment;
  const bool edition2 = g_editionValue == 2;
  ci.m_serverPort = d.m_accountPort;
  ci.m_registrationWeb = d.m_webSite;
  ci.m_extendedSlot = 1;
  switch (ci.m_serverType) {
    case SERVERTYPE_PRIMARY:
      ci.m_serverAddress = edition2 ? d.m_alternatePrimaryAccountServer : d.m_primaryAccountServer;
      ci.m_version = 19;
      ci.m_adminAids = d.m_adminAids;
      ci.m_yellowAids = d.m_yellowAids;
      break;
    case SERVERTYPE_OMBREL:
      ci.m_serverAddress = edition2 ? d.m_localTestServer : d.m_primaryAccountServer;
      ci.m_version = edition2 ? 14 : 29;
      ci.m_adminAids = d.m_adminAids;
      ci.m_yellowAids = d.m_yellowAids;
      break;
    case SERVERTYPE_LOCAL:
      ci.m_serverAddress = d.m_localTestServer;
      ci.m_version = 14;
      ci.m_adminAids.clear();
      ci.m_yellowAids.clear();
      break;
    case SERVERTYPE_GUILD:
      ci.m_serverAddress = d.m_guildAccountServer;
      ci.m_version = 29;
      ci.m_adminAids = d.m_adminAids;
      ci.m_yellowAids = d.m_yellowAids;
      break;
    default:
      break;
  }
}

void SetupLanguage() {
  if (!g_languages) g_languages = std::make_unique<LanguageObjects>();
  LanguageObjects& lang = *g_languages;
  struct Setting {
    int32_t kind, codePage;
    CLanguage* language;
    int32_t multiLanguage;  // -1: unchanged
  };
  // Also the fallback for a type without a case, such as 16: after the message the base object and
  // code page 0 are still applied, so g_language is not left null.
  Setting s{1, 0, &lang.base, -1};
  switch (g_clientInfo.m_serviceType) {
    case 0:
      s = {0, 949, &lang.base, -1};
      break;
    case 1:
    case 6:
    case 7:
    case 8:
    case 9:
      s = {1, 0, &lang.base, -1};
      break;
    case 2:
      s = {2, 932, &lang.base, -1};
      break;
    case 3:
      s = {3, 936, &lang.chinese, -1};
      break;
    case 4:
      s = {4, 950, &lang.chinese, -1};
      break;
    case 5:
      s = {5, 874, &lang.thai, -1};
      break;
    case 10:
    case 13:
      s = {1, 0, &lang.base, 1};
      break;
    case 11:
      s = {1, 0, &lang.base, 0};
      break;
    case 12:
    case 18:
      s = {6, 1252, &lang.base, 0};
      break;
    case 14:
      s = {1, 1251, &lang.base, 0};
      break;
    case 15:
      s = {7, 1258, &lang.base, 0};
      break;
    case 17:
      s = {1, 1145, &lang.base, 0};
      break;
    case 19:
      s = {11, 1256, &lang.arabic, 1};
      break;
    default:
      ShowErrorMsg("no language setting !!!");
      break;
  }
  g_languageKind = s.kind;
  g_codePage = s.codePage;
  g_language = s.language;
  if (s.multiLanguage >= 0) g_multiLanguage = s.multiLanguage;
  // Comes after the service's own setting, because the guild server type forces 1 even where the
  // service asks for 0.
  if (g_clientInfo.m_serverType == SERVERTYPE_GUILD) g_multiLanguage = 1;
  // Text of a code page the conversion layer lacks would show as garbage: say so once and use the
  // system's default code page instead.
  if (g_codePage != 0 && !plat::codepage::IsSupported(static_cast<uint32_t>(g_codePage))) {
    char text[96];
    std::snprintf(text, sizeof text, "Code page %d is not supported; using the default code page.",
                  static_cast<int>(g_codePage));
    ShowErrorMsg(text);
    g_codePage = 0;
  }
  // The desktop sends no input-language change: the locale's language is applied to every
  // object once the service's settings are known, and typed text converts to the active one's
  // code page.
  const uint16_t input = plat::ime::InputLanguage();
  // The casts give the list one element type; without them the four pointer types differ and the
  // loop's list type cannot be deduced.
  for (CLanguage* l : {static_cast<CLanguage*>(&lang.base), static_cast<CLanguage*>(&lang.chinese),
                       static_cast<CLanguage*>(&lang.thai), static_cast<CLanguage*>(&lang.arabic)})
    l->SetInputLanguage(input);
  plat::win::SetTextInputConverter(TypedTextToChars);
}

// A count of 0 asks for the service's own number. The result is the number of names tried, not of
// those found: count 3 tries loading00 to loading02 and returns 3 even when none exists.
int PickLoadingScreens(int count) {
  if (count == 0) {
    switch (g_clientInfo.m_serviceType) {
      case 0:
        count = 7;
        break;
      case 1:
        count = 12;
        break;
      case 3:
        count = 4;
        break;
      case 5:
        count = 8;
        break;
      case 6:
        count = 9;
        break;
      case 7:
        count = 6;
        break;
      default:
        count = 1;
        break;
    }
  }
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "\\loading%02d.jpg", i);
    const std::string path = UiFolder() + name;
    if (g_resourceExists(path.c_str())) g_clientInfo.m_loadingScreens.push_back(path);
  }
  return count;
}

const std::string& LoadEulaText() {
  if (!g_eulaLoaded) {
    // Set before the attempt, so a failure is remembered too and the fallback text is returned
    // until ResetClientInfo clears the flag. The path comes from m_licenceFile, which
    // LoadClientInfo fills in, so loading has to come first.
    g_eulaLoaded = true;
    File file;
    if (file.Open(g_clientInfo.m_licenceFile.c_str(), 0)) {
      g_eulaText.assign(reinterpret_cast<const char*>(file.GetBuf()), file.GetSize());
    } else {
      g_eulaText = "No EULA text file. (licence.txt)";
    }
  }
  return g_eulaText;
}

// Relies on the ascending order that ReadIdList and ParseIdList leave; an id added out of order
// could be missed.
bool IsAdminAid(uint32_t aid) {
  return std::binary_search(g_clientInfo.m_adminAids.begin(), g_clientInfo.m_adminAids.end(), aid);
}

bool IsYellowAid(uint32_t aid) {
  return std::binary_search(g_clientInfo.m_yellowAids.begin(), g_clientInfo.m_yellowAids.end(),
                            aid);
}

void SetNameFontStyle(int32_t flagA, int32_t flagB) {
  switch (g_clientInfo.m_serviceType) {
    case SERVICE_KOREA:
    case SERVICE_INDONESIA:
    case SERVICE_GERMANY:
    case SERVICE_BRAZIL:
      g_clientInfo.m_nameFontFlagA = flagA;
      g_clientInfo.m_nameFontFlagB = flagB;
      break;
    default:
      break;
  }
}

// Searches the special ids from the deployment settings one by one, so this list would work
// unsorted too.
int32_t GetSpecialAidColor(uint32_t aid) {
  if (g_clientInfo.m_serviceType != SERVICE_INDONESIA) return 0;
  const auto& ids = g_deployment.m_specialAids;
  return std::find(ids.begin(), ids.end(), aid) != ids.end() ? 255 : 0;
}

void SetResourceCheckForTest(std::function<bool(const char*)> exists) {
  // An empty function restores the built-in check, so g_resourceExists stays callable.
  g_resourceExists = exists ? std::move(exists) : ResourceExists;
}

// The language objects and the resource check stay in place. g_language is null afterwards, so
// SetupLanguage must run again before it is used.
void ResetClientInfo() {
  g_clientInfo = ClientInfo();
  g_deployment = ClientDeployment();
  g_clientInfoDoc.Parse(nullptr, nullptr);
  g_eulaText.clear();
  g_eulaLoaded = false;
  g_languageKind = 0;
  g_codePage = 0;
  g_multiLanguage = 0;
  g_language = nullptr;
  g_rightToLeft = 0;
}
