// Runs the built `defaults` stand-in as Dovrel runs it and checks what it prints, its exit
// status, and what it leaves in the preference store.

#include "platform/prefstore/PreferenceStore.h"
#include "platform/prefstore/ProtectedContainers.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/PlistFiles.h"
#include "tests/support/ScopedStandins.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/TextFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;
using test_support::ChildProcess;
using test_support::ProcessResult;
using test_support::readFile;
using test_support::TemporaryDirectory;
using ::testing::HasSubstr;
using ::testing::Not;

const std::string kDefaults = test_support::defaultsStandinPath();

std::string lowercased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The phrases by which Dovrel's defaults executor tells a missing key or domain, and a denied
// protected container, from other failures. The stand-in's texts must fall on the right side.
bool classifiesAsMissing(const std::string& err) {
    std::string lower = lowercased(err);
    for (const char* phrase : {"does not exist", "not found", "could not find", "no such key"}) {
        if (lower.find(phrase) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool classifiesAsContainerDenial(const std::string& err) {
    std::string lower = lowercased(err);
    for (const char* phrase :
         {"could not write domain", "could not delete", "operation not permitted",
          "permission denied", "/library/containers/"}) {
        if (lower.find(phrase) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The stand-in's output as the store's own node type, which the checks below compare with.
PlistPtr parsePlist(const std::string& text) {
    return PlistPtr(test_support::parsePlist(text).release());
}

std::string stringOf(plist_t node) {
    return test_support::plistString(node).value_or("<not a string>");
}

class DefaultsStandinTest : public ::testing::Test {
  protected:
    DefaultsStandinTest()
        : home_(folder_.path() / "home"),
          root_(folder_.path() / "prefs"),
          outputs_(folder_.path() / "outputs"),
          store_(root_) {
        fs::create_directories(home_);
        fs::create_directories(outputs_);
    }

    ProcessResult defaults(const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment = {}) const {
        return test_support::runProgram(kDefaults, arguments, environmentWith(environment),
                                        outputs_);
    }

    std::unique_ptr<ChildProcess> startDefaults(const std::vector<std::string>& arguments,
                                                const std::vector<std::string>& environment = {}) {
        return std::make_unique<ChildProcess>(kDefaults, arguments, environmentWith(environment),
                                              outputs_);
    }

    std::vector<std::string> environmentWith(const std::vector<std::string>& extra) const {
        return test_support::isolatedEnvironment(home_, root_, extra);
    }

    PlistPtr exported(const std::string& domain) const {
        ProcessResult result = defaults({"export", domain, "-"});
        EXPECT_EQ(result.exitStatus, 0) << result.err;
        PlistPtr node = parsePlist(result.out);
        EXPECT_TRUE(node && plist_get_node_type(node.get()) == PLIST_DICT) << result.out;
        return node;
    }

    TemporaryDirectory folder_;
    fs::path home_;
    fs::path root_;
    fs::path outputs_;
    PreferenceStore store_;
};

const std::string kEmptyExport =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n"
    "<dict/>\n"
    "</plist>\n";

// One session, in order: each line sees what the earlier lines left in the store.
TEST_F(DefaultsStandinTest, AnswersEachCommandLineAsMacOSDoes) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string out;
        std::string err;
    };
    const std::string notChanged = "\nDefaults have not been changed.\n";
    const Case cases[] = {
        {{"read", "com.example.t", "k"},
         1,
         "",
         "The domain/default pair of (com.example.t, k) does not exist\n"},
        {{"read", "com.example.t"}, 1, "", "Domain com.example.t does not exist\n"},
        {{"export", "com.example.t", "-"}, 0, kEmptyExport, ""},
        {{"delete", "com.example.t", "k"}, 1, "", "Domain (com.example.t) not found." + notChanged},
        {{"delete", "com.example.t"}, 1, "", "Domain (com.example.t) not found." + notChanged},
        {{"write", "com.example.t", "k", "-int", "7"}, 0, "", ""},
        {{"read", "com.example.t", "k"}, 0, "7\n", ""},
        {{"read", "com.example.t"}, 0, "{\n    k = 7;\n}\n", ""},
        {{"delete", "com.example.t", "other"},
         1,
         "",
         "The domain/default pair of (com.example.t, other) does not exist\n"},
        {{"write", "com.example.t", "k", "-int", "seven"},
         1,
         "",
         "Invalid value (seven) for -int." + notChanged},
        {{"write", "com.example.t", "k", "-bool", "maybe"},
         1,
         "",
         "Invalid value (maybe) for -bool." + notChanged},
        {{"write", "com.example.t", "k", "-float", "nan"},
         1,
         "",
         "Invalid value (nan) for -float." + notChanged},
        {{"write", "com.example.t", "tiles", "-array-add", "{broken"},
         1,
         "",
         "Could not parse: {broken.  Try single-quoting it.\n"},
        {{"write", "com.example.t", "k", "-array-add", "x"},
         1,
         "",
         "Value for key k is not an array; cannot append.  Leaving defaults unchanged.\n"},
        {{"read", "com.example.t", "k"}, 0, "7\n", ""},
        {{"-currentHost", "read", "com.example.t", "k"},
         1,
         "",
         "The domain/default pair of (com.example.t, k) does not exist\n"},
        {{"write", "com.example.t", "{a = 1; b = (x);}"}, 0, "", ""},
        {{"read", "com.example.t"}, 0, "{\n    a = 1;\n    b =     (\n        x\n    );\n}\n", ""},
        {{"write", "com.example.t", "(x)"}, 1, "", "Rep argument is not a dictionary" + notChanged},
        {{"delete", "com.example.t", "a"}, 0, "", ""},
        {{"delete", "com.example.t"}, 0, "", ""},
        {{"read", "com.example.t"}, 1, "", "Domain com.example.t does not exist\n"},
        {{"write", "com/evil", "k", "v"},
         1,
         "",
         "Rejected domain (com/evil): a domain name cannot contain \"/\".\n"},
        {{"read", "/Library/../../etc/passwd", "k"},
         1,
         "",
         "Rejected domain (/Library/../../etc/passwd): a domain path cannot contain \"..\".\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        ProcessResult result = defaults(c.arguments);
        EXPECT_EQ(result.exitStatus, c.status);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, c.err);
    }
}

TEST_F(DefaultsStandinTest, MissingKeysAndDomainsClassifyAsMissing) {
    EXPECT_TRUE(classifiesAsMissing(defaults({"read", "com.example.none", "k"}).err));
    EXPECT_TRUE(classifiesAsMissing(defaults({"delete", "com.example.none", "k"}).err));
    defaults({"write", "com.example.some", "other", "1"});
    EXPECT_TRUE(classifiesAsMissing(defaults({"delete", "com.example.some", "k"}).err));
}

TEST_F(DefaultsStandinTest, UsageErrorsFailAndHelpSucceeds) {
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{},
                                               {"frobnicate"},
                                               {"read"},
                                               {"write", "d"},
                                               {"export", "d"},
                                               {"delete"},
                                               {"write", "d", "k", "-int"},
                                               {"write", "d", "k", "a", "b"},
                                               {"write", "d", "k", "-dict", "lonely"},
                                               {"-host", "x", "read", "d"}}) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        ProcessResult result = defaults(arguments);
        EXPECT_EQ(result.exitStatus, 1);
        EXPECT_FALSE(result.err.empty());
        EXPECT_FALSE(store_.domainExists("d", false));
    }
    ProcessResult help = defaults({"help"});
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_THAT(help.out, HasSubstr("-currentHost"));
    EXPECT_THAT(help.out, HasSubstr("export <domain>"));
}

TEST_F(DefaultsStandinTest, WrittenValuesReadBackWithTheirType) {
    struct Case {
        std::vector<std::string> value;
        std::string read;
        plist_type type;
    };
    const Case cases[] = {
        {{"-bool", "TRUE"}, "1", PLIST_BOOLEAN},
        {{"-bool", "FALSE"}, "0", PLIST_BOOLEAN},
        {{"-bool", "yes"}, "1", PLIST_BOOLEAN},
        {{"-boolean", "No"}, "0", PLIST_BOOLEAN},
        {{"-bool", "1"}, "1", PLIST_BOOLEAN},
        {{"-int", "42"}, "42", PLIST_UINT},
        {{"-int", "-3"}, "-3", PLIST_UINT},
        {{"-integer", "9223372036854775807"}, "9223372036854775807", PLIST_UINT},
        {{"-int", "-9223372036854775808"}, "-9223372036854775808", PLIST_UINT},
        {{"-float", "0.5"}, "0.5", PLIST_REAL},
        {{"-float", "2.0"}, "2", PLIST_REAL},
        {{"-float", "0.25"}, "0.25", PLIST_REAL},
        {{"-float", "-1.75"}, "-1.75", PLIST_REAL},
        {{"-string", "~/Pictures/Shots"}, "~/Pictures/Shots", PLIST_STRING},
        {{"-string", ""}, "", PLIST_STRING},
        {{"-string", "TRUE"}, "TRUE", PLIST_STRING},
        {{"-string", "-bool"}, "-bool", PLIST_STRING},
        {{"-string", "caf\xc3\xa9 \"quoted\""}, "caf\xc3\xa9 \"quoted\"", PLIST_STRING},
        {{"hello world"}, "hello world", PLIST_STRING},
        {{"1"}, "1", PLIST_STRING},
        {{"-5"}, "-5", PLIST_STRING},
        {{"\"quoted\""}, "quoted", PLIST_STRING},
        {{"-array", "de"}, "(\n    de\n)", PLIST_ARRAY},
        {{"-array"}, "(\n)", PLIST_ARRAY},
        {{"-array", "a", "b c", "-int", "2"}, "(\n    a,\n    \"b c\",\n    2\n)", PLIST_ARRAY},
        {{"-dict", "x", "1", "y", "-bool", "true"}, "{\n    x = 1;\n    y = 1;\n}", PLIST_DICT},
        {{"{a=(1,2);}"}, "{\n    a =     (\n        1,\n        2\n    );\n}", PLIST_DICT},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.value));
        std::string domain = "com.example.round" + std::to_string(index++);
        std::vector<std::string> write = {"write", domain, "k"};
        write.insert(write.end(), c.value.begin(), c.value.end());
        ProcessResult written = defaults(write);
        ASSERT_EQ(written.exitStatus, 0) << written.err;
        EXPECT_EQ(written.out, "");

        ProcessResult read = defaults({"read", domain, "k"});
        EXPECT_EQ(read.exitStatus, 0);
        EXPECT_EQ(read.out, c.read + "\n");

        PlistPtr domainNode = exported(domain);
        plist_t value = plist_dict_get_item(domainNode.get(), "k");
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(plist_get_node_type(value), c.type);
    }
}

