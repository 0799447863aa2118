/*
 * Merges three sources into one deduplicated, sorted list of pickable rows. buildRows first adds
 * the three built-in managed models, using a catalog entry with the same id to refresh their
 * figures. It then adds local models reported by a server that the catalog does not cover. Last
 * comes each catalog model not yet seen, linked to a discovered install when one matches. A shared
 * set of lower-cased ids and provider:model keys keeps any model from appearing twice, and
 * sortRows orders the rows by their sortPriority band before their locale-aware name.
 */
#include "pelmkit/ui/ai/PelmUnifiedCatalogBuilder.h"

#include "pelmkit/core/localization/PelmLocalization.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace pelm::PelmUnifiedCatalogBuilder {

namespace {

// A built-in managed model's fallback data. ctx, vision and reasoning are used only when the
// catalog has no entry with its apiId, and order becomes its sortPriority.
struct ManagedModel {
    std::string_view apiId;
    std::string_view nameEN;
    std::string_view nameTR;
    bool isAuto;
    std::int64_t ctx;
    bool vision;
    bool reasoning;
    std::string_view summaryEN;
    std::string_view summaryTR;
    std::vector<std::string> tags;
    std::int64_t order;
};

// Built once, on the first call; the order values 0 to 2 set the managed rows' sortPriority.
const std::vector<ManagedModel>& managedModels() {
    static const std::vector<ManagedModel> models = {
        {"fennimor-auto",
         "Fennimor Auto (Smart Cost Router)",
         "Fennimor Auto (Akıllı Maliyet Yönlendirici)",
         true,
         200000,
         true,
         true,
         "Automatically routes each prompt to the best price/quality model on your shared "
         "Fennimor Credits.",
         "Her istemi görev zorluğuna göre en verimli fiyat/kalite modeline otomatik yönlendirir.",
         {"fennimor", "auto", "router", "smart", "credits", "recommended"},
         0},
        {"fennimor-agent-pro",
         "Fennimor Agent Pro",
         "Fennimor Agent Pro",
         false,
         200000,
         true,
         true,
         "High-capability managed model for complex reasoning, coding, and multi-step agent "
         "tasks.",
         "Karmaşık akıl yürütme, kodlama ve çok adımlı ajan görevleri için üst seviye yönetilen "
         "model.",
         {"fennimor", "agent", "pro", "coding", "vision", "tools"},
         1},
        {"fennimor-doc-fast",
         "Fennimor Doc Fast",
         "Fennimor Doc Fast",
         false,
         128000,
         true,
         false,
         "Ultra-fast, low-cost managed model tuned for summaries, translations, email drafts, "
         "and documents.",
         "Özetleme, çeviri, e-posta taslakları ve belge iş akışları için çok hızlı ve ekonomik "
         "yönetilen model.",
         {"fennimor", "fast", "doc", "summary", "cheap"},
         2},
    };
    return models;
}

std::string lower(std::string_view text) {
    return unicode::lowercased(text);
}

// Key for a provider plus a model, lower-cased so "Ollama:Qwen" and "ollama:qwen" count as one
// model.
std::string pairKey(std::string_view providerId, std::string_view apiModelId) {
    return lower(providerId) + ":" + lower(apiModelId);
}

// A priority band plus an unbounded catalog number stays at the end of the list instead of
// wrapping around.
std::int64_t saturatedSum(std::int64_t base, std::int64_t offset) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(base, offset, &sum)) {
        return offset > 0 ? std::numeric_limits<std::int64_t>::max()
                          : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

PelmUnifiedModelRowItem managedRow(const ManagedModel& entry,
                                   const std::optional<PelmAIModelSpec>& catalog,
                                   PelmLanguage language) {
    PelmUnifiedModelRowItem row;
    row.id = "fennimor/" + std::string(entry.apiId);
    row.apiModelId = entry.apiId;
    row.displayName = pelmText(entry.nameEN, entry.nameTR, std::nullopt, language);
    row.providerId = "fennimor";
    row.vendor = "Fennimor";
    row.isFennimorManaged = true;
    row.isManagedAutoRouter = entry.isAuto;
    // A catalog entry overrides the built-in context and capability figures; without one, tools
    // default to supported.
    row.contextWindow = catalog ? catalog->contextWindow : entry.ctx;
    // The auto router is left without pricing even when the catalog has some.
    if (!entry.isAuto && catalog) {
        row.pricing = catalog->pricing;
    }
    row.ramFit = PelmAIRamFit::cloud;
    row.supportsVision = catalog ? catalog->capabilities.vision : entry.vision;
    row.supportsReasoning = catalog ? catalog->capabilities.reasoning : entry.reasoning;
    row.supportsTools = catalog ? catalog->capabilities.toolCalling : true;
    row.summaryText = pelmText(entry.summaryEN, entry.summaryTR, std::nullopt, language);
    row.tags = entry.tags;
    row.sortPriority = entry.order;
    return row;
}

PelmUnifiedModelRowItem discoveredRow(const PelmAIDiscoveredLocalModel& model, std::int64_t index,
                                      PelmLanguage language) {
    // Only an exact, case-sensitive provider id match gets the first vendor name and an ollamaTag;
    // any other provider id gets the second vendor name.
    const bool ollama = model.providerId == "ollama";
    PelmUnifiedModelRowItem row;
    row.id = model.id;
    row.apiModelId = model.apiModelId;
    row.displayName = model.displayName;
    row.providerId = model.providerId;
    row.vendor = ollama ? "Ollama" : "LM Studio";
    row.isLocal = true;
    row.isInstalledLocally = true;
    row.localSizeBytes = model.sizeBytes;
    row.ramFit = PelmAIRamFit::comfortable;
    row.supportsTools = true;
    row.summaryText =
        pelmText("Installed locally on this Mac (" + model.providerId + "). 100% offline.",
                 "Bu Mac'te yerel olarak kurulu (" + model.providerId + "). %100 çevrimdışı.",
                 std::nullopt, language);
    row.tags = {"local", "installed", model.providerId};
    // Band 10 plus the position in the discovery list, so these rows keep the server's order; e.g.
    // the third discovered model gets 12.
    row.sortPriority = saturatedSum(10, index);
    if (ollama) {
        row.ollamaTag = model.apiModelId;
    }
    return row;
}

PelmUnifiedModelRowItem catalogRow(const PelmAIModelSpec& model,
                                   const PelmAIDiscoveredLocalModel* match, PelmLanguage language,
                                   double hostRamGB) {
    // Deployment is compared case-insensitively, so "Local" and "local" both mark a local model.
    const bool local = lower(model.deployment) == "local";
    PelmUnifiedModelRowItem row;
    row.id = model.id;
    row.apiModelId = model.apiModelId;
    row.displayName = model.displayName;
    row.providerId = model.providerId;
    row.vendor = model.vendor;
    row.isFennimorManaged = lower(model.providerId) == "fennimor";
    row.isLocal = local;
    row.isInstalledLocally = match != nullptr;
    row.contextWindow = model.contextWindow;
    row.pricing = model.pricing;
    if (model.localSpecs) {
        row.minRamGb = model.localSpecs->minRamGb;
        row.recommendedRamGb = model.localSpecs->recommendedRamGb;
        row.ollamaTag = model.localSpecs->ollamaTag;
    }
    if (match) {
        row.localSizeBytes = match->sizeBytes;
    }
    // The catalog spec decides how the model fits into hostRamGB.
    row.ramFit = model.ramFit(hostRamGB);
    row.supportsVision = model.capabilities.vision;
    row.supportsReasoning = model.capabilities.reasoning;
    row.supportsTools = model.capabilities.toolCalling;
    row.summaryText = model.summary.resolved(language);
    row.tags = model.tags;
    // The family is added as a tag so the browser's search finds it.
    row.tags.push_back(model.family);
    // Band 20 for installed models, 100 for cloud models and 200 for local models that are not
    // installed, each plus the catalog's sortOrder; e.g. sortOrder 5 gives 25, 105 or 205.
    const std::int64_t base = match ? 20 : (local ? 200 : 100);
    row.sortPriority = saturatedSum(base, model.sortOrder);
    return row;
}

void sortRows(std::vector<PelmUnifiedModelRowItem>& rows, PelmLanguage language) {
    UErrorCode status = U_ZERO_ERROR;
    // The collator follows the UI language. When the tag or the collator creation fails, names
    // fall back to a lower-cased byte comparison.
    const icu::Locale locale =
        icu::Locale::forLanguageTag(std::string(language.rawValue()), status);
    std::unique_ptr<icu::Collator> collator(
        U_SUCCESS(status) ? icu::Collator::createInstance(locale, status) : nullptr);
    if (collator && U_SUCCESS(status)) {
        // Letter case is no difference; accents still are.
        collator->setStrength(icu::Collator::SECONDARY);
    }
    const auto nameBefore = [&collator](const std::string& a, const std::string& b) {
        if (!collator) {
            return lower(a) < lower(b);
        }
        UErrorCode compareStatus = U_ZERO_ERROR;
        return collator->compareUTF8(a, b, compareStatus) == UCOL_LESS;
    };
    // The sort is stable, so rows tied on both priority and name keep the order in which they were
    // added.
    std::stable_sort(
        rows.begin(), rows.end(),
        [&nameBefore](const PelmUnifiedModelRowItem& a, const PelmUnifiedModelRowItem& b) {
            if (a.sortPriority != b.sortPriority) {
                return a.sortPriority < b.sortPriority;
            }
            return nameBefore(a.displayName, b.displayName);
        });
}

}  // namespace

