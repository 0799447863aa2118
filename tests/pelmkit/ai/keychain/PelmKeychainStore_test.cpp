#include "pelmkit/core/ai/keychain/PelmKeychainStore.h"

#include "pelmkit/core/ai/keychain/PelmInMemorySecretBackend.h"
#include "pelmkit/core/ai/keychain/PelmKeychainError.h"
#include "pelmkit/core/ai/keychain/PelmLibsecretBackend.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/ScopedTestHome.h"
#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace pelm {
namespace {

using namespace std::chrono_literals;

std::vector<std::string> currentEnvironment() {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        entries.emplace_back(*entry);
    }
    return entries;
}

// A real gnome-keyring of this test program's own: a temporary home, a private session bus and
// the daemon on it with a "login" keyring made and unlocked with a test password. Made on first
// use and kept until the program ends, because GLib keeps its session-bus connection as long.
class PrivateKeyring {
  public:
    static PrivateKeyring& shared() {
        static PrivateKeyring keyring;
        return keyring;
    }

    // Locks the default keyring over D-Bus, as the desktop does when the screen locks; locking
    // needs no prompt.
    void lock() {
        const test_support::ProcessResult result = test_support::runProgram(
            "/usr/bin/gdbus",
            {"call", "--session", "--dest", "org.freedesktop.secrets", "--object-path",
             "/org/freedesktop/secrets", "--method", "org.freedesktop.Secret.Service.Lock",
             "['/org/freedesktop/secrets/collection/login']"},
            currentEnvironment(), output_.path());
        ASSERT_EQ(result.exitStatus, 0) << result.err;
    }

    // How many items of the keyring carry this service and account, locked or not, asked of the
    // Secret Service itself rather than through the backend under test.
    int itemCount(const std::string& service, const std::string& account) {
        const test_support::ProcessResult result = test_support::runProgram(
            "/usr/bin/gdbus",
            {"call", "--session", "--dest", "org.freedesktop.secrets", "--object-path",
             "/org/freedesktop/secrets", "--method", "org.freedesktop.Secret.Service.SearchItems",
             "{'service': '" + service + "', 'account': '" + account + "'}"},
            currentEnvironment(), output_.path());
        EXPECT_EQ(result.exitStatus, 0) << result.err;
        // Each item appears as its quoted object path, in the list of unlocked or of locked ones.
        static constexpr std::string_view kItemPath = "'/org/freedesktop/secrets/collection/";
        int count = 0;
        for (std::size_t at = result.out.find(kItemPath); at != std::string::npos;
             at = result.out.find(kItemPath, at + 1)) {
            ++count;
        }
        return count;
    }

  private:
    PrivateKeyring() {
        const test_support::ProcessResult result = test_support::runProgram(
            "/bin/sh",
            {"-c", "printf %s \"$0\" | gnome-keyring-daemon --unlock --components=secrets",
             "test-keyring-password"},
            currentEnvironment(), output_.path());
        started_ = result.exitStatus == 0;
        startError_ = result.err;
    }

  public:
    bool started() const { return started_; }
    const std::string& startError() const { return startError_; }

  private:
    test_support::ScopedTestHome home_;
    test_support::TemporaryDirectory runtime_;
    test_support::ScopedEnvironmentVariable runtimeVariable_{"XDG_RUNTIME_DIR",
                                                             runtime_.path().string()};
    test_support::PrivateSessionBus bus_;
    test_support::TemporaryDirectory output_;
    bool started_ = false;
    std::string startError_;
};

// The same suite runs against the in-memory backend and against the Secret Service.
struct InMemoryHarness {
    static bool installed() { return true; }
    std::shared_ptr<PelmSecretBackend> backend() { return memory; }
    void lock() { memory->setLocked(true); }
    // Whether the test can unlock again and read what a failed save left.
    bool unlock() {
        memory->setLocked(false);
        return true;
    }
    // One map entry per pair: there is never more than one item.
    int itemCount(const std::string& service, const std::string& account) {
        return memory->exists(service, account) ? 1 : 0;
    }
    std::shared_ptr<PelmInMemorySecretBackend> memory =
        std::make_shared<PelmInMemorySecretBackend>();
};

struct LibsecretHarness {
    static bool installed() { return ::access("/usr/bin/gnome-keyring-daemon", X_OK) == 0; }
    std::shared_ptr<PelmSecretBackend> backend() {
        return std::make_shared<PelmLibsecretBackend>(5s);
    }
    void lock() { PrivateKeyring::shared().lock(); }
    // Unlocking a real keyring takes the user's password through a prompt.
    bool unlock() { return false; }
    int itemCount(const std::string& service, const std::string& account) {
        return PrivateKeyring::shared().itemCount(service, account);
    }
};

