/*
 * Checks PelmAppVersion::current, which reads the version and build strings from a bundle's
 * Info.plist. Each value is trimmed, and each falls back separately to the string passed in when
 * it is missing, blank or not a string. BundleOnDisk writes a temporary Tool.app, and
 * PelmBundle::forExecutable finds it from an executable path under Contents/MacOS. Further tests
 * cover paths outside any bundle, missing or broken plists, and the texts derived from a version.
 */
#include "pelmkit/core/version/PelmAppVersion.h"

#include "pelmkit/core/version/PelmBundle.h"
#include "tests/support/IsolatedHomeEnvironment.h"
#include "tests/support/PlistFiles.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

namespace pelm {
namespace {

namespace fs = std::filesystem;
using test_support::TemporaryDirectory;

// A bundle "Tool.app" with an Info.plist made by `fill`, written in XML or binary form.
class BundleOnDisk {
  public:
    // Only the folders are made; the executable itself is never written, so the bundle is found
    // from the path alone.
    explicit BundleOnDisk(const std::function<void(plist_t)>& fill, bool binary = false) {
        fs::create_directories(root() / "Contents" / "MacOS");
        // PlistPtr owns the dictionary that fill populates and releases it when the constructor
        // ends.
        const test_support::PlistPtr dictionary(plist_new_dict());
        fill(dictionary.get());
        test_support::writePlistFile(
            root() / "Contents" / "Info.plist", dictionary.get(),
            binary ? test_support::PlistFormat::binary : test_support::PlistFormat::xml);
    }
    fs::path root() const { return folder_.path() / "Tool.app"; }
    PelmBundle bundle() const { return PelmBundle::forExecutable(root() / "Contents/MacOS/tool"); }

  private:
    TemporaryDirectory folder_;
};

// A nullopt leaves the key out of the plist entirely, rather than writing an empty string.
std::function<void(plist_t)> strings(std::optional<std::string> version,
                                     std::optional<std::string> build) {
    return [=](plist_t dictionary) {
        if (version) {
            plist_dict_set_item(dictionary, "CFBundleShortVersionString",
                                plist_new_string(version->c_str()));
        }
        if (build) {
            plist_dict_set_item(dictionary, "CFBundleVersion", plist_new_string(build->c_str()));
        }
    };
}

TEST(PelmAppVersion, ReadsAndFallsBackPerValue) {
    struct Case {
        const char* name;
        std::function<void(plist_t)> fill;
        PelmAppVersion expected;
    };
    // Whitespace around either value is trimmed, and a value that trims to nothing falls back like
    // a missing one.
    const Case cases[] = {
        {"trimmed", strings("  2.3.1\n", "\t57 "), {"2.3.1", "57"}},
        {"no build", strings("2.3.1", std::nullopt), {"2.3.1", "100"}},
        {"blank version", strings(" \n", "57"), {"1.0.0", "57"}},
        {"neither", strings(std::nullopt, std::nullopt), {"1.0.0", "100"}},
        {"numbers are not text",
         [](plist_t dictionary) {
             // An integer version and a real build number are not read as text, so both fall back.
             plist_dict_set_item(dictionary, "CFBundleShortVersionString", plist_new_uint(2));
             plist_dict_set_item(dictionary, "CFBundleVersion", plist_new_real(57.0));
         },
         {"1.0.0", "100"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The XML and binary plist forms must give identical results.
        for (const bool binary : {false, true}) {
            const BundleOnDisk onDisk(c.fill, binary);
            EXPECT_EQ(PelmAppVersion::current(onDisk.bundle(), "1.0.0", "100"), c.expected);
        }
    }
}

TEST(PelmAppVersion, FallbacksAreUsedExactlyAsPassed) {
    const BundleOnDisk onDisk(strings(std::nullopt, std::nullopt));
    // Fallbacks are returned untrimmed, unlike values read from the plist.
    EXPECT_EQ(PelmAppVersion::current(onDisk.bundle(), " 9.9 ", "\t1\n"),
              (PelmAppVersion{" 9.9 ", "\t1\n"}));
}

TEST(PelmAppVersion, ProgramsOutsideABundleGetTheFallbacks) {
    struct Case {
        fs::path executable;
    };
    // The cases cover no .app at all, Resources instead of MacOS, a folder lacking the .app
    // suffix, and a bare relative name.
    const Case cases[] = {{"/usr/bin/dovrel"},
                          {"/opt/Tool.app/Contents/Resources/dovrel"},
                          {"/opt/Tool/Contents/MacOS/dovrel"},
                          {"dovrel"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.executable.string());
        const PelmBundle bundle = PelmBundle::forExecutable(c.executable);
        EXPECT_EQ(bundle.bundlePath(), std::nullopt);
        EXPECT_EQ(PelmAppVersion::current(bundle, "1.0.0", "100"),
                  (PelmAppVersion{"1.0.0", "100"}));
    }
    // The test program itself lives in the build's bin folder, not in a bundle.
    EXPECT_EQ(PelmAppVersion::current(PelmBundle::main(), "1.0.0", "100"),
              (PelmAppVersion{"1.0.0", "100"}));
}

TEST(PelmAppVersion, ABundleWithoutOrWithABrokenInfoPlistGivesTheFallbacks) {
    TemporaryDirectory folder;
    const fs::path app = folder.path() / "Broken.app";
    fs::create_directories(app / "Contents" / "MacOS");
    const PelmBundle bundle = PelmBundle::forExecutable(app / "Contents/MacOS/broken");
    // The bundle is recognised from the path even before Info.plist exists, and resourcesPath sits
    // beside MacOS.
    EXPECT_EQ(bundle.bundlePath(), app);
    EXPECT_EQ(bundle.resourcesPath(), app / "Contents" / "Resources");
    EXPECT_EQ(PelmAppVersion::current(bundle, "1.0.0", "100"), (PelmAppVersion{"1.0.0", "100"}));
    // A truncated XML plist gives the same fallbacks as a missing one.
    test_support::writeFile(app / "Contents" / "Info.plist", "<plist><dict><key>CFBundle");
    EXPECT_EQ(PelmAppVersion::current(bundle, "1.0.0", "100"), (PelmAppVersion{"1.0.0", "100"}));
}

TEST(PelmAppVersion, DerivedTexts) {
    struct Case {
        PelmAppVersion version;
        std::string tag;
        std::string detailed;
        std::optional<PelmSemVer> semVer;
    };
    // tag always prepends "v", even to "v2.0", giving "vv2.0". semVer is empty unless the short
    // version has exactly three numeric parts.
    const Case cases[] = {
        {{"1.4.2", "57"}, "v1.4.2", "v1.4.2 (57)", PelmSemVer(1, 4, 2)},
        {{"1.0.0", "100"}, "v1.0.0", "v1.0.0 (100)", PelmSemVer(1, 0, 0)},
        {{"v2.0", "1"}, "vv2.0", "vv2.0 (1)", std::nullopt},
        {{"1.4", "1"}, "v1.4", "v1.4 (1)", std::nullopt},
        {{"2.0.1", "1"}, "v2.0.1", "v2.0.1 (1)", PelmSemVer(2, 0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version.shortVersion);
        EXPECT_EQ(c.version.tag(), c.tag);
        EXPECT_EQ(c.version.detailedDisplay(), c.detailed);
        EXPECT_EQ(c.version.semVer(), c.semVer);
    }
}

}  // namespace
}  // namespace pelm
