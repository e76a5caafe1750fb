// A game mode whose packet hooks record what reaches them (then do what the mode does), and a
// connection fed by the test instead of a socket: the pump's fixtures. The recorded events are
// texts in arrival order, so a test compares a whole sequence at once; the decoded records are
// kept whole beside them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/game_mode.h"
#include "net/server_connection.h"

namespace qftest {

// A ServerConnection whose received bytes come from Feed. Poll, GetPacket, ReadRaw and
// ResetBuffers are the real ones.
class FedConnection : public ServerConnection {
 public:
  void Feed(const std::vector<uint8_t>& bytes) {
    m_receiveBuffer.Append(static_cast<uint32_t>(bytes.size()), bytes.data());
  }
};

class RecordingGameMode : public GameMode {
 public:
  int SendMsg(int32_t message, intptr_t a, intptr_t b, intptr_t c) override;
  void HandleStandEntry5(const StandEntryFields& f) override;
  void HandleStandEntry6(const StandEntryFields& f) override;
  void HandleMoveEntry5(const MoveEntryFields& f) override;
  void HandleMoveEntry6(const MoveEntryFields& f) override;
  void AddFallingItem(uint32_t itemId, uint16_t itemType, uint8_t identified, int16_t count,
                      int16_t x, int16_t y, uint8_t subX, uint8_t subY) override;
  void OnNotifyAct(uint32_t sourceId, uint32_t targetId, uint32_t serverTick, int32_t attackMotion,
                   int32_t attackedMotion, int32_t damage, int16_t count, uint8_t action,
                   int32_t damage2) override;
  void OnNoticeText(const std::string& text, int32_t fontHeight, uint32_t colour) override;
  void SendMoveToActor(uint32_t actorId, const ActorMoveRecord& move) override;
  void ShowNoticeBox(const NoticeBoxText& notice) override;

  std::vector<std::string> events;
  std::vector<StandEntryFields> standEntries;
  std::vector<MoveEntryFields> moveEntries;
  std::vector<ItemFallFields> items;
  std::vector<NotifyActFields> actions;
  std::vector<std::string> noticeTexts;  // as OnNoticeText received them
  std::vector<NoticeBoxText> noticeBoxes;
  int disconnects = 0;
  // Every mode message but the disconnection, with its first argument (then handled as usual).
  std::vector<std::pair<int32_t, intptr_t>> messages;
};

}  // namespace qftest
