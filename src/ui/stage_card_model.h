#pragma once

#include "ui/stage_card.h"

#include <QAbstractListModel>
#include <QJsonArray>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The home page's stage cards, in the order of the content index.
class StageCardModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the home page state")

public:
    enum Role {
        StageIdRole = Qt::UserRole + 1,
        NumberRole,
        TitleRole,
        SubtitleRole,
        MetaRole,
        TintRole,
        EntryRole,
    };

    explicit StageCardModel(QObject *parent = nullptr);

    // Entries that are not JSON objects are left out.
    void setEntries(const QJsonArray &entries);
    const QList<StageCard> &cards() const { return m_cards; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<StageCard> m_cards;
};
