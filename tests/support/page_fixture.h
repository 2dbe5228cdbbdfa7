#pragma once

#include "app/bootstrap.h"
#include "ui/solvane_app.h"

#include <QDir>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

// Loading the program's root view on a chosen first page, and finding and clicking
// items in it, for the page tests.
namespace PageFixture {

// A folder of handbook assets holding just the data files a test writes.
class AssetFolder
{
public:
    // False when the file could not be written: QVERIFY(assets.write(...)) stops the test.
    [[nodiscard]] bool write(const QString &name, const QByteArray &content)
    {
        QDir(m_dir.path()).mkpath("assets/data");
        QFile file(m_dir.path() + "/assets/data/" + name);
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }
    QString path() const { return m_dir.path(); }
    // Where the program looks for assets: this folder first, then the built-in sample.
    QStringList roots() const { return {m_dir.path(), QStringLiteral(":")}; }

private:
    QTemporaryDir m_dir;
};

// The program's root object (light mode), as main() installs it, owned by `engine`,
// unless the test installed its own.
inline void installAppRoot(QQmlEngine &engine)
{
    if (SolvaneApp::instance())
        return;
    auto *root = new SolvaneApp(false, &engine);
    SolvaneApp::setInstance(root);
    QObject::connect(root, &QObject::destroyed, [root] {
        if (SolvaneApp::instance() == root)
            SolvaneApp::setInstance(nullptr);
    });
}

inline QQuickWindow *load(QQmlApplicationEngine &engine, const QString &startPage,
                          const QVariantMap &properties = {})
{
    installAppRoot(engine);
    engine.setInitialProperties({{"startPage", startPage}, {"startProperties", properties}});
    engine.load(Bootstrap::mainViewUrl());
    if (engine.rootObjects().isEmpty())
        return nullptr;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (window && !QTest::qWaitForWindowExposed(window))
        return nullptr;
    return window;
}

// The root view at 1280 × 800, active so that keys reach it (a bare X server
// activates nothing by itself). Qt.quit() does not end the test run: tests watch
// the engine's quit signal instead.
inline QQuickWindow *loadActive(QQmlApplicationEngine &engine, const QString &startPage,
                                const QVariantMap &properties = {})
{
    installAppRoot(engine);
    QObject::disconnect(&engine, &QQmlEngine::quit, QCoreApplication::instance(), nullptr);
    engine.setInitialProperties({{"startPage", startPage}, {"startProperties", properties},
                                 {"width", 1280}, {"height", 800}});
    engine.load(Bootstrap::mainViewUrl());
    if (engine.rootObjects().isEmpty())
        return nullptr;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window || !QTest::qWaitForWindowExposed(window))
        return nullptr;
    window->requestActivate();
    return QTest::qWaitForWindowActive(window) ? window : nullptr;
}

// Items made by a Repeater have no object parent; walk the visual tree instead.
inline QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

inline QList<QQuickItem *> findItems(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> found;
    if (root->objectName() == name)
        found.append(root);
    for (QQuickItem *child : root->childItems())
        found += findItems(child, name);
    return found;
}

inline QQuickItem *find(QQuickWindow *window, const QString &name)
{
    return findItem(window->contentItem(), name);
}

// The page on top of the navigation stack.
inline QQuickItem *topPage(QQuickWindow *window)
{
    QObject *navigation = window->findChild<QObject *>("navigation");
    return navigation ? navigation->property("currentItem").value<QQuickItem *>() : nullptr;
}

// Waits until the navigation stack has finished its transition; clicks during one are lost.
inline bool settled(QQuickWindow *window)
{
    QObject *navigation = window->findChild<QObject *>("navigation");
    return navigation && QTest::qWaitFor([&] { return !navigation->property("busy").toBool(); });
}

// False when there is no item to click: QVERIFY(click(window, item)) stops the test there
// (a QVERIFY in here would end only this function, and the test would go on).
[[nodiscard]] inline bool click(QQuickWindow *window, QQuickItem *item)
{
    if (!item)
        return false;
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    return true;
}

// Scrolls `flickable` so that `item` inside it shows near the top.
inline void scrollTo(QQuickItem *flickable, QQuickItem *item)
{
    auto *content = flickable->property("contentItem").value<QQuickItem *>();
    const qreal top = item->mapToItem(content, QPointF(0, 0)).y() - 40;
    const qreal end = flickable->property("contentHeight").toReal() - flickable->height();
    flickable->setProperty("contentY", std::max(0.0, std::min(top, end)));
}

inline QString text(QQuickWindow *window, const QString &name)
{
    QQuickItem *item = find(window, name);
    return item ? item->property("text").toString() : QStringLiteral("<no %1>").arg(name);
}

// With SOLVANE_SHOT_DIR set (and a real display, e.g. xvfb with the xcb platform),
// saves what the window shows there as NAME.png, so that it can be looked at.
// False only when a wanted picture could not be saved.
[[nodiscard]] inline bool shoot(QQuickWindow *window, const QString &name)
{
    const QString dir = qEnvironmentVariable("SOLVANE_SHOT_DIR");
    if (dir.isEmpty())
        return true;
    QTest::qWait(600); // entrances and transitions end: no state to ask, only pixels
    return window->grabWindow().save(QStringLiteral("%1/%2.png").arg(dir, name));
}

} // namespace PageFixture
