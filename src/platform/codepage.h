// Conversions between text in a Windows code page (the bytes the client keeps inside) and UTF-8 or
// UTF-16 (what the disk, the font rasteriser and text input use), through glibc iconv.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plat::codepage {

// Code page 0 stands for the system's ANSI code page (see SetAnsiCodePage, default 1252).
constexpr uint32_t kAnsi = 0;
constexpr uint32_t kUtf8 = 65001;

// The code page used where a caller names none (the service's code page): 949 until changed.
uint32_t DefaultCodePage();
void SetDefaultCodePage(uint32_t codePage);
// What code page 0 means; default 1252.
uint32_t AnsiCodePage();
void SetAnsiCodePage(uint32_t codePage);

// The iconv name of a code page number (949 -> "CP949", 1145 -> "IBM1145"); null when unknown.
const char* IconvName(uint32_t codePage);
// True when the code page is known and iconv can convert it on this system.
bool IsSupported(uint32_t codePage);

// Converts `in` (bytes of `codePage`) to UTF-8. False, with `out` cleared, when the code page is
// unknown or the bytes are not valid in it.
bool ToUtf8(uint32_t codePage, std::string_view in, std::string* out);
// Converts UTF-8 to bytes of `codePage`. False when a character has no form in the code page.
bool FromUtf8(uint32_t codePage, std::string_view in, std::string* out);
// The same with UTF-16 (native order) on the other side.
bool ToUtf16(uint32_t codePage, std::string_view in, std::u16string* out);
bool FromUtf16(uint32_t codePage, std::u16string_view in, std::string* out);
// Converts to UTF-16 as text output does: a byte sequence that is not valid in the code page
// becomes '?' (one per byte that cannot start a character), the rest converts. An unknown code
// page gives only '?'.
void ToUtf16Replacing(uint32_t codePage, std::string_view in, std::u16string* out);

// Convenience forms for literals: the converted text, or the input unchanged when it cannot be
// converted.
std::string Utf8ToCp(std::string_view utf8, uint32_t codePage = DefaultCodePage());
std::string CpToUtf8(std::string_view bytes, uint32_t codePage = DefaultCodePage());

// The UTF-8 form of a diagnostic text (what the client writes to stderr or a system box): kept
// when it already is UTF-8; else read as code page 949 (the game's file names and built-in
// texts), else as the service's code page (DefaultCodePage); a byte none of these reads is
// written as \xNN.
std::string DiagnosticToUtf8(std::string_view bytes);

}  // namespace plat::codepage
