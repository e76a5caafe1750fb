// Non-blocking TCP sockets over IPv4: the socket layer under the server connection. Errors come
// back as the Winsock error numbers the connection branches on and traces print.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace plat::net {

using Socket = int;
inline constexpr Socket kInvalidSocket = -1;
// What InetAddr gives for text that is not an IPv4 address.
inline constexpr uint32_t kInaddrNone = 0xFFFFFFFFu;

// Error numbers (the Winsock values). An error without an equivalent here keeps its errno value,
// which is always below 10000.
enum : int {
  kErrNone = 0,
  kErrInterrupted = 10004,
  kErrBadSocket = 10038,
  kErrWouldBlock = 10035,  // also "in progress" and "already in progress"
  kErrInvalid = 10022,
  kErrTooManySockets = 10024,
  kErrMsgSize = 10040,
  kErrAddrInUse = 10048,
  kErrAddrNotAvail = 10049,
  kErrNetDown = 10050,
  kErrNetUnreach = 10051,
  kErrConnAborted = 10053,
  kErrConnReset = 10054,
  kErrNoBuffers = 10055,
  kErrIsConn = 10056,
  kErrNotConn = 10057,
  kErrShutdown = 10058,
  kErrTimedOut = 10060,
  kErrConnRefused = 10061,
  kErrHostUnreach = 10065,
  kErrAccess = 10013,
  kErrAfNoSupport = 10047,
};

// Readiness of a socket as a poll reports it.
enum class Readiness { kNotReady, kReady, kPollFailed };

// Starts and stops the socket layer (nothing to do on POSIX; kept so start-up can report a
// failure where there is one).
bool Startup();
void Cleanup();

// A new TCP socket, or kInvalidSocket.
Socket OpenTcp();
// Switches the socket to non-blocking mode.
bool SetNonBlocking(Socket s);
// Closes the socket (kInvalidSocket is ignored).
void Close(Socket s);

// Parses dotted IPv4 text (the forms inet_addr accepts) to an address in network byte order;
// kInaddrNone when the text is not an address.
uint32_t InetAddr(const char* text);

// Starts a connection to addressBe (network order) and port (host order). Returns kErrNone when
// connected, kErrWouldBlock while a non-blocking connect is under way, else the error.
int Connect(Socket s, uint32_t addressBe, uint16_t port);

// Whether the socket can be read (or written) now, waiting up to timeoutMs (0: not at all). An
// error or hang-up on the socket counts as ready: the next Recv or Send reports it.
Readiness WaitReady(Socket s, bool forWrite, int timeoutMs);

// A listening TCP socket on addressBe (network order) and port (host order; 0 picks a free one),
// with SO_REUSEADDR so a restarted server can take its port again. kInvalidSocket on failure,
// with the error in *error when given.
Socket Listen(uint32_t addressBe, uint16_t port, int backlog, int* error = nullptr);
// The local port a socket is bound to (0 when unknown).
uint16_t LocalPort(Socket s);
// The next waiting client of a listening socket, non-blocking; kInvalidSocket when none waits.
Socket Accept(Socket listener);
// Waits up to timeoutMs until one of the sockets can be read (or has failed); ready[i] tells
// which. Returns how many are ready (0 on time-out, -1 when the poll failed).
int WaitAnyReadable(const Socket* sockets, bool* ready, int count, int timeoutMs);

// Receives up to len bytes. Returns the count (0: the peer closed), or -1 with error set.
int Recv(Socket s, void* buffer, int len, int& error);
// Sends up to len bytes without ever raising SIGPIPE. Returns the count, or -1 with error set.
int Send(Socket s, const void* data, int len, int& error);

// What the account server's login of service 0 reports of this computer: the first IPv4 address
// of the host name as dotted text, and the MAC address of the first non-loopback interface by
// name. Tests install a source with fixed values or none.
class HostIdentitySource {
 public:
  virtual ~HostIdentitySource() = default;
  virtual std::optional<std::string> LocalIpv4Text() = 0;
  virtual std::optional<std::array<uint8_t, 6>> MacAddress() = 0;
};
std::optional<std::string> LocalIpv4Text();
std::optional<std::array<uint8_t, 6>> MacAddress();
// Replaces the source (null restores the system's). Not owned.
void SetHostIdentitySource(HostIdentitySource* source);

}  // namespace plat::net
