/*
 * Tests TweakValue, the tagged value of a tweak (bool, int, float, string or unset), and the types
 * around it: TweakValueType, TweakOption and TweakNumericRange. They pin down the float text used
 * in commands and displays, independent of the process locale, the derived defaults flag, argument
 * and display texts, tolerant float matching, validity of a value against a type, and the exact
 * JSON forms along with what reading accepts and rejects. Most tests are case tables run in a
 * loop, each case printed on failure.
 */
#include "dovrel/core/models/TweakValue.h"

#include "dovrel/core/models/DecodingError.h"
#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace dovrel {
namespace {

using nlohmann::json;

// Non-finite inputs used to probe formatFloat, matching, validity and JSON writing.
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(TweakValueTest, FormatFloatFollowsTheOneSystemFormat) {
    struct Case {
        double value;
        const char* text;
    };
    // The table fixes the format: rounding to at most three decimals, trailing zeros dropped but
    // at least one digit kept, so 3.14159 gives 3.142 and 0.9995 rounds up to 1.0; the sign of
    // negative zero and of values rounding to zero is kept; large values print in full without an
    // exponent; non-finite values print as inf, -inf or nan, the sign of NaN dropped.
    const Case cases[] = {
        {1.0, "1.0"},
        {12.0, "12.0"},
        {-0.0, "-0.0"},
        {0.5, "0.5"},
        {0.25, "0.25"},
        {10.5, "10.5"},
        {0.125, "0.125"},
        {3.14159, "3.142"},
        {0.9995, "1.0"},
        {0.0001, "0.0"},
        {2.0, "2.0"},
        {1.9996, "2.0"},
        {0.35, "0.35"},
        {-0.0001, "-0.0"},
        {-2.5, "-2.5"},
        {100.0, "100.0"},
        {1e20, "100000000000000000000.0"},
        {kInfinity, "inf"},
        {-kInfinity, "-inf"},
        {kNaN, "nan"},
        {-kNaN, "nan"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TweakValue::formatFloat(c.value), c.text) << c.value;
    }
}

// Compiles a German locale (comma as decimal separator) into a private folder, so the test does
// not depend on the locales that happen to be generated on the machine.
class CommaDecimalLocale {
  public:
    // If localedef fails the constructor returns early with active_ false and previous_ empty, so
    // the test skips and the destructor leaves LC_NUMERIC alone.
    CommaDecimalLocale() {
        const std::string command = "localedef -i de_DE -f UTF-8 '" + folder_.path().string() +
                                    "/de_DE.UTF-8' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) {
            return;
        }
        // Saved before switching so the destructor can put the process numeric locale back for the
        // tests that follow.
        previous_ = std::setlocale(LC_NUMERIC, nullptr);
        // LOCPATH makes the C library look for locales in the private folder, where the compiled
        // de_DE.UTF-8 was written.
        setenv("LOCPATH", folder_.path().c_str(), 1);
        active_ = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    }
    // The destructor body runs before folder_ is destroyed, so the locale is switched back before
    // its files are deleted.
    ~CommaDecimalLocale() {
        if (!previous_.empty()) {
            std::setlocale(LC_NUMERIC, previous_.c_str());
        }
        // Cleared unconditionally, including when the constructor returned before setting it.
        unsetenv("LOCPATH");
    }
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

    bool active() const { return active_; }

  private:
    // Declared first so it exists before the constructor body uses its path, and is destroyed
    // last.
    test_support::TemporaryDirectory folder_;
    std::string previous_;
    bool active_ = false;
};

TEST(TweakValueTest, FormatFloatIgnoresTheProcessLocale) {
    // A GUI process adopts the user's locale; commands must still carry a decimal point.
    const CommaDecimalLocale german;
    if (!german.active()) {
        GTEST_SKIP() << "localedef or the de_DE locale source is missing (package locales)";
    }
    // Confirms through the C formatting functions that the comma locale really is active before
    // checking that formatFloat does not follow it.
    std::array<char, 16> printed{};
    std::snprintf(printed.data(), printed.size(), "%.1f", 0.5);
    ASSERT_STREQ(printed.data(), "0,5") << "the locale did not take effect";
    EXPECT_EQ(TweakValue::formatFloat(0.5), "0.5");
    EXPECT_EQ(TweakValue::makeFloat(3.14159).compactDisplay(), "3.142");
    EXPECT_EQ(TweakValue::makeFloat(-2.0).defaultsCLIArgument(), "-2.0");
    // Reading a JSON float must not depend on the locale either.
    EXPECT_EQ(nlohmann::json::parse(R"({"type":"float","floatValue":0.25})").get<TweakValue>(),
              TweakValue::makeFloat(0.25));
}

