// TestServer over the platform's sockets: one poll over the three listeners and their clients.
#include "testserver/test_server.h"

#include <chrono>
#include <cstdio>

#include "core/byte_order.h"
#include "net/packet_length_table.h"

namespace testserver {
namespace net = plat::net;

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
  ~Connection() override { net::Close(m_socket); }

  void Send(const Bytes& bytes) override {
    m_out.insert(m_out.end(), bytes.begin(), bytes.end());
    Flush();
  }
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
  Stop();
  m_address = address;
  const uint32_t ip = net::InetAddr(address.c_str());
  if (ip == net::kInaddrNone) {
    m_error = "not an IPv4 address: " + address;
    return false;
  }
  if (port > 65533) {
    m_error = "the port and the next two must lie below 65536";
    return false;
  }
  for (int i = 0; i < 3; ++i) {
    const uint16_t want = port == 0 ? 0 : static_cast<uint16_t>(port + i);
    int error = 0;
    m_listeners[i] = net::Listen(ip, want, 4, &error);
    if (m_listeners[i] == net::kInvalidSocket) {
      char text[96];
      std::snprintf(text, sizeof text, "cannot listen on %s:%u (error %d)", address.c_str(), want,
                    error);
      m_error = text;
      Stop();
      return false;
    }
    m_ports[i] = net::LocalPort(m_listeners[i]);
  }
  return true;
}

void TestServer::Stop() {
  for (int i = 0; i < 3; ++i) {
    delete m_clients[i];
    m_clients[i] = nullptr;
    net::Close(m_listeners[i]);
    m_listeners[i] = net::kInvalidSocket;
  }
}

void TestServer::AcceptWaiting(int server, Handler& handler) {
  const net::Socket client = net::Accept(m_listeners[server]);
  if (client == net::kInvalidSocket) return;
  if (m_clients[server]) {
    // One client at a time: a new connection replaces the old one, as the client reconnects.
    delete m_clients[server];
    handler.OnClose(static_cast<Server>(server));
  }
  m_clients[server] = new Connection(client);
  if (log) log(std::string(ServerName(static_cast<Server>(server))) + ": client connected");
  handler.OnConnect(static_cast<Server>(server), *m_clients[server]);
}

bool CutRequests(Server server, Bytes& in, const std::function<bool(Request&)>& take) {
  const PacketLengthTable& table = GetPacketLengthTable();
  size_t at = 0;
  bool ok = true;
  while (in.size() - at >= 2) {
    const uint16_t id = ReadU16(in.data() + at);
    int length = table.Lookup(id);
    if (length == kPacketVariable) {
      if (in.size() - at < 4) break;
      length = ReadU16(in.data() + at + 2);
      if (length < 4) length = 0;
    }
    if (length <= 0) {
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
    at += static_cast<size_t>(length);
    if (!take(request)) break;
  }
  in.erase(in.begin(), in.begin() + static_cast<long>(at));
  return ok;
}

bool TestServer::ReadRequests(int server, Handler& handler) {
  Connection& c = *m_clients[server];
  uint8_t chunk[4096];
  int error = 0;
  const int n = net::Recv(c.m_socket, chunk, sizeof chunk, error);
  if (n == 0 || (n < 0 && error != net::kErrWouldBlock)) return false;
  if (n > 0) c.m_in.insert(c.m_in.end(), chunk, chunk + n);
  if (!CutRequests(static_cast<Server>(server), c.m_in, [&](Request& request) {
        handler.OnRequest(request, c);
        return !c.m_closing;
      }) &&
      log) {
    log(std::string(ServerName(static_cast<Server>(server))) + ": unknown request, input dropped");
  }
  return true;
}

bool TestServer::Serve(Handler& handler, int timeoutMs, const std::atomic<bool>* stop) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  while (!handler.Done()) {
    if (stop && stop->load()) return false;
    int wait = 50;
    if (timeoutMs >= 0) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      if (left < wait) wait = static_cast<int>(left);
    }
    net::Socket sockets[6];
    bool ready[6] = {};
    for (int i = 0; i < 3; ++i) {
      sockets[i] = m_listeners[i];
      sockets[3 + i] = m_clients[i] ? m_clients[i]->m_socket : net::kInvalidSocket;
    }
    if (net::WaitAnyReadable(sockets, ready, 6, wait) < 0) return false;
    Peer* const clients[3] = {m_clients[0], m_clients[1], m_clients[2]};
    handler.OnTick(static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                             Clock::now().time_since_epoch())
                                             .count()),
                   clients);
    for (int i = 0; i < 3; ++i) {
      if (ready[i]) AcceptWaiting(i, handler);
      if (ready[3 + i] && m_clients[i] && !ReadRequests(i, handler)) {
        if (log) log(std::string(ServerName(static_cast<Server>(i))) + ": client closed");
        delete m_clients[i];
        m_clients[i] = nullptr;
        handler.OnClose(static_cast<Server>(i));
      }
      if (m_clients[i] && m_clients[i]->m_closing) {
        m_clients[i]->Flush();
        delete m_clients[i];
        m_clients[i] = nullptr;
        handler.OnClose(static_cast<Server>(i));
      }
    }
  }
  // What the last answers queued goes out before the caller stops the servers.
  for (Connection* c : m_clients)
    if (c) c->Flush();
  return true;
}

void TestServer::Linger(int ms) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    net::Socket sockets[3];
    bool ready[3] = {};
    bool any = false;
    for (int i = 0; i < 3; ++i) {
      sockets[i] = m_clients[i] ? m_clients[i]->m_socket : net::kInvalidSocket;
      any = any || m_clients[i];
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (!any || left <= 0) return;
    if (net::WaitAnyReadable(sockets, ready, 3, static_cast<int>(left)) < 0) return;
    for (int i = 0; i < 3; ++i) {
      if (!ready[i]) continue;
      uint8_t chunk[4096];
      int error = 0;
      const int n = net::Recv(m_clients[i]->m_socket, chunk, sizeof chunk, error);
      if (n == 0 || (n < 0 && error != net::kErrWouldBlock)) {
        delete m_clients[i];
        m_clients[i] = nullptr;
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
  if (Done() || request.id == 0x0187) return;
  const Step& step = m_steps[m_next];
  char text[128];
  if (request.server != step.server || request.id != step.id) {
    std::snprintf(text, sizeof text, "expected 0x%04x on the %s server, got 0x%04x on the %s server",
                  step.id, ServerName(step.server), request.id, ServerName(request.server));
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
  if (step.close) peer.Close();
  ++m_next;
}

}  // namespace testserver
