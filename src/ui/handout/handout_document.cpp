/*
 * Lays the sections out as a QTextDocument for printing or PDF export. build() hands each section
 * to one Writer, which parses its content into body text and cards and appends headings,
 * paragraphs, tables and answer lines at a single cursor. Text passes through printable() and is
 * then split by language to choose the face. The order of the calls is the order on paper, since
 * the Writer only adds at the end.
 */
#include "ui/handout/handout_document.h"

#include "reader/ecma.h"
#include "reader/language_runs.h"
#include "reader/page_cards.h"
#include "reader/section_parser.h"
#include "reader/table_blocks.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextTable>
#include <QTextTableFormat>

using namespace Qt::StringLiterals;

namespace HandoutDocument {

namespace {

// Print colours: black ink, greys for what frames the text.
const QColor kInk(0x22, 0x22, 0x22);
const QColor kAccent(0x8B, 0x5E, 0x34);
const QColor kMuted(0x66, 0x66, 0x66);
const QColor kRule(0xB0, 0xB0, 0xB0);
const QColor kHeaderCell(0xEE, 0xF4, 0xF4);

// Point sizes. Others derive from kBodyPt: table cells use one point less, 10, and the gap under
// answer lines uses half, 5.5.
constexpr qreal kBodyPt = 11;
constexpr qreal kCardPt = 13;
constexpr qreal kSectionPt = 18;

// Colour emoji (the handbook's 📖 🚶 📍 …) do not print: the PDF would show a gap.
bool printsBlank(char32_t c)
{
    // The second range holds the older symbols and dingbats, so a plain ✓ (U+2713) is dropped too.
    // The last two are the variation selector and the zero-width joiner, which would be left over
    // once the emoji they belong to are gone.
    return (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF) || c == 0xFE0F || c == 0x200D;
}

QString printable(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    // Goes by whole code points: most emoji take two UTF-16 units, which could not be matched one
    // at a time.
    for (const char32_t c : QStringView(text).toUcs4()) {
        if (!printsBlank(c))
            kept += QString::fromUcs4(&c, 1);
    }
    // Trimmed after the filter, so the space behind a dropped emoji goes as well: "📖 经文" becomes
    // "经文", and a line of emoji alone becomes empty.
    return reader::ecma::trimmedString(kept);
}

// Keeps m_cursor at the end of the document between calls. The document must outlive the Writer,
// while the faces are copied.
class Writer
{
public:
    Writer(QTextDocument &document, const Faces &faces)
        : m_cursor(&document)
        , m_faces(faces)
    {
    }

    void section(const reader::PresentedSection &section, const QString &stageId, bool first)
    {
        QTextBlockFormat heading;
        heading.setBottomMargin(4);
        // The first section gets no break, which would otherwise ask for a new page before
        // anything is printed.
        if (!first)
            heading.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        paragraph(section.heading, heading, format(kSectionPt, true, kInk));
        if (!section.subtitle.isEmpty())
            paragraph(section.subtitle, spaced(0, 6), format(kBodyPt, false, kMuted));

        const reader::ParseResult parsed = reader::parseAll(section.content);
        const QList<reader::SectionCard> cards = reader::pageCards(parsed, stageId);
        // Content that yields no cards is printed whole as plain lines, so a section without the
        // expected structure still appears on paper.
        if (cards.isEmpty()) {
            text(section.content);
            return;
        }
        text(parsed.body);
        for (const reader::SectionCard &card : cards)
            this->card(card);
    }

private:
    void card(const reader::SectionCard &card)
    {
        QTextBlockFormat heading = spaced(14, 4);
        paragraph(card.title, heading, format(kCardPt, true, kAccent));
        // This kind of card prints its extracted questions, each with room to write, and returns
        // before the general text and table handling.
        if (card.kind == reader::CardKind::Well) {
            for (const QString &question : reader::wellQuestions(reader::slideText(card.content))) {
                text(question);
                answerLines();
            }
            return;
        }
        for (const reader::BodyItem &item : reader::bodyItems(card.content, reader::TableVariant::SectionCard)) {
            if (item.type == reader::BodyItem::Type::Text)
                text(item.text);
            else
                table(item.rows);
        }
    }

    void text(const QString &text)
    {
        // Each line becomes a paragraph of its own, and lines with nothing printable are skipped:
        // "甲", a blank line and "乙" give two paragraphs, set apart by their margins alone.
        for (const QString &line : text.split(u'\n')) {
            // The handbook indents with ideographic spaces; the page sets its own spacing.
            const QString shown = printable(line);
            if (!shown.isEmpty())
                paragraph(shown, spaced(2, 2), format(kBodyPt, false, kInk));
        }
    }

