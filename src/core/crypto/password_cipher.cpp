// The password key material and EncryptPassword.
#include "core/crypto/password_cipher.h"

#include <cstring>
#include <optional>

#include "core/crypto/rijndael.h"
#include "core/crypto/secure_wipe.h"
#include "platform/settings.h"

namespace {
constexpr char kErrorNotConfigured[] =
    "Encrypted login is not configured: set PasswordKey and PasswordChain (32 hexadecimal digits "
    "each) under HKEY_LOCAL_MACHINE\\Software\\Brannox Soft\\Quillfen\\Deployment";
constexpr char kErrorBadKey[] = "PasswordKey is not 32 hexadecimal digits";
constexpr char kErrorBadChain[] = "PasswordChain is not 32 hexadecimal digits";

// Set once at start-up on the main thread, read by the login afterwards.
uint8_t g_passwordKey[16];
uint8_t g_passwordChain[16];
bool g_passwordSettingsSet = false;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ParseHex16(std::string_view text, uint8_t out[16]) {
  if (text.size() != 32) return false;
  for (size_t i = 0; i < 16; ++i) {
    const int hi = HexDigit(text[2 * i]);
    const int lo = HexDigit(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    out[i] = static_cast<uint8_t>(hi << 4 | lo);
  }
  return true;
}

// A string value read into a caller's buffer; a value too long for it reads as the whole
// buffer, which the hexadecimal parser then refuses.
struct ReadResult {
  bool missing;
  std::string_view text;
};

ReadResult ReadSetting(const std::optional<plat::SettingsKey>& key, const char* name, char* buffer,
                       uint32_t capacity) {
  if (!key) return {true, {}};
  uint32_t size = capacity;
  if (key->QueryString(name, buffer, size)) return {false, std::string_view(buffer, size - 1)};
  if (size > capacity) return {false, std::string_view(buffer, capacity)};
  return {true, {}};
}

void SetError(const char** error, const char* text) {
  if (error) *error = text;
}
}  // namespace

void SetPasswordCipherSettings(const uint8_t key[16], const uint8_t chain[16]) {
  std::memcpy(g_passwordKey, key, 16);
  std::memcpy(g_passwordChain, chain, 16);
  g_passwordSettingsSet = true;
}

bool SetPasswordCipherSettingsHex(std::string_view keyHex, std::string_view chainHex,
                                  const char** error) {
  uint8_t key[16];
  uint8_t chain[16];
  bool ok = true;
  if (!ParseHex16(keyHex, key)) {
    SetError(error, kErrorBadKey);
    ok = false;
  } else if (!ParseHex16(chainHex, chain)) {
    SetError(error, kErrorBadChain);
    ok = false;
  }
  if (ok) SetPasswordCipherSettings(key, chain);
  SecureWipe(key, sizeof(key));
  SecureWipe(chain, sizeof(chain));
  return ok;
}

void ClearPasswordCipherSettings() {
  SecureWipe(g_passwordKey, sizeof(g_passwordKey));
  SecureWipe(g_passwordChain, sizeof(g_passwordChain));
  g_passwordSettingsSet = false;
}

bool LoadPasswordCipherSettings(const char** error) {
  ClearPasswordCipherSettings();
  const auto key = plat::SettingsKey::Open(kPasswordSettingsKey);
  // Room for the 32 digits, the terminator and one more, so a longer value reads as malformed.
  char keyText[34] = {};
  char chainText[34] = {};
  const ReadResult keyRead = ReadSetting(key, kPasswordKeyValue, keyText, sizeof(keyText));
  const ReadResult chainRead = ReadSetting(key, kPasswordChainValue, chainText, sizeof(chainText));
  bool ok = false;
  if (keyRead.missing || chainRead.missing) {
    SetError(error, kErrorNotConfigured);
  } else {
    ok = SetPasswordCipherSettingsHex(keyRead.text, chainRead.text, error);
  }
  SecureWipe(keyText, sizeof(keyText));
  SecureWipe(chainText, sizeof(chainText));
  return ok;
}

bool HasPasswordCipherSettings() { return g_passwordSettingsSet; }

bool EncryptPassword(const uint8_t* in, uint8_t* out, int32_t length, const char** error) {
  // Nothing set explicitly: the deployment's values from the settings store.
  if (!g_passwordSettingsSet && !LoadPasswordCipherSettings(error)) return false;
  // Key material: the key followed by the chain; the chain block has no effect in ECB.
  uint8_t material[32];
  std::memcpy(material, g_passwordKey, 16);
  std::memcpy(material + 16, g_passwordChain, 16);
  uint8_t chain[32] = {};
  std::memcpy(chain, g_passwordChain, 16);
  bool ok = false;
  {
    Rijndael cipher;
    if (cipher.SetKey(material, chain, length, length) &&
        cipher.EncryptBuffer(in, out, static_cast<size_t>(length), Rijndael::ECB)) {
      ok = true;
    } else {
      SetError(error, cipher.GetError());
    }
  }
  SecureWipe(material, sizeof(material));
  SecureWipe(chain, sizeof(chain));
  return ok;
}
