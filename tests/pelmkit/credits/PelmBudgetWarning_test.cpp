#include "pelmkit/core/credits/PelmBudgetWarning.h"

#include <gtest/gtest.h>

namespace pelm {
namespace {

TEST(PelmBudgetWarning, CriticalInAnyLetterCaseButWithoutBlanks) {
    struct Case {
        const char* severity;
        bool critical;
    };
    for (const Case& c : {Case{"critical", true}, Case{"Critical", true}, Case{"CRITICAL", true},
                          Case{"critical ", false}, Case{"warning", false}}) {
        EXPECT_EQ(PelmBudgetWarning({"k", c.severity, std::nullopt, "m"}).isCritical(), c.critical)
            << c.severity;
    }
}

TEST(PelmBudgetWarning, IdJoinsTheFieldsWithBars) {
    EXPECT_EQ(PelmBudgetWarning({"low", "warning", std::nullopt, "m"}).id(), "low|warning||m");
    EXPECT_EQ(PelmBudgetWarning({"low", "warning", "Dovrel", "m"}).id(), "low|warning|Dovrel|m");
}

TEST(PelmBudgetWarning, DecodesStrictlyAndEncodesWithoutAnAbsentApp) {
    const auto json = PelmSuiteJSONObject::parse(R"({"kind":"k","severity":"s","message":"m"})");
    const PelmBudgetWarning warning = PelmBudgetWarning::fromJSON(json);
    EXPECT_EQ(warning, PelmBudgetWarning({"k", "s", std::nullopt, "m"}));
    EXPECT_EQ(warning.toJSON(), json);
    EXPECT_THROW(PelmBudgetWarning::fromJSON(PelmSuiteJSONObject::parse(R"({"kind":"k"})")),
                 PelmSuiteDecodingError);
}

}  // namespace
}  // namespace pelm
