// The audit and profiles pages before the first live values arrive: nothing read, so no score and
// no mode's progress stands for the Mac, not even one worked out from the macOS defaults; the
// pages say the values are being read.

#include "dovrel/app/pages/AuditPageModel.h"
#include "dovrel/app/pages/ProfilesPageModel.h"
#include "tests/dovrel/app/pages/PageOffscreenTest.h"

#include <gtest/gtest.h>

namespace dovrel::test_pages {
namespace {

class PagesBeforeTheFirstLoad : public PageOffscreenTest {
  protected:
    PagesBeforeTheFirstLoad() { firstReloadInSetUp_ = false; }
};

TEST_F(PagesBeforeTheFirstLoad, TheAuditAndProfilesPagesSayTheValuesAreBeingRead) {
    AuditPageModel audit;
    ProfilesPageModel profiles;
    audit.setViewModel(viewModel_.get());
    profiles.setViewModel(viewModel_.get());
    const auto hero = [&](const char* key) { return audit.hero().value(key).toString(); };
    // The home holds no value: read as absent, every tweak would stand at its macOS default and
    // the Default mode would show as fully matched.
    const auto defaultsCard = [&] { return profiles.quickModes().front().toMap(); };
    ASSERT_EQ(defaultsCard().value("id").toString(), QStringLiteral("defaults"));

    EXPECT_FALSE(audit.hero().value("hasScore").toBool());
    EXPECT_EQ(hero("score"), QStringLiteral("…"));
    EXPECT_EQ(hero("verdict"), QStringLiteral("Reading live macOS preferences…"));
    EXPECT_EQ(hero("unreadChip"), QString());
    EXPECT_FALSE(defaultsCard().value("active").toBool());
    EXPECT_EQ(defaultsCard().value("matchText").toString(), QStringLiteral("…"));

    viewModel_->reloadAllLiveStates(false);
    ASSERT_TRUE(test_support::processEventsUntil([&] { return !viewModel_->isLoading(); }));
    EXPECT_TRUE(audit.hero().value("hasScore").toBool());
    EXPECT_NE(hero("score"), QStringLiteral("…"));
    EXPECT_NE(defaultsCard().value("matchText").toString(), QStringLiteral("…"));
}

}  // namespace
}  // namespace dovrel::test_pages
