#include "pelmkit/core/ai/PelmAIModelRegistry.h"

#include "pelmkit/core/net/PelmCurlHTTPSession.h"
#include "pelmkit/core/system/PelmUserDefaults.h"
#include "tests/pelmkit/PelmDrippingLoopbackPeer.h"
#include "tests/pelmkit/PelmLoopbackHTTPServer.h"
#include "tests/pelmkit/ai/CatalogFixtures.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace pelm {
namespace {

using testing::catalog;
using testing::LoopbackHTTPServer;
using testing::modelRow;
using testing::RecordedHTTPRequest;
using namespace std::chrono_literals;
using Clock = std::chrono::system_clock;

std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

class PelmAIModelRegistryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PelmUserDefaults::setShared(std::make_shared<PelmInMemoryUserDefaults>());
    }
    void TearDown() override { PelmUserDefaults::setShared(nullptr); }

    // Peers that answer get deadlines far above any run on a loaded machine, so that only the
    // cases about a time-out, which ask for short ones, can meet them.
    static PelmAIModelRegistryLimits roomyDeadlines(PelmAIModelRegistryLimits limits = {}) {
        limits.catalogTimeout = 60s;
        limits.discoveryTimeout = 60s;
        return limits;
    }
    static PelmAIModelRegistryLimits shortDeadlines(PelmAIModelRegistryLimits limits = {}) {
        limits.catalogTimeout = 300ms;
        limits.discoveryTimeout = 300ms;
        return limits;
    }

    std::unique_ptr<PelmAIModelRegistry> registry(
        const std::string& url, const PelmAIModelRegistryLimits& limits = roomyDeadlines()) {
        return std::make_unique<PelmAIModelRegistry>(
            cache_.path() / "AI", url, std::make_shared<PelmCurlHTTPSession>(),
            [this] { return now_; }, limits);
    }

    std::filesystem::path modelsFile() const { return cache_.path() / "AI" / "models.json"; }
    std::filesystem::path metaFile() const { return cache_.path() / "AI" / "sync-meta.json"; }

    test_support::ScopedEnvironmentVariable noEnvironmentURL_{"FENNIMOR_AI_MODELS_URL",
                                                              std::nullopt};
    test_support::TemporaryDirectory cache_;
    Clock::time_point now_ = Clock::from_time_t(1'750'000'000);
};

TEST_F(PelmAIModelRegistryTest, DocumentLookups) {
    PelmSuiteJSONObject first = modelRow("openai/first", "shared-name");
    first["aliases"] = {"Fast-One"};
    PelmSuiteJSONObject second = modelRow("shared-name", "second");
    second["providerId"] = "OpenAI";
    second["recommendedFor"] = {"Coding"};
    second["capabilities"]["vision"] = true;
    const PelmAIModelCatalogDocument document =
        PelmAIModelCatalogDocument::decode(catalog("v", {first, second}));

    EXPECT_TRUE(document.provider("OPENAI"));
    EXPECT_FALSE(document.provider(" openai"));
    EXPECT_EQ(document.model("  FAST-ONE \n")->id, "openai/first");
    EXPECT_EQ(document.model("shared-name")->id, "openai/first");
    EXPECT_FALSE(document.model("   "));
    EXPECT_EQ(document.filteredModels("", "", "", false, false).size(), 2u);
    EXPECT_EQ(document.filteredModels("openai", std::nullopt, std::nullopt, false, true).size(),
              1u);
    EXPECT_TRUE(document.filteredModels({}, {}, "coding", false, false).empty());
    EXPECT_EQ(document.filteredModels({}, "CLOUD", "Coding", true, false).at(0).id, "shared-name");
}

TEST_F(PelmAIModelRegistryTest, ShipsAFallbackAndBuildsAnEmptyOneWhenThatFails) {
    const PelmAIModelCatalogDocument shipped = PelmAIModelRegistry::loadBundledFallback();
    EXPECT_FALSE(shipped.models.empty());
    for (const char* provider : {"ollama", "openai", "fennimor"}) {
        EXPECT_TRUE(shipped.provider(provider)) << provider;
        EXPECT_FALSE(shipped.filteredModels(provider, {}, {}, false, false).empty()) << provider;
    }
    EXPECT_TRUE(shipped.model("fennimor-auto"));
    EXPECT_TRUE(shipped.model("llama3.2"));

    const PelmAIModelCatalogDocument builtIn = PelmAIModelRegistry::fallbackFrom("{not json");
    EXPECT_EQ(builtIn.catalogVersion, "fallback");
    EXPECT_EQ(builtIn.ttlSeconds, 21600);
    EXPECT_EQ(builtIn.source, PelmAIModelRegistry::defaultCatalogURL);
    EXPECT_TRUE(builtIn.models.empty() && builtIn.providers.empty());
    EXPECT_TRUE(decodeSuiteDate(builtIn.updatedAt));
}

