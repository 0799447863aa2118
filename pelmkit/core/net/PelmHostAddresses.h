#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace pelm {

// The addresses `host` resolves to through the system's resolver (the hosts file, then DNS, as
// getaddrinfo asks them), each once, as inet_ntop writes it; absent when it resolves to none.
// May wait as long as the resolver does.
std::optional<std::vector<std::string>> resolvedHostAddresses(const std::string& host);

// How a lookup that is waited for only so long ended.
enum class PelmHostLookupEnd { answered, timedOut, stopped };

struct PelmBoundedHostLookup {
    PelmHostLookupEnd end = PelmHostLookupEnd::answered;
    // What the resolver answered; absent when it answered none or was not waited for.
    std::optional<std::vector<std::string>> addresses;
};

using PelmHostResolve =
    std::function<std::optional<std::vector<std::string>>(const std::string& host)>;

// `resolve` asked for `host` on a thread of its own and waited for at most `limit`, and only
// until `stop` is requested. A name whose name servers never answer holds the system's resolver
// for its time-out once per server and attempt, ten seconds and more, and nothing cancels that:
// the thread is left to finish and its answer is dropped. `resolve` is copied to that thread and
// may run on after the caller has left, so it must own what it uses.
PelmBoundedHostLookup resolvedHostAddressesWithin(const std::string& host,
                                                  std::chrono::milliseconds limit,
                                                  std::stop_token stop,
                                                  PelmHostResolve resolve = resolvedHostAddresses);

// The addresses of this machine's network interfaces (getifaddrs), as inet_ntop writes them;
// absent when they cannot be listed.
std::optional<std::vector<std::string>> thisMachinesAddresses();

}  // namespace pelm
