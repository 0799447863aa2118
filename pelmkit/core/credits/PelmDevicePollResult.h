#pragma once

#include <string>
#include <utility>

namespace pelm {

// The outcome of one poll of the device-token endpoint.
struct PelmDevicePollResult {
    enum class Kind { approved, pending, slowDown, denied, expired };

    Kind kind = Kind::pending;
    // The account token the poll obtained; empty for every kind but `approved`.
    std::string token;

    static PelmDevicePollResult approved(std::string token) {
        return {Kind::approved, std::move(token)};
    }
    static PelmDevicePollResult pending() { return {Kind::pending, {}}; }
    static PelmDevicePollResult slowDown() { return {Kind::slowDown, {}}; }
    static PelmDevicePollResult denied() { return {Kind::denied, {}}; }
    static PelmDevicePollResult expired() { return {Kind::expired, {}}; }

    friend bool operator==(const PelmDevicePollResult&, const PelmDevicePollResult&) = default;
};

}  // namespace pelm
