#pragma once

#include "services/devotional_entry.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The lamps tab: asks for today's devotional once, when the page is created.
// Loading, then either failed or showing the today card.
class DevotionalPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY finished)
    Q_PROPERTY(bool failed READ failed NOTIFY finished)
    // What the pages show of the entry: isSunday, title, sourceLabel, reference,
    // verse, explanation. Handed as it is to the detail page.
    Q_PROPERTY(QVariantMap entry READ entry NOTIFY finished)
    // The verse as the today card shows it.
    Q_PROPERTY(QString cardVerse READ cardVerse NOTIFY finished)

public:
    explicit DevotionalPageState(QObject *parent = nullptr);

    static QVariantMap entryMap(const DevotionalEntry &entry);

    bool loading() const { return m_loading; }
    bool failed() const { return m_failed; }
    QVariantMap entry() const { return m_entry; }
    QString cardVerse() const { return m_cardVerse; }

signals:
    void finished();

private:
    QCoro::Task<> load();

    bool m_loading = true;
    bool m_failed = false;
    QVariantMap m_entry;
    QString m_cardVerse;
};