TEST_F(DefaultsStandinTest, ArrayAddAppendsParsedTilesThatTheExportCarries) {
    const std::string spacer = R"({"tile-type"="spacer-tile";})";
    const std::string smallSpacer = R"({"tile-type"="small-spacer-tile";})";
    const std::string recents = R"({"tile-data"={"list-type"=1;}; "tile-type"="recents-tile";})";
    for (const auto& [key, tile] :
         std::vector<std::pair<std::string, std::string>>{{"persistent-apps", spacer},
                                                          {"persistent-apps", smallSpacer},
                                                          {"persistent-others", recents}}) {
        ProcessResult result = defaults({"write", "com.apple.dock", key, "-array-add", tile});
        ASSERT_EQ(result.exitStatus, 0) << result.err;
    }

    PlistPtr dock = exported("com.apple.dock");
    plist_t apps = plist_dict_get_item(dock.get(), "persistent-apps");
    ASSERT_TRUE(apps != nullptr && plist_get_node_type(apps) == PLIST_ARRAY);
    ASSERT_EQ(plist_array_get_size(apps), 2u);
    EXPECT_EQ(stringOf(plist_dict_get_item(plist_array_get_item(apps, 0), "tile-type")),
              "spacer-tile");
    EXPECT_EQ(stringOf(plist_dict_get_item(plist_array_get_item(apps, 1), "tile-type")),
              "small-spacer-tile");

    plist_t others = plist_dict_get_item(dock.get(), "persistent-others");
    ASSERT_TRUE(others != nullptr && plist_get_node_type(others) == PLIST_ARRAY);
    ASSERT_EQ(plist_array_get_size(others), 1u);
    plist_t stack = plist_array_get_item(others, 0);
    EXPECT_EQ(stringOf(plist_dict_get_item(stack, "tile-type")), "recents-tile");
    EXPECT_EQ(stringOf(plist_access_path(stack, 2, "tile-data", "list-type")), "1");
}

