/*
 * Loads one section, decides how it is shown and keeps the reader's place in it. QML sets the
 * inputs first, then componentComplete() starts load(), which uses the section handed over or
 * fetches it from the stage file; show() then picks the body, restores the place, emits the
 * signals and looks for the next page to read. Later scrolling updates m_offset, and opening or
 * closing a card writes the place through rememberPlace(). m_body governs this: places are stored
 * and restored for cards and stopovers, not for failed or empty pages.
 */
#include "ui/pages/section_page_state.h"

#include "reader/page_cards.h"
#include "reader/read_on.h"
#include "reader/section_header.h"
#include "reader/stage_layout.h"
#include "services/access_service.h"
#include "services/asset_paths.h"
#include "services/content_service.h"
#include "services/reading_places.h"
#include "services/reading_preferences.h"
#include "ui/log_categories.h"
#include "ui/pages/reading_progress.h"
#include "ui/pages/section_links.h"
#include "ui/pages/section_view_items.h"

#include <QJSValue>
#include <QJsonArray>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype kPreviewLength = 200;
const QString kMarkNotSaved = u"未能保存读完标记：无法写入磁盘（可能已满）。标记已保留，会自动重试"_s;

// QML may hand over a JavaScript object as a QJSValue. It is unwrapped first, so that the map it
// yields meets the checks below; other types, null included, give no value.
std::optional<QJsonObject> objectOf(QVariant value)
{
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        value = value.value<QJSValue>().toVariant();
    if (value.metaType() == QMetaType::fromType<QJsonObject>())
        return value.toJsonObject();
    if (value.metaType() == QMetaType::fromType<QVariantMap>())
        return QJsonObject::fromVariantMap(value.toMap());
    return std::nullopt;
}

std::optional<QJsonObject> findSection(const QJsonObject &stageFile, const QString &sectionId)
{
    for (const QJsonValue &value : stageFile.value(QLatin1String("sections")).toArray()) {
        const QJsonValue id = value.toObject().value(QLatin1String("id"));
        // The id must be a string equal to the wanted one; the first match wins if the file
        // repeats it.
        if (id.isString() && id.toString() == sectionId)
            return value.toObject();
    }
    return std::nullopt;
}

void logParseError(const char *error, const QString &content)
{
    qCWarning(lcSectionPage) << "=== PARSE ERROR ===";
    qCWarning(lcSectionPage).noquote() << "Error:" << error;
    qCWarning(lcSectionPage) << "Stack: (not available)";
    qCWarning(lcSectionPage).noquote() << "Content length:" << content.size();
    qCWarning(lcSectionPage).noquote() << "Content preview:" << content.left(kPreviewLength);
}

} // namespace

SectionPageState::SectionPageState(QObject *parent)
    : QObject(parent)
    , m_cards(new SectionCardModel(this))
{
    connect(m_cards, &SectionCardModel::expansionChanged, this, &SectionPageState::rememberPlace);
    connect(m_cards, &SectionCardModel::expansionChanged, this, &SectionPageState::rememberOpenCards);
}

SectionPageState::~SectionPageState()
{
    // Scrolling alone doesn't store the place, so the last offset is saved here. m_cards can still
    // be read, because child objects are deleted later, in the QObject destructor.
    rememberPlace();
}

void SectionPageState::setFocusCard(int card)
{
    if (m_focusCard == card)
        return;
    m_focusCard = card;
    emit inputsChanged();
}

void SectionPageState::setStageId(const QString &stageId)
{
    if (m_stageId == stageId)
        return;
    m_stageId = stageId;
    emit inputsChanged();
}

void SectionPageState::setSectionId(const QString &sectionId)
{
    if (m_sectionId == sectionId)
        return;
    m_sectionId = sectionId;
    emit inputsChanged();
}

void SectionPageState::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    emit inputsChanged();
}

QVariant SectionPageState::sectionData() const
{
    return m_section ? QVariant(m_section->toVariantMap()) : QVariant();
}

