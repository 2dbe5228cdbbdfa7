/*
 * Reads the conclusion asset in a coroutine, copies its text into the page's fields and then
 * announces them all with a single signal. Until then the page reports itself as loading.
 */
#include "ui/pages/conclusion_page_state.h"

#include "services/content_service.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

namespace {

// Members of another type than expected count as absent.
QString textOf(const QJsonValue &value)
{
    return value.isString() ? value.toString() : QString();
}

} // namespace

ConclusionPageState::ConclusionPageState(QObject *parent)
    : QObject(parent)
{
    // Started from the event loop, so the page shows at once with its busy indicator.
    QMetaObject::invokeMethod(this, [this] { load(); }, Qt::QueuedConnection);
}

QCoro::Task<> ConclusionPageState::load()
{
    // The page may be destroyed during the await; the pointer then turns null and no member may be
    // touched.
    QPointer self(this);
    const QJsonObject conclusion = co_await ContentService::loadJsonAsset(QString::fromLatin1(kPath));
    if (!self)
        co_return;
    // Replaced only by a string, so the default title survives a missing one.
    if (const QJsonValue title = conclusion.value(QLatin1String("title")); title.isString())
        m_title = title.toString();
    m_subtitle = textOf(conclusion.value(QLatin1String("subtitle")));
    m_content = textOf(conclusion.value(QLatin1String("content")));
    for (const QJsonValue &value : conclusion.value(QLatin1String("sections")).toArray()) {
        const QJsonObject section = value.toObject();
        const QString content = textOf(section.value(QLatin1String("content")));
        // Other sections, and closing ones without text, are skipped; a non-object value reads as
        // an empty object and fails here too.
        if (textOf(section.value(QLatin1String("id"))) == QStringLiteral("结语") && !content.isEmpty())
            m_closingWords.append(content);
    }
    m_loading = false;
    emit loaded();
}
