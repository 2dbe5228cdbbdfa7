#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// One expandable card of the section page.
struct SectionPageCard
{
    QString icon;
    QString title;
    int kind = 0;       // reader::CardKind, which the view turns into the card's colour
    QVariantList items; // see SectionViewItems::cardItems
    bool expanded = false;
};

// The section page's expandable cards, in text order.
class SectionCardModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the section page state")
    Q_PROPERTY(bool anyExpanded READ anyExpanded NOTIFY expansionChanged)

public:
    enum Role {
        IconRole = Qt::UserRole + 1,
        TitleRole,
        KindRole,
        ItemsRole,
        ExpandedRole,
    };

    explicit SectionCardModel(QObject *parent = nullptr);

    void setCards(QList<SectionPageCard> cards);
    const QList<SectionPageCard> &cards() const { return m_cards; }

    // Which cards are open; a card out of range is left alone.
    Q_INVOKABLE void setExpanded(int row, bool expanded);
    // Opens every card, or closes every card.
    Q_INVOKABLE void setAllExpanded(bool expanded);
    QList<bool> expandedStates() const;
    void setExpandedStates(const QList<bool> &states);
    bool anyExpanded() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void expansionChanged();

private:
    QList<SectionPageCard> m_cards;
};
