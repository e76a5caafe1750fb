// ScriptedServer: bounded waits on real loopback sockets, never fixed sleeps between steps.
#include "support/scripted_server.h"

#include <chrono>
#include <cstring>

#include "core/byte_order.h"
#include "net/packet_framing.h"
#include "net/ring_buffer.h"

namespace qftest {
namespace net = plat::net;

namespace {

using Clock = std::chrono::steady_clock;

// Plays the server side of a loopback connection for network tests: it accepts one client at a
// time, sends chosen chunks, collects what the client sends and can cut it back into packets. A
// script may run this on its own thread while the test looks on, so the received bytes are guarded
// by a mutex. Waits work against one deadline, from which each step takes the time that remains.
int RemainingMs(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

}  // namespace

Bytes FixedPacket(uint16_t id, size_t size, uint8_t fill) {
  // A size below 2 is raised to 2, because the id always needs its two bytes.
  Bytes p(size < 2 ? 2 : size, fill);
  WriteU16(p.data(), id);
  return p;
}

Bytes VariablePacket(uint16_t id, const Bytes& body) {
  Bytes p(4);
  WriteU16(p.data(), id);
  // The length includes the 4 header bytes: a 3-byte body gives 7. The field has 16 bits, so a
  // body can hold at most 65531 bytes.
  WriteU16(p.data() + 2, static_cast<uint16_t>(4 + body.size()));
  p.insert(p.end(), body.begin(), body.end());
  return p;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

ScriptedServer::ScriptedServer(int backlog) : m_listener(backlog) {}

ScriptedServer::~ScriptedServer() {
  // The script may still be using the client socket, so it is joined before the socket is closed.
  JoinScript();
  CloseClient();
}

ServerAddress ScriptedServer::Address() const {
  ServerAddress a{};
  std::strcpy(a.ip, "127.0.0.1");
  a.port = Port();
  return a;
}

bool ScriptedServer::Accept(int timeoutMs) {
  // A client from an earlier Accept is closed even if no new one arrives in time.
  CloseClient();
  m_client = m_listener.Accept(timeoutMs);
  m_clientClosed = false;
  return HasClient();
}

bool ScriptedServer::Send(const Bytes& chunk) {
  if (!HasClient()) return false;
  // One deadline covers both the sending and the wait for acknowledgement, however many pieces the
  // chunk is sent in.
  auto deadline = Clock::now() + std::chrono::milliseconds(kWaitMs);
  size_t done = 0;
  while (done < chunk.size()) {
    if (net::WaitReady(m_client, true, RemainingMs(deadline)) != net::Readiness::kReady)
      return false;
    int error = 0;
    int n = net::Send(m_client, chunk.data() + done, static_cast<int>(chunk.size() - done), error);
    // A socket that would block is no failure: the loop waits for it again and resends from
    // `done`.
    if (n < 0 && error != net::kErrWouldBlock) return false;
    if (n > 0) done += static_cast<size_t>(n);
  }
  // Acknowledged means the bytes sit in the client's receive queue (the client's kernel may delay
  // its acknowledgement by some tens of milliseconds).
  while (plat::testing::UnacknowledgedBytes(m_client) > 0) {
    if (RemainingMs(deadline) == 0) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

bool ScriptedServer::SendChunks(std::initializer_list<Bytes> chunks) {
  for (const Bytes& c : chunks)
    if (!Send(c)) return false;
  return true;
}

void ScriptedServer::Stall(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void ScriptedServer::CloseClient() {
  if (!HasClient()) return;
  net::Close(m_client);
  m_client = net::kInvalidSocket;
}

void ScriptedServer::ResetClient() {
  if (!HasClient()) return;
  plat::testing::ResetAndClose(m_client);
  m_client = net::kInvalidSocket;
}

// Reads until nothing is waiting. True means the connection is still open, not that bytes arrived;
// an end or error is remembered in m_clientClosed, so later calls return false at once.
bool ScriptedServer::ReadAvailable() {
  if (!HasClient() || m_clientClosed) return false;
  uint8_t chunk[4096];
  for (;;) {
    int error = 0;
    int n = net::Recv(m_client, chunk, sizeof chunk, error);
    if (n > 0) {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_received.insert(m_received.end(), chunk, chunk + n);
      continue;
    }
    if (n < 0 && error == net::kErrWouldBlock) return true;
    m_clientClosed = true;
    return false;
  }
}

size_t ScriptedServer::Drain() {
  ReadAvailable();
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_received.size();
}

bool ScriptedServer::WaitForBytes(size_t total, int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // The size is checked before the open state, so bytes that arrive just ahead of a close still
    // count. Reading also comes before the deadline check, so a timeout of 0 still takes what is
    // already there.
    bool open = ReadAvailable();
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (m_received.size() >= total) return true;
    }
    int left = RemainingMs(deadline);
    if (!open || left == 0) return false;
    net::WaitReady(m_client, false, left);
  }
}

bool ScriptedServer::WaitForClientClose(int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  // Bytes that arrive while waiting are kept in the received buffer. Without a client this returns
  // true at once.
  while (ReadAvailable()) {
    int left = RemainingMs(deadline);
    if (left == 0) return false;
    net::WaitReady(m_client, false, left);
  }
  return true;
}

Bytes ScriptedServer::Received() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_received;
}

// Works on a copy and starts from the first received byte each time, so calls do not use anything
// up. Cutting stops at the first result that is not a whole packet, and an unfinished tail is left
// out.
std::vector<Bytes> ScriptedServer::ReceivedPackets() const {
  RingBuffer stream;
  Bytes all = Received();
  stream.Reset(static_cast<uint32_t>(all.size()));
  stream.Append(static_cast<uint32_t>(all.size()), all.data());
  std::vector<Bytes> packets;
  // 65536 bytes, one more than a 16-bit length can state.
  Bytes packet(0x10000);
  uint32_t length = 0;
  while (CutPacket(stream, packet.data(), static_cast<uint32_t>(packet.size()), &length) ==
         FrameResult::kPacket)
    packets.emplace_back(packet.begin(), packet.begin() + length);
  return packets;
}

void ScriptedServer::ClearReceived() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_received.clear();
}

void ScriptedServer::RunScript(std::function<void(ScriptedServer&)> script) {
  // Assigning to a std::thread that is still joinable ends the program, so the previous script is
  // waited for first. A script must therefore not call RunScript itself, as it would be joining
  // its own thread.
  JoinScript();
  m_script = std::thread([this, script = std::move(script)] { script(*this); });
}

void ScriptedServer::JoinScript() {
  if (m_script.joinable()) m_script.join();
}

}  // namespace qftest
