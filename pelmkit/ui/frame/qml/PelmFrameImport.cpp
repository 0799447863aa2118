// Compiled into every program that links pelmkit_frame_qml: the module is a static plugin, and
// only this reference makes the linker keep it and the QML engine find it for `import Pelm.Frame`.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Pelm_FramePlugin)
