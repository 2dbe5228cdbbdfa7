/*
 * Runs a delayed search over the handbook index and the reader's own answers and shapes the hits
 * for the view. setQuery() restarts a single-shot timer, its timeout calls search(), and search()
 * awaits both lookups before showHits() rebuilds groups, counts and flags together. m_generation
 * ties these steps: a new query or search raises it, and a result carrying an older number is
 * dropped. Hits are addressed by document number, and the number belongs to one of two indexes, so
 * open() goes with m_index and openAnswer() with m_answerIndex.
 */
#include "ui/pages/search_page_state.h"

#include "reader/section_header.h"
#include "reader/stage_layout.h"
#include "services/asset_paths.h"
#include "services/content_service.h"
#include "services/personal_record.h"
#include "services/search_history.h"
#include "ui/text/search_markup.h"
#include "ui/pages/section_links.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

constexpr int kTypingPauseMs = 200;

// A document without a stage id heads a group with its own title; the others share the title of
// their stage and so fall into one group.
QString groupTitle(const reader::SearchDocument &document)
{
    if (document.stageId.isEmpty())
        return document.title;
    return QStringLiteral("第 %1 程 · ").arg(reader::stageNumber(document.stageId)) + document.stageTitle;
}

QString hitTitle(const reader::SearchDocument &document)
{
    switch (document.kind) {
    case reader::SearchDocument::Kind::Section: return document.sectionId + u' ' + document.title;
    case reader::SearchDocument::Kind::Stopover: return QStringLiteral("驻足 · ") + document.title;
    default: return document.title;
    }
}

} // namespace

SearchPageState::SearchPageState(QObject *parent)
    : QObject(parent)
    , m_recent(SearchHistory::recent())
{
    m_delay.setSingleShot(true);
    m_delay.setInterval(kTypingPauseMs);
    connect(&m_delay, &QTimer::timeout, this, [this] { search(); });
    waitForIndex();
}

QCoro::Task<> SearchPageState::waitForIndex()
{
    QPointer self(this);
    SearchService::Index index = co_await SearchService::index();
    if (!self)
        co_return;
    m_index = std::move(index);
    emit readyChanged();
    // Covers a query typed before the index arrived: its timer may have run out already, and
    // search() returned without doing anything.
    if (!m_query.trimmed().isEmpty())
        search();
}

void SearchPageState::setQuery(const QString &query)
{
    if (m_query == query)
        return;
    m_query = query;
    emit queryChanged();
    ++m_generation; // whatever is running answers an older query
    // A blank query is answered at once with an empty result, which also ends the searching state
    // left by a search that was just outdated.
    if (m_query.trimmed().isEmpty()) {
        m_delay.stop();
        showHits({});
        return;
    }
    // start() on a running timer begins the pause anew: with 200 ms, keys at 0 and 150 ms lead to
    // one search at 350 ms.
    m_delay.start();
}

void SearchPageState::setHighlightColor(const QColor &color)
{
    if (m_highlightColor == color)
        return;
    m_highlightColor = color;
    emit resultsChanged();
}

void SearchPageState::setHighlightTextColor(const QColor &color)
{
    if (m_highlightTextColor == color)
        return;
    m_highlightTextColor = color;
    emit resultsChanged();
}

void SearchPageState::setDelayMs(int ms)
{
    if (m_delay.interval() == ms)
        return;
    m_delay.setInterval(ms);
    emit queryChanged();
}

QCoro::Task<> SearchPageState::search()
{
    if (!m_index)
        co_return; // searched once the index is there
    // Each run takes a number of its own. If it starts as 5 and the reader types on, m_generation
    // becomes 6, and the check after either co_await ends the run without touching the results.
    const quint64 generation = ++m_generation;
    m_searching = true;
    emit resultsChanged();
    QPointer self(this);
    QCoro::Task<QList<reader::SearchHit>> answer = SearchService::find(m_index, m_query);
    const QList<reader::SearchHit> hits = co_await answer;
    if (!self || generation != m_generation)
        co_return;
    // The personal record may not be open; the search then covers no answers and still shows the
    // handbook's hits.
    const QList<Answer> answers = PersonalRecord::isOpen() ? PersonalRecord::answers() : QList<Answer>();
    QCoro::Task<SearchService::AnswerHits> own = SearchService::findInAnswers(answers, m_query);
    const SearchService::AnswerHits ownHits = co_await own;
    if (!self || generation != m_generation)
        co_return;
    showHits(hits, ownHits);
}

QVariantMap SearchPageState::hitItem(const reader::SearchHit &hit, const QString &title, bool mine) const
{
    QStringList snippets;
    for (const reader::SearchSnippet &snippet : hit.snippets)
        snippets.append(SearchMarkup::html(snippet.text, snippet.highlights, m_highlightColor, m_highlightTextColor));
    return {{u"document"_s, hit.document},
            {u"title"_s, title},
            {u"count"_s, hit.count},
            {u"mine"_s, mine},
            {u"snippets"_s, snippets}};
}

