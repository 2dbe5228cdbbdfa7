import QtQuick

// Scrolls a page to where it should open once its content has settled: cards that
// open as the page appears lay out over a few frames, so the target is taken again
// a few times. Any other scrolling (the reader's) stops it.
Item {
    id: placer
    property Flickable flickable
    property var target: () => -1 // content y, or -1 to stay at the top
    property real placedY: NaN
    property int remaining: 6

    function stop() { tick.stop() }

    Timer {
        id: tick
        interval: 40
        repeat: true
        running: true
        onTriggered: {
            const y = placer.target()
            if (y >= 0) {
                const bottom = Math.max(0, placer.flickable.contentHeight - placer.flickable.height)
                placer.placedY = placer.flickable.originY + Math.min(y, bottom)
                placer.flickable.contentY = placer.placedY
            }
            if (--placer.remaining <= 0)
                stop()
        }
    }
    Connections {
        target: tick.running ? placer.flickable : null
        function onContentYChanged() {
            if (!isNaN(placer.placedY) && placer.flickable.contentY !== placer.placedY)
                tick.stop()
        }
    }
}
