#pragma once

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The root of the program: the window title and the current theme mode.
// One instance for the run; every page reaches it as the SolvaneApp singleton.
class SolvaneApp : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool darkMode READ isDarkMode NOTIFY darkModeChanged)
    Q_PROPERTY(QString title READ title CONSTANT)

public:
    explicit SolvaneApp(bool initialDarkMode, QObject *parent = nullptr);

    // The instance main() made and owns; QML gets this one, so it is installed before
    // any QML loads.
    static SolvaneApp *instance();
    static void setInstance(SolvaneApp *app);
    static SolvaneApp *create(QQmlEngine *, QJSEngine *);

    bool isDarkMode() const { return m_darkMode; }
    QString title() const { return QStringLiteral("Solvane"); }

    // Stores the choice (one write) first; the theme switches only when the write succeeded.
    QCoro::Task<bool> setDarkMode(bool dark);
    // Switches the theme without storing the choice (its caller has stored it).
    void showDarkMode(bool dark);
    Q_INVOKABLE QCoro::QmlTask toggleDarkMode(bool dark);

signals:
    void darkModeChanged();

private:
    bool m_darkMode;
};
