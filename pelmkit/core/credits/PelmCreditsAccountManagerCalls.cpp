// The account manager's authenticated gateway calls: profile, budgets, providers and sign-out,
// and the request plumbing that every gateway call shares.
#include "pelmkit/core/credits/PelmCreditsAccountManager.h"

#include "pelmkit/core/credits/PelmCreditsError.h"
#include "pelmkit/core/credits/PelmCreditsGatewayReply.h"
#include "pelmkit/core/net/PelmURLComponents.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <exception>
#include <stdexcept>
#include <utility>

namespace pelm {
namespace {

// Far beyond any account reply; a larger one is refused instead of read into memory.
constexpr std::size_t kMaximumReplyBytes = 1024 * 1024;

void checkHeaderValue(std::string_view token) {
    if (std::any_of(token.begin(), token.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == '\x7f'; })) {
        throw std::invalid_argument("The account token holds a control character.");
    }
}

// The reply of an authenticated call: 401 is a session the gateway no longer knows, any other
// status outside 2xx an error with the body's text.
void checkAuthenticatedStatus(const PelmHTTPResponse& response,
                              const std::vector<std::string>& secrets) {
    const int status = *response.statusCode;
    if (status == 401) {
        throw PelmCreditsError::unauthorized();
    }
    if (status < 200 || status > 299) {
        throw PelmCreditsError::serverError(status, gatewayReplyText(response.body, secrets));
    }
}

// The application's name as one path segment: everything a URL path allows except "/", "?"
// and "#" stays; all else is percent-encoded.
std::string encodedPathSegment(std::string_view text) {
    static constexpr std::string_view kKept = "-._~!$&'()*+,;=:@";
    static constexpr std::array<char, 16> kHex{'0', '1', '2', '3', '4', '5', '6', '7',
                                               '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    std::string encoded;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            kKept.find(c) != std::string_view::npos) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        }
    }
    return encoded;
}

std::string trimmedAppName(const std::string& app) {
    std::string trimmed = unicode::trimmed(app);
    if (trimmed.empty()) {
        throw PelmCreditsError::serverError(400, "Missing app identifier.");
    }
    return trimmed;
}

PelmSuiteJSONObject capOrNull(std::optional<double> credits) {
    return credits && *credits > 0 ? PelmSuiteJSONObject(*credits) : PelmSuiteJSONObject(nullptr);
}

// The budget the gateway answered a save with: the whole body, else its "budget" member, else
// its "app_budget" member; absent when none of them is a readable budget.
std::optional<PelmAppBudgetStatus> savedBudget(const std::string& body) {
    const std::optional<PelmSuiteJSONObject> json = parseSuiteJSON(body);
    if (!json || !json->is_object()) {
        return std::nullopt;
    }
    try {
        return PelmAppBudgetStatus::fromJSON(*json);
    } catch (const PelmSuiteDecodingError&) {
    }
    const auto member = json->contains("budget") ? json->find("budget") : json->find("app_budget");
    if (member == json->end() || !member->is_object()) {
        return std::nullopt;
    }
    try {
        return PelmAppBudgetStatus::fromJSON(*member);
    } catch (const PelmSuiteDecodingError&) {
        return std::nullopt;
    }
}

}  // namespace

PelmHTTPResponse PelmCreditsAccountManager::sendToGateway(const GatewayCall& call) const {
    const std::string base = gatewayURL();
    const std::string address = base + call.path;
    // Tokens, codes and verifiers go to https only (http only on this machine's loopback).
    if (!isAcceptedGatewayURL(base) || !PelmURLComponents::parse(address)) {
        throw PelmCreditsError::invalidGatewayURL();
    }
    PelmHTTPRequest request;
    request.method = call.method;
    request.url = address;
    request.timeout = call.deadline;
    request.totalTimeout = call.deadline;
    request.stop = call.stop;
    request.maximumBodySize = kMaximumReplyBytes;
    if (call.jsonBody) {
        request.headers.emplace_back("Content-Type", "application/json");
        request.body = *call.jsonBody;
    }
    if (call.bearerToken) {
        request.headers.emplace_back("Authorization", "Bearer " + *call.bearerToken);
        request.headers.emplace_back(appHeaderName, currentAppHeader());
    }
    PelmHTTPResponse response = session_->send(request);
    if (!response.statusCode) {
        throw PelmCreditsError::serverError(0, "No HTTP response");
    }
    return response;
}

