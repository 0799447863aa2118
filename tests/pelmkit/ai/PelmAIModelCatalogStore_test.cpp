#include "pelmkit/core/ai/PelmAIModelCatalogStore.h"

#include "pelmkit/core/net/PelmCurlHTTPSession.h"
#include "pelmkit/core/system/PelmUserDefaults.h"
#include "tests/pelmkit/PelmDrippingLoopbackPeer.h"
#include "tests/pelmkit/PelmLoopbackHTTPServer.h"
#include "tests/pelmkit/ai/CatalogFixtures.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace pelm {
namespace {

using testing::catalog;
using testing::LoopbackHTTPServer;
using testing::modelRow;
using testing::RecordedHTTPRequest;
using Property = PelmAIModelCatalogStore::Property;
using namespace std::chrono_literals;

class PelmAIModelCatalogStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PelmUserDefaults::setShared(std::make_shared<PelmInMemoryUserDefaults>());
    }
    void TearDown() override { PelmUserDefaults::setShared(nullptr); }

    // Peers that answer get deadlines far above any run on a loaded machine; only the test
    // against peers that never finish asks for short ones.
    static PelmAIModelRegistryLimits roomyDeadlines() {
        PelmAIModelRegistryLimits limits;
        limits.catalogTimeout = 120s;
        limits.discoveryTimeout = 120s;
        return limits;
    }
    static PelmAIModelRegistryLimits shortDeadlines() {
        PelmAIModelRegistryLimits limits;
        limits.catalogTimeout = 300ms;
        limits.discoveryTimeout = 300ms;
        return limits;
    }

    std::shared_ptr<PelmAIModelRegistry> registry(
        const std::string& url, const PelmAIModelRegistryLimits& limits = roomyDeadlines()) {
        return std::make_shared<PelmAIModelRegistry>(
            cache_.path(), url, std::make_shared<PelmCurlHTTPSession>(), nullptr, limits);
    }

    void countChanges(PelmAIModelCatalogStore& store) {
        store.setChangeObserver([this](Property property) { ++changes_[property]; });
    }

    test_support::ScopedEnvironmentVariable environmentURL_{"FENNIMOR_AI_MODELS_URL",
                                                            "https://override.example/m.json"};
    test_support::TemporaryDirectory cache_;
    std::map<Property, int> changes_;
};

TEST_F(PelmAIModelCatalogStoreTest, StartsWithTheShippedCatalogAndTheDefaultAddress) {
    const PelmAIModelCatalogStore store(registry("https://catalog.example/models.json"));
    EXPECT_EQ(store.document(), PelmAIModelRegistry::loadBundledFallback());
    EXPECT_EQ(store.meta(),
              (PelmAIModelSyncMeta{.sourceUrl = std::string(PelmAIModelRegistry::defaultCatalogURL),
                                   .origin = PelmAICatalogOrigin::bundled}));
    EXPECT_TRUE(store.discoveredLocalModels().empty());
    EXPECT_FALSE(store.isSyncing());
}

TEST_F(PelmAIModelCatalogStoreTest, RefreshPublishesTheRegistrysCatalogAndLocalModels) {
    // The first download succeeds and the second fails.
    int downloads = 0;
    LoopbackHTTPServer catalogHost(
        [&downloads](int socket, const RecordedHTTPRequest& request) {
            const bool first = ++downloads == 1;
            LoopbackHTTPServer::answering(first ? 200 : 500,
                                          first ? catalog("v9", {modelRow("m", "m")}).dump() : "")(
                socket, request);
        },
        20s, 2);
    LoopbackHTTPServer ollama(
        LoopbackHTTPServer::answering(200, R"({"models":[{"name":"m","size":7}]})"));
    testing::UnreachableLoopbackAddress noLMStudio;
    PelmAIModelCatalogStore store(registry(catalogHost.baseURL() + "/models.json"),
                                  ollama.baseURL(), noLMStudio.baseURL());
    countChanges(store);
    store.refresh(false, true);

    EXPECT_EQ(store.document().catalogVersion, "v9");
    EXPECT_EQ(store.meta().origin, PelmAICatalogOrigin::remote);
    ASSERT_EQ(store.discoveredLocalModels().size(), 1u);
    EXPECT_EQ(store.discoveredLocalModels()[0].displayName, "Model");
    EXPECT_FALSE(store.isSyncing());
    EXPECT_EQ(changes_, (std::map<Property, int>{{Property::isSyncing, 2},
                                                 {Property::document, 2},
                                                 {Property::meta, 2},
                                                 {Property::discoveredLocalModels, 1}}));

    // Without discovery the local list stays; a failed download leaves what was published.
    changes_.clear();
    store.refresh(true, false);
    EXPECT_EQ(catalogHost.requests().size(), 2u);
    EXPECT_EQ(store.document().catalogVersion, "v9");
    EXPECT_EQ(store.discoveredLocalModels().size(), 1u);
    EXPECT_EQ(changes_.count(Property::discoveredLocalModels), 0u);
}

