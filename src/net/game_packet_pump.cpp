// GameMode's packet pump: the hourly play-time notice, the connection's poll, the account-id
// wait and the dispatch of every complete packet through the dispatch table, with the cases that
// the pump decodes itself and the hooks where their values arrive.
#include <array>
#include <cstdio>
#include <cstring>

#include "core/app_services.h"
#include "core/client_info.h"
#include "core/mode_manager.h"
#include "game/game_mode.h"
#include "login/login_mode.h"
#include "net/server_connection.h"
#include "platform/clock.h"
#include "platform/settings.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"

int32_t g_lastPlayHourShown = 0;

namespace {

// Each call owns its packet buffer, so a handler that runs frames (a modal box) and with them a
// nested pump never overwrites the packet its caller is still reading.
constexpr uint32_t kGamePacketBufferSize = 20480;
constexpr uint32_t kMsPerPlayHour = 3600000;
constexpr uint32_t kFirstRestAdviceHour = 3;
constexpr uint32_t kPlayTimeNoticeColour = 0x62B0FF;  // GDI value: red 255, green 176, blue 98
constexpr int kPlayTimeTextSize = 100;
constexpr const char* kPlayTimeText = "%d 시간이 경과했습니다.";
constexpr const char* kPlayTimeRestText = "%d 시간이 경과했습니다. 잠시 쉬었다 하시기 바랍니다.";

}  // namespace

void GameMode::LoadPumpSettings() {
  uint32_t maskByte = 0, dump = 0;
  if (auto key = plat::SettingsKey::Open(kDeploymentKey)) {
    key->QueryDword("StandEntry6MaskByte", maskByte);
    key->QueryDword("PacketStatsDump", dump);
  }
  m_standEntry6MaskByte = static_cast<uint8_t>(maskByte);
  m_dumpPacketStats = dump != 0;
}

void GameMode::PollPackets() {
  ShowHourlyNotice();

  ServerConnection* connection = m_connection ? m_connection : GetServerConnection();
  if (!connection->Poll()) {
    Mode* mode = g_modeMgr.GetCurMode();
    (mode ? mode : this)->SendMsg(MM_DISCONNECTED, 0, 0, 0);
  }

  if (g_expectAccountId == 1) {
    uint8_t accountId[4];
    if (connection->ReadRaw(accountId, sizeof accountId) == sizeof accountId) g_expectAccountId = 0;
    return;
  }

  std::array<uint8_t, kGamePacketBufferSize> buffer;
  uint32_t length = 0;
  while (connection->GetPacket(buffer.data(), kGamePacketBufferSize, &length)) {
    DispatchPacket(PacketView(buffer.data(), length));
  }
}

void GameMode::ShowHourlyNotice() {
  if (GetServiceType() != SERVICE_KOREA) return;
  const uint32_t now = plat::TimeMs();
  const uint32_t hours = (now - g_loginAcceptTime) / kMsPerPlayHour;
  if (hours == 0 || static_cast<int32_t>(hours) == g_lastPlayHourShown) return;
  m_noticeBalloonTime = now;
  char text[kPlayTimeTextSize];
  std::snprintf(text, sizeof text,
                Korean(hours < kFirstRestAdviceHour ? kPlayTimeText : kPlayTimeRestText),
                static_cast<int>(hours));
  NoticeBoxText notice;
  notice.text = text;
  notice.textColour = kPlayTimeNoticeColour;
  notice.outlineColour = 0;
  ShowNoticeBox(notice);
  g_lastPlayHourShown = static_cast<int32_t>(hours);
}

void GameMode::DispatchPacket(PacketView packet) {
  const uint16_t id = packet.Id();
  // Taken as signed: an id with the high bit set is negative and takes the default.
  const int32_t index = static_cast<int16_t>(id) - kFirstDispatchId;
  const PacketDispatchEntry& entry = GetPacketDispatchEntry(index);
  switch (entry.kind) {
    case PacketCase::kHandler:
    case PacketCase::kSharedHandler:
      if (IsPacketHandlerBuilt(entry.slot)) m_packetStats.Count(id, PacketOutcome::kHandled);
      (this->*GetPacketHandler(entry.slot))(packet);
      return;
    case PacketCase::kDecoded:
      m_packetStats.Count(id, RunDecodedCase(entry.decoder, packet) ? PacketOutcome::kHandled
                                                                    : PacketOutcome::kShort);
      return;
    case PacketCase::kIgnored:
      m_packetStats.Count(id, PacketOutcome::kIgnored);
      return;
    case PacketCase::kDefault:
      break;
  }
  // Unknown here: its length is unknown, so nothing received after it can be framed and what is
  // buffered goes; the stream is taken up again with the next bytes that arrive. The requests
  // still queued for the server are the player's and go out as they would have.
  ServerConnection* connection = m_connection ? m_connection : GetServerConnection();
  const uint32_t dropped = connection->GetReceiveBuffer().Size();
  m_packetStats.Count(id, PacketOutcome::kUnknown);
  connection->DiscardReceived();
  if (m_packetStats.Get(id, PacketOutcome::kUnknown) == 1)  // each id named once
    std::fprintf(stderr, "Unknown packet id 0x%04x from the map server: %u received bytes dropped\n",
                 unsigned(id), unsigned(dropped + packet.Size()));
}

