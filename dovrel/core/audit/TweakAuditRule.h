#pragma once

#include "dovrel/core/models/TweakDescriptor.h"
#include "dovrel/core/models/TweakValue.h"
#include "pelmkit/core/text/PelmJSONValue.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The vocabulary of the health audit: the four areas it scores, how much a rule weighs, how a
// rule judges a live value, the grades, and the rule record itself.
namespace dovrel {

// One area of the audit. The raw value (also its id and its JSON form) is the case name; the
// declaration order is the order of the pillar reports and of actionable findings.
enum class TweakAuditPillar { speed, privacy, productivity, ergonomics };

const std::array<TweakAuditPillar, 4>& allTweakAuditPillars();
std::string_view rawValue(TweakAuditPillar pillar);
// Exact and case-sensitive; absent for any other text.
std::optional<TweakAuditPillar> tweakAuditPillarFromRaw(std::string_view raw);
std::string_view titleEN(TweakAuditPillar pillar);
std::string_view titleTR(TweakAuditPillar pillar);
std::string_view subtitleEN(TweakAuditPillar pillar);
std::string_view subtitleTR(TweakAuditPillar pillar);
std::string_view symbolName(TweakAuditPillar pillar);
// In the current interface language.
std::string title(TweakAuditPillar pillar);
std::string subtitle(TweakAuditPillar pillar);

// How much a rule counts. The raw value is the weight and the JSON form; impacts compare by it,
// so the built-in relational operators order niceToHave < medium < high.
enum class TweakAuditImpact : int { niceToHave = 1, medium = 2, high = 3 };

const std::array<TweakAuditImpact, 3>& allTweakAuditImpacts();
int rawValue(TweakAuditImpact impact);
int weight(TweakAuditImpact impact);
// 1, 2 and 3 only.
std::optional<TweakAuditImpact> tweakAuditImpactFromRaw(std::int64_t raw);
std::string_view titleEN(TweakAuditImpact impact);
std::string_view titleTR(TweakAuditImpact impact);
std::string title(TweakAuditImpact impact);

// The overall verdict; the raw value (also the JSON form) is one capital letter.
enum class TweakAuditGrade { s, a, b, c, d };

const std::array<TweakAuditGrade, 5>& allTweakAuditGrades();
std::string_view rawValue(TweakAuditGrade grade);
// Exact and case-sensitive: "s" is not a grade.
std::optional<TweakAuditGrade> tweakAuditGradeFromRaw(std::string_view raw);
std::string_view titleEN(TweakAuditGrade grade);
std::string_view titleTR(TweakAuditGrade grade);
std::string title(TweakAuditGrade grade);
// 95-100 s, 85-94 a, 70-84 b, 50-69 c; every other number (also above 100 or negative) d.
TweakAuditGrade tweakAuditGradeFromScore(std::int64_t score);

// How a rule judges the value of its tweak.
class TweakAuditCondition {
  public:
    enum class Kind { exact, atMostFloat, atMostInt, oneOf };

    struct Exact {
        TweakValue value;
        friend bool operator==(const Exact&, const Exact&) = default;
    };
    struct AtMostFloat {
        double bound = 0;
        friend bool operator==(const AtMostFloat&, const AtMostFloat&) = default;
    };
    struct AtMostInt {
        std::int64_t bound = 0;
        friend bool operator==(const AtMostInt&, const AtMostInt&) = default;
    };
    struct OneOf {
        std::vector<TweakValue> values;
        friend bool operator==(const OneOf&, const OneOf&) = default;
    };
    // In the order of Kind.
    using Payload = std::variant<Exact, AtMostFloat, AtMostInt, OneOf>;

    static TweakAuditCondition exact(TweakValue value);
    static TweakAuditCondition atMostFloat(double bound);
    static TweakAuditCondition atMostInt(std::int64_t bound);
    static TweakAuditCondition oneOf(std::vector<TweakValue> values);

    Kind kind() const { return static_cast<Kind>(payload_.index()); }
    const Payload& payload() const { return payload_; }

    // exact/oneOf: the same kind and equal, floats within 0.0005 (strictly), unset only unset.
    // atMostFloat: a finite int or float not above bound + 0.0005. atMostInt: an int in
    // 0...bound; a float is never an int here, however whole.
    bool matches(const TweakValue& value) const;
    // The same, with exact and oneOf judged by the tweak's own comparison (a home-folder path
    // written with "~" or in full is one value).
    bool matches(const TweakDescriptor& tweak, const TweakValue& value) const;

    // The same case with equal payloads (floats compared exactly).
    friend bool operator==(const TweakAuditCondition&, const TweakAuditCondition&) = default;

  private:
    using ValueEquality = std::function<bool(const TweakValue&, const TweakValue&)>;
    explicit TweakAuditCondition(Payload payload) : payload_(std::move(payload)) {}
    bool matchesWith(const TweakValue& value, const ValueEquality& equal) const;
    Payload payload_;
};

// One rule of the audit; its id is the id of the tweak it judges. The recommended value is what a
// fix writes, which is not always the bound of the condition.
struct TweakAuditRule {
    std::string tweakId;
    TweakAuditPillar pillar = TweakAuditPillar::speed;
    TweakAuditImpact impact = TweakAuditImpact::niceToHave;
    TweakAuditCondition condition;
    TweakValue recommendedValue;
    std::string reasonEN;
    std::string reasonTR;

    const std::string& id() const { return tweakId; }
    // In the current interface language.
    std::string reason() const;

    friend bool operator==(const TweakAuditRule&, const TweakAuditRule&) = default;
};

template <pelm::PelmJSONValue Json>
void to_json(Json& json, TweakAuditPillar pillar);
template <pelm::PelmJSONValue Json>
void from_json(const Json& json, TweakAuditPillar& pillar);
template <pelm::PelmJSONValue Json>
void to_json(Json& json, TweakAuditImpact impact);
template <pelm::PelmJSONValue Json>
void from_json(const Json& json, TweakAuditImpact& impact);
template <pelm::PelmJSONValue Json>
void to_json(Json& json, TweakAuditGrade grade);
template <pelm::PelmJSONValue Json>
void from_json(const Json& json, TweakAuditGrade& grade);

}  // namespace dovrel
