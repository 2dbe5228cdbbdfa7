#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The account deletion page: a confirmation box, then local data cleared for good.
// Nothing is sent to the server.
class AccountDeletePageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool confirmed READ confirmed WRITE setConfirmed NOTIFY changed)
    Q_PROPERTY(bool deleting READ deleting NOTIFY changed)
    Q_PROPERTY(bool canDelete READ canDelete NOTIFY changed)

public:
    explicit AccountDeletePageState(QObject *parent = nullptr);

    bool confirmed() const { return m_confirmed; }
    void setConfirmed(bool confirmed);
    bool deleting() const { return m_deleting; }
    bool canDelete() const { return m_confirmed && !m_deleting; }

    Q_INVOKABLE void doDelete();

signals:
    void changed();
    void deleted();

private:
    QCoro::Task<> runDelete();

    bool m_confirmed = false;
    bool m_deleting = false;
};
