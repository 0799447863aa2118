#include "pelmkit/core/ai/PelmCreditsGatewayAccount.h"

#include "pelmkit/core/ai/PelmAIClient.h"
#include "pelmkit/core/credits/PelmCreditsAccountStore.h"
#include "pelmkit/core/net/PelmCurlHTTPSession.h"
#include "tests/pelmkit/PelmLoopbackHTTPServer.h"
#include "tests/support/IsolatedHomeEnvironment.h"
#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace pelm {
namespace {

using testing::LoopbackHTTPServer;

// The test's main thread: work waits in a queue until the test runs it.
class QueuedMainThread : public PelmMainThreadDispatcher {
  public:
    void dispatch(std::function<void()> work) override { queued.push_back(std::move(work)); }
    void runQueued() {
        for (auto& work : std::exchange(queued, {})) {
            work();
        }
    }
    std::vector<std::function<void()>> queued;
};

// End to end over the credits account: the token saved in its account file for its gateway goes
// to that gateway, and the reply's balance reaches the shared account store on its main thread.
TEST(PelmCreditsGatewayAccount, CarriesTheSavedTokenAndHandsTheBalanceToTheSharedStore) {
    auto mainThread = std::make_shared<QueuedMainThread>();
    PelmCreditsAccountStore::setSharedMainThread(mainThread);
    LoopbackHTTPServer gateway(
        LoopbackHTTPServer::answering(200, R"({"choices":[{"message":{"content":"ok"}}],
                 "fennimor_billing":{"available_micros":2500000,"credits_available":2500}})"));
    test_support::TemporaryDirectory folder;
    const PelmCreditsAccountManager manager(folder.path() / "account", std::nullopt,
                                            gateway.baseURL(), nullptr);
    manager.saveToken("  file-token\n");
    const PelmAIClient chat(
        std::make_shared<PelmCurlHTTPSession>(),
        std::make_shared<PelmCreditsGatewayAccount>(
            manager, PelmCreditsGatewayAccount::sharedStoreReceiver(mainThread)),
        {});

    EXPECT_EQ(chat.complete("s", "u",
                            {PelmAIProvider::fennimorCredits,
                             gateway.baseURL() + "/v1/ai/chat/completions", "fennimor-auto"},
                            std::nullopt),
              "ok");
    EXPECT_EQ(gateway.request()->header("authorization"), "Bearer file-token");
    EXPECT_EQ(gateway.request()->header("x-quastle-app"),
              PelmCreditsAccountManager::currentAppHeader());

    // Nothing of the store changes off its main thread.
    EXPECT_EQ(mainThread->queued.size(), 1u);
    EXPECT_FALSE(PelmCreditsAccountStore::shared().profile());
    mainThread->runQueued();
    ASSERT_TRUE(PelmCreditsAccountStore::shared().profile());
    EXPECT_EQ(PelmCreditsAccountStore::shared().profile()->availableMicros, 2'500'000);
}

}  // namespace
}  // namespace pelm
