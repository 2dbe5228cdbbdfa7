#pragma once

#include <QString>

// How a section key reads to the reader: "stage_03.3.1" -> "第3程 · 3.1"; a key of
// another form reads as itself.
QString sectionLabel(const QString &sectionKey);
QString sectionLabel(const QString &stageId, const QString &sectionId);
