/*
 * Decodes, encodes and queries a model catalog that holds provider rows and model rows. decode
 * reads five header values and then the two row arrays through shared templates, and encode writes
 * the rows back in the same order. The lookups compare text after unicode::lowercased, return
 * copies of rows, and take the first match in row order, so a later row with the same id is never
 * found.
 */
#include "pelmkit/core/ai/PelmAIModelCatalogDocument.h"

#include "pelmkit/core/text/PelmUnicode.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace pelm {
namespace {

// Each element goes through Row::decode in turn; the first row that fails throws, so one bad row
// rejects the whole document.
template <class Row>
std::vector<Row> decodeRows(const PelmSuiteJSONReader& reader, std::string_view key) {
    std::vector<Row> rows;
    for (const PelmSuiteJSONObject& row : reader.requiredArray(key)) {
        rows.push_back(Row::decode(row));
    }
    return rows;
}

template <class Row>
PelmSuiteJSONObject encodeRows(const std::vector<Row>& rows) {
    PelmSuiteJSONObject array = PelmSuiteJSONObject::array();
    for (const Row& row : rows) {
        array.push_back(row.encode());
    }
    return array;
}

bool sameIgnoringCase(const std::string& left, const std::string& right) {
    return unicode::lowercased(left) == unicode::lowercased(right);
}

// An empty filter string counts as no filter, the same as an absent one.
bool isActive(const std::optional<std::string>& filter) {
    return filter && !filter->empty();
}

}  // namespace

PelmAIModelCatalogDocument PelmAIModelCatalogDocument::decode(const PelmSuiteJSONObject& json) {
    const PelmSuiteJSONReader reader(json);
    PelmAIModelCatalogDocument document;
    document.schemaVersion = reader.requiredInt64("schemaVersion");
    document.catalogVersion = reader.requiredString("catalogVersion");
    document.updatedAt = reader.requiredString("updatedAt");
    document.ttlSeconds = reader.requiredInt64("ttlSeconds");
    document.source = reader.requiredString("source");
    document.providers = decodeRows<PelmAIProviderSpec>(reader, "providers");
    document.models = decodeRows<PelmAIModelSpec>(reader, "models");
    return document;
}

PelmSuiteJSONObject PelmAIModelCatalogDocument::encode() const {
    PelmSuiteJSONObject json = PelmSuiteJSONObject::object();
    json["schemaVersion"] = schemaVersion;
    json["catalogVersion"] = catalogVersion;
    json["updatedAt"] = updatedAt;
    json["ttlSeconds"] = ttlSeconds;
    json["source"] = source;
    json["providers"] = encodeRows(providers);
    json["models"] = encodeRows(models);
    return json;
}

std::optional<PelmAIProviderSpec> PelmAIModelCatalogDocument::provider(
    const std::string& id) const {
    // The id is compared whole and untrimmed; only case is ignored.
    const auto found = std::ranges::find_if(
        providers, [&](const PelmAIProviderSpec& row) { return sameIgnoringCase(row.id, id); });
    return found == providers.end() ? std::nullopt : std::optional(*found);
}

std::optional<PelmAIModelSpec> PelmAIModelCatalogDocument::model(
    const std::string& idOrAlias) const {
    // The key is trimmed and lowercased once, while row values are lowercased but not trimmed: "
    // Foo-7B " finds a row whose alias is "foo-7B", but not one whose id is "foo-7b ".
    const std::string key = unicode::lowercased(unicode::trimmed(idOrAlias));
    // A blank query matches nothing, rather than the first row with an empty id or alias.
    if (key.empty()) {
        return std::nullopt;
    }
    const auto matches = [&key](const PelmAIModelSpec& row) {
        return unicode::lowercased(row.id) == key || unicode::lowercased(row.apiModelId) == key ||
               std::ranges::any_of(row.aliases, [&key](const std::string& alias) {
                   return unicode::lowercased(alias) == key;
               });
    };
    const auto found = std::ranges::find_if(models, matches);
    return found == models.end() ? std::nullopt : std::optional(*found);
}

std::vector<PelmAIModelSpec> PelmAIModelCatalogDocument::filteredModels(
    const std::optional<std::string>& providerId, const std::optional<std::string>& deployment,
    const std::optional<std::string>& recommendedFor, bool requiringToolCalling,
    bool requiringVision) const {
    std::vector<PelmAIModelSpec> selected;
    for (const PelmAIModelSpec& row : models) {
        // A row is kept only if it passes every active filter; recommendedFor needs an exact,
        // case-sensitive entry in the row's list, unlike the provider and deployment checks.
        if ((isActive(providerId) && !sameIgnoringCase(row.providerId, *providerId)) ||
            (isActive(deployment) && !sameIgnoringCase(row.deployment, *deployment)) ||
            (isActive(recommendedFor) &&
             std::ranges::find(row.recommendedFor, *recommendedFor) == row.recommendedFor.end()) ||
            (requiringToolCalling && !row.capabilities.toolCalling) ||
            (requiringVision && !row.capabilities.vision)) {
            continue;
        }
        selected.push_back(row);
    }
    return selected;
}

}  // namespace pelm