TEST_F(PelmAIModelRegistryTest, ResolvesTheCatalogAddress) {
    EXPECT_EQ(PelmAIModelRegistry::resolvedCatalogURL(std::nullopt),
              PelmAIModelRegistry::defaultCatalogURL);
    PelmUserDefaults::setStandardString("com.fennimor.aiModelsURL", " https://defaults.example ");
    EXPECT_EQ(PelmAIModelRegistry::resolvedCatalogURL(std::nullopt), "https://defaults.example");
    const test_support::ScopedEnvironmentVariable environment("FENNIMOR_AI_MODELS_URL",
                                                              "https://env.example");
    EXPECT_EQ(PelmAIModelRegistry::resolvedCatalogURL("   "), "https://env.example");
    EXPECT_EQ(PelmAIModelRegistry::resolvedCatalogURL(" https://arg.example\n"),
              "https://arg.example");
}

TEST_F(PelmAIModelRegistryTest, LoadsTheCacheOrFallsBack) {
    const std::string stored = R"({"etag":"\"e\"","sourceUrl":"https://old","origin":"remote"})";
    struct Case {
        std::optional<std::string> models;
        std::optional<std::string> meta;
        PelmAICatalogOrigin origin;
        std::optional<std::string> etag;
    };
    const std::vector<Case> cases{
        {std::nullopt, stored, PelmAICatalogOrigin::bundled, std::nullopt},
        {catalog("cached", {}).dump(), stored, PelmAICatalogOrigin::bundled, std::nullopt},
        {"not json", std::nullopt, PelmAICatalogOrigin::bundled, std::nullopt},
        {catalog("cached", {modelRow("m", "m")}).dump(), std::nullopt,
         PelmAICatalogOrigin::localCache, std::nullopt},
        {catalog("cached", {modelRow("m", "m")}).dump(), stored, PelmAICatalogOrigin::remote,
         "\"e\""},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(cache_.path() / "AI");
        if (c.models) {
            writeFile(modelsFile(), *c.models);
        }
        if (c.meta) {
            writeFile(metaFile(), *c.meta);
        }
        const auto current = registry("https://catalog.example/models.json")->loadCurrent();
        EXPECT_EQ(current.meta.origin, c.origin);
        EXPECT_EQ(current.meta.etag, c.etag);
        if (c.origin == PelmAICatalogOrigin::bundled) {
            EXPECT_EQ(current.document, PelmAIModelRegistry::loadBundledFallback());
            EXPECT_EQ(current.meta.sourceUrl, "https://catalog.example/models.json");
        } else {
            EXPECT_EQ(current.document.catalogVersion, "cached");
        }
    }
}

