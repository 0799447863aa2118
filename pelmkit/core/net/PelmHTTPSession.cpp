/*
 * Holds the header lookup, the 2xx check, and the stream() that sessions inherit when they cannot
 * stream. That stream() runs send() to completion, then hands the receiver the head and the whole
 * body in one piece.
 */
#include "pelmkit/core/net/PelmHTTPSession.h"

#include <algorithm>
#include <cctype>

namespace pelm {

std::optional<std::string> headerValue(const PelmHTTPHeaders& headers, std::string_view name) {
    const auto sameName = [name](const std::string& candidate) {
        return std::ranges::equal(candidate, name, [](unsigned char left, unsigned char right) {
            return std::tolower(left) == std::tolower(right);
        });
    };
    for (const auto& [fieldName, value] : headers) {
        if (sameName(fieldName)) {
            return value;
        }
    }
    return std::nullopt;
}

bool isSuccessStatus(int status) {
    return status >= 200 && status <= 299;
}

void PelmHTTPSession::stream(const PelmHTTPRequest& request, PelmHTTPStreamReceiver& receiver) {
    const PelmHTTPResponse response = send(request);
    if (!response.statusCode) {
        throw PelmHTTPTransferError("The reply is not an HTTP response");
    }
    // A receiver that returns false from receiveHead gets no body, and an empty body is never
    // passed on. receiveBody's answer is ignored, as the reply has already been read in full.
    if (receiver.receiveHead(*response.statusCode, response.headers) && !response.body.empty()) {
        receiver.receiveBody(response.body);
    }
}

}  // namespace pelm