std::vector<PelmUnifiedModelRowItem> buildRows(
    const PelmAIModelCatalogDocument& document,
    const std::vector<PelmAIDiscoveredLocalModel>& discoveredLocal, PelmLanguage language,
    double hostRamGB) {
    // Holds lower-cased apiIds, row ids and provider:model keys; every later source checks it
    // before adding a row.
    std::set<std::string> seen;
    std::vector<PelmUnifiedModelRowItem> rows;
    for (const ManagedModel& entry : managedModels()) {
        rows.push_back(managedRow(entry, document.model(std::string(entry.apiId)), language));
        seen.insert(lower(entry.apiId));
        seen.insert(lower(rows.back().id));
    }

    // Discovered models are indexed three ways: by the catalog id they matched, by provider:model
    // key and by bare model id. A later model with the same key overwrites an earlier one.
    std::map<std::string, const PelmAIDiscoveredLocalModel*> byCatalogId;
    std::map<std::string, const PelmAIDiscoveredLocalModel*> byKey;
    for (const PelmAIDiscoveredLocalModel& model : discoveredLocal) {
        if (model.catalogMatch) {
            byCatalogId[lower(model.catalogMatch->id)] = &model;
        }
        byKey[pairKey(model.providerId, model.apiModelId)] = &model;
        byKey[lower(model.apiModelId)] = &model;
    }

    for (std::size_t index = 0; index < discoveredLocal.size(); ++index) {
        const PelmAIDiscoveredLocalModel& model = discoveredLocal[index];
        // A discovered model that matched the catalog is left to the catalog pass, where
        // byCatalogId links it to its entry; repeats of a provider:model key are dropped.
        if (model.catalogMatch ||
            !seen.insert(pairKey(model.providerId, model.apiModelId)).second) {
            continue;
        }
        rows.push_back(discoveredRow(model, static_cast<std::int64_t>(index), language));
    }

    for (const PelmAIModelSpec& model : document.models) {
        // A catalog entry for a built-in managed model was already folded into its managed row.
        if (lower(model.providerId) == "fennimor" && seen.count(lower(model.apiModelId)) > 0) {
            continue;
        }
        const std::string key = pairKey(model.providerId, model.apiModelId);
        if (!seen.insert(key).second) {
            continue;
        }
        const PelmAIDiscoveredLocalModel* match = nullptr;
        // Install lookup order: the discovered model's catalog match first, then the same
        // provider:model key, then the catalog's ollama tag against bare discovered model ids.
        if (const auto found = byCatalogId.find(lower(model.id)); found != byCatalogId.end()) {
            match = found->second;
        } else if (const auto byPair = byKey.find(key); byPair != byKey.end()) {
            match = byPair->second;
        } else if (model.localSpecs && model.localSpecs->ollamaTag) {
            if (const auto byTag = byKey.find(lower(*model.localSpecs->ollamaTag));
                byTag != byKey.end()) {
                match = byTag->second;
            }
        }
        rows.push_back(catalogRow(model, match, language, hostRamGB));
    }

    sortRows(rows, language);
    return rows;
}

std::vector<PelmUnifiedModelRowItem> buildRows(
    const PelmAIModelCatalogDocument& document,
    const std::vector<PelmAIDiscoveredLocalModel>& discoveredLocal, PelmLanguage language) {
    // Physical memory is the page count times the page size, or 0 when either is unavailable. It
    // is then divided by 2^30; e.g. 4194304 pages of 4096 bytes give 16 GiB.
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    const double bytes =
        pages > 0 && pageSize > 0 ? static_cast<double>(pages) * static_cast<double>(pageSize) : 0;
    return buildRows(document, discoveredLocal, language, bytes / 1073741824.0);
}

}  // namespace pelm::PelmUnifiedCatalogBuilder
