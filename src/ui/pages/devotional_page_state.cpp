/*
 * Fetches today's devotional in a coroutine and turns it into the map and the shortened verse the
 * pages show. One signal, sent after the fields are set, ends loading for success and failure
 * alike.
 */
#include "ui/pages/devotional_page_state.h"

#include "services/devotional_service.h"
#include "ui/text/verse_excerpt.h"

#include <QPointer>

DevotionalPageState::DevotionalPageState(QObject *parent)
    : QObject(parent)
{
    // Started from the event loop, so the page shows at once with its busy indicator.
    QMetaObject::invokeMethod(this, [this] { load(); }, Qt::QueuedConnection);
}

QVariantMap DevotionalPageState::entryMap(const DevotionalEntry &entry)
{
    return {
        {QStringLiteral("isSunday"), entry.isSunday},
        {QStringLiteral("title"), entry.title},
        {QStringLiteral("sourceLabel"), entry.sourceLabel},
        {QStringLiteral("reference"), entry.shownReference()},
        {QStringLiteral("verse"), entry.shownVerse()},
        {QStringLiteral("explanation"), entry.shownExplanation()},
    };
}

QCoro::Task<> DevotionalPageState::load()
{
    // Guards the members below against the page being destroyed during the await.
    QPointer self(this);
    const DevotionalService::Today today = co_await DevotionalService::today();
    if (!self)
        co_return;
    m_loading = false;
    // No entry means failure; the map and verse then stay empty.
    m_failed = !today.entry;
    if (today.entry) {
        m_entry = entryMap(*today.entry);
        m_cardVerse = verseExcerpt(today.entry->shownVerse());
    }
    emit finished();
}
