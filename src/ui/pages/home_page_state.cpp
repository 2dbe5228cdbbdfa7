/*
 * Fills the state behind the home tab from two independent reads and derives the tile geometry
 * from the view's size. Construction computes a first geometry and queues both loads; each load
 * suspends, then writes its members and ends in one signal that its properties share. The geometry
 * depends on width, height and stage count, so a change to one of these has to be followed by
 * updateGeometry().
 */
#include "ui/pages/home_page_state.h"

#include "platform/platform.h"
#include "services/access_service.h"
#include "services/content_service.h"
#include "ui/pages/progress_summary.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

namespace {

// A member of another JSON type counts as absent: a version stored as the number 2 gives the
// fallback, not "2".
QString textOr(const QJsonObject &object, QLatin1String key, const QString &fallback = {})
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : fallback;
}

} // namespace

HomePageState::HomePageState(QObject *parent)
    : QObject(parent)
    , m_stages(new StageCardModel(this))
{
    updateGeometry();
    // Started from the event loop, so the page shows at once and its loading state is seen.
    QMetaObject::invokeMethod(this, [this] {
        loadIndex();
        loadProgress();
    }, Qt::QueuedConnection);
}

QCoro::Task<> HomePageState::loadIndex()
{
    // The page may be destroyed while the coroutine is suspended; the guard pointer is then null
    // and no member is touched.
    QPointer self(this);
    const QJsonObject index = co_await ContentService::loadJsonAsset(QStringLiteral("assets/data/index.json"));
    if (!self)
        co_return;
    m_title = textOr(index, QLatin1String("title"), QStringLiteral("Solvane"));
    m_subtitle = textOr(index, QLatin1String("subtitle"));
    m_version = textOr(index, QLatin1String("version"));
    // The entries go in before updateGeometry(), which reads the new stage count from the model.
    m_stages->setEntries(index.value(QLatin1String("stages")).toArray());
    m_loading = false;
    updateGeometry();
    emit indexChanged();
}

QCoro::Task<> HomePageState::loadProgress()
{
    QPointer self(this);
    const ReadingRecord record = co_await AccessService::localSnapshot();
    if (!self)
        co_return;
    const ProgressSummary summary = ProgressSummary::of(record, Platform::current().clock().now());
    m_currentStage = summary.currentStage;
    m_streak = summary.streak;
    m_verse = summary.verse;
    m_progressReady = true;
    emit progressChanged();
}

void HomePageState::setViewWidth(qreal width)
{
    if (m_viewWidth == width)
        return;
    m_viewWidth = width;
    emit viewSizeChanged();
    updateGeometry();
}

void HomePageState::setViewHeight(qreal height)
{
    if (m_viewHeight == height)
        return;
    m_viewHeight = height;
    emit viewSizeChanged();
    updateGeometry();
}

void HomePageState::updateGeometry()
{
    m_geometry = StageGridGeometry::compute(m_viewWidth, m_viewHeight, stageCount());
    emit geometryChanged();
}