std::string PelmCreditsAccountManager::tokenForCall(
    const std::optional<std::string>& tokenOverride) const {
    if (tokenOverride) {
        checkHeaderValue(*tokenOverride);
        return *tokenOverride;
    }
    if (std::optional<std::string> token = savedToken()) {
        return std::move(*token);
    }
    throw PelmCreditsError::notSignedIn();
}

PelmHTTPResponse PelmCreditsAccountManager::sendAuthenticated(
    GatewayCall call, const std::optional<std::string>& tokenOverride) const {
    call.bearerToken = tokenForCall(tokenOverride);
    call.secrets.push_back(*call.bearerToken);
    PelmHTTPResponse response = sendToGateway(call);
    checkAuthenticatedStatus(response, call.secrets);
    return response;
}

PelmCreditAccountProfile PelmCreditsAccountManager::fetchProfile(
    const std::optional<std::string>& tokenOverride, std::stop_token stop) const {
    const PelmHTTPResponse response = sendAuthenticated({.method = "GET",
                                                         .path = "/v1/me",
                                                         .deadline = options_.deadlines.account,
                                                         .stop = std::move(stop)},
                                                        tokenOverride);
    return PelmCreditAccountProfile::fromJSON(gatewayReplyJSON(response.body));
}

std::optional<PelmAppBudgetStatus> PelmCreditsAccountManager::saveAppBudget(
    const std::string& app, std::optional<double> dailyLimitCredits,
    std::optional<double> monthlyLimitCredits, std::optional<double> lowBalanceThresholdCredits,
    const std::optional<std::string>& tokenOverride, std::stop_token stop) const {
    const std::string token = tokenForCall(tokenOverride);
    PelmSuiteJSONObject body = PelmSuiteJSONObject::object();
    body["app"] = trimmedAppName(app);
    body["daily_limit_credits"] = capOrNull(dailyLimitCredits);
    body["monthly_limit_credits"] = capOrNull(monthlyLimitCredits);
    if (lowBalanceThresholdCredits) {
        body["low_balance_threshold_credits"] = capOrNull(lowBalanceThresholdCredits);
    }
    const PelmHTTPResponse response = sendAuthenticated({.method = "PUT",
                                                         .path = "/v1/app-budgets",
                                                         .deadline = options_.deadlines.budgets,
                                                         .jsonBody = dumpSuiteJSON(body),
                                                         .stop = std::move(stop)},
                                                        token);
    return savedBudget(response.body);
}

void PelmCreditsAccountManager::deleteAppBudget(const std::string& app,
                                                const std::optional<std::string>& tokenOverride,
                                                std::stop_token stop) const {
    const std::string token = tokenForCall(tokenOverride);
    const std::string path = "/v1/app-budgets/" + encodedPathSegment(trimmedAppName(app));
    sendAuthenticated({.method = "DELETE",
                       .path = path,
                       .deadline = options_.deadlines.budgets,
                       .stop = std::move(stop)},
                      token);
}

PelmGatewayAIModelsResponse PelmCreditsAccountManager::fetchAvailableAIProviders(
    const std::optional<std::string>& tokenOverride, std::stop_token stop) const {
    const PelmHTTPResponse response = sendAuthenticated({.method = "GET",
                                                         .path = "/v1/ai/models",
                                                         .deadline = options_.deadlines.account,
                                                         .stop = std::move(stop)},
                                                        tokenOverride);
    return PelmGatewayAIModelsResponse::fromJSON(gatewayReplyJSON(response.body));
}

void PelmCreditsAccountManager::signOut(std::stop_token stop) const {
    std::optional<std::string> token = savedToken();
    std::exception_ptr clearFailure;
    try {
        clearLocalToken(stop);
    } catch (...) {
        clearFailure = std::current_exception();
    }
    if (token) {
        try {
            sendToGateway({.method = "POST",
                           .path = "/v1/logout",
                           .deadline = options_.deadlines.signOut,
                           .bearerToken = std::move(token),
                           .stop = std::move(stop)});
        } catch (const std::exception&) {
            // The gateway is told when it can be; the local token is gone either way.
        }
    }
    if (clearFailure) {
        std::rethrow_exception(clearFailure);
    }
}

}  // namespace pelm
