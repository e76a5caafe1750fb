// Text-table writers of the data kit.
#include "datakit/table_writer.h"

#include "datakit/client_info_writer.h"

namespace datakit {

std::string TextTableText(const std::vector<std::vector<std::string>>& lines) {
  return EtcInfoText(lines);  // the same '#' and CR LF layout
}

std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

std::string MapInfoTableText(const std::vector<std::vector<int>>& records) {
  std::string out;
  for (const auto& record : records) {
    for (size_t i = 0; i < record.size(); ++i) {
      if (i > 0) out += ' ';
      out += std::to_string(record[i]);
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace datakit
