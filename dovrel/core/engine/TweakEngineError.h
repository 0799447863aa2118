#pragma once

#include "pelmkit/core/localization/PelmLanguage.h"

#include <exception>
#include <optional>
#include <string>

namespace dovrel {

// The tweak engine's refusals of a value or a tweak. Nothing has been read or written when one
// of them is thrown.
class TweakEngineError : public std::exception {
  public:
    enum class Case {
        unknownTweak,
        guidedManualOnly,
        typeMismatch,
        outOfRange,
        invalidChoice,
    };

    static TweakEngineError unknownTweak(std::string tweakId);
    static TweakEngineError guidedManualOnly(std::string tweakId);
    // `expected` is one of "bool", "int", "float" and "string".
    static TweakEngineError typeMismatch(std::string tweakId, std::string expected);
    // The bounds are the range's own, not the tolerance-widened ones a float is checked against.
    static TweakEngineError outOfRange(std::string tweakId, double min, double max);
    static TweakEngineError invalidChoice(std::string tweakId);

    Case errorCase() const { return case_; }
    const std::string& tweakId() const { return tweakId_; }
    const std::string& expected() const { return expected_; }  // typeMismatch
    double min() const { return min_; }                        // outOfRange
    double max() const { return max_; }                        // outOfRange

    std::string errorDescription(std::optional<pelm::PelmLanguage> language = std::nullopt) const;
    const char* what() const noexcept override;

    friend bool operator==(const TweakEngineError& lhs, const TweakEngineError& rhs) {
        return lhs.case_ == rhs.case_ && lhs.tweakId_ == rhs.tweakId_ &&
               lhs.expected_ == rhs.expected_ && lhs.min_ == rhs.min_ && lhs.max_ == rhs.max_;
    }

  private:
    TweakEngineError(Case errorCase, std::string tweakId, std::string expected = {}, double min = 0,
                     double max = 0)
        : case_(errorCase),
          tweakId_(std::move(tweakId)),
          expected_(std::move(expected)),
          min_(min),
          max_(max) {}

    Case case_;
    std::string tweakId_;
    std::string expected_;
    double min_ = 0;
    double max_ = 0;
    mutable std::string whatText_;
};

}  // namespace dovrel
