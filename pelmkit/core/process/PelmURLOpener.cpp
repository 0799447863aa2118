/*
 * Opens a web address without making the caller wait. open looks up xdg-open through the binary
 * locator and, when it is found, hands it to runOpener on a detached thread. runOpener runs the
 * program with the address as its only argument and reports whether it exited with status 0.
 */
#include "pelmkit/core/process/PelmURLOpener.h"

#include "pelmkit/core/process/PelmProcessRunner.h"

#include <exception>
#include <optional>
#include <thread>

namespace pelm {

bool PelmURLOpener::runOpener(const std::filesystem::path& program, const std::string& url) {
    try {
        PelmProcessRunOptions options;
        options.captureFullStdout = false;
        return PelmProcessRunner::run(program, {url}, options).exitCode == 0;
    } catch (const std::exception&) {
        return false;
    }
}

void PelmURLOpener::open(const std::string& url) {
    const std::optional<std::filesystem::path> program =
        PelmBinaryLocator::locate("xdg-open", std::nullopt, {});
    if (!program) {
        return;
    }
    try {
        // The lambda captures copies of the path and the address, because the detached thread can
        // outlive this call and anything it refers to.
        std::thread([program = *program, url] { runOpener(program, url); }).detach();
    } catch (const std::exception&) {
        // No thread to spare: opening the page is a convenience, never worth failing for.
    }
}

}  // namespace pelm
