#include "dovrel/app/frame/DovrelMain.h"

int main(int argc, char** argv) {
    return dovrel::DovrelMain::main(argc, argv);
}