void SectionPageState::setSectionData(const QVariant &sectionData)
{
    // Data that can't be read as an object clears the section, and load() then goes to the stage
    // file.
    m_section = objectOf(sectionData);
    emit inputsChanged();
}

bool SectionPageState::hasSubtitle() const
{
    return m_section && m_section->value(QLatin1String("subtitle")).isString();
}

QString SectionPageState::subtitle() const
{
    return field(QLatin1String("subtitle"));
}

QVariantList SectionPageState::presented() const
{
    if (!m_section)
        return {};
    return {QVariantMap{{QStringLiteral("heading"), m_title},
                        {QStringLiteral("subtitle"), subtitle()},
                        {QStringLiteral("content"), field(QLatin1String("content"))}}};
}

QString SectionPageState::field(QLatin1String key, const QString &fallback) const
{
    const QJsonValue value = m_section ? m_section->value(key) : QJsonValue();
    return value.isString() ? value.toString() : fallback;
}

void SectionPageState::componentComplete()
{
    // The inputs are all set by now; the page loads once, for them.
    if (m_started)
        return;
    m_started = true;
    load();
}

QCoro::Task<> SectionPageState::load()
{
    // An empty string counts as handed over and ends as NoContent; a missing or null content makes
    // the page read the stage file.
    const bool handedOver = m_section && m_section->contains(QLatin1String("content"))
        && !m_section->value(QLatin1String("content")).isNull();
    if (!handedOver) {
        QPointer self(this);
        try {
            const QJsonObject stageFile = co_await ContentService::loadJsonAsset(AssetPaths::stageFile(m_stageId));
            if (!self)
                co_return;
            // If the id is not found, or the load throws, m_section keeps what it had: show()
            // reports LoadFailed when that is nothing, and NoContent when it is an object without
            // content.
            if (std::optional<QJsonObject> found = findSection(stageFile, m_sectionId))
                m_section = std::move(found);
        } catch (const std::exception &error) {
            if (!self)
                co_return;
            qCWarning(lcSectionPage) << "The section could not be loaded:" << error.what();
        }
    }
    show();
}

void SectionPageState::show()
{
    const QString content = field(QLatin1String("content"));
    if (!m_section) {
        m_body = Body::LoadFailed;
    } else if (content.isEmpty()) {
        m_body = Body::NoContent;
    } else if (reader::isStopoverId(field(QLatin1String("id"), m_sectionId))) {
        m_stopoverItems = SectionViewItems::stopoverItems(content);
        m_body = Body::Stopover;
    } else {
        showCards(content);
    }
    // Has to follow the choice of m_body and the filling of m_cards, which it reads; the signals
    // come after it, so the view finds m_restoreOffset already set.
    restorePlace();
    emit contentChanged();
    emit shownTextChanged();
    if (m_section)
        findReadOn();
}

// Opens the cards as the reader left them (or the search result's card alone)
// and names this section the last one read.
void SectionPageState::restorePlace()
{
    if (m_body != Body::Cards && m_body != Body::Stopover)
        return;
    const std::optional<ReadingPlaces::Place> place = ReadingPlaces::placeOf(m_stageId, m_sectionId);
    if (m_focusCard >= 0) {
        m_cards->setExpanded(m_focusCard, true);
    } else {
        // The offset first: opening the cards remembers the place at once.
        if (place) {
            m_restoreOffset = place->offset;
            m_offset = place->offset;
        }
        openCards(place ? place->expanded : QList<bool>());
    }
    const QString title = field(QLatin1String("title"), m_title);
    const QString label = m_body == Body::Stopover ? title : m_sectionId + u' ' + title;
    ReadingPlaces::setLastSection({m_stageId, m_sectionId, label, m_offset});
}

// The cards open as the reader chose: all, those left open in any run, or those left
// open in this run (none on the first visit).
void SectionPageState::openCards(const QList<bool> &openThisRun)
{
    switch (ReadingPreferences::cards()) {
    case ReadingPreferences::Cards::Expanded:
        m_cards->setAllExpanded(true);
        return;
    case ReadingPreferences::Cards::Remembered: {
        // Starts with one closed state per present card; a stored index past the end is ignored.
        // With 3 cards and 0 and 4 stored, the states become open, closed, closed.
        QList<bool> open(m_cards->rowCount(), false);
        for (int index : ReadingPlaces::storedOpenCards(m_stageId, m_sectionId)) {
            if (index < open.size())
                open[index] = true;
        }
        m_cards->setExpandedStates(open);
        return;
    }
    case ReadingPreferences::Cards::Collapsed:
        m_cards->setExpandedStates(openThisRun);
        return;
    }
}

