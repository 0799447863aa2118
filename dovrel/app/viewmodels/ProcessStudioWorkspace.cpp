#include "dovrel/app/viewmodels/ProcessStudioWorkspace.h"

#include "pelmkit/core/process/PelmProcessRunner.h"
#include "pelmkit/core/suite/PelmSuiteApp.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QProcess>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <utility>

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

// The running file itself, not a name looked up on PATH, which may find another install. Asked
// when the workspace is made, on the GUI thread: the relaunch that needs it runs on a pool
// thread, where Qt's application object is not to be asked.
std::filesystem::path runningProgram() {
    if (QCoreApplication::instance() == nullptr) {
        return {};
    }
    return QCoreApplication::applicationFilePath().toStdString();
}

}  // namespace

ProcessStudioWorkspace::ProcessStudioWorkspace(std::filesystem::path program)
    : program_(program.empty() ? runningProgram() : std::move(program)) {}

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

void ProcessStudioWorkspace::startDetached(const std::string& program,
                                           const std::vector<std::string>& arguments) {
    QProcess process;
    process.setProgram(QString::fromStdString(program));
    QStringList list;
    for (const auto& argument : arguments) {
        list.append(QString::fromStdString(argument));
    }
    process.setArguments(list);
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

std::filesystem::path ProcessStudioWorkspace::program() const {
    return program_;
}

void ProcessStudioWorkspace::startNewInstance() {
    const auto program = this->program().string();
    if (program.empty()) {
        throw std::runtime_error("The running program's file is unknown.");
    }
    startDetached(program, {kRelaunchArgument});
}

void ProcessStudioWorkspace::quit() {
    if (auto* application = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(application, &QCoreApplication::quit, Qt::QueuedConnection);
    }
}

}  // namespace dovrel
