/*
 * Checks the built-in tweak catalog against fixed expectations: counts per category and overall
 * order, unique ids and keys, exact lookup, value validity against each tweak's type and range,
 * bilingual texts and guided steps, and restart and full-disk-access rules. The last test reads a
 * tab-separated golden file into rows with their options, then walks catalog and rows together by
 * index. It renders each descriptor field in the file's notation, except floats, which are parsed
 * to doubles and compared numerically. Each test reads the static catalog accessors on its own, so
 * no state passes between tests.
 */
#include "dovrel/core/catalog/TweakCatalog.h"

#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace dovrel {
namespace {

// The five guided-manual ids in catalog order, which is also the difference between 198 tweaks and
// 193 executable ones. CountsAndOrder compares against this exact sequence, so moving a guided row
// in the catalog means updating this list.
const std::vector<std::string> kGuidedIds = {
    "privacy.guided-login-message", "privacy.guided-firewall", "privacy.guided-filevault",
    "system.guided-touchid-sudo", "system.guided-quarantine-info"};

using test_support::linesOf;

// Joins the first count whitespace-separated words, each followed by one space, and the stream
// skips leading indentation. For "   sudo cp /a /b" with count 2 it returns "sudo cp ". A line
// with fewer words returns only the words it has.
std::string leadingWords(const std::string& line, int count) {
    std::istringstream stream(line);
    std::string words;
    std::string word;
    for (int index = 0; index < count && stream >> word; ++index) {
        words += word + " ";
    }
    return words;
}

// Whether a value lies inside the tweak's bounds; the slider's step is not a constraint, several
// shipped values sit between its marks.
bool insideRange(const TweakDescriptor& tweak, const TweakValue& value) {
    // A tweak without a range, or an unset value, counts as inside, so non-numeric tweaks and the
    // single unset value pass. A ranged tweak whose value yields no floatValue fails.
    if (!tweak.numericRange || value.isUnset()) {
        return true;
    }
    const std::optional<double> number = value.floatValue();
    // Both bounds are inclusive: a value equal to min or to max passes.
    return number && *number >= tweak.numericRange->min && *number <= tweak.numericRange->max;
}

TEST(TweakCatalogTest, CountsAndOrder) {
    const std::vector<TweakDescriptor>& all = TweakCatalog::allTweaks();
    // ASSERT rather than EXPECT, so a wrong size stops the test before front() and back() are
    // read.
    ASSERT_EQ(all.size(), 198U);
    EXPECT_EQ(all.front().id, "dock.tilesize");
    EXPECT_EQ(all.back().id, "system.guided-quarantine-info");

    // The twelve counts add up to 198, matching the total asserted above.
    const std::map<TweakCategory, std::size_t> expectedCounts = {
        {TweakCategory::dock, 26},       {TweakCategory::finder, 28},
        {TweakCategory::screenshots, 9}, {TweakCategory::windows, 17},
        {TweakCategory::appearance, 11}, {TweakCategory::input, 16},
        {TweakCategory::menubar, 13},    {TweakCategory::performance, 9},
        {TweakCategory::privacy, 14},    {TweakCategory::apps, 12},
        {TweakCategory::developer, 20},  {TweakCategory::system, 23},
    };
    for (const auto& [category, count] : expectedCounts) {
        EXPECT_EQ(TweakCatalog::tweaks(category).size(), count) << rawValue(category);
    }
    // is_sorted with a strict less-than allows equal neighbours, so this requires each category's
    // tweaks to form one contiguous block in enum order.
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](const auto& lhs, const auto& rhs) {
        return lhs.category < rhs.category;
    })) << "the catalog is not in category order";

    const std::vector<TweakDescriptor>& executable = TweakCatalog::executableTweaks();
    EXPECT_EQ(executable.size(), 193U);
    std::vector<std::string> guided;
    for (const TweakDescriptor& tweak : all) {
        // Collected in catalog order, so the comparison with kGuidedIds also checks where the
        // guided rows sit.
        if (tweak.safetyLevel == TweakSafetyLevel::guidedManual) {
            guided.push_back(tweak.id);
        }
    }
    EXPECT_EQ(guided, kGuidedIds);
    for (const TweakDescriptor& tweak : executable) {
        EXPECT_NE(tweak.safetyLevel, TweakSafetyLevel::guidedManual) << tweak.id;
    }

    // Three of the five guided rows must be filed under the privacy category.
    const std::vector<TweakDescriptor> privacy = TweakCatalog::tweaks(TweakCategory::privacy);
    EXPECT_EQ(std::count_if(privacy.begin(), privacy.end(),
                            [](const auto& tweak) {
                                return tweak.safetyLevel == TweakSafetyLevel::guidedManual;
                            }),
              3);
}

