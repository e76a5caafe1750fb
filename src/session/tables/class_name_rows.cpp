// The rows of classnametable.txt from the fields of its text table.
#include "session/tables/job_resource_names.h"

#include <charconv>
#include <cstring>

#include "session/tables/code_page_text.h"

std::vector<ClassNameRow> ParseClassNameRows(const std::vector<char*>& fields) {
  std::vector<ClassNameRow> rows;
  for (size_t i = 0; i + 2 < fields.size(); i += 3) {
    ClassNameRow row;
    if (std::strcmp(fields[i], "HEADGEAR") == 0) {
      row.headgear = true;
    } else if (std::strcmp(fields[i], "CLASS") != 0) {
      continue;
    }
    // An id that is not a whole decimal number names no row.
    const char* id = fields[i + 1];
    const char* end = id + std::strlen(id);
    const auto [stop, error] = std::from_chars(id, end, row.id);
    if (error != std::errc() || stop != end || stop == id) continue;
    if (!fields[i + 2][0]) continue;
    row.name = InternText(fields[i + 2]);
    rows.push_back(row);
  }
  return rows;
}
