// ServerConnection: the client's single connection to the current server (account, character or
// map server), adding packet framing to the socket connection; and the start and end of networking.
#pragma once

#include <cstddef>
#include <cstdint>

#include "net/socket_connection.h"

class ServerConnection : public SocketConnection {
 public:
  ServerConnection();
  ~ServerConnection() override;

  // Moves the next whole packet into `destination` (`capacity` bytes: 2048 for the login loop,
  // 20480 for the game loop) and returns true; false when it has not fully arrived (nothing is
  // taken). A length field below 4 or above the capacity cannot be framed: the rest of that packet
  // would be read as packets, so every buffer is reset and an open connection is lost (reported
  // once by the next Poll). `length`, when given, receives the packet's length as framed.
  bool GetPacket(uint8_t* destination, uint32_t capacity, uint32_t* length = nullptr);
};

// The single connection, built on first use.
ServerConnection* GetServerConnection();

// Sends a filled request of fixed length on the connection: GetPacketLength of its id bytes of the
// `size`-byte record. False (nothing sent) when the table's length exceeds the record.
bool SendFixedRequest(const uint8_t* packet, size_t size);

// Starts the socket layer and builds the connection; false ends the program (after a message box).
bool InitNetwork();
void ShutdownNetwork();