TEST(TweakCatalogTest, IdsAreUniqueAndCarryTheirCategoryPrefix) {
    // The part after the prefix may only hold lower-case ASCII letters, digits and hyphens.
    // regex_match needs the whole remainder to match, so an id that is just the prefix fails.
    const std::regex slug("[a-z0-9-]+");
    std::set<std::string> ids;
    std::set<std::pair<std::string, std::string>> locations;
    std::set<std::string> keys;
    for (const TweakDescriptor& tweak : TweakCatalog::allTweaks()) {
        SCOPED_TRACE(tweak.id);
        EXPECT_TRUE(ids.insert(tweak.id).second) << "duplicate id";
        const std::string prefix = std::string(idPrefix(tweak.category)) + ".";
        // ASSERT ends this tweak's checks on a wrong prefix, because the substr below assumes the
        // prefix is there.
        ASSERT_TRUE(tweak.id.starts_with(prefix));
        EXPECT_TRUE(std::regex_match(tweak.id.substr(prefix.size()), slug));
        // Keys must be unique across the whole catalog, not just within one domain.
        EXPECT_TRUE(keys.insert(tweak.key).second) << "key used twice: " << tweak.key;
    }
    // The by-id map has one entry per tweak, which agrees with the duplicate-id check above.
    EXPECT_EQ(TweakCatalog::tweaksByID().size(), 198U);
}

TEST(TweakCatalogTest, LookupByIdIsExact) {
    const TweakDescriptor* appNap = TweakCatalog::tweak("perf.app-nap");
    ASSERT_NE(appNap, nullptr);
    EXPECT_EQ(appNap->key, "NSAppSleepDisabled");
    // Repeated lookups return the same address.
    EXPECT_EQ(appNap, TweakCatalog::tweak("perf.app-nap"));
    // Changed case, surrounding spaces, the long category word, an empty id and a bare prefix all
    // miss, so lookup neither normalises nor matches prefixes.
    for (const char* id : {"PERF.APP-NAP", "Perf.app-nap", " perf.app-nap", "perf.app-nap ",
                           "performance.app-nap", "", "perf."}) {
        EXPECT_EQ(TweakCatalog::tweak(id), nullptr) << id;
    }
    for (const TweakDescriptor& tweak : TweakCatalog::allTweaks()) {
        const TweakDescriptor* found = TweakCatalog::tweak(tweak.id);
        ASSERT_NE(found, nullptr) << tweak.id;
        // Compares whole descriptors, so the map entry must match the list entry field for field.
        EXPECT_EQ(*found, tweak);
    }
}

