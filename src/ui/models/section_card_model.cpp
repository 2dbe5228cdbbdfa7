/*
 * Serves the section cards to the view and changes single cards in place, announcing just the row
 * and role touched instead of resetting the list. Expansion changes, single or in bulk, go through
 * setExpanded, which keeps anyExpanded notified.
 */
#include "ui/models/section_card_model.h"

#include <algorithm>

SectionCardModel::SectionCardModel(QObject *parent)
    : CardListModel(parent)
{
}

QVariant SectionCardModel::cardData(const SectionPageCard &card, int role) const
{
    switch (role) {
    case IconRole: return card.icon;
    case TitleRole: return card.title;
    case KindRole: return card.kind;
    case ItemsRole: return card.items;
    case ExpandedRole: return card.expanded;
    default: return {};
    }
}

QHash<int, QByteArray> SectionCardModel::roleNames() const
{
    return {{IconRole, "icon"}, {TitleRole, "title"}, {KindRole, "kind"}, {ItemsRole, "items"},
            {ExpandedRole, "expanded"}};
}

void SectionCardModel::setExpanded(int row, bool expanded)
{
    // The range is tested before the row is read, and an unchanged state emits nothing.
    if (row < 0 || row >= m_cards.size() || m_cards[row].expanded == expanded)
        return;
    m_cards[row].expanded = expanded;
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {ExpandedRole});
    emit expansionChanged();
}

void SectionCardModel::setAllExpanded(bool expanded)
{
    // Each card that really changes emits its own pair of signals.
    for (int row = 0; row < m_cards.size(); ++row)
        setExpanded(row, expanded);
}

void SectionCardModel::setItems(int row, const QVariantList &items)
{
    if (row < 0 || row >= m_cards.size())
        return;
    m_cards[row].items = items;
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {ItemsRole});
}

QList<bool> SectionCardModel::expandedStates() const
{
    QList<bool> states;
    for (const SectionPageCard &card : m_cards)
        states.append(card.expanded);
    return states;
}

void SectionCardModel::setExpandedStates(const QList<bool> &states)
{
    // Missing states count as closed and surplus ones are ignored: {true} over three cards opens
    // the first and closes the other two.
    for (int row = 0; row < m_cards.size(); ++row)
        setExpanded(row, states.value(row, false));
}

bool SectionCardModel::anyExpanded() const
{
    return std::any_of(m_cards.begin(), m_cards.end(), [](const SectionPageCard &card) { return card.expanded; });
}
