#pragma once

#include <QColor>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <utility>

// One card of the home page's stage grid, made from an entry of the content index.
struct StageCard
{
    QString stageId;
    QString number;
    QString title;
    QString subtitle;
    QString meta;
    QColor colorFrom;
    QColor colorTo;
    QJsonObject entry;   // handed whole to the stage page

    // `position` counts from 0; it stands in for a missing id and number.
    static StageCard fromEntry(const QJsonObject &entry, int position);

    // "共" + sections + "里路", then " · " and the core perspective when there is one.
    static QString metaLine(const QJsonValue &sectionCount, const QString &perspective);
    // The gradient of the card at `position`; the 24 pairs repeat.
    static std::pair<QColor, QColor> colors(int position);
};
