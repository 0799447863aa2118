#pragma once

namespace dovrel::cli {

// The frame of the `dovrel` tool: process entry, dispatch to the command the arguments name, and
// the exit status. A type without instances.
class DovrelCLI {
  public:
    DovrelCLI() = delete;

    // Runs the one command named by the arguments and returns the process exit status: 0 when it
    // finished, 1 for a runtime failure, 2 for a usage error.
    static int main(int argc, const char* const* argv);
};

}  // namespace dovrel::cli
