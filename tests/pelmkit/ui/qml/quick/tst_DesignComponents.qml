import QtQuick
import QtTest
import Pelm.Design

// Presses and clicks on the design components, as a user makes them.
Item {
    id: root
    width: 640
    height: 560

    MouseArea { id: belowGround; x: 400; y: 300; width: 200; height: 200 }
    GroundBackground { x: 400; y: 300; width: 200; height: 200; palette: Tokens.DeepCoral }
    PrimaryButton { id: primary; x: 10; y: 10; text: "Apply" }
    GlassButton { id: glass; x: 120; y: 10; text: "Reset" }
    ToastBanner { id: toast; x: 10; y: 60; message: "Saved" }
    LanguageMenuButton {
        id: menuButton
        x: 10
        y: 120
        language: "en"
        onLanguageSelected: code => language = code
    }
    LanguagePicker {
        id: picker
        x: 300
        y: 120
        language: "en"
        showTitle: false
        onLanguageSelected: code => language = code
    }
    // Buttons on a dark backdrop, as the pages show them: a fade is seen against it.
    Rectangle {
        id: backdrop
        x: 10
        y: 420
        width: 360
        height: 60
        color: "#1b1830"
        PrimaryButton { id: dimmablePrimary; x: 10; y: 12; text: "Apply" }
        GlassButton { id: dimmableGlass; x: 160; y: 12; text: "Reset" }
    }
    GlassButton { id: symbolled; x: 10; y: 500; symbol: "qrcode"; text: "Device Code" }
    GlassTextField {
        id: wrapping
        x: 200
        y: 490
        width: 150
        placeholderWraps: true
        placeholderText: "Paste the portal's connection code (fnm_…)…"
    }
    GlassTextField {
        id: oneLine
        x: 400
        y: 490
        width: 150
        placeholderText: "Paste the portal's connection code (fnm_…)…"
    }
    // A second state object reads what the views stored.
    LanguagePickerState { id: storedChoice }

    SignalSpy { id: groundClicks; target: belowGround; signalName: "clicked" }
    SignalSpy { id: primaryClicks; target: primary; signalName: "clicked" }
    SignalSpy { id: glassClicks; target: glass; signalName: "clicked" }
    SignalSpy { id: dimmablePrimaryClicks; target: dimmablePrimary; signalName: "clicked" }
    SignalSpy { id: dimmableGlassClicks; target: dimmableGlass; signalName: "clicked" }
    SignalSpy { id: menuChoices; target: menuButton; signalName: "languageSelected" }

    TestCase {
        name: "DesignComponents"
        when: windowShown

        function init() {
            // Any warning fails the test, but the font database's note that the pinned font
            // cannot shape a script: text falls back to a font that can.
            failOnWarning(/^(?!\s*OpenType support missing).*/)
            primaryClicks.clear()
            glassClicks.clear()
            menuChoices.clear()
        }

        function test_primaryButtonShrinksWhilePressedAndClicksOnRelease() {
            mousePress(primary)
            tryCompare(primary, "scale", 0.98)
            compare(primary.background.color.a.toFixed(2), "0.82")
            compare(primaryClicks.count, 0)
            mouseRelease(primary)
            tryCompare(primary, "scale", 1)
            compare(primaryClicks.count, 1)
        }

        function test_theGroundNeverTakesAClick() {
            groundClicks.clear()
            mouseClick(root, 500, 400)
            compare(groundClicks.count, 1)
        }

        function test_glassButtonDimsAtOnceWhilePressed() {
            mousePress(glass)
            compare(glass.opacity, 0.78)
            mouseRelease(glass)
            compare(glass.opacity, 1)
            compare(glassClicks.count, 1)
        }

        function test_disabledButtonsLookFadedAndTakeNoClicks_data() {
            return [
                { tag: "primary", button: dimmablePrimary, clicks: dimmablePrimaryClicks },
                { tag: "glass", button: dimmableGlass, clicks: dimmableGlassClicks },
            ]
        }
        function test_disabledButtonsLookFadedAndTakeNoClicks(data) {
            const button = data.button
            data.clicks.clear()
            // A point of the button's fill between the label and the edge, grabbed with the
            // backdrop it is seen on.
            const x = button.x + 4
            const y = button.y + Math.round(button.height / 2)
            const enabledPixel = grabImage(backdrop).pixel(x, y)
            button.enabled = false
            waitForRendering(backdrop)
            compare(button.opacity, 0.45)
            const disabledPixel = grabImage(backdrop).pixel(x, y)
            verify(!Qt.colorEqual(enabledPixel, disabledPixel),
                   "enabled " + enabledPixel + " and disabled " + disabledPixel + " look the same")
            mouseClick(button)
            compare(data.clicks.count, 0)
            button.enabled = true
            waitForRendering(backdrop)
            compare(button.opacity, 1)
            mouseClick(button)
            compare(data.clicks.count, 1)
        }

        function test_glassButtonDrawsItsSymbolBeforeItsText() {
            const icon = findChild(symbolled, "glassButton.symbol")
            verify(icon.visible)
            compare(icon.text, Symbols.glyph("qrcode"))
            // The label's first glyph starts where its centred text begins.
            const label = symbolled.contentItem
            const textStart = label.x + label.leftPadding
                              + (label.width - label.leftPadding - label.rightPadding - label.contentWidth) / 2
            verify(icon.mapToItem(symbolled, icon.width, 0).x <= textStart)
            compare(label.leftPadding, 12 + 5)
            compare(findChild(glass, "glassButton.symbol"), null)
            compare(glass.contentItem.leftPadding, 0)
        }

        function test_glassTextFieldWrapsItsPlaceholderWhenAsked() {
            const hint = findChild(wrapping, "glassTextField.placeholder")
            verify(hint.visible)
            verify(hint.lineCount >= 2)
            verify(!hint.truncated)
            verify(hint.contentWidth <= hint.width)
            compare(wrapping.height, hint.implicitHeight + wrapping.topPadding
                                     + wrapping.bottomPadding)
            const emptyHeight = wrapping.height
            wrapping.text = "fnm_abc"
            verify(!hint.visible)
            verify(wrapping.height < emptyHeight)
            wrapping.text = ""
            compare(wrapping.height, emptyHeight)
            // Without the flag the style's own one-line placeholder stands alone.
            verify(!findChild(oneLine, "glassTextField.placeholder").visible)
            compare(Qt.colorEqual(oneLine.placeholderTextColor, Tokens.textMuted), true)
            verify(oneLine.height < emptyHeight)
        }

        function test_toastIconFollowsTheKindOfMessage() {
            const icon = findChild(toast, "toast.icon")
            compare(icon.text, Symbols.glyph("checkmark.circle.fill"))
            compare(Qt.colorEqual(icon.color, Tokens.success), true)
            toast.isError = true
            compare(icon.text, Symbols.glyph("exclamationmark.triangle.fill"))
            compare(Qt.colorEqual(icon.color, Tokens.warning), true)
            toast.message = ""
            verify(icon.width > 0)
            toast.isError = false
        }

        function test_languageMenuStoresAChoiceBeforeTheHostHearsIt() {
            const menu = findChild(menuButton, "languageMenuButton.menu")
            // Until the menu first opens it holds only its divider: the rows cost the start.
            compare(menu.count, 1)
            mouseClick(menuButton)
            tryCompare(menu, "opened", true)
            // Menu positions: the system row, the divider, then the languages by English name;
            // German is the 14th language.
            const german = menu.itemAt(15)
            compare(german.rowText, "Deutsch (German)")
            mouseClick(german)
            tryCompare(menu, "opened", false)
            compare(menuChoices.count, 1)
            compare(menuChoices.signalArguments[0][0], "de")
            compare(menuButton.language, "de")
            storedChoice.language = "de"
            storedChoice.syncFromDefaults()
            compare(storedChoice.isFollowingSystem, false)
            compare(storedChoice.markedIndex, 14)

            mouseClick(menuButton)
            tryCompare(menu, "opened", true)
            verify(menu.itemAt(15).marked)
            verify(!menu.itemAt(0).marked)
            mouseClick(menu.itemAt(0))
            tryCompare(menu, "opened", false)
            compare(menuButton.language, "en")
            storedChoice.syncFromDefaults()
            compare(storedChoice.isFollowingSystem, true)
            compare(storedChoice.markedIndex, 0)
        }

        function test_languagePickerWithoutTitleStaysBetween190And260() {
            const combo = findChild(picker, "languagePicker.comboBox")
            verify(combo.width >= 190 && combo.width <= 260)
            verify(!findChild(picker, "languagePicker.title").visible)
            mouseClick(combo)
            tryCompare(combo.popup, "opened", true)
            const list = combo.popup.contentItem
            list.positionViewAtIndex(13, ListView.Center)
            const french = list.itemAtIndex(13)
            compare(french.rowText, "Français (French)")
            mouseClick(french)
            tryCompare(combo.popup, "opened", false)
            compare(picker.language, "fr")
            compare(combo.currentIndex, 13)
            verify(combo.width >= 190 && combo.width <= 260)
        }
    }
}
