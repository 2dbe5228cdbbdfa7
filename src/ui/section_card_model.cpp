/*
 * Holds a list of cards for QML and tracks which of them are open. Changes to the open state go
 * through setExpanded(), which updates the card and then signals both the row and the model-wide
 * anyExpanded property. The bulk setters loop over it, so they signal just the rows that really
 * change.
 */
#include "ui/section_card_model.h"

#include <algorithm>

SectionCardModel::SectionCardModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void SectionCardModel::setCards(QList<SectionPageCard> cards)
{
    beginResetModel();
    m_cards = std::move(cards);
    endResetModel();
}

int SectionCardModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows exist under the invalid root index alone.
    return parent.isValid() ? 0 : int(m_cards.size());
}

QVariant SectionCardModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SectionPageCard &card = m_cards.at(index.row());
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
    // Leaving early on an equal value avoids needless signals.
    if (row < 0 || row >= m_cards.size() || m_cards[row].expanded == expanded)
        return;
    // Stored before dataChanged is emitted, because views read the new value back in response.
    m_cards[row].expanded = expanded;
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {ExpandedRole});
    emit expansionChanged();
}

void SectionCardModel::setAllExpanded(bool expanded)
{
    for (int row = 0; row < m_cards.size(); ++row)
        setExpanded(row, expanded);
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
    // A list shorter than the cards closes the rest: {true} on three cards opens the first and
    // closes the others. Extra states are ignored.
    for (int row = 0; row < m_cards.size(); ++row)
        setExpanded(row, states.value(row, false));
}

bool SectionCardModel::anyExpanded() const
{
    return std::any_of(m_cards.begin(), m_cards.end(), [](const SectionPageCard &card) { return card.expanded; });
}
