// solvane-screenshot: renders the program, or one page of it, to a PNG.
// Run under a real display server (xvfb-run with QT_QPA_PLATFORM=xcb) to see
// shadows and effects as a reader does; the offscreen platform drops them.
#include "app/bootstrap.h"
#include "platform/platform.h"
#include "ui/solvane_app.h"
#include "ui/stepped_animation_driver.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QKeySequence>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// waitMs, atMs and size keep the defaults given here unless their option is set, which is why
// parse tests isSet before converting them.
struct Options
{
    QString page;
    QSize size{1280, 800};
    bool dark = false;
    int waitMs = 1500;
    // Negative means no fixed clock; 0 is a valid time and turns it on.
    int atMs = -1;
    QString output;
    QString dataDir;
    QString press;
    QString grab;
    QStringList keys;
    QVariantMap properties;
};

// process ends the program itself on --help or an unknown option, so the code after it deals with
// known options only.
Options parse(const QGuiApplication &app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Renders Solvane, or one of its pages, to a PNG."_s);
    parser.addHelpOption();
    parser.addOptions({
        {u"page"_s, u"Page to show first (e.g. MainPage); default: the whole program from its start."_s, u"name"_s},
        {u"size"_s, u"Window size, default 1280x800."_s, u"WxH"_s},
        {u"dark"_s, u"Dark theme."_s},
        {u"wait"_s, u"Milliseconds to wait before the shot, default 1500."_s, u"ms"_s},
        {u"at"_s, u"Instead of waiting, show animations exactly as they stand this many ms after "
                u"the start, on a fixed 60 fps clock."_s, u"ms"_s},
        {u"data-dir"_s, u"Use this folder's stored preferences and secrets (default: a fresh one)."_s, u"dir"_s},
        {u"props"_s, u"Page inputs as a JSON object."_s, u"json"_s},
        {u"press"_s, u"Press the button with this object name halfway through the wait (a dialog it opens shows)."_s,
         u"name"_s},
        {u"grab"_s, u"Shoot the window with this object name (one the page opens, as the meeting's) instead."_s,
         u"name"_s},
        {u"keys"_s, u"Keys sent to that window before the shot, comma-separated (e.g. Right,Right,T)."_s, u"keys"_s},
        {u"out"_s, u"The PNG to write."_s, u"file"_s},
    });
    parser.process(app);
    Options options;
    options.page = parser.value(u"page"_s);
    options.dark = parser.isSet(u"dark"_s);
    options.output = parser.value(u"out"_s);
    options.dataDir = parser.value(u"data-dir"_s);
    options.press = parser.value(u"press"_s);
    options.grab = parser.value(u"grab"_s);
    // Splitting an empty string would give a list with one empty key, so keys stays empty unless
    // the option is given.
    if (parser.isSet(u"keys"_s))
        options.keys = parser.value(u"keys"_s).split(u',');
    if (parser.isSet(u"wait"_s))
        options.waitMs = parser.value(u"wait"_s).toInt();
    if (parser.isSet(u"at"_s))
        options.atMs = parser.value(u"at"_s).toInt();
    if (parser.isSet(u"size"_s)) {
        // 1024x768 gives 1024 and 768. value() returns an empty string for a part that is not
        // there, which converts to 0.
        const QStringList parts = parser.value(u"size"_s).split(u'x');
        options.size = QSize(parts.value(0).toInt(), parts.value(1).toInt());
    }
    if (parser.isSet(u"props"_s))
        options.properties = QJsonDocument::fromJson(parser.value(u"props"_s).toUtf8()).object().toVariantMap();
    // showHelp ends the program with code 2, so a returned Options has an output path.
    if (options.output.isEmpty())
        parser.showHelp(2);
    return options;
}

// Through the visual tree: items made by QML need not be QObject children of their parents.
QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    // Depth first, testing an item before its children, so among duplicate names the first in that
    // order wins; nullptr means no match.
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// A top-level window by object name, or the main one.
QQuickWindow *windowNamed(const QString &name, QQuickWindow *main)
{
    // An empty name matches nothing here and falls through to main. A named window must be
    // visible: one that is hidden or not opened yet gives nullptr, as does one that is not a
    // QQuickWindow.
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (!name.isEmpty() && window->objectName() == name && window->isVisible())
            return qobject_cast<QQuickWindow *>(window);
    }
    return name.isEmpty() ? main : nullptr;
}

