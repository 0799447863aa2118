#include "pelmkit/core/feedback/PelmFeedbackService.h"

#include "pelmkit/core/net/PelmURLComponents.h"
#include "pelmkit/core/process/PelmURLOpener.h"
#include "pelmkit/core/system/PelmUserDefaults.h"
#include "tests/support/IsolatedHomeEnvironment.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/TextFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/utsname.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pelm {
namespace {

namespace fs = std::filesystem;
using test_support::readFile;
using test_support::TemporaryDirectory;
using test_support::writeFile;

// Each test starts with no environment override and empty in-memory user defaults.
class PelmFeedbackServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        unsetenv("FENNIMOR_FEEDBACK_BASE_URL");
        PelmUserDefaults::setShared(defaults_);
    }
    void TearDown() override {
        unsetenv("FENNIMOR_FEEDBACK_BASE_URL");
        PelmUserDefaults::setShared(nullptr);
    }

    void storeBaseURL(const std::string& value) {
        defaults_->setString(PelmUserDefaults::applicationDomain(),
                             std::string(PelmFeedbackService::baseURLDefaultsKey), value);
    }

    // The system text as it appears in a query: whatever this machine's system is called.
    static std::string encodedOS() {
        return percentEncodedQueryComponent(PelmFeedbackService::currentOSDescription());
    }

    std::shared_ptr<PelmInMemoryUserDefaults> defaults_ =
        std::make_shared<PelmInMemoryUserDefaults>();
};

TEST_F(PelmFeedbackServiceTest, BaseAddressTakesTheFirstCandidateThatIsNotBlank) {
    struct Case {
        const char* name;
        std::optional<std::string> override;
        std::optional<std::string> environment;
        std::optional<std::string> stored;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"nothing configured", {}, {}, {}, "https://fennimor.com"},
        {"override trimmed and unslashed", " \thttps://a.example/ \n", "https://env.example",
         "https://prefs.example", "https://a.example"},
        {"blank override skipped", "   ", "https://env.example", "https://prefs.example",
         "https://env.example"},
        {"blank environment skipped",
         {},
         " \n ",
         "https://prefs.example//",
         "https://prefs.example"},
        {"blank everything", "", "", " ", "https://fennimor.com"},
        {"slashes only win and leave nothing", "///", "https://env.example", {}, ""},
        {"inner slashes kept", "https://a.example/base/", {}, {}, "https://a.example/base"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unsetenv("FENNIMOR_FEEDBACK_BASE_URL");
        defaults_->removeObject(PelmUserDefaults::applicationDomain(),
                                std::string(PelmFeedbackService::baseURLDefaultsKey));
        if (c.environment) {
            setenv("FENNIMOR_FEEDBACK_BASE_URL", c.environment->c_str(), 1);
        }
        if (c.stored) {
            storeBaseURL(*c.stored);
        }
        EXPECT_EQ(PelmFeedbackService::resolvedBaseURL(c.override), c.expected);
    }
}

TEST_F(PelmFeedbackServiceTest, AcceptsOnlyHttpsOrLoopbackHttpWithAHost) {
    struct Case {
        const char* address;
        bool accepted;
    };
    const std::vector<Case> cases{
        {"https://fennimor.com/api/v1/feedback", true},
        {"HTTPS://Fennimor.com", true},
        {"https://user@fennimor.com:8443/x?y=1", true},
        {"http://127.0.0.1:8080/api", true},
        {"http://127.8.9.10/api", true},
        {"http://localhost/api", true},
        {"http://[::1]:9000/api", true},
        {"http://fennimor.com/api", false},
        {"http://127.0.0.1.evil.example/api", false},
        {"http://localhost.evil.example/api", false},
        {"ftp://fennimor.com/api", false},
        {"/api/v1/feedback", false},
        {"https:///api", false},
        {"https://", false},
        {"fennimor.com/api", false},
        {"https://fenni mor.com", false},
        {"https://fennimor.com/%zz", false},
        {"https://fennimor.com:port/", false},
        {"javascript:alert(1)", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PelmFeedbackService::isAcceptedAddress(c.address), c.accepted) << c.address;
    }
}

