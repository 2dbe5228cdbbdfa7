#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QVariantMap>
#include <optional>

class QQmlApplicationEngine;
class QWindow;

// Where the reader left the window: its size and place, and whether it was
// maximised. Restored at the next start onto a screen that still exists.
class WindowPlacement : public QObject
{
    Q_OBJECT

public:
    // The saved rectangle moved and shrunk to lie on the screen it overlaps most;
    // none when it lies on no screen (a monitor since unplugged) or is no window at all.
    static std::optional<QRect> fitted(const QRect &saved, const QList<QRect> &screens);
    // The root window's initial properties (x, y, width, height, visibility) for the stored placement.
    static QVariantMap initialProperties(const QList<QRect> &screens);
    // The available areas of the connected screens.
    static QList<QRect> availableScreens();

    // Follows the engine's root window and stores its placement when the program quits.
    static void saveOnQuit(QQmlApplicationEngine &engine);

    // Follows `window` so that save() knows its last ordinary (not maximised) geometry.
    explicit WindowPlacement(QWindow *window);
    bool save() const;

private:
    void noteGeometry();

    QPointer<QWindow> m_window;
    QRect m_normalGeometry;
};
