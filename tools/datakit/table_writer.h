// Writers of the client's text tables for tests and the demo data folder: '#'-separated tables,
// CR LF line files and the whitespace-separated map information script.
#pragma once

#include <string>
#include <vector>

namespace datakit {

// A '#'-separated table: every field ends with '#', every line with CR LF.
std::string TextTableText(const std::vector<std::vector<std::string>>& lines);
// Lines joined with CR LF after each one (a line can hold its own '#' marks).
std::string CrLfLines(const std::vector<std::string>& lines);
// MapInfoTable.scp: one record of numbers per line, blank-separated, CR LF line ends.
std::string MapInfoTableText(const std::vector<std::vector<int>>& records);

}  // namespace datakit