TEST_F(DefaultsStandinTest, CurrentHostValuesLiveInByHost) {
    ASSERT_EQ(defaults({"-currentHost", "write", "com.apple.screensaver", "idleTime", "-int", "0"})
                  .exitStatus,
              0);
    ASSERT_EQ(defaults({"-currentHost", "write", "NSGlobalDomain", "com.apple.mouse.tapBehavior",
                        "-int", "1"})
                  .exitStatus,
              0);

    const std::string host = PreferenceStore::currentHostIdentifier();
    EXPECT_TRUE(fs::exists(root_ / "ByHost" / ("com.apple.screensaver." + host + ".plist")));
    EXPECT_TRUE(fs::exists(root_ / "ByHost" / (".GlobalPreferences." + host + ".plist")));
    EXPECT_FALSE(fs::exists(root_ / "com.apple.screensaver.plist"));
    EXPECT_FALSE(fs::exists(root_ / ".GlobalPreferences.plist"));

    EXPECT_EQ(defaults({"-currentHost", "read", "com.apple.screensaver", "idleTime"}).out, "0\n");
    EXPECT_EQ(defaults({"-currentHost", "read", "-g", "com.apple.mouse.tapBehavior"}).out, "1\n");
    EXPECT_EQ(defaults({"read", "com.apple.screensaver", "idleTime"}).exitStatus, 1);
    PlistPtr byHost =
        parsePlist(defaults({"-currentHost", "export", "com.apple.screensaver", "-"}).out);
    ASSERT_TRUE(byHost);
    EXPECT_NE(plist_dict_get_item(byHost.get(), "idleTime"), nullptr);

    EXPECT_EQ(defaults({"-currentHost", "delete", "com.apple.screensaver", "idleTime"}).exitStatus,
              0);
    EXPECT_EQ(defaults({"-currentHost", "read", "com.apple.screensaver", "idleTime"}).exitStatus,
              1);
}

