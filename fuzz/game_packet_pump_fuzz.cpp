// libFuzzer target for the game packet pump: the input is a few flags and a sequence of chunks,
// each fed to a connection's receive buffer as a socket would, followed by one pump frame with
// every hook recording (one of them re-entering the pump as a modal box would, and modal boxes
// answered by the frame). Every frame must
// leave no complete packet behind (but the frame that takes the account id), and nothing may be
// read past a packet (ASan) whatever its length fields and masks say. Build and run with
// fuzz/run.sh game_packet_pump_fuzz (a clang build of the client library).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "chunk_sequence.h"
#include "core/byte_order.h"
#include "core/client_info.h"
#include "core/mode_manager.h"
#include "login/login_mode.h"
#include "net/packet_length_table.h"
#include "platform/testing/fake_clock.h"
#include "support/recording_game_mode.h"
#include "ui/ui_window.h"
#include "ui/ui_window_mgr.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// Re-enters the pump from one hook, once, as a handler that runs frames would. A handler that
// opens a modal box runs frames until it is answered: the frame answers it as the player would
// (OK or Cancel by the input's flags), so no input waits for a click that never comes.
class FuzzGameMode : public qftest::RecordingGameMode {
 public:
  explicit FuzzGameMode(int32_t answer) : m_answer(answer) {}
  void OnUpdate() override {
    if (windowMgr.GetModalWindow()) windowMgr.m_modalResult = m_answer;
  }
  void OnNoticeText(const std::string& text, int32_t fontHeight, uint32_t colour) override {
    RecordingGameMode::OnNoticeText(text, fontHeight, colour);
    if (!m_nested && !text.empty() && text[0] == 'R') {
      m_nested = true;
      PollPackets();
      m_nested = false;
    }
  }

 private:
  int32_t m_answer;
  bool m_nested = false;
};

// True when the buffered bytes start with a whole packet the game loop's buffer could take.
bool HoldsWholePacket(const RingBuffer& b) {
  if (b.Size() < 2) return false;
  const uint16_t id = ReadU16(b.Data());
  uint32_t length;
  if (GetPacketLengthTable().IsVariable(id)) {
    if (b.Size() < 4) return false;
    length = ReadU16(b.Data() + 2);
    if (length < 4) return false;
  } else {
    length = static_cast<uint32_t>(GetPacketLength(id));
  }
  return length <= 20480 && b.Size() >= length;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static plat::testing::FakeClock clock(0);
  const uint8_t flags = data[0];
  g_clientInfo.m_serviceType = (flags & 1) ? SERVICE_KOREA : SERVICE_KOREA + 1;
  g_expectAccountId = (flags >> 1) & 1;
  g_loginAcceptTime = 0;
  g_lastPlayHourShown = 0;
  clock.Set(static_cast<uint32_t>(data[1]) * 600000u);  // up to 42 hours

  qftest::FedConnection connection;
  FuzzGameMode mode((flags & 4) ? ID_CANCEL : ID_OK);
  mode.SetConnection(&connection);
  g_modeMgr.m_curMode = &mode;

  ChunkSequence chunks(data, size, 2);
  const uint8_t* bytes;
  size_t chunk;
  while (chunks.Next(&bytes, &chunk)) {
    connection.Feed(std::vector<uint8_t>(bytes, bytes + chunk));
    // The frame that takes the account id takes no packets.
    const bool awaitingAccountId = g_expectAccountId != 0;
    mode.PollPackets();
    if (!awaitingAccountId) Check(!HoldsWholePacket(connection.GetReceiveBuffer()));
    clock.Advance(1000);
  }
  g_modeMgr.m_curMode = nullptr;
  return 0;
}
