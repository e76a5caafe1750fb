// TestServer over the platform's sockets: one poll over the three listeners and their clients.
#include "testserver/test_server.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "core/byte_order.h"
#include "net/packet_length_table.h"

namespace testserver {
namespace net = plat::net;

// Runs three listeners and their clients in a single loop. Serve polls all sockets, ReadRequests
// adds what arrived to the connection's m_in, CutRequests splits that into whole packets, and the
// handler answers through Peer. m_clients owns the connections as plain pointers, so they are
// deleted here and a handler may use a Peer only until its OnDisconnect returns. Start has to
// succeed before Serve is called. Script is a ready-made handler that matches requests against a
// fixed list of steps.
std::string HexId(uint32_t id) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04x", id);
  return text;
}

const char* ServerName(Server server) {
  switch (server) {
    case kAccount: return "account";
    case kChar: return "char";
    case kMap: return "map";
  }
  return "?";
}

// One client: the bytes it sent that make no whole request yet, and what is still to go out.
class TestServer::Connection : public Peer {
 public:
  explicit Connection(net::Socket socket) : m_socket(socket) {}
  // The connection owns its socket, so deleting it is what closes the line to the client.
  ~Connection() override { net::Close(m_socket); }

  // New bytes join the end of the queue before the flush, so they go out behind older ones.
  void Send(const Bytes& bytes) override {
    m_out.insert(m_out.end(), bytes.begin(), bytes.end());
    Flush();
  }
  // Only sets a mark, because a handler calls this while ReadRequests is still using the
  // connection. Serve flushes and deletes it later.
  void Close() override { m_closing = true; }

  // Sends what is queued, waiting (bounded) while the socket's buffer is full.
  bool Flush() {
    size_t done = 0;
    while (done < m_out.size()) {
      int error = 0;
      const int n = net::Send(m_socket, m_out.data() + done, static_cast<int>(m_out.size() - done),
                              error);
      if (n > 0) {
        done += static_cast<size_t>(n);
        continue;
      }
      if (n < 0 && error != net::kErrWouldBlock) return false;
      // The limit of 2000 ms holds for each wait, not for the whole flush, so a slow reader that
      // keeps taking bytes can hold it longer.
      if (net::WaitReady(m_socket, true, 2000) != net::Readiness::kReady) return false;
    }
    m_out.clear();
    return true;
  }

  net::Socket m_socket;
  Bytes m_in;
  Bytes m_out;
  bool m_closing = false;
};

TestServer::TestServer() {
  for (auto& s : m_listeners) s = net::kInvalidSocket;
}

TestServer::~TestServer() { Stop(); }

bool TestServer::Start(const std::string& address, uint16_t port) {
  // Closes whatever an earlier Start opened, so Start can be called again.
  Stop();
  m_address = address;
  const uint32_t ip = net::InetAddr(address.c_str());
  if (ip == net::kInaddrNone) {
    m_error = "not an IPv4 address: " + address;
    return false;
  }
  // The highest port allowed is 65533, which gives 65533, 65534 and 65535; 65534 would need 65536
  // for the third listener.
  if (port > 65533) {
    m_error = "the port and the next two must lie below 65536";
    return false;
  }
  for (int i = 0; i < 3; ++i) {
    // Port 0 lets the system choose for each listener, so the three ports need not be consecutive
    // and are read back below. With 7000 they are 7000, 7001 and 7002.
    const uint16_t want = port == 0 ? 0 : static_cast<uint16_t>(port + i);
    int error = 0;
    m_listeners[i] = net::Listen(ip, want, 4, &error);
    if (m_listeners[i] == net::kInvalidSocket) {
      char text[96];
      std::snprintf(text, sizeof text, "cannot listen on %s:%u (error %d)", address.c_str(), want,
                    error);
      m_error = text;
      // Either all three listeners are open or none: a failure on the second also closes the
      // first.
      Stop();
      return false;
    }
    m_ports[i] = net::LocalPort(m_listeners[i]);
  }
  return true;
}

// Deletes the clients without calling OnDisconnect, as no handler is known here. Peer pointers
// kept by a handler are dead after this.
void TestServer::Stop() {
  for (int i = 0; i < 3; ++i) {
    for (Connection* c : m_clients[i]) delete c;
    m_clients[i].clear();
    net::Close(m_listeners[i]);
    m_listeners[i] = net::kInvalidSocket;
  }
}

