// The byte substitution with which the Korean service stores its description tables and talk
// texts. It only exchanges letters with letters, digits with digits and high bytes with high
// bytes, so the '#', line, comment and XML structure of the files is left as it is. The
// substitution is its own inverse.
#pragma once

#include <string>

// Changes `text` in place for service type 0; leaves it unchanged for every other service.
char* UnscrambleTableText(char* text);
// The stored form of a text (the data kit writes scrambled files with it); any service.
std::string ScrambleTableText(const std::string& text);
