// The tip list: the translated tipofday.txt from the data, or the service's tip file from the
// working folder.
#include "session/tables/tip_list.h"

#include "core/client_info.h"
#include "core/file.h"
#include "platform/fs.h"
#include "ui/language/language.h"

TipList g_tipList;

namespace {

constexpr uint64_t kMaxTipFileSize = 16u << 20;  // a tip file is a few kilobytes

// Reads a file of the working folder as a text-mode read would: CR LF arrives as LF.
bool ReadWorkingFolderText(const char* name, std::string* out) {
  plat::fs::OsFile file;
  if (!file.OpenRead(name)) return false;
  const uint64_t size = file.Size();
  // The size is tested before the buffer is allocated, so an oversized file costs no memory.
  if (size > kMaxTipFileSize) return false;
  std::string bytes(static_cast<size_t>(size), '\0');
  uint32_t got = 0;
  if (size > 0 && !file.Read(bytes.data(), static_cast<uint32_t>(size), &got)) return false;
  bytes.resize(got);
  out->clear();
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Only a CR directly before an LF is dropped; a lone CR stays in the text.
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    out->push_back(bytes[i]);
  }
  return true;
}

}  // namespace

const Tip* TipList::GetTip(int index) {
  // The flag, not an empty list, decides about loading, so a service without tips does not read
  // the disk on every call.
  if (!m_loaded) LoadTipOfTheDay();
  if (m_tips.empty()) return nullptr;
  if (index < 0 || index >= Count()) index = 0;
  return &m_tips[index];
}

// Appends to the tips already held. A line feed right after '#' belongs to the next tip: "a#\nb#"
// gives {"a"} and {"", "b"}.
void TipList::Parse(std::string bytes) {
  Tip current;
  size_t lineStart = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      current.emplace_back(bytes, lineStart, i - lineStart);
      lineStart = i + 1;
    } else if (bytes[i] == '#') {
      current.emplace_back(bytes, lineStart, i - lineStart);
      m_tips.push_back(std::move(current));
      // A moved-from vector has unspecified contents, so it is cleared before it collects the next
      // tip.
      current.clear();
      lineStart = i + 1;
    }
  }
}

// Makes the next GetTip read the file again; pointers it returned earlier are dangling afterwards.
void TipList::Reset() {
  m_loaded = false;
  m_tips.clear();
}

bool LoadTipOfTheDay() {
  // Set before any file is tried, so a failed load is not repeated until Reset.
  g_tipList.m_loaded = true;
  // Other services try the translated file first and fall through to the working folder when it is
  // missing or does not open.
  if (GetServiceType() != SERVICE_KOREA) {
    const std::string local =
        g_language ? g_language->GetLocalFileName("tipofday.txt") : "tipofday.txt";
    const char* name = local.c_str();
    if (FileExists(name)) {
      File file;
      if (file.Open(name, File::kModeRead)) {
        g_tipList.Parse(std::string(reinterpret_cast<const char*>(file.GetBuf()), file.GetSize()));
        return true;
      }
    }
  }
  const char* fileName = "tipOfTheday.txt";
  if (GetServiceType() == SERVICE_AMERICA) fileName = "tipOfTheday_e.txt";
  if (GetServiceType() == SERVICE_JAPAN) fileName = "tipOfTheday_j.txt";
  std::string bytes;
  if (!ReadWorkingFolderText(fileName, &bytes)) return false;
  g_tipList.Parse(std::move(bytes));
  return true;
}
