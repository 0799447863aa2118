/*
 * Turns raw gateway reply bodies into error text or a parsed JSON object. A body that is not valid
 * UTF-8 gives empty text before any hiding runs, and a non-JSON body throws with a fixed message.
 */
#include "pelmkit/core/credits/PelmCreditsGatewayReply.h"

#include "pelmkit/core/text/PelmSecretText.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <optional>

namespace pelm {

std::string gatewayReplyText(std::string_view body, const std::vector<std::string>& secrets) {
    if (!unicode::isValidUTF8(body)) {
        return {};
    }
    return withSecretsHidden(body, secrets);
}

PelmSuiteJSONObject gatewayReplyJSON(std::string_view body) {
    std::optional<PelmSuiteJSONObject> json = parseSuiteJSON(body);
    if (!json) {
        throw PelmSuiteDecodingError("reply: not JSON");
    }
    return std::move(*json);
}

}  // namespace pelm
