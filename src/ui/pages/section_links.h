#pragma once

// What the section page is opened with, for a section of a stage file: the stage
// page's grid, a search result, the continue-reading button and the read-on card
// all open it the same way.

#include "reader/stage_layout.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace SectionLinks {

// "8.2里 爱惜光阴", or "驻足 光阴的驻足" for the stopover.
QString pageTitle(const reader::StageSection &section, bool stopover);

// {stageId, sectionId, title, sectionData}.
QVariantMap pageInputs(const QString &stageId, const reader::StageSection &section, bool stopover,
                       const QJsonArray &fileSections);

// The inputs for the section (or stopover) with that id in a stage file; none
// when the file has no such section.
std::optional<QVariantMap> inputsFor(const QJsonObject &stageFile, const QString &stageId, const QString &sectionId);

// The link after a stage's stopover: {label, title, url, inputs} of the next
// stage's page, or of the conclusion after the last stage; empty when the index
// does not list the stage.
QVariantMap nextStageLink(const QJsonObject &handbookIndex, const QString &stageId);

} // namespace SectionLinks
