/*
 * Exposes a list of cards to QML as a flat, read-only model, where a delegate asks for a role by
 * name and data() picks the matching field of that row's card.
 */
#include "ui/section_grid_model.h"

SectionGridModel::SectionGridModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void SectionGridModel::setCards(QList<SectionGridCard> cards)
{
    // The swap must sit between the two reset calls; views then drop their old indexes and read
    // all rows anew.
    beginResetModel();
    m_cards = std::move(cards);
    endResetModel();
}

int SectionGridModel::rowCount(const QModelIndex &parent) const
{
    // Cards have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_cards.size());
}

QVariant SectionGridModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid, foreign or out-of-range indexes before at(), which requires a row in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SectionGridCard &card = m_cards.at(index.row());
    switch (role) {
    case SectionIdRole: return card.sectionId;
    case TitleRole: return card.title;
    case SubtitleRole: return card.subtitle;
    case LocationRole: return card.location;
    case ColorFromRole: return card.colorFrom;
    case ColorToRole: return card.colorTo;
    case PageInputsRole: return card.pageInputs;
    default: return {};
    }
}

QHash<int, QByteArray> SectionGridModel::roleNames() const
{
    return {
        {SectionIdRole, "sectionId"},
        {TitleRole, "title"},
        {SubtitleRole, "subtitle"},
        {LocationRole, "location"},
        {ColorFromRole, "colorFrom"},
        {ColorToRole, "colorTo"},
        {PageInputsRole, "pageInputs"},
    };
}