void SearchPageState::showHits(const QList<reader::SearchHit> &hits, const SearchService::AnswerHits &answers)
{
    m_searching = false;
    m_groups.clear();
    m_hitCards.clear();
    m_hitCount = int(hits.size());
    m_totalCount = 0;
    QString currentGroup;
    QVariantMap group;
    QVariantList groupHits;
    int groupCount = 0;
    // Moves the collected hits into a finished group. With nothing collected it does nothing, so
    // no empty group appears, neither before the first hit nor for a reader without matching
    // answers.
    const auto closeGroup = [&] {
        if (groupHits.isEmpty())
            return;
        group.insert(u"hits"_s, groupHits);
        group.insert(u"count"_s, groupCount);
        m_groups.append(group);
        groupHits.clear();
        groupCount = 0;
    };
    for (const reader::SearchHit &hit : hits) {
        const reader::SearchDocument &document = m_index->document(hit.document);
        const QString title = groupTitle(document);
        // A group ends when the title changes, so hits of one stage must arrive next to each
        // other. Titles A, A, B with counts 2, 1, 4 give group A with count 3 and group B with
        // count 4; without own answers, m_totalCount is then 7 and m_hitCount 3.
        if (title != currentGroup || groupHits.isEmpty()) {
            closeGroup();
            currentGroup = title;
            group = {{u"title"_s, title}};
        }
        groupHits.append(hitItem(hit, hitTitle(document), false));
        m_hitCards.insert(hit.document, hit.card);
        groupCount += hit.count;
        m_totalCount += hit.count;
    }
    closeGroup();
    // The reader's own words come after the handbook's, in a group of their own.
    m_answerIndex = answers.index;
    for (const reader::SearchHit &hit : answers.hits) {
        const reader::SearchDocument &document = m_answerIndex->document(hit.document);
        groupHits.append(hitItem(hit, document.title, true));
        groupCount += hit.count;
        m_totalCount += hit.count;
    }
    // The heading is set after the loop because closeGroup() adds the hits and their count to
    // whatever group holds then.
    group = {{u"title"_s, u"我的回答"_s}, {u"mine"_s, true}};
    closeGroup();
    m_hitCount += int(answers.hits.size());
    m_noMatch = m_hitCount == 0 && m_index && !m_query.trimmed().isEmpty();
    emit resultsChanged();
}

void SearchPageState::open(int document)
{
    if (!m_index || document < 0 || document >= m_index->size())
        return;
    rememberQuery();
    openDocument(document);
}

void SearchPageState::openAnswer(int document)
{
    if (!m_answerIndex || document < 0 || document >= m_answerIndex->size())
        return;
    rememberQuery();
    const reader::SearchDocument &found = m_answerIndex->document(document);
    openSection(found.stageId, found.sectionId, {{u"focusAnswer"_s, true}});
}

QCoro::Task<> SearchPageState::openDocument(int document)
{
    const reader::SearchDocument found = m_index->document(document);
    const int card = m_hitCards.value(document, -1);
    switch (found.kind) {
    case reader::SearchDocument::Kind::Preface:
        emit openRequested(QStringLiteral("PrefacePage.qml"), {{u"highlightQuery"_s, m_query}});
        co_return;
    case reader::SearchDocument::Kind::Conclusion:
        emit openRequested(QStringLiteral("ConclusionPage.qml"), {{u"highlightQuery"_s, m_query}});
        co_return;
    default:
        break;
    }
    openSection(found.stageId, found.sectionId, {{u"focusCard"_s, card}, {u"highlightQuery"_s, m_query}});
}

// The arguments are taken by value, since the coroutine uses them after the wait, when the
// caller's objects may be gone.
QCoro::Task<> SearchPageState::openSection(QString stageId, QString sectionId, QVariantMap extraInputs)
{
    QPointer self(this);
    const QJsonObject stageFile = co_await ContentService::loadJsonAsset(AssetPaths::stageFile(stageId));
    if (!self)
        co_return;
    std::optional<QVariantMap> inputs = SectionLinks::inputsFor(stageFile, stageId, sectionId);
    if (!inputs)
        co_return;
    inputs->insert(extraInputs);
    emit openRequested(QStringLiteral("SectionPage.qml"), *inputs);
}

void SearchPageState::rememberQuery()
{
    // Outer blanks go and inner runs shrink to one space, so "  a   b " is remembered as "a b".
    const QString query = m_query.simplified();
    if (query.isEmpty())
        return;
    m_recent = SearchHistory::remember(m_recent, query);
    emit recentSearchesChanged();
}

void SearchPageState::clearRecentSearches()
{
    m_recent.clear();
    SearchHistory::clear();
    emit recentSearchesChanged();
}