TEST_F(PelmFeedbackServiceTest, SlugKeepsLettersMarksAndDigitsLowerCased) {
    struct Case {
        std::string name;
        std::string slug;
    };
    const std::vector<Case> cases{
        {"Dovrel", "dovrel"},
        {"Dovrel Studio 2", "dovrelstudio2"},
        {"!!!", ""},
        {"", ""},
        {"Çağrı-App_1.0", "çağrıapp10"},
        // Full lower-casing: a dotted capital I becomes i followed by a combining dot, a mark.
        {"İz", "i\u0307z"},
        {"Cafe\u0301 \u2603", "cafe\u0301"},
        {"\u0661\u0662 Arabic", "\u0661\u0662arabic"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PelmFeedbackService::normalizedAppSlug(c.name), c.slug) << c.name;
    }
}

TEST_F(PelmFeedbackServiceTest, SystemTextNamesTheSystemItsVersionAndArchitecture) {
    struct Case {
        const char* name;
        PelmFeedbackService::PelmSystemIdentity system;
        std::string description;
    };
    const std::vector<Case> cases{
        {"Debian on x86",
         {"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n"
          "VERSION_ID=\"12\"\nVERSION=\"12 (bookworm)\"\nID=debian\n",
          "Linux", "6.1.0-18-amd64", "x86_64"},
         "Debian GNU/Linux 12 (x86_64)"},
        {"unquoted values on ARM",
         {"NAME=Fedora Linux\nVERSION_ID=40\n", "Linux", "6.8.5", "aarch64"},
         "Fedora Linux 40 (aarch64)"},
        {"single quotes and escapes",
         {"NAME='Acme OS'\nVERSION_ID=\"1.\\\"2\\\"\"\n", "Linux", "6.1", "riscv64"},
         "Acme OS 1.\"2\" (riscv64)"},
        {"a rolling release has no version",
         {"NAME=\"Arch Linux\"\nBUILD_ID=rolling\n", "Linux", "6.9.1-arch1", "x86_64"},
         "Arch Linux (x86_64)"},
        {"keys are matched whole",
         {"PRETTY_NAME=Pretty\nNAMES=no\nNAME=Real\nVERSION_ID=3\n", "Linux", "6", "x86_64"},
         "Real 3 (x86_64)"},
        {"no os-release: the kernel",
         {"", "Linux", "6.1.0-18-amd64", "x86_64"},
         "Linux 6.1.0-18-amd64 (x86_64)"},
        {"another kernel", {"", "Darwin", "23.5.0", "arm64"}, "Darwin 23.5.0 (arm64)"},
        {"nothing known", {"", "", "", ""}, "Linux"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PelmFeedbackService::osDescription(c.system), c.description) << c.name;
    }
}

// The running system's text names this machine's architecture, never a Mac's.
TEST_F(PelmFeedbackServiceTest, TheRunningSystemIsDescribedAsItIs) {
    utsname kernel{};
    ASSERT_EQ(uname(&kernel), 0);
    const std::string description = PelmFeedbackService::currentOSDescription();
    EXPECT_TRUE(description.ends_with(std::string(" (") + kernel.machine + ")")) << description;
    EXPECT_EQ(description.find("Apple Silicon"), std::string::npos) << description;
    EXPECT_FALSE(description.starts_with("macOS")) << description;
}

