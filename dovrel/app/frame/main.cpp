#include "dovrel/app/frame/DovrelMain.h"
#include "dovrel/startup/PreferenceStoreUserDefaults.h"

int main(int argc, char** argv) {
    dovrel::installPreferenceStoreUserDefaults();
    return dovrel::DovrelMain::main(argc, argv);
}
