/*
 * Turns sections into one flat list of slides. meetingSlides gets each section's cards from the
 * parser, holds back the well and road cards, and emits the others first. Card texts pass through
 * slideText, which flattens tables into lines; after that slidePieces packs lines up to a limit,
 * or wellQuestions cuts at numbered lines.
 */
#include "reader/meeting_slides.h"

#include "reader/ecma.h"
#include "reader/page_cards.h"
#include "reader/section_parser.h"
#include "reader/table_blocks.h"


namespace reader {

namespace {

bool isDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'０' && c <= u'９');
}

// "1. …", "２、…", "3) …": a number, then the mark that ends it.
bool startsQuestion(QStringView line)
{
    line = ecma::trimmed(line);
    qsizetype i = 0;
    while (i < line.size() && isDigit(line.at(i).unicode()))
        ++i;
    if (i == 0)
        return false;
    // White space may stand between the number and its mark, so "1 、" starts a question. A line of
    // digits alone, or one like "12人", does not, because no mark follows the number.
    const QStringView rest = ecma::trimmed(line.sliced(i));
    return !rest.isEmpty() && QStringView(u".、．)）").contains(rest.front());
}

// index counts from 0: index 1 of 4 adds " 2/4". A card that fits on one slide keeps its bare
// title.
QString numbered(const QString &title, qsizetype index, qsizetype count)
{
    return count > 1 ? title + QStringLiteral(" %1/%2").arg(index + 1).arg(count) : title;
}

void appendPieces(QList<Slide> &slides, Slide::Type type, const SectionCard &card)
{
    const QStringList pieces = slidePieces(slideText(card.content));
    for (qsizetype i = 0; i < pieces.size(); ++i)
        slides.append({type, card.kind, card.icon, numbered(card.title, i, pieces.size()), pieces.at(i)});
}

} // namespace

QStringList wellQuestions(QStringView text)
{
    QStringList questions;
    QString current;
    // Text that trims to nothing is dropped, so the call made at the very first numbered line adds
    // no empty question.
    const auto close = [&] {
        const QString question = ecma::trimmedString(current);
        if (!question.isEmpty())
            questions.append(question);
        current.clear();
    };
    for (QStringView line : ecma::splitLines(text)) {
        if (startsQuestion(line))
            close();
        if (!current.isEmpty())
            current += u'\n';
        current += line;
    }
    // No numbered line follows the last question, so it is closed here; without numbers this call
    // yields the whole text.
    close();
    return questions;
}

QString slideText(QStringView cardText)
{
    QStringList parts;
    for (const BodyItem &item : bodyItems(cardText, TableVariant::SectionCard)) {
        if (item.type == BodyItem::Type::Text) {
            parts.append(item.text);
            continue;
        }
        QStringList lines;
        for (const QStringList &row : item.rows)
            lines.append(row.join(QStringLiteral(" ｜ ")));
        // Rows kept apart by line separators, not line feeds: a table stays on one slide.
        parts.append(lines.join(QChar::LineSeparator));
    }
    return parts.join(u'\n');
}

QStringList slidePieces(QStringView text, qsizetype limit)
{
    QStringList pieces;
    QString piece;
    for (QStringView line : ecma::splitLines(text)) {
        line = ecma::trimmed(line);
        if (line.isEmpty())
            continue;
        // The 1 stands for the line feed that would join the line to the piece. With a limit of
        // 180, a piece of 100 characters still takes a line of 79 (180 in total) but not one of 80
        // (181). The test for an empty piece lets a line longer than the limit through uncut and
        // avoids adding an empty piece before it.
        if (!piece.isEmpty() && piece.size() + 1 + line.size() > limit) {
            pieces.append(piece);
            piece.clear();
        }
        if (!piece.isEmpty())
            piece += u'\n';
        piece += line;
    }
    if (!piece.isEmpty())
        pieces.append(piece);
    return pieces;
}

QList<Slide> meetingSlides(const QList<PresentedSection> &sections, QStringView stageId)
{
    QList<Slide> slides;
    for (const PresentedSection &section : sections) {
        slides.append({Slide::Type::Title, CardKind::CorePerspective, {}, section.heading, section.subtitle});
        // Wells and steps are collected over the whole section, so they come after its other cards
        // wherever the text has them.
        QList<SectionCard> wells;
        QList<SectionCard> steps;
        for (const SectionCard &card : pageCards(parseAll(section.content), stageId)) {
            if (card.kind == CardKind::Well)
                wells.append(card);
            else if (card.kind == CardKind::RoadToday)
                steps.append(card);
            else if (card.kind != CardKind::WalkerNotes)
                appendPieces(slides, Slide::Type::Card, card);
        }
        for (const SectionCard &card : wells) {
            const QStringList questions = wellQuestions(slideText(card.content));
            for (qsizetype i = 0; i < questions.size(); ++i)
                slides.append({Slide::Type::Question, card.kind, card.icon, numbered(card.title, i, questions.size()),
                               questions.at(i)});
        }
        for (const SectionCard &card : steps)
            appendPieces(slides, Slide::Type::Step, card);
    }
    return slides;
}

} // namespace reader
