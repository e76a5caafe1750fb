// The system clipboard for text (the CF_TEXT form: bytes in the client's code page).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat::clip {

// Puts `cpBytes` (code-page text) on the clipboard, converted to UTF-8 for the desktop. Without a
// desktop clipboard (headless profile, no video subsystem) the text is kept in the process.
bool SetText(std::string_view cpBytes);
// The clipboard's text in the code page; nullopt when it holds none.
std::optional<std::string> GetText();
// The same in a named code page (the text-entry object's own) instead of the default one.
bool SetText(std::string_view cpBytes, uint32_t codePage);
std::optional<std::string> GetText(uint32_t codePage);

}  // namespace plat::clip
