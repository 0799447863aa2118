#include "pelmkit/core/credits/PelmBudgetWarning.h"

#include "pelmkit/core/text/PelmUnicode.h"

namespace pelm {

std::string PelmBudgetWarning::id() const {
    return kind + "|" + severity + "|" + app.value_or("") + "|" + message;
}

bool PelmBudgetWarning::isCritical() const {
    return unicode::lowercased(severity) == "critical";
}

PelmSuiteJSONObject PelmBudgetWarning::toJSON() const {
    PelmSuiteJSONObject json = PelmSuiteJSONObject::object();
    json["kind"] = kind;
    json["severity"] = severity;
    if (app) {
        json["app"] = *app;
    }
    json["message"] = message;
    return json;
}

PelmBudgetWarning PelmBudgetWarning::fromJSON(const PelmSuiteJSONObject& json) {
    const PelmSuiteJSONReader reader(json);
    PelmBudgetWarning warning;
    warning.kind = reader.requiredString("kind");
    warning.severity = reader.requiredString("severity");
    warning.app = reader.optionalString("app");
    warning.message = reader.requiredString("message");
    return warning;
}

}  // namespace pelm