// Download with an entity tag, then a fresh period without requests, then 304, then a forced
// download without the tag; the cache files follow.
TEST_F(PelmAIModelRegistryTest, SyncsWithAnEntityTagAndATimeToLive) {
    const std::string first = catalog("v1", {modelRow("m1", "m1")}, 60).dump();
    const std::string second = catalog("v2", {modelRow("m2", "m2")}, 60).dump();
    int served = 0;
    LoopbackHTTPServer server(
        [&](int socket, const RecordedHTTPRequest& request) {
            ++served;
            if (served == 1) {
                LoopbackHTTPServer::answering(200, first, "ETag: \"tag-1\"\r\n")(socket, request);
            } else if (served == 2) {
                LoopbackHTTPServer::answering(304, "")(socket, request);
            } else {
                LoopbackHTTPServer::answering(200, second)(socket, request);
            }
        },
        20s, 3);
    const std::string url = server.baseURL() + "/api/v1/ai/models.json";
    const auto catalogRegistry = registry(url);

    const auto downloaded = catalogRegistry->syncIfNeeded(false);
    EXPECT_TRUE(downloaded.updated);
    EXPECT_EQ(downloaded.meta.origin, PelmAICatalogOrigin::remote);
    EXPECT_EQ(downloaded.meta.etag, "\"tag-1\"");
    EXPECT_EQ(downloaded.meta.lastCheckedAt, "2025-06-15T15:06:40Z");
    EXPECT_EQ(downloaded.meta.catalogVersion, "v1");
    EXPECT_EQ(fileText(modelsFile()), first);

    // ttlSeconds 60 counts as 300.
    now_ += 299s;
    EXPECT_FALSE(catalogRegistry->syncIfNeeded(false).updated);
    EXPECT_EQ(served, 1);

    now_ += 1s;
    const auto notModified = catalogRegistry->syncIfNeeded(false);
    EXPECT_FALSE(notModified.updated);
    EXPECT_EQ(notModified.document.catalogVersion, "v1");
    EXPECT_EQ(notModified.meta.etag, "\"tag-1\"");
    EXPECT_EQ(notModified.meta.lastSyncedAt, "2025-06-15T15:06:40Z");
    EXPECT_EQ(notModified.meta.lastCheckedAt, "2025-06-15T15:11:40Z");

    const auto forced = catalogRegistry->syncIfNeeded(true);
    EXPECT_TRUE(forced.updated);
    EXPECT_EQ(forced.meta.etag, "\"tag-1\"");
    EXPECT_EQ(fileText(modelsFile()), second);

    const std::vector<RecordedHTTPRequest>& requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/api/v1/ai/models.json");
    EXPECT_EQ(requests[0].header("accept"), "application/json");
    EXPECT_EQ(requests[0].header("user-agent"), "PelmKit-AICatalog/1.0");
    EXPECT_EQ(requests[0].header("if-none-match"), std::nullopt);
    EXPECT_EQ(requests[1].header("if-none-match"), "\"tag-1\"");
    EXPECT_EQ(requests[2].header("if-none-match"), std::nullopt);

    // Pretty, sorted, without absent fields, with whole-second UTC times.
    const std::string meta = fileText(metaFile());
    const nlohmann::json metaJSON = nlohmann::json::parse(meta);
    EXPECT_EQ(metaJSON.get<PelmAIModelSyncMeta>(), forced.meta);
    EXPECT_LT(meta.find("\"catalogVersion\""), meta.find("\"etag\""));
    EXPECT_LT(meta.find("\"lastSyncedAt\""), meta.find("\"sourceUrl\""));
    EXPECT_NE(meta.find("\n  \"origin\""), std::string::npos);
    EXPECT_TRUE(std::regex_match(metaJSON["lastCheckedAt"].get<std::string>(),
                                 std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")));
    for (const auto& entry : std::filesystem::directory_iterator(cache_.path() / "AI")) {
        EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
    }
}

TEST_F(PelmAIModelRegistryTest, KeepsTheCurrentCatalogWhenADownloadIsUnusable) {
    const std::string tooBig = catalog("big", {modelRow("m", "m", std::string(4096, 'x'))}).dump();
    struct Case {
        std::string name;
        LoopbackHTTPServer::Responder responder;
    };
    const std::vector<Case> cases{
        {"server error",
         LoopbackHTTPServer::answering(500, catalog("v", {modelRow("m", "m")}).dump())},
        {"no models", LoopbackHTTPServer::answering(200, catalog("empty", {}).dump())},
        {"not a document", LoopbackHTTPServer::answering(200, R"({"models":[]})")},
        {"beyond the cap", LoopbackHTTPServer::answering(200, tooBig)},
        {"silent past the time-out",
         [](int socket, const RecordedHTTPRequest&) {
             LoopbackHTTPServer::waitForClientToLeave(socket);
         }},
    };
    PelmAIModelRegistryLimits limits;
    limits.maximumCatalogSize = 2048;
    for (const Case& c : cases) {
        LoopbackHTTPServer server(c.responder);
        const auto catalogRegistry =
            registry(server.baseURL() + "/models.json", shortDeadlines(limits));
        const auto result = catalogRegistry->syncIfNeeded(false);
        EXPECT_FALSE(result.updated) << c.name;
        EXPECT_EQ(result.meta.origin, PelmAICatalogOrigin::bundled) << c.name;
        EXPECT_EQ(result.meta.lastCheckedAt, std::nullopt) << c.name;
        EXPECT_FALSE(std::filesystem::exists(modelsFile())) << c.name;
        EXPECT_FALSE(std::filesystem::exists(metaFile())) << c.name;
    }
}

// A check stamped far ahead by a wrong clock counts as due; one a little ahead, or with a
// fraction of a second it cannot read, is judged as written.
TEST_F(PelmAIModelRegistryTest, FreshnessDistrustsCheckTimesFarInTheFuture) {
    struct Case {
        std::string lastCheckedAt;
        bool asks;
    };
    const std::vector<Case> cases{
        {"2025-06-15T15:07:40Z", false},   // a minute ahead
        {"2026-06-15T15:06:40Z", true},    // a year ahead
        {"2025-06-15T15:00:00Z", false},   // under the TTL ago
        {"2025-06-15T15:00:00.5Z", true},  // unreadable
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(cache_.path() / "AI");
        writeFile(modelsFile(), catalog("cached", {modelRow("m", "m")}).dump());
        LoopbackHTTPServer server(LoopbackHTTPServer::answering(304, ""), c.asks ? 20s : 50ms);
        const std::string url = server.baseURL() + "/models.json";
        writeFile(metaFile(), nlohmann::json{{"sourceUrl", url},
                                             {"origin", "remote"},
                                             {"etag", "\"t\""},
                                             {"lastCheckedAt", c.lastCheckedAt}}
                                  .dump());
        const auto result = registry(url)->syncIfNeeded(false);
        EXPECT_EQ(server.requests().size(), c.asks ? 1u : 0u) << c.lastCheckedAt;
        EXPECT_EQ(result.document.catalogVersion, "cached");
    }
}

// An entity tag belongs to the address it came from; another catalog host could otherwise
// answer 304 for a document it never sent.
TEST_F(PelmAIModelRegistryTest, SendsTheEntityTagOnlyToTheAddressThatGaveIt) {
    writeFile(modelsFile(), catalog("cached", {modelRow("m", "m")}).dump());
    writeFile(metaFile(), R"({"sourceUrl":"https://old.example/m.json","origin":"remote",
                              "etag":"\"old\""})");
    LoopbackHTTPServer server(
        LoopbackHTTPServer::answering(200, catalog("new", {modelRow("m", "m")}).dump()));
    EXPECT_TRUE(registry(server.baseURL() + "/models.json")->syncIfNeeded(false).updated);
    EXPECT_EQ(server.request()->header("if-none-match"), std::nullopt);
}

// The catalog lands in a file every application of the suite trusts, so only https, or http to
// this machine, is asked.
TEST_F(PelmAIModelRegistryTest, AsksOnlySecureOrLoopbackAddresses) {
    struct Refusing : PelmHTTPSession {
        PelmHTTPResponse send(const PelmHTTPRequest& request) override {
            sent.push_back(request.url);
            throw PelmHTTPTransferError("offline");
        }
        std::vector<std::string> sent;
    };
    for (const char* url :
         {"http://catalog.example/models.json", "file:///etc/passwd",
          "ftp://catalog.example/m.json", "not a url", "https://catalog.example/models.json"}) {
        auto session = std::make_shared<Refusing>();
        PelmAIModelRegistry catalogRegistry(cache_.path() / "AI", url, session);
        EXPECT_FALSE(catalogRegistry.syncIfNeeded(true).updated);
        EXPECT_EQ(session->sent.size(), std::string(url).starts_with("https") ? 1u : 0u) << url;
    }
}

TEST_F(PelmAIModelRegistryTest, AdoptsADownloadEvenWhenTheCacheCannotBeWritten) {
    writeFile(cache_.path() / "blocked", "a file where the folder should be");
    LoopbackHTTPServer server(
        LoopbackHTTPServer::answering(200, catalog("v1", {modelRow("m", "m")}).dump()));
    PelmAIModelRegistry catalogRegistry(cache_.path() / "blocked" / "AI",
                                        server.baseURL() + "/models.json",
                                        std::make_shared<PelmCurlHTTPSession>());
    const auto result = catalogRegistry.syncIfNeeded(false);
    EXPECT_TRUE(result.updated);
    EXPECT_EQ(catalogRegistry.loadCurrent().document.catalogVersion, "v1");
}

// The sync record must never name a document that is not on the disk: with the new entity tag
// beside the old file, every later 304 would keep the old catalog.
TEST_F(PelmAIModelRegistryTest, SyncRecordStaysAsItWasWhenTheCatalogCannotBeWritten) {
    const std::string stored = R"({"etag":"\"tag-1\"","origin":"remote"})";
    writeFile(metaFile(), stored);
    std::filesystem::create_directories(modelsFile() / "in the way");
    LoopbackHTTPServer server(LoopbackHTTPServer::answering(
        200, catalog("v2", {modelRow("m", "m")}).dump(), "ETag: \"tag-2\"\r\n"));
    const auto result = registry(server.baseURL() + "/models.json")->syncIfNeeded(false);
    EXPECT_TRUE(result.updated);
    EXPECT_EQ(result.meta.etag, "\"tag-2\"");
    EXPECT_EQ(fileText(metaFile()), stored);
}

