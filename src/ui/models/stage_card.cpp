/*
 * Turns one entry of the content index into a card ready for display. fromEntry reads the entry's
 * members leniently, falling back to the card's position or to empty text where one has the wrong
 * type, and takes the meta line and gradient from the two helpers, which also work on their own.
 */
#include "ui/models/stage_card.h"

#include <cmath>

namespace {

constexpr std::pair<QRgb, QRgb> kColors[24] = {
    {0xFFE8C9A0, 0xFFD4A574}, {0xFFB8D4B8, 0xFF8FBC8F}, {0xFFD4C4A8, 0xFFC9B896},
    {0xFFB8C8D8, 0xFF8FA8C8}, {0xFFD8B8B8, 0xFFC89898}, {0xFFC8B8D8, 0xFFA898C8},
    {0xFFE8D8B8, 0xFFD8C898}, {0xFFB8D8D8, 0xFF98C8C8}, {0xFFD8C8B8, 0xFFC8B898},
    {0xFFC8D8B8, 0xFFA8C898}, {0xFFB8B8D8, 0xFF9898C8}, {0xFFD8B8C8, 0xFFC898A8},
    {0xFFD4D8B8, 0xFFC4C898}, {0xFFB8D4D8, 0xFF98C4C8}, {0xFFD8D4B8, 0xFFC8C498},
    {0xFFC8B8D4, 0xFFA898C4}, {0xFFD4C8B8, 0xFFC4B898}, {0xFFB8C8C8, 0xFF98A8A8},
    {0xFFD8C8C8, 0xFFC8A8A8}, {0xFFC8D4C8, 0xFFA8C4A8}, {0xFFD0C8C0, 0xFFC0A8A0},
    {0xFFC0D0C8, 0xFFA0C0A8}, {0xFFD8D0C0, 0xFFC8C0A0}, {0xFF8B9A6B, 0xFF6B8A4B},
};

// A whole JSON number, or text holding a decimal integer; anything else counts 0.
qint64 sectionCountOf(const QJsonValue &count)
{
    if (count.isDouble()) {
        const double n = count.toDouble();
        // 12.0 gives 12 and 12.5 gives 0. The bound lies just under 2^53, so the double holds the
        // integer exactly and the cast cannot overflow.
        return std::trunc(n) == n && std::abs(n) < 9e15 ? qint64(n) : 0;
    }
    if (count.isString()) {
        bool ok = false;
        // " 12 " gives 12, while "12.0" fails to parse and counts 0.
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
    // Padded to two digits: position 0 gives "01", position 11 gives "12".
    card.stageId = id.isString() ? id.toString() : QStringLiteral("%1").arg(position + 1, 2, 10, QLatin1Char('0'));
    // Text is kept as written; a JSON number is printed without trailing zeros, so 3.0 shows as
    // "3" and 3.5 as "3.5".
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
    std::tie(card.colorFrom, card.colorTo) = colors(position);
    card.entry = entry;
    return card;
}

QString StageCard::metaLine(const QJsonValue &sectionCount, const QString &perspective)
{
    const qint64 n = sectionCountOf(sectionCount);
    // One less than the count when positive: 13 shows 12. Zero stays 0 rather than becoming -1.
    QString text = QStringLiteral("共%1里路").arg(n > 0 ? n - 1 : n);
    if (!perspective.isEmpty())
        text += QStringLiteral(" · ") + perspective;
    return text;
}

std::pair<QColor, QColor> StageCard::colors(int position)
{
    // The remainder of a negative position is negative in C++, so 24 is added before the second
    // remainder: -1 picks index 23, and 24 picks 0.
    const auto &[from, to] = kColors[((position % 24) + 24) % 24];
    return {QColor::fromRgba(from), QColor::fromRgba(to)};
}
