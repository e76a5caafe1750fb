// TestServer: the account, character and map servers of the login flow played on three ports of
// one address, for tests, the demo and by hand. Each server takes one client at a time, or as
// many as SetClientsPerServer allows (two players at once); the client's bytes are cut into requests by the packet-length table and handed, in order, to a
// Handler that answers through the Peer. Two handlers come with it: Script (a fixed list of
// expected requests and their replies) and LoginFlow (login_flow.h, a small stateful server).
#pragma once

#include <atomic>
#include <cstdint>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/net.h"

namespace testserver {

using Bytes = std::vector<uint8_t>;

enum Server : int { kAccount = 0, kChar = 1, kMap = 2 };
const char* ServerName(Server server);
// A packet id as the logs write it ("0x0064").
std::string HexId(uint32_t id);

// One complete request of the client.
struct Request {
  Server server = kAccount;
  uint16_t id = 0;
  Bytes bytes;
};

// What a handler can do to the client of one server.
class Peer {
 public:
  virtual ~Peer() = default;
  virtual void Send(const Bytes& bytes) = 0;
  // Closes the connection once the bytes sent so far have gone out.
  virtual void Close() = 0;
};

// Cuts the client's bytes into requests by the packet-length table and hands each whole one to
// `take` (which returns false to stop); the bytes used are removed from `in`. An id the table
// does not know, or a length field below 4, drops all of `in` and returns false.
bool CutRequests(Server server, Bytes& in, const std::function<bool(Request&)>& take);

class Handler {
 public:
  virtual ~Handler() = default;
  // A client connected to `server`.
  virtual void OnConnect(Server server, Peer& peer) {
    (void)server;
    (void)peer;
  }
  virtual void OnRequest(const Request& request, Peer& peer) = 0;
  virtual void OnClose(Server server) { (void)server; }
  // The client `peer` of `server` closed (or was replaced); called before the peer is gone.
  // Handlers that serve several clients of one server tell them apart here.
  virtual void OnDisconnect(Server server, Peer& peer) {
    (void)peer;
    OnClose(server);
  }
  // Called at least every 50 ms while serving, with the real time in milliseconds and the
  // first connected client of each server (null where none), so a handler can send unasked.
  virtual void OnTick(uint32_t nowMs, Peer* const clients[3]) {
    (void)nowMs;
    (void)clients;
  }
  // True once the conversation is over (TestServer::Serve returns).
  virtual bool Done() const { return false; }
};

class TestServer {
 public:
  TestServer();
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  // Listens on `address` (dotted IPv4): the account server on `port`, the character and map
  // servers on the next two. Port 0 takes three free ports. False, with the reason in Error().
  bool Start(const std::string& address, uint16_t port);
  uint16_t Port(Server server) const { return m_ports[server]; }
  const std::string& Address() const { return m_address; }
  const std::string& Error() const { return m_error; }
  // How many clients each server keeps at once (1, the default: a new connection replaces the
  // old one, as the client reconnects), at most 4. Beyond the limit the oldest connection is
  // replaced.
  void SetClientsPerServer(size_t n) { m_clientsPerServer = n < 1 ? 1 : n > 4 ? 4 : n; }

  // Serves until the handler is done, `stop` is set or `timeoutMs` real milliseconds passed
  // (negative: no limit). True when the handler is done.
  bool Serve(Handler& handler, int timeoutMs = -1, const std::atomic<bool>* stop = nullptr);
  // Reads and drops what the clients still send until each has closed or `ms` passed, so that
  // closing never resets a connection whose last replies the client has not read yet.
  void Linger(int ms);
  // Closes every client and listener.
  void Stop();

  // Called with one line per request (the handlers' log lines too); never given secrets.
  std::function<void(const std::string&)> log;

 private:
  class Connection;
  void AcceptWaiting(int server, Handler& handler);
  // Reads what the client sent and hands every complete request on; false once it closed.
  bool ReadRequests(Connection& c, int server, Handler& handler);
  // Tells the handler and forgets the client.
  void Drop(int server, size_t at, Handler& handler);

  std::string m_address;
  std::string m_error;
  plat::net::Socket m_listeners[3];
  uint16_t m_ports[3] = {};
  std::vector<Connection*> m_clients[3];
  size_t m_clientsPerServer = 1;
};

// A fixed conversation: each step waits for one request (by server and id, the keep-alive 0x0187
// always skipped) and answers it with its replies, then closes when asked. A request that is not
// the next step's fails the script (Failure() says which) and ends it.
class Script : public Handler {
 public:
  struct Step {
    Server server;
    uint16_t id;
    std::vector<Bytes> replies;
    bool close = false;
    std::function<bool(const Request&)> check;  // optional test of the request's fields
  };
  // Bytes sent as soon as a client connects to `server` (the character server's account id).
  void OnConnectSend(Server server, Bytes bytes);
  Script& Expect(Server server, uint16_t id, std::vector<Bytes> replies = {}, bool close = false,
                 std::function<bool(const Request&)> check = {});

  void OnConnect(Server server, Peer& peer) override;
  void OnRequest(const Request& request, Peer& peer) override;
  bool Done() const override { return m_next >= m_steps.size() || !m_failure.empty(); }
  bool Passed() const { return m_next >= m_steps.size() && m_failure.empty(); }
  const std::string& Failure() const { return m_failure; }

 private:
  std::vector<Step> m_steps;
  size_t m_next = 0;
  Bytes m_onConnect[3];
  std::string m_failure;
};

}  // namespace testserver
