#pragma once

class QObject;
class QQmlEngine;

namespace pelm {

// Makes the attached tooltips of an engine (`ToolTip.text`, `ToolTip.visible`) show in the
// design's GlassToolTip. Qt shows every attached tooltip of an engine through one shared
// ToolTip, made from the platform style on first use (on Linux the light Fusion box) and kept as
// a property of the engine; putting ours there first makes it the one used. Qt 6.12 renamed the
// property; both names are known here.
struct PelmGlassToolTips {
    // Once per engine, when the engine first uses the design's Tokens; a shared tooltip the
    // engine already has is left alone. The tooltip is made on the engine's next turn of the
    // event loop, outside the component being created when this is called.
    static void install(QQmlEngine& engine);
    // The shared tooltip of `engine`, or nullptr before one is made.
    static QObject* shared(const QQmlEngine& engine);
};

}  // namespace pelm
