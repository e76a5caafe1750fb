// Character stepping in the service's code page for the table loaders: double-byte lead bytes
// take their trail byte with them, so a trail byte is never looked at on its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Whether `byte` starts a double-byte character in `codePage` (0: the system's ANSI code page).
bool IsLeadByteInCodePage(uint8_t byte, int32_t codePage);
// Whether `byte` can follow a lead byte as the second byte of a double-byte character.
bool IsTrailByteInCodePage(uint8_t byte, int32_t codePage);
// The next character start after `p` (never past the terminating zero).
const char* CharNextInCodePage(const char* p, int32_t codePage);
char* CharNextInCodePage(char* p, int32_t codePage);
// The byte length of the character at `at` of `s`: 2 for a lead byte followed by a valid trail
// byte, else 1.
size_t CharLengthAt(std::string_view s, size_t at, int32_t codePage);
// `text` cut to at most `limit` bytes on a character boundary of `codePage` (0: the system's).
std::string CutOnCharBoundary(std::string_view text, size_t limit, int32_t codePage);
// Turns every '_' character into a blank, in place, stepping by characters of g_codePage.
void UnderscoresToBlanksInPlace(char* text);
// Lower-cases every character whose first byte is A-Z, in place, stepping by g_codePage.
void LowerCaseByChars(char* text);
// The code-page-949 form of a UTF-8 literal, converted once and kept until exit (the built-in
// Korean texts are written in UTF-8 in the source).
const char* Korean(const char* utf8);
// A built-in text of the client (a UTF-8 literal) in the service's code page (g_codePage), kept
// until exit; `otherwise` (plain ASCII, which every code page writes) when that code page has no
// form of it: no service's font is ever handed another code page's bytes.
const char* ServiceText(const char* utf8, const char* otherwise);
// A copy of `text` kept until exit; equal texts share one copy.
const char* InternText(const std::string& text);
