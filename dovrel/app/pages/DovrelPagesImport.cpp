// Compiled into every program that links dovrel_app_pages_qml: the module is a static plugin, and
// only this reference makes the linker keep it and the QML engine find it for `import
// Dovrel.Pages`.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Dovrel_PagesPlugin)
