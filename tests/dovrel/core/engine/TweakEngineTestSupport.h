/*
 * Builds the common starting point for engine tests over the fake executor. testCatalog assembles
 * descriptors through makeTweak, and EngineTest holds that catalog, a shared fake executor and a
 * snapshot store rooted in a temporary folder, then builds a TweakEngine over all three on the
 * first engine() call. setLive and live turn a tweak id into its domain, key and current-host flag
 * and go straight to the fake, so they bypass the engine's cache. Any change to catalog_, the fake
 * or the store's files must come before that first engine() call, or after engine_.reset(). Engine
 * and store warnings are kept apart but share one mutex.
 */
#pragma once

// A small catalog, a store in a temporary folder and a fake executor: what every engine test
// over the fake starts from.

#include "dovrel/core/engine/TweakEngine.h"
#include "dovrel/core/store/TweakSnapshotStore.h"
#include "tests/support/DefaultsTestSupport.h"
#include "tests/support/FakeDefaultsExecutor.h"
#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace dovrel::testing {

using test_support::defaults_testing::B;
using test_support::defaults_testing::F;
using test_support::defaults_testing::I;
using test_support::defaults_testing::S;
using test_support::defaults_testing::U;

// The one default value fills both recommendedValue and macOSDefaultValue, so a caller that wants
// them to differ overrides recommendedValue afterwards; tilesize, for example, ends with default
// 48 and recommended 56. The safety level follows the target: none gives instantSafe and any
// service gives restartsService, so a guided tweak must set safetyLevel itself.
inline TweakDescriptor makeTweak(std::string id, std::string domain, std::string key,
                                 TweakValueType type, TweakValue macOSDefault = {},
                                 TweakServiceTarget target = TweakServiceTarget::none) {
    TweakDescriptor descriptor;
    descriptor.id = std::move(id);
    descriptor.titleEN = descriptor.id;
    descriptor.domain = std::move(domain);
    descriptor.key = std::move(key);
    descriptor.valueType = std::move(type);
    // The copy has to come before the move on the next line; in the other order recommendedValue
    // would receive a moved-from value.
    descriptor.recommendedValue = macOSDefault;
    descriptor.macOSDefaultValue = std::move(macOSDefault);
    descriptor.restartTarget = target;
    descriptor.safetyLevel = target == TweakServiceTarget::none ? TweakSafetyLevel::instantSafe
                                                                : TweakSafetyLevel::restartsService;
    return descriptor;
}

// Every option gets the same fixed texts, so options in the test catalog differ only by their
// value, and validation can match on nothing else.
inline TweakOption option(TweakValue value) {
    return TweakOption{"o", std::move(value), "O", "O"};
}

