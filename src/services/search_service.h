#pragma once

#include "reader/search_index.h"
#include "services/answers.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>

#include <memory>

// The handbook search. The index is built once per run, on a worker thread, from
// the handbook as the program loaded it (the assets beside the program, else the
// built-in copy); queries run on a worker thread too, so typing never waits.
class SearchService
{
public:
    using Index = std::shared_ptr<const reader::SearchIndex>;

    // The run's index; the first call starts the build and every caller awaits it.
    static QCoro::Task<Index> index();
    static QCoro::Task<QList<reader::SearchHit>> find(Index index, QString query);

    // The reader's own answers as a search of their own, one document per section
    // (its answer the only passage), in the order given.
    static reader::SearchIndex answerIndex(const QList<Answer> &answers);
    // The answers holding every word of the query, searched on a worker thread; the
    // hits' documents are in the index given back.
    struct AnswerHits
    {
        Index index;
        QList<reader::SearchHit> hits;
    };
    static QCoro::Task<AnswerHits> findInAnswers(QList<Answer> answers, QString query);

    // The texts of the handbook files by asset path: the index file, the stage
    // files it names, the preface and the conclusion. Missing files are left out.
    static QHash<QString, QString> readHandbook();
    // The index over those texts (JSON parsing included); a file that cannot be
    // read as a JSON object adds nothing.
    static reader::SearchIndex buildIndex(const QHash<QString, QString> &files);
};
