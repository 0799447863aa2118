#include "dovrel/cli/DovrelCLI.h"
#include "dovrel/startup/PreferenceStoreUserDefaults.h"

int main(int argc, char** argv) {
    dovrel::installPreferenceStoreUserDefaults();
    return dovrel::cli::DovrelCLI::main(argc, argv);
}