TEST_F(PelmFeedbackServiceTest, ApplicationNameFallsThroughBlankBundleValues) {
    TemporaryDirectory folder;
    const fs::path bundlePath = folder.path() / "Tool.app";
    fs::create_directories(bundlePath / "Contents");
    auto writeInfo = [&](const std::string& entries) {
        writeFile(bundlePath / "Contents" / "Info.plist",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" +
                      entries + "</dict></plist>\n");
    };
    const PelmBundle bundle(bundlePath);
    const std::string processName = fs::read_symlink("/proc/self/exe").filename().string();

    writeInfo(
        "<key>CFBundleDisplayName</key><string> Dovrel Studio </string>"
        "<key>CFBundleName</key><string>Dovrel</string>");
    EXPECT_EQ(PelmFeedbackService::resolvedCurrentAppName(bundle, "x"), "Dovrel Studio");

    writeInfo(
        "<key>CFBundleDisplayName</key><string>  </string>"
        "<key>CFBundleName</key><string>Dovrel</string>");
    EXPECT_EQ(PelmFeedbackService::resolvedCurrentAppName(bundle, "x"), "Dovrel");

    writeInfo(
        "<key>CFBundleDisplayName</key><string> </string>"
        "<key>CFBundleName</key><integer>3</integer>");
    EXPECT_EQ(PelmFeedbackService::resolvedCurrentAppName(bundle, "x"), processName);
    EXPECT_EQ(PelmFeedbackService::resolvedCurrentAppName(PelmBundle(), " Fennimor "), processName);
}

TEST_F(PelmFeedbackServiceTest, PageAddressCarriesTheQueryItemsInOrder) {
    struct Case {
        const char* name;
        std::string appName;
        std::string shortVersion;
        PelmFeedbackKind kind;
        PelmLanguage language;
        std::optional<std::string> base;
        std::string expectedPrefix;
        std::string expectedTail;  // after "os"
    };
    const std::vector<Case> cases{
        {"english",
         "Dovrel",
         "1.4.2",
         PelmFeedbackKind::feature,
         PelmLanguage::en,
         {},
         "https://fennimor.com/en/feedback?type=feature&source=desktop_app&os=",
         "&app=dovrel&version=1.4.2"},
        {"turkish page",
         "Dovrel",
         "1.4.2",
         PelmFeedbackKind::bug,
         PelmLanguage::tr,
         {},
         "https://fennimor.com/tr/geri-bildirim?type=bug&source=desktop_app&os=",
         "&app=dovrel&version=1.4.2"},
        {"brazilian portuguese",
         "Dovrel",
         "2.0",
         PelmFeedbackKind::general,
         PelmLanguage::ptBR,
         {},
         "https://fennimor.com/pt-BR/feedback?type=general&source=desktop_app&os=",
         "&app=dovrel&version=2.0"},
        {"new app idea, no slug, no version", "!!!", "", PelmFeedbackKind::newApp,
         PelmLanguage::zhHans, "http://127.0.0.1:8080/site/",
         "http://127.0.0.1:8080/site/zh-Hans/feedback?type=new_app&source=desktop_app&os=", ""},
        {"a plus and ampersand are escaped", "Dovrel & Co", "1.0.0+7", PelmFeedbackKind::bug,
         PelmLanguage::en, "https://a.example",
         "https://a.example/en/feedback?type=bug&source=desktop_app&os=",
         "&app=dovrelco&version=1.0.0%2B7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string> address = PelmFeedbackService::webFeedbackURL(
            c.appName, PelmAppVersion{c.shortVersion, "100"}, c.kind, c.language, c.base);
        EXPECT_EQ(address, c.expectedPrefix + encodedOS() + c.expectedTail);
    }
}

TEST_F(PelmFeedbackServiceTest, PageAddressReplacesAQueryOfTheBase) {
    // The path lands inside the base's query, which the items then replace.
    EXPECT_EQ(PelmFeedbackService::webFeedbackURL("Dovrel", {"1.0", "1"}, PelmFeedbackKind::bug,
                                                  PelmLanguage::en, "https://a.example?ref=x"),
              "https://a.example?type=bug&source=desktop_app&os=" + encodedOS() +
                  "&app=dovrel&version=1.0");
}

