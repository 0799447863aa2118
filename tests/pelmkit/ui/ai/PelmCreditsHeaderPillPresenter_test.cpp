/*
 * Checks the credits pill in the header, built from an account snapshot and a language. The first
 * test checks its label and tooltip text and the second checks its dot, border and
 * warning-triangle colours. Each test runs a table of cases through
 * PelmCreditsHeaderPillPresenter::present and tags every failed expectation with its case, so one
 * run reports all mismatches. Each snapshot starts from the shared signedInAccount helper, and
 * only the fields under test are then changed.
 */
#include "pelmkit/ui/ai/PelmCreditsHeaderPillPresenter.h"

#include "pelmkit/core/credits/PelmCreditsAccountManager.h"
#include "pelmkit/ui/design/PelmGlassTokens.h"
#include "tests/pelmkit/ui/ai/CreditsSnapshots.h"

#include <gtest/gtest.h>

namespace pelm {
namespace {

using test_support::signedInAccount;

// Signed out, or signed in with no profile yet, gives the connect invitation naming the portal
// host. With a profile the label is the balance, and the tooltip adds the email (or the host when
// the email is missing), then a dash and the first budget warning's text only.
TEST(PelmCreditsHeaderPillPresenter, NamesTheBalanceOrInvitesToConnect) {
    const std::string host = PelmCreditsAccountManager::portalHost();
    PelmCreditsAccountSnapshot withoutProfile;
    withoutProfile.isSignedIn = true;
    // As the expected labels show, 12,500,000 here reads as 12,500 credits. The Turkish cases
    // group with a dot and use the kr suffix.
    PelmCreditsAccountSnapshot noEmail = signedInAccount(12'500'000);
    noEmail.profile->email.reset();
    PelmCreditsAccountSnapshot warned = signedInAccount(12'500'000);
    warned.budgetWarnings = {test_support::budgetWarning("warning", "Near the daily cap"),
                             test_support::budgetWarning("critical", "second")};
    struct Case {
        const char* name;
        PelmCreditsAccountSnapshot account;
        PelmLanguage language;
        std::string label;
        std::string tooltip;
    };
    // A negative balance clamps to 0 cr. A unit of 0 is read as 1, so 2500 stays 2,500 instead of
    // dividing by zero.
    const Case cases[] = {
        {"signed out",
         {},
         PelmLanguage::en,
         "Credits",
         "Connect your " + host + " shared credits wallet"},
        {"signed out tr",
         {},
         PelmLanguage::tr,
         "Kredi",
         host + " ortak kredi cüzdanınızı bağlayın"},
        {"no profile yet", withoutProfile, PelmLanguage::en, "Credits",
         "Connect your " + host + " shared credits wallet"},
        {"balance", signedInAccount(12'500'000), PelmLanguage::en, "12,500 cr",
         "12,500 cr · ada@example.com"},
        {"balance tr", signedInAccount(12'500'000), PelmLanguage::tr, "12.500 kr",
         "12.500 kr · ada@example.com"},
        {"unit 0 divides by 1", signedInAccount(2500, 0), PelmLanguage::en, "2,500 cr",
         "2,500 cr · ada@example.com"},
        {"negative balance", signedInAccount(-5'000'000), PelmLanguage::en, "0 cr",
         "0 cr · ada@example.com"},
        {"no email names the portal", noEmail, PelmLanguage::en, "12,500 cr",
         "12,500 cr · " + host},
        {"first warning", warned, PelmLanguage::en, "12,500 cr",
         "12,500 cr · ada@example.com — Near the daily cap"},
    };
    for (const Case& c : cases) {
        const auto pill = PelmCreditsHeaderPillPresenter::present(c.account, c.language);
        EXPECT_EQ(pill.label, c.label) << c.name;
        EXPECT_EQ(pill.tooltip, c.tooltip) << c.name;
    }
}

// The dot takes the health colour. The border stays subtle until health is warning or critical,
// then uses that colour at alpha 0.55 or 0.65. The triangle needs a signed-in account plus a low
// balance, a budget warning or warning-or-worse health, and it turns danger only at critical.
TEST(PelmCreditsHeaderPillPresenter, ColoursFollowHealthAndTheTriangleNeedsAnAccount) {
    using Tokens = PelmGlassTokens;
    struct Case {
        PelmCreditsHealthStatus health;
        bool signedIn;
        bool lowBalance;
        bool warnings;
        PelmRgba dot;
        PelmRgba border;
        bool triangle;
        PelmRgba triangleColor;
    };
    const Case cases[] = {
        {PelmCreditsHealthStatus::disconnected, false, false, false, Tokens::textMuted,
         Tokens::borderSubtle, false, Tokens::warning},
        {PelmCreditsHealthStatus::healthy, true, false, false, Tokens::success,
         Tokens::borderSubtle, false, Tokens::warning},
        {PelmCreditsHealthStatus::healthy, true, true, false, Tokens::success, Tokens::borderSubtle,
         true, Tokens::warning},
        {PelmCreditsHealthStatus::healthy, true, false, true, Tokens::success, Tokens::borderSubtle,
         true, Tokens::warning},
        {PelmCreditsHealthStatus::warning, true, false, false, Tokens::warning,
         Tokens::warning.withAlpha(0.55), true, Tokens::warning},
        {PelmCreditsHealthStatus::critical, true, true, false, Tokens::danger,
         Tokens::danger.withAlpha(0.65), true, Tokens::danger},
        // Signed out, a stale low-balance profile raises no triangle.
        {PelmCreditsHealthStatus::critical, false, true, true, Tokens::danger,
         Tokens::danger.withAlpha(0.65), false, Tokens::danger},
    };
    for (const Case& c : cases) {
        // Starting from a signed-in snapshot keeps a profile present, so the signed-out case still
        // carries a low-balance profile that the presenter has to ignore.
        PelmCreditsAccountSnapshot account = signedInAccount(1000);
        account.isSignedIn = c.signedIn;
        account.healthStatus = c.health;
        account.profile->lowBalance = c.lowBalance;
        if (c.warnings) {
            account.budgetWarnings = {test_support::budgetWarning("warning", "w")};
        }
        const auto pill = PelmCreditsHeaderPillPresenter::present(account, PelmLanguage::en);
        // Cast so the enum prints as a number in the failure message.
        const int health = static_cast<int>(c.health);
        EXPECT_EQ(pill.dotColor, c.dot) << health;
        EXPECT_EQ(pill.borderColor, c.border) << health;
        EXPECT_EQ(pill.showsWarningTriangle, c.triangle) << health << c.signedIn;
        EXPECT_EQ(pill.triangleColor, c.triangleColor) << health;
    }
}

}  // namespace
}  // namespace pelm