void TestServer::AcceptWaiting(int server, Handler& handler) {
  // Takes one connection per pass; others still waiting keep the listener readable for the next.
  const net::Socket client = net::Accept(m_listeners[server]);
  if (client == net::kInvalidSocket) return;
  // Beyond the limit a new connection replaces the oldest, as the client reconnects.
  if (m_clients[server].size() >= m_clientsPerServer) Drop(server, 0, handler);
  m_clients[server].push_back(new Connection(client));
  if (log) log(std::string(ServerName(static_cast<Server>(server))) + ": client connected");
  handler.OnConnect(static_cast<Server>(server), *m_clients[server].back());
}

// The connection leaves the list before the handler is told and is deleted after, so the Peer
// still exists during OnDisconnect.
void TestServer::Drop(int server, size_t at, Handler& handler) {
  Connection* c = m_clients[server][at];
  m_clients[server].erase(m_clients[server].begin() + static_cast<long>(at));
  handler.OnDisconnect(static_cast<Server>(server), *c);
  delete c;
}

// Hands each whole request to `take` and leaves an unfinished one in `in` for the next call.
// Returns false only when a length cannot be determined.
bool CutRequests(Server server, Bytes& in, const std::function<bool(Request&)>& take) {
  const PacketLengthTable& table = GetPacketLengthTable();
  size_t at = 0;
  bool ok = true;
  while (in.size() - at >= 2) {
    const uint16_t id = ReadU16(in.data() + at);
    int length = table.Lookup(id);
    if (length == kPacketVariable) {
      // A variable packet carries its total length in bytes 2 and 3, so four bytes are needed to
      // read it. The length counts those four bytes too; a smaller one, such as 3, is treated as
      // unknown.
      if (in.size() - at < 4) break;
      length = ReadU16(in.data() + at + 2);
      if (length < 4) length = 0;
    }
    if (length <= 0) {
      // Without a length the start of the next packet cannot be found, so everything left is
      // dropped. Requests cut before this point have already been handled.
      at = in.size();
      ok = false;
      break;
    }
    if (in.size() - at < static_cast<size_t>(length)) break;
    Request request;
    request.server = server;
    request.id = id;
    request.bytes.assign(in.begin() + static_cast<long>(at),
                         in.begin() + static_cast<long>(at) + length);
    // Moved on before `take` runs, so a request that ends the cutting still counts as used and is
    // not handed out twice.
    at += static_cast<size_t>(length);
    if (!take(request)) break;
  }
  in.erase(in.begin(), in.begin() + static_cast<long>(at));
  return ok;
}

bool TestServer::ReadRequests(Connection& c, int server, Handler& handler) {
  uint8_t chunk[4096];
  int error = 0;
  const int n = net::Recv(c.m_socket, chunk, sizeof chunk, error);
  // Zero bytes mean the client closed its side. An error other than would-block ends the
  // connection as well.
  if (n == 0 || (n < 0 && error != net::kErrWouldBlock)) return false;
  if (n > 0) c.m_in.insert(c.m_in.end(), chunk, chunk + n);
  // Once the handler has called Close, the lambda stops the cutting, so requests that arrived
  // behind it are not handled.
  if (!CutRequests(static_cast<Server>(server), c.m_in, [&](Request& request) {
        handler.OnRequest(request, c);
        return !c.m_closing;
      }) &&
      log) {
    log(std::string(ServerName(static_cast<Server>(server))) + ": unknown request, input dropped");
  }
  return true;
}

