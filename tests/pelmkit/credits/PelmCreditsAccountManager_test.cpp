/*
 * Tests how the account manager finds its files and gateway, and how it stores the token. The
 * fixture supplies a throwaway home, a clean environment and in-memory user defaults. Managers are
 * cheap values built per call over the same folders, so each test works through the files rather
 * than through shared objects. Tokens live in a JSON object, beside other members the manager must
 * keep, under a key that joins "account-token" with the gateway address; an existing legacy file
 * is updated in step with the primary one.
 */
#include "pelmkit/core/credits/PelmCreditsAccountManager.h"

#include "pelmkit/core/files/PelmApplicationSupport.h"
#include "pelmkit/core/log/PelmAppLogger.h"
#include "pelmkit/core/system/PelmUserDefaults.h"
#include "pelmkit/core/version/PelmBundle.h"
#include "tests/pelmkit/credits/CreditsTestEnvironment.h"
#include "tests/support/ScopedUmask.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace pelm {
namespace {

namespace fs = std::filesystem;
using test_support::readFile;
using test_support::ScopedEnvironmentVariable;
using test_support::ScopedUmask;
using test_support::writeFile;

// Passed as the explicit gateway, so token keys in these tests end with this address.
constexpr const char* kGateway = "https://gateway.test";

// A test home, no overrides in the environment and empty in-memory user defaults.
class PelmCreditsAccountManagerTest : public test_support::CreditsTestEnvironment {
  protected:
    // Writes the gateway address to the user defaults under the key the manager reads when no
    // gateway is passed.
    void storeGatewayDefault(const std::string& value) {
        defaults_->setString(PelmUserDefaults::applicationDomain(),
                             std::string(PelmCreditsAccountManager::gatewayURLDefaultsKey), value);
    }

    fs::path primaryFolder() const { return home_.root() / "account"; }
    fs::path legacyFolder() const { return home_.root() / "legacy"; }
    fs::path primaryFile() const { return primaryFolder() / "account.json"; }
    fs::path legacyFile() const { return legacyFolder() / "account.json"; }

    // Builds a manager over this test's primary and legacy folders with an explicit gateway.
    PelmCreditsAccountManager manager(const std::string& gateway = kGateway) const {
        return PelmCreditsAccountManager(primaryFolder(), legacyFolder(), gateway, nullptr);
    }

    // After writing, the containing folder is limited to owner access before the manager touches
    // the file.
    static void writePrivate(const fs::path& file, const std::string& bytes) {
        writeFile(file, bytes);
        fs::permissions(file.parent_path(), fs::perms::owner_all);
    }