template <class Harness>
class PelmKeychainStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!Harness::installed()) {
            GTEST_SKIP() << "gnome-keyring is not installed (scripts/packages.txt installs it)";
        }
        if constexpr (std::is_same_v<Harness, LibsecretHarness>) {
            ASSERT_TRUE(PrivateKeyring::shared().started())
                << PrivateKeyring::shared().startError();
        }
        PelmKeychainStore::setBackend(harness_.backend());
    }
    void TearDown() override {
        PelmKeychainStore::setBackend(std::make_shared<PelmInMemorySecretBackend>());
    }

    // Names of this test's own, so tests that share a keyring never meet.
    static std::string service() {
        return std::string("com.fennimor.test.") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }

    Harness harness_;
};

using Harnesses = ::testing::Types<InMemoryHarness, LibsecretHarness>;
TYPED_TEST_SUITE(PelmKeychainStoreTest, Harnesses);

TYPED_TEST(PelmKeychainStoreTest, SavesReplacesReadsAndDeletesOneSecretPerPair) {
    const std::string service = this->service();
    EXPECT_EQ(PelmKeychainStore::load(service, "alice"), std::nullopt);
    EXPECT_FALSE(PelmKeychainStore::exists(service, "alice"));

    PelmKeychainStore::save("first-secret", service, "alice");
    EXPECT_EQ(this->harness_.itemCount(service, "alice"), 1);
    PelmKeychainStore::save("sëcond secret", service, "alice");
    // Saving again replaces the item in place: one item, never a second beside the first.
    EXPECT_EQ(this->harness_.itemCount(service, "alice"), 1);
    PelmKeychainStore::save("bob-secret", service, "bob");
    EXPECT_EQ(this->harness_.itemCount(service, "alice"), 1);
    EXPECT_EQ(this->harness_.itemCount(service, "bob"), 1);
    EXPECT_EQ(PelmKeychainStore::load(service, "alice"), "sëcond secret");
    EXPECT_EQ(PelmKeychainStore::load(service, "bob"), "bob-secret");
    EXPECT_TRUE(PelmKeychainStore::exists(service, "alice"));
    EXPECT_EQ(PelmKeychainStore::load(service + ".other", "alice"), std::nullopt);

    PelmKeychainStore::remove(service, "alice");
    EXPECT_EQ(PelmKeychainStore::load(service, "alice"), std::nullopt);
    EXPECT_FALSE(PelmKeychainStore::exists(service, "alice"));
    EXPECT_EQ(this->harness_.itemCount(service, "alice"), 0);
    EXPECT_EQ(PelmKeychainStore::load(service, "bob"), "bob-secret");
    EXPECT_NO_THROW(PelmKeychainStore::remove(service, "never-saved"));
}

// A locked keyring is never unlocked behind the user's back: the item exists, reading gives
// nothing, a save fails at once, and nothing prompts or waits. The failed save keeps the
// secret stored before it.
TYPED_TEST(PelmKeychainStoreTest, LockedKeyringShowsItemsButNeitherReadsNorChangesThem) {
    const std::string service = this->service();
    PelmKeychainStore::save("kept-secret", service, "alice");
    this->harness_.lock();

    EXPECT_TRUE(PelmKeychainStore::exists(service, "alice"));
    EXPECT_EQ(PelmKeychainStore::load(service, "alice"), std::nullopt);
    try {
        PelmKeychainStore::save("new-secret", service, "alice");
        ADD_FAILURE() << "a locked keyring took a secret";
    } catch (const PelmKeychainError& error) {
        EXPECT_EQ(error.errorCase(), PelmKeychainError::Case::locked);
        EXPECT_EQ(std::string(error.what()).find("new-secret"), std::string::npos);
    }
    PelmKeychainStore::remove(service, "alice");
    EXPECT_TRUE(PelmKeychainStore::exists(service, "alice"));
    if (this->harness_.unlock()) {
        EXPECT_EQ(PelmKeychainStore::load(service, "alice"), "kept-secret");
    }
}

// Without a session bus the Secret Service is not looked for at all, so a headless program
// never waits for GLib to launch a bus.
TEST(PelmLibsecretBackend, WithoutASessionBusReportsUnavailableAtOnce) {
    const test_support::ScopedEnvironmentVariable noBus("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    const test_support::ScopedEnvironmentVariable noDisplay("DISPLAY", std::nullopt);
    PelmLibsecretBackend backend(2s);
    try {
        backend.save("secret", "com.fennimor.test", "alice");
        ADD_FAILURE() << "saved without a bus";
    } catch (const PelmKeychainError& error) {
        EXPECT_EQ(error.errorCase(), PelmKeychainError::Case::unavailable);
    }
    EXPECT_EQ(backend.load("com.fennimor.test", "alice"), std::nullopt);
    EXPECT_FALSE(backend.exists("com.fennimor.test", "alice"));
    EXPECT_NO_THROW(backend.remove("com.fennimor.test", "alice"));
}

}  // namespace
}  // namespace pelm
