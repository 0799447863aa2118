/*
 * Maps each identity row to its raw-value name and back, and resolves a program's names to a row.
 * A name is cut to its last non-empty dotted piece and normalised like the feedback slug, then
 * checked against the aliases and then against the raw values. `current` tries the bundle's
 * strings before the process name. JSON reads and writes the raw value as a plain string.
 */
#include "pelmkit/ui/design/PelmAppIdentity.h"

#include "pelmkit/core/feedback/PelmFeedbackService.h"
#include "pelmkit/core/suite/PelmSuiteJSON.h"
#include "pelmkit/core/text/PelmRawValueTable.h"
#include "pelmkit/core/version/PelmBundle.h"

#include <nlohmann/json.hpp>

#include <utility>
#include <vector>

namespace pelm {
namespace {

// Indexed by row, so the order must follow the enum's declaration order; its size is tied to
// caseCount.
constexpr std::array<std::string_view, PelmAppIdentity::caseCount> rawValues{{
    "varnel",  "quibrel", "tessomar", "brondel", "kavrith", "zenmor",  "lurvex",   "dapsel",
    "frinna",  "grevlin", "heskar",   "mirvane", "tolvric", "yarrel",  "wendril",  "cazmor",
    "plenric", "dravik",  "sulvane",  "dovrel",  "krenlow", "belvast", "qarvo",    "ilvane",
    "trossel", "venkarr", "morvell",  "jastrel", "pardrel", "nelbrim", "soskel",   "gavrel",
    "rilmoth", "hurvane", "zolbrin",  "fessrin", "lamvik",  "corvenn", "brevmoth", "quilvan",
    "delbrac", "marlivo", "sennack",  "tarvish", "yelmor",  "pristel", "kelvard",  "norvash",
    "ebbrin",  "glaskor", "vimbrel",  "ardesk",  "zarnik",  "hollisk", "renvor",   "ulvast",
    "kindrel", "faldrin", "wystrel",  "corbisk", "jennick", "talvork", "brisvel",  "emmerik",
    "gorvane", "lissvar", "pondrel",  "ravlisk", "stornel", "mivrak",  "dunvale",  "helvask",
    "nimsker", "tavrell", "kessmor",  "bralvin", "quennor", "velkast", "drummel",  "farnisk",
    "lorvane", "issvar",
}};

struct Alias {
    std::string_view name;
    PelmAppIdentity::Value row;
};

// Older and working names of some rows, compared in this order before the raw values.
constexpr std::array<Alias, 5> aliases{{
    {"brelvoss", PelmAppIdentity::kindrel},
    {"tesvanic", PelmAppIdentity::tessomar},
    {"morquet", PelmAppIdentity::tessomar},
    {"quibbit", PelmAppIdentity::quibrel},
    {"grevlo", PelmAppIdentity::grevlin},
}};

// Trailing dots are dropped first, so "org.suite.Tessomar." gives "Tessomar" and "a.b.." gives
// "b"; a name without dots comes back whole.
std::string_view lastNonEmptyDotPiece(std::string_view name) {
    std::string_view rest = name;
    while (!rest.empty() && rest.back() == '.') {
        rest.remove_suffix(1);
    }
    if (rest.empty()) {
        return name;  // empty, or dots only: the whole name goes on and matches nothing
    }
    const auto dot = rest.rfind('.');
    return dot == std::string_view::npos ? rest : rest.substr(dot + 1);
}

}  // namespace

std::string_view PelmAppIdentity::rawValue() const {
    return rowOf(rawValues, value_);
}

std::optional<PelmAppIdentity> PelmAppIdentity::fromRawValue(std::string_view raw) {
    return caseForRaw<Value>(rawValues, raw);
}

const std::array<PelmAppIdentity, PelmAppIdentity::caseCount>& PelmAppIdentity::allCases() {
    // Built once on first use; each index from 0 to caseCount-1 becomes the case of that number,
    // which holds because the enumerators run from zero without gaps.
    static const auto cases = []<std::size_t... index>(std::index_sequence<index...>) {
        return std::array<PelmAppIdentity, caseCount>{static_cast<Value>(index)...};
    }
    (std::make_index_sequence<caseCount>{});
    return cases;
}

std::optional<PelmAppIdentity> PelmAppIdentity::resolve(std::string_view name) {
    // The same letters-marks-digits rule as the feedback slug, so one name gives one key.
    const std::string key = PelmFeedbackService::normalizedAppSlug(lastNonEmptyDotPiece(name));
    // Aliases are compared with the normalised key, so an alias only matches when it is written in
    // that normalised form; two of them lead to the same row.
    for (const Alias& alias : aliases) {
        if (alias.name == key) {
            return alias.row;
        }
    }
    return fromRawValue(key);
}

std::optional<PelmAppIdentity> PelmAppIdentity::current(const BundleInfo& bundle) {
    // Absent strings are skipped; the process name is always tried last, even when it is the only
    // name present.
    for (const auto* name : {&bundle.bundleIdentifier, &bundle.displayName, &bundle.bundleName}) {
        if (*name) {
            if (auto identity = resolve(**name)) {
                return identity;
            }
        }
    }
    return resolve(bundle.processName);
}

PelmAppIdentity::BundleInfo PelmAppIdentity::BundleInfo::ofRunningProgram() {
    const std::vector<std::optional<std::string>> texts = PelmBundle::main().infoStrings(
        {"CFBundleIdentifier", "CFBundleDisplayName", "CFBundleName"});
    // The answers come back in the order of the keys asked for, which these indices follow.
    return {texts[0], texts[1], texts[2], PelmBundle::processName()};
}

void to_json(nlohmann::json& json, const PelmAppIdentity& identity) {
    json = identity.rawValue();
}

PelmAppIdentity appIdentityFromJSON(const nlohmann::json& json) {
    return suiteCaseFromRawValue(json, PelmAppIdentity::fromRawValue, "application identity");
}

}  // namespace pelm
