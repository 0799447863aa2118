#include "dovrel/app/viewmodels/ProcessStudioWorkspace.h"

#include "tests/dovrel/app/QtTestApplication.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/TextFiles.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

namespace dovrel {
namespace {

namespace fs = std::filesystem;

TEST(ProcessStudioWorkspace, TheNewInstanceIsTheRunningProgramByDefault) {
    const ProcessStudioWorkspace workspace;
    EXPECT_EQ(workspace.program(), fs::path(QCoreApplication::applicationFilePath().toStdString()));
    EXPECT_TRUE(fs::exists(workspace.program()));
}

TEST(ProcessStudioWorkspace, TheNewInstanceWaitsForTheOldOneToEnd) {
    const test_support::TemporaryDirectory folder;
    const auto program = folder.path() / "dovrel-studio";
    const auto record = folder.path() / "arguments";
    test_support::writeFile(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record.string() +
                                         ".part'\nmv '" + record.string() + ".part' '" +
                                         record.string() + "'\n");
    fs::permissions(program, fs::perms::owner_all);

    ProcessStudioWorkspace(program).startNewInstance();

    // Detached: the child's end cannot be awaited, only its record; the limit only stops a hang,
    // far above a start on a busy machine.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(record) && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(test_support::readFile(record), "--relaunch\n");
}

TEST(ProcessStudioWorkspace, AProgramThatCannotStartIsReported) {
    const test_support::TemporaryDirectory folder;
    EXPECT_THROW(ProcessStudioWorkspace(folder.path() / "missing").startNewInstance(),
                 std::runtime_error);
}

}  // namespace
}  // namespace dovrel