    static nlohmann::json jsonOf(const fs::path& file) {
        return nlohmann::json::parse(readFile(file));
    }
};

TEST_F(PelmCreditsAccountManagerTest, AccountFilesFollowTheArgumentsThenTheEnvironment) {
    const fs::path support = home_.dataHome();
    struct Case {
        const char* name;
        std::optional<fs::path> accountDirectory;
        std::optional<fs::path> legacyDirectory;
        std::optional<std::string> fennimorVariable;
        std::optional<std::string> tarrowinVariable;
        fs::path primary;
        std::optional<fs::path> legacy;
    };
    // Explicit folders beat the environment, but a legacy folder without a primary one is ignored
    // and both default paths are used. The suite's own variable is taken verbatim, blanks
    // included, and then no legacy file is used. A blank one falls back to the defaults without
    // consulting the other variable, which is used only when the suite's own is unset.
    const Case cases[] = {
        {"folders given", "/a", "/b", "/env", std::nullopt, "/a/account.json", "/b/account.json"},
        {"legacy only with a folder", std::nullopt, "/b", std::nullopt, std::nullopt,
         support / "Fennimor/account.json", support / "com.tarrowin.tarrowin/account.json"},
        {"suite variable, untrimmed", std::nullopt, std::nullopt, " /env ", "/other",
         " /env /account.json", std::nullopt},
        {"blank suite variable hides the other", std::nullopt, std::nullopt, "  ", "/other",
         support / "Fennimor/account.json", support / "com.tarrowin.tarrowin/account.json"},
        {"other product's variable", std::nullopt, std::nullopt, std::nullopt, "/other",
         "/other/account.json", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each variable is set for this case only, or left unset when the case gives none.
        ScopedEnvironmentVariable fennimor("FENNIMOR_ACCOUNT_DIR", c.fennimorVariable);
        ScopedEnvironmentVariable tarrowin("TARROWIN_ACCOUNT_DIR", c.tarrowinVariable);
        const PelmCreditsAccountManager account(c.accountDirectory, c.legacyDirectory, std::nullopt,
                                                nullptr);
        EXPECT_EQ(account.primaryAccountFile(), c.primary);
        EXPECT_EQ(account.legacyTarrowinAccountFile(), c.legacy);
    }
}

TEST_F(PelmCreditsAccountManagerTest, GatewayAddressIsTheFirstCandidateThatIsNotBlank) {
    struct Case {
        const char* name;
        std::optional<std::string> override;
        std::optional<std::string> environment;
        std::optional<std::string> stored;
        std::string expected;
    };
    const Case cases[] = {
        {"override trimmed of blanks and slashes", " https://o.test/ \n", "https://e.test",
         "https://s.test", "https://o.test"},
        {"blank override falls through", "  ", "https://e.test/", std::nullopt, "https://e.test"},
        {"user default", std::nullopt, "\t", "https://s.test", "https://s.test"},
        {"built-in", std::nullopt, std::nullopt, std::nullopt, "https://api.fennimor.com"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnvironmentVariable variable("FENNIMOR_API_URL", c.environment);
        // A case without a stored default removes it, so an earlier case's value cannot leak in.
        if (c.stored) {
            storeGatewayDefault(*c.stored);
        } else {
            defaults_->removeObject(PelmUserDefaults::applicationDomain(),
                                    std::string(PelmCreditsAccountManager::gatewayURLDefaultsKey));
        }
        EXPECT_EQ(PelmCreditsAccountManager::resolvedGatewayURL(c.override), c.expected);
    }
}

TEST_F(PelmCreditsAccountManagerTest, TokensGoOnlyToSecureOrLoopbackGateways) {
    struct Case {
        const char* address;
        bool accepted;
    };
    const Case cases[] = {
        {"https://api.fennimor.com", true},
        {"http://127.0.0.1:8080", true},
        {"http://localhost:1", true},
        {"http://api.fennimor.com", false},
        {"ftp://api.fennimor.com", false},
        {"file:///etc", false},
        {"https://", false},
        {"not an address", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PelmCreditsAccountManager::isAcceptedGatewayURL(c.address), c.accepted)
            << c.address;
    }
}

TEST_F(PelmCreditsAccountManagerTest, AppHeaderNamesTheProgramAndItsVersion) {
    // The header is the process name, the bundle version and the platform, joined as shown.
    EXPECT_EQ(PelmCreditsAccountManager::currentAppHeader(),
              PelmBundle::processName() + "/1.0.0 macOS");
}

TEST_F(PelmCreditsAccountManagerTest, PortalPagesFollowTheLanguage) {
    struct Case {
        std::string base;
        PelmLanguage language;
        std::optional<std::string> topUp;
        std::optional<std::string> budgets;
    };
    // Turkish gets its own page paths, and other languages fall back to the English ones under
    // /en. A trailing slash on the base is not doubled, while a base ending in a blank yields no
    // page at all.
    const Case cases[] = {
        {"https://p.test/", PelmLanguage::tr, "https://p.test/kredi", "https://p.test/kullanim"},
        {"https://p.test", PelmLanguage::de, "https://p.test/en/credits",
         "https://p.test/en/usage"},
        {"https://p.test/ ", PelmLanguage::en, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        EXPECT_EQ(PelmCreditsAccountManager::topUpURL(c.base, c.language), c.topUp);
        EXPECT_EQ(PelmCreditsAccountManager::budgetsURL(c.base, c.language), c.budgets);
    }
}

TEST_F(PelmCreditsAccountManagerTest, SavedTokenIsTrimmedAndBoundToTheGateway) {
    // Surrounding whitespace is trimmed before saving, and the key names the gateway, so a manager
    // for another gateway finds nothing.
    manager().saveToken("  tok-123\n");
    EXPECT_EQ(manager().savedToken(), "tok-123");
    EXPECT_EQ(jsonOf(primaryFile()),
              nlohmann::json({{"account-token https://gateway.test", "tok-123"}}));
    EXPECT_EQ(manager("https://other.test").savedToken(), std::nullopt);
}

TEST_F(PelmCreditsAccountManagerTest, TokenFromTheUserDefaultGatewayIsLookedUpAfresh) {
    // With no gateway given, the manager reads the user default on each call, so the key it uses
    // follows the stored value.
    const PelmCreditsAccountManager account(primaryFolder(), std::nullopt, std::nullopt, nullptr);
    storeGatewayDefault("https://first.test");
    account.saveToken("tok-1");
    storeGatewayDefault("https://second.test");
    EXPECT_EQ(account.savedToken(), std::nullopt);
    storeGatewayDefault("https://first.test");
    EXPECT_EQ(account.savedToken(), "tok-1");
}

TEST_F(PelmCreditsAccountManagerTest, BlankOrMalformedTokensAreRefusedWithoutTouchingTheFile) {
    writePrivate(primaryFile(), R"({"other": "kept"})");
    // Empty, whitespace-only, inner blanks, a line break and non-ASCII bytes are each refused with
    // invalid_argument, and the file stays byte for byte as written.
    for (const char* token : {"", " \n\t", "tok en", "tok\r\nX-Evil: 1", "t\xc3\xb6k"}) {
        // The trace shows only the length, so the raw token bytes never reach the test output.
        SCOPED_TRACE(::testing::PrintToString(std::string(token).size()));
        EXPECT_THROW(manager().saveToken(token), std::invalid_argument);
    }
    EXPECT_EQ(readFile(primaryFile()), R"({"other": "kept"})");
}

TEST_F(PelmCreditsAccountManagerTest, RefusalTextNeverQuotesTheToken) {
    try {
        manager().saveToken("secret value");
        FAIL() << "a token with a blank was saved";
    } catch (const std::invalid_argument& error) {
        // The refusal message must not contain any part of the token.
        EXPECT_EQ(std::string(error.what()).find("secret"), std::string::npos);
    }
}

TEST_F(PelmCreditsAccountManagerTest, OtherMembersSurviveSaveAndClearWhateverTheirType) {
    // Members of any JSON type, nested arrays and null included, come back unchanged after a save
    // followed by a clear.
    writePrivate(primaryFile(), R"({"other": "kept", "count": 3, "nested": {"a": [1, null]}})");
    manager().saveToken("tok-1");
    EXPECT_EQ(manager().savedToken(), "tok-1");
    manager().clearLocalToken();
    EXPECT_EQ(
        jsonOf(primaryFile()),
        nlohmann::json::parse(R"({"other": "kept", "count": 3, "nested": {"a": [1, null]}})"));
}

TEST_F(PelmCreditsAccountManagerTest, UnreadableFileIsLeftAloneAndTheSaveFails) {
    // Text that is not JSON, a top-level array and an invalid UTF-8 byte all make the save throw
    // filesystem_error. Each leaves the file untouched and reads back as no token.
    for (const char* content : {"not json", "[1, 2]", "{\"a\": \xff}"}) {
        SCOPED_TRACE(content);
        writePrivate(primaryFile(), content);
        EXPECT_THROW(manager().saveToken("tok-1"), fs::filesystem_error);
        EXPECT_EQ(readFile(primaryFile()), content);
        EXPECT_EQ(manager().savedToken(), std::nullopt);
    }
}

TEST_F(PelmCreditsAccountManagerTest, BlankPrimaryValueFallsBackToTheLegacyFile) {
    // A primary value made only of blanks counts as absent, so the lookup goes on to the legacy
    // file.
    writePrivate(primaryFile(), R"({"account-token https://gateway.test": "  "})");
    writePrivate(legacyFile(), R"({"account-token https://gateway.test": "legacy-tok"})");
    EXPECT_EQ(manager().savedToken(), "legacy-tok");
}

TEST_F(PelmCreditsAccountManagerTest, LegacyFileIsKeptInStepOnlyWhenItExists) {
    manager().saveToken("tok-1");
    // Saving does not create the legacy folder when none exists.
    EXPECT_FALSE(fs::exists(legacyFolder()));

    writePrivate(legacyFile(), R"({"theirs": "x"})");
    manager().saveToken("tok-2");
    // An existing legacy file gets the token beside its own members, and clearing removes just
    // that key again.
    EXPECT_EQ(jsonOf(legacyFile()),
              nlohmann::json({{"theirs", "x"}, {"account-token https://gateway.test", "tok-2"}}));

    manager().clearLocalToken();
    EXPECT_EQ(jsonOf(legacyFile()), nlohmann::json({{"theirs", "x"}}));
    EXPECT_EQ(manager().savedToken(), std::nullopt);
}

TEST_F(PelmCreditsAccountManagerTest, ClearWithoutTheKeyRewritesNothing) {
    writePrivate(primaryFile(), R"({"other": "kept"})");
    struct stat before {};
    ASSERT_EQ(::stat(primaryFile().c_str(), &before), 0);
    manager().clearLocalToken();
    struct stat after {};
    ASSERT_EQ(::stat(primaryFile().c_str(), &after), 0);
    // The same inode shows the file was not replaced: with no token key to remove, clearing leaves
    // the file as it was.
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(readFile(primaryFile()), R"({"other": "kept"})");
}

// Under the umask of 002 many desktops set, the first program of the suite to write anything
// (here the application log) made the shared folder 0775, and from then on the token file
// refused it: every sign-in failed after the gateway had redeemed its code.
TEST_F(PelmCreditsAccountManagerTest, SavesTheTokenAfterOtherCodeMadeTheSharedFolder) {
    const ScopedUmask umask(002);
    // The logger writes under the shared folder first, creating it while the 002 umask is in
    // force.
    PelmAppLogger log(
        "Dovrel", std::nullopt, 4096, 1, {},
        [](PelmLogLevel, const std::string&, const std::string&, const std::string&) {});
    log.info("launched", "lifecycle");
    ASSERT_TRUE(fs::is_directory(fennimorDirectory() / "Dovrel" / "logs"));

    const PelmCreditsAccountManager account(std::nullopt, std::nullopt, kGateway, nullptr);
    // With no folders given, the token file sits directly in the shared folder the logger made.
    ASSERT_EQ(account.primaryAccountFile(), fennimorDirectory() / "account.json");
    EXPECT_NO_THROW(account.saveToken("token-after-the-log"));
    EXPECT_EQ(account.savedToken(), "token-after-the-log");
}

}  // namespace
}  // namespace pelm
