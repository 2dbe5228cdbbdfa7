#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The start gate: starts the background sync once, shows the welcome scene until
// the reader enters, then the main screen for good.
class SplashGateState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool showWelcome READ showWelcome NOTIFY showWelcomeChanged)
    Q_PROPERTY(int autoAdvanceMs READ autoAdvanceMs CONSTANT)

public:
    explicit SplashGateState(QObject *parent = nullptr);

    bool showWelcome() const { return m_showWelcome; }
    int autoAdvanceMs() const { return 4200; }

    // The welcome scene's enter callback; only the first call changes anything.
    Q_INVOKABLE void enter();

signals:
    void showWelcomeChanged();

private:
    bool m_showWelcome = true;
};
