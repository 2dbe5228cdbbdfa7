#include "ui/section_card_model.h"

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
    case ColorRole: return card.color;
    case ItemsRole: return card.items;
    default: return {};
    }
}

QHash<int, QByteArray> SectionCardModel::roleNames() const
{
    return {{IconRole, "icon"}, {TitleRole, "title"}, {ColorRole, "color"}, {ItemsRole, "items"}};
}