// Returns true only when the handler is done; the stop flag, the timeout and a failed poll give
// false.
bool TestServer::Serve(Handler& handler, int timeoutMs, const std::atomic<bool>* stop) {
  using Clock = std::chrono::steady_clock;
  // A negative timeout means no limit, and the deadline is then not looked at.
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  while (!handler.Done()) {
    if (stop && stop->load()) return false;
    // Waits at most 50 ms so that the stop flag is seen and OnTick runs while the clients are
    // silent. With 20 ms left the wait is 20.
    int wait = 50;
    if (timeoutMs >= 0) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      if (left < wait) wait = static_cast<int>(left);
    }
    // The listeners, then every client of each server in turn.
    std::vector<net::Socket> sockets(m_listeners, m_listeners + 3);
    // Runs parallel to `sockets`: the three nulls stand for the listeners, so client entries begin
    // at index 3.
    std::vector<Connection*> owners(3, nullptr);
    for (int i = 0; i < 3; ++i)
      for (Connection* c : m_clients[i]) {
        sockets.push_back(c->m_socket);
        owners.push_back(c);
      }
    // A plain bool array, since std::vector<bool> packs its bits and has no bool pointer to pass.
    // The trailing () sets all entries to false.
    std::unique_ptr<bool[]> ready(new bool[sockets.size()]());
    if (net::WaitAnyReadable(sockets.data(), ready.get(), static_cast<int>(sockets.size()), wait) <
        0)
      return false;
    const auto first = [this](int i) -> Peer* {
      return m_clients[i].empty() ? nullptr : m_clients[i].front();
    };
    Peer* const clients[3] = {first(0), first(1), first(2)};
    handler.OnTick(static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                             Clock::now().time_since_epoch())
                                             .count()),
                   clients);
    // Readiness is kept by connection and not by index, as accepting and dropping shift the lists
    // during the pass.
    std::vector<Connection*> readable;
    for (size_t k = 3; k < sockets.size(); ++k)
      if (ready[k]) readable.push_back(owners[k]);
    for (int i = 0; i < 3; ++i) {
      if (ready[size_t(i)]) AcceptWaiting(i, handler);
      // A handler may answer one client on another's connection: each is looked up afresh.
      for (size_t at = 0; at < m_clients[i].size();) {
        Connection* c = m_clients[i][at];
        const bool wasReady = std::find(readable.begin(), readable.end(), c) != readable.end();
        if (wasReady && !ReadRequests(*c, i, handler)) {
          if (log) log(std::string(ServerName(static_cast<Server>(i))) + ": client closed");
          Drop(i, at, handler);
          // `at` stays as it is, because the next connection has moved into the freed place.
          continue;
        }
        // Tested for connections that sent nothing too, as a handler may close one client while
        // answering another.
        if (c->m_closing) {
          c->Flush();
          Drop(i, at, handler);
          continue;
        }
        ++at;
      }
    }
  }
  // What the last answers queued goes out before the caller stops the servers.
  for (const auto& list : m_clients)
    for (Connection* c : list) c->Flush();
  return true;
}

// Reads and discards input until the clients have closed or the time is up. Closing a TCP socket
// with unread input can reset the connection and lose replies still on their way.
void TestServer::Linger(int ms) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    std::vector<net::Socket> sockets;
    std::vector<std::pair<int, Connection*>> owners;
    for (int i = 0; i < 3; ++i)
      for (Connection* c : m_clients[i]) {
        sockets.push_back(c->m_socket);
        owners.push_back({i, c});
      }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (sockets.empty() || left <= 0) return;
    std::unique_ptr<bool[]> ready(new bool[sockets.size()]());
    if (net::WaitAnyReadable(sockets.data(), ready.get(), static_cast<int>(sockets.size()),
                             static_cast<int>(left)) < 0)
      return;
    for (size_t k = 0; k < sockets.size(); ++k) {
      if (!ready[k]) continue;
      uint8_t chunk[4096];
      int error = 0;
      const auto [server, c] = owners[k];
      const int n = net::Recv(c->m_socket, chunk, sizeof chunk, error);
      if (n == 0 || (n < 0 && error != net::kErrWouldBlock)) {
        auto& list = m_clients[server];
        // Looked up by pointer, because earlier removals in this pass shift the positions in the
        // list.
        list.erase(std::find(list.begin(), list.end(), c));
        delete c;
      }
    }
  }
}

// ---- Script ----

void Script::OnConnectSend(Server server, Bytes bytes) { m_onConnect[server] = std::move(bytes); }

Script& Script::Expect(Server server, uint16_t id, std::vector<Bytes> replies, bool close,
                       std::function<bool(const Request&)> check) {
  m_steps.push_back(Step{server, id, std::move(replies), close, std::move(check)});
  return *this;
}

void Script::OnConnect(Server server, Peer& peer) {
  if (!m_onConnect[server].empty()) peer.Send(m_onConnect[server]);
}

void Script::OnRequest(const Request& request, Peer& peer) {
  // 0x0187 is skipped at any point, so it may arrive between two steps without counting as a
  // mismatch.
  if (Done() || request.id == 0x0187) return;
  const Step& step = m_steps[m_next];
  char text[128];
  if (request.server != step.server || request.id != step.id) {
    std::snprintf(text, sizeof text, "expected 0x%04x on the %s server, got 0x%04x on the %s server",
                  step.id, ServerName(step.server), request.id, ServerName(request.server));
    // On a mismatch or a failed check m_next stays where it is, and no reply is sent.
    m_failure = text;
    return;
  }
  if (step.check && !step.check(request)) {
    std::snprintf(text, sizeof text, "request 0x%04x on the %s server failed its check", step.id,
                  ServerName(step.server));
    m_failure = text;
    return;
  }
  for (const Bytes& reply : step.replies) peer.Send(reply);
  // Follows the replies: Send has already passed them on, while Close only marks the connection.
  if (step.close) peer.Close();
  ++m_next;
}

}  // namespace testserver
