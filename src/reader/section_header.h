#pragma once

// Small rules of the section page: its title card text, the role title of a
// stage, and which section ids open the stopover layout.

#include <QString>
#include <QStringView>

namespace reader {

// The non-empty ones of title, "（" + subtitle + "）" and location, one per line.
QString headerText(QStringView title, QStringView subtitle, QStringView location);

// The stage number of a stage id: its ASCII digits read as a decimal number, or 1
// when there are none or they do not fit.
int stageNumber(QStringView stageId);

// The role of the stage (创造主 for stage 1 …), empty outside 1 to 24.
QString stageRole(QStringView stageId);

// The 核心视角 card text with the stage's role in front, when it has one.
QString withStageRole(QStringView stageId, const QString &cardText);

// An id that opens the stopover layout: it contains "驻足", ends with "_zhu" or is
// "zhu".
bool isStopoverId(QStringView id);

} // namespace reader
