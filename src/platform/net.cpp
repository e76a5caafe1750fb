// POSIX sockets behind plat::net: non-blocking TCP, readiness by poll, errno mapped to the
// Winsock error numbers.
#include "platform/net.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace plat::net {
namespace {

int MapErrno(int e) {
  switch (e) {
    case 0:
      return kErrNone;
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
    case EINPROGRESS:
    case EALREADY:
    case EINTR:  // retried on the next frame, like a socket that is not ready
      return kErrWouldBlock;
    case ENOTCONN:
      return kErrNotConn;
    case ECONNREFUSED:
      return kErrConnRefused;
    case ECONNRESET:
      return kErrConnReset;
    case ECONNABORTED:
      return kErrConnAborted;
    case EPIPE:
      return kErrShutdown;
    case ETIMEDOUT:
      return kErrTimedOut;
    case ENETDOWN:
      return kErrNetDown;
    case ENETUNREACH:
      return kErrNetUnreach;
    case EHOSTUNREACH:
      return kErrHostUnreach;
    case EADDRINUSE:
      return kErrAddrInUse;
    case EADDRNOTAVAIL:
      return kErrAddrNotAvail;
    case EISCONN:
      return kErrIsConn;
    case EBADF:
    case ENOTSOCK:
      return kErrBadSocket;
    case EINVAL:
      return kErrInvalid;
    case EMFILE:
    case ENFILE:
      return kErrTooManySockets;
    case ENOBUFS:
    case ENOMEM:
      return kErrNoBuffers;
    case EMSGSIZE:
      return kErrMsgSize;
    case EACCES:
    case EPERM:
      return kErrAccess;
    case EAFNOSUPPORT:
      return kErrAfNoSupport;
    default:
      return e;
  }
}

}  // namespace

// Nothing to load: sends pass MSG_NOSIGNAL, so no signal handler needs changing either.
bool Startup() { return true; }

void Cleanup() {}

Socket OpenTcp() {
  int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  return s < 0 ? kInvalidSocket : s;
}

bool SetNonBlocking(Socket s) {
  int flags = ::fcntl(s, F_GETFL, 0);
  if (flags < 0) return false;
  return ::fcntl(s, F_SETFL, flags | O_NONBLOCK) == 0;
}

void Close(Socket s) {
  if (s != kInvalidSocket) ::close(s);
}

uint32_t InetAddr(const char* text) {
  in_addr a{};
  if (!text || ::inet_aton(text, &a) == 0) return kInaddrNone;
  return a.s_addr;
}

int Connect(Socket s, uint32_t addressBe, uint16_t port) {
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(port);
  sa.sin_addr.s_addr = addressBe;
  if (::connect(s, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) == 0) return kErrNone;
  return MapErrno(errno);
}

Readiness WaitReady(Socket s, bool forWrite, int timeoutMs) {
  pollfd p{};
  p.fd = s;
  p.events = forWrite ? POLLOUT : POLLIN;
  int n = ::poll(&p, 1, timeoutMs);
  if (n < 0) return Readiness::kPollFailed;
  if (n == 0) return Readiness::kNotReady;
  if (p.revents & POLLNVAL) return Readiness::kPollFailed;
  return Readiness::kReady;
}

int Recv(Socket s, void* buffer, int len, int& error) {
  ssize_t n = ::recv(s, buffer, static_cast<size_t>(len < 0 ? 0 : len), 0);
  if (n < 0) {
    error = MapErrno(errno);
    return -1;
  }
  error = kErrNone;
  return static_cast<int>(n);
}

int Send(Socket s, const void* data, int len, int& error) {
  ssize_t n = ::send(s, data, static_cast<size_t>(len < 0 ? 0 : len), MSG_NOSIGNAL);
  if (n < 0) {
    error = MapErrno(errno);
    return -1;
  }
  error = kErrNone;
  return static_cast<int>(n);
}

}  // namespace plat::net
