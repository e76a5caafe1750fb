// Small text helpers shared by many subsystems: lower-casing that leaves double-byte characters
// alone, amounts with thousands separators, hexadecimal text and a reverse byte search.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Lower-cases A to Z in place; a byte of 0x80 and above is left together with the byte after it.
void StrToLower(char* text);
void StrToLower(std::string& text);

// Room FormatNumberWithCommas needs: "-2,147,483,648" and its terminator.
constexpr size_t kNumberWithCommasSize = 16;
// Writes the decimal text of `value` with a comma before every group of three digits counted
// from the right (1234567 -> "1,234,567") into `buffer` (at least kNumberWithCommasSize bytes)
// and returns it. A minus sign stays in front of the digits and is not grouped.
char* FormatNumberWithCommas(int32_t value, char* buffer);
// The same for a 64-bit amount (a total of many pieces at high prices passes 32 bits).
std::string NumberWithCommas(int64_t value);
// Reads an amount typed or shown with separators. Texts shorter than 4 characters convert as
// they stand ("-5" is -5); longer ones lose every ',' and '-' and only their first 9 remaining
// characters count, so the result never passes 999,999,999.
int32_t ParseNumberWithCommas(const char* text);
// The value of the hexadecimal digits after a two-character prefix ("0x1F" is 31). A character
// that is not a digit counts as 0 but keeps its place; two characters or fewer give 0. Digits
// beyond eight shift the highest ones out.
uint32_t HexToInt(const char* text);
// The last occurrence of `byte` in `text` (a plain byte search: a trail byte can match), or null.
const char* FindLastChar(const char* text, char byte);
char* FindLastChar(char* text, char byte);

// A name from outside (a server name) as it goes into a file name: bytes that would reach another
// folder or widen a file pattern (control bytes, \ / : * ? " < > |) become '_'. A double-byte
// character (code page 949) is kept whole only when its second byte is a trail byte and no
// separator: a lead byte never shields a following '\' or '/'.
std::string FileNamePart(const std::string& name);
