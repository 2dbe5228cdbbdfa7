/*
 * Carries the window's rectangle and maximised state from one run to the next. At the start the
 * stored placement is loaded, fitted to the given screens and turned into initial properties; an
 * empty map leaves the window to its own defaults. Once the root window exists, a tracker owned by
 * it follows its geometry changes and stores the result when the application is about to quit.
 */
#include "app/window_placement.h"

#include "services/window_geometry.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QScreen>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

// Smaller than this is no reading window: a damaged or hand-edited value.
constexpr QSize kSmallest(320, 240);

qint64 overlapArea(const QRect &a, const QRect &b)
{
    // One factor is widened first, so the product is computed in 64 bits.
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

} // namespace

std::optional<QRect> WindowPlacement::fitted(const QRect &saved, const QList<QRect> &screens)
{
    if (saved.width() < kSmallest.width() || saved.height() < kSmallest.height())
        return std::nullopt;
    const QRect *best = nullptr;
    for (const QRect &screen : screens) {
        // The comparison is strict and starts from 0: a screen without overlap is never chosen,
        // and on a tie the earlier one stays.
        if (overlapArea(saved, screen) > (best ? overlapArea(saved, *best) : 0))
            best = &screen;
    }
    if (!best)
        return std::nullopt;
    // The size is cut down first: std::clamp needs its lower bound not to exceed the upper, which
    // a window larger than the screen would break.
    QRect placed(saved.topLeft(), saved.size().boundedTo(best->size()));
    // QRect::right() is left + width - 1, hence the + 1. On a screen from 0 to 1919, a window 800
    // wide may start at 1120 at most, so a saved left of 1500 becomes 1120.
    placed.moveLeft(std::clamp(placed.left(), best->left(), best->right() - placed.width() + 1));
    placed.moveTop(std::clamp(placed.top(), best->top(), best->bottom() - placed.height() + 1));
    return placed;
}

QVariantMap WindowPlacement::initialProperties(const QList<QRect> &screens)
{
    const std::optional<SavedWindow> saved = WindowGeometry::load();
    const auto geometry = saved ? fitted(saved->geometry, screens) : std::nullopt;
    if (!geometry)
        return {};
    QVariantMap properties{{u"x"_s, geometry->x()},
                           {u"y"_s, geometry->y()},
                           {u"width"_s, geometry->width()},
                           {u"height"_s, geometry->height()}};
    if (saved->maximized)
        properties.insert(u"visibility"_s, QWindow::Maximized);
    return properties;
}

QList<QRect> WindowPlacement::availableScreens()
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return areas;
}

void WindowPlacement::saveOnQuit(QQmlApplicationEngine &engine)
{
    const QList<QObject *> roots = engine.rootObjects();
    auto *window = roots.isEmpty() ? nullptr : qobject_cast<QWindow *>(roots.constFirst());
    if (!window)
        return;
    auto *placement = new WindowPlacement(window);  // owned by the window
    connect(qApp, &QCoreApplication::aboutToQuit, placement, &WindowPlacement::save);
}

WindowPlacement::WindowPlacement(QWindow *window)
    : QObject(window)
    , m_window(window)
    , m_normalGeometry(window->geometry())
{
    for (const auto changed : {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
        connect(window, changed, this, &WindowPlacement::noteGeometry);
}

void WindowPlacement::noteGeometry()
{
    // A maximised or full-screen window reports the screen's size: keep the size to come back to.
    if (m_window && m_window->windowStates() == Qt::WindowNoState)
        m_normalGeometry = m_window->geometry();
}

bool WindowPlacement::save() const
{
    if (!m_window)
        return false;
    // Full screen is stored as maximised too, so such a window comes back maximised, with the last
    // ordinary rectangle beside it.
    const bool maximized = m_window->windowStates().testAnyFlags(Qt::WindowMaximized | Qt::WindowFullScreen);
    return WindowGeometry::store(SavedWindow{maximized ? m_normalGeometry : m_window->geometry(), maximized});
}
