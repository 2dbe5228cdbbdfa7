#pragma once

#include "ui/models/card_list_model.h"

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
class SectionCardModel : public CardListModel<SectionPageCard>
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

    // Which cards are open; a card out of range is left alone.
    Q_INVOKABLE void setExpanded(int row, bool expanded);
    // Opens every card, or closes every card.
    Q_INVOKABLE void setAllExpanded(bool expanded);
    // The card's children change (more of a long text is shown); it stays as open as it was.
    void setItems(int row, const QVariantList &items);
    QList<bool> expandedStates() const;
    void setExpandedStates(const QList<bool> &states);
    bool anyExpanded() const;

    QHash<int, QByteArray> roleNames() const override;

signals:
    void expansionChanged();

protected:
    QVariant cardData(const SectionPageCard &card, int role) const override;
};
