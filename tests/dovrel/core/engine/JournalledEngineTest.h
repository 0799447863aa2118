#pragma once

// The engine over a fake executor that lets a test look in just before each value is written or
// deleted and after each single read, with helpers for the folder of changes under way.

#include "dovrel/core/store/TweakChangeJournal.h"
#include "tests/dovrel/core/engine/TweakEngineTestSupport.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dovrel::testing {

class WatchedExecutor : public test_support::FakeDefaultsExecutor {
  public:
    std::function<void(const std::string& key)> beforeWrite;
    std::function<void(const std::string& key)> beforeDelete;
    std::function<void()> afterRead;

  protected:
    void performWrite(const std::string& domain, const std::string& key, const TweakValue& value,
                      bool useCurrentHost) const override {
        if (beforeWrite) {
            beforeWrite(key);
        }
        FakeDefaultsExecutor::performWrite(domain, key, value, useCurrentHost);
    }
    void performDelete(const std::string& domain, const std::string& key,
                       bool useCurrentHost) const override {
        if (beforeDelete) {
            beforeDelete(key);
        }
        FakeDefaultsExecutor::performDelete(domain, key, useCurrentHost);
    }
    DefaultsReadResult performRead(const std::string& domain, const std::string& key,
                                   const TweakValueType& expectedType,
                                   bool useCurrentHost) const override {
        DefaultsReadResult result =
            FakeDefaultsExecutor::performRead(domain, key, expectedType, useCurrentHost);
        if (afterRead) {
            afterRead();
        }
        return result;
    }
};

class JournalledEngineTest : public EngineTest {
  protected:
    JournalledEngineTest() { executor_ = watched_; }

    std::filesystem::path journalFolder() const { return storeFile("changes-in-progress"); }
    // The journals in the folder (its tweaks' lock files left out).
    std::vector<std::filesystem::path> journals() const {
        std::vector<std::filesystem::path> files = test_support::filesIn(journalFolder());
        std::erase_if(files, [](const std::filesystem::path& file) {
            return file.extension() != ".journal";
        });
        return files;
    }
    // What the journals hold, one after the other.
    std::string journalText() const {
        std::string text;
        for (const std::filesystem::path& file : journals()) {
            text += test_support::readFile(file);
        }
        return text;
    }
    std::size_t journalFiles() const { return journals().size(); }
    // A process that begins a change and ends before it finishes it, as a crash or kill -9 leaves
    // it: its journal stays behind with the entry, and its lock is free.
    void leaveInterruptedChange(const TweakChangeJournal::Entry& entry) const {
        const std::filesystem::path folder = journalFolder();
        const auto ended = test_support::runForkedWithin(std::chrono::seconds(10), [folder, entry] {
            TweakChangeJournal journal(folder);
            journal.begin(entry);
            std::_Exit(0);
            return 0;
        });
        ASSERT_EQ(ended.exitStatus, 0);
    }

    std::shared_ptr<WatchedExecutor> watched_ = std::make_shared<WatchedExecutor>();
};

}  // namespace dovrel::testing
