#include "app/bootstrap.h"
#include "app/startup_report.h"
#include "app/window_placement.h"
#include "platform/platform.h"
#include "ui/solvane_app.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>

using namespace std::chrono_literals;

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Solvane"));
    QGuiApplication::setOrganizationName(QStringLiteral("Solvane"));
    QGuiApplication::setApplicationVersion(QStringLiteral(SOLVANE_VERSION_NAME));
    Bootstrap::prepareApplication();

    const auto platform = Platform::createDefault();
    Platform::install(platform.get());

    SolvaneApp root(Bootstrap::readDarkMode(*platform, 1500ms));
    SolvaneApp::setInstance(&root);

    QQmlApplicationEngine engine;
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.setInitialProperties(
        WindowPlacement::initialProperties(platform->preferences(), WindowPlacement::availableScreens()));
    engine.load(Bootstrap::mainViewUrl());
    WindowPlacement::saveOnQuit(engine, platform->preferences());
    StartupReport::attachIfRequested(engine);
    return app.exec();
}
