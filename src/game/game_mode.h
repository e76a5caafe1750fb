// GameMode: play on one map. For now the least mode that runs the frame loop with the world clock
// and the event timer, its request helpers (filler bytes, the periodic time request, the actor
// and character name caches) with the state they keep, and its receiving side: the packet pump,
// the declarations of every game packet handler and the cases the pump decodes itself.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/mode.h"
#include "game/game_packet_handlers.h"
#include "game/packets/packet_dispatch_table.h"
#include "net/game_packet_decoding.h"
#include "net/packet_pump_stats.h"
#include "net/packet_view.h"

class ServerConnection;
class UIAlignedTextBox;

// The last whole hour of play announced by the hourly notice (0 at start; kept across modes and
// maps, so an hour is announced once).
extern int32_t g_lastPlayHourShown;

// What the notice box is to show: its text (broken into lines of `lineLength` bytes), its text
// colour (a GDI value, 0x00BBGGRR), and the font height and outline colour when they change.
struct NoticeBoxText {
  std::string text;
  int lineLength = 72;
  uint32_t textColour = 0;
  std::optional<int32_t> fontHeight;      // none: the box keeps its own
  std::optional<uint32_t> outlineColour;  // none: the box keeps its own
};

// An actor's names as the name replies bring them: the name, then the three further texts of the
// full-name reply.
struct ActorNameInfo {
  std::array<std::string, 4> texts;
};

class GameMode : public Mode {
 public:
  int Run() override;
  void OnInit(const char* mapName) override;
  void OnUpdate() override;
  void OnExit() override;

  // Writes `count` filler bytes (0 means 4): hexadecimal digits made from the clock, the last byte
  // zero. Returns `destination`.
  static uint8_t* MakePadding(uint8_t* destination, int count);

  // Sends the time request unless not forced and the last one is at most 12000 ms old.
  void RequestTime(bool force);
  // The cached names of the actor; otherwise asks for them and returns empty texts.
  const ActorNameInfo& GetActorName(uint32_t actorId);
  // Asks the server for the actor's names unless a request for it is younger than 2500 ms.
  void RequestActorName(uint32_t actorId);
  void ClearActorNameRequest(uint32_t actorId);
  // The cached character name; otherwise asks for it (at most every 2500 ms) and returns "".
  const std::string& GetCharNameById(uint32_t charId);
  void ClearCharNameRequest(uint32_t charId);

  uint32_t m_lastTimeRequest = 0;
  // Cleared when a time request goes out, set by the handler of the time reply.
  bool m_timeReplyReceived = false;
  std::map<uint32_t, ActorNameInfo> m_actorNames;
  std::map<uint32_t, uint32_t> m_actorNameRequests;  // actor id -> time asked
  std::map<uint32_t, std::string> m_charNames;
  std::map<uint32_t, uint32_t> m_charNameRequests;  // character id -> time asked
  // Actors whose names are drawn in their own colour.
  std::vector<uint32_t> m_highlightedActorIds;

  // ---- the packet pump ----
  // Once per frame: the hourly notice, the connection's poll, then every complete packet, each to
  // the case of its id (the dispatch table).
  void PollPackets();
  // The body of every handler not built yet: counts the packet and does nothing else (the
  // framing already took it whole, so the stream stays in step).
  void OnUnbuiltPacket(PacketView packet);
  const PacketPumpStats& GetPacketStats() const { return m_packetStats; }
  // The connection the pump reads (the single connection unless a test gives another).
  void SetConnection(ServerConnection* connection) { m_connection = connection; }
  // Reads the pump's deployment settings: "StandEntry6MaskByte" (the one-byte constant of the
  // sixth standing layout's mask, shared with the server; 0 when missing) and "PacketStatsDump"
  // (not 0: the statistics go to stderr when the mode ends).
  void LoadPumpSettings();
  // x of the notice box: centred on the 640-wide layout of a screen `screenWidth` wide.
  static int NoticeBoxX(int screenWidth, int boxWidth) {
    return (screenWidth - 640) / 2 - boxWidth / 2 + 320;
  }

#define QF_DECLARE_PACKET_HANDLER(name, built) void name(PacketView packet);
  QF_GAME_PACKET_HANDLERS(QF_DECLARE_PACKET_HANDLER)
#undef QF_DECLARE_PACKET_HANDLER

  // The alternative entry layouts: each unmasks its family's packet and hands the fields to the
  // family's entry handling. False, and nothing handled, for a packet shorter than its layout.
  bool OnItemFallEntry2(PacketView packet);
  bool OnMoveEntry5(PacketView packet);
  bool OnStandEntry5(PacketView packet);
  bool OnMoveEntry6(PacketView packet);
  bool OnStandEntry6(PacketView packet);

  // ---- what the decoded packets are handed to ----
  // Each does what the ordinary packet's handling does; the actors, the world and the window
  // manager are not built yet, so for now these are the hooks where the decoded values arrive
  // (tests record them) and do nothing more.
  virtual void HandleStandEntry5(const StandEntryFields& fields);
  virtual void HandleStandEntry6(const StandEntryFields& fields);
  virtual void HandleMoveEntry5(const MoveEntryFields& fields);
  virtual void HandleMoveEntry6(const MoveEntryFields& fields);
  virtual void AddFallingItem(uint32_t itemId, uint16_t itemType, uint8_t identified, int16_t count,
                              int16_t x, int16_t y, uint8_t subX, uint8_t subY);
  virtual void OnNotifyAct(uint32_t sourceId, uint32_t targetId, uint32_t serverTick,
                           int32_t attackMotion, int32_t attackedMotion, int32_t damage,
                           int16_t count, uint8_t action, int32_t damage2);
  // Shows the text in the notice box and the chat window. `text` is the packet's text whole
  // (zero bytes included); what is shown ends at its first zero byte.
  virtual void OnNoticeText(const std::string& text, int32_t fontHeight, uint32_t colour);
  // Sends OM_MOVE with the record to the actor of that id in the world; nothing when it is not
  // in sight.
  virtual void SendMoveToActor(uint32_t actorId, const ActorMoveRecord& move);
  // The window manager's side of the notice box: creates m_noticeBox when it is null (width and
  // height 8, pushed to the window manager), sets the text, places it at y 51 centred on the
  // 640-wide layout, and applies the colours.
  virtual void ShowNoticeBox(const NoticeBoxText& notice);
  // The notice's lines in the chat window (UIMGR_SHOWCHAT, UIMGR_CHATLINE, UIMGR_CHATLINE2).
  virtual void AddNoticeChatLine(const std::string& text, uint32_t colour);

  UIAlignedTextBox* m_noticeBox = nullptr;
  uint32_t m_noticeTime = 0;
  // The NPC-contact lock and the time it was set.
  int32_t m_contactLock = 0;
  uint32_t m_contactLockTime = 0;

 private:
  void ShowHourlyNotice();
  void DispatchPacket(PacketView packet);
  // False when the packet is shorter than the case reads.
  bool RunDecodedCase(PacketDecoder decoder, PacketView packet);

  ServerConnection* m_connection = nullptr;
  PacketPumpStats m_packetStats;
  // The one-byte constant of the sixth standing layout's mask (deployment setting).
  uint8_t m_standEntry6MaskByte = 0;
  bool m_dumpPacketStats = false;
};
