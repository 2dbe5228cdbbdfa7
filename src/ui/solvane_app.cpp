/*
 * Keeps the theme mode in one installed object that C++ and QML share. A choice goes through
 * setDarkMode(), which waits for the store before it calls showDarkMode(), the one place that
 * changes m_darkMode after construction.
 */
#include "ui/solvane_app.h"

#include "services/settings_service.h"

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
    // QML borrows the root that main() (or a test) owns and installed; it never makes its own.
    Q_ASSERT_X(g_instance, "SolvaneApp::create", "install the root with setInstance() before loading QML");
    // The QML engine would otherwise take ownership of the object that create() returns and delete
    // it, although its owner is in C++.
    if (g_instance)
        QJSEngine::setObjectOwnership(g_instance, QJSEngine::CppOwnership);
    return g_instance;
}

QCoro::Task<bool> SolvaneApp::setDarkMode(bool dark)
{
    const bool stored = co_await SettingsService::setDarkMode(dark);
    if (!stored)
        co_return false;
    showDarkMode(dark);
    co_return true;
}

void SolvaneApp::showDarkMode(bool dark)
{
    if (dark == m_darkMode)
        return;
    m_darkMode = dark;
    emit darkModeChanged();
}

QCoro::QmlTask SolvaneApp::toggleDarkMode(bool dark)
{
    return setDarkMode(dark);
}
