/*
 * Serves the stage page's grid cards and refreshes their read flags in place from the reading
 * record, so a new mark does not reset the grid.
 */
#include "ui/models/section_grid_model.h"

SectionGridModel::SectionGridModel(QObject *parent)
    : CardListModel(parent)
{
}

void SectionGridModel::setReadMarks(const QString &stageId, const QMap<QString, qint64> &record)
{
    for (int row = 0; row < m_cards.size(); ++row) {
        SectionGridCard &card = m_cards[row];
        // Taken from the page inputs, not card.sectionId, which may be just a grid position.
        const QString sectionId = card.pageInputs.value(QStringLiteral("sectionId")).toString();
        // Stage "03" with section "2" looks up "03.2"; the key's presence decides, and the stored
        // number is not used.
        const bool read = record.contains(stageId + QLatin1Char('.') + sectionId);
        if (card.read == read)
            continue;
        card.read = read;
        // Sent after the flag is set, since views read the role again on this signal.
        emit dataChanged(index(row), index(row), {ReadRole});
    }
}

QVariant SectionGridModel::cardData(const SectionGridCard &card, int role) const
{
    switch (role) {
    case SectionIdRole: return card.sectionId;
    case BadgeRole: return card.badge;
    case TitleRole: return card.title;
    case SubtitleRole: return card.subtitle;
    case LocationRole: return card.location;
    case TintRole: return card.tint;
    case PageInputsRole: return card.pageInputs;
    case ReadRole: return card.read;
    default: return {};
    }
}

QHash<int, QByteArray> SectionGridModel::roleNames() const
{
    return {
        {SectionIdRole, "sectionId"},
        {BadgeRole, "badge"},
        {TitleRole, "title"},
        {SubtitleRole, "subtitle"},
        {LocationRole, "location"},
        {TintRole, "tint"},
        {PageInputsRole, "pageInputs"},
        {ReadRole, "read"},
    };
}