TEST_F(DefaultsStandinTest, PathDomainsAreReRootedUnderTheStore) {
    const std::string loginWindow = "/Library/Preferences/com.apple.loginwindow";
    ASSERT_EQ(defaults({"write", loginWindow, "LoginwindowText", "Welcome back"}).exitStatus, 0);
    EXPECT_TRUE(fs::exists(root_ / "Root/Library/Preferences/com.apple.loginwindow.plist"));
    EXPECT_EQ(defaults({"read", loginWindow, "LoginwindowText"}).out, "Welcome back\n");
    EXPECT_EQ(defaults({"read", loginWindow + ".plist", "LoginwindowText"}).out, "Welcome back\n");

    ASSERT_EQ(defaults({"write", "com.apple.finder", "ShowPathbar", "-bool", "true"}).exitStatus,
              0);
    EXPECT_EQ(defaults({"read", "~/Library/Preferences/com.apple.finder", "ShowPathbar"}).out,
              "1\n");
    EXPECT_EQ(
        defaults({"read", (home_ / "Library/Preferences/com.apple.finder").string(), "ShowPathbar"})
            .out,
        "1\n");

    // Nothing was written outside the preference root.
    for (const auto& entry : fs::recursive_directory_iterator(folder_.path())) {
        if (entry.is_regular_file()) {
            fs::path relative = entry.path().lexically_relative(folder_.path());
            EXPECT_TRUE(*relative.begin() == "prefs" || *relative.begin() == "outputs") << relative;
        }
    }
}

TEST_F(DefaultsStandinTest, ProtectedContainersAreRefusedWithoutFullDiskAccess) {
    for (std::string_view protectedDomain : protectedContainerDomains()) {
        const std::string domain(protectedDomain);
        SCOPED_TRACE(domain);
        const std::string container = "/Library/Containers/" + domain + "/";
        const std::vector<std::vector<std::string>> writes = {
            {"write", domain, "k", "-bool", "TRUE"},
            {"write", domain, "k", "-array-add", "{a=1;}"},
            {"delete", domain, "k"},
            {"delete", domain},
        };
        for (const auto& arguments : writes) {
            ProcessResult result = defaults(arguments);
            EXPECT_EQ(result.exitStatus, 1);
            EXPECT_THAT(result.err, HasSubstr("Could not write domain"));
            EXPECT_THAT(result.err, HasSubstr(container));
            // A delete must not look like a missing key, or the refusal would pass as success.
            EXPECT_FALSE(classifiesAsMissing(result.err)) << result.err;
        }
        const std::vector<std::vector<std::string>> reads = {
            {"read", domain, "k"}, {"read", domain}, {"export", domain, "-"}};
        for (const auto& arguments : reads) {
            ProcessResult result = defaults(arguments);
            EXPECT_EQ(result.exitStatus, 1);
            EXPECT_EQ(result.out, "");
            EXPECT_TRUE(classifiesAsContainerDenial(result.err)) << result.err;
            EXPECT_THAT(result.err, HasSubstr("Operation not permitted"));
        }
        EXPECT_FALSE(store_.domainExists(domain, false));
    }

    const std::string safariContainer =
        "~/Library/Containers/com.apple.Safari/Data/Library/Preferences/com.apple.Safari";
    EXPECT_EQ(defaults({"write", safariContainer, "k", "v"}).exitStatus, 1);
    EXPECT_EQ(
        defaults({"write", "com.apple.Safari", "k", "v"}, {"DOVREL_FULL_DISK_ACCESS=0"}).exitStatus,
        1);
    // Exact and case-sensitive: another spelling is an ordinary domain.
    EXPECT_EQ(defaults({"write", "com.apple.safari", "k", "v"}).exitStatus, 0);
}