TEST_F(PelmAIModelRegistryTest, DiscoversLocalModelsAndMatchesThemWithTheCatalog) {
    PelmSuiteJSONObject aliased = modelRow("llama-row", "llama-api", "Llama From Catalog");
    aliased["aliases"] = {"ollama/llama3.2"};
    const PelmSuiteJSONObject plain = modelRow("qwen-row", "Qwen-Coder", "Qwen From Catalog");
    writeFile(modelsFile(), catalog("cached", {aliased, plain}).dump());

    LoopbackHTTPServer ollama(LoopbackHTTPServer::answering(200, R"({"models":[
        {"name":"llama3.2","size":2019393189},
        {"name":""},
        {"size":5},
        {"name":"qwen-coder","size":4683087332.9},
        {"name":"huge","size":1e20},
        {"name":"flag","size":true},
        {"name":"unsized"}]})"));
    LoopbackHTTPServer lmStudio(
        LoopbackHTTPServer::answering(200, R"({"data":[{"id":"qwen-coder"},{"id":""},
        {"id":"mystery-7b"}]})"));
    const auto catalogRegistry = registry("https://catalog.example/models.json");
    const std::vector<PelmAIDiscoveredLocalModel> found =
        catalogRegistry->discoverLocalModels(ollama.baseURL() + "//", lmStudio.baseURL() + "/v1/");

    EXPECT_EQ(ollama.request()->target, "/api/tags");
    EXPECT_EQ(lmStudio.request()->target, "/v1/models");
    const PelmAIModelCatalogDocument document = catalogRegistry->loadCurrent().document;
    const std::vector<PelmAIDiscoveredLocalModel> expected{
        {"ollama/llama3.2", "ollama", "llama3.2", "Llama From Catalog", 2019393189,
         document.model("llama-row")},
        {"ollama/qwen-coder", "ollama", "qwen-coder", "Qwen From Catalog", 4683087332,
         document.model("qwen-row")},
        {"ollama/huge", "ollama", "huge", "huge (Ollama)", std::nullopt, std::nullopt},
        {"ollama/flag", "ollama", "flag", "flag (Ollama)", 1, std::nullopt},
        {"ollama/unsized", "ollama", "unsized", "unsized (Ollama)", std::nullopt, std::nullopt},
        {"lmstudio/qwen-coder", "lmstudio", "qwen-coder", "Qwen From Catalog", std::nullopt,
         document.model("qwen-row")},
        {"lmstudio/mystery-7b", "lmstudio", "mystery-7b", "mystery-7b (LM Studio)", std::nullopt,
         std::nullopt},
    };
    EXPECT_EQ(found, expected);
}

