// Fuzzes the chat windows' rules on other players' bytes: a partner name or room title cleaned
// into a log file name in each code page must stay one name inside its folder, and the speaker of
// a chat line or room line must be a prefix of at most 24 bytes cut on a character boundary.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/fs.h"
#include "windows/social/chat_text_rules.h"

// Built alone (fuzz/run.sh social_text_fuzz): the code-page helpers' global.
int32_t g_codePage = 0;

namespace {

constexpr int32_t kCodePages[] = {949, 932, 936, 950, 1252, 874, 1361};

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int32_t codePage = kCodePages[data[0] % 7];
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string name = social::CleanLogBaseName(text, codePage);
  Check(!name.empty() && name.size() <= social::kLogBaseNameBytes);
  Check(name != "." && name != "..");
  for (char c : name) Check(c != '\\' && c != '/' && uint8_t(c) >= 0x20 && c != 0x7F);
  for (const char* folder : {"Chat", "Whisper", "Report"}) {
    const auto dir = plat::fs::HostPath(folder);
    const auto file = plat::fs::HostPath(std::string(folder) + "\\" + name + "001.txt");
    if (!dir || !file) continue;  // refused: nothing would be written
    Check(file->compare(0, dir->size() + 1, *dir + "/") == 0);
    Check(file->find('/', dir->size() + 1) == std::string::npos);
  }
  bool tooLong = false;
  const std::string speaker =
      social::ChatLineSpeaker(text, int32_t(data[0] % 5), nullptr, codePage, &tooLong);
  Check(speaker.size() <= social::kChatNameBytes && text.compare(0, speaker.size(), speaker) == 0);
  Check(social::CutOnCharBoundary(speaker, social::kChatNameBytes, codePage) == speaker);
  const std::string room = social::RoomLineSpeaker(text, ")in", ")out", codePage);
  Check(room.size() <= social::kChatNameBytes);
  Check(room.empty() || text.find(room) != std::string::npos);
  return 0;
}
