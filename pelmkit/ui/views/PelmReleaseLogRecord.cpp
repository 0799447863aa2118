#include "pelmkit/ui/views/PelmReleaseLogRecord.h"
#include "pelmkit/core/text/PelmOutsideJSON.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace pelm {

namespace {

// Only pt-PT and zh-Hant borrow from a sibling language before falling back to English.
std::optional<std::string_view> parentCode(PelmLanguage language) {
    if (language == PelmLanguage::ptPT) {
        return "pt-BR";
    }
    if (language == PelmLanguage::zhHant) {
        return "zh-Hans";
    }
    return std::nullopt;
}

template <typename Value>
const Value* nonEmptyTranslation(const std::map<std::string, Value>& translations,
                                 std::string_view code) {
    const auto found = translations.find(std::string(code));
    if (found == translations.end() || found->second.empty()) {
        return nullptr;
    }
    return &found->second;
}

template <typename Value>
Value localized(const std::map<std::string, Value>& translations, const Value& base,
                PelmLanguage language) {
    if (const Value* own = nonEmptyTranslation(translations, language.rawValue())) {
        return *own;
    }
    if (const auto parent = parentCode(language)) {
        if (const Value* borrowed = nonEmptyTranslation(translations, *parent)) {
            return *borrowed;
        }
    }
    if (const Value* english = nonEmptyTranslation(translations, "en")) {
        return *english;
    }
    return base;
}

// A missing key or null keeps the default; any other type than the field's refuses the line.
template <typename Value>
void readMember(const nlohmann::json& object, const char* key, Value& field) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        return;
    }
    if constexpr (std::is_same_v<Value, std::int64_t>) {
        if (!found->is_number_integer()) {
            throw std::invalid_argument(key);
        }
    }
    field = found->template get<Value>();
}

}  // namespace

std::string PelmReleaseLogRecord::id() const {
    return timestamp + "-" + app + "-" + toVersion + "-" + std::to_string(toBuild);
}

std::string PelmReleaseLogRecord::shortDate() const {
    return timestamp.substr(0, 10);
}

std::string PelmReleaseLogRecord::localizedSummary(PelmLanguage language) const {
    return localized(summaryI18n, summary, language);
}

std::vector<std::string> PelmReleaseLogRecord::localizedDetails(PelmLanguage language) const {
    return localized(detailsI18n, details, language);
}

std::optional<PelmReleaseLogRecord> PelmReleaseLogRecord::fromJSONLine(std::string_view line) {
    const nlohmann::json object = parseOutsideJSON(line);
    if (!object.is_object()) {
        return std::nullopt;
    }
    PelmReleaseLogRecord record;
    try {
        readMember(object, "timestamp", record.timestamp);
        readMember(object, "app", record.app);
        readMember(object, "fromVersion", record.fromVersion);
        readMember(object, "toVersion", record.toVersion);
        readMember(object, "fromBuild", record.fromBuild);
        readMember(object, "toBuild", record.toBuild);
        readMember(object, "bumpKind", record.bumpKind);
        readMember(object, "section", record.section);
        readMember(object, "summary", record.summary);
        readMember(object, "details", record.details);
        readMember(object, "summary_i18n", record.summaryI18n);
        readMember(object, "details_i18n", record.detailsI18n);
        readMember(object, "gitCommit", record.gitCommit);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return record;
}

nlohmann::json PelmReleaseLogRecord::toJSON() const {
    return nlohmann::json{
        {"timestamp", timestamp},      {"app", app},
        {"fromVersion", fromVersion},  {"toVersion", toVersion},
        {"fromBuild", fromBuild},      {"toBuild", toBuild},
        {"bumpKind", bumpKind},        {"section", section},
        {"summary", summary},          {"details", details},
        {"summary_i18n", summaryI18n}, {"details_i18n", detailsI18n},
        {"gitCommit", gitCommit},
    };
}

}  // namespace pelm
