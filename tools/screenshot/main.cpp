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
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

namespace {

struct Options
{
    QString page;
    QSize size{1280, 800};
    bool dark = false;
    int waitMs = 1500;
    int atMs = -1;
    QString output;
    QString dataDir;
    QVariantMap properties;
};

Options parse(const QGuiApplication &app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription("Renders Solvane, or one of its pages, to a PNG.");
    parser.addHelpOption();
    parser.addOptions({
        {"page", "Page to show first (e.g. MainPage); default: the whole program from its start.", "name"},
        {"size", "Window size, default 1280x800.", "WxH"},
        {"dark", "Dark theme."},
        {"wait", "Milliseconds to wait before the shot, default 1500.", "ms"},
        {"at", "Instead of waiting, show animations exactly as they stand this many ms after "
               "the start, on a fixed 60 fps clock.", "ms"},
        {"data-dir", "Use this folder's stored preferences and secrets (default: a fresh one).", "dir"},
        {"props", "Page inputs as a JSON object.", "json"},
        {"out", "The PNG to write.", "file"},
    });
    parser.process(app);
    Options options;
    options.page = parser.value("page");
    options.dark = parser.isSet("dark");
    options.output = parser.value("out");
    options.dataDir = parser.value("data-dir");
    if (parser.isSet("wait"))
        options.waitMs = parser.value("wait").toInt();
    if (parser.isSet("at"))
        options.atMs = parser.value("at").toInt();
    if (parser.isSet("size")) {
        const QStringList parts = parser.value("size").split('x');
        options.size = QSize(parts.value(0).toInt(), parts.value(1).toInt());
    }
    if (parser.isSet("props"))
        options.properties = QJsonDocument::fromJson(parser.value("props").toUtf8()).object().toVariantMap();
    if (options.output.isEmpty())
        parser.showHelp(2);
    return options;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Solvane"));
    const Options options = parse(app);
    Bootstrap::prepareApplication();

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

    QQmlApplicationEngine engine;
    engine.setInitialProperties({{"startPage", options.page},
                                 {"startProperties", options.properties},
                                 {"width", options.size.width()},
                                 {"height", options.size.height()}});
    engine.load(Bootstrap::mainViewUrl());
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());

    const auto shoot = [&] {
        if (options.atMs >= 0)
            frozenClock.advanceTo(options.atMs);
        const QImage image = window->grabWindow();
        const bool saved = !image.isNull() && image.save(options.output);
        if (!saved)
            qCritical("Could not write %s", qPrintable(options.output));
        QCoreApplication::exit(saved ? 0 : 1);
    };
    // On the fixed clock, wait only for the window and its images to be ready.
    QTimer::singleShot(options.atMs >= 0 ? 500 : options.waitMs, &app, shoot);
    return app.exec();
}
