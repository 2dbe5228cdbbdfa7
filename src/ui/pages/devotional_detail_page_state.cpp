/*
 * Holds the opened entry and records its completion through a coroutine, with two flags deciding
 * whether the button may be pressed.
 */
#include "ui/pages/devotional_detail_page_state.h"

#include "services/user_service.h"

#include <QPointer>

DevotionalDetailPageState::DevotionalDetailPageState(QObject *parent)
    : QObject(parent)
{
}

void DevotionalDetailPageState::setEntry(const QVariantMap &entry)
{
    if (entry == m_entry)
        return;
    m_entry = entry;
    emit entryChanged();
}

QString DevotionalDetailPageState::explanation() const
{
    const QString text = m_entry.value(QStringLiteral("explanation")).toString();
    return text.isEmpty() ? QStringLiteral("（本篇暂无解读）") : text;
}

void DevotionalDetailPageState::complete()
{
    if (canComplete())
        record();
}

QCoro::Task<> DevotionalDetailPageState::record()
{
    QPointer self(this);
    // Set before the await, so a second press during the write finds canComplete false and adds
    // nothing.
    m_recording = true;
    emit completionChanged();
    const bool stored = co_await UserService::incrementDevotionalDays();
    // The page may have been closed while the count was being written.
    if (!self)
        co_return;
    m_recording = false;
    // A count that could not be stored leaves the button ready for another try.
    m_completed = stored;
    emit completionChanged();
}
