#pragma once

#include "pelmkit/core/credits/PelmCreditsAccountManager.h"
#include "pelmkit/core/credits/PelmCreditsError.h"
#include "pelmkit/core/net/PelmCurlHTTPSession.h"
#include "tests/pelmkit/credits/CreditsTestEnvironment.h"
#include "tests/pelmkit/credits/LoopbackGateway.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

// An account manager that talks to a loopback gateway of our own through the real libcurl
// session, keeps its token file in the test home, and records the addresses it would open in
// the browser instead of opening them.
class CreditsGatewayFixture : public CreditsTestEnvironment {
  protected:
    pelm::PelmCreditsAccountManager::Options managerOptions() {
        pelm::PelmCreditsAccountManager::Options options;
        options.openBrowser = [this](const std::string& address) {
            const std::lock_guard<std::mutex> guard(openedLock_);
            opened_.push_back(address);
        };
        options.loopback.minimumWait = std::chrono::milliseconds(50);
        options.loopback.clientReadBudget = std::chrono::milliseconds(500);
        return options;
    }

    pelm::PelmCreditsAccountManager manager(
        std::optional<std::string> gateway = std::nullopt,
        std::optional<pelm::PelmCreditsAccountManager::Options> options = std::nullopt) {
        return pelm::PelmCreditsAccountManager(accountFolder(), std::nullopt,
                                               gateway ? *gateway : gateway_.baseURL(),
                                               std::make_shared<pelm::PelmCurlHTTPSession>(),
                                               options ? std::move(*options) : managerOptions());
    }

    std::shared_ptr<pelm::PelmCreditsAccountManager> sharedManager() {
        return std::make_shared<pelm::PelmCreditsAccountManager>(
            accountFolder(), std::nullopt, gateway_.baseURL(),
            std::make_shared<pelm::PelmCurlHTTPSession>(), managerOptions());
    }

    std::filesystem::path accountFolder() const { return home_.root() / "account"; }
    std::filesystem::path accountFile() const { return accountFolder() / "account.json"; }
    std::string tokenKey() const { return "account-token " + gateway_.baseURL(); }

    // The token file's entry for the loopback gateway; absent without a file or entry.
    std::optional<std::string> storedToken() const {
        const std::string text = readFile(accountFile());
        if (text.empty()) {
            return std::nullopt;
        }
        const nlohmann::json json = nlohmann::json::parse(text);
        return json.contains(tokenKey()) ? std::optional(json[tokenKey()].get<std::string>())
                                         : std::nullopt;
    }

    // The text of the PelmCreditsError that `call` throws; a call that throws none fails.
    static std::string creditsErrorText(const std::function<void()>& call) {
        try {
            call();
        } catch (const pelm::PelmCreditsError& error) {
            return error.errorDescription();
        }
        ADD_FAILURE() << "no PelmCreditsError";
        return {};
    }

    std::vector<std::string> opened() {
        const std::lock_guard<std::mutex> guard(openedLock_);
        return opened_;
    }

    LoopbackGateway gateway_;
    std::mutex openedLock_;
    std::vector<std::string> opened_;
};

}  // namespace test_support
