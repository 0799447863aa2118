#pragma once

#include <string>

namespace pelm {

// The road by which a command reached its target.
struct PelmSuiteCommandTransport {
    enum class Case { cli, liveDaemonSilentIPC, guiLaunch, unavailable };

    Case transportCase = Case::unavailable;
    // For `cli`: the last path component of the executable that ran; empty otherwise.
    std::string binaryName;

    static PelmSuiteCommandTransport cli(std::string binaryName) {
        return {Case::cli, std::move(binaryName)};
    }
    static PelmSuiteCommandTransport liveDaemonSilentIPC() {
        return {Case::liveDaemonSilentIPC, {}};
    }
    static PelmSuiteCommandTransport guiLaunch() { return {Case::guiLaunch, {}}; }
    static PelmSuiteCommandTransport unavailable() { return {Case::unavailable, {}}; }

    // Equal cases, and for `cli` equal binary names.
    friend bool operator==(const PelmSuiteCommandTransport& left,
                           const PelmSuiteCommandTransport& right) {
        return left.transportCase == right.transportCase &&
               (left.transportCase != Case::cli || left.binaryName == right.binaryName);
    }
};

}  // namespace pelm
