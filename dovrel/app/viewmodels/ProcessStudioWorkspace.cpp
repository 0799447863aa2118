#include "dovrel/app/viewmodels/ProcessStudioWorkspace.h"

#include "pelmkit/core/process/PelmProcessRunner.h"
#include "pelmkit/core/suite/PelmSuiteApp.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QProcess>

#include <optional>
#include <stdexcept>

namespace dovrel {

namespace {

#ifdef __APPLE__
constexpr const char* kOpenerName = "open";
constexpr const char* kTerminalApplication = "/System/Applications/Utilities/Terminal.app";
#else
constexpr const char* kOpenerName = "xdg-open";
// Debian's alternatives name for whichever terminal the user installed.
constexpr const char* kTerminalProgram = "x-terminal-emulator";
#endif

}  // namespace

void ProcessStudioWorkspace::runOpener(const std::string& target) {
    const auto opener = pelm::PelmBinaryLocator::locate(kOpenerName, std::nullopt, {});
    if (!opener) {
        throw std::runtime_error(std::string(kOpenerName) + " is not installed.");
    }
    pelm::PelmProcessRunOptions options;
    options.captureFullStdout = false;
    options.deadline = std::chrono::steady_clock::now() + kOpenerTimeout;
    pelm::PelmProcessResult result;
    try {
        result = pelm::PelmProcessRunner::run(*opener, {target}, options);
    } catch (const pelm::PelmProcessError&) {
        throw std::runtime_error(std::string(kOpenerName) + " did not finish opening '" + target +
                                 "'.");
    }
    if (result.exitCode != 0) {
        auto reason = result.stderrString();
        while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) {
            reason.pop_back();
        }
        throw std::runtime_error(std::string(kOpenerName) + " could not open '" + target +
                                 "' (exit status " + std::to_string(result.exitCode) + ")" +
                                 (reason.empty() ? "." : ": " + reason));
    }
}

void ProcessStudioWorkspace::startDetached(const std::string& program) {
    QProcess process;
    process.setProgram(QString::fromStdString(program));
    if (!process.startDetached()) {
        throw std::runtime_error("Could not start " + program + ": " +
                                 process.errorString().toStdString());
    }
}

void ProcessStudioWorkspace::openURL(const std::string& url) {
    runOpener(url);
}

void ProcessStudioWorkspace::openFolder(const std::filesystem::path& folder) {
    runOpener(folder.string());
}

void ProcessStudioWorkspace::openApplication(const std::filesystem::path& application) {
    // The bundle's own program with no arguments, never a shell or an opener that might read the
    // bundle's name as anything but a path.
    if (!pelm::openApplicationBundle(application, true)) {
        throw std::runtime_error("Could not start '" + application.filename().string() + "'.");
    }
}

void ProcessStudioWorkspace::openTerminal() {
#ifdef __APPLE__
    runOpener(kTerminalApplication);
#else
    startDetached(kTerminalProgram);
#endif
}

void ProcessStudioWorkspace::startNewInstance() {
    startDetached(QCoreApplication::applicationFilePath().toStdString());
}

void ProcessStudioWorkspace::quit() {
    if (auto* application = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(application, &QCoreApplication::quit, Qt::QueuedConnection);
    }
}

}  // namespace dovrel
