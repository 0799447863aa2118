#include "dovrel/cli/DovrelCLI.h"

int main(int argc, char** argv) {
    return dovrel::cli::DovrelCLI::main(argc, argv);
}