TEST(TweakValueTest, DerivedTextsOfEachKind) {
    struct Case {
        TweakValue value;
        std::optional<std::string> flag;
        std::optional<std::string> argument;
        std::string display;
    };
    // Floats use formatFloat for both argument and display; an empty string displays as two quote
    // marks while other strings, quotes and spaces included, display verbatim; the int64 minimum
    // prints in full; unset has neither flag nor argument and displays as Default.
    const Case cases[] = {
        {TweakValue::makeBool(true), "-bool", "TRUE", "ON"},
        {TweakValue::makeBool(false), "-bool", "FALSE", "OFF"},
        {TweakValue::makeInt(-42), "-int", "-42", "-42"},
        {TweakValue::makeInt(std::numeric_limits<std::int64_t>::min()), "-int",
         "-9223372036854775808", "-9223372036854775808"},
        {TweakValue::makeFloat(0.5), "-float", "0.5", "0.5"},
        {TweakValue::makeFloat(3.0), "-float", "3.0", "3.0"},
        {TweakValue::makeString(""), "-string", "", "\"\""},
        {TweakValue::makeString(" "), "-string", " ", " "},
        {TweakValue::makeString("a \"b\" $c"), "-string", "a \"b\" $c", "a \"b\" $c"},
        {TweakValue::makeUnset(), std::nullopt, std::nullopt, "Default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        EXPECT_EQ(c.value.defaultsTypeFlag(), c.flag);
        EXPECT_EQ(c.value.defaultsCLIArgument(), c.argument);
        EXPECT_EQ(c.value.compactDisplay(), c.display);
    }
}

TEST(TweakValueTest, AccessorsAnswerOnlyForTheirKind) {
    // An int answers floatValue by widening, but no other kind converts: a float gives no
    // intValue, a bool no float and a string no number.
    EXPECT_EQ(TweakValue::makeInt(3).floatValue(), 3.0);
    EXPECT_EQ(TweakValue::makeInt(3).intValue(), 3);
    EXPECT_FALSE(TweakValue::makeFloat(3.0).intValue().has_value());
    EXPECT_FALSE(TweakValue::makeBool(true).floatValue().has_value());
    EXPECT_FALSE(TweakValue::makeString("1").intValue().has_value());
    EXPECT_FALSE(TweakValue::makeUnset().boolValue().has_value());
    // A default-constructed TweakValue is unset; an empty string is not.
    EXPECT_TRUE(TweakValue().isUnset());
    EXPECT_FALSE(TweakValue::makeString("").isUnset());
}

TEST(TweakValueTest, MatchingIsTolerantOnlyForFloats) {
    struct Case {
        TweakValue a;
        TweakValue b;
        bool matches;
        bool equal;
    };
    // For floats, a difference of 0.0004 matches and 0.0005 does not; every other kind needs exact
    // equality, and kinds never cross, so int 1 does not match float 1.0. NaN matches nothing,
    // itself included, and operator== is exact apart from 0.0 equalling -0.0.
    const Case cases[] = {
        {TweakValue::makeFloat(1.0), TweakValue::makeFloat(1.0004), true, false},
        {TweakValue::makeFloat(1.0), TweakValue::makeFloat(1.001), false, false},
        {TweakValue::makeFloat(0.0), TweakValue::makeFloat(0.0005), false,
         false},  // not strictly less
        {TweakValue::makeFloat(0.0), TweakValue::makeFloat(-0.0), true, true},
        {TweakValue::makeFloat(kNaN), TweakValue::makeFloat(kNaN), false, false},
        {TweakValue::makeInt(1), TweakValue::makeFloat(1.0), false, false},
        {TweakValue::makeBool(true), TweakValue::makeInt(1), false, false},
        {TweakValue::makeInt(7), TweakValue::makeInt(7), true, true},
        {TweakValue::makeString("a"), TweakValue::makeString("A"), false, false},
        {TweakValue::makeString(""), TweakValue::makeUnset(), false, false},
        {TweakValue::makeUnset(), TweakValue::makeUnset(), true, true},
        {TweakValue::makeBool(false), TweakValue::makeUnset(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.compactDisplay() + " vs " + c.b.compactDisplay());
        EXPECT_EQ(c.a.matches(c.b), c.matches);
        // Checked in both directions, so matching must be symmetric.
        EXPECT_EQ(c.b.matches(c.a), c.matches);
        EXPECT_EQ(c.a == c.b, c.equal);
        // Equal values must hash alike, which covers 0.0 and -0.0.
        if (c.equal) {
            EXPECT_EQ(c.a.hash(), c.b.hash());
        }
    }
}

TEST(TweakValueTest, ValidityAgainstEachValueType) {
    const TweakValueType halfChoice = TweakValueType::choice({
        {"half", TweakValue::makeFloat(0.5), "Half", "Yarım"},
        {"none", TweakValue::makeUnset(), "None", "Yok"},
    });
    const TweakValueType intChoice = TweakValueType::choice({
        {"1", TweakValue::makeInt(1), "One", "Bir"},
    });
    struct Case {
        TweakValue value;
        TweakValueType type;
        bool valid;
    };
    // Unset is valid for every type, even a choice with no unset option; kinds must agree exactly,
    // floats must be finite, and a choice accepts a value matching one option's value with the
    // float tolerance, so 0.5004 fits half but 0.51 does not.
    const Case cases[] = {
        {TweakValue::makeUnset(), TweakValueType::boolType(), true},
        {TweakValue::makeUnset(), TweakValueType::floatType(), true},
        {TweakValue::makeUnset(), intChoice, true},
        {TweakValue::makeBool(true), TweakValueType::boolType(), true},
        {TweakValue::makeInt(1), TweakValueType::boolType(), false},
        {TweakValue::makeInt(3), TweakValueType::intType(), true},
        {TweakValue::makeInt(3), TweakValueType::floatType(), false},
        {TweakValue::makeFloat(3.0), TweakValueType::intType(), false},
        {TweakValue::makeFloat(0.2), TweakValueType::floatType(), true},
        {TweakValue::makeFloat(kNaN), TweakValueType::floatType(), false},
        {TweakValue::makeFloat(kInfinity), TweakValueType::floatType(), false},
        {TweakValue::makeString(""), TweakValueType::stringType(), true},
        {TweakValue::makeString("1"), TweakValueType::intType(), false},
        {TweakValue::makeFloat(0.5004), halfChoice, true},
        {TweakValue::makeFloat(0.51), halfChoice, false},
        {TweakValue::makeInt(1), intChoice, true},
        {TweakValue::makeInt(2), intChoice, false},
        {TweakValue::makeFloat(1.0), intChoice, false},
        {TweakValue::makeString("1"), intChoice, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.isValid(c.type), c.valid)
            << c.value.compactDisplay() << " for kind " << static_cast<int>(c.type.kind());
    }
}

TEST(TweakValueTest, ValueTypeEqualityComparesOptionsInOrder) {
    const TweakOption one{"1", TweakValue::makeInt(1), "One", "Bir"};
    const TweakOption two{"2", TweakValue::makeInt(2), "Two", "İki"};
    // Choice types compare their options in order, so the same two swapped are unequal; an empty
    // choice is still not the string type.
    EXPECT_EQ(TweakValueType::choice({one, two}), TweakValueType::choice({one, two}));
    EXPECT_NE(TweakValueType::choice({one, two}), TweakValueType::choice({two, one}));
    EXPECT_NE(TweakValueType::choice({}), TweakValueType::stringType());
    EXPECT_NE(TweakValueType::intType(), TweakValueType::floatType());
}

TEST(TweakValueTest, JsonFormsAreWrittenExactly) {
    struct Case {
        TweakValue value;
        const char* text;
    };
    const Case cases[] = {
        {TweakValue::makeBool(true), R"({"type":"bool","boolValue":true})"},
        {TweakValue::makeInt(-3), R"({"type":"int","intValue":-3})"},
        {TweakValue::makeFloat(0.5), R"({"type":"float","floatValue":0.5})"},
        {TweakValue::makeFloat(2.0), R"({"type":"float","floatValue":2.0})"},
        {TweakValue::makeString("ü \"q\""), R"({"type":"string","stringValue":"ü \"q\""})"},
        {TweakValue::makeUnset(), R"({"type":"unset"})"},
    };
    for (const Case& c : cases) {
        // ordered_json keeps insertion order, so the dump shows the writer's member order: type
        // first, then the payload member named after the kind; a whole float such as 2.0 keeps its
        // .0.
        const nlohmann::ordered_json written = c.value;
        EXPECT_EQ(written.dump(), c.text);
        EXPECT_EQ(json::parse(c.text).get<TweakValue>(), c.value) << c.text;
    }
}

TEST(TweakValueTest, JsonRoundTripKeepsEveryDouble) {
    // Values that need full precision: repeating fractions, negative zero, a tiny magnitude and
    // the largest finite double.
    const std::vector<double> doubles = {0.1, 1.0 / 3.0, -0.0, 1e-300, 1.7976931348623157e308,
                                         0.05};
    for (double number : doubles) {
        const json written = TweakValue::makeFloat(number);
        const TweakValue read = json::parse(written.dump()).get<TweakValue>();
        ASSERT_EQ(read.kind(), TweakValue::Kind::floating);
        // signbit is compared on its own because -0.0 == 0.0 would hide a lost sign.
        EXPECT_EQ(std::signbit(*read.floatValue()), std::signbit(number));
        EXPECT_EQ(*read.floatValue(), number);
    }
}

TEST(TweakValueTest, NonFiniteFloatHasNoJsonForm) {
    // Written as null it could never be read back; the writer must fail instead.
    json out;
    // Assigning a non-finite float to json throws std::domain_error instead of producing null.
    EXPECT_THROW(out = TweakValue::makeFloat(kNaN), std::domain_error);
    EXPECT_THROW(out = TweakValue::makeFloat(-kInfinity), std::domain_error);
}

TEST(TweakValueTest, JsonReadingAcceptsAndRejects) {
    struct Case {
        const char* text;
        std::optional<TweakValue> expected;  // absent: must fail
    };
    // Reading rules shown by the table: members other than type and the kind's payload are
    // ignored, member order does not matter, a whole-number JSON float is accepted as an int and
    // an integer as a float, ints must fit in int64, type words are case-sensitive, and payloads
    // must have the exact JSON type, null rejected.
    const Case cases[] = {
        {R"({"type":"unset","boolValue":true})", TweakValue::makeUnset()},
        {R"({"type":"float","floatValue":1})", TweakValue::makeFloat(1.0)},
        {R"({"boolValue":false,"type":"bool"})", TweakValue::makeBool(false)},
        {R"({"type":"int","intValue":3,"stringValue":"x"})", TweakValue::makeInt(3)},
        {R"({"type":"int","intValue":3.0})", TweakValue::makeInt(3)},
        {R"({"type":"int","intValue":9223372036854775807})",
         TweakValue::makeInt(std::numeric_limits<std::int64_t>::max())},
        {R"({"type":"string","stringValue":""})", TweakValue::makeString("")},
        {R"({"type":"bool"})", std::nullopt},
        {R"({"type":"Bool","boolValue":true})", std::nullopt},
        {R"({"boolValue":true})", std::nullopt},
        {R"({"type":null})", std::nullopt},
        {R"({"type":1})", std::nullopt},
        {R"({"type":"date"})", std::nullopt},
        {R"({"type":"bool","boolValue":1})", std::nullopt},
        {R"({"type":"bool","boolValue":null})", std::nullopt},
        {R"({"type":"int","intValue":"3"})", std::nullopt},
        {R"({"type":"int","intValue":3.5})", std::nullopt},
        {R"({"type":"int","intValue":9223372036854775808})", std::nullopt},
        {R"({"type":"int","intValue":1e300})", std::nullopt},
        {R"({"type":"float","floatValue":"0.5"})", std::nullopt},
        {R"({"type":"string","stringValue":5})", std::nullopt},
        {R"({"type":"int","boolValue":true})", std::nullopt},
        {R"(["bool",true])", std::nullopt},
        {R"("unset")", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const json parsed = json::parse(c.text);
        if (c.expected) {
            EXPECT_EQ(parsed.get<TweakValue>(), *c.expected);
        } else {
            EXPECT_THROW(parsed.get<TweakValue>(), DecodingError);
        }
    }
}

TEST(TweakValueTest, MissingMembersAreKeyNotFound) {
    // Error kinds are distinct: a missing payload member is keyNotFound, an unknown type word is
    // dataCorrupted.
    try {
        (void)json::parse(R"({"type":"bool"})").get<TweakValue>();
        FAIL() << "decoded without its payload";
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.kind(), DecodingError::Kind::keyNotFound);
    }
    try {
        (void)json::parse(R"({"type":"Bool","boolValue":true})").get<TweakValue>();
        FAIL() << "decoded an unknown type word";
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted);
    }
}

