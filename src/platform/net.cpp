// POSIX sockets behind plat::net: non-blocking TCP, readiness by poll, errno mapped to the
// Winsock error numbers.
#include "platform/net.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace plat::net {
namespace {

// Wraps POSIX TCP sockets and maps errno values to Winsock numbers, so that callers branch on one
// set of codes: EINPROGRESS from a connect comes back as 10035, for instance. A client socket goes
// through OpenTcp, SetNonBlocking, Connect and WaitReady before Recv and Send; a server uses
// Listen, WaitAnyReadable and Accept. Sockets are plain descriptors that the caller owns and must
// Close. The second half finds the host's IPv4 and MAC addresses through a source object that can
// be replaced; the free functions ask Identity for it on each call.
int MapErrno(int e) {
  switch (e) {
    case 0:
      return kErrNone;
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    // Compiled only where the two values differ: equal case labels in one switch do not compile.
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
  // The socket starts out blocking, so SetNonBlocking has to run before Connect if Connect is not
  // to wait. Close-on-exec keeps started programs from inheriting the connection.
  int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  return s < 0 ? kInvalidSocket : s;
}

bool SetNonBlocking(Socket s) {
  int flags = ::fcntl(s, F_GETFL, 0);
  if (flags < 0) return false;
  // Adds the bit to the flags just read; setting O_NONBLOCK alone would clear other status flags
  // such as O_APPEND.
  return ::fcntl(s, F_SETFL, flags | O_NONBLOCK) == 0;
}

void Close(Socket s) {
  if (s != kInvalidSocket) ::close(s);
}

uint32_t InetAddr(const char* text) {
  in_addr a{};
  // inet_aton also takes short forms: "127.1" gives 127.0.0.1.
  if (!text || ::inet_aton(text, &a) == 0) return kInaddrNone;
  return a.s_addr;
}

int Connect(Socket s, uint32_t addressBe, uint16_t port) {
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(port);
  sa.sin_addr.s_addr = addressBe;
  if (::connect(s, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) == 0) return kErrNone;
  // A repeated call while the first attempt is still under way gets EALREADY, which also maps to
  // kErrWouldBlock, so the caller handles both alike.
  return MapErrno(errno);
}

Readiness WaitReady(Socket s, bool forWrite, int timeoutMs) {
  pollfd p{};
  // poll skips a negative descriptor, so kInvalidSocket waits out the time and ends as kNotReady.
  p.fd = s;
  p.events = forWrite ? POLLOUT : POLLIN;
  int n = ::poll(&p, 1, timeoutMs);
  if (n < 0) return Readiness::kPollFailed;
  if (n == 0) return Readiness::kNotReady;
  // A descriptor that is not open makes poll return 1 with POLLNVAL, not -1, so without this test
  // it would pass for ready.
  if (p.revents & POLLNVAL) return Readiness::kPollFailed;
  return Readiness::kReady;
}

Socket Listen(uint32_t addressBe, uint16_t port, int backlog, int* error) {
  // Non-blocking from the start, so that Accept returns at once when no client waits.
  int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (s < 0) {
    if (error) *error = MapErrno(errno);
    return kInvalidSocket;
  }
  const int one = 1;
  ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(port);
  sa.sin_addr.s_addr = addressBe;
  if (::bind(s, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0 ||
      ::listen(s, backlog) != 0) {
    // Read errno before the close below, which may overwrite it.
    if (error) *error = MapErrno(errno);
    ::close(s);
    return kInvalidSocket;
  }
  if (error) *error = kErrNone;
  return s;
}

uint16_t LocalPort(Socket s) {
  sockaddr_in sa{};
  socklen_t len = sizeof sa;
  // After Listen with port 0 this is how the caller learns which port the system picked.
  if (::getsockname(s, reinterpret_cast<sockaddr*>(&sa), &len) != 0) return 0;
  return ntohs(sa.sin_port);
}

Socket Accept(Socket listener) {
  // On Linux an accepted socket does not inherit the listener's non-blocking flag, so it is set
  // here in the same call.
  int c = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  return c < 0 ? kInvalidSocket : c;
}

int WaitAnyReadable(const Socket* sockets, bool* ready, int count, int timeoutMs) {
  pollfd fds[16];
  // Refused before ready is touched: the caller's array keeps its old contents in this case.
  if (count < 0 || count > 16) return -1;
  for (int i = 0; i < count; ++i) fds[i] = pollfd{sockets[i], POLLIN, 0};
  int n = ::poll(fds, static_cast<nfds_t>(count), timeoutMs);
  // When poll failed or timed out every entry becomes false. Otherwise any event counts, so an
  // error or hang-up sets the entry as readable data does.
  for (int i = 0; i < count; ++i) ready[i] = n > 0 && fds[i].fd >= 0 && fds[i].revents != 0;
  return n;
}

int Recv(Socket s, void* buffer, int len, int& error) {
  // A negative length becomes 0, because the cast to size_t would turn it into a huge one. A read
  // of length 0 returns 0, which looks the same as a closed peer, so callers should pass room for
  // at least one byte.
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
  // May be less than len when the send buffer is nearly full; the caller has to send the rest
  // later.
  return static_cast<int>(n);
}

namespace {

class SystemHostIdentity final : public HostIdentitySource {
 public:
  std::optional<std::string> LocalIpv4Text() override {
    char host[256] = {};
    // One byte is held back so the name ends in zero even if the call cuts it short without
    // terminating it.
    if (gethostname(host, sizeof host - 1) != 0) return std::nullopt;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) != 0 || !found) return std::nullopt;
    std::optional<std::string> text;
    for (addrinfo* a = found; a; a = a->ai_next) {
      if (a->ai_family != AF_INET || !a->ai_addr) continue;
      char buffer[INET_ADDRSTRLEN] = {};
      const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
      if (inet_ntop(AF_INET, &in->sin_addr, buffer, sizeof buffer)) text = buffer;
      // The first IPv4 entry decides, even if its conversion failed.
      break;
    }
    freeaddrinfo(found);
    return text;
  }

  std::optional<std::array<uint8_t, 6>> MacAddress() override {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return std::nullopt;
    std::optional<std::array<uint8_t, 6>> best;
    std::string bestName;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
      // AF_PACKET entries are the ones that carry the hardware address; ifa_addr can be null for
      // an interface without an address.
      if (!i->ifa_addr || i->ifa_addr->sa_family != AF_PACKET || !i->ifa_name) continue;
      if (i->ifa_flags & IFF_LOOPBACK) continue;
      const auto* ll = reinterpret_cast<const sockaddr_ll*>(i->ifa_addr);
      if (ll->sll_halen != 6) continue;
      // Keeps the smallest name, so the answer does not depend on the order of the list. The
      // comparison is by characters: "eth10" comes before "eth2".
      if (best && bestName <= i->ifa_name) continue;
      std::array<uint8_t, 6> mac;
      std::memcpy(mac.data(), ll->sll_addr, 6);
      best = mac;
      bestName = i->ifa_name;
    }
    freeifaddrs(list);
    return best;
  }
};

HostIdentitySource* g_hostIdentity = nullptr;

HostIdentitySource& Identity() {
  static SystemHostIdentity system;
  // Chosen anew on each call, so installing a source or passing null takes effect with the next
  // question.
  return g_hostIdentity ? *g_hostIdentity : system;
}

}  // namespace

std::optional<std::string> LocalIpv4Text() { return Identity().LocalIpv4Text(); }
std::optional<std::array<uint8_t, 6>> MacAddress() { return Identity().MacAddress(); }
void SetHostIdentitySource(HostIdentitySource* source) { g_hostIdentity = source; }

}  // namespace plat::net
