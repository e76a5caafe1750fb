// The guild emblem file cache of the session: Session::GetEmblemFileName and
// Session::SaveEmblemFile over the "_tmpEmblem" folder of the game folder.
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
}