TEST(TweakValueTest, ValueTypeJsonForms) {
    const TweakValueType choice = TweakValueType::choice({
        {"1", TweakValue::makeInt(1), "One", "Bir"},
        {"x", TweakValue::makeString("x"), "Ex", "İks"},
    });
    // A TweakValueType is written as an object with exactly one key naming its case; choice wraps
    // its option array under _0, and the cases without data hold an empty object.
    nlohmann::ordered_json written = choice;
    EXPECT_EQ(written.dump(),
              R"({"choice":{"_0":[{"id":"1","value":{"type":"int","intValue":1},"labelEN":"One",)"
              R"("labelTR":"Bir"},{"id":"x","value":{"type":"string","stringValue":"x"},)"
              R"("labelEN":"Ex","labelTR":"İks"}]}})");
    EXPECT_EQ(json::parse(written.dump()).get<TweakValueType>(), choice);
    written = TweakValueType::floatType();
    EXPECT_EQ(written.dump(), R"({"float":{}})");

    struct Case {
        const char* text;
        std::optional<TweakValueType> expected;
    };
    // Reading needs exactly one known key; a data-less case ignores the content of its object but
    // rejects a non-object, and choice needs _0 as an array of complete options, so one missing
    // labelTR rejects.
    const Case cases[] = {
        {R"({"bool":{}})", TweakValueType::boolType()},
        {R"({"bool":{},"note":1})", TweakValueType::boolType()},
        {R"({"bool":{"x":1}})", TweakValueType::boolType()},
        {R"({"string":{}})", TweakValueType::stringType()},
        {R"({"choice":{"_0":[]}})", TweakValueType::choice({})},
        {R"({"bool":{},"int":{}})", std::nullopt},
        {R"({})", std::nullopt},
        {R"({"Bool":{}})", std::nullopt},
        {R"({"bool":true})", std::nullopt},
        {R"({"bool":null})", std::nullopt},
        {R"({"choice":{}})", std::nullopt},
        {R"({"choice":{"_0":{}}})", std::nullopt},
        {R"({"choice":{"_0":[{"id":"1","value":{"type":"int","intValue":1},"labelEN":"One"}]}})",
         std::nullopt},
        {R"("bool")", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const json parsed = json::parse(c.text);
        if (c.expected) {
            EXPECT_EQ(parsed.get<TweakValueType>(), *c.expected);
        } else {
            EXPECT_THROW(parsed.get<TweakValueType>(), DecodingError);
        }
    }
    try {
        (void)json::parse(R"({"bool":{},"int":{}})").get<TweakValueType>();
        FAIL() << "decoded two cases at once";
    } catch (const DecodingError& error) {
        // Two keys fail as typeMismatch with this exact message, so both kind and text are part of
        // the contract.
        EXPECT_EQ(error.kind(), DecodingError::Kind::typeMismatch);
        EXPECT_STREQ(error.what(), "Invalid number of keys found, expected one.");
    }
}

TEST(TweakValueTest, NumericRangeJsonLeavesAnAbsentUnitOut) {
    const TweakNumericRange bare{0.0, 1.5, 0.05, std::nullopt};
    const nlohmann::ordered_json written = bare;
    // No unit key is written when unit is nullopt, and the bounds keep their .0.
    EXPECT_EQ(written.dump(), R"({"min":0.0,"max":1.5,"step":0.05})");
    EXPECT_EQ(json::parse(written.dump()).get<TweakNumericRange>(), bare);

    const TweakNumericRange withUnit{10.0, 68.0, 1.0, "ticks"};
    const nlohmann::ordered_json unitWritten = withUnit;
    EXPECT_EQ(unitWritten.dump(), R"({"min":10.0,"max":68.0,"step":1.0,"unit":"ticks"})");
    EXPECT_EQ(json::parse(unitWritten.dump()).get<TweakNumericRange>(), withUnit);

    // On reading, a null unit counts as absent and integer JSON numbers are accepted; step is
    // required, and unit must be a string when present.
    EXPECT_EQ(json::parse(R"({"min":1,"max":2,"step":1,"unit":null})").get<TweakNumericRange>(),
              (TweakNumericRange{1.0, 2.0, 1.0, std::nullopt}));
    EXPECT_THROW(json::parse(R"({"min":1,"max":2})").get<TweakNumericRange>(), DecodingError);
    EXPECT_THROW(json::parse(R"({"min":1,"max":2,"step":"1"})").get<TweakNumericRange>(),
                 DecodingError);
    EXPECT_THROW(json::parse(R"({"min":1,"max":2,"step":1,"unit":3})").get<TweakNumericRange>(),
                 DecodingError);
}

TEST(TweakValueTest, OptionNeedsAllFourMembers) {
    const TweakOption option{"-1", TweakValue::makeInt(-1), "Graphite", "Grafit"};
    const json written = option;
    EXPECT_EQ(json::parse(written.dump()).get<TweakOption>(), option);
    // All four option members are required; the loop removes one at a time from a fresh copy.
    for (const char* member : {"id", "value", "labelEN", "labelTR"}) {
        json missing = written;
        missing.erase(member);
        EXPECT_THROW(missing.get<TweakOption>(), DecodingError) << member;
    }
}

}  // namespace
}  // namespace dovrel
