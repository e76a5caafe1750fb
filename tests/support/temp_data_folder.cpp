// TempDataFolder: a temporary game root with a "data" folder.
#include "support/temp_data_folder.h"

#include <unistd.h>

#include <atomic>
#include <fstream>

#include "platform/fs.h"

namespace qftest {

TempDataFolder::TempDataFolder() {
  static std::atomic<int> serial{0};
  // The process id separates programs running at once and the serial separates folders within one:
  // process 812 gets qf-data-812-0, then qf-data-812-1.
  m_root = std::filesystem::temp_directory_path() /
           ("qf-data-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
  std::filesystem::create_directories(m_root / "data");
  m_savedRoot = plat::fs::Root();
  plat::fs::SetRoot(m_root.string());
}

TempDataFolder::~TempDataFolder() {
  // The old root returns first, so the file layer no longer points at the folder being deleted;
  // the error code keeps a failed removal from throwing out of the destructor.
  plat::fs::SetRoot(m_savedRoot);
  std::error_code ec;
  std::filesystem::remove_all(m_root, ec);
}

void TempDataFolder::Write(const std::string& name, const std::vector<uint8_t>& bytes) {
  const auto path = m_root / "data" / name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void TempDataFolder::Write(const std::string& name, const std::string& text) {
  Write(name, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace qftest