// A refresh asked for while one runs returns at once and changes nothing.
TEST_F(PelmAIModelCatalogStoreTest, DropsARefreshAskedForDuringAnother) {
    std::atomic<bool> release = false;
    LoopbackHTTPServer slowHost([&](int socket, const RecordedHTTPRequest& request) {
        while (!release) {
            std::this_thread::sleep_for(5ms);
        }
        LoopbackHTTPServer::answering(200, catalog("slow", {modelRow("m", "m")}).dump())(socket,
                                                                                         request);
    });
    PelmAIModelCatalogStore store(
        std::make_shared<PelmAIModelRegistry>(cache_.path(), slowHost.baseURL() + "/models.json",
                                              std::make_shared<PelmCurlHTTPSession>()));
    std::thread first([&] { store.refresh(false, false); });
    while (!store.isSyncing()) {
        std::this_thread::sleep_for(1ms);
    }
    countChanges(store);
    store.refresh(true, true);
    EXPECT_TRUE(changes_.empty());
    release = true;
    first.join();
    EXPECT_EQ(store.document().catalogVersion, "slow");
    EXPECT_FALSE(store.isSyncing());
}

// A refresh against peers that drip their replies ends (the registry's deadlines are totals)
// and leaves the flag down, so the next one is not dropped.
TEST_F(PelmAIModelCatalogStoreTest, ARefreshHeldByDrippingPeersEndsAndTheNextOneRuns) {
    testing::DrippingLoopbackPeer catalogHost;
    testing::DrippingLoopbackPeer ollama;
    testing::UnreachableLoopbackAddress noLMStudio;
    PelmAIModelCatalogStore store(
        registry(catalogHost.baseURL() + "/models.json", shortDeadlines()), ollama.baseURL(),
        noLMStudio.baseURL());
    store.refresh(true, true);
    EXPECT_FALSE(store.isSyncing());
    EXPECT_TRUE(store.discoveredLocalModels().empty());
    countChanges(store);
    store.refresh(false, false);
    EXPECT_EQ(changes_[Property::isSyncing], 2);
    EXPECT_TRUE(catalogHost.endedConnections(1).at(0).clientLeftEarly);
    EXPECT_TRUE(ollama.endedConnections(1).at(0).clientLeftEarly);
}

// Whatever ends a refresh early (here an observer that throws) still lowers the flag; a flag
// left up would drop every later refresh.
TEST_F(PelmAIModelCatalogStoreTest, ARefreshThatFailsStillLowersItsFlag) {
    testing::UnreachableLoopbackAddress nobody;
    PelmAIModelCatalogStore store(registry(nobody.baseURL() + "/models.json"));
    store.setChangeObserver([](Property property) {
        if (property == Property::meta) {
            throw std::runtime_error("observer failed");
        }
    });
    EXPECT_THROW(store.refresh(false, false), std::runtime_error);
    EXPECT_FALSE(store.isSyncing());
    countChanges(store);
    store.refresh(false, false);
    EXPECT_EQ(changes_[Property::isSyncing], 2);
}

}  // namespace
}  // namespace pelm
