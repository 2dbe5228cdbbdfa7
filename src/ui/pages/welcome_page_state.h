#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The welcome scene's one rule: it enters the program once, on the first tap or
// when the auto-advance time is up, whichever comes first.
class WelcomePageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasEntered READ hasEntered NOTIFY entered)
    Q_PROPERTY(bool advancesByItself READ advancesByItself CONSTANT)

public:
    // Set to 1, the scene waits for a tap (for screenshots and demonstrations).
    static constexpr auto kStayVariable = "SOLVANE_WELCOME_STAY";

    explicit WelcomePageState(QObject *parent = nullptr);

    bool hasEntered() const { return m_entered; }
    bool advancesByItself() const { return m_advancesByItself; }

    // Emits entered() the first time; later calls do nothing.
    Q_INVOKABLE void enter();

signals:
    void entered();

private:
    bool m_entered = false;
    bool m_advancesByItself;
};
