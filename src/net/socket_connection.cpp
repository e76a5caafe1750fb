// SocketConnection: connect, poll (receive before send), hold and send delay over plat::net.
#include "net/socket_connection.h"

#include <algorithm>
#include <cstring>

#include "core/error_msg.h"
#include "platform/clock.h"

namespace net = plat::net;

SocketConnection::SocketConnection() {
  m_receiveBuffer.Reset(kBufferCapacity);
  m_sendBuffer.Reset(kBufferCapacity);
  m_holdBuffer.Reset(kBufferCapacity);
}

// A socket still open here is closed so that no descriptor outlives its connection.
SocketConnection::~SocketConnection() { net::Close(m_socket); }

bool SocketConnection::Connect(const ServerAddress& address) {
  m_hold = false;
  if (m_holdBuffer.Size() != 0) {
    ReleaseHeld();
    Flush();  // to the previous socket, if any
  }
  // A connection still open is closed first: its socket would otherwise be lost.
  Close();
  ResetBuffers();
  m_lost = false;

  net::Socket s = net::OpenTcp();
  if (s == net::kInvalidSocket) return false;
  m_socket = s;
  if (!net::SetNonBlocking(s)) {
    ShowErrorMsg("Failed to setup select mode");
    DropSocket();
    return false;
  }

  // The text is bounded by its 16 bytes even when it lacks the terminating zero.
  char text[sizeof address.ip + 1];
  std::memcpy(text, address.ip, sizeof address.ip);
  text[sizeof address.ip] = '\0';
  m_serverAddress = net::InetAddr(text);
  m_serverPort = static_cast<uint16_t>(address.port & 0xFFFF);

  int error = net::Connect(s, m_serverAddress, m_serverPort);
  if (error == net::kErrNone || error == net::kErrWouldBlock) return true;
  DropSocket();
  return false;
}

// A loss found by the flush inside Send, SetHold or Connect is reported here too, so the mode
// learns of every lost connection exactly once.
bool SocketConnection::Poll() {
  if (IsOpen() && Receive()) Flush();
  bool lost = m_lost;
  m_lost = false;
  return !lost;
}

void SocketConnection::Send(int length, const void* bytes) {
  if (!IsOpen() || length <= 0) return;
  if (uint64_t{m_sendBuffer.Size()} + m_holdBuffer.Size() + uint32_t(length) > kMaxQueuedBytes) {
    LoseConnection();
    return;
  }
  if (m_hold) {
    m_holdBuffer.Append(static_cast<uint32_t>(length), bytes);
    return;
  }
  m_sendBuffer.Append(static_cast<uint32_t>(length), bytes);
  Flush();
}

void SocketConnection::SetHold(bool hold) {
  m_hold = hold;
  if (!hold && m_holdBuffer.Size() != 0) {
    ReleaseHeld();
    Flush();
  }
}

int SocketConnection::ReadRaw(void* destination, int length) {
  if (length <= 0) return 0;
  return m_receiveBuffer.Read(static_cast<uint32_t>(length), destination) ? length : 0;
}

void SocketConnection::ResetBuffers() {
  m_receiveBuffer.Reset(kBufferCapacity);
  m_sendBuffer.Reset(kBufferCapacity);
  m_holdBuffer.Reset(kBufferCapacity);
}

void SocketConnection::DiscardReceived() { m_receiveBuffer.Reset(kBufferCapacity); }

void SocketConnection::Close() {
  if (IsOpen()) DropSocket();
}

void SocketConnection::SetSendDelayDeadline(uint32_t deadlineMs) {
  m_sendDelayDeadline = deadlineMs;
  m_sendDelayed = true;
}

// Compared by the unsigned difference, so a deadline across the clock's wrap still holds, and a
// lapsed deadline is forgotten so that the wrap cannot bring it back weeks later.
bool SocketConnection::SendDelayed() {
  if (!m_sendDelayed) return false;
  if (static_cast<int32_t>(plat::TimeMs() - m_sendDelayDeadline) <= 0) return true;
  m_sendDelayed = false;
  return false;
}

bool SocketConnection::Flush() {
  while (!SendDelayed() && m_sendBuffer.Size() != 0) {
    if (net::WaitReady(m_socket, true, 0) != net::Readiness::kReady) return true;
    int error = net::kErrNone;
    int sent =
        net::Send(m_socket, m_sendBuffer.Data(), static_cast<int>(m_sendBuffer.Size()), error);
    if (sent > 0) {
      m_sendBuffer.Skip(static_cast<uint32_t>(sent));
      continue;
    }
    // Not connected yet, or no room: the bytes stay queued for a later frame.
    if (sent == 0 || error == net::kErrWouldBlock || error == net::kErrNotConn) return true;
    LoseConnection();
    return false;
  }
  return true;
}

// Reads until the socket would block, at most until the receive buffer holds kBufferCapacity
// bytes (40 KiB), so it never grows by receiving: a map's whole burst (its actor and item entries
// of some dozens of bytes each, a 20 KiB list packet) is taken in one frame, and the pump frames
// what it holds every frame, leaving less than its largest packet behind. Reading a chunk per
// frame made a burst of a few hundred kilobytes take a minute on a slow frame rate.
bool SocketConnection::Receive() {
  if (net::WaitReady(m_socket, false, 0) != net::Readiness::kReady) return true;
  uint8_t chunk[kReceiveChunk];
  while (m_receiveBuffer.Size() < kBufferCapacity) {
    const int room = static_cast<int>(
        std::min<uint32_t>(kBufferCapacity - m_receiveBuffer.Size(), kReceiveChunk));
    int error = net::kErrNone;
    const int received = net::Recv(m_socket, chunk, room, error);
    if (received > 0) {
      m_receiveBuffer.Append(static_cast<uint32_t>(received), chunk);
      if (received < room) return true;  // drained for now
      continue;
    }
    if (received < 0 && (error == net::kErrWouldBlock || error == net::kErrNotConn)) return true;
    // The server closed the connection, it was reset, or the connection attempt failed (refused
    // or timed out: the readiness poll reports the socket's error, which recv returns). Bytes
    // read before stay buffered for the pump.
    LoseConnection();
    return false;
  }
  return true;
}

void SocketConnection::ReleaseHeld() {
  m_sendBuffer.Append(m_holdBuffer.Size(), m_holdBuffer.Data());
  m_holdBuffer.Skip(m_holdBuffer.Size());
}

void SocketConnection::LoseConnection() {
  DropSocket();
  m_lost = true;
}

void SocketConnection::DropSocket() {
  net::Close(m_socket);
  m_socket = net::kInvalidSocket;
  m_sendBuffer.Reset(kBufferCapacity);
  m_holdBuffer.Reset(kBufferCapacity);
}
