#include "app/bootstrap.h"

#include "services/settings_service.h"
#include "ui/icon_catalog.h"
#include "ui/solvane_app.h"

#include <QCoro/QCoroQml>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(SolvanePlugin)
Q_IMPORT_QML_PLUGIN(Solvane_UiPlugin)

namespace Bootstrap {

namespace {

// Drawn at build time from the walker logo; the window system picks the size it needs.
QIcon programIcon()
{
    QIcon icon;
    for (const int side : {16, 24, 32, 48, 64, 128, 256, 512})
        icon.addFile(QStringLiteral(":/icons/solvane-%1.png").arg(side), QSize(side, side));
    return icon;
}

} // namespace

void prepareApplication()
{
    QGuiApplication::setWindowIcon(programIcon());
    // Ties the window to the menu entry "solvane.desktop" (task bars, Wayland).
    QGuiApplication::setDesktopFileName(QStringLiteral("solvane"));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QCoro::Qml::registerTypes();
    IconCatalog::loadFont();
    // The handbook is set in "SimHei"; prefer the Simplified Chinese shapes of the
    // CJK fonts wherever that family itself is not installed.
    QFont::insertSubstitutions(QStringLiteral("SimHei"),
                               {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans SC")});
    QFont::insertSubstitutions(QStringLiteral("serif"),
                               {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Serif SC")});
}

bool readDarkMode(std::chrono::milliseconds limit)
{
    return QCoro::waitFor(SettingsService::darkMode(limit)).value_or(false);
}

QUrl mainViewUrl()
{
    return pageUrl(QStringLiteral("Main"));
}

QUrl pageUrl(const QString &pageName)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Solvane/%1.qml").arg(pageName));
}

} // namespace Bootstrap
