/*
 * Runs one command line for the `dovrel` tool and turns its outcome into the process exit status.
 * `main` copies the arguments, builds an `Invocation` and hands it to the command the first word
 * names. Every way out goes through `finishOutput`, so a failed write to standard output still
 * counts as a failure. Failures that escape a command are reported through
 * `CommandOutput::emitError` in the mode the invocation chose.
 */
#include "dovrel/cli/DovrelCLI.h"

#include "dovrel/cli/CommandOutput.h"
#include "dovrel/cli/CommandTable.h"
#include "dovrel/cli/HelpCommand.h"
#include "dovrel/cli/Invocation.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace dovrel::cli {
namespace {

// A filesystem error is shown as its system message plus its first path when it has one, giving
// "message: path". Any other exception shows its `what()` text.
std::string describeFailure(const std::exception& error) {
    if (const auto* fileError = dynamic_cast<const std::filesystem::filesystem_error*>(&error)) {
        std::string message = fileError->code().message();
        if (!fileError->path1().empty()) {
            message += ": " + fileError->path1().string();
        }
        return message;
    }
    return error.what();
}

// Anything printed that never reached the terminal or file is a failure, not a success.
int finishOutput(int status) {
    // A failed flush, or an error flag left by an earlier write, is caught here after the command
    // has already finished.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fputs("Error: Could not write to standard output.\n", stderr);
        // A success becomes 1, but an existing failure keeps its own status, so a usage error
        // stays 2.
        return status == 0 ? 1 : status;
    }
    return status;
}

void runCommand(Invocation& invocation) {
    const Command* command = findCommand(invocation.command());
    // `fail` is declared `[[noreturn]]`, so execution never reaches `execute` with a null command.
    if (command == nullptr) {
        invocation.fail("Unknown command '" + invocation.command() + "'. Run `dovrel --help`.", 2);
    }
    command->execute(invocation);
}

}  // namespace

int DovrelCLI::main(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    for (int index = 1; index < argc; ++index) {
        arguments.emplace_back(argv[index]);
    }
    if (arguments.empty()) {
        // With no arguments, usage goes to standard output with status 0, and no `Invocation` (and
        // so no store or engine) is built.
        CommandOutput::writeStandardOutput(HelpCommand::usageText() + "\n");
        return finishOutput(0);
    }
    const std::string programPath = argc > 0 && argv[0] != nullptr ? argv[0] : "";
    // Declared outside the `try` so the catch blocks still know the mode after the `Invocation` is
    // gone. If the constructor throws, it stays false and the error is printed as plain text.
    bool jsonMode = false;
    try {
        Invocation invocation(programPath, std::move(arguments));
        jsonMode = invocation.jsonMode();
        runCommand(invocation);
        return finishOutput(0);
    } catch (const CommandExit& exit) {
        return finishOutput(exit.status);
    } catch (const std::exception& error) {
        try {
            CommandOutput::emitError(describeFailure(error), jsonMode, 1);
        } catch (const CommandExit& exit) {
            return finishOutput(exit.status);
        }
    } catch (...) {
        try {
            CommandOutput::emitError("The command ended with an unexpected failure.", jsonMode, 1);
        } catch (const CommandExit& exit) {
            return finishOutput(exit.status);
        }
    }
    // Reached only when `emitError` returns instead of throwing.
    return finishOutput(1);
}

}  // namespace dovrel::cli
