#pragma once

#include "pelmkit/core/suite/PelmSuiteJSON.h"

#include <string>
#include <string_view>
#include <vector>

namespace pelm {

// A gateway reply body as the text of an error: the body when it is UTF-8 (else empty), with
// every occurrence of a secret of the call (token, code, verifier, device code) and every Bearer
// value hidden (withSecretsHidden), since error texts reach the user's screen and reports.
std::string gatewayReplyText(std::string_view body, const std::vector<std::string>& secrets);

// A reply body that must be JSON; throws PelmSuiteDecodingError (without quoting the body) when
// it is not.
PelmSuiteJSONObject gatewayReplyJSON(std::string_view body);

}  // namespace pelm
