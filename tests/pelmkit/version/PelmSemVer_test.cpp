/*
 * Checks PelmSemVer: lenient parsing within strict limits, and the error parse throws. It also
 * covers the rules validateTransition enforces between two versions and saturating bumps. Clamping
 * in the constructor is compared with unchecked and JSON construction. Ordering, hashing, the JSON
 * form, and the raw names of PelmVersionBumpKind are covered too.
 */
#include "pelmkit/core/version/PelmSemVer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>
#include <optional>
#include <string>
#include <unordered_set>

namespace pelm {
namespace {

TEST(PelmSemVer, Parsing) {
    struct Case {
        std::string input;
        std::optional<PelmSemVer> expected;
    };
    // Parsing trims whitespace, allows one leading v or V, leading zeros, and a plus sign per
    // part. It allows "-0" but no negative value. It requires exactly three parts, no pre-release
    // suffix, and values within int64.
    const Case cases[] = {
        {"1.4.2", PelmSemVer(1, 4, 2)},
        {" v1.4.2\n", PelmSemVer(1, 4, 2)},
        {"V10.0.3", PelmSemVer(10, 0, 3)},
        {"vv1.2.3", std::nullopt},
        {"01.002.3", PelmSemVer(1, 2, 3)},
        {"+1.2.3", PelmSemVer(1, 2, 3)},
        {"-1.2.3", std::nullopt},
        {"-0.1.2", PelmSemVer(0, 1, 2)},
        {"1.+2.-0", PelmSemVer(1, 2, 0)},
        {"1.2", std::nullopt},
        {"1.2.3.4", std::nullopt},
        {"1..3", std::nullopt},
        {"1.2.", std::nullopt},
        {".1.2", std::nullopt},
        {"1.2.3-beta", std::nullopt},
        {"1. 2.3", std::nullopt},
        {"1.2.+", std::nullopt},
        {"1.2.++3", std::nullopt},
        {"", std::nullopt},
        {"v", std::nullopt},
        {"9223372036854775807.0.0", PelmSemVer(std::numeric_limits<std::int64_t>::max(), 0, 0)},
        {"9223372036854775808.0.0", std::nullopt},
        {"1.2.99999999999999999999", std::nullopt},
        {"1.2.٣", std::nullopt},  // digits of other scripts are not decimal digits here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.input + "'");
        EXPECT_EQ(PelmSemVer::parsing(c.input), c.expected);
    }
}

TEST(PelmSemVer, ParseErrorCarriesTheInputAsPassed) {
    try {
        // parse throws where parsing returns nullopt. The error keeps the input untrimmed, spaces
        // included.
        PelmSemVer::parse(" x ");
        FAIL() << "parsed";
    } catch (const PelmSemVerError& error) {
        EXPECT_EQ(error.errorCase(), PelmSemVerError::Case::invalidFormat);
        EXPECT_EQ(error.input(), " x ");
        EXPECT_EQ(error.errorDescription(),
                  "Invalid SemVer 2.0.0 string: ' x ' (expected MAJOR.MINOR.PATCH).");
        EXPECT_STREQ(error.what(), error.errorDescription().c_str());
    }
    EXPECT_EQ(PelmSemVer::parse("v2.0.1"), PelmSemVer(2, 0, 1));
}

TEST(PelmSemVer, Transitions) {
    using Kind = PelmVersionBumpKind;
    using Error = PelmSemVerError::Case;
    struct Case {
        PelmSemVer to;
        Kind kind;
        std::optional<Error> error;
        std::string description;
    };
    // From 1.2.3 each kind must raise its own part by exactly one and reset the lower parts, while
    // build requires the same version. A downgrade is reported as such even when the kind also
    // mismatches, as with 0.9.9 under major.
    const Case cases[] = {
        {{1, 2, 4}, Kind::patch, std::nullopt, ""},
        {{1, 3, 0}, Kind::minor, std::nullopt, ""},
        {{2, 0, 0}, Kind::major, std::nullopt, ""},
        {{1, 2, 3}, Kind::build, std::nullopt, ""},
        {{1, 2, 2},
         Kind::patch,
         Error::downgradeNotAllowed,
         "Version downgrade blocked: 1.2.3 -> 1.2.2."},
        {{0, 9, 9},
         Kind::major,
         Error::downgradeNotAllowed,
         "Version downgrade blocked: 1.2.3 -> 0.9.9."},
        {{1, 2, 5},
         Kind::patch,
         Error::multiStepJumpBlocked,
         "Multi-step version jump blocked by Fennimor policy: 1.2.3 -> 1.2.5. Only +1 increments "
         "are permitted."},
        {{1, 4, 0}, Kind::minor, Error::multiStepJumpBlocked, ""},
        {{3, 0, 0}, Kind::major, Error::multiStepJumpBlocked, ""},
        {{1, 3, 0},
         Kind::patch,
         Error::unexpectedBumpKind,
         "Transition 1.2.3 -> 1.3.0 does not match requested 'patch' bump."},
        {{1, 3, 1}, Kind::minor, Error::unexpectedBumpKind, ""},
        {{2, 1, 0}, Kind::major, Error::unexpectedBumpKind, ""},
        {{1, 2, 3}, Kind::patch, Error::unexpectedBumpKind, ""},
        {{1, 2, 4},
         Kind::build,
         Error::unexpectedBumpKind,
         "Transition 1.2.3 -> 1.2.4 does not match requested 'build' bump."},
    };
    const PelmSemVer from(1, 2, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to.description() + " " + std::string(toRawValue(c.kind)));
        if (!c.error) {
            EXPECT_NO_THROW(PelmSemVer::validateTransition(from, c.to, c.kind));
            continue;
        }
        try {
            PelmSemVer::validateTransition(from, c.to, c.kind);
            ADD_FAILURE() << "allowed";
        } catch (const PelmSemVerError& error) {
            EXPECT_EQ(error.errorCase(), *c.error);
            EXPECT_EQ(error.from(), "1.2.3");
            EXPECT_EQ(error.to(), c.to.description());
            if (!c.description.empty()) {
                EXPECT_EQ(error.errorDescription(), c.description);
            }
            if (*c.error == Error::unexpectedBumpKind) {
                // For a kind mismatch the whole caught error must equal the one the factory builds
                // from the same kind and versions.
                EXPECT_EQ(error,
                          PelmSemVerError::unexpectedBumpKind(c.kind, "1.2.3", c.to.description()));
            }
        }
    }
}

TEST(PelmSemVer, ExtremeComponentsNeitherOverflowNorWrap) {
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    // Bumping a part already at the int64 maximum leaves it there instead of overflowing. A major
    // bump still resets minor and patch.
    EXPECT_EQ(PelmSemVer(1, 2, max).bumped(PelmVersionBumpKind::patch), PelmSemVer(1, 2, max));
    EXPECT_EQ(PelmSemVer(max, 5, 5).bumped(PelmVersionBumpKind::major), PelmSemVer(max, 0, 0));
    // A jump across the whole range is a multi-step jump, not an overflow.
    EXPECT_THROW(
        {
            try {
                // unchecked keeps the negative major that the constructor would clamp to zero,
                // making the full-range jump possible.
                PelmSemVer::validateTransition(PelmSemVer::unchecked(min, 0, 0),
                                               PelmSemVer(max, 0, 0), PelmVersionBumpKind::major);
            } catch (const PelmSemVerError& error) {
                EXPECT_EQ(error.errorCase(), PelmSemVerError::Case::multiStepJumpBlocked);
                throw;
            }
        },
        PelmSemVerError);
}

TEST(PelmSemVer, ConstructionBumpAndOrder) {
    // The constructor clamps negative parts to zero.
    EXPECT_EQ(PelmSemVer(-1, 2, -3), PelmSemVer(0, 2, 0));
    // JSON construction does not clamp, so minor keeps -2. A patch bump then yields 1.0.0, the
    // negative parts coming out as zero.
    const PelmSemVer fromJSON = nlohmann::json::parse(R"({"major":1,"minor":-2,"patch":-3})");
    EXPECT_EQ(fromJSON.minor, -2);
    EXPECT_EQ(fromJSON.bumped(PelmVersionBumpKind::build), fromJSON);
    EXPECT_EQ(fromJSON.bumped(PelmVersionBumpKind::patch), PelmSemVer(1, 0, 0));

    // Parts compare numerically in order, so 1.10.0 is greater than 1.9.9.
    EXPECT_GT(PelmSemVer(1, 10, 0), PelmSemVer(1, 9, 9));
    EXPECT_GT(PelmSemVer(2, 0, 0), PelmSemVer(1, 99, 99));
    EXPECT_LE(PelmSemVer(1, 2, 3), PelmSemVer(1, 2, 3));
    EXPECT_EQ(PelmSemVer(1, 4, 2).description(), "1.4.2");

    // Equal versions hash alike, so the duplicate collapses and two entries remain.
    std::unordered_set<PelmSemVer> set{PelmSemVer(1, 2, 3), PelmSemVer(1, 2, 3),
                                       PelmSemVer(3, 2, 1)};
    EXPECT_EQ(set.size(), 2u);
}

TEST(PelmSemVer, JSONForm) {
    // JSON output orders the keys major, minor, patch.
    EXPECT_EQ(nlohmann::json(PelmSemVer(1, 2, 3)).dump(), R"({"major":1,"minor":2,"patch":3})");
    // On input, key order does not matter and unknown keys are ignored.
    EXPECT_EQ(
        nlohmann::json::parse(R"({"patch":3,"minor":2,"major":1,"extra":"x"})").get<PelmSemVer>(),
        PelmSemVer(1, 2, 3));
    // A missing patch, a string, a fractional number, a value past int64, or an array all throw a
    // json exception.
    for (const char* bad : {R"({"major":1,"minor":2})", R"({"major":1,"minor":2,"patch":"3"})",
                            R"({"major":1,"minor":2,"patch":3.5})",
                            R"({"major":1,"minor":2,"patch":9223372036854775808})", "[1,2,3]"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(nlohmann::json::parse(bad).get<PelmSemVer>(), nlohmann::json::exception);
    }
}

TEST(PelmVersionBumpKind, RawValues) {
    std::string names;
    for (const PelmVersionBumpKind kind : allVersionBumpKinds()) {
        names += std::string(toRawValue(kind)) + " ";
        EXPECT_EQ(versionBumpKindFromRawValue(toRawValue(kind)), kind);
        EXPECT_EQ(nlohmann::json(kind).get<PelmVersionBumpKind>(), kind);
    }
    // allVersionBumpKinds lists the kinds from build up to major.
    EXPECT_EQ(names, "build patch minor major ");
    // Raw-value lookup is case-sensitive; "Patch" matches nothing.
    EXPECT_EQ(versionBumpKindFromRawValue("Patch"), std::nullopt);
    // An unknown name read from JSON throws instead of giving an empty value.
    EXPECT_THROW(nlohmann::json("hotfix").get<PelmVersionBumpKind>(), nlohmann::json::exception);
}

}  // namespace
}  // namespace pelm
