// MapInfoTable.scp: whitespace-separated decimal numbers with "//" and "/* */" comments.
#include "session/tables/map_info_table.h"

#include <cstdlib>
#include <cstring>

#include "core/client_info.h"
#include "core/error_msg.h"
#include "core/file.h"
#include "session/tables/text_table.h"

namespace {
constexpr size_t kTokenSize = 15;  // bytes kept of one number
}

void MapInfoTable::ClearMapInfo() {
  for (auto& record : m_mapInfo) record.fill(0);
}

void MapInfoTable::LoadMapInfoTable() {
  File file;
  if (!file.Open("MapInfoTable.scp", File::kModeRead)) {
    if (GetServiceType() == SERVICE_KOREA) {
      ShowErrorMsg("Load MapInfoTable Failed!");
    } else {
      ClearMapInfo();
    }
    return;
  }
  ParseMapInfoTable(reinterpret_cast<const char*>(file.GetBuf()), file.GetSize());
}

void MapInfoTable::ParseMapInfoTable(const char* bytes, uint32_t size) {
  int32_t count = 0;  // numbers stored so far
  uint32_t pos = 0;
  // The next byte, stepping past it; false when the step reaches the end (so the last byte of
  // the text is never used).
  auto next = [&](char* c) {
    if (pos >= size) return false;
    *c = bytes[pos++];
    return pos < size;
  };
  char c;
  while (count < MAPINFO_RECORDS * MAPINFO_COLUMNS && next(&c)) {
    if (c == '/') {
      char d;
      if (!next(&d)) return;
      if (d == '/') {
        do {
          if (!next(&d)) return;
        } while (d != '\n');
      } else if (d == '*') {
        char prev = 0;
        for (;;) {
          if (!next(&d)) return;
          if (prev == '*' && d == '/') break;
          prev = d;
        }
        --pos;  // the '/' of "*/" is read again
      } else {
        --pos;  // a lone '/' is skipped; the byte after it is read normally
      }
      continue;
    }
    if (c == ' ' || c == '\t') continue;
    if (c == '\r') {
      char lf;
      if (!next(&lf)) return;
      continue;
    }
    char token[kTokenSize + 1];
    size_t length = 0;
    bool atEnd = false;
    for (;;) {
      if (length < kTokenSize) token[length++] = c;
      if (!next(&c)) {
        atEnd = true;
        break;
      }
      if (c == ' ' || c == '\t') break;
      if (c == '\r') {
        char lf;
        if (!next(&lf)) atEnd = true;
        break;
      }
    }
    token[length] = 0;
    m_mapInfo[count / MAPINFO_COLUMNS][count % MAPINFO_COLUMNS] = TableDecimal(token);
    ++count;
    if (atEnd) return;
  }
}

int32_t MapInfoTable::GetMapInfoColumn(int32_t column) const {
  if (m_mapInfoIndex < 0 || m_mapInfoIndex >= MAPINFO_RECORDS) return 0;
  if (column < 0 || column >= MAPINFO_COLUMNS) return 0;
  return m_mapInfo[m_mapInfoIndex][column];
}
