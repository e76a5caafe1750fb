// A host identity with fixed values (or none): installs itself, the destructor restores the
// system's.
#pragma once

#include "platform/net.h"

namespace plat::testing {

class FakeHostIdentity final : public plat::net::HostIdentitySource {
 public:
  FakeHostIdentity() { plat::net::SetHostIdentitySource(this); }
  ~FakeHostIdentity() override { plat::net::SetHostIdentitySource(nullptr); }

  std::optional<std::string> ipv4;
  std::optional<std::array<uint8_t, 6>> mac;

  std::optional<std::string> LocalIpv4Text() override { return ipv4; }
  std::optional<std::array<uint8_t, 6>> MacAddress() override { return mac; }
};

}  // namespace plat::testing
