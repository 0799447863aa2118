#include "dovrel/app/views/HotCornersCardPresenter.h"

#include "dovrel/app/viewmodels/HotCornersViewModel.h"
#include "tests/dovrel/app/StudioViewModelFixture.h"

#include <gtest/gtest.h>

#include <latch>
#include <string>

namespace dovrel {
namespace {

using pelm::PelmLanguage;
using test_support::processEventsUntil;

std::string textOf(const QVariantMap& map, const char* key) {
    return map.value(QString::fromLatin1(key)).toString().toStdString();
}

bool flagOf(const QVariantMap& map, const char* key) {
    return map.value(QString::fromLatin1(key)).toBool();
}

TEST(HotCornersCardPresenter, DisablingACornerDropsItsGuardAndAnyOtherActionKeepsIt) {
    struct Case {
        HotCornerAction chosen;
        HotCornerModifier current;
        HotCornerModifier written;
    };
    const Case cases[] = {
        {HotCornerAction::lockScreen, HotCornerModifier::command, HotCornerModifier::command},
        {HotCornerAction::desktop, HotCornerModifier::none, HotCornerModifier::none},
        {HotCornerAction::disabled, HotCornerModifier::option, HotCornerModifier::none},
        {HotCornerAction::disabled, HotCornerModifier::none, HotCornerModifier::none},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HotCornersCardPresenter::modifierForChosenAction(c.chosen, c.current), c.written)
            << rawValue(c.chosen);
    }
}

TEST(HotCornersCardPresenter, ATileShowsItsCornerActionAndGuard) {
    struct Case {
        HotCornerPosition position;
        HotCornerAssignment assignment;
        PelmLanguage language;
        std::string name;
        bool active;
        std::string guardBadge;
        std::string actionTitle;
        std::string modifierFace;
    };
    const Case cases[] = {
        {HotCornerPosition::topLeft, HotCornerAssignment::disabled(), PelmLanguage::en, "TOP-LEFT",
         false, "", "Disabled", "Direct"},
        {HotCornerPosition::bottomRight,
         {HotCornerAction::missionControl, HotCornerModifier::none},
         PelmLanguage::en,
         "BOTTOM-RIGHT",
         true,
         "",
         "Mission Control",
         "Direct"},
        {HotCornerPosition::topRight,
         {HotCornerAction::lockScreen, HotCornerModifier::command},
         PelmLanguage::en,
         "TOP-RIGHT",
         true,
         "⌘",
         "Lock Screen",
         "⌘"},
        {HotCornerPosition::topRight,
         {HotCornerAction::putDisplayToSleep, HotCornerModifier::none},
         PelmLanguage::tr,
         "SAĞ ÜST",
         true,
         "",
         "Ekranı Uyut",
         "Tuşsuz"},
        {HotCornerPosition::bottomLeft,
         {HotCornerAction::quickNote, HotCornerModifier::option},
         PelmLanguage::tr,
         "SOL ALT",
         true,
         "⌥",
         "Hızlı Not",
         "⌥"},
    };
    for (const auto& c : cases) {
        const QVariantMap tile =
            HotCornersCardPresenter::cornerFacts(c.position, c.assignment, c.language);
        EXPECT_EQ(textOf(tile, "name"), c.name);
        EXPECT_EQ(flagOf(tile, "active"), c.active) << c.name;
        EXPECT_EQ(textOf(tile, "guardBadge"), c.guardBadge) << c.name;
        EXPECT_EQ(textOf(tile, "actionTitle"), c.actionTitle) << c.name;
        EXPECT_EQ(textOf(tile, "modifierFace"), c.modifierFace) << c.name;
        EXPECT_EQ(textOf(tile, "actionSymbol"), symbolName(c.assignment.action)) << c.name;
    }
}

TEST(HotCornersCardPresenter, CornerNamesAreUpperCasedWithoutTheUsersLocaleRules) {
    // Under Turkish rules "i" would become "İ": the names must keep a plain capital I.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    const QVariantMap tile = HotCornersCardPresenter::cornerFacts(
        HotCornerPosition::bottomRight, HotCornerAssignment::disabled(), PelmLanguage::en);
    QLocale::setDefault(previous);
    EXPECT_EQ(textOf(tile, "name"), "BOTTOM-RIGHT");
}

