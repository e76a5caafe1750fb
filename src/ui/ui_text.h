// Character stepping of the window text operations: whole characters of the service's code page
// (the language object's own stepping takes this place when it is built).
#pragma once

// The start of the character after `s` (at most `end`), by the active code page.
const char* UICharNext(const char* s, const char* end);