void SectionPageState::rememberOpenCards()
{
    // Under the other preferences the stored list stays as it was, so opening every card by
    // preference doesn't overwrite the reader's choice.
    if (m_body != Body::Cards || ReadingPreferences::cards() != ReadingPreferences::Cards::Remembered)
        return;
    QList<int> open;
    const QList<bool> states = m_cards->expandedStates();
    for (int index = 0; index < states.size(); ++index) {
        if (states[index])
            open.append(index);
    }
    // Compared first, so that restoring the same cards causes no write.
    if (open != ReadingPlaces::storedOpenCards(m_stageId, m_sectionId))
        ReadingPlaces::storeOpenCards(m_stageId, m_sectionId, open);
}

void SectionPageState::rememberPlace()
{
    if (m_body != Body::Cards && m_body != Body::Stopover)
        return;
    ReadingPlaces::remember(m_stageId, m_sectionId, {m_offset, m_cards->expandedStates()});
    std::optional<ReadingPlaces::LastSection> last = ReadingPlaces::lastSection();
    // Another section may have become the last one since, for example one opened from this page;
    // its entry must not be replaced, so this page updates just its own.
    if (last && last->stageId == m_stageId && last->sectionId == m_sectionId && last->offset != m_offset) {
        last->offset = m_offset;
        ReadingPlaces::setLastSection(*last);
    }
}

// The next section, the stopover or the next stage, from the stage file and the
// handbook index.
QCoro::Task<> SectionPageState::findReadOn()
{
    // A section handed over without a stage file leads nowhere; that is no error.
    const QString path = AssetPaths::stageFile(m_stageId);
    if (!ContentService::hasAsset(path))
        co_return;
    QPointer self(this);
    const QJsonObject stageFile = co_await ContentService::loadJsonAsset(path);
    if (!self)
        co_return;
    const reader::StageLayout layout = reader::layoutStage(stageFile);
    const reader::ReadOn next = reader::readOnAfter(layout, m_sectionId);
    const QJsonArray fileSections = stageFile.value(QLatin1String("sections")).toArray();
    switch (next.kind) {
    case reader::ReadOn::Kind::None:
        co_return;
    case reader::ReadOn::Kind::Section: {
        // next.position counts within layout.sections, not within the file's array; pageInputs()
        // makes the step to the file through filePosition.
        const reader::StageSection &section = layout.sections.at(next.position);
        m_readOn = {{u"label"_s, QStringLiteral("下一里")},
                    {u"title"_s, reader::isSectionNumber(section.id) ? section.id + u' ' + section.title : section.title},
                    {u"url"_s, QStringLiteral("SectionPage.qml")},
                    {u"inputs"_s, SectionLinks::pageInputs(m_stageId, section, false, fileSections)}};
        break;
    }
    case reader::ReadOn::Kind::Stopover:
        m_readOn = {{u"label"_s, QStringLiteral("驻足")},
                    {u"title"_s, layout.stopover->title},
                    {u"url"_s, QStringLiteral("SectionPage.qml")},
                    {u"inputs"_s, SectionLinks::pageInputs(m_stageId, *layout.stopover, true, fileSections)}};
        break;
    case reader::ReadOn::Kind::NextStage: {
        const QJsonObject index = co_await ContentService::loadJsonAsset(AssetPaths::index());
        // The second wait needs its own check, since the page can close during it too.
        if (!self)
            co_return;
        m_readOn = SectionLinks::nextStageLink(index, m_stageId);
        break;
    }
    }
    emit readOnChanged();
}

