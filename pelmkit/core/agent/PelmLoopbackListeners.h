#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace pelm {

// Who owns the TCP sockets that would take a connection to 127.0.0.1 on a port: those listening
// on 127.0.0.1 itself or on every address, over IPv4 or dual-stack IPv6. On Linux the kernel's
// socket tables (/proc/net/tcp and /proc/net/tcp6) name each socket's owner. Lets a client check
// that a loopback peer is the user's own program before it hands it a secret: any local user
// can bind a free port first.
class PelmLoopbackListeners {
  public:
    // The owners found in the text of one socket table; `ipv6` says which kind it is.
    static std::vector<uid_t> ownersInTable(std::string_view table, std::int64_t port, bool ipv6);
    // The owners found in this machine's tables; absent when they cannot be read (or the system
    // has none, as every system but Linux).
    static std::optional<std::vector<uid_t>> owners(std::int64_t port);
};

}  // namespace pelm