// Delivers each key as a press and a release straight to the window, so it does not depend on
// keyboard focus from the window system. Names follow QKeySequence, so Ctrl+T carries its
// modifier.
void sendKeys(QWindow *window, const QStringList &keys)
{
    for (const QString &key : keys) {
        const QKeyCombination combination = QKeySequence::fromString(key)[0];
        QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
        QKeyEvent release(QEvent::KeyRelease, combination.key(), combination.keyboardModifiers());
        QCoreApplication::sendEvent(window, &press);
        QCoreApplication::sendEvent(window, &release);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Solvane"));
    const Options options = parse(app);
    Bootstrap::prepareApplication();

    // Removed with its contents when main returns. Declared before platform, so it is destroyed
    // after it and the folder outlasts its user.
    QTemporaryDir scratch;
    // SOLVANE_FAKE_NOW="2026-03-08T09:00" renders the pages as on that local day and time.
    const QDateTime fakeNow = QDateTime::fromString(qEnvironmentVariable("SOLVANE_FAKE_NOW"), Qt::ISODate);
    const auto platform = Platform::createDefault(
        {options.dataDir.isEmpty() ? scratch.path() : options.dataDir, false, fakeNow});
    Platform::install(platform.get());
    SolvaneApp root(options.dark);
    SolvaneApp::setInstance(&root);

    // Installed before any view exists, so every animation starts on this clock.
    SteppedAnimationDriver frozenClock;
    if (options.atMs >= 0)
        frozenClock.install();

    // Declared after root, platform and the clock, so the engine and its views are destroyed
    // before them.
    QQmlApplicationEngine engine;
    engine.setInitialProperties({{u"startPage"_s, options.page},
                                 {u"startProperties"_s, options.properties},
                                 {u"width"_s, options.size.width()},
                                 {u"height"_s, options.size.height()}});
    engine.load(Bootstrap::mainViewUrl());
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());

    // Capturing by reference works because the timers fire inside app.exec, while main's locals
    // still exist. The code passed to exit becomes the return value of app.exec.
    const auto shoot = [&] {
        // Moved before the window lookup and the grab, so both see the program at that time.
        if (options.atMs >= 0)
            frozenClock.advanceTo(options.atMs);
        QQuickWindow *shown = windowNamed(options.grab, window);
        if (!shown) {
            qCritical("No window named %s", qPrintable(options.grab));
            QCoreApplication::exit(1);
            return;
        }
        // grabWindow can return a null image, which counts as a failed save. The file format
        // follows the suffix of the output name.
        const QImage image = shown->grabWindow();
        const bool saved = !image.isNull() && image.save(options.output);
        if (!saved)
            qCritical("Could not write %s", qPrintable(options.output));
        QCoreApplication::exit(saved ? 0 : 1);
    };
    if (!options.press.isEmpty()) {
        // With a wait of 1500 and no --at, the press comes at 750 ms, the keys at 1125 and the
        // shot at 1500, which leaves each step time to show.
        QTimer::singleShot(options.waitMs / 2, &app, [&] {
            // clicked is invoked by name, without a mouse event, so the item can be of any type
            // that has it. A failed press only warns, and the shot is still taken.
            QObject *button = findItem(window->contentItem(), options.press);
            if (!button || !QMetaObject::invokeMethod(button, "clicked"))
                qWarning("Nothing named %s to press", qPrintable(options.press));
        });
    }
    if (!options.keys.isEmpty()) {
        QTimer::singleShot(options.waitMs * 3 / 4, &app, [&] {
            // A window that is not found is passed over here; shoot looks it up again and reports
            // it.
            if (QQuickWindow *target = windowNamed(options.grab, window))
                sendKeys(target, options.keys);
        });
    }
    // On the fixed clock, wait only for the window and its images to be ready.
    QTimer::singleShot(options.atMs >= 0 ? 500 : options.waitMs, &app, shoot);
    return app.exec();
}
