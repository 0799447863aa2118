/*
 * Checks which texts may be handed to user defaults. defaultsTextProblem reports a NUL first, then
 * a length past kMaximumDefaultsTextLength bytes, then invalid UTF-8, and gives the same answer
 * for a plain string as for a string TweakValue. Other value kinds are never judged.
 * describeDefaultsTextProblem turns a problem and a key into a message in English or Turkish.
 */
#include "dovrel/core/models/DefaultsTextProblem.h"

#include "pelmkit/core/localization/PelmLanguage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace dovrel {
namespace {

TEST(DefaultsTextProblemTest, ANulMoreThanOneArgumentCanCarryOrNoUTF8IsAProblem) {
    using namespace std::string_literals;
    struct Case {
        const char* label;
        std::string text;
        std::optional<DefaultsTextProblem> expected;
    };
    const Case cases[] = {
        {"plain", "~/Pictures/Shots", std::nullopt},
        {"empty", "", std::nullopt},
        {"NUL inside", "ab\0cd"s, DefaultsTextProblem::containsNul},
        {"NUL alone", "\0"s, DefaultsTextProblem::containsNul},
        {"at the limit", std::string(kMaximumDefaultsTextLength, 'x'), std::nullopt},
        {"past the limit", std::string(kMaximumDefaultsTextLength + 1, 'x'),
         DefaultsTextProblem::tooLong},
        // A NUL is named first: it is the one that would cut the value short.
        {"both", std::string(kMaximumDefaultsTextLength, 'x') + "\0"s,
         DefaultsTextProblem::containsNul},
        {"UTF-8 beyond ASCII", "Ekran görüntüsü", std::nullopt},
        {"not UTF-8", "~/\xff\xfe", DefaultsTextProblem::notUTF8},
        {"a character cut short", "Ekran g\xc3", DefaultsTextProblem::notUTF8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(defaultsTextProblem(c.text), c.expected);
        // The TweakValue overload has to agree with the string overload for every case.
        EXPECT_EQ(defaultsTextProblem(TweakValue::makeString(c.text)), c.expected);
    }
    // The limit leaves room below the 128 KiB one argument can carry on Linux.
    EXPECT_LT(kMaximumDefaultsTextLength, 128u * 1024u);
}

// Int, bool and unset values are never reported, whatever they hold.
TEST(DefaultsTextProblemTest, OnlyTextsAreJudged) {
    EXPECT_EQ(defaultsTextProblem(TweakValue::makeInt(0)), std::nullopt);
    EXPECT_EQ(defaultsTextProblem(TweakValue::makeBool(false)), std::nullopt);
    EXPECT_EQ(defaultsTextProblem(TweakValue::makeUnset()), std::nullopt);
}

TEST(DefaultsTextProblemTest, TheDescriptionNamesTheTweak) {
    using pelm::PelmLanguage;
    // Each message quotes the key name in single quotes. The English ones start in lower case.
    EXPECT_EQ(describeDefaultsTextProblem(DefaultsTextProblem::containsNul, "screenshots.name",
                                          PelmLanguage::en),
              "the value for 'screenshots.name' contains a NUL character, which user defaults "
              "cannot hold.");
    EXPECT_EQ(describeDefaultsTextProblem(DefaultsTextProblem::tooLong, "screenshots.name",
                                          PelmLanguage::en),
              "the value for 'screenshots.name' is longer than 65536 bytes, more than user "
              "defaults can be given at once.");
    // With PelmLanguage::tr, the same problem is described in Turkish.
    EXPECT_EQ(describeDefaultsTextProblem(DefaultsTextProblem::containsNul, "screenshots.name",
                                          PelmLanguage::tr),
              "'screenshots.name' değeri, kullanıcı ayarlarının saklayamadığı bir NUL karakteri "
              "içeriyor.");
    EXPECT_EQ(describeDefaultsTextProblem(DefaultsTextProblem::notUTF8, "screenshots.name",
                                          PelmLanguage::en),
              "the value for 'screenshots.name' is not UTF-8 text, which Dovrel cannot keep in "
              "its records.");
}

}  // namespace
}  // namespace dovrel
