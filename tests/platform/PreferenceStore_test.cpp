/*
 * Exercises PreferenceStore, which maps defaults domain names to property list files under a root
 * and reads, writes and removes their keys. Each fixture test gets a fresh temporary folder and a
 * HOME pointed at its home subfolder. It also gets a store rooted at its prefs subfolder with a
 * fixed host identifier for by-host file names. Tests cover name validation and path layout, the
 * host identifier and default root rules, and binary writes. They also cover corrupt-file
 * handling, leftover temporaries, the nesting limit and locking between forked processes.
 */
#include "platform/prefstore/PreferenceStore.h"

#include "tests/support/PlistFiles.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/TextFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;
using test_support::readFile;
using test_support::ScopedEnvironmentVariable;
using test_support::TemporaryDirectory;
using test_support::writeFile;

// A fixed identifier passed to the store, so by-host file names in the expected paths are
// predictable.
constexpr const char* kHostId = "0123ABCD-4567-89EF-0123-456789ABCDEF";

class PreferenceStoreTest : public ::testing::Test {
  protected:
    // home_ is declared after folder_ and before store_. HOME is therefore set before the store is
    // built and restored only after the store is destroyed.
    PreferenceStoreTest()
        : home_("HOME", (folder_.path() / "home").string()),
          store_(folder_.path() / "prefs", kHostId) {}

    fs::path relativePath(const std::string& domain, bool currentHost) const {
        // Strips the temporary root so cases name files relative to it; a path that escaped the
        // root would begin with "..".
        return store_.domainPath(domain, currentHost).lexically_relative(store_.root());
    }

