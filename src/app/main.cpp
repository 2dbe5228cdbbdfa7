#include "app/bootstrap.h"
#include "app/single_instance.h"
#include "app/startup_report.h"
#include "app/window_placement.h"
#include "platform/platform.h"
#include "services/moved_sections.h"
#include "services/prayer_store.h"
#include "services/reading_record.h"
#include "ui/solvane_app.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QStandardPaths>

using namespace std::chrono_literals;

namespace {

void bringToFront(QQmlApplicationEngine &engine)
{
    auto *window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window)
        return;
    window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->requestActivate();
}

} // namespace

int main(int argc, char *argv[])
{
    // A widgets application only so that the handout can open the system's print dialog.
    QApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Solvane"));
    QGuiApplication::setOrganizationName(QStringLiteral("Solvane"));
    QGuiApplication::setApplicationVersion(QStringLiteral(SOLVANE_VERSION_NAME));
    Bootstrap::prepareApplication();

    // A second start (a double click too many) brings the running window forward instead.
    SingleInstance instance(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    if (!instance.claim())
        return 0;

    const auto platform = Platform::createDefault();
    Platform::install(platform.get());
    ReadingRecords::installMergeRule(platform->preferences());
    // Before any page reads the record: marks under ids the handbook changed follow their sections.
    MovedSections::fromAssets().carryOver();
    // A prayer list kept by an earlier version becomes one synced entry per prayer.
    PrayerStore::adoptLegacyList(platform->preferences(), platform->clock().now());

    SolvaneApp root(Bootstrap::readDarkMode(1500ms));
    SolvaneApp::setInstance(&root);

    QQmlApplicationEngine engine;
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.setInitialProperties(WindowPlacement::initialProperties(WindowPlacement::availableScreens()));
    engine.load(Bootstrap::mainViewUrl());
    WindowPlacement::saveOnQuit(engine);
    QObject::connect(&instance, &SingleInstance::activationRequested, &engine,
                     [&engine] { bringToFront(engine); });
    StartupReport::attachIfRequested(engine);
    return app.exec();
}
