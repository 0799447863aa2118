#include "dovrel/cli/DovrelCLI.h"
#include "pelmkit/core/text/PelmTerminalText.h"
#include "dovrel/startup/PreferenceStoreUserDefaults.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    // Whatever escapes still ends as a failure the user is told of, never as an abort.
    try {
        dovrel::installPreferenceStoreUserDefaults();
        return dovrel::cli::DovrelCLI::main(argc, argv);
    } catch (const std::exception& error) {
        std::fputs(("Error: " + pelm::terminal::escapedControls(error.what()) + "\n").c_str(),
                   stderr);
    } catch (...) {
        std::fputs("Error: The command ended with an unexpected failure.\n", stderr);
    }
    return 1;
}
