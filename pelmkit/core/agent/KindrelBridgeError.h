#pragma once

#include <stdexcept>
#include <string>

namespace pelm {

// A failure the agent-browser bridge reports itself, in the error domain "KindrelBridge": an
// integer code (401 no token, 400 a request the bridge will not make, 502 no HTTP reply, else the
// HTTP status of Kindrel's reply) and a user-facing text.
class KindrelBridgeError : public std::runtime_error {
  public:
    KindrelBridgeError(int code, const std::string& message)
        : std::runtime_error(message), code_(code) {}

    static constexpr const char* domain = "KindrelBridge";
    int code() const { return code_; }

  private:
    int code_;
};

}  // namespace pelm