void SectionPageState::showCards(const QString &content)
{
    reader::ParseResult parsed;
    try {
        // A parse failure leaves the cards unset and ends in a body of its own, with the message
        // kept in m_parseError; show() still goes on to restorePlace(), which does nothing for
        // this body.
        parsed = reader::parseAll(content);
    } catch (const std::exception &error) {
        logParseError(error.what(), content);
        m_parseError = QString::fromLocal8Bit(error.what());
        m_body = Body::ParseError;
        return;
    }
    m_headerText = reader::headerText(field(QLatin1String("title"), m_title), subtitle(),
                                      field(QLatin1String("location")));
    QList<SectionPageCard> cards;
    m_sourceCards = reader::pageCards(parsed, m_stageId);
    for (const reader::SectionCard &card : std::as_const(m_sourceCards)) {
        // cards.size() before the append is the index of the card at hand, so m_answerCard becomes
        // that of the first Well card: 2 if two cards precede it. Later ones don't change it, as
        // it is then no longer negative.
        if (card.kind == reader::CardKind::Well && m_answerCard < 0)
            m_answerCard = int(cards.size());
        cards.append({card.icon, card.title, int(card.kind), SectionViewItems::cardItems(card)});
    }
    // One counter per source card, in the same order; showMore() relies on an index meaning the
    // same card in m_sourceCards, m_cardShown and the model.
    m_cardShown = QList<qsizetype>(m_sourceCards.size(), SectionViewItems::kShownStep);
    m_cards->setCards(std::move(cards));
    m_parsedCards = !parsed.sections.isEmpty();
    // Content without sections but with body text is kept whole as raw text; rawText() gives out
    // the part shown so far.
    if (!m_parsedCards && !parsed.body.isEmpty())
        m_rawText = content;
    m_body = Body::Cards;
}

void SectionPageState::updateProgress(double offset, double maxExtent)
{
    // An overscroll offset of -12 is stored as 0. m_offset is updated even when the page has no
    // room to scroll, in which case the progress keeps its value; 300 of 1200 gives 0.25.
    m_offset = std::max(0.0, offset);
    const std::optional<double> progress = readingProgress(offset, maxExtent);
    if (!progress || *progress == m_progress)
        return;
    m_progress = *progress;
    emit progressChanged();
}

QString SectionPageState::rawText() const
{
    return SectionViewItems::shownPart(m_rawText, m_plainShown).toString();
}

int SectionPageState::rawHidden() const
{
    return int(m_rawText.size() - SectionViewItems::shownPart(m_rawText, m_plainShown).size());
}

void SectionPageState::showMore(int card)
{
    // An index from 0 addresses a card; a negative one stands for the text outside the cards, raw
    // or stopover. An index past the last card is ignored.
    if (card >= 0 && card < m_sourceCards.size()) {
        m_cardShown[card] += SectionViewItems::kShownStep;
        m_cards->setItems(card, SectionViewItems::cardItems(m_sourceCards[card], m_cardShown[card]));
    } else if (card < 0) {
        m_plainShown += SectionViewItems::kShownStep;
        if (m_body == Body::Stopover)
            m_stopoverItems = SectionViewItems::stopoverItems(field(QLatin1String("content")), m_plainShown);
        emit shownTextChanged();
    }
}

QString SectionPageState::markedText() const
{
    // A section whose id is a number is named by it, others by their title, with the page title as
    // the fallback.
    const QString what = reader::isSectionNumber(m_sectionId) ? m_sectionId + u"里"_s : field("title"_L1, m_title);
    return what + u" 已标记为读完"_s;
}

void SectionPageState::markRead()
{
    // Starts the coroutine without waiting for it; the outcome arrives as markedRead or
    // markFailed, or not at all if the page closes first.
    markCurrentRead();
}

QCoro::Task<> SectionPageState::markCurrentRead()
{
    QPointer self(this);
    const bool stored = co_await AccessService::markRead(m_stageId, m_sectionId);
    if (!self)
        co_return;
    // The confirmation names the section: the button's words speak of the stage's way.
    if (stored)
        emit self->markedRead(self->markedText());
    else
        emit self->markFailed(kMarkNotSaved);
}
