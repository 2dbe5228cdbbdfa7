/*
 * Names the last section read and reopens it on request. refresh() keeps only the name to show,
 * while openLast() looks the section up afresh, loads its stage file and asks for the page through
 * openRequested.
 */
#include "ui/components/continue_reading_state.h"

#include "reader/stage_layout.h"
#include "services/asset_paths.h"
#include "services/content_service.h"
#include "services/reading_places.h"
#include "ui/log_categories.h"
#include "ui/pages/section_links.h"

#include <QPointer>

ContinueReadingState::ContinueReadingState(QObject *parent)
    : QObject(parent)
{
    refresh();
}

void ContinueReadingState::refresh()
{
    const std::optional<ReadingPlaces::LastSection> last = ReadingPlaces::lastSection();
    // A section stored without a label is shown by its id; no last section gives an empty target,
    // which makes available() false.
    const QString target = last ? (last->label.isEmpty() ? last->sectionId : last->label) : QString();
    if (target == m_target)
        return;
    m_target = target;
    emit changed();
}

void ContinueReadingState::open()
{
    openLast();
}

QCoro::Task<> ContinueReadingState::openLast()
{
    const std::optional<ReadingPlaces::LastSection> last = ReadingPlaces::lastSection();
    if (!last)
        co_return;
    // This object may be destroyed while the file loads, so it is checked before any signal is
    // emitted.
    QPointer self(this);
    const QJsonObject stageFile = co_await ContentService::loadJsonAsset(AssetPaths::stageFile(last->stageId));
    if (!self)
        co_return;
    const std::optional<QVariantMap> inputs = SectionLinks::inputsFor(stageFile, last->stageId, last->sectionId);
    if (!inputs) {
        qCInfo(lcContinue).noquote() << "The last section read is no longer in the handbook:" << last->sectionId;
        co_return;
    }
    emit openRequested(QStringLiteral("SectionPage.qml"), *inputs);
}
