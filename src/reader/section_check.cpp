/*
 * Runs the parser's own steps over a section and turns what they would drop or misread into
 * sentences. sectionTextProblems() drives it: missed headings come first, then the text before the
 * first heading, then the checks of each block by its kind, and last the tables of the whole text.
 * The check functions share no state but the list they append to. They mirror rules of the section
 * parser, such as which walker entry wins, so a change there has to be matched here.
 */
#include "reader/section_check.h"

#include "reader/ecma.h"
#include "reader/lamp_layout.h"
#include "reader/section_parser.h"
#include "reader/table_blocks.h"

#include <QSet>
#include <QStringBuilder>

namespace reader {

namespace {

constexpr qsizetype kQuoteLength = 24;
constexpr qsizetype kShortLine = 24;

// Shows the first line of the trimmed text, at most 24 code units of it. The "…" stands for cut
// length as well as for dropped lines, so "abc" followed by a second line is quoted as "abc…".
QString quoted(QStringView text)
{
    text = ecma::trimmed(text);
    const qsizetype newline = text.indexOf(u'\n');
    const bool cut = newline >= 0 || text.size() > kQuoteLength;
    QStringView shown = newline >= 0 ? text.first(newline) : text;
    shown = shown.first(qMin(shown.size(), kQuoteLength));
    return u'"' % shown % (cut ? QStringView(u"…") : QStringView()) % u'"';
}

QString kindName(CardKind kind)
{
    const CardKindInfo &info = cardKindInfo(kind);
    return info.icon % u' ' % info.title;
}

// A heading of the same kind again at the start of a line is shown as text inside
// the card. The walker kinds and 行者须知 repeat their markers on purpose.
void checkRepeatedHeading(const SectionBlock &block, QStringList &problems)
{
    const CardKind kind = block.heading.kind;
    if (kind == CardKind::FellowWalkers || kind == CardKind::Footprints || kind == CardKind::WalkerNotes)
        return;
    const QList<QStringView> lines = ecma::splitLines(block.raw);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringView line = ecma::trimmed(lines[i]);
        for (QStringView pattern : cardKindInfo(kind).patterns) {
            if (line.startsWith(pattern)) {
                problems.append(u"a second " % kindName(kind) % u" heading " % quoted(line)
                                % u" is shown as plain text inside the first one's card");
                // One finding per block is enough, however many repeats follow.
                return;
            }
        }
    }
}

// Follows rewriteEntries() in the section parser, which skips entries without a value, lets the
// later of two equal keys win and drops the text before the first entry.
void checkWalkerEntries(const SectionBlock &block, QStringList &problems)
{
    const CardKind kind = block.heading.kind;
    const QList<WalkerEntry> entries = walkerEntries(kind, block.text);
    QSet<QStringView> seen;
    bool anyValue = false;
    for (const WalkerEntry &entry : entries) {
        const QString name = kindName(kind) % u" entry " % (entry.key == u"0" ? QStringView() : entry.key);
        if (entry.value.isEmpty()) {
            problems.append(name % u" has no text and is not shown");
            // Leaves the key out of seen: an empty ① followed by a filled ① loses no text to the
            // duplicate rule.
            continue;
        }
        anyValue = true;
        if (seen.contains(entry.key))
            problems.append(name % u" appears twice: only the later one is shown");
        seen.insert(entry.key);
    }
    // Without a single value the parser returns the block unchanged, so the text before the
    // entries is not dropped.
    if (!anyValue || entries.isEmpty())
        return;
    QStringView before = block.text.first(entries.first().start);
    if (block.headingLineKept) {
        // A kept heading line before the first entry is the heading itself.
        const qsizetype newline = before.indexOf(u'\n');
        // No newline means that the first entry sits on the heading line itself, and what precedes
        // it there belongs to the heading.
        before = newline < 0 ? QStringView() : before.sliced(newline + 1);
    }
    if (!ecma::trimmed(before).isEmpty())
        problems.append(u"text before the first " % kindName(kind) % u" entry is not shown: " % quoted(before));
}

void checkVerses(QStringView cardText, QStringList &problems)
{
    // Only the text items are laid out as verses; other items of the card, such as tables, are
    // passed over.
    for (const BodyItem &item : bodyItems(cardText, TableVariant::SectionCard)) {
        if (item.type != BodyItem::Type::Text)
            continue;
        for (const LampPiece &piece : lampLayout(item.text)) {
            if (piece.kind == LampPiece::Kind::Unclosed)
                problems.append(u"a 📖 verse has no closing quotation mark: " % quoted(piece.text));
        }
    }
}

void checkTables(QStringView text, QStringList &problems)
{
    const QList<TableBlock> blocks = findTableBlocks(text);
    // Compares the number of start markers with the number of blocks found. Three markers and two
    // blocks give one finding, and so would five markers and two blocks.
    qsizetype markers = 0;
    for (qsizetype at = text.indexOf(u"📊TBLSTART"); at >= 0; at = text.indexOf(u"📊TBLSTART", at + 1))
        ++markers;
    if (markers > blocks.size())
        problems.append(QStringLiteral("a 📊TBLSTART has no 📊TBLEND line after it: the table is shown as plain text"));
    for (const TableBlock &block : blocks) {
        if (tableRows(block.rows(text), TableVariant::SectionCard).isEmpty())
            problems.append(QStringLiteral("a table has no rows and is not shown"));
    }
}

// A short line that starts with a symbol and names a kind the text does not use,
// such as a 🗺 heading written with a variation selector, is most likely a heading
// the reader missed.
void checkMissedHeadings(QStringView text, const QList<FoundHeading> &headings, QStringList &problems)
{
    // Works through the kinds that have no heading and reports at most one line for each.
    for (const CardKindInfo &info : cardKinds()) {
        const bool found = std::any_of(headings.begin(), headings.end(),
                                       [&](const FoundHeading &h) { return h.kind == info.kind; });
        if (found)
            continue;
        for (QStringView line : ecma::splitLines(text)) {
            line = ecma::trimmed(line);
            // An emoji outside the basic plane begins with a surrogate, which is neither letter
            // nor number, so testing the first code unit is enough to recognise it.
            const bool marked = !line.isEmpty() && !line.front().isLetterOrNumber();
            if (marked && line.size() <= kShortLine && line.contains(info.title)) {
                problems.append(quoted(line) % u" looks like a " % kindName(info.kind)
                                % u" heading but is not written as one, so it starts no card");
                break;
            }
        }
    }
}

} // namespace

