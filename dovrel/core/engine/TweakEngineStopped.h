#pragma once

#include "pelmkit/core/localization/PelmLanguage.h"

#include <exception>
#include <optional>
#include <string>

namespace dovrel {

// Thrown by a change or batch that the engine refused to begin, or a batch it stopped between two
// changes, because the program is ending (TweakEngine::stopChanges). The changes made before it
// stay, each with its record.
class TweakEngineStopped : public std::exception {
  public:
    std::string errorDescription(std::optional<pelm::PelmLanguage> language = std::nullopt) const;
    const char* what() const noexcept override;

  private:
    mutable std::string whatText_;
};

}  // namespace dovrel
