#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// One card of the home page's stage grid, made from an entry of the content index.
struct StageCard
{
    QString stageId;
    QString number;
    QString title;
    QString subtitle;
    QString meta;
    int tint = 0;        // which of the 24 stage gradients the card wears
    QJsonObject entry;   // handed whole to the stage page

    // `position` counts from 0; it stands in for a missing id and number.
    static StageCard fromEntry(const QJsonObject &entry, int position);

    // "共" + sections + "里路", then " · " and the core perspective when there is one.
    static QString metaLine(const QJsonValue &sectionCount, const QString &perspective);
    // The gradient of the card at `position`: the 24 tints repeat.
    static int tintAt(int position);
};