TEST_F(PelmFeedbackServiceTest, NoPageAddressForAnUnacceptableBase) {
    for (const char* base :
         {"///", "http://fennimor.example", "ftp://fennimor.com", "not a url", "https://"}) {
        EXPECT_EQ(PelmFeedbackService::webFeedbackURL("Dovrel", {"1.0", "1"}, PelmFeedbackKind::bug,
                                                      PelmLanguage::en, std::string(base)),
                  std::nullopt)
            << base;
    }
    setenv("FENNIMOR_FEEDBACK_BASE_URL", "http://collector.example", 1);
    EXPECT_EQ(PelmFeedbackService::webFeedbackURL("Dovrel", {"1.0", "1"}, PelmFeedbackKind::bug,
                                                  PelmLanguage::en, std::nullopt),
              std::nullopt);
}

TEST_F(PelmFeedbackServiceTest, OpeningHandsThePageToTheOpenerOrNothing) {
    std::vector<std::string> opened;
    const PelmFeedbackService::URLOpener opener = [&](const std::string& url) {
        opened.push_back(url);
    };
    PelmFeedbackService::openInBrowser("Dovrel", {"1.0", "1"}, PelmFeedbackKind::feature,
                                       PelmLanguage::en, std::nullopt, opener);
    PelmFeedbackService::openInBrowser("Dovrel", {"1.0", "1"}, PelmFeedbackKind::feature,
                                       PelmLanguage::en, "http://elsewhere.example", opener);
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_EQ(opened[0],
              PelmFeedbackService::webFeedbackURL("Dovrel", {"1.0", "1"}, PelmFeedbackKind::feature,
                                                  PelmLanguage::en, std::nullopt));
}

TEST_F(PelmFeedbackServiceTest, TheOpenerProgramGetsTheAddressAsItsOnlyArgument) {
    TemporaryDirectory folder;
    const fs::path record = folder.path() / "arguments";
    const fs::path program = folder.path() / "xdg-open";
    writeFile(program, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + record.string() + "'\n");
    fs::permissions(program, fs::perms::owner_all);
    const std::string address = "https://a.example/en/feedback?type=bug&os=macOS%2014 $(id)";

    EXPECT_TRUE(PelmURLOpener::runOpener(program, address));
    EXPECT_EQ(readFile(record), "1\n" + address + "\n");
    EXPECT_FALSE(PelmURLOpener::runOpener(folder.path() / "missing", address));
}

TEST(PelmFeedbackKind, WireValuesTitlesAndSymbols) {
    struct Case {
        PelmFeedbackKind kind;
        const char* wire;
        const char* english;
        const char* turkish;
        const char* symbol;
    };
    const std::vector<Case> cases{
        {PelmFeedbackKind::bug, "bug", "Bug Report", "Hata Bildirimi", "ladybug.fill"},
        {PelmFeedbackKind::feature, "feature", "Feature & Improvement", "Özellik & İyileştirme",
         "sparkles"},
        {PelmFeedbackKind::newApp, "new_app", "New App Idea", "Yeni Program Fikri",
         "lightbulb.fill"},
        {PelmFeedbackKind::general, "general", "General Feedback", "Genel Görüş",
         "bubble.left.and.bubble.right.fill"},
    };
    ASSERT_EQ(allFeedbackKinds().size(), cases.size());
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const Case& c = cases[index];
        EXPECT_EQ(allFeedbackKinds()[index], c.kind);
        EXPECT_EQ(toRawValue(c.kind), c.wire);
        EXPECT_EQ(feedbackKindFromRawValue(c.wire), c.kind);
        EXPECT_EQ(title(c.kind, PelmLanguage::en), c.english);
        EXPECT_EQ(title(c.kind, PelmLanguage::tr), c.turkish);
        EXPECT_EQ(symbolName(c.kind), c.symbol);
    }
    EXPECT_EQ(feedbackKindFromRawValue("newApp"), std::nullopt);
    EXPECT_EQ(feedbackKindFromRawValue("Bug"), std::nullopt);
}

}  // namespace
}  // namespace pelm
