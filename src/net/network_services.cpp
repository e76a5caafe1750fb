// The network's part of the default application services: start-up's InitNetwork, and the
// tear-down's close of the connection and ShutdownNetwork.
#include "core/app_services.h"
#include "net/server_connection.h"

bool DefaultAppServices::InitNetwork() { return ::InitNetwork(); }

void DefaultAppServices::CloseConnection() { GetServerConnection()->Close(); }

void DefaultAppServices::ShutdownNetwork() { ::ShutdownNetwork(); }
