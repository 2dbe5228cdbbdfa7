#pragma once

// What the stage page shows of a stage file: the ordinary sections in grid order,
// the stopover (an object of the file, or one derived from the last section's
// text), the core perspective and the introduction. Also the stage file path rule
// and the colours of the section cards.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <utility>

namespace reader {

struct StageSection
{
    QString id; // as given, or the 1-based grid position ("驻足" for a stopover)
    QString title;
    QString subtitle;
    QString location;
    QString content;
    bool hasId = false;        // the file gives the id as text
    bool walkerNotes = false;  // the notes for the group's leader (行者须知)
    qsizetype filePosition = -1; // index in the file's "sections"; -1 when derived

    friend bool operator==(const StageSection &, const StageSection &) = default;
};

struct StageLayout
{
    std::optional<QString> corePerspective;
    std::optional<QString> intro;
    QList<StageSection> sections; // grid order: walker notes after all others
    std::optional<StageSection> stopover;
    bool stopoverDerived = false;
    // Stopover objects that a later one replaced: the page never shows them.
    QList<qsizetype> replacedStopovers;
};

// Whether a section id is a number the reader sees ("3.2"), not an internal name ("3.xingzhe").
bool isSectionNumber(QStringView id);
// What the grid shows above a section's title: "3.2里"; walker notes go by the handbook's
// name for them; a section whose id is no number shows none.
QString sectionBadge(const StageSection &section);
// "3.2里 title"; the title alone for a section whose id is no number.
QString sectionHeading(const StageSection &section);

// The stage file's "sections" and, from the stage's index entry, "stage_persp" and
// "intro", which take precedence over the text of the first section.
StageLayout layoutStage(const QJsonObject &stageFile, const QJsonObject &entry = {});

// A section object that stands for the stopover: id "zhu", an id containing
// "驻足", or a title containing "驻足".
bool isStopoverObject(const QJsonObject &section);

// A walker-notes section: its id contains "xingzhe" in any case, or its title
// contains "行者须知".
bool isWalkerNotes(const QJsonObject &section);

// The core perspective and the introduction found in a first section's text.
std::optional<QString> corePerspectiveIn(QStringView content);
std::optional<QString> introIn(QStringView content);

// The stopover that a last section's text holds from a "第…程驻足｜title" line
// on: id "驻足", that title (or "驻足") and the text from that line to the end.
std::optional<StageSection> derivedStopover(QStringView content);

// Which of the eight section-card gradients the card at a 0-based grid position takes:
// the ninth card looks like the first.
int sectionCardTint(qsizetype position);

// A member as text: the string, or empty for anything else.
QString jsonText(const QJsonObject &object, QStringView key);

} // namespace reader
