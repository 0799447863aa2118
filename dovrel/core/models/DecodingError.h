#pragma once

#include <stdexcept>
#include <string>

namespace dovrel {

// Why a stored or imported JSON record could not be read. One type for every model, so that a
// store can catch exactly the failures of its documents and let every other error travel.
class DecodingError : public std::runtime_error {
  public:
    enum class Kind {
        keyNotFound,    // a required member is missing
        valueNotFound,  // a required member holds null
        typeMismatch,   // a member holds another JSON type than the one expected
        dataCorrupted,  // the JSON type is right but the content is not acceptable
    };

    DecodingError(Kind kind, const std::string& description)
        : std::runtime_error(description), kind_(kind) {}

    Kind kind() const { return kind_; }

  private:
    Kind kind_;
};

}  // namespace dovrel
