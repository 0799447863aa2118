/*
 * Holds the fixed tables behind the audit's three enums (pillars, impacts and grades) and the
 * functions that read them: raw value, English and Turkish titles, the localized title, and the
 * JSON form with parsing back. It also maps a score to a grade and checks a rule's condition
 * against a value, using one shared evaluator with two ways of comparing values. The raw strings
 * in the tables are what JSON stores, so a changed raw string no longer parses from JSON written
 * with the old one.
 */
#include "dovrel/core/audit/TweakAuditRule.h"

#include "dovrel/core/models/JsonFields.h"
#include "pelmkit/core/localization/PelmLocalization.h"
#include "pelmkit/core/text/PelmRawValueTable.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace dovrel {

namespace {

// Floats the user or macOS wrote rarely land exactly on a bound.
constexpr double kFloatTolerance = 0.0005;

// One row per pillar, looked up through pelm::rowOf and parsed back through caseForRaw on the raw
// column. Each raw text must therefore stay distinct for parsing to name one pillar.
struct PillarFacts {
    std::string_view raw;
    std::string_view titleEN;
    std::string_view titleTR;
    std::string_view subtitleEN;
    std::string_view subtitleTR;
    std::string_view symbol;
};

constexpr std::array<PillarFacts, 4> kPillars = {{
    {"speed", "Speed & Motion", "Hız & Animasyon",
     "Snappy Dock, zero-lag Quick Look, window timing & rapid key repeat",
     "Anlık Dock, gecikmesiz Quick Look, hızlı pencere & seri klavye tekrarı", "bolt.fill"},
    {"privacy", "Privacy & Security", "Gizlilik & Güvenlik",
     "Local Spotlight, ad-tracking off, instant screen lock & security updates",
     "Yerel Spotlight, reklam izleme engeli, anında kilit ve güvenlik güncellemeleri",
     "lock.shield.fill"},
    {"productivity", "Productivity & Finder", "Üretkenlik & Finder",
     "File extensions, path & status bar, folder search, clean USB/SMB & panels",
     "Dosya uzantıları, yol/durum çubuğu, klasör araması, temiz USB/ağ ve geniş paneller",
     "hammer.fill"},
    {"ergonomics", "Appearance & Ergonomics", "Görünüm & Ergonomi",
     "Gesture window drag, keyboard Tab navigation, color accuracy & battery %",
     "Hareketle pencere taşıma, tam Tab gezinme, renk doğruluğu ve pil yüzdesi",
     "paintbrush.pointed.fill"},
}};

// Impact rows carry no raw text: an impact's raw form is its integer weight, and its row is found
// by arithmetic, not by search.
struct ImpactFacts {
    std::string_view titleEN;
    std::string_view titleTR;
};

// Indexed by weight - 1.
constexpr std::array<ImpactFacts, 3> kImpacts = {{
    {"Nice to Have", "İsteğe Bağlı"},
    {"Medium", "Orta Etki"},
    {"High Impact", "Yüksek Etki"},
}};

struct GradeFacts {
    std::string_view raw;
    std::string_view titleEN;
    std::string_view titleTR;
};

// Rows run from best grade to worst; the raw letters are what JSON stores.
constexpr std::array<GradeFacts, 5> kGrades = {{
    {"S", "Peak Tuned Mac", "Zirvede Optimize Mac"},
    {"A", "Strongly Optimized", "Çok İyi Optimize Edilmiş"},
    {"B", "Well Balanced", "Dengeli Kurulum"},
    {"C", "Room to Optimize", "İyileştirilebilir Alanlar Var"},
    {"D", "Mostly Stock Defaults", "Çoğunlukla Fabrika Varsayılanı"},
}};

const PillarFacts& facts(TweakAuditPillar pillar) {
    return pelm::rowOf(kPillars, pillar);
}
// A weight of 3 reads row 2, the last one. A weight outside 1 to 3 makes at() throw
// std::out_of_range rather than read past the table.
const ImpactFacts& facts(TweakAuditImpact impact) {
    return kImpacts.at(static_cast<std::size_t>(weight(impact) - 1));
}
const GradeFacts& facts(TweakAuditGrade grade) {
    return pelm::rowOf(kGrades, grade);
}

// Passes both texts to pelmText, which picks one for the current language; every title, subtitle
// and reason goes through here.
std::string localized(std::string_view en, std::string_view tr) {
    return pelm::pelmText(en, tr);
}

}  // namespace

// --- Pillars ------------------------------------------------------------------------------------