    void answerLines()
    {
        for (int i = 0; i < kAnswerLines; ++i) {
            QTextBlockFormat line = spaced(0, 0);
            // Replaces the 140 percent set by spaced(). The blocks hold no text, so this height is
            // the room for handwriting between two rules.
            line.setLineHeight(220, QTextBlockFormat::ProportionalHeight);
            // Qt draws this rule at the end of the block, here across the full text width.
            line.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth, QTextLength(QTextLength::PercentageLength, 100));
            QTextCharFormat rule = format(kBodyPt, false, kRule);
            next(line, rule);
        }
        // An empty paragraph at half size separates the last rule from the next question.
        paragraph(QString(), spaced(0, 6), format(kBodyPt / 2, false, kInk));
    }

    void table(const reader::TableRows &rows)
    {
        if (rows.isEmpty())
            return;
        // The first row fixes the number of columns. A shorter row is filled up with empty cells,
        // since value(c) returns an empty string past its end.
        const int columns = int(rows.constFirst().size());
        QTextTableFormat frame;
        frame.setBorder(0.5);
        frame.setBorderBrush(kRule);
        frame.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        frame.setCellPadding(4);
        frame.setCellSpacing(0);
        // Qt repeats the header row at the top of the next page when a table is split across
        // pages.
        frame.setHeaderRowCount(1);
        frame.setTopMargin(6);
        frame.setBottomMargin(6);
        frame.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        QTextTable *table = m_cursor.insertTable(int(rows.size()), columns, frame);
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < columns; ++c) {
                QTextTableCell cell = table->cellAt(r, c);
                if (r == 0) {
                    QTextTableCellFormat shaded;
                    shaded.setBackground(kHeaderCell);
                    cell.setFormat(shaded);
                }
                QTextCursor inCell = cell.firstCursorPosition();
                runs(inCell, rows.at(r).value(c), format(kBodyPt - 1, r == 0, kInk));
            }
        }
        // insertTable() leaves the cursor in the first cell. Without this move the next paragraph
        // would be written inside the table.
        m_cursor.movePosition(QTextCursor::End);
    }

    void paragraph(const QString &text, const QTextBlockFormat &block, const QTextCharFormat &chars)
    {
        next(block, chars);
        runs(m_cursor, text, chars);
    }

    // A new block; the first one is the document's own.
    void next(const QTextBlockFormat &block, const QTextCharFormat &chars)
    {
        if (m_started) {
            m_cursor.insertBlock(block, chars);
            return;
        }
        // A new QTextDocument already holds one empty block. Inserting another would leave a blank
        // line above the first heading.
        m_cursor.setBlockFormat(block);
        m_cursor.setBlockCharFormat(chars);
        m_started = true;
    }

    // Greek and Hebrew in their face, everything else in the reader's.
    void runs(QTextCursor &cursor, const QString &text, QTextCharFormat chars)
    {
        // Headings and table cells arrive here unfiltered, so printable() is applied here too,
        // although text() has already filtered its lines.
        for (const reader::LanguageRun &run : reader::splitTextByLanguage(printable(text))) {
            // Only the family changes from run to run; size, weight and colour stay as the caller
            // set them. chars is a copy, so the caller's format is untouched.
            chars.setFontFamilies({run.cls == reader::LanguageClass::Other ? m_faces.body : m_faces.biblical});
            cursor.insertText(run.text, chars);
        }
    }

    // Margins above and below a block, with the common line height of 140 percent. The section
    // heading sets its own format instead.
    static QTextBlockFormat spaced(qreal above, qreal below)
    {
        QTextBlockFormat block;
        block.setTopMargin(above);
        block.setBottomMargin(below);
        block.setLineHeight(140, QTextBlockFormat::ProportionalHeight);
        return block;
    }

    QTextCharFormat format(qreal points, bool bold, const QColor &colour) const
    {
        QTextCharFormat chars;
        chars.setFontFamilies({m_faces.body});
        chars.setFontPointSize(points);
        chars.setFontWeight(bold ? QFont::Bold : QFont::Normal);
        chars.setForeground(colour);
        return chars;
    }

    QTextCursor m_cursor;
    Faces m_faces;
    bool m_started = false;
};

} // namespace

// The caller owns the returned document. An empty list of sections gives an empty document.
std::unique_ptr<QTextDocument> build(const QList<reader::PresentedSection> &sections, const QString &stageId,
                                     const Faces &faces)
{
    auto document = std::make_unique<QTextDocument>();
    // Qt's default margin would otherwise be added around the text, inside the page's own.
    document->setDocumentMargin(0);
    Writer writer(*document, faces);
    for (qsizetype i = 0; i < sections.size(); ++i)
        writer.section(sections.at(i), stageId, i == 0);
    return document;
}

} // namespace HandoutDocument