TEST_F(PelmAIModelRegistryTest, OneServerFailingLeavesTheOther) {
    struct Case {
        std::string name;
        int ollamaStatus;
        std::string ollamaBody;
        std::size_t expected;
        std::string lmStudioBody = R"({"data":[{"id":"x"}]})";
    };
    // Port 11434 is fixed: whoever binds it while Ollama is not running answers the discovery,
    // perhaps with a reply nested too deep for any reader.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::vector<Case> cases{
        {"ollama 404", 404, R"({"models":[{"name":"a"}]})", 1},
        {"one element not an object", 200, R"({"models":[{"name":"a"},"b"]})", 1},
        {"models not an array", 200, R"({"models":{"name":"a"}})", 1},
        {"not json", 200, "<html>", 1},
        {"both answer", 200, R"({"models":[{"name":"a"}]})", 2},
        {"ollama nested too deep", 200, R"({"models":[{"name":"a","details":)" + deep + "}]}", 1},
        {"lm studio nested too deep", 200, R"({"models":[{"name":"a"}]})", 1,
         R"({"data":[{"id":"x","meta":)" + deep + "}]}"},
    };
    for (const Case& c : cases) {
        LoopbackHTTPServer ollama(LoopbackHTTPServer::answering(c.ollamaStatus, c.ollamaBody));
        LoopbackHTTPServer lmStudio(LoopbackHTTPServer::answering(200, c.lmStudioBody));
        EXPECT_EQ(registry("https://c.example/m.json")
                      ->discoverLocalModels(ollama.baseURL(), lmStudio.baseURL())
                      .size(),
                  c.expected)
            << c.name;
    }
    testing::UnreachableLoopbackAddress nobody;
    testing::UnreachableLoopbackAddress nobodyEither;
    EXPECT_TRUE(registry("https://c.example/m.json")
                    ->discoverLocalModels(nobody.baseURL(), nobodyEither.baseURL())
                    .empty());
    EXPECT_TRUE(
        registry("https://c.example/m.json")->discoverLocalModels("http://bad host", "").empty());
}