    std::set<std::string> filesIn(const fs::path& folder) const {
        std::set<std::string> names;
        // Lists direct entries by file name only, so hidden temporaries and the .locks entry
        // appear too.
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    TemporaryDirectory folder_;
    ScopedEnvironmentVariable home_;
    PreferenceStore store_;
};

TEST_F(PreferenceStoreTest, AcceptsOnlyNamesThatStayInsideTheRoot) {
    struct Case {
        std::string domain;
        bool accepted;
    };
    // Names of up to 200 bytes pass and 201 fail. Refused are empty names, names starting with a
    // dot, slashes in a plain name, "..", control characters, and absolute or ~ paths that climb
    // out, name nothing or end in a bare ".plist". Only the ~/ form is accepted; ~user forms are
    // refused.
    const Case cases[] = {
        {"com.apple.dock", true},
        {"NSGlobalDomain", true},
        {"-g", true},
        {"Apple Global Domain", true},
        {"com.example.app-1_x", true},
        {std::string(200, 'a'), true},
        {"/Library/Preferences/com.apple.loginwindow", true},
        {"~/Library/Containers/com.apple.Safari/Data/Library/Preferences/com.apple.Safari", true},
        {"", false},
        {".hidden", false},
        {".GlobalPreferences", false},
        {"com/apple", false},
        {"..", false},
        {"com..apple", false},
        {"a\nb", false},
        {"a\tb", false},
        {std::string("a\x7f", 2), false},
        {std::string(201, 'a'), false},
        {"/x/../y", false},
        {"/..", false},
        {"~/../other", false},
        {"~other/Library/x", false},
        {"/", false},
        {"~", false},
        {"/a/.plist", false},
        {"/a/b\nc", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("domain: " + c.domain);
        if (c.accepted) {
            fs::path relative = relativePath(c.domain, false);
            EXPECT_FALSE(relative.empty());
            // An accepted name must give a non-empty path that does not start by climbing out of
            // the root.
            EXPECT_NE(*relative.begin(), "..");
        } else {
            // Refused names throw whether or not the current host is asked for.
            EXPECT_THROW(store_.domainPath(c.domain, false), InvalidDomainError);
            EXPECT_THROW(store_.domainPath(c.domain, true), InvalidDomainError);
        }
    }
}

TEST_F(PreferenceStoreTest, MapsDomainsOntoTheMacOSLayout) {
    const std::string home = (folder_.path() / "home").string();
    // By-host files end in "." + host identifier + ".plist".
    const std::string byHost = std::string(".") + kHostId + ".plist";
    struct Case {
        std::string domain;
        bool currentHost;
        std::string expected;
    };
    // Four spellings of the global domain share one file. With currentHost, plain domains move
    // into ByHost with the host id before ".plist". For example, "-g" gives
    // ByHost/.GlobalPreferences.<id>.plist, while an absolute path ignores currentHost.
    const Case cases[] = {
        {"com.apple.dock", false, "com.apple.dock.plist"},
        {"NSGlobalDomain", false, ".GlobalPreferences.plist"},
        {"-g", false, ".GlobalPreferences.plist"},
        {"-globalDomain", false, ".GlobalPreferences.plist"},
        {"Apple Global Domain", false, ".GlobalPreferences.plist"},
        {"com.apple.dock", true, "ByHost/com.apple.dock" + byHost},
        {"NSGlobalDomain", true, "ByHost/.GlobalPreferences" + byHost},
        {"-g", true, "ByHost/.GlobalPreferences" + byHost},
        // Absolute paths are re-rooted; ".plist" is optional; "." and empty components vanish.
        {"/Library/Preferences/com.apple.loginwindow", false,
         "Root/Library/Preferences/com.apple.loginwindow.plist"},
        {"/Library/Preferences/com.apple.loginwindow.plist", false,
         "Root/Library/Preferences/com.apple.loginwindow.plist"},
        {"//Library/./Preferences//x", false, "Root/Library/Preferences/x.plist"},
        {"/Library/Preferences/com.apple.loginwindow", true,
         "Root/Library/Preferences/com.apple.loginwindow.plist"},
        // Home paths that are a plain domain on macOS reach the same file.
        {"~/Library/Preferences/com.apple.dock", false, "com.apple.dock.plist"},
        {"~/Library/Preferences/com.apple.dock.plist", false, "com.apple.dock.plist"},
        {"~/Library/Preferences/.GlobalPreferences", false, ".GlobalPreferences.plist"},
        {"~/Library/Containers/com.apple.Safari/Data/Library/Preferences/com.apple.Safari", false,
         "com.apple.Safari.plist"},
        {home + "/Library/Preferences/com.apple.finder", false, "com.apple.finder.plist"},
        // Other home paths live under Home/.
        {"~/Library/Containers/com.apple.Safari/Data/Library/Preferences/other", false,
         "Home/Library/Containers/com.apple.Safari/Data/Library/Preferences/other.plist"},
        {home + "/notes/x", false, "Home/notes/x.plist"},
        {"~/Library/Preferences/ByHost/x", false, "Home/Library/Preferences/ByHost/x.plist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("domain: " + c.domain);
        EXPECT_EQ(relativePath(c.domain, c.currentHost), fs::path(c.expected));
    }
}

TEST_F(PreferenceStoreTest, CanonicalDomainNamesThePlainDomainBehindASpelling) {
    // "-g" maps to NSGlobalDomain, and a container path whose last component names the domain maps
    // to that name. An absolute path has no plain domain and gives nullopt, and an invalid name
    // throws instead of returning nullopt.
    EXPECT_EQ(PreferenceStore::canonicalDomain("-g"), "NSGlobalDomain");
    EXPECT_EQ(PreferenceStore::canonicalDomain("com.apple.Safari"), "com.apple.Safari");
    EXPECT_EQ(
        PreferenceStore::canonicalDomain(
            "~/Library/Containers/com.apple.Safari/Data/Library/Preferences/com.apple.Safari"),
        "com.apple.Safari");
    EXPECT_EQ(PreferenceStore::canonicalDomain("/Library/Preferences/com.apple.loginwindow"),
              std::nullopt);
    EXPECT_THROW(PreferenceStore::canonicalDomain("a/b"), InvalidDomainError);
}

TEST(PreferenceStoreHostTest, WritesTheMachineIdAsAnUpperCaseUuid) {
    struct Case {
        std::string machineId;
        std::optional<std::string> expected;
    };
    // Exactly 32 hex digits in either case are accepted, optionally with a trailing newline, and
    // come back upper case with hyphens after digits 8, 12, 16 and 20. Thirty-one or 33 digits, a
    // non-hex digit or empty text give nullopt.
    const Case cases[] = {
        {"3d1219c7c4c5404aaa1f6d2a48adfda4\n", "3D1219C7-C4C5-404A-AA1F-6D2A48ADFDA4"},
        {"3D1219C7C4C5404AAA1F6D2A48ADFDA4", "3D1219C7-C4C5-404A-AA1F-6D2A48ADFDA4"},
        {"3d1219c7c4c5404aaa1f6d2a48adfda", std::nullopt},
        {"3d1219c7c4c5404aaa1f6d2a48adfda4a", std::nullopt},
        {"3d1219c7c4c5404aaa1f6d2a48adfdag", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("machine id: " + c.machineId);
        EXPECT_EQ(PreferenceStore::hostIdentifierFromMachineId(c.machineId), c.expected);
    }

    // The live identifier must have the UUID shape and be the same on each call. It is compared
    // with /etc/machine-id only when that file's text parses.
    std::string current = PreferenceStore::currentHostIdentifier();
    EXPECT_TRUE(std::regex_match(current, std::regex("[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}")))
        << current;
    EXPECT_EQ(current, PreferenceStore::currentHostIdentifier());
    std::string machineId = readFile("/etc/machine-id");
    if (auto fromFile = PreferenceStore::hostIdentifierFromMachineId(machineId)) {
        EXPECT_EQ(current, *fromFile);
    }
}

TEST(PreferenceStoreRootTest, DefaultRootFollowsTheOverrides) {
    struct Case {
        std::optional<std::string> preferencesDir;
        std::optional<std::string> dataHome;
        std::string expected;
    };
    // DOVREL_PREFERENCES_DIR wins when set and non-empty. Otherwise the root is under an absolute
    // XDG_DATA_HOME, and failing that under HOME/.local/share, each followed by a fixed subpath.
    const Case cases[] = {
        {"/tmp/p", "/tmp/data", "/tmp/p"},
        {std::nullopt, "/tmp/data", "/tmp/data/Fennimor/Preferences"},
        {"", "/tmp/data", "/tmp/data/Fennimor/Preferences"},
        {std::nullopt, std::nullopt, "/tmp/h/.local/share/Fennimor/Preferences"},
        // A relative XDG_DATA_HOME is invalid and ignored.
        {std::nullopt, "relative/data", "/tmp/h/.local/share/Fennimor/Preferences"},
    };
    ScopedEnvironmentVariable home("HOME", "/tmp/h");
    for (const Case& c : cases) {
        // Both variables are scoped to one iteration, so every case starts from the values its own
        // row gives.
        ScopedEnvironmentVariable dir("DOVREL_PREFERENCES_DIR", c.preferencesDir);
        ScopedEnvironmentVariable data("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(PreferenceStore::defaultRoot(), fs::path(c.expected));
    }
}

TEST_F(PreferenceStoreTest, WritesReadsAndRemovesAKeyAsABinaryPropertyList) {
    store_.writeString("com.example.app", "name", "Dovrel");
    EXPECT_EQ(store_.readString("com.example.app", "name"), "Dovrel");
    // "bplist00" is the binary property list header, so the store writes binary rather than XML.
    EXPECT_EQ(readFile(store_.domainPath("com.example.app", false)).substr(0, 8), "bplist00");

    store_.removeKey("com.example.app", "name");
    EXPECT_EQ(store_.readString("com.example.app", "name"), std::nullopt);
    // Removing the last key leaves the domain file in place with an empty dictionary.
    EXPECT_TRUE(store_.domainExists("com.example.app", false));
}

TEST_F(PreferenceStoreTest, AnEditThatChangesNothingCreatesNoFile) {
    // Removing a key from a domain with no file creates none, and removeDomain then reports false
    // because nothing was there.
    store_.removeKey("com.example.absent", "name");
    EXPECT_FALSE(store_.domainExists("com.example.absent", false));
    EXPECT_FALSE(store_.removeDomain("com.example.absent", false));
}

TEST_F(PreferenceStoreTest, CorruptFileReadsAsEmptyAndIsKeptAsideWhenReplaced) {
    struct Case {
        std::string name;
        std::string bytes;
    };
    // Each file is bad in a different way: not a property list, a cut-off binary list, a valid
    // list whose top value is not a dictionary, and nesting too deep to read.
    const Case cases[] = {
        {"text", "this is not a property list"},
        {"truncated binary", std::string("bplist00\xd1\x01\x02", 11)},
        {"array at the top",
         "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>a</string></array></plist>"},
        // libplist would overflow its stack reading it.
        {"nested 100000 deep", test_support::nestedArraysBinaryPlist(100000)},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A separate domain per case keeps earlier kept copies out of the count below.
        std::string domain = "com.example.corrupt" + std::to_string(index++);
        fs::path file = store_.domainPath(domain, false);
        writeFile(file, c.bytes);

        // Reading a bad file gives an empty dictionary instead of an error.
        EXPECT_EQ(plist_dict_get_size(store_.readDomain(domain, false).get()), 0u);
        EXPECT_EQ(store_.readString(domain, "key"), std::nullopt);
        EXPECT_EQ(readFile(file), c.bytes) << "a read must not touch the file";

        ::testing::internal::CaptureStderr();
        // stderr is captured so the warning can be checked for the path the bad file was moved to.
        store_.writeString(domain, "key", "value");
        std::string warning = ::testing::internal::GetCapturedStderr();

        EXPECT_EQ(store_.readString(domain, "key"), "value");
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(file.parent_path())) {
            if (entry.path().filename().string().rfind(file.filename().string() + ".corrupt-", 0) ==
                0) {
                kept.push_back(entry.path());
            }
        }
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(readFile(kept[0]), c.bytes);
        EXPECT_THAT(warning, ::testing::HasSubstr(kept[0].string()));
        // The kept copy's suffix is a compact UTC stamp: 8 digits, T, 6 digits, Z.
        EXPECT_TRUE(std::regex_search(kept[0].filename().string(),
                                      std::regex("\\.corrupt-\\d{8}T\\d{6}Z$")));
    }
}

TEST_F(PreferenceStoreTest, RemovingACorruptDomainKeepsItAside) {
    fs::path file = store_.domainPath("com.example.broken", false);
    writeFile(file, "garbage");
    ::testing::internal::CaptureStderr();
    // True is returned for a corrupt file. The original name disappears and exactly one kept copy
    // remains; the warning is captured and discarded.
    EXPECT_TRUE(store_.removeDomain("com.example.broken", false));
    ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(fs::exists(file));
    std::set<std::string> names = filesIn(file.parent_path());
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string& name) {
                                return name.rfind("com.example.broken.plist.corrupt-", 0) == 0;
                            }),
              1);
}

// Writers of a domain hold its lock, so its temporary files found then were left by writers killed
// before their rename. Near misses and other domains' files stay.
TEST_F(PreferenceStoreTest, WritersRemoveTheLeftoverTemporariesOfTheirDomain) {
    struct Case {
        const char* label;
        std::function<void(PreferenceStore&)> write;
        std::set<std::string> domainFiles;
    };
    const Case cases[] = {
        {"write",
         [](auto& store) { store.writeString("com.example.app", "k", "v"); },
         {"com.example.app.plist"}},
        {"removal", [](auto& store) { store.removeDomain("com.example.app", false); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove_all(store_.root());
        // Near misses: this domain's name with a 5-character suffix, and another domain's name
        // with a 6-character suffix. Both must survive while the 6-character one for this domain
        // is removed.
        const std::set<std::string> survivors = {".com.example.app.plist.a1B2c",
                                                 ".com.example.other.plist.a1B2c3"};
        for (const std::string& name : survivors) {
            writeFile(store_.root() / name, "kept");
        }
        store_.writeString("com.example.app", "old", "v");
        // Written after the setup write, so only the write under test can be what removes it.
        writeFile(store_.root() / ".com.example.app.plist.a1B2c3", "half a domain");

        c.write(store_);

        std::set<std::string> expected = survivors;
        // The store's .locks entry under the root is expected to stay.
        expected.insert(".locks");
        expected.insert(c.domainFiles.begin(), c.domainFiles.end());
        EXPECT_EQ(filesIn(store_.root()), expected);
    }
}

// What the store writes it must read back, so an edit that nests beyond the read limit is
// refused whole.
TEST_F(PreferenceStoreTest, AnEditNestedBeyondTheLimitIsRefusedAndChangesNothing) {
    // nestArrays(n) builds n arrays, each inside the next, and stores the outermost under "deep".
    const auto nestArrays = [](std::size_t arrays) {
        return [arrays](plist_t dictionary) {
            plist_t value = plist_new_array();
            for (std::size_t level = 1; level < arrays; ++level) {
                plist_t outer = plist_new_array();
                plist_array_append_item(outer, value);
                value = outer;
            }
            plist_dict_set_item(dictionary, "deep", value);
        };
    };
    store_.writeString("com.example.app", "kept", "v");
    const std::string before = readFile(store_.domainPath("com.example.app", false));

    // 256 arrays plus the domain's dictionary make one level too many, so the edit throws and the
    // file stays byte for byte as before.
    EXPECT_THROW(store_.modifyDomain("com.example.app", false, nestArrays(256)),
                 DomainTooComplexError);
    EXPECT_EQ(readFile(store_.domainPath("com.example.app", false)), before);

    // The domain's dictionary is the first of 256 levels.
    store_.modifyDomain("com.example.app", false, nestArrays(255));
    PlistPtr domain = store_.readDomain("com.example.app", false);
    // With 255 arrays the edit is stored, and the key written earlier is still there.
    EXPECT_NE(plist_dict_get_item(domain.get(), "deep"), nullptr);
    EXPECT_EQ(store_.readString("com.example.app", "kept"), "v");
}

// Each process adds its own keys with read-modify-write; without the lock, one process's write
// would replace the file another had just written and keys would vanish.
TEST_F(PreferenceStoreTest, ConcurrentProcessesWritingOneDomainLoseNoKey) {
    // Six processes times 40 keys means 240 distinct keys are expected at the end.
    constexpr int kProcesses = 6;
    constexpr int kKeysEach = 40;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int status = 0;
            try {
                // Each child opens its own store on the same root, so the children coordinate
                // through files, not through the parent's store object.
                PreferenceStore store(store_.root(), kHostId);
                for (int k = 0; k < kKeysEach; ++k) {
                    store.writeString("com.example.shared",
                                      "p" + std::to_string(p) + "k" + std::to_string(k), "v");
                }
            } catch (...) {
                // Any exception becomes exit status 1. _exit skips atexit handlers and static
                // destructors, so the child never runs the parent's test machinery.
                status = 1;
            }
            ::_exit(status);
        }
        children.push_back(pid);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    PlistPtr dictionary = store_.readDomain("com.example.shared", false);
    // A count of exactly 240 means no key was lost and none was added.
    EXPECT_EQ(plist_dict_get_size(dictionary.get()), static_cast<uint32_t>(kProcesses * kKeysEach));
    for (int p = 0; p < kProcesses; ++p) {
        for (int k = 0; k < kKeysEach; ++k) {
            std::string key = "p" + std::to_string(p) + "k" + std::to_string(k);
            EXPECT_NE(plist_dict_get_item(dictionary.get(), key.c_str()), nullptr) << key;
        }
    }
    // No temporary file is left behind.
    EXPECT_EQ(filesIn(store_.root()),
              (std::set<std::string>{".locks", "com.example.shared.plist"}));
}

}  // namespace
}  // namespace platform
