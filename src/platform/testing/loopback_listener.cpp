// LoopbackListener over POSIX sockets.
#include "platform/testing/loopback_listener.h"

#include <arpa/inet.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace plat::testing {

namespace {

// A TCP socket bound to a free port of 127.0.0.1 (listening when backlog >= 0).
net::Socket BindLoopback(int backlog, uint16_t& port) {
  int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return net::kInvalidSocket;
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof sa;
  // The port left at 0 in the zeroed address asks the kernel for a free one, which getsockname
  // then reads back. On failure the caller's port is not written, so Port() stays 0.
  if (::bind(s, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 ||
      (backlog >= 0 && ::listen(s, backlog) != 0) ||
      ::getsockname(s, reinterpret_cast<sockaddr*>(&sa), &len) != 0) {
    ::close(s);
    return net::kInvalidSocket;
  }
  port = ntohs(sa.sin_port);
  return s;
}

}  // namespace

LoopbackListener::LoopbackListener(int backlog) { m_socket = BindLoopback(backlog, m_port); }

LoopbackListener::~LoopbackListener() { Close(); }

net::Socket LoopbackListener::Accept(int timeoutMs) {
  if (!IsListening()) return net::kInvalidSocket;
  pollfd p{m_socket, POLLIN, 0};
  // A timeout of 0 only checks, a negative one waits without limit. A poll error is reported like
  // a timeout.
  if (::poll(&p, 1, timeoutMs) <= 0) return net::kInvalidSocket;
  // On Linux an accepted socket does not inherit the listener's flags, so they are requested here.
  int c = ::accept4(m_socket, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  return c < 0 ? net::kInvalidSocket : c;
}

void LoopbackListener::Close() {
  if (m_socket != net::kInvalidSocket) ::close(m_socket);
  // Makes a second Close harmless, such as the destructor's after an explicit one.
  m_socket = net::kInvalidSocket;
}

// The negative backlog skips listen. The bound socket keeps the port from being handed to another
// program.
RefusingPort::RefusingPort() { m_socket = BindLoopback(-1, m_port); }

RefusingPort::~RefusingPort() { net::Close(m_socket); }

int UnacknowledgedBytes(net::Socket s) {
  int pending = 0;
  // Counts the whole send queue, including bytes not yet sent; -1 means the query failed.
  if (::ioctl(s, SIOCOUTQ, &pending) != 0) return -1;
  return pending;
}

void ResetAndClose(net::Socket s) {
  // Lingering for zero seconds makes close drop unsent data and send a reset.
  linger l{1, 0};
  ::setsockopt(s, SOL_SOCKET, SO_LINGER, &l, sizeof l);
  ::close(s);
}

}  // namespace plat::testing
