#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pelm {

// The addresses `host` resolves to through the system's resolver (the hosts file, then DNS, as
// getaddrinfo asks them), each once, as inet_ntop writes it; absent when it resolves to none.
// May wait as long as the resolver does.
std::optional<std::vector<std::string>> resolvedHostAddresses(const std::string& host);

// The addresses of this machine's network interfaces (getifaddrs), as inet_ntop writes them;
// absent when they cannot be listed.
std::optional<std::vector<std::string>> thisMachinesAddresses();

}  // namespace pelm
