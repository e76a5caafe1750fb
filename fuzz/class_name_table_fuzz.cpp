// libFuzzer target for the rows of classnametable.txt: arbitrary bytes cut at '#' into fields, as
// the table loader cuts them, then every row read back. Build and run with
// fuzz/run.sh class_name_table_fuzz.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "session/tables/job_resource_names.h"

// The service's code page (client information sets it); 0 is the default, code page 949.
int32_t g_codePage = 0;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<char*> fields;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '#') continue;
    text[i] = 0;
    fields.push_back(&text[start]);
    start = i + 1;
  }
  const std::vector<ClassNameRow> rows = ParseClassNameRows(fields);
  if (rows.size() * 3 > fields.size()) __builtin_trap();
  for (const ClassNameRow& row : rows)
    if (!row.name || !row.name[0] || std::strlen(row.name) > size) __builtin_trap();
  return 0;
}
