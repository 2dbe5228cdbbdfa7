/*
 * Turns a stage's index entry and its stage file into what the stage page shows. The entry's texts
 * are read on demand from the stored JSON, so they do not wait for the file. componentComplete()
 * starts load(), which fetches the file, has show() fill the members and the section grid, then
 * emits contentChanged(). The read marks come from a second asynchronous read, started once the
 * cards are set and again on each refreshReadMarks(). Setting the stage id or entry later updates
 * the entry texts but starts no new load.
 */
#include "ui/pages/stage_page_state.h"

#include "reader/stage_layout.h"
#include "services/access_service.h"
#include "services/asset_paths.h"
#include "services/content_service.h"
#include "ui/log_categories.h"
#include "ui/pages/section_links.h"

#include <QJsonArray>
#include <QPointer>

namespace {

QString entryText(const QJsonObject &entry, QLatin1String key)
{
    return entry.value(key).toString();
}

} // namespace

StagePageState::StagePageState(QObject *parent)
    : QObject(parent)
    , m_sections(new SectionGridModel(this))
{
}

void StagePageState::setStageId(const QString &stageId)
{
    if (m_stageId == stageId)
        return;
    m_stageId = stageId;
    emit inputsChanged();
}

void StagePageState::setStage(const QVariantMap &stage)
{
    m_entry = QJsonObject::fromVariantMap(stage);
    emit inputsChanged();
}

QString StagePageState::title() const
{
    // The number may be given as text or as a number.
    const QJsonValue number = m_entry.value(QLatin1String("number"));
    // 3 and "3" both give 第3程; a value of any other kind leaves the number out.
    const QString shownNumber = number.isString() || number.isDouble() ? number.toVariant().toString() : QString();
    return QStringLiteral("第") + shownNumber + QStringLiteral("程 ") + entryText(m_entry, QLatin1String("title"));
}

QString StagePageState::subtitle() const
{
    return entryText(m_entry, QLatin1String("subtitle"));
}

bool StagePageState::hasTheme() const
{
    // Tests whether the key holds text, so an empty theme still counts as one.
    return m_entry.value(QLatin1String("theme")).isString();
}

QString StagePageState::theme() const
{
    return entryText(m_entry, QLatin1String("theme"));
}

QString StagePageState::guide() const
{
    return entryText(m_entry, QLatin1String("guide"));
}

QString StagePageState::privacyNotes() const
{
    return entryText(m_entry, QLatin1String("privacy_notes"));
}

void StagePageState::componentComplete()
{
    // The inputs are all set by now; the page loads once, for them.
    if (m_started)
        return;
    m_started = true;
    load();
}

QCoro::Task<> StagePageState::load()
{
    // The page may be destroyed while a read is pending, so after each co_await the members may be
    // touched only if self is still set.
    QPointer self(this);
    try {
        const QJsonObject stageFile = co_await ContentService::loadJsonAsset(AssetPaths::stageFile(m_stageId));
        if (!self)
            co_return;
        show(stageFile);
        refreshReadMarks();
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        qCWarning(lcStagePage) << "The stage could not be loaded:" << error.what();
        m_failed = true;
    }
    // Failure ends the loading state too, so the page sees either the content or failed.
    m_loading = false;
    emit contentChanged();
}

void StagePageState::refreshReadMarks()
{
    loadReadMarks();
}

QCoro::Task<> StagePageState::loadReadMarks()
{
    QPointer self(this);
    const ReadingRecord record = co_await AccessService::localSnapshot();
    if (!self)
        co_return;
    m_sections->setReadMarks(m_stageId, record);
}

void StagePageState::show(const QJsonObject &stageFile)
{
    const reader::StageLayout layout = reader::layoutStage(stageFile, m_entry);
    const QJsonArray fileSections = stageFile.value(QLatin1String("sections")).toArray();

    m_corePerspective = layout.corePerspective;
    // A missing introduction becomes empty text, whereas the core perspective stays optional so
    // that hasCorePerspective() can tell absent from empty.
    m_intro = layout.intro.value_or(QString());

    QList<SectionGridCard> cards;
    for (qsizetype i = 0; i < layout.sections.size(); ++i) {
        const reader::StageSection &section = layout.sections.at(i);
        cards.append({section.id, reader::sectionBadge(section), section.title, section.subtitle, section.location,
                      reader::sectionCardTint(i),
                      SectionLinks::pageInputs(m_stageId, section, false, fileSections)});
        // Appended without clearing, which relies on m_started letting show() run once per object.
        m_presented.append(QVariantMap{{QStringLiteral("heading"), reader::sectionHeading(section)},
                                       {QStringLiteral("subtitle"), section.subtitle},
                                       {QStringLiteral("content"), section.content},
                                       {QStringLiteral("leaderNotes"), section.walkerNotes}});
    }
    m_sections->setCards(std::move(cards));

    // Without a stopover the inputs stay empty, and that is what hasStopover() tests.
    if (layout.stopover) {
        const reader::StageSection &stopover = *layout.stopover;
        m_stopoverTitle = stopover.title;
        m_stopoverSubtitle = stopover.subtitle;
        m_stopoverInputs = SectionLinks::pageInputs(m_stageId, stopover, true, fileSections);
    }
}
