// The guild emblem file cache of the session: Session::GetEmblemFileName and
// Session::SaveEmblemFile over the "_tmpEmblem" folder of the game folder, which is kept within
// a count and a size.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/file_list.h"
#include "core/text_util.h"
#include "platform/folder.h"
#include "platform/fs.h"
#include "session/session.h"

namespace {

// The emblem folder, a game path: the game folder is the working folder.
const char kEmblemFolder[] = "_tmpEmblem\\";
// The folder's bounds: far more guilds than one map shows, but a server naming new guild ids
// without end cannot fill the disk (an emblem is at most some 20 KB).
constexpr size_t kMaxEmblemFiles = 512;
constexpr uint64_t kMaxEmblemBytes = uint64_t{8} << 20;

// Removes the oldest emblem files (by modification time) until the folder is within its bounds;
// the file just written (`keep`) stays.
void BoundEmblemFolder(const std::string& keep) {
  std::vector<plat::fs::PlainFileInfo> files = plat::fs::FindPlainFiles(kEmblemFolder, "*.ebm");
  uint64_t bytes = 0;
  for (const auto& f : files) bytes += f.size;
  if (files.size() <= kMaxEmblemFiles && bytes <= kMaxEmblemBytes) return;
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
    return a.modifiedNs != b.modifiedNs ? a.modifiedNs < b.modifiedNs : a.name < b.name;
  });
  size_t count = files.size();
  for (const auto& f : files) {
    if (count <= kMaxEmblemFiles && bytes <= kMaxEmblemBytes) break;
    if (f.name == keep) continue;
    if (plat::fs::RemoveFile(std::string(kEmblemFolder) + f.name)) {
      --count;
      bytes -= f.size;
    }
  }
}

}  // namespace

void Session::GetEmblemFileName(std::string* out, int32_t guildId, int32_t version) const {
  if (!out) return;
  char name[512];
  if (version <= 0)
    std::snprintf(name, sizeof name, "..\\data\\texture\\effect\\flagGraffiti%d.ebm", guildId);
  else
    std::snprintf(name, sizeof name, "%s_%d_%d.ebm", FileNamePart(m_serverName).c_str(), guildId,
                  version);
  *out = name;
}

void Session::SaveEmblemFile(const uint8_t* bytes, uint32_t count, int32_t guildId,
                             int32_t version) {
  if (m_guildId != 0 && guildId == m_guildId) m_emblemVersion = version;
  if (!plat::fs::MakeFolder(kEmblemFolder)) return;
  const std::string server = FileNamePart(m_serverName);

  char pattern[512];
  std::snprintf(pattern, sizeof pattern, "%s_%d_*.ebm", server.c_str(), guildId);
  std::vector<std::string> old;
  GetFileList(old, kEmblemFolder, pattern);
  for (const std::string& name : old) plat::fs::RemoveFile(std::string(kEmblemFolder) + name);

  char path[600];
  std::snprintf(path, sizeof path, "%s%s_%d_%d.ebm", kEmblemFolder, server.c_str(), guildId,
                version);
  plat::fs::OsFile file;
  if (!file.CreateReadWrite(path)) return;  // skipped without a message
  if (bytes && count) file.Write(bytes, count);
  file.Close();
  BoundEmblemFolder(path + (sizeof kEmblemFolder - 1));
}
