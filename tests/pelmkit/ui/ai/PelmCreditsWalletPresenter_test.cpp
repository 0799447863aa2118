/*
 * Checks the wallet panel that PelmCreditsWalletPresenter::present builds from an account
 * snapshot. When a profile exists, the panel shows the account: balance, dollar estimate, held
 * credits and email. Otherwise it shows the introduction, the last error and the health colour.
 */
#include "pelmkit/ui/ai/PelmCreditsWalletPresenter.h"

#include "pelmkit/core/credits/PelmCreditsAccountManager.h"
#include "pelmkit/ui/design/PelmGlassTokens.h"
#include "tests/pelmkit/ui/ai/CreditsSnapshots.h"

#include <gtest/gtest.h>

namespace pelm {
namespace {

using test_support::signedInAccount;

TEST(PelmCreditsWalletPresenter, ShowsBalanceDollarsHeldAndEmail) {
    // Held credits are scaled like the balance, so 1,500,000 shows as 1,500, without the cr
    // suffix.
    PelmCreditsAccountSnapshot held = signedInAccount(2'500'000);
    held.profile->heldMicros = 1'500'000;
    // A unit below 1 acts as 1, so the balance shows unscaled as 2,500,000 cr while the dollar
    // estimate still reads $2.50. The empty email yields no email line.
    PelmCreditsAccountSnapshot bare = signedInAccount(2'500'000, -3);
    bare.profile->email = "";
    struct Case {
        const char* name;
        PelmCreditsAccountSnapshot account;
        PelmLanguage language;
        std::string balance;
        std::string dollars;
        std::optional<std::string> email;
        std::optional<std::string> heldText;
    };
    const Case cases[] = {
        {"plain", signedInAccount(2'500'000), PelmLanguage::en, "2,500 cr", "≈ $2.50",
         "ada@example.com", std::nullopt},
        {"held", held, PelmLanguage::en, "2,500 cr", "≈ $2.50", "ada@example.com", "· Held: 1,500"},
        {"held tr", held, PelmLanguage::tr, "2.500 kr", "≈ $2.50", "ada@example.com",
         "· Bloke: 1.500"},
        {"negative", signedInAccount(-1'000'000), PelmLanguage::en, "0 cr", "≈ $0.00",
         "ada@example.com", std::nullopt},
        {"empty email, unit below 1", bare, PelmLanguage::en, "2,500,000 cr", "≈ $2.50",
         std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto wallet = PelmCreditsWalletPresenter::present(c.account, c.language);
        EXPECT_TRUE(wallet.showsAccount) << c.name;
        EXPECT_EQ(wallet.balanceText, c.balance) << c.name;
        EXPECT_EQ(wallet.dollarText, c.dollars) << c.name;
        EXPECT_EQ(wallet.email, c.email) << c.name;
        EXPECT_EQ(wallet.heldText, c.heldText) << c.name;
    }
}

TEST(PelmCreditsWalletPresenter, SignedOutShowsTheIntroductionAndAnyError) {
    const std::string host = PelmCreditsAccountManager::portalHost();
    PelmCreditsAccountSnapshot account;
    account.isSignedIn = true;  // no profile yet: still the signed-out content
    account.lastError = "";
    // With health left at the snapshot's default, the colour is muted, and an empty lastError
    // yields no error text.
    auto wallet = PelmCreditsWalletPresenter::present(account, PelmLanguage::en);
    EXPECT_FALSE(wallet.showsAccount);
    EXPECT_EQ(wallet.introduction, "Connect your " + host +
                                       " account once to share Fennimor AI credits and per-app "
                                       "spending limits across all Fennimor apps.");
    EXPECT_EQ(wallet.errorText, std::nullopt);
    EXPECT_EQ(wallet.healthColor, PelmGlassTokens::textMuted);

    // Critical health turns the colour to danger even though the panel stays in its signed-out
    // form, and the error text is passed through unchanged.
    account.lastError = "The gateway is unreachable.";
    account.healthStatus = PelmCreditsHealthStatus::critical;
    wallet = PelmCreditsWalletPresenter::present(account, PelmLanguage::tr);
    // rfind from position 0 only tests that the Turkish introduction starts with this prefix.
    EXPECT_EQ(wallet.introduction.rfind("Tek seferde " + host, 0), 0U);
    EXPECT_EQ(wallet.errorText, "The gateway is unreachable.");
    EXPECT_EQ(wallet.healthColor, PelmGlassTokens::danger);
}

}  // namespace
}  // namespace pelm