QStringList sectionTextProblems(QStringView text)
{
    QStringList problems;
    if (ecma::trimmed(text).isEmpty())
        return problems;
    const QList<FoundHeading> headings = findHeadings(text);
    // Runs before the return below, because a text with no recognised heading is where a near miss
    // explains the most.
    checkMissedHeadings(text, headings, problems);
    if (headings.isEmpty()) {
        problems.append(QStringLiteral("no heading: the section shows no cards and none of its text"));
        return problems;
    }
    const Preamble preamble = preambleOf(text, headings);
    const ParseResult parsed = parseSection(text);
    // Looks at the finished cards, not at the headings: parseSection() makes no card from an empty
    // block, so a 核心视角 heading with nothing under it cannot carry the lead paragraphs either.
    const bool coreCard = std::any_of(parsed.sections.begin(), parsed.sections.end(),
                                      [](const SectionCard &c) { return c.kind == CardKind::CorePerspective; });
    if (!preamble.leadParagraphs.isEmpty() && !coreCard)
        problems.append(u"text before the first heading is not shown (no 🔦 核心视角 card to carry it): "
                        % quoted(preamble.leadParagraphs.first()));
    for (const SectionBlock &block : sectionBlocks(text, headings)) {
        if (block.text.isEmpty()) {
            problems.append(u"the " % kindName(block.heading.kind) % u" heading has no text under it");
            // The checks below have nothing to look at in an empty block.
            continue;
        }
        checkRepeatedHeading(block, problems);
        if (block.heading.kind == CardKind::FellowWalkers || block.heading.kind == CardKind::Footprints)
            checkWalkerEntries(block, problems);
        if (block.heading.kind == CardKind::Lamp)
            checkVerses(block.text, problems);
    }
    checkTables(text, problems);
    return problems;
}

} // namespace reader
