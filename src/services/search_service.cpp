/*
 * Builds and queries search indexes over the handbook and over the reader's answers. Handbook
 * files are first read into a map of path to text, which a worker then parses into an index shared
 * by later searches. An answer search instead builds a fresh index each time and hands it back
 * with its hits.
 */
#include "services/search_service.h"

#include "platform/platform.h"
#include "reader/search_documents.h"
#include "reader/stage_layout.h"
#include "services/asset_paths.h"
#include "services/log_categories.h"

#include <QCoro/QCoroFuture>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtConcurrent/QtConcurrentRun>

#include <optional>

namespace {

// A missing file, broken JSON and a JSON value that is no object all come out as an empty object,
// which callers treat as nothing to add.
QJsonObject objectOf(const QHash<QString, QString> &files, const QString &path)
{
    const auto found = files.constFind(path);
    return found == files.constEnd() ? QJsonObject() : QJsonDocument::fromJson(found->toUtf8()).object();
}

// Both reading and indexing take their stages from here, so the paths they derive from the ids
// agree.
QList<QJsonObject> stageEntries(const QJsonObject &index)
{
    QList<QJsonObject> entries;
    for (const QJsonValue &value : index.value(QLatin1String("stages")).toArray()) {
        const QJsonObject entry = value.toObject();
        if (entry.value(QLatin1String("id")).isString())
            entries.append(entry);
    }
    return entries;
}

// Runs on the worker, so it works only on the texts handed to it. The result is const because
// several searches may use it at once.
std::shared_ptr<const reader::SearchIndex> buildShared(const QHash<QString, QString> &files)
{
    QElapsedTimer timer;
    timer.start();
    auto index = std::make_shared<const reader::SearchIndex>(SearchService::buildIndex(files));
    qCDebug(lcSearch) << "Index of" << index->size() << "documents built in" << timer.elapsed() << "ms";
    return index;
}

} // namespace

QHash<QString, QString> SearchService::readHandbook()
{
    AssetSource &assets = Platform::current().assets();
    QHash<QString, QString> files;
    const auto read = [&](const QString &path) {
        const AssetSource::Text text = assets.load(path);
        if (text.ok)
            files.insert(path, text.text);
        else
            qCWarning(lcSearch).noquote() << "Not searchable:" << text.error;
    };
    // The index file has to be read first: the loop below finds the stage ids in the text just
    // stored in `files`.
    read(AssetPaths::index());
    for (const QJsonObject &entry : stageEntries(objectOf(files, AssetPaths::index())))
        read(AssetPaths::stageFile(entry.value(QLatin1String("id")).toString()));
    read(AssetPaths::preface());
    read(AssetPaths::conclusion());
    return files;
}

reader::SearchIndex SearchService::buildIndex(const QHash<QString, QString> &files)
{
    reader::SearchIndex index;
    const QJsonObject preface = objectOf(files, AssetPaths::preface());
    if (!preface.isEmpty())
        index.add(reader::prefaceDocument(preface));
    // Documents are added in reading order: preface, stages as the index file lists them,
    // conclusion.
    for (const QJsonObject &entry : stageEntries(objectOf(files, AssetPaths::index()))) {
        const QString path = AssetPaths::stageFile(entry.value(QLatin1String("id")).toString());
        for (reader::SearchDocument &document : reader::stageDocuments(objectOf(files, path), entry))
            index.add(std::move(document));
    }
    const QJsonObject conclusion = objectOf(files, AssetPaths::conclusion());
    if (!conclusion.isEmpty())
        index.add(reader::conclusionDocument(conclusion));
    return index;
}

QCoro::Task<SearchService::Index> SearchService::index()
{
    // The files are read here, on the GUI thread, where the asset source lives;
    // parsing and folding them is the worker's.
    static std::optional<QFuture<Index>> build;
    // Nothing is awaited between this test and the assignment, so a second call on the GUI thread
    // finds the future already set and joins the same build. The finished index stays for the rest
    // of the run.
    if (!build)
        build = QtConcurrent::run(buildShared, readHandbook());
    co_return co_await *build;
}

QCoro::Task<QList<reader::SearchHit>> SearchService::find(Index index, QString query)
{
    // Without an index the answer is no hits, and no worker is started.
    if (!index)
        co_return {};
    // Named, not a temporary inside the co_await: g++ 12 destroys such a temporary's
    // captures twice.
    const QFuture<QList<reader::SearchHit>> answer = QtConcurrent::run([index, query] { return index->find(query); });
    co_return co_await answer;
}

reader::SearchIndex SearchService::answerIndex(const QList<Answer> &answers)
{
    reader::SearchIndex index;
    for (const Answer &answer : answers) {
        reader::SearchDocument document;
        document.stageId = answer.stageId;
        document.sectionId = answer.sectionId;
        document.title = answer.title;
        document.passages = {{-1, answer.text}};
        index.add(std::move(document));
    }
    return index;
}

QCoro::Task<SearchService::AnswerHits> SearchService::findInAnswers(QList<Answer> answers, QString query)
{
    // The captures are copies, so the worker does not depend on this coroutine's parameters.
    const QFuture<AnswerHits> found = QtConcurrent::run([answers, query] {
        auto index = std::make_shared<const reader::SearchIndex>(answerIndex(answers));
        // The search must come before the return, which moves `index` away and leaves it null.
        QList<reader::SearchHit> hits = index->find(query);
        return AnswerHits{std::move(index), std::move(hits)};
    });
    co_return co_await found;
}
