// The least a Qt Quick Controls program of this kind costs to start: the same style,
// the same window size and the same start-up report as the program, nothing else.
#include "app/startup_report.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QUrl>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/StartupFloor/Floor.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    StartupReport::attachIfRequested(engine);
    return app.exec();
}
