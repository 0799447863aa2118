// Compiled into every program that links dovrel_app_views_qml: the module is a static plugin, and
// only this reference makes the linker keep it and the QML engine find it for `import
// Dovrel.Views`.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Dovrel_ViewsPlugin)
