#include "ui/solvane_app.h"

#include "platform/platform.h"

#include <QQmlEngine>

namespace {
SolvaneApp *g_instance = nullptr;
}

SolvaneApp::SolvaneApp(bool initialDarkMode, QObject *parent)
    : QObject(parent)
    , m_darkMode(initialDarkMode)
{
}

SolvaneApp *SolvaneApp::instance()
{
    return g_instance;
}

void SolvaneApp::setInstance(SolvaneApp *app)
{
    g_instance = app;
}

SolvaneApp *SolvaneApp::create(QQmlEngine *, QJSEngine *)
{
    if (!g_instance)
        g_instance = new SolvaneApp(false);
    QJSEngine::setObjectOwnership(g_instance, QJSEngine::CppOwnership);
    return g_instance;
}

bool SolvaneApp::isDarkText(const std::optional<QString> &stored)
{
    return stored && *stored == QLatin1String("true");
}

QCoro::Task<bool> SolvaneApp::setDarkMode(bool dark)
{
    const bool written = co_await Platform::current().secureStore().write(
        QString::fromLatin1(kDarkModeKey), dark ? QStringLiteral("true") : QStringLiteral("false"));
    if (!written)
        co_return false;
    m_darkMode = dark;
    emit darkModeChanged();
    co_return true;
}

QCoro::QmlTask SolvaneApp::toggleDarkMode(bool dark)
{
    return setDarkMode(dark);
}
