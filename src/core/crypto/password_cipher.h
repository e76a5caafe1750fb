// Encryption of the login's password field with the deployment's key material.
//
// The key material is two 16-byte values, g_passwordKey and g_passwordChain, that the deployment
// supplies and the account server shares; the program holds no default. Read together (key then
// chain) they form 32 bytes from whose start EncryptPassword takes its key. Set them at start-up,
// before the login uses them, from the settings store (LoadPasswordCipherSettings, which
// EncryptPassword also runs when nothing is set) or directly.
#pragma once

#include <cstdint>
#include <string_view>

// Where LoadPasswordCipherSettings reads: string values of 32 hexadecimal digits, one pair per
// byte in order, in HKEY_LOCAL_MACHINE\Software\Brannox Soft\Quillfen\Deployment.
constexpr char kPasswordSettingsKey[] = "Software\\Brannox Soft\\Quillfen\\Deployment";
constexpr char kPasswordKeyValue[] = "PasswordKey";
constexpr char kPasswordChainValue[] = "PasswordChain";

// Installs the key material (16 bytes each).
void SetPasswordCipherSettings(const uint8_t key[16], const uint8_t chain[16]);
// The same from 32 hexadecimal digits each. False (settings unchanged) when either is malformed,
// with the reason in *error when given.
bool SetPasswordCipherSettingsHex(std::string_view keyHex, std::string_view chainHex,
                                  const char** error = nullptr);
// Reads both values from the settings store. False when either is missing, not a string or
// malformed: the key material is cleared then (encrypted login stays unusable) and *error names
// the values to set.
bool LoadPasswordCipherSettings(const char** error = nullptr);
// Forgets (and wipes) the key material.
void ClearPasswordCipherSettings();
bool HasPasswordCipherSettings();

// Encrypts one password field of `length` bytes (16, 24 or 32; the login passes 24) as one
// Rijndael block in ECB, key and block length both `length`. False, with nothing written, when
// the key material is not set or the length is not allowed; *error then holds the reason, fit to
// show the player. When no key material is set it is loaded from the settings store first. The
// cipher state is wiped before returning; wiping `in` is the caller's.
bool EncryptPassword(const uint8_t* in, uint8_t* out, int32_t length, const char** error = nullptr);
