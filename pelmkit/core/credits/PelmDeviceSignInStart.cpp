/*
 * Converts the device sign-in start to and from the gateway's snake_case members, both directions
 * using the same six keys. fromJSON reads each member through the reader's required getters, so
 * the first missing or mistyped member aborts the decode with no partial result.
 */
#include "pelmkit/core/credits/PelmDeviceSignInStart.h"

namespace pelm {

PelmSuiteJSONObject PelmDeviceSignInStart::toJSON() const {
    PelmSuiteJSONObject json = PelmSuiteJSONObject::object();
    json["device_code"] = deviceCode;
    json["user_code"] = userCode;
    json["verification_uri"] = verificationURI;
    json["verification_uri_complete"] = verificationURIComplete;
    json["expires_in"] = expiresIn;
    json["interval"] = interval;
    return json;
}

// Members are read in this order; a throw leaves nothing returned.
PelmDeviceSignInStart PelmDeviceSignInStart::fromJSON(const PelmSuiteJSONObject& json) {
    const PelmSuiteJSONReader reader(json);
    PelmDeviceSignInStart start;
    start.deviceCode = reader.requiredString("device_code");
    start.userCode = reader.requiredString("user_code");
    start.verificationURI = reader.requiredString("verification_uri");
    start.verificationURIComplete = reader.requiredString("verification_uri_complete");
    start.expiresIn = reader.requiredInt64("expires_in");
    start.interval = reader.requiredInt64("interval");
    return start;
}

}  // namespace pelm