TEST(HotCornersCardPresenter, TheHeaderCountsActiveCornersAndTheStatusLinePrefersTheWrite) {
    HotCornersState twoActive;
    twoActive.topLeft = {HotCornerAction::desktop, HotCornerModifier::none};
    twoActive.bottomRight = {HotCornerAction::lockScreen, HotCornerModifier::command};
    struct Case {
        HotCornersState state;
        bool busy;
        std::optional<std::string> status;
        PelmLanguage language;
        std::string badge;
        bool disableAllEnabled;
        bool statusVisible;
        std::string statusText;
    };
    const Case cases[] = {
        {HotCornersState::allDisabled(), false, std::nullopt, PelmLanguage::en, "0/4 active", false,
         false, ""},
        {twoActive, false, std::nullopt, PelmLanguage::en, "2/4 active", true, false, ""},
        {twoActive, false, "✓ Updated", PelmLanguage::en, "2/4 active", true, true, "✓ Updated"},
        {twoActive, true, "✓ Updated", PelmLanguage::en, "2/4 active", false, true,
         "Updating Hot Corners & refreshing Dock…"},
        {twoActive, true, std::nullopt, PelmLanguage::tr, "2/4 aktif", false, true,
         "Sıcak köşe güncelleniyor ve Dock yenileniyor…"},
    };
    for (const auto& c : cases) {
        const QVariantMap facts =
            HotCornersCardPresenter::cardFacts(c.state, c.busy, c.status, c.language);
        EXPECT_EQ(textOf(facts, "badge"), c.badge);
        EXPECT_EQ(flagOf(facts, "anyActive"), c.state.activeCount() > 0);
        EXPECT_EQ(flagOf(facts, "disableAllEnabled"), c.disableAllEnabled) << c.badge << c.busy;
        EXPECT_EQ(flagOf(facts, "statusVisible"), c.statusVisible) << c.badge << c.busy;
        EXPECT_EQ(textOf(facts, "statusText"), c.statusText);
        EXPECT_EQ(facts.value("corners").toList().size(), 4);
    }
}

// Corners that could not be read: whatever state was known before, none of it is shown.
TEST(HotCornersCardPresenter, CornersNotReadAreUnknownWithTheReason) {
    HotCornersState stale;
    stale.topLeft = {HotCornerAction::desktop, HotCornerModifier::command};
    struct Case {
        DefaultsExecutorError failure;
        PelmLanguage language;
        std::string badge;
        std::string actionTitle;
        std::string unreadText;
    };
    const Case cases[] = {
        {DefaultsExecutorError::commandFailed("defaults export com.apple.dock -", 1,
                                              "Permission denied"),
         PelmLanguage::en, "?/4 active", "Unknown (not read)",
         "Could not read the Hot Corners from the Dock's preferences: defaults export "
         "com.apple.dock - failed (1): Permission denied"},
        {DefaultsExecutorError::containerPermissionDenied("com.apple.dock", ""), PelmLanguage::tr,
         "?/4 aktif", "Bilinmiyor (okunamadı)",
         "Sıcak köşeler Dock tercihlerinden okunamadı: Okumak için Tam Disk Erişimi gerekir."},
    };
    for (const auto& c : cases) {
        const QVariantMap facts =
            HotCornersCardPresenter::cardFacts(stale, false, std::nullopt, c.language, c.failure);
        EXPECT_TRUE(flagOf(facts, "unread"));
        EXPECT_EQ(textOf(facts, "unreadText"), c.unreadText);
        EXPECT_EQ(textOf(facts, "badge"), c.badge);
        EXPECT_FALSE(flagOf(facts, "anyActive"));
        EXPECT_TRUE(flagOf(facts, "disableAllEnabled"));
        for (const QVariant& corner : facts.value("corners").toList()) {
            const QVariantMap tile = corner.toMap();
            EXPECT_EQ(textOf(tile, "actionTitle"), c.actionTitle);
            EXPECT_FALSE(flagOf(tile, "active"));
            EXPECT_EQ(textOf(tile, "guardBadge"), "");
        }
    }
    const QVariantMap read =
        HotCornersCardPresenter::cardFacts(stale, false, std::nullopt, PelmLanguage::en);
    EXPECT_FALSE(flagOf(read, "unread"));
    EXPECT_EQ(textOf(read, "badge"), "1/4 active");
}

