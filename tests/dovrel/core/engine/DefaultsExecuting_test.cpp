/*
 * Tests the default readDomain and the short read overloads of the DefaultsExecuting interface
 * through ScriptedReads, which implements only the single-read hook. It then pins the
 * FakeDefaultsExecutor behaviour that engine tests rely on: storage and type conversion,
 * current-host values kept apart, scripted faults, the call log and the count of reads running at
 * once.
 */
#include "dovrel/core/engine/DefaultsExecuting.h"

#include "dovrel/core/engine/DefaultsExecutorError.h"
#include "tests/support/FakeDefaultsExecutor.h"

#include <gtest/gtest.h>

#include <future>
#include <latch>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace dovrel {
namespace {

// Implements single reads only, so that readDomain runs the interface's own body.
class ScriptedReads : public DefaultsExecuting {
  public:
    // Each key maps to the result its read returns.
    std::map<std::string, DefaultsReadResult> answers;  // missing key: the read throws
    // Both logs are mutable because performRead is const; they gain one entry per read, in call
    // order.
    mutable std::vector<std::string> readKeys;
    mutable std::vector<bool> readFlags;

  protected:
    // The domain and expected type are ignored; only the key picks the answer.
    DefaultsReadResult performRead(const std::string&, const std::string& key,
                                   const TweakValueType&, bool useCurrentHost) const override {
        readKeys.push_back(key);
        readFlags.push_back(useCurrentHost);
        const auto found = answers.find(key);
        if (found == answers.end()) {
            // The thrown error lets a test see how readDomain treats a single read that fails.
            throw DefaultsExecutorError::commandFailed("defaults read d " + key, 1, "boom");
        }
        return found->second;
    }
    // Writes, deletes and restarts do nothing; these tests exercise reads only.
    void performWrite(const std::string&, const std::string&, const TweakValue&,
                      bool) const override {}
    void performDelete(const std::string&, const std::string&, bool) const override {}
    void performRestartService(TweakServiceTarget) const override {}
};

TEST(DefaultsExecutingTest, DefaultReadDomainReadsEachKeyInOrder) {
    ScriptedReads executor;
    // "b" has no answer, so its read throws, while "c" answers notRead.
    executor.answers = {{"a", DefaultsReadResult::read(TweakValue::makeInt(1))},
                        {"c", DefaultsReadResult::notRead()}};
    const auto results = executor.readDomain("d",
                                             {{"a", TweakValueType::intType()},
                                              {"b", TweakValueType::boolType()},
                                              {"c", TweakValueType::stringType()}},
                                             true);
    // Each key is read once in the order given, and the throw on "b" does not stop the read of
    // "c".
    EXPECT_EQ(executor.readKeys, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(executor.readFlags, (std::vector<bool>{true, true, true}));
    // Every requested key appears in the result, including the one whose read threw.
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results.at("a"), DefaultsReadResult::read(TweakValue::makeInt(1)));
    // A read that threw is `unset` to callers and, unlike an absent key, not a value read.
    EXPECT_EQ(results.at("b"), DefaultsReadResult::notRead());
    EXPECT_EQ(results.at("c"), DefaultsReadResult::notRead());
    // valuesOf turns a notRead result into the unset value.
    EXPECT_EQ(valuesOf(results).at("b"), TweakValue::makeUnset());
}

TEST(DefaultsExecutingTest, DefaultReadDomainWithoutKeysReadsNothing) {
    ScriptedReads executor;
    // With no keys, performRead is never called.
    EXPECT_TRUE(executor.readDomain("d", {}).empty());
    EXPECT_TRUE(executor.readKeys.empty());
}

TEST(DefaultsExecutingTest, ShortFormsUseTheUserDomainsNotTheCurrentHost) {
    ScriptedReads executor;
    executor.answers = {{"a", DefaultsReadResult::read(TweakValue::makeBool(true))}};
    executor.read("d", "a", TweakValueType::boolType());
    executor.readDomain("d", {{"a", TweakValueType::boolType()}});
    // Overloads without a current-host flag pass false.
    EXPECT_EQ(executor.readFlags, (std::vector<bool>{false, false}));
}

// The fake stands in for the system executor in engine tests; these pin what they rely on.
using test_support::FakeDefaultsExecutor;
using Operation = FakeDefaultsExecutor::Operation;

TEST(FakeDefaultsExecutorTest, StoresConvertsAndDeletes) {
    FakeDefaultsExecutor fake;
    fake.write("com.apple.dock", "autohide", TweakValue::makeInt(1));
    // The trailing true writes the current-host value.
    fake.write("NSGlobalDomain", "AppleFontSmoothing", TweakValue::makeInt(2), true);
    // The int 1 stored earlier reads back as true when asked for a bool.
    EXPECT_EQ(fake.read("com.apple.dock", "autohide", TweakValueType::boolType()).value,
              TweakValue::makeBool(true));
    EXPECT_EQ(fake.read("NSGlobalDomain", "AppleFontSmoothing", TweakValueType::intType(), true),
              DefaultsReadResult::read(TweakValue::makeInt(2)));
    // The current-host value is kept apart from the user's value.
    EXPECT_EQ(fake.read("NSGlobalDomain", "AppleFontSmoothing", TweakValueType::intType()).value,
              TweakValue::makeUnset());

    // Writing the unset value removes the stored key.
    fake.write("com.apple.dock", "autohide", TweakValue::makeUnset());
    EXPECT_FALSE(fake.stored("com.apple.dock", "autohide"));
    fake.deleteKey("com.apple.dock", "missing");  // absent keys delete fine

    EXPECT_THROW(fake.write("-g", "k", TweakValue::makeBool(true)), DefaultsExecutorError);
    EXPECT_EQ(fake.calls(Operation::write).size(), 3u);
    EXPECT_EQ(fake.calls(Operation::deleteKey).size(), 1u);
}

TEST(FakeDefaultsExecutorTest, ScriptedFaults) {
    FakeDefaultsExecutor fake;
    fake.set("com.apple.Safari", "ShowFullURLInSmartSearchField", TweakValue::makeBool(true));
    fake.denyDomain("com.apple.Safari");
    fake.makeUnreadable("com.apple.finder", "ShowPathbar");
    // An empty key here covers the whole domain, as the delete of another key below shows.
    fake.failChanges("com.apple.dock", "", DefaultsExecutorError::commandFailed("c", 1, "e"));
    fake.failRestart(TweakServiceTarget::finder,
                     DefaultsExecutorError::commandFailed("killall Finder", 1, "e"));

    // A denied domain reports notRead even though a value was seeded in it.
    EXPECT_EQ(
        fake.read("com.apple.Safari", "ShowFullURLInSmartSearchField", TweakValueType::boolType()),
        DefaultsReadResult::notRead());
    const auto domain = fake.readDomain(
        "com.apple.finder",
        {{"ShowPathbar", TweakValueType::boolType()}, {"Other", TweakValueType::boolType()}});
    EXPECT_EQ(domain.at("ShowPathbar"), DefaultsReadResult::notRead());
    // An unreadable key gives notRead, while a key with nothing stored is read and comes back
    // unset.
    EXPECT_EQ(domain.at("Other"), DefaultsReadResult::read(TweakValue::makeUnset()));

    try {
        fake.write("com.apple.Safari", "k", TweakValue::makeBool(false));
        FAIL() << "a denied domain must refuse writes";
    } catch (const DefaultsExecutorError& error) {
        // The error carries both the domain and the key of the refused write.
        EXPECT_EQ(error, DefaultsExecutorError::containerPermissionDenied("com.apple.Safari", "k"));
    }
    EXPECT_THROW(fake.deleteKey("com.apple.dock", "tilesize"), DefaultsExecutorError);
    EXPECT_THROW(fake.restartService(TweakServiceTarget::finder), DefaultsExecutorError);
    fake.restartService(TweakServiceTarget::dock);
    fake.restartService(TweakServiceTarget::none);
    EXPECT_EQ(fake.calls(Operation::restartService).size(), 2u);
}

TEST(FakeDefaultsExecutorTest, CountsReadsInProgressAtOnce) {
    FakeDefaultsExecutor fake;
    fake.read("com.apple.dock", "autohide", TweakValueType::boolType());
    fake.readDomain("com.apple.dock", {{"autohide", TweakValueType::boolType()}});
    // Reads made one after another never overlap, so the peak is 1; single reads and domain reads
    // both count.
    EXPECT_EQ(fake.maxConcurrentReads(), 1);

    // Each reader waits inside its read until all three are inside theirs.
    std::latch allInside(3);
    fake.setReadHook([&allInside] { allInside.arrive_and_wait(); });
    std::vector<std::future<void>> readers;
    for (int i = 0; i < 3; ++i) {
        // std::launch::async makes each reader run on its own thread, which the latch needs.
        readers.push_back(std::async(std::launch::async, [&fake] {
            fake.readDomain("com.apple.dock", {{"autohide", TweakValueType::boolType()}});
        }));
    }
    for (auto& reader : readers) {
        // get() waits for each reader and rethrows anything it threw.
        reader.get();
    }
    EXPECT_EQ(fake.maxConcurrentReads(), 3);
    // One earlier domain read plus three concurrent ones makes 4; the single read is not counted
    // here.
    EXPECT_EQ(fake.calls(Operation::readDomain).size(), 4u);
}

}  // namespace
}  // namespace dovrel
