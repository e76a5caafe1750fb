// The client information: the edition (service type), the server kind, the feature flags, the
// selected login connection and the account lists, read from the client-information XML file and
// "etcinfo.txt"; the language settings chosen by the service type.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CLanguage;
class XMLElement;

enum ServiceType : int32_t {
  SERVICE_KOREA = 0,
  SERVICE_AMERICA = 1,
  SERVICE_JAPAN = 2,
  SERVICE_CHINA = 3,
  SERVICE_TAIWAN = 4,
  SERVICE_THAI = 5,
  SERVICE_INDONESIA = 6,
  SERVICE_PHILIPPINE = 7,
  SERVICE_MALAYSIA = 8,
  SERVICE_SINGAPORE = 9,
  SERVICE_GERMANY = 10,
  SERVICE_INDIA = 11,
  SERVICE_BRAZIL = 12,
  SERVICE_AUSTRALIA = 13,
  SERVICE_RUSSIA = 14,
  SERVICE_VIETNAM = 15,
  // 16 has no keyword and no language settings.
  SERVICE_CHILE = 17,
  SERVICE_FRANCE = 18,
  SERVICE_UAE = 19,
};
// Service types are 0 to kServiceTypeCount - 1; tables indexed by the service have this size.
constexpr int32_t kServiceTypeCount = 20;

enum ServerType : int32_t {
  SERVERTYPE_PRIMARY = 0,
  SERVERTYPE_OMBREL = 1,
  SERVERTYPE_LOCAL = 2,
  SERVERTYPE_GUILD = 3,
  SERVERTYPE_PK = 5,
};

// The process-wide client-information settings (start values as given).
struct ClientInfo {
  int32_t m_serviceType = SERVICE_KOREA;
  int32_t m_serverType = SERVERTYPE_OMBREL;
  uint8_t m_hideAccountList = 0;   // "hideaccountlist", read by the login flow
  uint8_t m_passwordEncrypt = 0;   // "passwordencrypt" (and "passwordencrypt2")
  uint8_t m_passwordEncrypt2 = 0;  // "passwordencrypt2"
  uint8_t m_extendedSlot = 0;      // "extendedslot", read by the character-select window
  uint8_t m_optionsRead = 0;       // later options elements may omit service and server type
  std::string m_serverAddress;     // the selected account server
  std::string m_serverPort;        // its port, as text
  int32_t m_version = 0;           // protocol version of the login packet
  std::string m_registrationWeb;   // account registration page
  // Account ids with administrator display (sorted). The client only changes what it shows for
  // them; the server must authorise every administrator action itself.
  std::vector<uint32_t> m_adminAids;
  std::vector<uint32_t> m_yellowAids;         // names shown in the special colour (sorted)
  std::vector<std::string> m_loadingScreens;  // pictures of the loading screen
  std::string m_launcherName = "ombrel.exe";  // by the server type
  std::string m_updateName = "Duzor.exe";
  std::string m_registryBaseKey = "Software\\Brannox Soft\\Quillfen";
  std::string m_windowClass = "Quillfen";
  std::string m_windowTitle = "Quillfen";
  std::string m_licenceFile = "..\\licence.txt";
  uint8_t m_titlePicture = 0;  // login background, 0 to 3
  int32_t m_nameFontHeight = 12;
  int32_t m_nameFontFlagA = 0;
  int32_t m_nameFontFlagB = 0;
};

extern ClientInfo g_clientInfo;
inline int32_t GetServiceType() { return g_clientInfo.m_serviceType; }
inline int32_t GetServerType() { return g_clientInfo.m_serverType; }

// Language settings chosen by SetupLanguage. Code page 0 stands for the system's default.
extern int32_t g_languageKind;
extern int32_t g_codePage;
extern int32_t g_multiLanguage;
// g_language (the active CLanguage) is declared in ui/language/language.h.

// Deployment settings: the built-in connection of service 0 and the account-id lists. They come
// from the settings store (key kDeploymentKey), never from the program; missing values keep the
// defaults below (empty, the port "6900").
struct ClientDeployment {
  std::string m_primaryAccountServer;           // "PrimaryAccountServer"
  std::string m_alternatePrimaryAccountServer;  // "AlternatePrimaryAccountServer" (edition 2)
  std::string m_localTestServer;                // "LocalTestServer"
  std::string m_guildAccountServer;             // "GuildAccountServer"
  std::string m_accountPort = "6900";           // "AccountPort"
  std::string m_webSite;                        // "WebSite": registration page, font root
  std::vector<uint32_t> m_adminAids;            // "AdminAids" (list A)
  std::vector<uint32_t> m_yellowAids;           // "YellowAids" (list B)
  std::vector<uint32_t> m_specialAids;          // "SpecialAids" (GetSpecialAidColor)
  std::string m_effectExcludedName;             // "EffectExcludedName": no status-152 effects
};
constexpr const char* kDeploymentKey = "Software\\Brannox Soft\\Quillfen\\Deployment";
extern ClientDeployment g_deployment;
// Reads the deployment settings from the settings store into g_deployment. Id lists are decimal
// ids separated by commas, semicolons or blanks.
void LoadDeploymentSettings();

// The whole start-up reading of the client-information file `fileName` (a data path).
void LoadClientInfo(const char* fileName);
// Reads the root's options and "etcinfo.txt".
void ReadClientInfoRoot();
// Reads the options elements of one element (root, connection or sub-connection).
void ReadClientInfoOptions(XMLElement* element);
// Makes connection `index` (0 first) the current one; a missing one changes nothing.
void SelectConnection(int index);
void SelectSubConnection(int connectionIndex, int subConnectionIndex);
// The built-in connection settings of service type 0.
void SetDefaultConnection();
// Chooses the language settings and object from the service type.
void SetupLanguage();
// Adds the loading pictures "유저인터페이스\loading%02d.jpg" that exist; 0 picks the service's
// count. Returns the count used.
int PickLoadingScreens(int count);
// The licence text (read once from the licence file).
const std::string& LoadEulaText();
// The root element "clientinfo" of the parsed file, or null.
XMLElement* GetClientInfoElement();
bool IsAdminAid(uint32_t aid);
bool IsYellowAid(uint32_t aid);
// Services 0, 6, 10 and 12 only: sets the name-tag style flags.
void SetNameFontStyle(int32_t flagA, int32_t flagB);
// 255 for a special account id of service type 6, else 0.
int32_t GetSpecialAidColor(uint32_t aid);

// The launcher and the self-update file of a server type.
const char* LauncherNameOf(int32_t serverType);
const char* UpdateNameOf(int32_t serverType);

// The service and server type of a keyword, or -1 (exact lower-case match).
int32_t ServiceTypeFromKeyword(const char* keyword);
int32_t ServerTypeFromKeyword(const char* keyword);

// Test seam: replaces the resource manager's existence check used for the loading pictures
// (null restores it).
void SetResourceCheckForTest(std::function<bool(const char*)> exists);

// Restores every setting, the document and the language choice to their start values (tests).
void ResetClientInfo();
