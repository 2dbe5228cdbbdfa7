#pragma once

#include "services/search_service.h"

#include <QColor>
#include <QHash>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The search page: waits for the run's index, searches a moment after the reader
// stops typing, groups the hits by stage in reading order and opens a hit's page
// with its card open and its words marked. Remembers recent searches on this device.
class SearchPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY resultsChanged)
    // [{title, count, mine, hits: [{document, title, count, mine, snippets: [rich text]}]}]: the
    // handbook's by stage in reading order, then the reader's own answers (mine) in one group.
    Q_PROPERTY(QVariantList groups READ groups NOTIFY resultsChanged)
    Q_PROPERTY(int hitCount READ hitCount NOTIFY resultsChanged)
    Q_PROPERTY(int totalCount READ totalCount NOTIFY resultsChanged)
    // A finished search for words that occur nowhere (all of them in one section).
    Q_PROPERTY(bool noMatch READ noMatch NOTIFY resultsChanged)
    Q_PROPERTY(QStringList recentSearches READ recentSearches NOTIFY recentSearchesChanged)
    // Behind the found words of a snippet, and their text.
    Q_PROPERTY(QColor highlightColor READ highlightColor WRITE setHighlightColor NOTIFY resultsChanged)
    Q_PROPERTY(QColor highlightTextColor READ highlightTextColor WRITE setHighlightTextColor NOTIFY resultsChanged)
    Q_PROPERTY(int delayMs READ delayMs WRITE setDelayMs NOTIFY queryChanged)

public:
    explicit SearchPageState(QObject *parent = nullptr);

    QString query() const { return m_query; }
    void setQuery(const QString &query);
    bool ready() const { return m_index != nullptr; }
    bool searching() const { return m_searching; }
    QVariantList groups() const { return m_groups; }
    int hitCount() const { return m_hitCount; }
    int totalCount() const { return m_totalCount; }
    bool noMatch() const { return m_noMatch; }
    QStringList recentSearches() const { return m_recent; }
    QColor highlightColor() const { return m_highlightColor; }
    QColor highlightTextColor() const { return m_highlightTextColor; }
    void setHighlightTextColor(const QColor &color);
    void setHighlightColor(const QColor &color);
    int delayMs() const { return m_delay.interval(); }
    void setDelayMs(int ms);

    // Opens a hit: openRequested follows with the page and its inputs.
    Q_INVOKABLE void open(int document);
    // Opens the section of an answer found (a hit marked mine) at its answer.
    Q_INVOKABLE void openAnswer(int document);
    Q_INVOKABLE void rememberQuery();
    Q_INVOKABLE void clearRecentSearches();

signals:
    void queryChanged();
    void readyChanged();
    void resultsChanged();
    void recentSearchesChanged();
    void openRequested(const QString &page, const QVariantMap &inputs);

private:
    QCoro::Task<> waitForIndex();
    QCoro::Task<> search();
    QCoro::Task<> openDocument(int document);
    QCoro::Task<> openSection(QString stageId, QString sectionId, QVariantMap extraInputs);
    void showHits(const QList<reader::SearchHit> &hits, const SearchService::AnswerHits &answers = {});
    QVariantMap hitItem(const reader::SearchHit &hit, const QString &title, bool mine) const;

    QString m_query;
    SearchService::Index m_index;
    SearchService::Index m_answerIndex; // of the answers searched last
    QTimer m_delay;
    quint64 m_generation = 0;
    bool m_searching = false;
    QVariantList m_groups;
    QHash<int, int> m_hitCards; // document -> the card of its first occurrence
    int m_hitCount = 0;
    int m_totalCount = 0;
    bool m_noMatch = false;
    QStringList m_recent;
    QColor m_highlightColor = QColor(0xF3, 0xD9, 0xA8);
    QColor m_highlightTextColor = QColor(0x1F, 0x1B, 0x16);
};