// Ids, domains and keys chosen to show grouping and ordering: two domains with several keys,
// NSGlobalDomain plain and current-host, a protected container, a guided tweak and every value
// type with a range or options.
inline std::vector<TweakDescriptor> testCatalog() {
    std::vector<TweakDescriptor> catalog;
    // Entries are appended in call order, and tests depend on it: a reload lists keys in catalog
    // order, as in "tilesize,autohide,autohide-delay".
    auto add = [&](TweakDescriptor descriptor, TweakCategory category) {
        descriptor.category = category;
        catalog.push_back(std::move(descriptor));
    };
    auto tilesize = makeTweak("dock.tilesize", "com.apple.dock", "tilesize",
                              TweakValueType::intType(), I(48), TweakServiceTarget::dock);
    tilesize.recommendedValue = I(56);
    // Validation treats 16 and 128 as inclusive bounds: 16 and 128 pass, while 15 and 129 are
    // refused as outOfRange.
    tilesize.numericRange = TweakNumericRange{16, 128, 2, "px"};
    add(tilesize, TweakCategory::dock);
    auto autohide = makeTweak("dock.autohide", "com.apple.dock", "autohide",
                              TweakValueType::boolType(), B(false), TweakServiceTarget::dock);
    autohide.recommendedValue = B(true);
    add(autohide, TweakCategory::dock);
    auto delay = makeTweak("dock.autohide-delay", "com.apple.dock", "autohide-delay",
                           TweakValueType::floatType(), F(0.5), TweakServiceTarget::dock);
    delay.recommendedValue = F(0.0);
    // Float bounds get a small tolerance in validation: 2.00009 and -0.00009 pass, but 2.0002 is
    // refused.
    delay.numericRange = TweakNumericRange{0, 2, 0.1, "s"};
    add(delay, TweakCategory::dock);
    auto pathbar = makeTweak("finder.show-pathbar", "com.apple.finder", "ShowPathbar",
                             TweakValueType::boolType(), B(false), TweakServiceTarget::finder);
    pathbar.recommendedValue = B(true);
    add(pathbar, TweakCategory::finder);
    add(makeTweak("finder.view-style", "com.apple.finder", "FXPreferredViewStyle",
                  TweakValueType::choice({option(S("Nlsv")), option(S("icnv"))}), S("icnv"),
                  TweakServiceTarget::finder),
        TweakCategory::finder);
    // With no service target this tweak is instantSafe, and its range has no unit.
    auto keyRepeat = makeTweak("input.key-repeat", "NSGlobalDomain", "KeyRepeat",
                               TweakValueType::intType(), I(6));
    keyRepeat.numericRange = TweakNumericRange{1, 12, 1, std::nullopt};
    add(keyRepeat, TweakCategory::input);
    add(makeTweak("input.keyboard-ui-mode", "NSGlobalDomain", "AppleKeyboardUIMode",
                  TweakValueType::choice({option(I(0)), option(I(2))}), I(0)),
        TweakCategory::input);
    // Setting the current-host flag puts this key in its own read group, (NSGlobalDomain, current
    // host), apart from the plain NSGlobalDomain keys.
    auto smoothing = makeTweak("appearance.font-smoothing", "NSGlobalDomain", "AppleFontSmoothing",
                               TweakValueType::intType(), U());
    smoothing.useCurrentHost = true;
    add(smoothing, TweakCategory::appearance);
    // Unset is one of the options, so U() is a valid choice here; float options match within a
    // tolerance, so 0.5004 is taken as 0.5 but 0.5006 is not.
    add(makeTweak("appearance.scroll-scale", "NSGlobalDomain", "com.apple.scrollwheel.scaling",
                  TweakValueType::choice({option(F(0.5)), option(F(1.0)), option(U())}), U()),
        TweakCategory::appearance);
    add(makeTweak("screenshots.name", "com.apple.screencapture", "name",
                  TweakValueType::stringType(), S("Screenshot"),
                  TweakServiceTarget::systemUIServer),
        TweakCategory::screenshots);
    add(makeTweak("system.flush", "com.apple.systempolicy", "flush", TweakValueType::boolType(),
                  U(), TweakServiceTarget::cfprefsd),
        TweakCategory::system);
    // The tests treat this domain as a protected container: loadAllLiveStates reads it only when
    // asked to include containers.
    add(makeTweak("apps.safari-develop", "com.apple.Safari", "IncludeDevelopMenu",
                  TweakValueType::boolType(), B(false)),
        TweakCategory::apps);
    add(makeTweak("apps.safari-status-bar", "com.apple.Safari", "ShowOverlayStatusBar",
                  TweakValueType::boolType(), B(false)),
        TweakCategory::apps);
    auto guided = makeTweak("privacy.guided", "com.apple.guided", "Guided",
                            TweakValueType::boolType(), B(false));
    // Set after makeTweak because makeTweak chooses only between instantSafe and restartsService;
    // with this level validate refuses every value and reloads never read the tweak.
    guided.safetyLevel = TweakSafetyLevel::guidedManual;
    add(guided, TweakCategory::privacy);
    return catalog;
}