TEST_F(DefaultsStandinTest, EitherGrantOpensTheProtectedContainers) {
    struct Case {
        std::string name;
        std::vector<std::string> environment;
        bool marker;
    };
    const Case cases[] = {
        {"environment", {"DOVREL_FULL_DISK_ACCESS=1"}, false},
        {"marker file", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.marker) {
            test_support::writeFile(root_ / std::string(kFullDiskAccessMarkerName), "");
        }
        ProcessResult written = defaults(
            {"write", "com.apple.Safari", "IncludeDevelopMenu", "-bool", "TRUE"}, c.environment);
        EXPECT_EQ(written.exitStatus, 0) << written.err;
        EXPECT_EQ(defaults({"read", "com.apple.Safari", "IncludeDevelopMenu"}, c.environment).out,
                  "1\n");
        PlistPtr exportedDomain =
            parsePlist(defaults({"export", "com.apple.Safari", "-"}, c.environment).out);
        ASSERT_TRUE(exportedDomain);
        EXPECT_NE(plist_dict_get_item(exportedDomain.get(), "IncludeDevelopMenu"), nullptr);
        EXPECT_EQ(defaults({"delete", "com.apple.Safari", "IncludeDevelopMenu"}, c.environment)
                      .exitStatus,
                  0);
        EXPECT_EQ(defaults({"read", "com.apple.Safari", "IncludeDevelopMenu"}).exitStatus, 1);
    }
}

// Each round starts several writers of one domain at once; without the per-domain lock their
// read-modify-write cycles would overwrite each other's keys.
TEST_F(DefaultsStandinTest, ParallelWritersOfOneDomainLoseNoKey) {
    constexpr int kRounds = 8;
    constexpr int kWriters = 5;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<std::unique_ptr<ChildProcess>> writers;
        for (int writer = 0; writer < kWriters; ++writer) {
            writers.push_back(
                startDefaults({"write", "com.example.parallel",
                               "r" + std::to_string(round) + "w" + std::to_string(writer), "-int",
                               std::to_string(writer)}));
        }
        for (auto& writer : writers) {
            ProcessResult result = writer->wait();
            EXPECT_EQ(result.exitStatus, 0) << result.err;
        }
    }
    PlistPtr domain = exported("com.example.parallel");
    ASSERT_TRUE(domain);
    EXPECT_EQ(plist_dict_get_size(domain.get()), static_cast<uint32_t>(kRounds * kWriters));
}

TEST_F(DefaultsStandinTest, DelayKnobHoldsTheCommandBeforeItActs) {
    auto delayed = startDefaults({"write", "com.example.slow", "late", "-int", "1"},
                                 {"DOVREL_DEFAULTS_STANDIN_DELAY_MS=600000"});
    // Two complete commands run while the delayed one is still waiting.
    ASSERT_EQ(defaults({"write", "com.example.slow", "early", "-int", "1"}).exitStatus, 0);
    EXPECT_EQ(defaults({"read", "com.example.slow", "late"}).exitStatus, 1);
    EXPECT_TRUE(delayed->isRunning());

    delayed->sendSignal(SIGTERM);
    ProcessResult result = delayed->wait();
    EXPECT_EQ(result.signal, SIGTERM);
    EXPECT_EQ(defaults({"read", "com.example.slow", "late"}).exitStatus, 1);
    EXPECT_EQ(defaults({"read", "com.example.slow", "early"}).out, "1\n");
}

