// The handbook search over the sample handbook and over one twenty times its size
// (the sample's stages repeated as stages 1 to 480): building the index, and
// queries of 1, 2 and 4 characters. The reference is the least any scan costs: one
// plain search through the raw files, with no folding and no grouping.

#include "services/search_service.h"

#include "services/asset_paths.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// Gives an empty string when the file cannot be opened; for index.json that parses to an empty
// object, so the handbook then has no stages.
QString readAsset(const QString &name)
{
    QFile file(QStringLiteral(SOLVANE_ASSETS_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The sample's files, its stages repeated `times` times under new ids.
QHash<QString, QString> handbook(int times)
{
    const QJsonObject sampleIndex = QJsonDocument::fromJson(readAsset(u"index.json"_s).toUtf8()).object();
    const QJsonArray sampleStages = sampleIndex.value("stages"_L1).toArray();
    QHash<QString, QString> files{{AssetPaths::preface(), readAsset(u"preface.json"_s)},
                                  {AssetPaths::conclusion(), readAsset(u"conclusion.json"_s)}};
    QJsonArray stages;
    for (int round = 0; round < times; ++round) {
        for (qsizetype i = 0; i < sampleStages.size(); ++i) {
            QJsonObject entry = sampleStages.at(i).toObject();
            const QString sampleId = entry.value("id"_L1).toString();
            // Numbers run on across the rounds: with 24 sample stages, round 1 and i = 0 give 1 *
            // 24 + 0 + 1 = 25, so stage_25. The width 2 is a minimum: 1 becomes stage_01, while
            // 480 keeps its three digits.
            const QString id = QStringLiteral("stage_%1").arg(round * sampleStages.size() + i + 1, 2, 10, QLatin1Char('0'));
            entry.insert("id"_L1, id);
            stages.append(entry);
            // The key must carry the same id as the index entry; the text under it stays that of
            // the sample stage.
            files.insert(QStringLiteral("assets/data/%1.json").arg(id), readAsset(sampleId + u".json"_s));
        }
    }
    QJsonObject index = sampleIndex;
    index.insert("stages"_L1, stages);
    files.insert(AssetPaths::index(), QString::fromUtf8(QJsonDocument(index).toJson()));
    return files;
}

// Makes each size once and keeps it for the whole run. The reference points into the hash and
// holds only until another size is inserted, so use it at once.
const QHash<QString, QString> &files(int times)
{
    static QHash<int, QHash<QString, QString>> made;
    if (!made.contains(times))
        made.insert(times, handbook(times));
    return made[times];
}

const reader::SearchIndex &index(int times)
{
    // Held through a pointer so that the returned reference stays good when the hash grows and
    // moves its entries.
    static QHash<int, std::shared_ptr<reader::SearchIndex>> built;
    if (!built.contains(times))
        built.insert(times, std::make_shared<reader::SearchIndex>(SearchService::buildIndex(files(times))));
    return *built[times];
}

qsizetype textBytes(int times)
{
    qsizetype bytes = 0;
    // QString stores UTF-16, so each unit counts two bytes.
    for (const QString &text : files(times))
        bytes += text.size() * 2;
    return bytes;
}

const QString kQueries[] = {u"光"_qs, u"光阴"_qs, u"爱惜光阴"_qs};

void BM_BuildIndex(benchmark::State &state)
{
    const int times = int(state.range(0));
    // Reads the files before the clock starts, so the first iteration does not pay for it.
    files(times);
    qsizetype memory = 0;
    for (auto _ : state) {
        const reader::SearchIndex built = SearchService::buildIndex(files(times));
        memory = built.memoryBytes();
        benchmark::DoNotOptimize(memory);
    }
    state.counters["index_MB"] = double(memory) / (1 << 20);
    state.counters["index_per_text"] = double(memory) / double(textBytes(times));
}

void BM_Query(benchmark::State &state)
{
    const int times = int(state.range(0));
    const QString &query = kQueries[state.range(1)];
    const reader::SearchIndex &built = index(times);
    qsizetype hits = 0;
    for (auto _ : state) {
        hits = built.find(query).size();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["sections"] = double(hits);
}

// The reference: every occurrence in the raw files, nothing else.
void BM_ReferenceScan(benchmark::State &state)
{
    const int times = int(state.range(0));
    const QString &query = kQueries[state.range(1)];
    QString all;
    for (const QString &text : files(times))
        all += text;
    for (auto _ : state) {
        qsizetype count = 0;
        // Goes on behind each match, so matches never overlap: a hit at 10 for a two-character
        // query continues at 12. An empty query would never move on.
        for (qsizetype at = all.indexOf(query); at >= 0; at = all.indexOf(query, at + query.size()))
            ++count;
        benchmark::DoNotOptimize(count);
    }
}

} // namespace

BENCHMARK(BM_BuildIndex)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);
// Six runs: the first argument is the size, the second a position in kQueries, so a new query
// needs its position added here and below.
BENCHMARK(BM_Query)->ArgsProduct({{1, 20}, {0, 1, 2}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceScan)->ArgsProduct({{1, 20}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