// Port 11434 is fixed and any local user can bind it while Ollama is not running: a reply larger
// than a real model list ever is (1 MiB) is not read, and each server adds at most 1,000 models,
// so that the work after the transfer stays small.
TEST_F(PelmAIModelRegistryTest, DiscoveryReadsNoHugeReplyAndKeepsAThousandModelsPerServer) {
    const auto modelList = [](const char* listKey, const char* nameKey, int count) {
        nlohmann::json list = nlohmann::json::array();
        for (int i = 0; i < count; ++i) {
            list.push_back({{nameKey, "m" + std::to_string(i)}});
        }
        return nlohmann::json{{listKey, list}}.dump();
    };
    // One model, its reply padded to exactly `size` bytes.
    const auto paddedTo = [](std::size_t size) {
        std::string body = R"({"models":[{"name":"a","pad":""}]})";
        body.insert(body.size() - 4, size - body.size(), 'x');
        return body;
    };
    struct Case {
        const char* name;
        std::string ollamaBody;
        std::string lmStudioBody;
        std::size_t ollamaModels;
        std::size_t lmStudioModels;
    };
    constexpr std::size_t mebibyte = 1024 * 1024;
    const Case cases[] = {
        {"a reply of 1 MiB", paddedTo(mebibyte), modelList("data", "id", 1), 1, 1},
        {"a reply of 1 MiB and a byte", paddedTo(mebibyte + 1), modelList("data", "id", 1), 0, 1},
        {"1,500 models from each server", modelList("models", "name", 1500),
         modelList("data", "id", 1500), 1000, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHTTPServer ollama(LoopbackHTTPServer::answering(200, c.ollamaBody));
        LoopbackHTTPServer lmStudio(LoopbackHTTPServer::answering(200, c.lmStudioBody));
        // The roomy deadlines leave time enough for the whole reply on a busy machine: only the
        // caps may cut it short.
        const std::vector<PelmAIDiscoveredLocalModel> found =
            registry("https://c.example/m.json")
                ->discoverLocalModels(ollama.baseURL(), lmStudio.baseURL());
        ASSERT_EQ(found.size(), c.ollamaModels + c.lmStudioModels);
        const auto fromOllama = std::count_if(found.begin(), found.end(), [](const auto& model) {
            return model.providerId == "ollama";
        });
        EXPECT_EQ(static_cast<std::size_t>(fromOllama), c.ollamaModels);
        EXPECT_EQ(found.back().apiModelId, "m" + std::to_string(c.lmStudioModels - 1));
    }
}

// "Not modified" answers only a request that named the document it has (If-None-Match): to any
// other request it says nothing about what this address serves, and the old host's document
// must not pass for the new one's.
TEST_F(PelmAIModelRegistryTest, A304CountsOnlyForARequestWithAnEntityTag) {
    struct Case {
        const char* name;
        bool storedForThisAddress;
        bool force;
        bool accepted;
    };
    const Case cases[] = {
        {"tag sent", true, false, true},
        {"address changed", false, false, false},
        {"forced", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(cache_.path() / "AI");
        LoopbackHTTPServer server(LoopbackHTTPServer::answering(304, ""));
        const std::string url = server.baseURL() + "/models.json";
        writeFile(modelsFile(), catalog("old-host", {modelRow("m", "m")}).dump());
        const std::string stored = nlohmann::json{
            {"sourceUrl", c.storedForThisAddress ? url : "https://old.example/m"},
            {"origin", "remote"},
            {"etag", "\"old\""}}.dump();
        writeFile(metaFile(), stored);
        const auto result = registry(url)->syncIfNeeded(c.force);
        ASSERT_EQ(server.requests().size(), 1u);
        EXPECT_EQ(server.request()->header("if-none-match").has_value(), c.accepted);
        EXPECT_FALSE(result.updated);
        EXPECT_EQ(result.meta.lastCheckedAt.has_value(), c.accepted);
        EXPECT_EQ(result.meta.sourceUrl == url, c.storedForThisAddress || c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(fileText(metaFile()), stored);
        }
    }
}

// A catalog document or a cache file nested a hundred thousand levels deep is one that does not
// decode: the download is not adopted or stored, the cache falls back, and nothing crashes.
TEST_F(PelmAIModelRegistryTest, DocumentsNestedTooDeepAreNeitherAdoptedNorTrusted) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    PelmAIModelRegistryLimits roomy;
    roomy.maximumCatalogSize = 1024 * 1024;
    std::string hostile = catalog("deep", {modelRow("m", "m")}).dump();
    hostile.insert(hostile.rfind('}'), R"(,"extra":)" + deep);

    LoopbackHTTPServer server(LoopbackHTTPServer::answering(200, hostile));
    const auto downloaded =
        registry(server.baseURL() + "/models.json", roomyDeadlines(roomy))->syncIfNeeded(true);
    EXPECT_FALSE(downloaded.updated);
    EXPECT_EQ(downloaded.meta.origin, PelmAICatalogOrigin::bundled);
    EXPECT_FALSE(std::filesystem::exists(modelsFile()));

    writeFile(modelsFile(), hostile);
    EXPECT_EQ(
        registry("https://c.example/m.json", roomyDeadlines(roomy))->loadCurrent().meta.origin,
        PelmAICatalogOrigin::bundled);

    writeFile(modelsFile(), catalog("cached", {modelRow("m", "m")}).dump());
    writeFile(metaFile(),
              R"({"sourceUrl":"https://c.example/m.json","origin":"remote","etag":)" + deep + "}");
    const auto current = registry("https://c.example/m.json", roomyDeadlines(roomy))->loadCurrent();
    EXPECT_EQ(current.meta.origin, PelmAICatalogOrigin::localCache);
    EXPECT_EQ(current.meta.etag, std::nullopt);
}

// The time-outs are totals: peers that drip their replies, so that no idle time-out fires,
// hold neither the catalog download nor the discovery of local servers.
TEST_F(PelmAIModelRegistryTest, DrippingPeersHoldNeitherTheCatalogNorDiscovery) {
    testing::DrippingLoopbackPeer catalogPeer;
    const auto result =
        registry(catalogPeer.baseURL() + "/models.json", shortDeadlines())->syncIfNeeded(true);
    EXPECT_FALSE(result.updated);
    EXPECT_EQ(result.meta.origin, PelmAICatalogOrigin::bundled);

    testing::DrippingLoopbackPeer ollama;
    testing::DrippingLoopbackPeer lmStudio;
    EXPECT_TRUE(registry("https://c.example/m.json", shortDeadlines())
                    ->discoverLocalModels(ollama.baseURL(), lmStudio.baseURL())
                    .empty());
    for (testing::DrippingLoopbackPeer* peer : {&catalogPeer, &ollama, &lmStudio}) {
        const auto connections = peer->endedConnections(1);
        ASSERT_EQ(connections.size(), 1u);
        EXPECT_TRUE(connections[0].clientLeftEarly) << connections[0].request.target;
    }
}

}  // namespace
}  // namespace pelm
