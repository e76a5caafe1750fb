// SocketConnection: one non-blocking TCP connection with its send, receive and hold buffers.
// Nothing blocks and nothing runs by itself: the running mode polls it once per frame.
#pragma once

#include <cstdint>

#include "net/ring_buffer.h"
#include "platform/net.h"

// The endpoint handed to Connect: dotted IPv4 text (zero-terminated within the 16 bytes), then the
// port, of which the low 16 bits are used.
struct ServerAddress {
  char ip[16];
  int32_t port;
};

class SocketConnection {
 public:
  // Size of each buffer after a reset; buffers grow past it only for bursts.
  static constexpr uint32_t kBufferCapacity = 0xA000;
  // Bytes asked of the socket per read; a poll reads until the socket has no more or the receive
  // buffer holds kBufferCapacity bytes.
  static constexpr int kReceiveChunk = 8192;
  // The most bytes queued for the peer (send and hold buffers together); far above anything the
  // client sends, so only a peer that stopped reading reaches it, and the connection is lost.
  static constexpr uint32_t kMaxQueuedBytes = 1u << 20;

  SocketConnection();
  virtual ~SocketConnection();
  SocketConnection(const SocketConnection&) = delete;
  SocketConnection& operator=(const SocketConnection&) = delete;

  // Releases held bytes to the current socket, closes it, and starts a non-blocking connection.
  // True when the attempt is under way (or done); the outcome shows in later polls.
  bool Connect(const ServerAddress& address);
  // Receives what has arrived (up to a full receive buffer), then flushes. True while the connection is usable or absent;
  // false once when it was lost: during this call, or in a send or release since the last poll.
  bool Poll();
  // Queues whole packets: to the hold buffer while holding, else to the send buffer with an
  // immediate flush. Dropped when there is no socket. A packet that would take the queued bytes
  // past kMaxQueuedBytes loses the connection (reported by the next Poll).
  void Send(int length, const void* bytes);
  // Clearing the hold flag sends the held bytes, in order, ahead of anything sent later.
  void SetHold(bool hold);
  // Takes exactly `length` received bytes and returns length, or takes nothing and returns 0.
  int ReadRaw(void* destination, int length);
  // Empties the receive, send and hold buffers (back to kBufferCapacity).
  void ResetBuffers();
  // Empties the receive buffer alone (back to kBufferCapacity): what was received cannot be
  // framed any more, but the requests still queued for the server are the player's own.
  void DiscardReceived();
  // Closes the socket; the send and hold buffers are emptied, received bytes stay.
  void Close();
  // Nothing is sent while the clock is not later than `deadlineMs` (a map server must not hear
  // from the client in its first second); the deadline lapses once passed.
  void SetSendDelayDeadline(uint32_t deadlineMs);

  bool IsOpen() const { return m_socket != plat::net::kInvalidSocket; }
  bool IsHolding() const { return m_hold; }
  plat::net::Socket GetSocket() const { return m_socket; }
  const RingBuffer& GetSendBuffer() const { return m_sendBuffer; }
  const RingBuffer& GetReceiveBuffer() const { return m_receiveBuffer; }
  const RingBuffer& GetHoldBuffer() const { return m_holdBuffer; }

 protected:
  // DropSocket for a connection that failed; the next Poll reports it.
  void LoseConnection();

  RingBuffer m_receiveBuffer;

 private:
  bool Flush();
  bool Receive();
  bool SendDelayed();
  // Moves every held byte to the send buffer.
  void ReleaseHeld();
  // The end of a socket: closed, marked invalid, send and hold buffers emptied.
  void DropSocket();

  plat::net::Socket m_socket = plat::net::kInvalidSocket;
  uint32_t m_serverAddress = 0;  // network byte order
  uint16_t m_serverPort = 0;
  bool m_hold = false;
  bool m_lost = false;  // lost since the last Poll
  bool m_sendDelayed = false;
  uint32_t m_sendDelayDeadline = 0;
  RingBuffer m_sendBuffer;
  RingBuffer m_holdBuffer;
};