TEST(TweakCatalogTest, ShippedValuesAreValidForTheirTweaks) {
    for (const TweakDescriptor& tweak : TweakCatalog::allTweaks()) {
        SCOPED_TRACE(tweak.id);
        EXPECT_TRUE(tweak.recommendedValue.isValid(tweak.valueType));
        EXPECT_TRUE(tweak.macOSDefaultValue.isValid(tweak.valueType));
        EXPECT_TRUE(insideRange(tweak, tweak.recommendedValue));
        EXPECT_TRUE(insideRange(tweak, tweak.macOSDefaultValue));
        // Exactly the integer and floating kinds carry a numericRange. Boolean, string and choice
        // tweaks never do.
        const bool numeric = tweak.valueType.kind() == TweakValueType::Kind::integer ||
                             tweak.valueType.kind() == TweakValueType::Kind::floating;
        EXPECT_EQ(tweak.numericRange.has_value(), numeric);
        if (tweak.numericRange) {
            EXPECT_LT(tweak.numericRange->min, tweak.numericRange->max);
            EXPECT_GT(tweak.numericRange->step, 0.0);
        }
        // Only guided-manual rows may leave a value unset. EdgeCasesOfTheTables narrows this to a
        // single unset value in the whole catalog.
        if (tweak.safetyLevel != TweakSafetyLevel::guidedManual) {
            EXPECT_FALSE(tweak.recommendedValue.isUnset());
            EXPECT_FALSE(tweak.macOSDefaultValue.isUnset());
        }
        std::set<std::string> optionIds;
        for (const TweakOption& option : tweak.valueType.options()) {
            EXPECT_TRUE(optionIds.insert(option.id).second) << "option " << option.id;
            EXPECT_FALSE(option.labelEN.empty()) << option.id;
            EXPECT_FALSE(option.labelTR.empty()) << option.id;
            // An option's id is its value written as a defaults command-line argument. For
            // example, the accent option with value -1 has id "-1".
            EXPECT_EQ(option.id, option.value.defaultsCLIArgument()) << option.id;
            // All options of one tweak share the first option's value kind, so a choice never
            // mixes, for example, integers and strings.
            EXPECT_EQ(option.value.kind(), tweak.valueType.options().front().value.kind());
            // A label ending in "(Default)" marks the factory option, so its value must equal
            // macOSDefaultValue.
            if (option.labelEN.ends_with("(Default)")) {
                EXPECT_EQ(option.value, tweak.macOSDefaultValue) << option.id;
            }
        }
    }
}

TEST(TweakCatalogTest, EveryTweakHasItsTextsAndGuidedRowsTheirSteps) {
    for (const TweakDescriptor& tweak : TweakCatalog::allTweaks()) {
        SCOPED_TRACE(tweak.id);
        EXPECT_FALSE(tweak.titleEN.empty());
        EXPECT_FALSE(tweak.titleTR.empty());
        EXPECT_FALSE(tweak.descriptionEN.empty());
        EXPECT_FALSE(tweak.descriptionTR.empty());
        if (tweak.safetyLevel == TweakSafetyLevel::guidedManual) {
            ASSERT_TRUE(tweak.guidedStepsEN && tweak.guidedStepsTR && tweak.guidedCommand);
            const std::vector<std::string> english = linesOf(*tweak.guidedStepsEN);
            const std::vector<std::string> turkish = linesOf(*tweak.guidedStepsTR);
            // Equal line counts let the two step texts be paired line by line below.
            ASSERT_EQ(english.size(), turkish.size());
            for (std::size_t line = 0; line < english.size(); ++line) {
                // Indented lines are commands; both languages indent the same lines.
                EXPECT_EQ(english[line].starts_with("   "), turkish[line].starts_with("   "))
                    << "line " << line + 1;
            }
            // Neither language's steps may end with a newline.
            EXPECT_FALSE(tweak.guidedStepsEN->ends_with("\n"));
            EXPECT_FALSE(tweak.guidedStepsTR->ends_with("\n"));
            EXPECT_EQ(tweak.restartTarget, TweakServiceTarget::none);
            // For guided rows, the preview must be exactly the stored guidedCommand.
            EXPECT_EQ(tweak.commandPreview(), *tweak.guidedCommand);
        } else {
            EXPECT_FALSE(tweak.guidedStepsEN || tweak.guidedStepsTR || tweak.guidedCommand);
        }
    }
}

