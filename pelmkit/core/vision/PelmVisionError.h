#pragma once

#include <stdexcept>
#include <string>

namespace pelm {

// A failure of image analysis, named like the platform's errors: a domain, a code and a
// description (what()).
class PelmVisionError : public std::runtime_error {
  public:
    PelmVisionError(std::string domain, int code, const std::string& description)
        : std::runtime_error(description), domain_(std::move(domain)), code_(code) {}

    const std::string& domain() const { return domain_; }
    int code() const { return code_; }

  private:
    std::string domain_;
    int code_;
};

}  // namespace pelm
