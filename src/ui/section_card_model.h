#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// One expandable card of the section page.
struct SectionPageCard
{
    QString icon;
    QString title;
    QColor color;
    QVariantList items; // see SectionViewItems::cardItems
};

// The section page's expandable cards, in text order.
class SectionCardModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the section page state")

public:
    enum Role {
        IconRole = Qt::UserRole + 1,
        TitleRole,
        ColorRole,
        ItemsRole,
    };

    explicit SectionCardModel(QObject *parent = nullptr);

    void setCards(QList<SectionPageCard> cards);
    const QList<SectionPageCard> &cards() const { return m_cards; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<SectionPageCard> m_cards;
};
