#pragma once

#include "pelmkit/core/suite/PelmSuiteJSON.h"

#include <cstdint>
#include <string>

namespace pelm {

// The gateway's answer to a device-code request: the RFC 8628 device authorization response,
// with all six members required.
struct PelmDeviceSignInStart {
    std::string deviceCode;
    std::string userCode;
    std::string verificationURI;
    std::string verificationURIComplete;
    std::int64_t expiresIn = 0;  // seconds
    std::int64_t interval = 0;   // seconds

    friend bool operator==(const PelmDeviceSignInStart&, const PelmDeviceSignInStart&) = default;

    PelmSuiteJSONObject toJSON() const;
    // Throws PelmSuiteDecodingError for a missing or null member or one of the wrong type.
    static PelmDeviceSignInStart fromJSON(const PelmSuiteJSONObject& json);
};

}  // namespace pelm
