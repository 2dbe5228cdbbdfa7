#include "ui/models/stage_card.h"

#include <cmath>

namespace {

// A whole JSON number, or text holding a decimal integer; anything else counts 0.
qint64 sectionCountOf(const QJsonValue &count)
{
    if (count.isDouble()) {
        const double n = count.toDouble();
        return std::trunc(n) == n && std::abs(n) < 9e15 ? qint64(n) : 0;
    }
    if (count.isString()) {
        bool ok = false;
        const qint64 n = count.toString().trimmed().toLongLong(&ok, 10);
        return ok ? n : 0;
    }
    return 0;
}

QString textOf(const QJsonValue &value)
{
    return value.isString() ? value.toString() : QString();
}

} // namespace

StageCard StageCard::fromEntry(const QJsonObject &entry, int position)
{
    StageCard card;
    const QJsonValue id = entry.value(QLatin1String("id"));
    card.stageId = id.isString() ? id.toString() : QStringLiteral("%1").arg(position + 1, 2, 10, QLatin1Char('0'));
    const QJsonValue number = entry.value(QLatin1String("number"));
    if (number.isString())
        card.number = number.toString();
    else if (number.isDouble())
        card.number = QString::number(number.toDouble(), 'g', 15);
    else
        card.number = QString::number(position + 1);
    card.title = textOf(entry.value(QLatin1String("title")));
    card.subtitle = textOf(entry.value(QLatin1String("subtitle")));
    card.meta = metaLine(entry.value(QLatin1String("section_count")), textOf(entry.value(QLatin1String("stage_persp"))));
    card.tint = tintAt(position);
    card.entry = entry;
    return card;
}

QString StageCard::metaLine(const QJsonValue &sectionCount, const QString &perspective)
{
    const qint64 n = sectionCountOf(sectionCount);
    QString text = QStringLiteral("共%1里路").arg(n > 0 ? n - 1 : n);
    if (!perspective.isEmpty())
        text += QStringLiteral(" · ") + perspective;
    return text;
}

int StageCard::tintAt(int position)
{
    return ((position % 24) + 24) % 24;
}
