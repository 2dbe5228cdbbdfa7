#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The home banner's continue button: names the last section the reader opened and
// opens it again; the section page itself goes back to the stored position.
class ContinueReadingState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool available READ available NOTIFY changed)
    Q_PROPERTY(QString target READ target NOTIFY changed)

public:
    explicit ContinueReadingState(QObject *parent = nullptr);

    bool available() const { return !m_target.isEmpty(); }
    QString target() const { return m_target; }

    // Reads the last section again (after the reader comes back from one).
    Q_INVOKABLE void refresh();
    // openRequested follows, unless the section is no longer in the handbook.
    Q_INVOKABLE void open();

signals:
    void changed();
    void openRequested(const QString &page, const QVariantMap &inputs);

private:
    QCoro::Task<> openLast();

    QString m_target;
};
