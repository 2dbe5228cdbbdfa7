#pragma once

// What a meeting shows on the screen, one slide at a time: each section's title,
// then its cards in text order, then each question of 🌊 on its own slide, and
// 🗺 last. ⚠️ stays off the screen: it is written to the leader about the group.
// A long card goes over several slides, cut between its lines, so the type stays
// large enough to read from the back of a room.

#include "reader/card_kinds.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace reader {

struct PresentedSection
{
    QString heading;  // "8.2里 爱惜光阴"
    QString subtitle;
    QString content;  // the section text
};

struct Slide
{
    enum class Type { Title, Card, Question, Step };
    Type type = Type::Title;
    CardKind kind = CardKind::CorePerspective; // of the card a slide shows
    QString icon;
    QString heading; // the card's title ("井边叩问 2/4"), or the section's heading on a title slide
    QString text;
    friend bool operator==(const Slide &, const Slide &) = default;
};

// Characters a card's slide holds before the rest goes to the next slide.
inline constexpr qsizetype kSlideCharacters = 180;

QList<Slide> meetingSlides(const QList<PresentedSection> &sections, QStringView stageId);

// The questions of a 🌊 card: a line starting with a number ("1." "2、" "3)") starts
// a question, the lines after it belong to it; text before the first number is a
// question of its own. No numbers: the whole text is one question.
QStringList wellQuestions(QStringView text);

// A card's text as plain lines for a slide: each table row a line (U+2028 between
// rows, so that a table is one piece), its cells set apart.
QString slideText(QStringView cardText);

// Lines grouped into pieces of at most `limit` characters; a longer line is a piece alone.
QStringList slidePieces(QStringView text, qsizetype limit = kSlideCharacters);

} // namespace reader
