// A TCP listener on 127.0.0.1 for tests that play the server's side of a connection, and the
// socket controls those tests need (unacknowledged bytes, reset).
#pragma once

#include <cstdint>

#include "platform/net.h"

namespace plat::testing {

class LoopbackListener {
 public:
  // Listens on a free port of 127.0.0.1.
  explicit LoopbackListener(int backlog = 4);
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  bool IsListening() const { return m_socket != net::kInvalidSocket; }
  uint16_t Port() const { return m_port; }
  // The next client, as a non-blocking socket, within timeoutMs; kInvalidSocket if none came.
  net::Socket Accept(int timeoutMs);
  void Close();

 private:
  net::Socket m_socket = net::kInvalidSocket;
  uint16_t m_port = 0;
};

// A port of 127.0.0.1 held bound but not listening while the object lives: every connection
// attempt to it is refused.
class RefusingPort {
 public:
  RefusingPort();
  ~RefusingPort();
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;
  uint16_t Port() const { return m_port; }

 private:
  net::Socket m_socket = net::kInvalidSocket;
  uint16_t m_port = 0;
};

// Bytes sent on the socket that the peer has not acknowledged yet (0: everything arrived).
int UnacknowledgedBytes(net::Socket s);
// Closes the socket with a reset instead of an orderly close.
void ResetAndClose(net::Socket s);

}  // namespace plat::testing
