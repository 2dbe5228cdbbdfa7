#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The devotional detail page: the entry it was opened with and whether today's
// devotional was recorded as done from this page.
class DevotionalDetailPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // As made by DevotionalPageState::entryMap.
    Q_PROPERTY(QVariantMap entry READ entry WRITE setEntry NOTIFY entryChanged)
    // The entry's explanation, or a note that there is none.
    Q_PROPERTY(QString explanation READ explanation NOTIFY entryChanged)
    Q_PROPERTY(bool completed READ completed NOTIFY completionChanged)
    // False once recorded, and while the record is being written.
    Q_PROPERTY(bool canComplete READ canComplete NOTIFY completionChanged)

public:
    explicit DevotionalDetailPageState(QObject *parent = nullptr);

    QVariantMap entry() const { return m_entry; }
    void setEntry(const QVariantMap &entry);
    QString explanation() const;
    bool completed() const { return m_completed; }
    bool canComplete() const { return !m_completed && !m_recording; }

    // Adds one to the count of completed devotionals, once per page.
    Q_INVOKABLE void complete();

signals:
    void entryChanged();
    void completionChanged();

private:
    QCoro::Task<> record();

    QVariantMap m_entry;
    bool m_completed = false;
    bool m_recording = false;
};