TEST(HotCornersCardPresenter, TheMenusListEveryActionAndGuardInOrder) {
    const QVariantList actions = HotCornersCardPresenter::menuActions(PelmLanguage::en);
    ASSERT_EQ(actions.size(), 11);
    EXPECT_EQ(textOf(actions.front().toMap(), "title"), "Disabled");
    EXPECT_EQ(textOf(actions.back().toMap(), "title"), "Quick Note");
    EXPECT_EQ(actions.back().toMap().value("code").toLongLong(), 14);
    const QVariantList modifiers = HotCornersCardPresenter::menuModifiers(PelmLanguage::tr);
    ASSERT_EQ(modifiers.size(), 5);
    EXPECT_EQ(textOf(modifiers.front().toMap(), "title"), "Doğrudan (Tuşsuz)");
    EXPECT_EQ(textOf(modifiers.back().toMap(), "title"), "⇧ Shift");
}

// The card over the real view model: its choices reach the Dock's keys with the guard rule.
class HotCornersCardOverViewModelTest : public test_support::StudioViewModelFixture {
  protected:
    void SetUp() override {
        cornerExecutor->set("com.apple.dock", "wvous-tr-corner", TweakValue::makeInt(13));
        cornerExecutor->set("com.apple.dock", "wvous-tr-modifier", TweakValue::makeInt(1048576));
        presenter.setViewModelObject(&viewModel());
        presenter.refresh(false);
        ASSERT_TRUE(processEventsUntil([this] {
            return viewModel().hotCorners().hotCornersState().topRight.action ==
                   HotCornerAction::lockScreen;
        }));
    }
    std::optional<TweakValue> stored(const char* key) const {
        return cornerExecutor->stored("com.apple.dock", key);
    }
    void waitForTheWrite() {
        ASSERT_TRUE(
            processEventsUntil([this] { return !viewModel().hotCorners().isBusyHotCorners(); }));
    }

    HotCornersCardPresenter presenter;
};

TEST_F(HotCornersCardOverViewModelTest, ChoicesKeepOrDropTheGuardAndTheSilentRefreshSetsNoStatus) {
    EXPECT_EQ(textOf(presenter.facts(), "badge"), "1/4 active");
    EXPECT_FALSE(flagOf(presenter.facts(), "statusVisible"));

    presenter.chooseAction("tr", static_cast<qint64>(HotCornerAction::putDisplayToSleep));
    waitForTheWrite();
    EXPECT_EQ(stored("wvous-tr-corner"), TweakValue::makeInt(10));
    EXPECT_EQ(stored("wvous-tr-modifier"), TweakValue::makeInt(1048576));

    presenter.chooseModifier("tr", static_cast<qint64>(HotCornerModifier::shift));
    waitForTheWrite();
    EXPECT_EQ(stored("wvous-tr-corner"), TweakValue::makeInt(10));
    EXPECT_EQ(stored("wvous-tr-modifier"), TweakValue::makeInt(131072));

    presenter.chooseAction("tr", static_cast<qint64>(HotCornerAction::disabled));
    waitForTheWrite();
    EXPECT_EQ(stored("wvous-tr-corner"), TweakValue::makeInt(1));
    EXPECT_EQ(stored("wvous-tr-modifier"), TweakValue::makeInt(0));
    EXPECT_EQ(textOf(presenter.facts(), "badge"), "0/4 active");
    EXPECT_EQ(textOf(presenter.facts(), "statusText"),
              "✓ Updated Top-Right → Disabled & refreshed Dock.");

    // Choosing what a corner already has writes it again.
    const auto writes =
        cornerExecutor->calls(test_support::FakeDefaultsExecutor::Operation::write).size();
    presenter.chooseAction("tr", static_cast<qint64>(HotCornerAction::disabled));
    waitForTheWrite();
    EXPECT_GT(cornerExecutor->calls(test_support::FakeDefaultsExecutor::Operation::write).size(),
              writes);
}

TEST_F(HotCornersCardOverViewModelTest, WhileAWriteRunsEveryControlIsDisabled) {
    std::latch release(1);
    cornerExecutor->setReadHook([&release] { release.wait(); });
    presenter.disableAll();
    const QVariantMap facts = presenter.facts();
    release.count_down();
    EXPECT_TRUE(flagOf(facts, "busy"));
    EXPECT_FALSE(flagOf(facts, "disableAllEnabled"));
    EXPECT_EQ(textOf(facts, "statusText"), "Updating Hot Corners & refreshing Dock…");
    waitForTheWrite();
    cornerExecutor->setReadHook({});
    EXPECT_EQ(viewModel().hotCorners().hotCornersState(), HotCornersState::allDisabled());
    EXPECT_EQ(textOf(presenter.facts(), "statusText"),
              "✓ Disabled all 4 Hot Corners & refreshed Dock.");
}

}  // namespace
}  // namespace dovrel
