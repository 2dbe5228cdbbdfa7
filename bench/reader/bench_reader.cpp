// Parse throughput of section text. The section page parses its text again on every
// scroll update, so the parse must stay linear in the text length, also for texts
// built to defeat it, and a repeated text must come from the cache.

#include "reader/language_runs.h"
#include "reader/section_parser.h"
#include "reader/stage_layout.h"
#include "reader/table_blocks.h"

#include <benchmark/benchmark.h>

namespace {

// One realistic section: header, lead, the seven cards with verses, walker
// entries, a table and Greek and Hebrew words. Longer texts are the same section
// with longer cards (more paragraphs, verses, entries and table rows), so that the
// whole text is parsed, not just its first headings.
QString realisticText(qsizetype units)
{
    const QString core = u"管家不是主人。我们手里的一切，都是托付。“管家”原文是 οἰκονόμος，意思是管理一家的人。\n"_qs;
    const QString lamp = u"📖 路加福音 16:2 “把你所经管的交代明白，因你不能再作我的管家。”\n"
                         u"【解读】交账不是惩罚，而是管家身份的记号。\n\n"_qs;
    const QString fellow = u"🚶同是路人①：一位做餐饮的弟兄，三年里关了两家店，第三家才站住。\n"_qs;
    const QString footprint = u"👣过来人②：我曾以为公司是我的，后来学会了每月和同工一起交账。\n"_qs;
    const QString question = u"你手里最放不下的是什么？安息日 שַׁבָּת 对你意味着什么？\n"_qs;
    const QString row = u"成长|为谁做？|列出三位要感谢的人\n"_qs;
    const QString road = u"今天，列出三样你以为属于自己的东西。\n"_qs;
    const QString notes = u"分享时请隐去姓名和公司名称。\n"_qs;
    const qsizetype perRound = core.size() + lamp.size() + fellow.size() + footprint.size() + question.size()
        + row.size() + road.size() + notes.size();
    const qsizetype rounds = qMax<qsizetype>(1, units / perRound);
    return u"3.1里 · 主人的账本\n（我们所有的都是托付）\n📍 城中的写字楼\n\n一段引子。\n\n🔦【核心视角】\n"_qs
        + core.repeated(rounds) + u"\n💡【路上的灯】\n"_qs + lamp.repeated(rounds) + u"🚶 同是路人\n"_qs
        + fellow.repeated(rounds) + u"\n👣【过来人的脚印】\n"_qs + footprint.repeated(rounds) + u"\n🌊 井边叩问\n"_qs
        + question.repeated(rounds) + u"📊TBLSTART\n阶段|要问的问题|一小步\n"_qs + row.repeated(rounds)
        + u"📊TBLEND\n\n🗺 今日当行的路\n"_qs + road.repeated(rounds) + u"\n\u26A0\uFE0F 行者须知\n"_qs
        + notes.repeated(rounds);
}

// Heading variants cut short by one character: every pattern search keeps finding
// candidates that fail.
QString nearMissText(qsizetype units)
{
    const QString line = u"🔦核心视 💡【路上的 🚶同是路 👣过来 🌊井边叩 🗺今日当行的 \u26A0\uFE0F行者须 【行者须知 季度复盘模\n"_qs;
    QString text = u"🔦 核心视角\n"_qs;
    while (text.size() < units)
        text += line;
    return text;
}

// Many start markers and never an end marker.
QString unclosedTableText(qsizetype units)
{
    const QString block = u"📊TBLSTART\n甲|乙|丙\n1|2|3 📊TBLEND（不在行首，不算）\n"_qs;
    QString text = u"🌊 井边叩问\n"_qs;
    while (text.size() < units)
        text += block;
    return text;
}

// Thousands of walker entries, numbered and not, with duplicates.
QString entryMarkerText(qsizetype units)
{
    const QString entries = u"👣过来人①：一。\n👣过来人：二。\n👣👣过来人⑩· 三。\n👣过来人②：\n"_qs;
    QString text = u"👣 【过来人的脚印】\n"_qs;
    while (text.size() < units)
        text += entries;
    return text;
}

void reportThroughput(benchmark::State &state, const QString &text)
{
    // Bytes of the text as UTF-8, the size of the content file it came from.
    state.SetBytesProcessed(int64_t(state.iterations()) * text.toUtf8().size());
    state.counters["utf16_units"] = double(text.size());
}

template <QString (*Make)(qsizetype)>
void BM_Parse(benchmark::State &state)
{
    const QString text = Make(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(reader::parseSection(text));
    reportThroughput(state, text);
}

void BM_ParseCacheHit(benchmark::State &state)
{
    const QString text = realisticText(state.range(0));
    reader::parseAll(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(reader::parseAll(text));
    reportThroughput(state, text);
}

// An equal text in another string each time, as when a page reloads its section:
// the cache compares the contents.
void BM_ParseCacheHitByContent(benchmark::State &state)
{
    const QString text = realisticText(state.range(0));
    const QString copies[2] = {QString(text.constData(), text.size()), QString(text.constData(), text.size())};
    reader::parseAll(text);
    int turn = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(reader::parseAll(copies[turn ^= 1]));
    reportThroughput(state, text);
}

template <QString (*Make)(qsizetype)>
void BM_BodyItems(benchmark::State &state)
{
    const QString text = Make(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(reader::bodyItems(text, reader::TableVariant::SectionCard));
    reportThroughput(state, text);
}

void BM_LanguageRuns(benchmark::State &state)
{
    const QString text = realisticText(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(reader::splitTextByLanguage(text));
    reportThroughput(state, text);
}

void BM_DerivedStopover(benchmark::State &state)
{
    const QString text = realisticText(state.range(0)) + u"第三程驻足｜回望\n停一停"_qs;
    for (auto _ : state)
        benchmark::DoNotOptimize(reader::derivedStopover(text));
    reportThroughput(state, text);
}

constexpr int64_t kSmall = 4 << 10;  // a typical section, in UTF-16 units
constexpr int64_t kLarge = 1 << 20;

} // namespace

BENCHMARK(BM_Parse<realisticText>)->Name("parse/realistic")->Arg(kSmall)->Arg(64 << 10)->Arg(kLarge);
BENCHMARK(BM_Parse<nearMissText>)->Name("parse/near_miss_headings")->Arg(kSmall)->Arg(64 << 10)->Arg(kLarge);
BENCHMARK(BM_Parse<unclosedTableText>)->Name("parse/unclosed_tables")->Arg(kSmall)->Arg(64 << 10)->Arg(kLarge);
BENCHMARK(BM_Parse<entryMarkerText>)->Name("parse/entry_markers")->Arg(kSmall)->Arg(64 << 10)->Arg(kLarge);
BENCHMARK(BM_ParseCacheHit)->Name("parse/cache_hit")->Arg(kSmall)->Arg(kLarge);
BENCHMARK(BM_ParseCacheHitByContent)->Name("parse/cache_hit_equal_copy")->Arg(kSmall)->Arg(kLarge);
BENCHMARK(BM_BodyItems<realisticText>)->Name("blocks/realistic")->Arg(kSmall)->Arg(kLarge);
BENCHMARK(BM_BodyItems<unclosedTableText>)->Name("blocks/unclosed_tables")->Arg(kSmall)->Arg(kLarge);
BENCHMARK(BM_LanguageRuns)->Name("runs/realistic")->Arg(kSmall)->Arg(kLarge);
BENCHMARK(BM_DerivedStopover)->Name("stage/derived_stopover")->Arg(kSmall)->Arg(kLarge);

BENCHMARK_MAIN();
