// ScriptedServer: the server's side of a loopback TCP connection for tests. It listens on a free
// port of 127.0.0.1, accepts one client at a time, sends scripted byte chunks (whole, split or
// merged packets, garbage), stalls, closes early or resets, and records every byte the client sent.
// Each call waits a bounded time; a test may drive it step by step between client polls, or run a
// whole conversation on a background thread with RunScript.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <thread>
#include <vector>

#include "net/socket_connection.h"
#include "platform/testing/loopback_listener.h"

namespace qftest {

using Bytes = std::vector<uint8_t>;

// A packet of `size` bytes with `id` at the start; the rest is `fill`.
Bytes FixedPacket(uint16_t id, size_t size, uint8_t fill = 0);
// A variable-length packet: id, total length, body.
Bytes VariablePacket(uint16_t id, const Bytes& body);
// The bytes of several chunks in a row.
Bytes Concat(std::initializer_list<Bytes> parts);

class ScriptedServer {
 public:
  // Upper bound of every wait (real milliseconds); waits end as soon as their condition holds.
  static constexpr int kWaitMs = 3000;

  // `backlog`: connections the kernel completes before they are accepted (0 leaves room for one;
  // further attempts wait, unanswered, until the queue has room again).
  explicit ScriptedServer(int backlog = 4);
  ~ScriptedServer();  // joins a running script, closes the client and the listener
  ScriptedServer(const ScriptedServer&) = delete;
  ScriptedServer& operator=(const ScriptedServer&) = delete;

  bool IsListening() const { return m_listener.IsListening(); }
  uint16_t Port() const { return m_listener.Port(); }
  // The address to hand to the connection: "127.0.0.1" and the port.
  ServerAddress Address() const;

  // Accepts the next client (closing the current one).
  bool Accept(int timeoutMs = kWaitMs);
  bool HasClient() const { return m_client != plat::net::kInvalidSocket; }
  // Sends the chunk whole and returns once the client's side has acknowledged every byte, so the
  // client's next poll finds it. False when the client is gone.
  bool Send(const Bytes& chunk);
  // Sends each chunk in turn, each acknowledged before the next goes out.
  bool SendChunks(std::initializer_list<Bytes> chunks);
  // Waits `ms` real milliseconds without sending (for scripts on the background thread).
  void Stall(int ms);
  // An orderly close of the client connection.
  void CloseClient();
  // Aborts the client connection with a reset.
  void ResetClient();
  // Stops listening; later connection attempts are refused.
  void StopListening() { m_listener.Close(); }

  // Takes whatever the client has sent by now into the record, without waiting; returns the
  // record's size.
  size_t Drain();
  // Waits until the record holds at least `total` bytes.
  bool WaitForBytes(size_t total, int timeoutMs = kWaitMs);
  // Waits until the client has closed its end (or reset it).
  bool WaitForClientClose(int timeoutMs = kWaitMs);
  // Everything the client sent so far.
  Bytes Received() const;
  // The record cut into packets by the packet-length table (a trailing partial packet is left out).
  std::vector<Bytes> ReceivedPackets() const;
  void ClearReceived();

  // Runs `script` on a background thread; JoinScript waits for it to end.
  void RunScript(std::function<void(ScriptedServer&)> script);
  void JoinScript();

 private:
  // Reads what is there; false when the client closed or reset its end.
  bool ReadAvailable();

  plat::testing::LoopbackListener m_listener;
  plat::net::Socket m_client = plat::net::kInvalidSocket;
  bool m_clientClosed = false;
  mutable std::mutex m_mutex;  // guards m_received
  Bytes m_received;
  std::thread m_script;
};

}  // namespace qftest
