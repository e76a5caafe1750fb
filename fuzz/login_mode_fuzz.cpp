// libFuzzer target for the login mode's packet loop: the input is a few flags and a sequence of
// chunks, each fed to a connection's receive buffer as a socket would and followed by one
// PollPackets and UpdateState in the sub-state the flags choose. Nothing may read past a packet
// (ASan) or overflow a list, whatever the length fields say. Build and run with
// fuzz/run.sh login_mode_fuzz (a clang build of the client library).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "chunk_sequence.h"
#include "core/client_info.h"
#include "core/mode_manager.h"
#include "login/login_mode.h"
#include "platform/testing/fake_clock.h"
#include "support/recording_game_mode.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// Shows nothing and opens nothing.
class FuzzLoginMode : public LoginMode {
 public:
  int ShowMessage(const std::string& text, bool yesNo) override {
    (void)text;
    return yesNo ? 2 : 1;
  }
  UIWindow* OpenWindow(int32_t) override { return nullptr; }
  void OpenWebPage(const std::string&) override {}
};

constexpr int32_t kStates[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 19};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static plat::testing::FakeClock clock(0);
  const uint8_t flags = data[0];
  g_clientInfo.m_serviceType = flags & 1 ? SERVICE_KOREA : SERVICE_THAI;
  g_clientInfo.m_passwordEncrypt2 = (flags >> 1) & 1;
  g_expectAccountId = (flags >> 2) & 1;
  clock.Advance(data[1] * 1000u);

  qftest::FedConnection connection;
  FuzzLoginMode mode;
  mode.SetConnection(&connection);
  g_modeMgr.m_curMode = &mode;

  ChunkSequence chunks(data, size, 2);
  const uint8_t* bytes;
  size_t chunk;
  int n = 0;
  while (chunks.Next(&bytes, &chunk)) {
    connection.Feed(std::vector<uint8_t>(bytes, bytes + chunk));
    mode.m_subState = kStates[((flags >> 3) + n++) % std::size(kStates)];
    mode.PollPackets();
    mode.UpdateState(mode.m_subState);
    Check(mode.m_charCount >= 0 && mode.m_charCount <= kMaxCharacters);
    Check(mode.m_serverCount >= 0 && mode.m_serverCount <= kMaxCharServers);
    Check(g_mergeCharCount >= 0 && g_mergeCharCount <= kMaxCharacters);
    clock.Advance(4000);
  }
  g_modeMgr.m_curMode = nullptr;
  return 0;
}