void GameMode::OnUnbuiltPacket(PacketView packet) {
  m_packetStats.Count(packet.Id(), PacketOutcome::kUnbuilt);
}

bool GameMode::RunDecodedCase(PacketDecoder decoder, PacketView packet) {
  switch (decoder) {
    case PacketDecoder::kActorMove: {
      uint32_t actorId = 0;
      ActorMoveRecord move;
      if (!DecodeActorMove(packet, &actorId, &move)) return false;
      // The clock follows the tick whether or not the actor is in sight.
      g_session.SyncServerTime(static_cast<uint32_t>(move.serverTick));
      SendMoveToActor(actorId, move);
      return true;
    }
    case PacketDecoder::kNotifyAct:
    case PacketDecoder::kNotifyAct2:
    case PacketDecoder::kNotifyAct3: {
      NotifyActFields f;
      const bool ok = decoder == PacketDecoder::kNotifyAct    ? DecodeNotifyAct(packet, &f)
                      : decoder == PacketDecoder::kNotifyAct2 ? DecodeNotifyAct2(packet, &f)
                                                              : DecodeNotifyAct3(packet, &f);
      if (!ok) return false;
      OnNotifyAct(f.sourceId, f.targetId, f.serverTick, f.attackMotion, f.attackedMotion, f.damage,
                  f.count, f.action, f.damage2);
      return true;
    }
    case PacketDecoder::kContactUnlock:
      m_contactLock = 0;
      return true;
    case PacketDecoder::kItemFallEntry2:
      return OnItemFallEntry2(packet);
    case PacketDecoder::kMoveEntry5:
      return OnMoveEntry5(packet);
    case PacketDecoder::kStandEntry5:
      return OnStandEntry5(packet);
    case PacketDecoder::kMoveEntry6:
      return OnMoveEntry6(packet);
    case PacketDecoder::kStandEntry6:
      return OnStandEntry6(packet);
    case PacketDecoder::kItemFallEntry3: {
      ItemFallFields f;
      if (!DecodeItemFallEntry3(packet, &f)) return false;
      AddFallingItem(f.itemId, f.itemType, f.identified, f.count, f.x, f.y, f.subX, f.subY);
      return true;
    }
    case PacketDecoder::kNoticeText: {
      std::string text;
      int32_t fontHeight = 0;
      uint32_t colour = 0;
      if (!DecodeNoticeText(packet, &text, &fontHeight, &colour)) return false;
      OnNoticeText(text, fontHeight, colour);
      return true;
    }
    case PacketDecoder::kNone:
      break;
  }
  return false;
}

bool GameMode::OnItemFallEntry2(PacketView packet) {
  ItemFallFields f;
  if (!DecodeItemFallEntry2(packet, &f)) return false;
  AddFallingItem(f.itemId, f.itemType, f.identified, f.count, f.x, f.y, f.subX, f.subY);
  return true;
}

bool GameMode::OnMoveEntry5(PacketView packet) {
  MoveEntryFields f;
  if (!DecodeMoveEntry5(packet, &f)) return false;
  HandleMoveEntry5(f);
  return true;
}

bool GameMode::OnStandEntry5(PacketView packet) {
  StandEntryFields f;
  if (!DecodeStandEntry5(packet, &f)) return false;
  HandleStandEntry5(f);
  return true;
}

bool GameMode::OnMoveEntry6(PacketView packet) {
  MoveEntryFields f;
  if (!DecodeMoveEntry6(packet, &f)) return false;
  HandleMoveEntry6(f);
  return true;
}

bool GameMode::OnStandEntry6(PacketView packet) {
  StandEntryFields f;
  if (!DecodeStandEntry6(packet, m_standEntry6MaskByte, &f)) return false;
  HandleStandEntry6(f);
  return true;
}

void GameMode::OnNoticeText(const std::string& text, int32_t fontHeight, uint32_t colour) {
  // What is shown ends at the first zero byte.
  ShowNoticeText(NoticeShownText(std::string(text.c_str())), fontHeight, colour);
}