const std::array<TweakAuditPillar, 4>& allTweakAuditPillars() {
    // A static constexpr array, so the returned reference stays valid for the whole run.
    static constexpr auto cases = pelm::allCasesOf<TweakAuditPillar, 4>();
    return cases;
}
std::string_view rawValue(TweakAuditPillar pillar) {
    return facts(pillar).raw;
}
std::optional<TweakAuditPillar> tweakAuditPillarFromRaw(std::string_view raw) {
    return pelm::caseForRaw<TweakAuditPillar>(kPillars, raw, &PillarFacts::raw);
}
std::string_view titleEN(TweakAuditPillar pillar) {
    return facts(pillar).titleEN;
}
std::string_view titleTR(TweakAuditPillar pillar) {
    return facts(pillar).titleTR;
}
std::string_view subtitleEN(TweakAuditPillar pillar) {
    return facts(pillar).subtitleEN;
}
std::string_view subtitleTR(TweakAuditPillar pillar) {
    return facts(pillar).subtitleTR;
}
std::string_view symbolName(TweakAuditPillar pillar) {
    return facts(pillar).symbol;
}
std::string title(TweakAuditPillar pillar) {
    return localized(titleEN(pillar), titleTR(pillar));
}
std::string subtitle(TweakAuditPillar pillar) {
    return localized(subtitleEN(pillar), subtitleTR(pillar));
}

// --- Impacts ------------------------------------------------------------------------------------

const std::array<TweakAuditImpact, 3>& allTweakAuditImpacts() {
    static constexpr std::array<TweakAuditImpact, 3> cases = {
        TweakAuditImpact::niceToHave, TweakAuditImpact::medium, TweakAuditImpact::high};
    return cases;
}
int rawValue(TweakAuditImpact impact) {
    return static_cast<int>(impact);
}
// The weight is the raw integer itself, so a finding's weight and its JSON number are the same
// value.
int weight(TweakAuditImpact impact) {
    return rawValue(impact);
}
// Accepts only a raw integer that equals one of the three cases; any other number gives nullopt.
std::optional<TweakAuditImpact> tweakAuditImpactFromRaw(std::int64_t raw) {
    return pelm::caseWithValue(allTweakAuditImpacts(), raw);
}
std::string_view titleEN(TweakAuditImpact impact) {
    return facts(impact).titleEN;
}
std::string_view titleTR(TweakAuditImpact impact) {
    return facts(impact).titleTR;
}
std::string title(TweakAuditImpact impact) {
    return localized(titleEN(impact), titleTR(impact));
}

// --- Grades -------------------------------------------------------------------------------------

const std::array<TweakAuditGrade, 5>& allTweakAuditGrades() {
    static constexpr auto cases = pelm::allCasesOf<TweakAuditGrade, 5>();
    return cases;
}
std::string_view rawValue(TweakAuditGrade grade) {
    return facts(grade).raw;
}
std::optional<TweakAuditGrade> tweakAuditGradeFromRaw(std::string_view raw) {
    return pelm::caseForRaw<TweakAuditGrade>(kGrades, raw, &GradeFacts::raw);
}
std::string_view titleEN(TweakAuditGrade grade) {
    return facts(grade).titleEN;
}
std::string_view titleTR(TweakAuditGrade grade) {
    return facts(grade).titleTR;
}
std::string title(TweakAuditGrade grade) {
    return localized(titleEN(grade), titleTR(grade));
}
// Each grade covers a closed range: 95–100 is S, 85–94 is A, 70–84 is B and 50–69 is C. Anything
// else, including negatives and scores above 100, falls to D; e.g. 84 is B, 85 is A and 101 is D.
TweakAuditGrade tweakAuditGradeFromScore(std::int64_t score) {
    if (score >= 95 && score <= 100) {
        return TweakAuditGrade::s;
    }
    if (score >= 85 && score <= 94) {
        return TweakAuditGrade::a;
    }
    if (score >= 70 && score <= 84) {
        return TweakAuditGrade::b;
    }
    if (score >= 50 && score <= 69) {
        return TweakAuditGrade::c;
    }
    return TweakAuditGrade::d;
}

// --- Conditions ---------------------------------------------------------------------------------

TweakAuditCondition TweakAuditCondition::exact(TweakValue value) {
    // Each factory wraps one payload kind in the variant; matchesWith tells them apart by which
    // alternative is held.
    return TweakAuditCondition(Exact{std::move(value)});
}
TweakAuditCondition TweakAuditCondition::atMostFloat(double bound) {
    return TweakAuditCondition(AtMostFloat{bound});
}
TweakAuditCondition TweakAuditCondition::atMostInt(std::int64_t bound) {
    return TweakAuditCondition(AtMostInt{bound});
}
TweakAuditCondition TweakAuditCondition::oneOf(std::vector<TweakValue> values) {
    return TweakAuditCondition(OneOf{std::move(values)});
}

// Compares with the value's own matches, for callers with no descriptor at hand.
bool TweakAuditCondition::matches(const TweakValue& value) const {
    return matchesWith(value, [](const TweakValue& accepted, const TweakValue& candidate) {
        return accepted.matches(candidate);
    });
}