TEST_F(DefaultsStandinTest, CorruptDomainReadsAsMissingAndIsKeptAsideOnWrite) {
    // The second is nested deeper than libplist's recursion can follow: it must be found damaged
    // before libplist is given it.
    for (const std::string& bytes :
         {std::string("not a property list"), test_support::nestedArraysBinaryPlist(100000)}) {
        fs::remove_all(root_);
        fs::path file = root_ / "com.example.corrupt.plist";
        test_support::writeFile(file, bytes);
        EXPECT_EQ(defaults({"read", "com.example.corrupt"}).err,
                  "Domain com.example.corrupt does not exist\n");
        EXPECT_EQ(readFile(file), bytes) << "a read keeps the file";

        ProcessResult written = defaults({"write", "com.example.corrupt", "k", "v"});
        EXPECT_EQ(written.exitStatus, 0);
        EXPECT_THAT(written.err, HasSubstr("com.example.corrupt.plist.corrupt-"));
        EXPECT_EQ(defaults({"read", "com.example.corrupt", "k"}).out, "v\n");
        int kept = 0;
        for (const auto& entry : fs::directory_iterator(root_)) {
            if (entry.path().filename().string().rfind("com.example.corrupt.plist.corrupt-", 0) ==
                0) {
                ++kept;
                EXPECT_EQ(readFile(entry.path()), bytes);
            }
        }
        EXPECT_EQ(kept, 1);
    }
}

TEST_F(DefaultsStandinTest, ADomainNestedWithinTheLimitReadsWhole) {
    test_support::writeFile(root_ / "com.example.nested.plist",
                            test_support::nestedArraysBinaryPlist(50));
    PlistPtr domain = exported("com.example.nested");
    ASSERT_TRUE(domain);
    int arrays = 0;
    for (plist_t node = plist_dict_get_item(domain.get(), "k");
         node != nullptr && plist_get_node_type(node) == PLIST_ARRAY;
         node = plist_array_get_size(node) > 0 ? plist_array_get_item(node, 0) : nullptr) {
        ++arrays;
    }
    EXPECT_EQ(arrays, 50);
}

TEST_F(DefaultsStandinTest, AWriteNestedBeyondTheLimitIsRefused) {
    // Parses as a value, but with the domain's own dictionary it would be 257 levels deep: once
    // written, the domain would read as damaged.
    const std::string value = std::string(256, '(') + std::string(256, ')');
    ProcessResult result = defaults({"write", "com.example.deep", "k", value});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_THAT(result.err, HasSubstr("more than 256 levels deep"));
    EXPECT_THAT(result.err, HasSubstr("Defaults have not been changed."));
    EXPECT_FALSE(store_.domainExists("com.example.deep", false));
}

// Something that is no file of preferences in a domain's place: reading it would wait for a
// writer for ever (a FIFO) or never end (/dev/zero). The command fails at once, says why, and
// leaves it there. Run with a time limit, so that a stand-in that waits fails the test.
TEST_F(DefaultsStandinTest, ADomainFileThatIsNoRegularFileFailsTheCommandAndStays) {
    struct Case {
        const char* label;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"FIFO", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"link to /dev/zero", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove_all(root_);
        fs::create_directories(root_);
        const fs::path file = root_ / "com.example.odd.plist";
        c.make(file);
        const fs::file_type type = fs::symlink_status(file).type();
        const auto run = [&](const std::vector<std::string>& arguments) {
            return test_support::runProgramWithin(std::chrono::seconds(60), kDefaults, arguments,
                                                  environmentWith({}), outputs_);
        };

        ProcessResult read = run({"read", "com.example.odd"});
        EXPECT_FALSE(read.timedOut);
        EXPECT_EQ(read.exitStatus, 1);
        EXPECT_EQ(read.err, "Could not read " + file.string() + ": Not a regular file\n");

        ProcessResult written = run({"write", "com.example.odd", "k", "v"});
        EXPECT_FALSE(written.timedOut);
        EXPECT_EQ(written.exitStatus, 1);
        EXPECT_EQ(written.err, "Could not save domain " + file.string() +
                                   ": Not a regular file\nDefaults have not been changed.\n");
        EXPECT_EQ(fs::symlink_status(file).type(), type);
    }
}

}  // namespace
}  // namespace platform
