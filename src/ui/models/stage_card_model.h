#pragma once

#include "ui/models/card_list_model.h"
#include "ui/models/stage_card.h"

#include <QJsonArray>
#include <QtQml/qqmlregistration.h>

// The home page's stage cards, in the order of the content index.
class StageCardModel : public CardListModel<StageCard>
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
        ColorFromRole,
        ColorToRole,
        EntryRole,
    };

    explicit StageCardModel(QObject *parent = nullptr);

    // Entries that are not JSON objects are left out.
    void setEntries(const QJsonArray &entries);

    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant cardData(const StageCard &card, int role) const override;
};
