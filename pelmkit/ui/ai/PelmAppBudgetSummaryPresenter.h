#pragma once

#include "pelmkit/core/credits/PelmAppBudgetStatus.h"
#include "pelmkit/core/credits/PelmBudgetWarning.h"
#include "pelmkit/core/localization/PelmLanguage.h"
#include "pelmkit/ui/design/PelmRgba.h"

#include <optional>
#include <string>
#include <vector>

namespace pelm {

// What the read-only summary of the application's spending against its caps shows.
struct PelmAppBudgetSummaryPresenter {
    struct Badge {
        std::string text;
        PelmRgba color;
    };
    struct SpendRow {
        std::string label;
        std::string amountText;
        // A cap is set: the amount is drawn emphasized and a bar follows.
        bool hasCap = false;
        double ratio = 0;
        PelmRgba barColor;
    };
    struct WarningRow {
        std::string id;
        std::string message;
        std::string symbol;
        PelmRgba tone;
    };

    std::string title;
    std::optional<Badge> badge;
    // Empty without a budget; today, then this month.
    std::vector<SpendRow> rows;
    // The sentence shown instead of the rows without a budget.
    std::optional<std::string> noBudgetText;
    std::vector<WarningRow> warnings;

    static PelmAppBudgetSummaryPresenter present(const std::string& appName,
                                                 const std::optional<PelmAppBudgetStatus>& budget,
                                                 const std::vector<PelmBudgetWarning>& warnings,
                                                 PelmLanguage language);
    static SpendRow spendRow(const std::string& label, double spent, std::optional<double> cap,
                             std::optional<double> gatewayRatio, PelmLanguage language);
};

}  // namespace pelm