// A fake executor, a store over a temporary folder and an engine over both. The engine is made
// on first use, so a test can prepare files and stored values before the engine loads them.
class EngineTest : public ::testing::Test {
  protected:
    using Op = test_support::FakeDefaultsExecutor::Operation;

    // The warning callback appends under warningsMutex_ because reloads run domain reads
    // concurrently. Tests that need a fresh engine, for example after rewriting baseline.json,
    // call engine_.reset() and then engine() again.
    TweakEngine& engine() {
        if (!engine_) {
            engine_ = std::make_unique<TweakEngine>(catalog_, executor_, store_,
                                                    [this](const std::string& message) {
                                                        std::lock_guard lock(warningsMutex_);
                                                        warnings_.push_back(message);
                                                    });
        }
        return *engine_;
    }

    test_support::FakeDefaultsExecutor& fake() { return *executor_; }
    TweakSnapshotStore& store() { return *store_; }
    // Points inside the same folder the store was given, so a test can write damaged files there
    // or check whether a file was created.
    std::filesystem::path storeFile(const std::string& name) const {
        return folder_.path() / "store" / name;
    }
    // Returns a copy taken under the lock, so the caller can inspect it while callbacks may still
    // append. Store warnings are not included.
    std::vector<std::string> warnings() const {
        std::lock_guard lock(warningsMutex_);
        return warnings_;
    }
    // A linear search over catalog_; an unknown id throws std::out_of_range carrying that id, so
    // setLive and live fail before they touch the fake.
    const TweakDescriptor& tweak(const std::string& id) const {
        for (const TweakDescriptor& descriptor : catalog_) {
            if (descriptor.id == id) {
                return descriptor;
            }
        }
        throw std::out_of_range(id);
    }
    // Stores a value the way a user (or macOS) left it.
    void setLive(const std::string& id, TweakValue value) {
        const TweakDescriptor& descriptor = tweak(id);
        fake().set(descriptor.domain, descriptor.key, std::move(value), descriptor.useCurrentHost);
    }
    std::optional<TweakValue> live(const std::string& id) const {
        const TweakDescriptor& descriptor = tweak(id);
        // Asks the fake directly, so the result reflects what was written and not what the engine
        // has cached.
        return executor_->stored(descriptor.domain, descriptor.key, descriptor.useCurrentHost);
    }
    std::vector<std::string> historyIds() const {
        std::vector<std::string> ids;
        // Reads history.json through the store on every call instead of asking the engine.
        for (const TweakChangeRecord& record : store_->loadHistory()) {
            ids.push_back(record.tweakId);
        }
        return ids;
    }

    // Declared first because members are built in declaration order: store_'s initializer uses
    // folder_.path(), so the folder must already exist. It is also destroyed last.
    test_support::TemporaryDirectory folder_;
    std::vector<TweakDescriptor> catalog_ = testCatalog();
    std::shared_ptr<test_support::FakeDefaultsExecutor> executor_ =
        std::make_shared<test_support::FakeDefaultsExecutor>();
    // Store warnings go to storeWarnings_ and not to warnings_, so warnings() shows only what the
    // engine reported. The two Options fields after the callback are left at their defaults.
    std::shared_ptr<TweakSnapshotStore> store_ = std::make_shared<TweakSnapshotStore>(
        folder_.path() / "store", 500,
        TweakSnapshotStore::Options{[this](const std::string& message) {
                                        std::lock_guard lock(warningsMutex_);
                                        storeWarnings_.push_back(message);
                                    },
                                    {},
                                    {}});
    // Null until engine() is first called; tests reset it to build an engine that reloads from the
    // store.
    std::unique_ptr<TweakEngine> engine_;
    mutable std::mutex warningsMutex_;
    std::vector<std::string> warnings_;
    std::vector<std::string> storeWarnings_;
};

}  // namespace dovrel::testing
