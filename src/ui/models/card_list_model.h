#pragma once

#include <QAbstractListModel>
#include <QList>

#include <utility>

// A list model over a list of plain card values: the rows, their count and the
// reset when the whole list changes. A model only names its roles and says what
// each role of a card holds.
template <typename Card>
class CardListModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    void setCards(QList<Card> cards)
    {
        beginResetModel();
        m_cards = std::move(cards);
        endResetModel();
    }
    const QList<Card> &cards() const { return m_cards; }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_cards.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        return cardData(m_cards.at(index.row()), role);
    }

protected:
    // What `role` of `card` holds; nothing for a role the model does not name.
    virtual QVariant cardData(const Card &card, int role) const = 0;

    QList<Card> m_cards;
};
