import QtQuick
import Pelm.Design

// A symbol of the design by name, or `fallback` when the icon font has no glyph for it.
Symbol {
    property string wanted
    property string fallback: "circle.inset.filled"

    name: Symbols.has(wanted) ? wanted : fallback
}
