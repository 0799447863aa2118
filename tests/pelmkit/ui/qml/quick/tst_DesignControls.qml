import QtQuick
import QtTest
import Pelm.Design

// Clicks on the design system's chips, switch and disclosure header, as a user makes them.
Item {
    id: root
    width: 400
    height: 240

    ChoiceChip {
        id: choice
        x: 10
        y: 10
        text: "Finder"
        onClicked: selected = !selected
    }
    LinkChip {
        id: link
        x: 10
        y: 50
        symbol: "globe"
        text: "Dock"
    }
    ToggleSwitch {
        id: toggle
        x: 10
        y: 90
    }
    DisclosureButton {
        id: disclosure
        x: 10
        y: 140
        width: 220
        text: "Other sign-in options"
        onClicked: open = !open

        Text {
            id: trailing
            text: "Edit"
        }
    }

    SignalSpy { id: choiceClicks; target: choice; signalName: "clicked" }
    SignalSpy { id: linkClicks; target: link; signalName: "clicked" }
    SignalSpy { id: toggles; target: toggle; signalName: "toggled" }

    TestCase {
        name: "DesignControls"
        when: windowShown

        function init() {
            failOnWarning(/^(?!\s*OpenType support missing).*/)
            choiceClicks.clear()
            linkClicks.clear()
            toggles.clear()
        }

        function test_aClickOnAChoiceChipSelectsIt() {
            choice.selected = false
            mouseClick(choice)
            compare(choiceClicks.count, 1)
            verify(choice.selected)
            compare(choice.background.color.a.toFixed(2), "0.32")
        }

        function test_aClickOnALinkChipReachesIt() {
            mouseClick(link)
            compare(linkClicks.count, 1)
        }

        function test_aClickFlipsTheSwitchAndMovesItsKnob() {
            toggle.checked = false
            const knob = findChild(toggle, "toggleSwitch.knob")
            const offX = knob.x
            mouseClick(toggle)
            compare(toggles.count, 1)
            verify(toggle.checked)
            verify(knob.x > offX)
        }

        function test_aClickOnADisclosureHeaderTurnsItsChevron() {
            disclosure.open = false
            const chevron = findChild(disclosure, "disclosure.chevron")
            compare(chevron.rotation, -90)
            // Even a click on the item that follows the title is the header's.
            mouseClick(trailing)
            verify(disclosure.open)
            compare(chevron.rotation, 0)
        }
    }
}
