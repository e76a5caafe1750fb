// ServerConnection: GetPacket over the packet framing, the single instance, InitNetwork and
// ShutdownNetwork.
#include "net/server_connection.h"

#include "core/error_msg.h"
#include "net/packet_framing.h"
#include "net/packet_length_table.h"
#include "platform/net.h"

// Cuts packets out of the received bytes for the client's one connection and sends fixed-length
// requests, both sized by the same length table. The constructor builds that table ahead of the
// first packet. InitNetwork starts the socket layer, and ShutdownNetwork ends it.
ServerConnection::ServerConnection() { GetPacketLengthTable(); }

ServerConnection::~ServerConnection() = default;

bool ServerConnection::GetPacket(uint8_t* destination, uint32_t capacity, uint32_t* length) {
  FrameResult result = CutPacket(m_receiveBuffer, destination, capacity, length);
  if (result == FrameResult::kBadLength) {
    // LoseConnection leaves received bytes in place, so without this reset the next call would
    // meet the same bad header.
    ResetBuffers();
    if (IsOpen()) LoseConnection();
  }
  return result == FrameResult::kPacket;
}

ServerConnection* GetServerConnection() {
  static ServerConnection connection;
  return &connection;
}

bool SendFixedRequest(const uint8_t* packet, size_t size) {
  if (size < 2) return false;
  int length = GetPacketLength(GetPacketId(packet));
  if (static_cast<size_t>(length) > size) return false;
  GetServerConnection()->Send(length, packet);
  return true;
}

bool InitNetwork() {
  if (!plat::net::Startup()) {
    ShowErrorMsg("Failed to load Winsock library!");
    plat::net::Cleanup();
    return false;
  }
  GetServerConnection();
  return true;
}

void ShutdownNetwork() { plat::net::Cleanup(); }
