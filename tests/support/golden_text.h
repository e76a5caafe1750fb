// Text dumps against committed files: QUILLFEN_UPDATE_GOLDEN=1 rewrites the file (creating its
// folder) before the comparison; look at the difference before committing it.
#pragma once

#include <filesystem>
#include <string>

namespace qftest {

void ExpectMatchesGoldenText(const std::filesystem::path& golden, const std::string& text,
                             const std::string& what);

}  // namespace qftest
