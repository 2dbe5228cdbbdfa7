/*
 * Turns a section's text into cards in three steps: findHeadings() locates the earliest heading of
 * each kind, preambleOf() sorts the lines before the first one, and sectionBlocks() cuts the rest
 * at the headings. parseSection() joins the results and rewrites walker blocks by way of
 * walkerEntries(). The later steps expect the headings in ascending order, as findHeadings()
 * returns them. The intermediate results are largely views, so the parsed text has to outlive
 * them; the finished cards own their strings. parseAll() puts a cache in front.
 */
#include "reader/section_parser.h"

#include "reader/ecma.h"

#include <QHash>
#include <QStringBuilder>

#include <array>
#include <bitset>
#include <optional>

namespace reader {

namespace {

constexpr QStringView kCircledDigits = u"①②③④⑤⑥⑦⑧⑨⑩";

// Group 2 is the optional circled digit, and the match ends after the colon or dot and the spaces
// behind it, where the value begins. Any kind but Footprints gets the 🚶 expression, so callers
// pass walker kinds only.
const ecma::Regex &entryExpression(CardKind kind)
{
    static const ecma::Regex footprints(u"(👣👣|👣)过来人([①②③④⑤⑥⑦⑧⑨⑩]?)\\s*[：:·]\\s*");
    static const ecma::Regex fellows(u"(🚶🚶|🚶)同是路人([①②③④⑤⑥⑦⑧⑨⑩]?)\\s*[：:·]\\s*");
    return kind == CardKind::Footprints ? footprints : fellows;
}

// The rewritten lines carry the doubled symbol, even where the entry was written with a single
// one.
QStringView entryPrefix(CardKind kind)
{
    return kind == CardKind::Footprints ? QStringView(u"👣👣 过来人") : QStringView(u"🚶🚶 同是路人");
}

// A walker block whose first line is itself an entry keeps it.
bool keepsHeadingLine(CardKind kind, QStringView firstLine)
{
    if (kind == CardKind::Footprints)
        return firstLine.startsWith(u"👣👣") || firstLine.startsWith(u"👣过来人");
    if (kind == CardKind::FellowWalkers)
        return firstLine.startsWith(u"🚶🚶") || firstLine.startsWith(u"🚶同是路人");
    return false;
}

bool isHeaderLine(QStringView line)
{
    return line.contains(u"里 \u00B7") || line.startsWith(u'（') || line.contains(u"📍");
}

// One line per key, the unnumbered entry first, then ① to ⑩; a later entry with
// the same key wins. Text before the first entry is dropped.
QString rewriteEntries(CardKind kind, QStringView blockText)
{
    std::array<std::optional<QStringView>, 11> values; // 0: unnumbered, 1..10: ① to ⑩
    bool any = false;
    for (const WalkerEntry &entry : walkerEntries(kind, blockText)) {
        if (entry.value.isEmpty())
            continue;
        // Slot 0 is the unnumbered entry; for ② indexOf() gives 1, so it goes to slot 2. Assigning
        // again is what lets a later entry win.
        values[entry.key == u"0" ? 0 : kCircledDigits.indexOf(entry.key) + 1] = entry.value;
        any = true;
    }
    // With no value to list, the block is kept as written instead of becoming an empty card.
    if (!any)
        return blockText.toString();
    const QStringView prefix = entryPrefix(kind);
    QStringList lines;
    if (values[0])
        lines.append(QString(prefix % u"：" % *values[0]));
    for (qsizetype key = 1; key < qsizetype(values.size()); ++key) {
        if (values[key])
            lines.append(QString(prefix % kCircledDigits.sliced(key - 1, 1) % u"：" % *values[key]));
    }
    return lines.join(u'\n');
}

struct PatternRef
{
    QStringView pattern;
    CardKind kind;
};

// Packs two code units into one hash key, the first in the upper 16 bits, so different pairs
// cannot collide as keys.
constexpr quint32 pairKey(char16_t first, char16_t second)
{
    return quint32(first) << 16 | second;
}

// Two filters for findHeadings(): the bit set rejects most positions without hashing. Many emoji
// share their first surrogate, so the map is keyed by the first two code units.
struct HeadingPatterns
{
    std::bitset<0x10000> leads; // first code units of all patterns
    QHash<quint32, QList<PatternRef>> byLeadPair;
};

// Every pattern is at least two code units long.
const HeadingPatterns &headingPatterns()
{
    static const HeadingPatterns patterns = [] {
        HeadingPatterns result;
        for (const CardKindInfo &info : cardKinds()) {
            for (QStringView pattern : info.patterns) {
                result.leads.set(pattern[0].unicode());
                result.byLeadPair[pairKey(pattern[0].unicode(), pattern[1].unicode())].append({pattern, info.kind});
            }
        }
        return result;
    }();
    return patterns;
}

} // namespace

QList<FoundHeading> findHeadings(QStringView text)
{
    // One pass over the text instead of one search per pattern: at each position
    // that can start a pattern, try the patterns that begin with its two code units.
    // The first position where a kind matches is its earliest occurrence.
    const HeadingPatterns &patterns = headingPatterns();
    // Indexed by the numeric value of CardKind, which must therefore stay below 7. -1 marks a kind
    // not found yet.
    std::array<qsizetype, 7> earliest;
    earliest.fill(-1);
    qsizetype remaining = qsizetype(earliest.size());
    // Stops one short of the end because a pair is read at i, and ends early once all seven slots
    // are filled.
    for (qsizetype i = 0; i + 1 < text.size() && remaining > 0; ++i) {
        const char16_t lead = text[i].unicode();
        if (!patterns.leads.test(lead))
            continue;
        const auto candidates = patterns.byLeadPair.constFind(pairKey(lead, text[i + 1].unicode()));
        if (candidates == patterns.byLeadPair.cend())
            continue;
        for (const PatternRef &ref : *candidates) {
            qsizetype &at = earliest[size_t(ref.kind)];
            // Leaves a kind alone once it is found, so a repeated heading neither moves it nor
            // lowers remaining twice.
            if (at < 0 && text.sliced(i).startsWith(ref.pattern)) {
                at = i;
                --remaining;
            }
        }
    }
    QList<FoundHeading> found;
    for (const CardKindInfo &info : cardKinds()) {
        if (earliest[size_t(info.kind)] >= 0)
            found.append({info.kind, earliest[size_t(info.kind)]});
    }
    // Stable, so two kinds matching at the same index keep the order of cardKinds(). The first of
    // them then gets an empty block, which parseSection() skips.
    std::stable_sort(found.begin(), found.end(),
                     [](const FoundHeading &a, const FoundHeading &b) { return a.index < b.index; });
    return found;
}

Preamble preambleOf(QStringView text, const QList<FoundHeading> &headings)
{
    Preamble result;
    if (headings.isEmpty() || headings.first().index == 0)
        return result;
    for (QStringView line : ecma::splitLines(ecma::trimmed(text.first(headings.first().index)))) {
        line = ecma::trimmed(line);
        // Tested first, so a line that qualifies as a header goes to the body even when it stands
        // between lead paragraphs.
        if (isHeaderLine(line))
            result.headerLines.append(line.toString());
        else if (!line.isEmpty())
            result.leadParagraphs.append(line.toString());
    }
    return result;
}

// Each block ends where the next heading starts, the last one at the end of the text. A heading
// line with nothing below it leaves the block's text empty, unless it is a walker line that is
// kept.
QList<SectionBlock> sectionBlocks(QStringView text, const QList<FoundHeading> &headings)
{
    QList<SectionBlock> blocks;
    for (qsizetype i = 0; i < headings.size(); ++i) {
        const FoundHeading &h = headings[i];
        const qsizetype end = i + 1 < headings.size() ? headings[i + 1].index : text.size();
        SectionBlock block{h, text.sliced(h.index, end - h.index), {}, false};
        const QStringView trimmed = ecma::trimmed(block.raw);
        const qsizetype newline = trimmed.indexOf(u'\n');
        block.headingLineKept = keepsHeadingLine(h.kind, newline < 0 ? trimmed : trimmed.first(newline));
        if (block.headingLineKept)
            block.text = trimmed;
        else if (newline >= 0)
            block.text = ecma::trimmed(trimmed.sliced(newline + 1));
        blocks.append(block);
    }
    return blocks;
}

QList<WalkerEntry> walkerEntries(CardKind kind, QStringView blockText)
{
    // Each entry's value runs to the start of the next match, so an entry is
    // completed when the next one is found.
    QList<WalkerEntry> entries;
    qsizetype valueStart = 0;
    // Does nothing before the first match, which is how text ahead of the first entry ends up in
    // no value.
    auto closeLast = [&](qsizetype valueEnd) {
        if (!entries.isEmpty())
            entries.last().value = ecma::trimmed(blockText.sliced(valueStart, valueEnd - valueStart));
    };
    entryExpression(kind).forEachMatch(blockText, [&](const ecma::Match &m) {
        // Has to run before the append and before valueStart moves, since it completes the
        // previous entry from the old start. In "👣过来人①：a👣过来人②：b" the second match closes ① with
        // "a", and the call after the loop closes ② with "b".
        closeLast(m.start());
        const QStringView digit = m.group(2).in(blockText);
        entries.append({digit.isEmpty() ? QStringView(u"0") : digit, m.start(), QStringView()});
        valueStart = m.end();
    });
    closeLast(blockText.size());
    return entries;
}

ParseResult parseSection(QStringView text)
{
    ParseResult result;
    if (text.isEmpty())
        return result;
    const QList<FoundHeading> headings = findHeadings(text);
    // Without headings the preamble and the blocks are both empty, and so is the result.
    const Preamble preamble = preambleOf(text, headings);
    result.body = preamble.headerLines.join(u'\n');
    for (const SectionBlock &block : sectionBlocks(text, headings)) {
        if (block.text.isEmpty())
            continue;
        const CardKind kind = block.heading.kind;
        const CardKindInfo &info = cardKindInfo(kind);
        SectionCard card{kind, info.icon.toString(), info.title.toString(), QString()};
        if (kind == CardKind::Footprints || kind == CardKind::FellowWalkers)
            card.content = rewriteEntries(kind, block.text);
        else if (kind == CardKind::CorePerspective && !preamble.leadParagraphs.isEmpty())
            card.content = preamble.leadParagraphs.join(u"\n\n") % u"\n\n" % block.text;
        else
            card.content = block.text.toString();
        result.sections.append(std::move(card));
    }
    return result;
}

ParseResult parseAll(const QString &text)
{
    struct Entry
    {
        QString text;
        ParseResult result;
    };
    static constexpr qsizetype kCapacity = 8;
    // One list per thread, so no lock is needed.
    thread_local QList<Entry> cache; // most recently used first

    for (qsizetype i = 0; i < cache.size(); ++i) {
        QString &key = cache[i].text;
        if (key.size() != text.size())
            continue;
        // The cached key holds a reference to its buffer, and with implicit sharing a caller who
        // edits the string detaches first. The same pointer and size therefore mean the same text.
        if (key.constData() != text.constData()) {
            if (key != text)
                continue;
            key = text; // share the caller's string, so that its next call compares pointers
        }
        if (i > 0)
            cache.move(i, 0);
        return cache.first().result;
    }
    ParseResult result = parseSection(text);
    // Evicts the least recently used entry before the new one goes in front, so the list stays
    // within kCapacity.
    if (cache.size() == kCapacity)
        cache.removeLast();
    cache.prepend({text, result});
    return result;
}

} // namespace reader