// Lets the tweak decide equality through valuesMatch, so one condition can compare differently for
// different tweaks.
bool TweakAuditCondition::matches(const TweakDescriptor& tweak, const TweakValue& value) const {
    return matchesWith(value, [&tweak](const TweakValue& accepted, const TweakValue& candidate) {
        return tweak.valuesMatch(accepted, candidate);
    });
}

bool TweakAuditCondition::matchesWith(const TweakValue& value, const ValueEquality& equal) const {
    // Exact and OneOf use the given equality; the two bound conditions ignore it and compare
    // numbers directly.
    if (const auto* exact = std::get_if<Exact>(&payload_)) {
        return equal(exact->value, value);
    }
    // Integers and floats both qualify and are read through floatValue, while NaN and infinities
    // fail. The tolerance widens the bound: with a bound of 0.5, 0.5004 passes and 0.5006 fails.
    if (const auto* atMost = std::get_if<AtMostFloat>(&payload_)) {
        const bool numeric =
            value.kind() == TweakValue::Kind::integer || value.kind() == TweakValue::Kind::floating;
        if (!numeric) {
            return false;
        }
        const double number = *value.floatValue();
        return std::isfinite(number) && number <= atMost->bound + kFloatTolerance;
    }
    // Only integer values qualify, so 3.0 stored as a float fails, and negatives fail too. With a
    // bound of 5, 0 and 5 pass while -1 and 6 fail.
    if (const auto* atMost = std::get_if<AtMostInt>(&payload_)) {
        const std::optional<std::int64_t> number =
            value.kind() == TweakValue::Kind::integer ? value.intValue() : std::nullopt;
        return number && *number >= 0 && *number <= atMost->bound;
    }
    // The remaining alternative is OneOf. It passes when any accepted value equals the candidate,
    // so an empty list never passes.
    const auto& accepted = std::get<OneOf>(payload_).values;
    return std::any_of(accepted.begin(), accepted.end(),
                       [&](const TweakValue& candidate) { return equal(candidate, value); });
}

// --- Rules --------------------------------------------------------------------------------------

std::string TweakAuditRule::reason() const {
    return localized(reasonEN, reasonTR);
}

// --- JSON forms ---------------------------------------------------------------------------------

template <pelm::PelmJSONValue Json>
void to_json(Json& json, TweakAuditPillar pillar) {
    // Pillars and grades are written as their raw text, impacts as their integer weight.
    json = rawValue(pillar);
}

template <pelm::PelmJSONValue Json>
void from_json(const Json& json, TweakAuditPillar& pillar) {
    pillar = json_fields::caseFromRawText(json, tweakAuditPillarFromRaw, "TweakAuditPillar");
}

template <pelm::PelmJSONValue Json>
void to_json(Json& json, TweakAuditImpact impact) {
    json = rawValue(impact);
}

template <pelm::PelmJSONValue Json>
void from_json(const Json& json, TweakAuditImpact& impact) {
    // Only an integer JSON number is accepted: 2.0 or "2" fail with a type mismatch, and an
    // integer outside the three cases fails as an invalid raw value.
    if (!json.is_number_integer()) {
        throw DecodingError(DecodingError::Kind::typeMismatch,
                            "Expected an integer for TweakAuditImpact.");
    }
    const auto raw = json.template get<std::int64_t>();
    const auto parsed = tweakAuditImpactFromRaw(raw);
    if (!parsed) {
        throw json_fields::invalidRawValue("TweakAuditImpact", std::to_string(raw));
    }
    impact = *parsed;
}

template <pelm::PelmJSONValue Json>
void to_json(Json& json, TweakAuditGrade grade) {
    json = rawValue(grade);
}

template <pelm::PelmJSONValue Json>
void from_json(const Json& json, TweakAuditGrade& grade) {
    grade = json_fields::caseFromRawText(json, tweakAuditGradeFromRaw, "TweakAuditGrade");
}

// Explicit instantiations for both nlohmann::json and nlohmann::ordered_json, so other files can
// link against these templates defined here.
template void to_json(nlohmann::json&, TweakAuditPillar);
template void to_json(nlohmann::ordered_json&, TweakAuditPillar);
template void from_json(const nlohmann::json&, TweakAuditPillar&);
template void from_json(const nlohmann::ordered_json&, TweakAuditPillar&);
template void to_json(nlohmann::json&, TweakAuditImpact);
template void to_json(nlohmann::ordered_json&, TweakAuditImpact);
template void from_json(const nlohmann::json&, TweakAuditImpact&);
template void from_json(const nlohmann::ordered_json&, TweakAuditImpact&);
template void to_json(nlohmann::json&, TweakAuditGrade);
template void to_json(nlohmann::ordered_json&, TweakAuditGrade);
template void from_json(const nlohmann::json&, TweakAuditGrade&);
template void from_json(const nlohmann::ordered_json&, TweakAuditGrade&);

}  // namespace dovrel
