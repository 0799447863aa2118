#include "pelmkit/core/credits/PelmCreditsGatewayReply.h"

#include "pelmkit/core/text/PelmUnicode.h"

#include <optional>

namespace pelm {

std::string gatewayReplyText(std::string_view body, const std::vector<std::string>& secrets) {
    if (!unicode::isValidUTF8(body)) {
        return {};
    }
    std::string text(body);
    for (const std::string& secret : secrets) {
        if (secret.empty() || !unicode::isValidUTF8(secret)) {
            continue;
        }
        // As written and as a JSON string writes it (a line break as "\n", and so on).
        const std::string quoted = PelmSuiteJSONObject(secret).dump();
        for (const std::string& form : {secret, quoted.substr(1, quoted.size() - 2)}) {
            static constexpr std::string_view kHidden = "[hidden]";
            for (std::size_t found = text.find(form); found != std::string::npos;
                 found = text.find(form, found + kHidden.size())) {
                text.replace(found, form.size(), kHidden);
            }
        }
    }
    return text;
}

PelmSuiteJSONObject gatewayReplyJSON(std::string_view body) {
    std::optional<PelmSuiteJSONObject> json = parseSuiteJSON(body);
    if (!json) {
        throw PelmSuiteDecodingError("reply: not JSON");
    }
    return std::move(*json);
}

}  // namespace pelm