TEST(TweakCatalogTest, RestartsAndProtectedContainers) {
    std::vector<std::string> protectedIds;
    std::set<std::string> containerDomainsUsed;
    for (const TweakDescriptor& tweak : TweakCatalog::allTweaks()) {
        SCOPED_TRACE(tweak.id);
        // A restart target is set if and only if the safety level is restartsService.
        EXPECT_EQ(tweak.safetyLevel == TweakSafetyLevel::restartsService,
                  tweak.restartTarget != TweakServiceTarget::none);
        EXPECT_NE(tweak.restartTarget, TweakServiceTarget::cfprefsd);
        // Only the font-smoothing tweak writes with -currentHost, which its preview in
        // EdgeCasesOfTheTables shows.
        EXPECT_EQ(tweak.useCurrentHost, tweak.id == "appearance.font-smoothing-level");
        // Ids are collected in catalog order, so the expected list below must follow that order
        // too.
        if (tweak.requiresFullDiskAccess()) {
            protectedIds.push_back(tweak.id);
            containerDomainsUsed.insert(tweak.domain);
        }
    }
    const std::vector<std::string> expected = {
        "perf.reduce-motion-mail",
        "privacy.safari-dnt",
        "privacy.safari-preload-top-hit",
        "privacy.safari-search-suggestions",
        "privacy.safari-suppress-suggestions",
        "privacy.safari-auto-open-downloads",
        "apps.safari-status-bar",
        "apps.safari-tab-bar",
        "apps.safari-debug-menu",
        "apps.mail-copy-address",
        "apps.mail-inline-attachments",
        "apps.quicktime-autoplay",
        "apps.music-notifications",
        "apps.archive-reveal",
        "developer.safari-develop-menu",
        "developer.safari-full-url",
        "developer.textedit-plain-text",
        "developer.textedit-utf8-open",
        "developer.textedit-utf8-save",
        "system.resume-apps",
        "system.help-viewer-nonfloating",
    };
    EXPECT_EQ(protectedIds, expected);
    // Each listed container domain must be used by some full-disk-access tweak, and no such tweak
    // may use a domain outside the list.
    EXPECT_EQ(containerDomainsUsed,
              (std::set<std::string>(TweakDescriptor::sandboxedContainerDomains().begin(),
                                     TweakDescriptor::sandboxedContainerDomains().end())));
}

TEST(TweakCatalogTest, EdgeCasesOfTheTables) {
    const TweakDescriptor& accent = *TweakCatalog::tweak("appearance.accent-color");
    std::vector<std::string> accentIds;
    for (const TweakOption& option : accent.valueType.options()) {
        accentIds.push_back(option.id);
    }
    // Options keep their table order, not numeric order: -1 comes first, then 4 to 6, then 0 to 3.
    EXPECT_EQ(accentIds, (std::vector<std::string>{"-1", "4", "5", "6", "0", "1", "2", "3"}));
    EXPECT_EQ(accent.valueType.options().front().value, TweakValue::makeInt(-1));

    const TweakDescriptor& smoothing = *TweakCatalog::tweak("appearance.font-smoothing-level");
    EXPECT_EQ(smoothing.titleEN, "Fine Font Smoothing Level (0–3)");
    EXPECT_EQ(smoothing.valueType.options().front().labelEN, "0 · Off / Crisp");
    // For a useCurrentHost tweak, the preview puts -currentHost between defaults and write.
    EXPECT_EQ(smoothing.commandPreview(),
              "defaults -currentHost write NSGlobalDomain AppleFontSmoothing -int 1");

    const TweakDescriptor& login = *TweakCatalog::tweak("privacy.guided-login-message");
    EXPECT_EQ(login.recommendedValue, TweakValue::makeString("If found, please contact owner"));
    EXPECT_TRUE(login.macOSDefaultValue.isUnset());
    int unsetValues = 0;
    for (const TweakDescriptor& tweak : TweakCatalog::allTweaks()) {
        // Adding the bools counts the unset values, and the login message's factory value must be
        // the only one.
        unsetValues += tweak.recommendedValue.isUnset() + tweak.macOSDefaultValue.isUnset();
    }
    EXPECT_EQ(unsetValues, 1);

    const TweakDescriptor& screenshotDir =
        *TweakCatalog::tweak("developer.simulator-screenshot-dir");
    EXPECT_EQ(screenshotDir.recommendedValue, TweakValue::makeString("~/Desktop"));
    // The string value is single-quoted in the preview, which keeps a shell from expanding the ~.
    EXPECT_EQ(
        screenshotDir.commandPreview(),
        "defaults write com.apple.iphonesimulator ScreenShotSaveLocation -string '~/Desktop'");

    const TweakDescriptor& uiSounds = *TweakCatalog::tweak("system.sound-ui-effects");
    EXPECT_EQ(uiSounds.domain, "NSGlobalDomain");
    EXPECT_EQ(uiSounds.key, "com.apple.sound.uiaudio.enabled");
    EXPECT_EQ(TweakCatalog::tweak("developer.terminal-secure-entry")->domain, "com.apple.terminal");
    EXPECT_EQ(TweakCatalog::tweak("privacy.screensaver-ask-password")->valueType.kind(),
              TweakValueType::Kind::choice);
    // Pins the tweak with the -2 suffix at index 6 within the system category.
    EXPECT_EQ(TweakCatalog::tweak("system.expand-print-panel-2")->id,
              TweakCatalog::tweaks(TweakCategory::system)[6].id);
}

