#pragma once

namespace pelm {

// How the credits account looks at a glance, worst last.
enum class PelmCreditsHealthStatus { disconnected, healthy, warning, critical };

}  // namespace pelm
