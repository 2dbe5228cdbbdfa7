#pragma once

#include "reader/meeting_slides.h"

#include <QString>
#include <QStringList>
#include <QTextDocument>

#include <memory>

// The printed handout of a section or a stage: each section's heading, every card
// open with its tables, Greek and Hebrew words in their own face, and ruled lines
// under each question of 🌊 to write an answer on. A stage's sections each begin on
// a new page.
namespace HandoutDocument {

struct Faces
{
    QString body;     // the reader's chosen face
    QString biblical; // Greek and Hebrew
};

// Ruled lines under each question.
inline constexpr int kAnswerLines = 4;

std::unique_ptr<QTextDocument> build(const QList<reader::PresentedSection> &sections, const QString &stageId,
                                     const Faces &faces);

} // namespace HandoutDocument