TEST(TweakCatalogTest, GuidedStepsAndCommandsInEnglish) {
    // Expected domain, key, command and English step lines for one guided tweak, in catalog order.
    struct Case {
        const char* id;
        const char* domain;
        const char* key;
        const char* command;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {"privacy.guided-login-message",
         "privacy.guided",
         "loginwindow_text",
         "defaults read /Library/Preferences/com.apple.loginwindow LoginwindowText",
         {"1. Enter your owner contact note in the builder below (or inspect your live Lock "
          "Screen text).",
          "2. Copy the safely quoted command and run it in Terminal (requires your macOS admin "
          "password):",
          "   sudo defaults write /Library/Preferences/com.apple.loginwindow LoginwindowText 'If "
          "found, please contact ...'",
          "3. Remove the lock screen message anytime:",
          "   sudo defaults delete /Library/Preferences/com.apple.loginwindow LoginwindowText"}},
        {"privacy.guided-firewall",
         "privacy.guided",
         "application_firewall",
         "/usr/libexec/ApplicationFirewall/socketfilterfw --getglobalstate",
         {"1. Check current firewall status:",
          "   /usr/libexec/ApplicationFirewall/socketfilterfw --getglobalstate",
          "2. Enable firewall (requires admin password):",
          "   sudo /usr/libexec/ApplicationFirewall/socketfilterfw --setglobalstate on",
          "3. Enable Stealth Mode (ignore unsolicited ICMP pings/scans):",
          "   sudo /usr/libexec/ApplicationFirewall/socketfilterfw --setstealthmode on"}},
        {"privacy.guided-filevault",
         "privacy.guided",
         "filevault_status",
         "fdesetup status",
         {"1. Check FileVault status without root:", "   fdesetup status",
          "2. If Off, enable it via System Settings → Privacy & Security → FileVault and safely "
          "store your Recovery Key."}},
        {"system.guided-touchid-sudo",
         "system.guided",
         "pam_tid_local",
         "sudo cp /etc/pam.d/sudo_local.template /etc/pam.d/sudo_local",
         {"1. Open Terminal.", "2. Copy Apple's official template:",
          "   sudo cp /etc/pam.d/sudo_local.template /etc/pam.d/sudo_local",
          "3. Edit /etc/pam.d/sudo_local and remove the leading '#' from:",
          "   auth sufficient pam_tid.so", "4. Test in a new Terminal tab with: sudo -v"}},
        {"system.guided-quarantine-info",
         "system.guided",
         "quarantine_inspection",
         "spctl -a -vvv -t install /Applications/YourApp.app",
         {"1. Keep Gatekeeper & LaunchServices quarantine enabled for defense-in-depth.",
          "2. To inspect whether a specific downloaded file carries quarantine metadata, run:",
          "   xattr -l /path/to/App.app",
          "3. Verify developer signature & notarization before trusting an app:",
          "   spctl -a -vvv -t install /path/to/App.app",
          "4. Approve trusted apps individually via System Settings → Privacy & Security."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const TweakDescriptor* tweak = TweakCatalog::tweak(c.id);
        ASSERT_NE(tweak, nullptr);
        EXPECT_EQ(tweak->domain, c.domain);
        EXPECT_EQ(tweak->key, c.key);
        EXPECT_EQ(tweak->guidedCommand, c.command);
        ASSERT_TRUE(tweak->guidedStepsEN.has_value());
        EXPECT_EQ(linesOf(*tweak->guidedStepsEN), c.steps);
        // The Turkish steps are optional here. When they are present, they must have as many lines
        // as the English ones.
        if (tweak->guidedStepsTR) {
            // Command lines are shared; only the placeholder texts inside them may be Turkish.
            const std::vector<std::string> turkish = linesOf(*tweak->guidedStepsTR);
            ASSERT_EQ(turkish.size(), c.steps.size());
            for (std::size_t line = 0; line < c.steps.size(); ++line) {
                if (c.steps[line].starts_with("   ")) {
                    // Only the first two words of each command line must agree, for example "sudo
                    // defaults ", and the arguments after them are free.
                    EXPECT_EQ(leadingWords(turkish[line], 2), leadingWords(c.steps[line], 2));
                }
            }
        }
    }
}

// The golden file holds every cell of the catalog's tables as published: ids, English titles,
// domains, keys, types, values, safety, restart targets, ranges and options with their English
// labels. Any typo in about two thousand literal cells shows up here.
struct GoldenOption {
    // One "option" line of the golden file: the option id, its value in the file's notation and
    // its English label.
    std::string id;
    std::string value;
    std::string labelEN;
};

// The eleven columns of a "row" line without the tag, plus the option lines that follow it until
// the next row.
struct GoldenRow {
    std::vector<std::string> cells;
    std::vector<GoldenOption> options;
};

// Cuts at every tab and keeps empty cells: "a\t\tb" gives "a", "", "b", and a trailing tab adds an
// empty last cell. A line without tabs gives one cell.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (std::size_t tab = line.find('\t'); tab != std::string::npos;
         tab = line.find('\t', start)) {
        cells.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    cells.push_back(line.substr(start));
    return cells;
}

std::vector<GoldenRow> readGoldenRows() {
    // DOVREL_TEST_DATA_DIR is a build-time macro that names the folder holding the golden file.
    const std::filesystem::path path =
        std::filesystem::path(DOVREL_TEST_DATA_DIR) / "catalog_rows.tsv";
    // A missing file reads as no lines and leaves rows empty. The test then fails on its 198-row
    // assertion with a message naming the file.
    std::ifstream file(path);
    std::vector<GoldenRow> rows;
    for (std::string line; std::getline(file, line);) {
        // Blank lines and lines starting with # are skipped.
        if (line.empty() || line.front() == '#') {
            continue;
        }
        std::vector<std::string> cells = splitTabs(line);
        if (cells.front() == "row") {
            rows.push_back({std::vector<std::string>(cells.begin() + 1, cells.end()), {}});
        } else if (cells.front() == "option" && cells.size() == 4 && !rows.empty()) {
            rows.back().options.push_back({cells[1], cells[2], cells[3]});
        }
    }
    return rows;
}

// A value in the golden file's notation: "bool:true", "int:-1", "float:0.15", "string:text" or
// "unset". Floats compare as the doubles their decimal texts denote.
std::string notationOf(const TweakValue& value) {
    // Floats render only as "float", with no digits, because expectValue parses their golden text
    // instead. That way "0.150" in the file still matches 0.15.
    switch (value.kind()) {
        case TweakValue::Kind::boolean:
            return *value.boolValue() ? "bool:true" : "bool:false";
        case TweakValue::Kind::integer:
            return "int:" + std::to_string(*value.intValue());
        case TweakValue::Kind::floating:
            return "float";
        case TweakValue::Kind::string:
            return "string:" + *value.stringValue();
        case TweakValue::Kind::unset:
            return "unset";
    }
    // Reached only if kind() returns a value that none of the cases above handle.
    return "?";
}

// Parses the whole text as a double and gives NaN on a parse error or any leftover character. NaN
// equals nothing, so EXPECT_EQ against it always fails, and "0.15s" is reported instead of being
// read as 0.15.
double parsedDouble(const std::string& text) {
    double number = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
    return result.ec == std::errc() && result.ptr == text.data() + text.size()
               ? number
               : std::numeric_limits<double>::quiet_NaN();
}

void expectValue(const TweakValue& value, const std::string& golden, const char* what) {
    // substr(6) drops the "float:" tag. ASSERT in a void helper returns only from the helper,
    // which skips the floatValue dereference on a wrong kind while the test goes on.
    if (golden.starts_with("float:")) {
        ASSERT_EQ(value.kind(), TweakValue::Kind::floating) << what << " should be " << golden;
        EXPECT_EQ(*value.floatValue(), parsedDouble(golden.substr(6))) << what;
    } else {
        EXPECT_EQ(notationOf(value), golden) << what;
    }
}

// The golden file's type column. choice has no counterpart among value kinds, because it describes
// a set of options.
std::string typeWord(const TweakValueType& type) {
    switch (type.kind()) {
        case TweakValueType::Kind::boolean:
            return "bool";
        case TweakValueType::Kind::integer:
            return "int";
        case TweakValueType::Kind::floating:
            return "float";
        case TweakValueType::Kind::string:
            return "string";
        case TweakValueType::Kind::choice:
            return "choice";
    }
    return "?";
}

TEST(TweakCatalogTest, MatchesThePublishedTablesCellByCell) {
    const std::vector<GoldenRow> golden = readGoldenRows();
    const std::vector<TweakDescriptor>& all = TweakCatalog::allTweaks();
    ASSERT_EQ(golden.size(), 198U) << "catalog_rows.tsv is missing or damaged";
    ASSERT_EQ(all.size(), golden.size());
    for (std::size_t index = 0; index < golden.size(); ++index) {
        const std::vector<std::string>& cells = golden[index].cells;
        // Columns: 0 id, 1 English title, 2 domain, 3 currentHost flag written as "1", 4 key, 5
        // type word, 6 recommended value, 7 macOS default, 8 safety, 9 restart target, 10 range or
        // "-".
        ASSERT_EQ(cells.size(), 11U);
        const TweakDescriptor& tweak = all[index];
        SCOPED_TRACE(cells[0]);
        // ASSERT, because a row out of place would otherwise report every later cell as wrong.
        ASSERT_EQ(tweak.id, cells[0]) << "row " << index + 1 << " is out of place";
        EXPECT_EQ(tweak.titleEN, cells[1]);
        EXPECT_EQ(tweak.domain, cells[2]);
        EXPECT_EQ(tweak.useCurrentHost, cells[3] == "1");
        EXPECT_EQ(tweak.key, cells[4]);
        EXPECT_EQ(typeWord(tweak.valueType), cells[5]);
        expectValue(tweak.recommendedValue, cells[6], "recommended");
        expectValue(tweak.macOSDefaultValue, cells[7], "macOS default");
        EXPECT_EQ(rawValue(tweak.safetyLevel), cells[8]);
        EXPECT_EQ(rawValue(tweak.restartTarget), cells[9]);
        if (cells[10] == "-") {
            EXPECT_FALSE(tweak.numericRange.has_value());
        } else {
            ASSERT_TRUE(tweak.numericRange.has_value());
            // The range cell uses | to separate min, max, step and unit. Replacing | with tabs
            // reuses splitTabs, so "0|1|0.1|" gives four cells with an empty unit.
            const std::vector<std::string> range = splitTabs([&] {
                std::string tabbed = cells[10];
                std::replace(tabbed.begin(), tabbed.end(), '|', '\t');
                return tabbed;
            }());
            ASSERT_EQ(range.size(), 4U);
            // Bounds and step are compared exactly with the parsed doubles, with no tolerance.
            EXPECT_EQ(tweak.numericRange->min, parsedDouble(range[0]));
            EXPECT_EQ(tweak.numericRange->max, parsedDouble(range[1]));
            EXPECT_EQ(tweak.numericRange->step, parsedDouble(range[2]));
            EXPECT_EQ(tweak.numericRange->unit, range[3]);
        }
        const std::vector<TweakOption>& options = tweak.valueType.options();
        // Options are paired by position, so their order must match the file as well as their
        // count.
        ASSERT_EQ(options.size(), golden[index].options.size());
        for (std::size_t option = 0; option < options.size(); ++option) {
            const GoldenOption& expected = golden[index].options[option];
            EXPECT_EQ(options[option].id, expected.id);
            expectValue(options[option].value, expected.value, "option value");
            EXPECT_EQ(options[option].labelEN, expected.labelEN);
        }
    }
}

}  // namespace
}  // namespace dovrel
